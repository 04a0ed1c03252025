#pragma once
// BodyCore: the rig-built wolf. Here only its least form: the type the kind keys without a
// sprite wolf make, with the rig's defaults; its body, limbs and acts come with the rig.
#include "game/enemies/EnemyWolf.h"

namespace game {

class BodyCore : public EnemyWolf {
    BB_OBJECT(BodyCore, EnemyWolf)

    std::string actScriptName = "GrannyWolfMove";
    int headDepth = 1;
    // Outfit frames (-1 none) and the legs' and hands' frames.
    int outfitHat = -1, hair = -1, shirt = -1, pants = -1, legs = 0, handsFrame = 0;
    bool hatWiggle = true;
    // Weapons the rows put straight into the hands (sprite names; empty none).
    std::string firstHandWeapon, secondHandWeapon;
    bool emptyFirstHand = false;
    std::string hookedVehicle;  // the vehicle a row hooks it to

    void onCreate() override;
    void onStep() override;
};

}  // namespace game
