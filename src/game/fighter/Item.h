#pragma once
// Item: every loose thing of a fight (thrown cleavers, knocked-off hats and heads, a
// dropped pogo stick). It flies, turns catchable once past the pig, sticks into a wolf it
// hits or pops up off it. The flags are read by the fighter and the enemies alike.
#include <string>

#include "game/base/Attack.h"

namespace game {

class Item : public Attack {
    BB_OBJECT(Item, Attack)

    std::string ID = "none";
    std::string type = "throwable";
    double grav = 0;
    bool safe = false;          // cannot hurt the pig nor be caught; hurts enemies
    bool catchable = false;
    bool ignorable = false;
    bool forceIgnore = false;
    bool passedPlayer = false;
    int ignoreFor = 5;
    bool destroyAtBounds = true;
    double boundMargin = 96;
    int destroyIn = 0;
    bool tooFar = false;
    engine::Handle owner, lastOwner, thrower;
    bool targetTop = true;      // a ducking pig is not hit
    bool kickable = false, kickkill = false;
    int kicks = 0;
    int delayIgnorable = 0;
    bool enemyThrow = false, dodged = false;
    int stuckSprite = -1;
    bool inHand = false;
    bool damageEnemy = false;
    bool bounce = false;        // pops up off an enemy instead of vanishing
    bool autoRotation = true;
    int dir = 1;
    double dropDepth = -100;

    void onCreate() override;
};

}  // namespace game
