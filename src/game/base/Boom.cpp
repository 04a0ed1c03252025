/*
 * Runs an explosion puff through two alarms and a step event. Creation arms the spread alarm,
 * which makes the next generation while this puff may still be hidden and counting its delay. Once
 * shown, the step event grows it, then arms the smoke alarm, after which it rises and fades. With
 * the default fields one explosion makes 1 + 5 + 10 + 20 = 36 puffs.
 */
#include "game/base/Boom.h"

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "game/base/Character.h"
#include "game/base/game.h"

namespace game {

void Boom::onCreate() {
    depth = -100;
    sprite = world().sprites().find("sprite_boom");
    if (const engine::SpriteInfo* info = world().sprites().info(sprite)) minRadius = info->width / 2.0;
    visible = false;
    imageSpeed = 0;
    // Waits a frame so the creator can set child, maxGens and maxChildren before the spread reads
    // them.
    alarm[kSpreadAlarm] = 1;
}

void Boom::onAlarm(int index) {
    if (index == kSmokeAlarm) {
        smokeIt = true;
        imageIndex = 3;
        imageSpeed = 0.05;
        return;
    }
    if (index != kSpreadAlarm || maxChildren < 1 || child >= maxGens) return;
    engine::World& w = world();
    engine::Random& rng = w.random();
    double angle = rng.random(360);
    for (int i = 0; i < maxChildren; ++i) {
        angle += 360.0 / maxChildren + rng.random(45);
        const double dist = rng.randomRange(minRadius, minRadius * 2);
        Boom& b = w.create<Boom>(x + engine::LengthdirX(dist, angle), y + engine::LengthdirY(dist, angle));
        b.child = child + 1;
        b.delay = 1 + static_cast<int>(rng.irandom(10));
        // Later generations stay smaller: a draw of 4 gives 1.1 from the first puff, 0.75 from its
        // children.
        b.maxScale = 0.7 / (child + 1) + static_cast<double>(rng.irandom(10)) / 10.0;
        b.startScale = 0.2;
        b.maxGens = maxGens;
        b.maxChildren = 2;
    }
}

void Boom::onStep() {
    if (!visible) {
        if (++t < delay) return;
        visible = true;
        for (Character* p : Fighters(world())) ShakeFighter(*p, 30);
        imageSpeed = 0.3;
        scale = startScale;
        return;
    }
    if (smokeIt) {
        y -= 1;
        imageAlpha -= alphaStep;
        if (imageAlpha < 0.1) destroy();
        return;
    }
    if (scale < maxScale) {
        scale += scaleInc;
    } else if (!remove) {
        // Arms the smoke alarm once; setting it again every frame would keep it from running out.
        remove = true;
        alarm[kSmokeAlarm] = lifeSpan;
    }
    // The fire loops over its first three frames until it turns to smoke.
    if (imageIndex > 2.6) imageIndex = 0;
}

void Boom::onAnimationEnd() {
    if (smokeIt) destroy();
}

void Boom::onDraw() {
    imageXscale = imageYscale = scale;
    drawSelf();
}

}  // namespace game
