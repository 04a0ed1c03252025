/*
 * Builds the game-select screen and runs it frame by frame. onCreate makes a card for each row of
 * kCards that suits the interface and a tile for each row of the level table, and keeps their
 * handles in modeItems and levelItems. onStep places them again from the current view, then reads
 * Enter and the back corner, then the arrow keys, then pointer motion. The selection lives in the
 * selected flags of the cards and tiles, which MoveBetweenItems changes too. onDestroy takes them
 * away with the screen.
 */
#include "game/interface/GameSelect.h"

#include <cmath>
#include <string_view>

#include "game/base/Camera.h"
#include "game/base/Config.h"
#include "game/base/game.h"
#include "game/base/release.h"
#include "game/base/sound.h"
#include "game/interface/GameModeItem.h"
#include "game/interface/LevelItem.h"
#include "game/interface/menus.h"
#include "game/interface/ui_common.h"

namespace game {

namespace {

struct CardRow {
    Mode mode;
    int picture;
    bool touch;  // shown on the touch interface
    bool scored;
    int scoreType;
};
constexpr CardRow kCards[] = {
    {Mode::Classic, 0, true, true, 1},
    {Mode::WolfBall, 1, false, false, 1},
    {Mode::OneHp, 2, true, true, 1},
    {Mode::PigVs100Beta, 3, true, true, 2},
};

constexpr double kCardPitch = 222, kTilePitch = 121;

}  // namespace

void GameSelect::onCreate() {
    engine::World& w = world();
    // Over the title scene and its foreground, under the cards and tiles.
    depth = -9000;
    MenuActions& a = Actions(w);
    Camera* cam = FindCamera(w);
    if (cam) cam->zoomTarget = 0.9;
    Call(a.interfaceClear, w);
    overlayAlpha = 0;
    const bool touch = Mobile(w);
    for (const CardRow& row : kCards) {
        if (touch && !row.touch) continue;
        GameModeItem& card = w.create<GameModeItem>(x, y);
        card.mode = row.mode;
        card.ID = std::string(KindText(row.mode));
        // Counted after the touch skip, so the numbers have no gap: on touch PigVs100Beta gets 2,
        // not 3. Placement and MoveBetweenItems both rely on this.
        card.index = static_cast<int>(modeItems.size());
        card.picture = row.picture;
        card.scored = row.scored;
        card.scoreType = row.scoreType;
        card.selected = row.mode == Mode::Classic && !touch;
        modeItems.push_back(card.handle());
        // The volleyball card widens the row: the screen is seen at its plain size.
        if (row.mode == Mode::WolfBall && cam) cam->zoomTarget = 1;
    }
    // The tiles are the edition's level table, in its order, each with its row's lock.
    const auto& levels = Cfg(w).choice.levelList;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelRecord& r = levels[i];
        LevelItem& tile = w.create<LevelItem>(x, y);
        tile.level = r.level;
        tile.ID = r.id;
        // Both base classes carry an index, so each is set by its qualified name.
        tile.InterfaceItem::index = static_cast<int>(i);
        tile.ShowsRecord::index = static_cast<int>(i);
        tile.frame = r.icon;
        tile.locked = r.locked;
        levelItems.push_back(tile.handle());
        if (r.locked) Call(a.lockInfoCreate, w, tile);
    }
    const Level current = Cfg(w).choice.level;
    // Marked in a second pass, once every tile exists.
    for (LevelItem* t : LiveOf<LevelItem>(w, levelItems)) t->selected = t->level == current;
    Call(a.levelShow, w, current);
    // onStep counts this down before it reads anything, so Enter and the back corner first answer
    // on the eleventh step.
    inputDelay = 10;
    // Starting from the real pointer place keeps the first step from seeing a jump and handing the
    // selection to a card that happens to lie under the pointer.
    xMousePrev = w.mouseRoomX();
    yMousePrev = w.mouseRoomY();
    // The outfits' strips are the pig's own.
    skinSprite = w.sprites().find("sprite_pig");
    Call(a.bestScoresUpdate, w);
    Call(a.showAchievements, w);
}

