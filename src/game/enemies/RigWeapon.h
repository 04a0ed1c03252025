#pragma once
// RigWeapon: a weapon a rig wolf holds. Its fields say how the hands carry it while walking
// and idling and how they wind up and swing; the weapon table fills them per picture.
#include "engine/core/instance.h"

namespace game {

class RigWeapon : public engine::Instance {
    BB_OBJECT(RigWeapon, engine::Instance)

    engine::Handle owner;
    engine::Handle hitbox;
    double angle = 90, holdrad = 0;
    int shake = 0;
    double range = 112;
    double walkHandAngle1 = 315, walkHandAngle2 = 225;
    int walkHandDir1 = -1, walkHandDir2 = 1;
    double walkHandSpeed1 = 2, walkHandSpeed2 = 2;
    double walkHandDist1 = 90, walkHandDist2 = 90;
    double walkHandSpeed = 3;
    bool walkHandCycle = false;
    double walkHandDist = 90;
    int walkNextDir = 0;
    double windupAngle1 = 90, windupAngle2 = 90, windupSpeed1 = 8, windupSpeed2 = 8;
    int windupDir1 = 1, windupDir2 = 1;
    double attackAngle1 = 280, attackAngle2 = 270, attackSpeed1 = 6, attackSpeed2 = 6;
    int attackDir1 = -1, attackDir2 = -1;
    bool hitboxOnAttack = false;
    int hitboxDelay = 5;
    double hitrad = 72, hitangle = 90;

    static constexpr int kSetupAlarm = 0, kHitboxAlarm = 1;

    void onCreate() override;
    void onAlarm(int index) override;
    void onEndStep() override;  // carries its live box along the blade
    void onDraw() override {}
    void placeBox();  // the rig draws it in its hand
};

// Sets a weapon's carrying and swing values from its picture.
void RigWeaponSetup(RigWeapon& self);

}  // namespace game
