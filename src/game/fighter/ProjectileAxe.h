#pragma once
// ProjectileAxe: a flying item (a wolf's cleaver, and the base of heads, bombs, balls, the
// pogo stick and the other flying things). It hurts the pig it touches while dangerous, and
// an enemy while safe or catchable; an enemy it hurts wears it stuck in its body.
#include "game/fighter/Item.h"

namespace game {

class ProjectileAxe : public Item {
    BB_OBJECT(ProjectileAxe, Item)

    double rotSpeed = 8, indRotSpeed = 1, indAngle = 0;
    bool canBeReflected = true;

    static constexpr int kStuckAlarm = 0;

    void onCreate() override;
    void onStep() override;
    void onAlarm(int index) override;
    void onDraw() override;
};

// The flight rule of a flying item, one frame; true when the item was removed.
bool ProjectileFly(ProjectileAxe& self);
// The marker a flying item shows: 1 the catch marker (catchable, the pig near), 0 the danger
// marker (neither safe nor catchable), -1 none (ignorable, held, or safe).
int ProjectileMarkerFrame(const ProjectileAxe& self);
void ProjectileDrawMarker(ProjectileAxe& self);
// A flying item meeting the ship's deck: knocked upward, and removed when it goes at
// platforms.
void ProjectileTouchesPlatform(ProjectileAxe& self);

// The pieces of a broken pogo stick and the stick's own blow, as types; nothing creates them.
class PogoBlade : public ProjectileAxe {
    BB_OBJECT(PogoBlade, ProjectileAxe)
    static constexpr int kReflectAlarm = 1;
    void onCreate() override;
    void onAlarm(int index) override;
};

class PogoHandle : public ProjectileAxe {
    BB_OBJECT(PogoHandle, ProjectileAxe)
    void onCreate() override;
};

class PogoStickHitbox : public Attack {
    BB_OBJECT(PogoStickHitbox, Attack)
    void onCreate() override;
    void onAlarm(int index) override;
};

}  // namespace game