void GameSelect::onStep() {
    engine::World& w = world();
    const ViewBox v = ViewOf(w);
    const std::vector<GameModeItem*> cards = LiveOf<GameModeItem>(w, modeItems);
    const std::vector<LevelItem*> tiles = LiveOf<LevelItem>(w, levelItems);
    double cx = v.centreX();
    const double cy = v.centreY();
    // Four cards shift the whole layout left, tiles included. With the view centred on 0, the
    // cards stand at -182, 40, 262 and 484 and the tiles at -422; three cards stand at -80, 142
    // and 364.
    if (cards.size() == 4) cx -= 102;
    for (GameModeItem* c : cards) {
        c->x = cx - 80 + kCardPitch * c->index;
        c->y = cy;
    }
    const double n = static_cast<double>(tiles.size());
    for (LevelItem* t : tiles) {
        t->x = cx - 320;
        // Centres the column on the view: three tiles stand at -121, 0 and 121 from the middle.
        t->y = cy - n * kTilePitch / 2 + kTilePitch / 2 + kTilePitch * t->InterfaceItem::index;
    }
    overlayAlpha = std::min(0.5, overlayAlpha + 0.05);

    if (inputDelay > 0) {
        --inputDelay;
    } else if (!Cfg(w).ads.adPlaying) {
        if (UiConfirmPressed(w) && !IsOverlayActive(w)) {
            for (GameModeItem* c : cards)
                if (c->selected && c->clickCallback) {
                    auto callback = c->clickCallback;  // it may leave the room
                    callback(*c);
                    break;
                }
        }
        if (w.input().mousePressed(1) && w.mouseRoomX() - v.left < kBackWidth &&
            v.bottom() - w.mouseRoomY() < kBackHeight) {
            MenuGoBack(w);
            // Going back may have ended this screen, so nothing more is done in this frame.
            return;
        }
    }
    // A card's callback may have destroyed the screen, and the lines below use its cards and
    // fields.
    if (destroyed()) return;

    // Left and right pressed together cancel out. The arrow keys do not wait for inputDelay.
    const int step = (UiRightPressed(w) ? 1 : 0) - (UiLeftPressed(w) ? 1 : 0);
    if (step != 0) MoveBetweenItems(w, engine::TypeOf<GameModeItem>(), step);
    if (UiDownPressed(w)) MoveBetweenItems(w, engine::TypeOf<LevelItem>(), 1);
    if (UiUpPressed(w)) MoveBetweenItems(w, engine::TypeOf<LevelItem>(), -1);

    const double mx = w.mouseRoomX(), my = w.mouseRoomY();
    // A resting pointer must not take the selection back from the keys, so it has to move more
    // than 5 within a frame. The touch interface skips this test.
    const bool moved = std::hypot(mx - xMousePrev, my - yMousePrev) > 5;
    if (moved || Mobile(w)) {
        for (GameModeItem* c : cards) {
            if (!c->hovered || c->selected) continue;
            for (GameModeItem* other : cards) other->selected = false;
            c->selected = true;
            PlaySoundAtGain(w, "snd_click", 0.1);
            break;
        }
    }
    xMousePrev = mx;
    yMousePrev = my;
}

void GameSelect::onDraw() {
    DrawDarkLayer(world(), overlayAlpha);
}

void GameSelect::onDrawEnd() {
    engine::World& w = world();
    engine::Renderer& r = w.renderer();
    const ViewBox v = ViewOf(w);
    if (skinSprite >= 0) r.drawSprite(skinSprite, 1, v.left + 128, v.bottom() - 32, 1, 1, -10);
    if (const int arrow = w.sprites().find("sprite_select_back"); arrow >= 0)
        r.drawSprite(arrow, 0, v.left + 64, v.bottom() - 64, -1.5, 1.5);
}

// The cards and tiles are world instances of their own and would stay behind without this.
void GameSelect::onDestroy() {
    engine::World& w = world();
    for (engine::Handle h : modeItems) w.destroy(h);
    for (engine::Handle h : levelItems) w.destroy(h);
}

}  // namespace game
