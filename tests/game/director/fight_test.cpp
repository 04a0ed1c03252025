// Fights by mode, the game over's bookkeeping and offers, tips, kills and the tile callbacks.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "director_fixture.h"
#include "game/director/levels.h"
#include "game/director/offers.h"
#include "game/interface/GameModeItem.h"
#include "game/interface/LevelItem.h"
#include "game/interface/WidgetDialog.h"
#include "game/online/BallMode.h"
#include "game/progress/stats.h"
#include "game/base/GameControl.h"
#include "game/base/effects.h"
#include "game/progress/skins.h"

namespace director_test {
namespace {

// The fight start's taunts: bubbles 96 px over the pig.
int Taunts(engine::World& w) {
    int n = 0;
    for (game::ChatBubble* b : w.all<game::ChatBubble>()) n += b->dist == 96;
    return n;
}

using game::Mode;

// One fight's bookkeeping, both as expected and as read back. The table fills it by position, so
// the field order here is the meaning of every row: {12, 1, 1, 12, 12, 1, 0} is 12 kills, one
// death in the counter and one in the statistic, 12 kills finished, a best of 12, one menu and no
// offers.
struct Saved {
    int totalKills, totalDeaths;
    double deaths, finished, best;
    int menus, offers;
};
// The first two numbers are the game's running totals and the next two come from the statistics,
// so a row can tell when one side was booked and the other was not. Total gives -1 for a statistic
// that has no value, which no row expects.
Saved Read(engine::World& w) {
    return {game::G(w).totalKills,
            game::G(w).totalDeaths,
            Total(w, "stat_deaths"),
            Total(w, "stat_total_kills_finished"),
            game::BestScore(w),
            static_cast<int>(w.all<game::GameOverMenu>().size()),
            LogCount(w, "Dialog: ")};
}

// The hundred-enemy fight with its Spawner's clock running but no wolf coming: the
// bookkeeping cases count kills by hand.
void QuietList(engine::World& w) {
    game::Spawner* s = w.first<game::Spawner>();
    ASSERT_NE(s, nullptr);
    s->spawnSet.clear();
}

// Each case plays in a game of its own, so totals start from nothing and the rows don't depend on
// their order. After the fight the same totals are checked three times: at the game over, after
// leaving the room, and after reading the save file.
TEST(GameOver, BookkeepingAsATable) {
    struct Case {
        const char* what;
        Mode mode;
        std::function<void(engine::World&)> fight;
        Saved want;
    };
    const std::vector<Case> cases = {
        {"a death in classic", Mode::Classic,
         [](engine::World& w) {
             Kills(w, 12);
             Die(w);
         },
         {12, 1, 1, 12, 12, 1, 0}},
        {"a death in the hundred-enemy mode saves no best time", Mode::PigVs100Beta,
         [](engine::World& w) {
             QuietList(w);
             Kills(w, 40);
             w.step(120);
             Die(w);
         },
         {40, 1, 1, 40, 0, 1, 0}},
        {"a hundred-enemy win: no death, the best time is the time shown", Mode::PigVs100Beta,
         [](engine::World& w) {
             QuietList(w);
             Kills(w, 100);
             // 600 frames at 60 a second are 10,000 ms; the tolerance of 50 ms below is three
             // frames.
             w.step(600);
             game::GameOver(w);
             // The best time is only known once the fight has run, so it is compared here and the
             // row carries -1 in its place. The row also shows that a win adds its 100 kills to
             // the total but leaves the finished-kills statistic at 0.
             EXPECT_EQ(game::BestScore(w), game::TimerGetTime(w));
             // The clock runs from the fight's start, a few frames before this case begins.
             EXPECT_NEAR(game::TimerGetTime(w), 10000, 50);
         },
         {100, 0, 0, 0, -1, 1, 0}},
        {"a second game over after the win adds nothing and opens nothing", Mode::PigVs100Beta,
         [](engine::World& w) {
             QuietList(w);
             Kills(w, 100);
             w.step(60);
             game::GameOver(w);
             // The fight is already over, so this death must not be booked: the row still expects
             // 0 deaths, 100 kills and a single menu.
             Die(w);  // a riderless wrecking ball still finds the pig
             game::GameOver(w);
         },
         {100, 0, 0, 0, -1, 1, 0}},
        {"a revive then a second death adds only the new kills", Mode::Classic,
         [](engine::World& w) {
             Kills(w, 30);
             Die(w);
             EXPECT_EQ(game::G(w).totalKills, 30);
             // The first death has already booked 30 kills, and the fight's count goes on from
             // there to 55. The second death may add only 55 - 30 = 25; booking the whole count
             // again would give 85. Both deaths count, but only one menu may be open at the end.
             game::PlayerRevive(*w.first<game::Player>());
             Kills(w, 25);
             Die(w);
         },
         {55, 2, 2, 55, 55, 1, 0}},
        {"a kill while the pig lies dead counts nothing", Mode::Classic,
         [](engine::World& w) {
             Kills(w, 3);
             Die(w);
             Kills(w, 5);
             EXPECT_EQ(game::G(w).kills, 3);
         },
         {3, 1, 1, 3, 3, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame t(TestStart::Direct(game::Room::Game, "default"));
        // The direct start already gives a classic fight, so only the other modes need the room
        // entered again.
        if (c.mode != Mode::Classic) Refight(t, c.mode);
        ASSERT_TRUE(game::GameStateIs(*t, game::GameState::Running));
        c.fight(*t);
        const Saved s = Read(*t);
        EXPECT_EQ(s.totalKills, c.want.totalKills);
        EXPECT_EQ(s.totalDeaths, c.want.totalDeaths);
        EXPECT_EQ(s.deaths, c.want.deaths);
        EXPECT_EQ(s.finished, c.want.finished);
        // A negative expected best means the row does not compare it.
        if (c.want.best >= 0) { EXPECT_EQ(s.best, c.want.best); }
        EXPECT_EQ(s.menus, c.want.menus);
        EXPECT_EQ(s.offers, c.want.offers);
        EXPECT_TRUE(game::GameStateIs(*t, game::GameState::Over));
        EXPECT_FALSE(game::FindGameControl(*t)->tip.empty());
        // The room end after the game over adds nothing more.
        t->gotoRoom(game::RoomIndex(game::Room::Start));
        t->step(1);
        EXPECT_EQ(game::G(*t).totalKills, c.want.totalKills);
        EXPECT_EQ(game::G(*t).totalDeaths, c.want.totalDeaths);
        // And what the file holds is what the game counted.
        game::IniReadData(*t);
        EXPECT_EQ(game::G(*t).totalKills, c.want.totalKills);
    }
}

TEST(GameOver, TheOfferChainTakesTheFirstThatApplies) {
    using game::EndOffer;
    // The four flags are passed on to EndOfferChoose in this order. The outfit needs a video as
    // well, then come the sign-in, the revive and the menu. The video flag plays no part in the
    // revive here: a row with an outfit, no video and no sign-in still ends at Revive.
    struct Case {
        bool outfit, video, signIn, revivable;
        EndOffer want;
    };
    const Case cases[] = {
        {true, true, true, true, EndOffer::SkinUnlock},
        {true, false, true, true, EndOffer::SignIn},   // an outfit but no video
        {false, true, true, true, EndOffer::SignIn},   // a video but no outfit
        {false, true, false, true, EndOffer::Revive},
        {true, false, false, true, EndOffer::Revive},
        {false, true, false, false, EndOffer::Menu},
        {false, false, false, false, EndOffer::Menu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.outfit << c.video << c.signIn << c.revivable);
        EXPECT_EQ(game::EndOfferChoose({c.outfit, c.video, c.signIn, c.revivable}), c.want);
    }
}

// Runs the chain of the test before through a real death, where the game works out the flags
// itself from the edition, the locked outfits, the loaded video, the sign-in count and the kills.
// Rows differ from a neighbour in few settings, so a failure points at the condition that broke.
TEST(GameOver, OpensTheOfferTheGameAnswersFor) {
    struct Case {
        const char* what;
        const char* edition;
        bool hamboLocked, video;
        int kills;
        const char* dialog;  // the dialog's id; empty: the game-over menu
        // Rows that leave this out get 2, which keeps the sign-in out of their way; only the last
        // two rows set it lower.
        int askTimes = 2;    // the sign-in offer answered twice: not offered again
    };
    const Case cases[] = {
        {"a locked outfit on mobile and a video", "mobile", true, true, 12, "skinUnlock"},
        {"the outfit is open: the revive", "mobile", false, true, 12, "revive"},
        {"no outfit offer off the portal and mobile: the revive", "default", true, true, 12, "revive"},
        {"no revive on the store", "steam", true, true, 12, ""},
        {"no video: the game-over menu", "mobile", true, false, 12, ""},
        {"too few kills to revive: the menu", "default", false, true, 5, ""},
        {"not signed in on mobile: the sign-in before the revive", "mobile", false, true, 12, "gps", 1},
        {"the outfit comes before the sign-in", "mobile", true, true, 12, "skinUnlock", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame t(TestStart::Direct(game::Room::Game, c.edition));
        game::Config& cfg = game::Cfg(*t);
        // Both outfits the end offers, in the edition's rows where it has them.
        for (const char* id : {"hambo", "gopnik"}) {
            game::SkinRecord* r = game::SkinById(*t, id);
            // An edition without this outfit gets a new row for it. The pointer is used only
            // within this turn of the loop, since the next turn may append again and move the
            // rows.
            if (!r) r = &cfg.choice.skinList.emplace_back();
            r->id = id;
            r->locked = c.hamboLocked;
        }
        // The video, the sign-in count and the kills have to be set before the pig dies, because
        // the death is what picks the offer and opens it.
        testing_support::AdNetwork(*t).setRewardedLoaded(c.video);
        cfg.services.gpsAskTimes = c.askTimes;
        Kills(*t, c.kills);
        Die(*t);
        const auto dialogs = t->all<game::WidgetDialog>();
        // A death opens either one dialog or the game-over menu, never both and never neither; the
        // check on the menus below is the other half of this.
        ASSERT_EQ(dialogs.size(), std::string(c.dialog).empty() ? 0u : 1u);
        if (!dialogs.empty()) {
            EXPECT_EQ(dialogs[0]->ID, c.dialog);
        }
        EXPECT_EQ(t->all<game::GameOverMenu>().size(), dialogs.empty() ? 1u : 0u);
    }
}

TEST(GameOver, TipRowsByKills) {
    // The edges are not alike: 200 and 100 already belong to the higher row, while 50 and 10 still
    // belong to the lower one, so 51 and 11 are the first counts of theirs. A negative count reads
    // as the easy row.
    const std::pair<int, const char*> rows[] = {
        {250, "tip_score_200"}, {200, "tip_score_200"}, {199, "tip_score_100"}, {100, "tip_score_100"},
        {99, "tip_score_50"},   {51, "tip_score_50"},   {50, "tip_medium_1"},   {11, "tip_medium_1"},
        {10, "tip_easy_1"},     {0, "tip_easy_1"},      {-3, "tip_easy_1"},
    };
    for (const auto& [kills, key] : rows) {
        SCOPED_TRACE(kills);
        const auto& row = game::TipKeysForKills(kills);
        EXPECT_NE(std::find(row.begin(), row.end(), key), row.end());
    }
    TestGame t(TestStart::Direct(game::Room::Game, "default"));
    EXPECT_FALSE(game::ChooseTipFromKills(*t, -3).empty());
}

TEST(GameStart, EachModeSetsItsFight) {
    struct Case {
        Mode mode;
        bool saveTime, hud, director, spawner;
        const char* log;
    };
    const Case cases[] = {
        {Mode::Classic, false, true, true, false, "Analytics: start classic"},
        {Mode::OneHp, false, true, true, false, "Analytics: start 1hp"},
        {Mode::PigVs100Beta, true, true, false, true, "ENEMY SPAWN COUNT: 100"},
        {Mode::TimeAttack, true, false, false, true, "ENEMY SPAWN COUNT: 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(game::KindText(c.mode));
        TestGame t(TestStart::Direct(game::Room::Game, "default"));
        auto analytics = std::make_unique<AnalyticsLog>();
        // Taken before the pointer is moved away. The object itself stays where it is, owned by
        // the game's services, so the reference holds as long as they keep it.
        const AnalyticsLog& sent = *analytics;
        t->services.analytics = std::move(analytics);
        // Set to the opposite of what the row expects, so the check passes only if the fight's
        // start writes the rule itself, whether to true or to false.
        game::Cfg(*t).rules.saveTimeScore = !c.saveTime;  // left over from another fight
        // The log must be in place before this, as the start is what gets reported. The fight of
        // the direct start came earlier and went to the previous service, so the list below holds
        // this start alone.
        Refight(t, c.mode);
        const game::Config& cfg = game::Cfg(*t);
        EXPECT_EQ(cfg.rules.saveTimeScore, c.saveTime);
        EXPECT_EQ(t->exists(engine::TypeOf<game::GameUI>()), c.hud);
        EXPECT_EQ(t->exists(engine::TypeOf<game::SpawnControl>()), c.director);
        EXPECT_EQ(t->exists(engine::TypeOf<game::Spawner>()), c.spawner);
        EXPECT_EQ(t->all<game::FightStats>().size(), 1u);
        EXPECT_EQ(t->all<game::Player>().size(), 1u);
        // At least one and not exactly one: the direct start has already begun a fight in the same
        // game and may have logged the same line.
        EXPECT_GE(LogCount(*t, c.log), 1);
        EXPECT_EQ(game::G(*t).kills, 0);
        EXPECT_TRUE(game::GameStateIs(*t, game::GameState::Running));
        EXPECT_GE(Plays(*t, "snd_gamestart"), 1);
        if (c.mode == Mode::PigVs100Beta) { EXPECT_EQ(cfg.choice.levelSoft, game::Level::City); }
        // The taunt in the endless modes only.
        const bool taunts = c.mode == Mode::Classic || c.mode == Mode::OneHp;
        EXPECT_EQ(Taunts(*t), taunts ? 1 : 0);
        // The endless modes report their start to the analytics service.
        const std::vector<std::string> progressions =
            taunts ? std::vector<std::string>{"Start " + std::string(game::KindText(c.mode)) + " levelForest"}
                   : std::vector<std::string>{};
        EXPECT_EQ(sent.progressions, progressions);
    }
}

TEST(GameStart, TheSavedLevelDrivesTheFightAndAMissingOneReadsAsTheForest) {
    // Straight from the title room, which shows the Forest: a saved City is the fight's look.
    TestGame t(TestStart::Direct(game::Room::Start, "steam"));
    game::Config& cfg = game::Cfg(*t);
    cfg.choice.level = game::Level::City;
    game::GameRoomShow(*t, Mode::Classic);
    ASSERT_TRUE(t.stepUntilRoom("RoomGame"));
    EXPECT_EQ(cfg.choice.levelSoft, game::Level::City);
    EXPECT_FALSE(t->exists(engine::TypeOf<game::ControlsBanner>()));
    EXPECT_EQ(game::BestScoreKey(*t), game::BestScoreKey(*t, game::Level::City));
    // The ship is locked on the store edition until the City has its kills.
    cfg.choice.level = game::Level::PirateShip;
    // A locked level is replaced in both places, the saved choice and the look of the fight, so
    // the Forest stays chosen afterwards. The controls banner comes back with the Forest.
    Refight(t, Mode::Classic);
    EXPECT_EQ(cfg.choice.level, game::Level::Forest);
    EXPECT_EQ(cfg.choice.levelSoft, game::Level::Forest);
    EXPECT_TRUE(t->exists(engine::TypeOf<game::ControlsBanner>()));
}

TEST(GameStart, VolleyballShowsTheCityForTheShipAndJoinsOnline) {
    TestGame t(TestStart::Direct(game::Room::Start, "default"));
    game::Config& cfg = game::Cfg(*t);
    cfg.choice.level = game::Level::PirateShip;
    game::GameRoomShow(*t, Mode::WolfBall, 2);
    ASSERT_TRUE(t.stepUntilRoom("RoomVolleyBall"));
    EXPECT_EQ(LogCount(*t, "Game Room Show wolfball 2"), 1);
    // Only the look is swapped for the match. The saved choice keeps the ship, unlike the locked
    // level in the test above, which is overwritten.
    EXPECT_EQ(cfg.choice.levelSoft, game::Level::City);
    EXPECT_EQ(cfg.choice.level, game::Level::PirateShip);
    EXPECT_EQ(cfg.choice.game, Mode::WolfBall);
    EXPECT_TRUE(t->exists(engine::TypeOf<game::BallMode>()));
    EXPECT_EQ(LogCount(*t, "SteamJoinGame: client steam JOINING THE GAME"), 1);
    // The match is a fight like any other: shadows, decals and its statistics.
    EXPECT_EQ(t->all<game::FightStats>().size(), 1u);
    EXPECT_EQ(t->all<game::Shadows>().size(), 1u);
    EXPECT_EQ(t->all<game::Decals>().size(), 1u);
}

TEST(Tiles, LockedTilesIgnoreTheClick) {
    TestGame t(TestStart::Direct(game::Room::Start, "steam"));
    auto& forest = t->create<game::LevelItem>(0, 0);
    auto& ship = t->create<game::LevelItem>(0, 0);
    ship.level = game::Level::PirateShip;
    ship.locked = true;
    auto& city = t->create<game::LevelItem>(0, 0);
    city.level = game::Level::City;
    game::LevelSelected(ship);
    EXPECT_EQ(game::Cfg(*t).choice.level, game::Level::Forest);
    EXPECT_FALSE(ship.selected);
    game::LevelSelected(city);
    EXPECT_EQ(game::Cfg(*t).choice.level, game::Level::City);
    EXPECT_TRUE(city.selected);
    EXPECT_FALSE(forest.selected);
    EXPECT_GE(Plays(*t, "snd_click"), 1);

    auto& mode = t->create<game::GameModeItem>(0, 0);
    mode.mode = Mode::OneHp;
    mode.locked = true;
    game::GameModeSelected(mode);
    // A room change started by the click would have happened within these frames, so still being
    // in the title room shows the click was ignored. The same tile, unlocked, then starts its
    // mode, which leaves the lock as the only cause.
    t->step(2);
    EXPECT_EQ(t->roomName(), "RoomStart");
    mode.locked = false;
    game::GameModeSelected(mode);
    ASSERT_TRUE(t.stepUntilRoom("RoomGame"));
    EXPECT_EQ(game::Cfg(*t).choice.mode, Mode::OneHp);
}

// The two clean-ups differ in reach: InterfaceClear takes the title's logo, the pig and the mobile
// button but leaves the StatsManager, which only GameCleanup removes. Each result is read after
// one more frame.
TEST(Cleanup, InterfaceClearAndGameCleanup) {
    TestGame t(TestStart::Direct(game::Room::Start, "default"));
    t->create<game::Logo>(0, 0);
    t->create<game::Player>(100, 100);
    t->create<game::MobileButton>(0, 0);
    game::InterfaceClear(*t);
    t->step(1);
    EXPECT_FALSE(t->exists(engine::TypeOf<game::Logo>()));
    EXPECT_FALSE(t->exists(engine::TypeOf<game::Player>()));
    EXPECT_FALSE(t->exists(engine::TypeOf<game::MobileButton>()));
    // Without this the last check would also pass for a manager that was gone before GameCleanup
    // ran.
    ASSERT_TRUE(t->exists(engine::TypeOf<game::StatsManager>()));
    game::GameCleanup(*t);
    t->step(1);
    EXPECT_FALSE(t->exists(engine::TypeOf<game::StatsManager>()));
}

}  // namespace
}  // namespace director_test
