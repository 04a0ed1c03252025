// The game-select screen: its cards and tiles by edition, the badges, keys, pointer and
// touch, the waits of Enter and the back corner, and the journey from the title to a fight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/base/Camera.h"
#include "game/base/Config.h"
#include "game/base/game.h"
#include "game/interface/GameModeItem.h"
#include "game/interface/GameSelect.h"
#include "game/interface/LevelItem.h"
#include "game/interface/menus.h"
#include "game/interface/ui_common.h"
#include "game/progress/locks.h"
#include "game/progress/progress.h"
#include "game/progress/stats.h"
#include "support/game_fixture.h"

using namespace game;
using testing_support::ClickAt;
using testing_support::TapAt;
using testing_support::TapKey;
using testing_support::TapPad;
using testing_support::TestGame;
using testing_support::TestStart;

namespace {

// The title room with a profile that has fought, and the game-select screen opened from its
// main menu as START opens it.
struct Select {
    // The game starts in the title room rather than passing through START, so a test reaches the
    // screen whatever START would do for this number of kills.
    explicit Select(const std::string& edition = "steam") : t(TestStart::Direct(Room::Start, edition)) {
        G(*t).totalKills = 80;
        // A constructor cannot hold an ASSERT_, which returns from its function, so a menu that
        // never comes is reported by EXPECT_ instead.
        EXPECT_TRUE(t.stepUntil([&] { return t->first<MainMenu>() != nullptr; }, 30, "the main menu"));
        MenuSwitchTo(*t, t->first<MainMenu>(), engine::TypeOf<GameSelect>());
        // This frame has already run when a test begins, so a further wait of 12 frames means 13
        // since the switch.
        t->step(1);
    }
    // Call it while the screen is open: it dereferences the first one found. Tests that may have
    // closed the screen count GameSelect instead.
    GameSelect& screen() { return *t->first<GameSelect>(); }
    // The cards come in the order of modeItems, and the tests index into that order: [2] is "1hp"
    // on "steam" but "pigvs100beta" on "mobile", which has no "wolfball" card.
    std::vector<GameModeItem*> cards() {
        std::vector<GameModeItem*> out;
        for (engine::Handle h : screen().modeItems) out.push_back(t->get<GameModeItem>(h));
        return out;
    }
    // In the order of levelItems, so [2] is the pirate ship where an edition has three tiles.
    // Check the size before using it.
    std::vector<LevelItem*> tiles() {
        std::vector<LevelItem*> out;
        for (engine::Handle h : screen().levelItems) out.push_back(t->get<LevelItem>(h));
        return out;
    }
    // An empty string means that no card is selected, which is the expected state when the mobile
    // edition opens.
    std::string selectedCard() {
        for (GameModeItem* c : cards())
            if (c->selected) return c->ID;
        return "";
    }
    std::string selectedTile() {
        for (LevelItem* l : tiles())
            if (l->selected) return l->ID;
        return "";
    }
    // Past the cards' 30 frames of ignored clicks.
    void settle() { t->step(31); }
    // Takes room coordinates and turns them into screen pixels for the input. One call is one
    // frame, so the distance between two calls is the pointer's movement in that frame.
    void moveTo(double x, double y) {
        const engine::View& v = t->view();
        t->input().injectMouseMove(v.toScreenX(x), v.toScreenY(y));
        t->step(1);
    }
    void click(double x, double y) { ClickAt(t, x, y); }
    TestGame t;
};

}  // namespace

// The badge is 1 plus the full steps in the best fight, held between 1 and 8. Classic steps by 25:
// 174 holds six steps and gives 7, 175 holds seven and gives 8, and 5000 stays at 8. One hit steps
// by 10, so 69 gives 7 and 70 gives 8. A negative best gives 1, like zero.
TEST(GameSelect, BadgesCountTheBestFightInStepsOfTwentyFiveOrTenInOneHit) {
    struct Case {
        Mode mode;
        double best;
        int badge;  // 1: none drawn
    };
    const Case cases[] = {
        {Mode::Classic, 0, 1},        {Mode::Classic, 24, 1},   {Mode::Classic, 25, 2},
        {Mode::Classic, 174, 7},      {Mode::Classic, 175, 8},  {Mode::Classic, 5000, 8},
        {Mode::OneHp, 9, 1},          {Mode::OneHp, 10, 2},     {Mode::OneHp, 20, 3},
        {Mode::OneHp, 69, 7},         {Mode::OneHp, 70, 8},     {Mode::PigVs100Beta, 175, 8},
        {Mode::Classic, -3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(KindText(c.mode)) + " " + std::to_string(c.best));
        EXPECT_EQ(GameModeBadge(c.mode, c.best), c.badge);
    }
}

