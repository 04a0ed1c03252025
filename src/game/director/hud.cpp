// The fight's HUD: the pig's face by health, the bacon health bar, the kill counter with the
// wolf head, the best score and its star, the combo text and the touch pause/exit button.
#include <algorithm>
#include <cmath>

#include "game/director/fight.h"
#include "game/base/game.h"
#include "game/interface/menus.h"
#include "game/interface/ui_common.h"
#include "game/progress/stats.h"
#include "game/base/Config.h"
#include "game/base/GameControl.h"
#include "game/base/release.h"
#include "game/base/sound.h"

namespace game {

// Frames 0 to 4 follow the health lost and 5 is the dead face. With maxHp 5, sixth is 1, so hp 5
// gives frame 0, hp 3 gives 2 and hp 1 gives 4.
int HudFaceFrame(int hp, int maxHp, double sixth) {
    if (hp <= 0) return 5;
    // The one-hit fighter has no room for a sliding face: it always looks hurt.
    if (maxHp <= 1) return 4;
    return std::clamp(static_cast<int>(std::floor((maxHp - hp) / sixth)), 0, 4);
}

engine::TextColour ComboTextColour(int comboMeter) {
    return comboMeter >= 20 ? engine::TextColour{255, 0, 0} : engine::TextColour{0x80, 0x80, 0};
}

void GameUI::onCreate() {
    engine::World& w = world();
    // Dividing maxHp + 1 rather than maxHp keeps the quotient below 6 even at hp 0. The value is
    // taken once, so maxHp has to be set before this runs.
    sixth = (maxHp + 1) / 6.0;
    compareScore = !GameModeIs(w, Mode::PigVs100Beta);
    if (Mobile(w)) {
        // Not hooked: the HUD places it each frame (a hook would pull it back to the
        // hook's offsets before every press test).
        const engine::View& v = w.view();
        MobileButton& b = w.create<MobileButton>(v.right() - 64, v.top() + 64);
        b.mid = "pause";
        b.bg = -1;
        b.iconSource = w.sprites().find("sprite_system_buttons");
        b.icon = 1;
        b.keepAlive = true;
        b.draw = false;
        button = b.handle();
    }
}

void GameUI::onAlarm(int index) {
    if (index != kHealthAlarm) return;
    // Starts the damage flash; onStep then fades alpha and shrinks scale until both are at rest.
    gotDmg = true;
    alpha = startAlpha;
    scale = bumpScale;
}

void GameUI::onStep() {
    if (gotDmg) {
        if (alpha > endAlpha) alpha -= alphaDec;
        if (scale > 1) scale -= scaleDec;
        // The two values may arrive on different steps and overshoot, so the flash ends only when
        // both are through, and then they are set to their exact resting values.
        if (alpha <= endAlpha && scale <= 1) {
            alpha = endAlpha;
            scale = 1;
            gotDmg = false;
        }
    }
    scoreString = std::to_string(G(world()).kills);
    if (wolfScale > 1) wolfScale = std::max(1.0, wolfScale - 0.05);
    dmgIdx = maxHp > 1 ? std::clamp(static_cast<int>(std::floor((maxHp - hp) / sixth)), 0, 5) : 4;
}

void GameUI::onDrawGui() {
    engine::World& w = world();
    engine::Renderer& r = w.renderer();
    const engine::Sprites& sp = w.sprites();
    const double W = w.view().guiW;
    MobileButton* b = w.get<MobileButton>(button);
    // This comes before the drawHealth return, so the button turns from pause to exit on death
    // even while the health display is hidden. Its own drawing stays off because the HUD draws the
    // icon below.
    if (b && !G(w).paused()) {
        b->draw = false;
        b->icon = hp > 0 ? 1 : 0;
        b->mid = hp > 0 ? "pause" : "exit";
    }
    if (!drawHealth) return;

    const int plate = sp.find("sprite_pig_damage_bg");
    r.drawSprite(plate, 0, W - 64, 64);
    // The negative x scale mirrors the head.
    r.drawSprite(sp.find("sprite_dead_head"), 0, W - 64, 64, -wolfScale, wolfScale);

    if (b) {
        // Pressed in the room, 32 px in from the view's top-right corner; drawn at the same
        // place of the screen layer.
        const engine::View& v = w.view();
        b->x = v.right() - 32;
        b->y = v.top() + 32;
        r.drawSprite(b->iconSource, b->icon, W - 32, 32, 0.9, 0.9);
    }

    engine::TextStyle t = UiTextStyle(w, engine::HAlign::Right, engine::VAlign::Middle);
    t.xscale = t.yscale = 0.8f;
    t.colour = {0x40, 0x40, 0x40};
    w.drawText(W - 131, 67, scoreString, t);
    t.colour = {255, 255, 255};
    w.drawText(W - 134, 64, scoreString, t);

    const int star = sp.find("sprite_new_star");
    if (scoreReached) {
        // The width is multiplied by the text scale to find the left end of the right-aligned
        // number. For a measured width of 100, textW is 80 and the star sits at W - 242.
        const double textW = w.measureText(scoreString, t).width * t.xscale;
        const double s = 0.05 + 0.8 * wolfScale;
        r.drawSprite(star, 0, W - 134 - textW - 28, 64, s, s);
    } else {
        StatsManager* stats = w.first<StatsManager>();
        // Without a StatsManager best stays 0, and the test below then keeps stats from being used
        // while null.
        const double best = stats ? stats->bestCurrent : 0;
        if (best > 0 && !w.exists(engine::TypeOf<Menu>())) {
            engine::TextStyle bt = UiTextStyle(w, engine::HAlign::Right, engine::VAlign::Middle);
            bt.xscale = bt.yscale = 0.6f * 0.5f;
            w.drawText(W - 40, 139, stats->bestCurrentStr, bt);
            const double bestW = w.measureText(stats->bestCurrentStr, bt).width * bt.xscale;
            r.drawSprite(star, 0, W - 40 - bestW - 20, 139, 0.4, 0.4);
            // Equalling the best is enough. The test runs only while the best is on show, so an
            // open Menu puts it off; once scoreReached is set this branch is no longer entered,
            // and the fanfare does not repeat.
            if (compareScore && G(w).kills >= best) {
                scoreReached = true;
                PlaySoundAtGain(w, "snd_fanfar", 0.2);
            }
        }
    }

    if (maxHp > 1) r.drawSprite(sp.find("sprite_pig_bacon_bg"), 0, 100, 64);
    const int faceBg = sp.find("sprite_pig_damage_bg");
    const int face = sp.find("sprite_pig_damage");
    if (hp > 0) {
        if (!GameModeIs(w, Mode::OneHp)) {
            const int bit = sp.find("sprite_pig_bacon_bit");
            const engine::SpriteInfo* info = sp.info(bit);
            // If the sprite has no info the width counts as 12, which puts the bits at x 114, 131,
            // 148 and so on.
            const double step = (info ? info->width : 12) + 5;
            for (int i = 0; i < hp; ++i) r.drawSprite(bit, 0, 114 + i * step, 64);
        }
        r.drawSprite(faceBg, 0, 64, 64, scale, scale);
        // Frame 1 of the plate lies over frame 0 and fades with alpha, which makes the flash.
        if (gotDmg) r.drawSprite(faceBg, 1, 64, 64, scale, scale, 0, engine::kWhite, alpha);
        r.drawSprite(face, dmgIdx, 64, 64, scale, scale);
    } else {
        r.drawSprite(faceBg, 0, 64, 64, scale, scale);
        if (gotDmg) r.drawSprite(faceBg, 1, 64, 64, scale, scale, 0, engine::kWhite, alpha);
        // The frame is fixed at 5 because dmgIdx can be lower at hp 0: it stays 4 for a one-hit
        // fighter, and also reaches only 4 with maxHp 2.
        r.drawSprite(face, 5, 64, 64, scale, scale);
    }

    const FightStats* fs = w.first<FightStats>();
    if (fs && fs->comboMeter > 1) {
        engine::TextStyle ct = UiTextStyle(w, engine::HAlign::Right, engine::VAlign::Top);
        // The interface font is drawn large; the combo's resting size is half of it.
        ct.xscale = ct.yscale = static_cast<float>(fs->comboTextScale * 0.5 * 0.5);
        // Where turning is off, on mobile and in the browser, the text still shakes by its offset.
        if (fs->canShakeAngle) ct.angle = static_cast<float>(fs->shakeValue);
        const double off = fs->shakeValue;
        ct.colour = ComboTextColour(fs->comboMeter);
        w.drawText(W - 18 + off, 152 + off, fs->comboStr, ct);
        ct.colour = {255, 255, 255};
        w.drawText(W - 18 + off, 150 + off, fs->comboStr, ct);
    }
}

}  // namespace game
