/*
 * Runs a strike's short life on two chained alarms and hooks up its meetings with items. In
 * developer mode it also prints the strike's idx and gap over the picture.
 */
#include "game/fighter/PlayerStrike.h"

#include <string>

#include "engine/core/world.h"
#include "game/fighter/Item.h"
#include "game/fighter/items.h"
#include "game/fighter/strikes.h"
#include "game/base/game.h"
#include "game/base/release.h"

namespace game {

void PlayerStrike::onCreate() {
    Attack::onCreate();
    depth = -100;
    idx = 0;
    dmg = 1;
    sprite = world().sprites().find("sprite_strike");
    alarm[kArmAlarm] = 1;
    world().onCollision<PlayerStrike, Item>(&PlayerStrikeTouchesItem);
}

void PlayerStrike::onAlarm(int index) {
    // The life alarm is set one frame after creation, so a duration the creator changes right
    // after creating the strike still counts.
    if (index == kArmAlarm) alarm[kLifeAlarm] = duration;
    if (index == kLifeAlarm) destroy();
}

void PlayerStrike::onDraw() {
    drawSelf();
    engine::World& w = world();
    if (!IsDevMode(w)) return;
    engine::TextStyle style;
    style.font = w.fonts().font(engine::Face::Latin, 32);
    style.halign = engine::HAlign::Centre;
    style.valign = engine::VAlign::Middle;
    style.colour = {0, 0, 0};
    style.xscale = style.yscale = 0.6;
    w.drawText(x, y, std::to_string(idx) + "#" + std::to_string(gap), style);
}

}  // namespace game
