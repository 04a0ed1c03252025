#pragma once
// Firework: a rocket a wolf rides in on ("rocketRider"). A warning shows at the screen edge;
// it makes two high passes, then sweeps low along the ground, turning at each end. It is a
// strike of its own: what it blows up takes it through the hit rules.
#include "engine/core/object.h"
#include "game/base/Attack.h"

namespace game {

class Enemy;
class BodyHead;

class Firework : public Attack {
    BB_OBJECT(Firework, Attack)

    bool needsSetup = false;
    std::string ID = "rocketRider";
    long long step = 0;
    int dir = 1;
    int dirChanges = 0;         // turns made beyond the room's ends
    bool attackMode = false;    // the low sweep
    bool hadCollision = false;  // hit or has hit something: it never hurts the fighter again
    bool destruct = false;      // the explosion is under way
    int rotDir = 0;             // spin once its rider is knocked off
    double rotSpeed = 5;
    engine::Handle buddy;       // its rider

    static constexpr int kExplodeAlarm = 0;

    void onCreate() override;
    void onStep() override;
    void onAlarm(int index) override;
};

// The rocket's explosion with its rider thrown off; `other` is what it struck.
void RocketWolfDestroy(Firework& self, engine::Instance& other);
// Its rider, while still on, is thrown off: by the fighter's touch, or by a blast (a combo hit).
void RocketThrowRider(Firework& self, bool byTouch);
// The rocket goes off: its sound, a boom of `children` puffs at (x, y), and its end a frame later.
void RocketExplode(Firework& self, double x, double y, int children);
// The engine's loudness at a distance from the pig (never above 0.12).
double RocketEngineGain(double distance);
void RocketTouchesEnemy(Firework& self, Enemy& other);
void RocketTouchesHead(Firework& self, BodyHead& head);

}  // namespace game