TEST(GameSelect, OpensWithTheEditionsCardsAndLevelTable) {
    struct Case {
        const char* edition;
        std::vector<std::string> cards;
        const char* selected;  // "" none
        double zoom;
        std::vector<std::string> tiles;
        // Read for the editions with three tiles; rows with two tiles leave the loop before it is
        // used.
        bool shipLocked;
    };
    const std::vector<std::string> four{"classic", "wolfball", "1hp", "pigvs100beta"};
    const std::vector<std::string> three{"classic", "1hp", "pigvs100beta"};
    const std::vector<std::string> two{"levelForest", "levelCity"};
    const std::vector<std::string> all{"levelForest", "levelCity", "levelPirateShip"};
    const Case cases[] = {
        {"steam", four, "classic", 1, all, true},
        {"default", four, "classic", 1, two, false},
        {"lumbrix", four, "classic", 1, two, false},
        {"morrowmill", four, "classic", 1, two, false},
        {"vistra", four, "classic", 1, all, false},
        {"mobile", three, "", 0.9, all, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition);
        // A new game for each edition, since the cards, tiles and locks are settled by the edition
        // it starts with.
        Select s(c.edition);
        std::vector<std::string> ids;
        for (GameModeItem* card : s.cards()) ids.push_back(card->ID);
        EXPECT_EQ(ids, c.cards);
        EXPECT_EQ(s.selectedCard(), c.selected);
        EXPECT_DOUBLE_EQ(FindCamera(*s.t)->zoomTarget, c.zoom);
        ids.clear();
        for (LevelItem* tile : s.tiles()) ids.push_back(tile->ID);
        EXPECT_EQ(ids, c.tiles);
        EXPECT_EQ(s.selectedTile(), "levelForest");
        if (c.tiles.size() < 3) continue;
        const LevelItem& ship = *s.tiles()[2];
        EXPECT_EQ(ship.locked, c.shipLocked);
        // In this profile the ship is either locked or marked new, never both.
        EXPECT_EQ(ship.showsNew(), !c.shipLocked);
        // A locked tile carries its lock label, with the lock's progress.
        const auto labels = s.t->all<LockInfo>();
        // Guards labels[0] below. A failed ASSERT_ leaves the whole test, so the editions after it
        // are not tried.
        ASSERT_EQ(labels.size(), c.shipLocked ? 1u : 0u);
        if (c.shipLocked) {
            s.t->step(1);
            EXPECT_EQ(labels[0]->parent, ship.handle());
            // The count stands at 0 although the profile has 80 total kills, so that total is not
            // what this lock measures.
            EXPECT_EQ(labels[0]->progress, "0/100");
        }
    }
}

TEST(GameSelect, KeysWrapCardsAndTilesAndALockedTileKeepsTheLevel) {
    Select s("steam");
    struct Step {
        int key;
        const char* card;
        const char* tile;
        // The level held in the configuration after the key. It differs from the highlighted tile
        // while that tile is the locked ship.
        Level saved;
    };
    // The rows share one screen, so each starts where the one before left it and their order
    // matters. Left from the first card wraps to the last, and Up from the first tile wraps to the
    // ship. The ship is reached once with Forest saved and once with City saved, to show that it
    // keeps whichever level was there.
    const Step steps[] = {
        {engine::key::Left, "pigvs100beta", "levelForest", Level::Forest},
        {engine::key::Right, "classic", "levelForest", Level::Forest},
        {engine::key::Right, "wolfball", "levelForest", Level::Forest},
        {engine::key::Up, "wolfball", "levelPirateShip", Level::Forest},  // locked: highlighted only
        {engine::key::Up, "wolfball", "levelCity", Level::City},
        {engine::key::Down, "wolfball", "levelPirateShip", Level::City},
        {engine::key::Down, "wolfball", "levelForest", Level::Forest},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(std::string(st.card) + " " + st.tile);
        TapKey(s.t, st.key);
        EXPECT_EQ(s.selectedCard(), st.card);
        EXPECT_EQ(s.selectedTile(), st.tile);
        EXPECT_EQ(Cfg(*s.t).choice.level, st.saved);
    }
}

