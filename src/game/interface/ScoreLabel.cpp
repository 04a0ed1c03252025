/*
 * Keeps a best score beside a menu item: the step refreshes the number and its text, and the draw
 * places a star and that text under the item. The item is looked up by handle each time, and the
 * label destroys itself at the first draw that finds it gone.
 */
#include "game/interface/ScoreLabel.h"

#include "game/base/Config.h"
#include "game/base/GameControl.h"
#include "game/base/game.h"
#include "game/interface/Menu.h"
#include "game/interface/menu_actions.h"
#include "game/interface/ui_common.h"

namespace game {

void ScoreLabel::onStep() {
    engine::World& w = world();
    MenuItem* item = w.get<MenuItem>(parent);
    if (!item) return;
    if (item->locked) {
        scoreValue = 0;
        return;
    }
    const Config& c = Cfg(w);
    // The score is asked for again only when the option, mode or level changes; `seen` forces the
    // first lookup, whatever the initial values match.
    if (seen && item->actopt == lastOption && c.choice.mode == lastMode && c.choice.level == lastLevel) return;
    const MenuActions& a = Actions(w);
    scoreValue = a.bestScore ? a.bestScore(w) : 0;
    bestScore = a.bestScoreString ? a.bestScoreString(scoreValue, c.choice.mode) : std::string();
    lastOption = item->actopt;
    lastMode = c.choice.mode;
    lastLevel = c.choice.level;
    seen = true;
}

void ScoreLabel::onDrawEnd() {
    engine::World& w = world();
    MenuItem* item = w.get<MenuItem>(parent);
    if (!item) {
        destroy();
        return;
    }
    if (drawIn > 0) {
        --drawIn;
        return;
    }
    // A score of 0, which a locked item also gets, draws nothing.
    if (GameModeIs(w, Mode::WolfBall) || scoreValue == 0) return;
    x = item->x;
    y = item->y + 24;
    depth = item->depth - 1;
    engine::TextStyle s = UiTextStyle(w, engine::HAlign::Left, engine::VAlign::Middle);
    const double size = GameModeIs(w, Mode::PigVs100Beta) ? 0.5 : 0.7;
    s.xscale = s.yscale = static_cast<float>(size);
    // Measured with an unscaled style, hence the factor.
    const double textWidth = w.measureText(bestScore, UiTextStyle(w)).width * size;
    constexpr double kStarWidth = 42;
    // Centres star and text as one block: 58 px of text makes it 100 wide, starting 50 left of the
    // item.
    const double left = x - (kStarWidth + textWidth) / 2;
    const int star = w.sprites().find("sprite_new_star");
    if (star >= 0) w.renderer().drawSprite(star, 0, left + kStarWidth / 2, y, 0.5, 0.5);
    DrawShadowedText(w, s, left + kStarWidth, y, bestScore, 0.3f);
}

}  // namespace game
