/*
 * Builds the match's settings screen from a table of rows and writes each choice into the running
 * match and the save. On opening, every row looks up the match's current value, selects the
 * matching option and applies it through the same function that handles a later change. While the
 * menu exists it holds the match's `settings` flag, which closes the outfit choice.
 */
#include "game/online/BallModeMenu.h"

#include <array>
#include <cmath>
#include <span>
#include <string_view>

#include "game/base/Config.h"
#include "game/base/debug_log.h"
#include "game/base/game.h"
#include "game/base/release.h"
#include "game/director/levels.h"
#include "game/fighter/Player.h"
#include "game/fighter/health.h"
#include "game/interface/menu_actions.h"
#include "game/online/BallMode.h"

namespace game {

namespace {

struct Choice {
    std::string_view text;
    double value;
};

// An option row: its key, its label, the options it offers, and where a setting that
// matches none of them starts.
struct Row {
    std::string_view mid, label;
    // Only a view: the options must outlive the row, as the constant arrays below do.
    std::span<const Choice> choices;
    int otherwise;
};

constexpr Choice kScores[] = {{"3", 3}, {"5", 5}, {"7", 7}, {"9", 9}};
constexpr Choice kBalls[] = {{"1", 1}, {"2", 2}};
constexpr Choice kButtons[] = {{"add score", 0}, {"spawn enemies", 1}};
constexpr Choice kHp[] = {{"1", 1}, {"2", 2}, {"3", 3}};
constexpr Choice kSizes[] = {{"small", 0.7}, {"medium", 0.9}, {"large", 1.1}};
constexpr Choice kGravity[] = {{"weak", 0.1}, {"normal", 0.3}, {"strong", 0.5}};
constexpr Choice kHits[] = {{"off", -1}, {"5", 5}, {"7", 7}};

// The last number is an index into the options, not a value. A saved ball size of 0.8 matches
// none, so index 2, "large", is selected and 1.1 replaces it.
constexpr Row kRows[] = {
    {"maxscore", "max score", kScores, 0}, {"balls", "ball count", kBalls, 0},
    {"buttons", "buttons", kButtons, 0},   {"hp", "health points", kHp, 0},
    {"size", "ball size", kSizes, 2},      {"gravity", "ball gravity", kGravity, 1},
};
// No screen offers the touch limit; its key still answers.
constexpr Row kHitsRow = {"hits", "touches", kHits, 0};

// Null for a key that has no row, such as "continue"; callers must test it.
const Row* RowFor(std::string_view mid) {
    for (const Row& r : kRows)
        if (r.mid == mid) return &r;
    return mid == kHitsRow.mid ? &kHitsRow : nullptr;
}

double SettingOf(const BallMode& m, std::string_view mid) {
    if (mid == "maxscore") return m.maxScore;
    if (mid == "balls") return m.balls;
    if (mid == "buttons") return m.buttons;
    if (mid == "hp") return m.playerHp;
    if (mid == "size") return m.ballSize;
    if (mid == "gravity") return m.ballGrav;
    // Reached for "hits", and for any key not named above.
    return m.maxHits;
}

}  // namespace

void BallConfigChange(MenuItem& item) {
    engine::World& w = item.world();
    BallMode* m = FindBallMode(w);
    if (!m) return;
    const Row* row = RowFor(item.mid);
    // An index outside the row's options changes no setting, though the save below still takes
    // place.
    if (row && item.actopt >= 0 && item.actopt < static_cast<int>(row->choices.size())) {
        const double v = row->choices[static_cast<std::size_t>(item.actopt)].value;
        // The whole-number form suits counts only; size and gravity take `v`, since 0.7 would
        // become 0.
        const int n = static_cast<int>(v);
        if (item.mid == "buttons") m->buttons = n;
        if (item.mid == "balls") m->balls = n;
        if (item.mid == "maxscore") m->maxScore = n;
        if (item.mid == "size") m->ballSize = v;
        if (item.mid == "gravity") m->ballGrav = v;
        if (item.mid == "hits") m->maxHits = n;
        if (item.mid == "hp") {
            m->playerHp = n;
            // Health also reaches the fighters already standing in the room, without waiting for a
            // respawn.
            for (Player* p : w.all<Player>()) SetHp(*p, n);
        }
    }
    BallSettingsSave(w, m->current());
}

void BallMenuShade(Menu& menu) {
    engine::World& w = menu.world();
    engine::Renderer& r = w.renderer();
    const engine::View& v = w.view();
    r.setColor(engine::kBlack);
    r.setAlpha(0.45);
    r.drawRect(v.x, v.y, v.x + 620, v.y + v.h, false);
    // Colour and alpha stay set on the renderer, so they are put back for whatever draws next.
    r.setAlpha(1);
    r.setColor(engine::kWhite);
}

void BallModeMenu::onDraw() { BallMenuShade(*this); }

void SteamCreateLobby(MenuItem& item) { Log(item.world(), "SteamCreateLobby"); }

void BallModeMenu::onCreate() {
    Menu::onCreate();
    engine::World& w = world();
    paddTop = paddLeft = 64;
    depth = -8000;
    BallMode* m = FindBallMode(w);
    if (m) m->settings = true;
    const Config& c = Cfg(w);
    if (c.choice.level == Level::PirateShip) LevelSet(w, Level::Forest, false);
    MenuItemAdd(*this, "continue", "CONTINUE", 1).active = true;
    if (c.edition.multiplayer && !Release(w, "vistra"))
        MenuItemAdd(*this, "createserver", "Host game", 0.7).clickCallback = &SteamCreateLobby;
    MenuItemAdd(*this, "playerSetup", "CONTROLS", 0.6);
    for (const Row& row : kRows) {
        MenuItem& item = MenuItemAdd(*this, row.mid, row.label, 0.6);
        for (const Choice& ch : row.choices) item.options.emplace_back(ch.text);
        item.actopt = row.otherwise;
        if (m) {
            const double now = SettingOf(*m, row.mid);
            // Compared with a tiny tolerance, because fractions such as 0.9 need not be bit for
            // bit equal.
            for (std::size_t i = 0; i < row.choices.size(); ++i)
                if (std::abs(row.choices[i].value - now) < 1e-9) item.actopt = static_cast<int>(i);
        }
        // Applying at once keeps match and screen in agreement, at the cost of one save per row.
        // Without a match the call returns early.
        BallConfigChange(item);
    }
    Call(Actions(w).mouseCursorUpdate, w, true);
}

void BallModeMenu::onDestroy() {
    // Reopens the outfit choice if the match is still waiting; the match itself may already be
    // gone.
    if (BallMode* m = FindBallMode(world())) m->settings = false;
    Menu::onDestroy();
}

}  // namespace game
