/*
 * A mode card built on InterfaceItem, which supplies selection and clicking; the card sets its
 * size and the click callback that opens the mode's room. The card's scale is eased in onEndStep
 * and the play button's in onDraw, so the button's easing goes by drawn frames.
 */
#include "game/interface/GameModeItem.h"

#include <algorithm>
#include <cmath>

#include "game/base/Config.h"
#include "game/base/game.h"
#include "game/base/outline_text.h"
#include "game/base/release.h"
#include "game/interface/menus.h"
#include "game/interface/ui_common.h"

namespace game {

namespace {
constexpr engine::Color kScoreOutline = engine::Rgb(0x8D5C4F);
}  // namespace

// A best of 60 gives floor(60 / 25) = 2 and badge 3, but in OneHp 60 / 10 = 6 and badge 7.
// Negative scores count as 0, and the cap holds the badge at 8, reached from 175 kills, or 70 in
// OneHp.
int GameModeBadge(Mode mode, double bestScore) {
    const double f = mode == Mode::OneHp ? 10 : 25;
    const double steps = std::floor(std::max(0.0, bestScore) / f);
    return 1 + static_cast<int>(std::min(steps, 7.0));
}

void GameModeSelected(InterfaceItem& card) {
    if (card.locked) return;
    engine::World& w = card.world();
    // The cast is unchecked: this callback may only be set on a GameModeItem.
    const auto& c = static_cast<GameModeItem&>(card);
    Call(Actions(w).gameRoomShow, w, c.mode, 0);
}

void GameModeItem::onCreate() {
    InterfaceItem::onCreate();
    width = 192;
    height = 300;
    clickCallback = &GameModeSelected;
}

void GameModeItem::onEndStep() {
    InterfaceItem::onEndStep();
    // The card may be gone after the base's end step; nothing more is done with it then.
    if (destroyed()) return;
    const double target = selected && !Mobile(world()) ? 1.1 : 0.98;
    tScale = target;
    // Closes 40% of the gap each step: from 0 towards 0.98 it goes 0.392, then 0.627. On the touch
    // interface selection does not enlarge the card.
    scale += (tScale - scale) * 0.4;
}

void GameModeItem::onDraw() {
    engine::World& w = world();
    engine::Renderer& r = w.renderer();
    const engine::Sprites& sprites = w.sprites();
    const bool touch = Mobile(w);
    const double sin01 = Cfg(w).ticker.sin01;
    if (const int cards = sprites.find("sprite_select_modes"); cards >= 0)
        r.drawSprite(cards, picture, x, y, scale, scale);
    // Runs even while the button is hidden, so on an unselected card it shrinks towards 0.1 and
    // the button grows again when the card is chosen.
    btnScale += ((selected || touch ? 0.6 : 0.1) - btnScale) * 0.1;

    if (!scoreKey.empty()) {
        // The offset is scaled so that the score stays with the card's upper part: 174 above the
        // centre at scale 1, 191.4 at 1.1.
        const double top = y - 174 * scale;
        if (const int star = sprites.find("sprite_new_star"); star >= 0)
            r.drawSprite(star, 0, x, top - 24, 0.6 * scale, 0.6 * scale);
        const int badge = GameModeBadge(mode, bestScore);
        if (badge > 1 && mode != Mode::PigVs100Beta)
            if (const int bits = sprites.find("sprite_select_bacon"); bits >= 0) {
                // Frame 0 lies half transparent and slightly larger behind the badge's own frame.
                r.drawSprite(bits, 0, x, top + 26, 1.1, 1.1, 0, engine::kWhite, 0.5);
                r.drawSprite(bits, badge, x, top + 26);
            }
        engine::TextStyle s = UiTextStyle(w, engine::HAlign::Centre, engine::VAlign::Middle);
        s.colour = {255, 255, 255};
        draw_text_outline_transformed(w, s, x, top, bestScoreText, 3, kScoreOutline, scoreType == 2 ? 0.5 : 0.7);
    }

    if (selected || touch) {
        const double by = bottom - 20;
        const double angle = 5 * sin01;
        if (const int bg = sprites.find("sprite_mobile_button_bg"); bg >= 0)
            r.drawSprite(bg, 0, x, by, btnScale, btnScale, angle);
        if (const int play = sprites.find("sprite_select_play"); play >= 0)
            r.drawSprite(play, 0, x, by, btnScale, btnScale, angle);
        if (!touch)
            if (const int arrow = sprites.find("sprite_select_arrow"); arrow >= 0) {
                const double off = 64 + 2 * sin01;
                // The negative x scale mirrors the one arrow picture for the left side.
                r.drawSprite(arrow, 0, x - off, by, -1, 1);
                r.drawSprite(arrow, 0, x + off, by);
            }
    }
}

}  // namespace game
