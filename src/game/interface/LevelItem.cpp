/*
 * Handles the choosing and the drawing of one level tile. LevelSelected serves both as the click
 * and as the select callback, so a click and a key move that lands on the tile take the same path
 * to the saved level.
 */
#include "game/interface/LevelItem.h"

#include <cmath>

#include "game/base/Config.h"
#include "game/base/game.h"
#include "game/base/sound.h"
#include "game/interface/menus.h"

namespace game {

void LevelSelected(InterfaceItem& tile) {
    if (tile.locked) return;
    engine::World& w = tile.world();
    // The cast is unchecked: this callback may be set on a LevelItem only.
    const auto& t = static_cast<LevelItem&>(tile);
    Call(Actions(w).levelSet, w, t.level);
    for (LevelItem* other : w.all<LevelItem>()) other->selected = other == &t;
    PlaySoundAtGain(w, "snd_click", 0.1);
}

void LevelItem::onCreate() {
    InterfaceItem::onCreate();
    width = 192;
    height = 96;
    // InterfaceItem::onEndStep calls the first on a click, MoveBetweenItems the second after it
    // has moved the highlight. That is why keys can highlight a locked tile while a click on it
    // does nothing.
    clickCallback = selectCallback = &LevelSelected;
}

void LevelItem::onDraw() {
    engine::World& w = world();
    engine::Renderer& r = w.renderer();
    const engine::Sprites& sprites = w.sprites();
    const double sin01 = Cfg(w).ticker.sin01;
    const double s = selected ? 1.1 : 1;
    if (const int tiles = sprites.find("sprite_select_levels"); tiles >= 0) r.drawSprite(tiles, frame, x, y, s, s);
    const double hw = width / 2 * s, hh = height / 2 * s;
    r.setColor(selected && !locked ? engine::Rgb(0x88AA00) : engine::Rgb(0x808080));
    r.setAlpha(1);
    // Four outlines, each one unit further out, make a thick frame.
    for (int k = 0; k < 4; ++k) r.drawRect(x - hw - k, y - hh - k, x + hw + k, y + hh + k, true);
    r.setColor(engine::kWhite);
    if (selected)
        if (const int arrow = sprites.find("sprite_select_arrow"); arrow >= 0) {
            const double ax = x - hw - 20, off = 20 + 2 * sin01;
            r.drawSprite(arrow, 0, ax, y - off, 1, 1, 90);
            r.drawSprite(arrow, 0, ax, y + off, 1, 1, -90);
        }
    if (showsNew())
        if (const int label = sprites.find("sprite_select_new"); label >= 0) {
            // The absolute value keeps the label from shrinking below 0.7.
            const double ls = 0.7 + std::abs(0.1 * sin01);
            r.drawSprite(label, 0, x + hw, y - hh, ls, ls, 5 * sin01);
        }
}

}  // namespace game
