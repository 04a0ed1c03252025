#pragma once
// Item: every loose thing of a fight (thrown cleavers, knocked-off hats and heads, bombs,
// balls, dropped weapons and their broken pieces). It flies, turns catchable once past the
// pig, sticks into a wolf it hits or pops up off it. The flags are read by the fighter and
// the enemies alike.
#include <string>

#include "game/base/Attack.h"

namespace game {

class Item : public Attack {
    BB_OBJECT(Item, Attack)

    std::string ID = "none";
    std::string type = "throwable";  // "melee" is swung in the hand, anything else thrown
    double grav = 0;
    bool dropped = false;       // a bomb let go by its carrier
    bool destroyed = false;     // a bomb already spent on a vehicle
    bool safe = false;          // cannot hurt the pig nor be caught; hurts enemies
    bool catchable = false;
    bool ignorable = false;
    bool forceIgnore = false;
    bool passedPlayer = false;
    int ignoreFor = 5;
    bool destroyAtPlatform = false;
    bool destroyAtBounds = true;
    double boundMargin = 96;
    bool bounceOffGround = false;
    double groundOff = 0;
    int maxBounces = 1, bounces = 0, bounceDestroyDelay = 20;
    int destroyIn = 0;          // countdown to removal (a bomb's fuse)
    bool bounceOffWalls = true;
    bool throwDestroy = false;  // removed because its copy was thrown
    int timeToBreak = -1;
    bool tooFar = false;
    engine::Handle owner, lastOwner, thrower;
    bool targetTop = true;      // a ducking pig is not hit
    bool kickable = false, kickkill = false;
    bool isHead = false;        // a severed head (its type sets it): kicked and turned back as one
    int kicks = 0;
    int delayIgnorable = 0;
    bool depthSwitch = false;   // a knocked-off shield sinks behind the fighters at rest
    bool enemyThrow = false, dodged = false;
    int stuckSprite = -1;
    bool inHand = false;
    bool damageEnemy = false;
    bool reflected = false;
    bool bounce = false;        // pops up off an enemy instead of vanishing
    double bounceDir = 90;      // where a weapon that turned it back sends it off an enemy
    bool autoRotation = true;
    int strikes = 0, uses = 1;
    int dir = 1;
    double dropDepth = -100;

    void onCreate() override;
};

// The start items: plain items that only the item choice creates.
class ItemMelee : public Item {
    BB_OBJECT(ItemMelee, Item)
    void onCreate() override;
};

class ItemThrowable : public Item {
    BB_OBJECT(ItemThrowable, Item)
    void onCreate() override;
};

}  // namespace game
