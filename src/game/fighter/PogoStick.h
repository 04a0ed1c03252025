#pragma once
// PogoStick: a weapon as an item (a pogo wolf's stick, a weapon a dying rig lets fall, a
// knocked-off shield or skateboard). Loose, it pops up, falls and lies on the ground until
// the pig picks it up with a catch; in the pig's hand it is swung, hits once per swing,
// turns flying items back, and breaks when worn out.
#include "game/fighter/ProjectileAxe.h"

namespace game {

class PogoStick : public ProjectileAxe {
    BB_OBJECT(PogoStick, ProjectileAxe)

    bool canStick = false;
    bool used = false;
    int timer = -1;
    double trailOffset = 0, trailAngle = 90;
    bool lying = false;  // at rest on the ground, waiting to be picked up
    int lyingFor = 0;

    // How far above the drawn ground line a lying weapon's origin rests, and how long it
    // lies before it goes (fights would otherwise pile them up).
    static constexpr double kRestAbove = 24;
    static constexpr int kLieFrames = 600;
    static constexpr int kReflectAlarm = 1;

    void onCreate() override;
    void onStep() override;
    void onEndStep() override;
    void onAlarm(int index) override;
};

// A live swing's short trail beside its weapon: it hits as the weapon does.
class PogoStickTrail : public Attack {
    BB_OBJECT(PogoStickTrail, Attack)

    engine::Handle projectile;  // the weapon it follows
    double alphaDec = 0.03;
    bool lock = false;
    int frame = 0;

    static constexpr int kShowAlarm = 0, kLifeAlarm = 1;

    void onCreate() override;
    void onStep() override;
    void onAlarm(int index) override;
};

// A weapon item, and a swing's trail, meeting a flying item: a live held weapon turns it
// back. (Their meetings with enemies and vehicles are the enemies'.)
void PogoStickTouchesItem(PogoStick& self, ProjectileAxe& item);
void TrailTouchesItem(PogoStickTrail& self, ProjectileAxe& item);

}  // namespace game
