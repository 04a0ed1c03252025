#include "game/enemies/RigWeapon.h"

namespace game {

void RigWeapon::onCreate() {
    depth = -100;
    imageSpeed = 0;
    imageIndex = 0;
    // A weapon made without a hand-over sets itself up a frame later.
    alarm[kSetupAlarm] = 1;
}

void RigWeapon::onAlarm(int index) {
    if (index == kSetupAlarm) RigWeaponSetup(*this);
}

void RigWeaponSetup(RigWeapon& self) {
    self.alarm[RigWeapon::kSetupAlarm] = -1;
    self.windupAngle1 = self.windupAngle2 = 90;
    self.windupSpeed1 = self.windupSpeed2 = 8;
    self.windupDir1 = self.windupDir2 = 1;
    self.attackAngle1 = 280;
    self.attackAngle2 = 270;
    self.attackSpeed1 = self.attackSpeed2 = 6;
    self.attackDir1 = self.attackDir2 = -1;
    self.holdrad = 0;
}

}  // namespace game