TEST(GameSelect, EnterAndTheBackCornerWaitTenFramesAndNeverAnswerDuringAnAd) {
    struct Case {
        const char* what;
        bool corner;  // else Enter
        int wait;     // frames after opening
        bool ad;
        const char* room;
        bool main;  // the main menu came back
    };
    const Case cases[] = {
        {"Enter at once", false, 0, false, "RoomStart", false},
        {"Enter during an ad", false, 12, true, "RoomStart", false},
        {"Enter after the wait", false, 12, false, "RoomGame", false},
        {"the corner at once", true, 0, false, "RoomStart", false},
        {"the corner during an ad", true, 12, true, "RoomStart", false},
        {"the corner after the wait", true, 12, false, "RoomStart", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Select s("steam");
        // The waits of 0 and 12 frames fall on either side of the ten-frame limit.
        s.t->step(c.wait);
        // Set after the wait has run out, so in the rows with an ad the ad alone can be what holds
        // the input back.
        Cfg(*s.t).ads.adPlaying = c.ad;
        if (c.corner) {
            const ViewBox v = ViewOf(*s.t);
            // A point 20 px in from the left and bottom edges of the view. At 12 frames the cards
            // would still ignore a click, but the corner already answers.
            s.click(v.left + 20, v.bottom() - 20);
        } else {
            TapKey(s.t, engine::key::Enter);
        }
        s.t->step(2);
        EXPECT_EQ(s.t->roomName(), c.room);
        // The room alone cannot tell a working corner from an ignored one, as both stay in
        // RoomStart; the return of the main menu does.
        EXPECT_EQ(s.t->count<MainMenu>() == 1, c.main);
        // The screen must be gone after either way out, and still there when the input was
        // refused.
        EXPECT_EQ(s.t->count<GameSelect>() == 0, c.main || std::string(c.room) == "RoomGame");
    }
}

TEST(GameSelect, ThePointerSelectsACardOnlyAfterAMoveOfMoreThanFivePixels) {
    Select s("steam");
    s.settle();
    const GameModeItem& oneHit = *s.cards()[2];
    // Starts 3 px short of the card's left edge, so the first, long jump of the pointer ends
    // outside this card and cannot select it.
    const double x = oneHit.left - 3, y = oneHit.y;
    s.moveTo(x, y);
    // Ends 5 px inside the edge after 8 px of travel. The total is over five but no single frame
    // is, so this shows that the limit applies to one frame's movement.
    for (int k = 1; k <= 8; ++k) s.moveTo(x + k, y);  // creeping in, a pixel a frame
    // Makes sure the pointer really is on the card; otherwise the unchanged selection below would
    // prove nothing.
    ASSERT_TRUE(oneHit.hovered);
    EXPECT_EQ(s.selectedCard(), "classic");
    // From x + 8 to x + 20 is 12 px in one frame, which is over the limit.
    s.moveTo(x + 20, y);
    EXPECT_EQ(s.selectedCard(), "1hp");
}

// Title -> game select -> City tile -> "1hp" card -> fight, by each way of playing.
TEST(GameSelect, JourneyFromTheTitleToAOneHitFightInTheCity) {
    enum class By { Keys, Pad, Mouse, Touch };
    struct Case {
        const char* what;
        By by;
        const char* edition;
        int kills;  // 0: a new player, whom START takes straight into a classic fight
    };
    const Case cases[] = {
        {"keyboard", By::Keys, "steam", 80},  {"pad", By::Pad, "steam", 80},
        {"mouse", By::Mouse, "steam", 80},    {"touch", By::Touch, "mobile", 80},
        {"keyboard, new player", By::Keys, "steam", 0}, {"pad, new player", By::Pad, "steam", 0},
        {"mouse, new player", By::Mouse, "steam", 0},   {"touch, new player", By::Touch, "mobile", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame t(TestStart::Direct(Room::Start, c.edition));
        // Set before START is used, because START chooses between the fight and the game select by
        // it.
        G(*t).totalKills = c.kills;
        // Connected in all the cases, so keys, mouse and touch are also tried with a pad present.
        t->input().injectPadConnected(0, true);
        ASSERT_TRUE(t.stepUntil([&] { return MenuItemFind(*t, "gameSelect") != nullptr; }, 30, "START"));
        t->step(15);  // past the main menu's own wait
        auto point = [&](double x, double y) {
            if (c.by == By::Touch)
                TapAt(t, x, y);
            else
                ClickAt(t, x, y);
        };
        // START.
        MenuItem& start = *MenuItemFind(*t, "gameSelect");
        if (c.by == By::Keys) TapKey(t, engine::key::Enter);
        if (c.by == By::Pad) TapPad(t, engine::pad::Face1);
        if (c.by == By::Mouse || c.by == By::Touch) {
            // A MobileButton is aimed at by its own x and y; another menu item is measured from
            // its corner, so half its width and height are added to reach the middle.
            const bool button = start.is<MobileButton>();
            point(button ? start.x : start.x + start.ww / 2, button ? start.y : start.y + start.hh / 2);
        }
        // A new player never sees the game select, so the rest of the journey does not apply.
        if (c.kills == 0) {
            ASSERT_TRUE(t.stepUntilRoom("RoomGame", 10));
            EXPECT_EQ(Cfg(*t).choice.mode, Mode::Classic);
            continue;
        }
        ASSERT_TRUE(t.stepUntil([&] { return t->first<GameSelect>() != nullptr; }, 10, "the game select"));
        GameSelect& gs = *t->first<GameSelect>();
        // Passes the cards' 30 frames of ignored clicks, and with them the shorter wait of Enter.
        t->step(31);
        // The City tile.
        LevelItem& city = *t->get<LevelItem>(gs.levelItems[1]);
        if (c.by == By::Keys) TapKey(t, engine::key::Down);
        if (c.by == By::Pad) TapPad(t, engine::pad::PadDown);
        if (c.by == By::Mouse || c.by == By::Touch) point(city.x, city.y);
        EXPECT_EQ(Cfg(*t).choice.level, Level::City);
        EXPECT_TRUE(city.selected);
        GameModeItem* oneHit = nullptr;
        // Found by mode and not by index, because the "1hp" card is third on "steam" and second on
        // "mobile".
        for (engine::Handle h : gs.modeItems)
            if (GameModeItem* card = t->get<GameModeItem>(h); card->mode == Mode::OneHp) oneHit = card;
        ASSERT_NE(oneHit, nullptr);
        // The card's score key must follow the tile just chosen, so that it shows the best for the
        // City and not for the Forest.
        EXPECT_EQ(oneHit->scoreKey, BestScoreKey(*t, Level::City, Mode::OneHp));
        // The "1hp" card starts the fight.
        if (c.by == By::Keys) {
            // Two steps from the preselected "classic": first "wolfball", then "1hp".
            TapKey(t, engine::key::Right);
            TapKey(t, engine::key::Right);
            EXPECT_TRUE(oneHit->selected);
            TapKey(t, engine::key::Enter);
        }
        if (c.by == By::Pad) {
            TapPad(t, engine::pad::PadRight);
            TapPad(t, engine::pad::PadRight);
            EXPECT_TRUE(oneHit->selected);
            TapPad(t, engine::pad::Face1);
        }
        // One click or tap both selects the card and starts its mode, so there is no separate
        // confirming press here.
        if (c.by == By::Mouse || c.by == By::Touch) point(oneHit->x, oneHit->y);
        ASSERT_TRUE(t.stepUntilRoom("RoomGame", 10));
        EXPECT_EQ(Cfg(*t).choice.mode, Mode::OneHp);
        // The level chosen is the saved one.
        Cfg(*t).choice.level = Level::Forest;
        // The value in memory was just set to Forest, so City can come back only from the saved
        // data.
        IniReadData(*t);
        EXPECT_EQ(Cfg(*t).choice.level, Level::City);
    }
}

TEST(GameSelect, OnTouchATapSelectsTheCardAndItsReleaseStartsTheMode) {
    Select s("mobile");
    s.settle();
    EXPECT_EQ(s.selectedCard(), "");
    const GameModeItem& hundred = *s.cards()[2];
    const engine::View& v = s.t->view();
    // Press and release are sent apart, so that the state while the finger is down can be checked.
    s.t->input().injectTouch(0, v.toScreenX(hundred.x), v.toScreenY(hundred.y), true);
    s.t->step(3);  // held: the card is chosen, nothing starts
    EXPECT_EQ(s.selectedCard(), "pigvs100beta");
    EXPECT_EQ(s.t->roomName(), "RoomStart");
    // Lifted at the point where it was pressed, so the release still belongs to this card.
    s.t->input().injectTouch(0, v.toScreenX(hundred.x), v.toScreenY(hundred.y), false);
    ASSERT_TRUE(s.t.stepUntilRoom("RoomGame", 5));
    EXPECT_EQ(Cfg(*s.t).choice.mode, Mode::PigVs100Beta);
}
