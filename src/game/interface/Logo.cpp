/*
 * Animates and draws the title logo. onStep eases the plate down, lets the pig out once the plate
 * has all but landed, and turns both into a place relative to the view; onDrawEnd draws what
 * onStep left.
 */
#include "game/interface/Logo.h"

#include <cmath>

#include "game/base/Config.h"
#include "game/base/game.h"
#include "game/base/sound.h"
#include "game/interface/SettingsMenu.h"
#include "game/interface/ui_common.h"

namespace game {

void ShowLogo(engine::World& w, bool animate) {
    // A standing logo is left as it is, its animate flag included.
    if (w.exists(engine::TypeOf<Logo>())) return;
    w.create<Logo>(0, 0).animate = animate;
}

// Behind the interface: labels and items of the title draw over it.
void Logo::onCreate() { depth = 0; }

void Logo::onStep() {
    engine::World& w = world();
    if (animate) {
        if (!whooshPlayed) {
            PlaySoundAtGain(w, "snd_fu", 0.1);
            whooshPlayed = true;
        }
        yoff = Approach(yoff, 0, 0.15);
        // Tested against -1, since an eased value may come close to 0 without reaching it.
        if (yoff > -1) {
            drawpig = true;
            // From 0.6, six frames bring this to 0.18, which sets off the punch, and the ninth
            // stops it at 0.
            pigsb = std::max(0.0, pigsb - 0.07);
            if (pigsb < 0.2 && !punchPlayed) {
                PlaySoundAtGain(w, "snd_punch", 0.05);
                punchPlayed = true;
            }
        }
    } else {
        yoff = 0;
        pigsb = 0;
        drawpig = true;
    }
    piga = 2 * std::sin(0.07 * static_cast<double>(Cfg(w).ticker.step));
    const ViewBox v = ViewOf(w);
    x = v.left + 32 + xoff;
    y = v.top + 44 + yoff;
}

void Logo::onDrawEnd() {
    engine::World& w = world();
    // The settings rows stand where the logo does: it steps aside while they are up.
    if (w.exists(engine::TypeOf<SettingsMenu>())) return;
    engine::Renderer& r = w.renderer();
    const int logo = w.sprites().find("sprite_logo");
    if (logo >= 0) r.drawSprite(logo, 0, x, y);
    const int pig = w.sprites().find("sprite_logo_pig");
    if (drawpig && pig >= 0) r.drawSprite(pig, 0, x + pigx, y + 38, pigs + pigsb, pigs + pigsb, piga);
}

}  // namespace game
