#pragma once
// ProjectileAxe: a flying item (a wolf's cleaver, and the base of heads, the pogo stick and
// the other flying things). It hurts the pig it touches while dangerous, and an enemy while
// safe or catchable; an enemy it hurts wears it stuck in its body.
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

}  // namespace game
