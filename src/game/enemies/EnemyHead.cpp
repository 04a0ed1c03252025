/*
 * Turns the flying axe into a head: creation swaps the picture and turns off sticking, and drawing
 * lays the hat and hair over the parent's picture.
 */
#include "game/enemies/EnemyHead.h"

#include "engine/core/math.h"

namespace game {

void EnemyHead::onCreate() {
    // The parent's setup runs first so that the values below have the last word.
    ProjectileAxe::onCreate();
    isHead = true;
    sprite = world().sprites().find("sprite_dead_head");
    imageIndex = 0;
    imageSpeed = 0;
    depth = -100;
    // A head never sticks into anything.
    alarm[kStuckAlarm] = -1;
    stuckSprite = -1;
}

void EnemyHead::onStep() {
    if (ProjectileFly(*this)) return;
    imageXscale = 1;
}

void EnemyHead::onDraw() {
    ProjectileAxe::onDraw();
    engine::World& w = world();
    auto drawAtFace = [&](const char* sheet, int frame) {
        const int spr = w.sprites().find(sheet);
        const engine::SpriteInfo* info = w.sprites().info(spr);
        if (!info) return;
        // The face point (96, 96) of the outfit pictures, turned with the head.
        const double dx = info->xorigin - 96.0, dy = info->yorigin - 96.0;
        // Holding the offset as a length and an angle lets imageAngle simply be added to it.
        const double len = engine::PointDistance(0, 0, dx, dy), ang = engine::PointDirection(0, 0, dx, dy);
        w.renderer().drawSprite(spr, frame, x - engine::LengthdirX(len, ang + imageAngle),
                                y - engine::LengthdirY(len, ang + imageAngle), imageXscale, imageYscale, imageAngle);
    };
    // Both start at -1, which draws nothing.
    if (hat >= 0) drawAtFace("sprite_hats", hat);
    if (hair >= 0) drawAtFace("sprite_face_features", hair);
}

}  // namespace game
