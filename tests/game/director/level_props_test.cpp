// The level table's rows and lookups, the saving level choice, and the props each level
// places in a fight: the branch that skewers, the lamp posts that burn, the ship's deck.
#include <string>
#include <vector>

#include "director_fixture.h"
#include "game/base/particles.h"
#include "game/director/Branch.h"
#include "game/director/LampPost.h"
#include "game/base/Platform.h"
#include "game/director/levels.h"
#include "game/interface/GameModeItem.h"
#include "game/director/spawn.h"
#include "game/enemies/BodyCore.h"
#include "game/enemies/BodyParts.h"
#include "game/enemies/EnemyWolf.h"
#include "game/base/Camera.h"
#include "game/progress/progress.h"
#include "game/progress/stats.h"

namespace director_test {
namespace {

using game::Level;

// The lookups, the direct choice and the saved choice are checked in one game, in that order,
// because the last part rewrites the level in the config and in the settings file.
TEST(LevelTable, RowsLookupsAndTheSavedLevel) {
    TestGame t(TestStart::Direct(game::Room::Game, "steam"));
    struct Row {
        const char* id;
        const char* title;
        int icon;
        const char* access;
    };
    const Row rows[] = {{"levelForest", "Forest", 0, "free"},
                        {"levelCity", "City", 1, "free"},
                        {"levelPirateShip", "Pirate Ship", 2, "unlockable"}};
    // The loop below only finds rows by id, so this count is what catches an extra row in the
    // table.
    ASSERT_EQ(game::Cfg(*t).choice.levelList.size(), 3u);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        const game::LevelRecord* l = game::LevelById(*t, r.id);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->title, r.title);
        EXPECT_EQ(l->icon, r.icon);
        EXPECT_EQ(l->access, r.access);
        EXPECT_EQ(l->sprite, "sprite_map_icons");
        // The flag and the optional lock must agree in every row: a locked row without a lock, or
        // a lock on an open row, fails here.
        EXPECT_EQ(l->locked, l->lock.has_value());
    }
    // The desktop store's ship opens at a hundred City kills, lock icon 1.
    const game::ContentLock& lock = *game::LevelById(*t, "levelPirateShip")->lock;
    EXPECT_EQ(lock.stat, game::LevelStatKey(Level::City, "kills"));
    EXPECT_EQ(lock.baseValue, 100);
    EXPECT_EQ(lock.icon, 1);
    // An id with no row, the empty one included, gives a null pointer and not a default row, so
    // callers have to check the result.
    EXPECT_EQ(game::LevelById(*t, "levelMoon"), nullptr);
    EXPECT_EQ(game::LevelById(*t, ""), nullptr);

    // The choice is written straight into the config here, without LevelSet, to show that both
    // forms of CurrentLevel read that one field.
    game::Cfg(*t).choice.level = Level::Forest;
    EXPECT_EQ(game::CurrentLevel(*t), Level::Forest);
    EXPECT_TRUE(game::CurrentLevel(*t, Level::Forest));
    EXPECT_FALSE(game::CurrentLevel(*t, Level::City));

    // The level choice saves: the saved level, the settings file, the mode cards refreshed.
    auto& card = t->create<game::GameModeItem>(0, 0);
    // The card already exists when the level changes, so its score key can only match the City's
    // if LevelSet refreshes it. The third argument asks for the save.
    game::LevelSet(*t, Level::City, true);
    EXPECT_TRUE(game::CurrentLevel(*t, Level::City));
    EXPECT_EQ(LogCount(*t, "LEVEL SET: levelCity Save: true"), 1);
    EXPECT_EQ(card.scoreKey, game::BestScoreKey(*t, Level::City, game::Mode::Classic));
    // Memory is set to another level first. Otherwise the City read back below could simply be the
    // value LevelSet left there, and the file would prove nothing.
    game::Cfg(*t).choice.level = Level::Forest;
    game::IniReadData(*t);
    EXPECT_EQ(game::Cfg(*t).choice.level, Level::City);
    // A look alone saves nothing.
    game::LevelSet(*t, Level::Forest);
    game::IniReadData(*t);
    EXPECT_EQ(game::Cfg(*t).choice.level, Level::City);
}

TEST(LevelTable, TheTitleRoomShowsTheBoardOnTheStoreOnceItsStatisticsAreIn) {
    struct Case {
        const char* edition;
        bool loaded;
        int shown;
    };
    // The board needs both conditions: the first case meets them, and each of the others takes one
    // away, the loaded statistics or the store edition.
    for (const Case& c : {Case{"steam", true, 1}, Case{"steam", false, 0}, Case{"default", true, 0}}) {
        SCOPED_TRACE(std::string(c.edition) + (c.loaded ? " loaded" : ""));
        TestGame t(TestStart::Direct(game::Room::Start, c.edition));
        game::StatsManager* stats = t->first<game::StatsManager>();
        ASSERT_NE(stats, nullptr);
        stats->statsLoaded = c.loaded;
        // An empty name would turn the line searched for below into the bare prefix, which matches
        // any board.
        ASSERT_FALSE(game::LeaderboardCurrent(*t).empty());
        // Starting the room may already have logged a board, so only the lines added by LevelSet
        // are counted.
        const int before = LogCount(*t, "ShowLeaderboard: ");
        game::LevelSet(*t, Level::Forest);
        EXPECT_EQ(LogCount(*t, "ShowLeaderboard: " + game::LeaderboardCurrent(*t)) - before, c.shown);
    }
}

TEST(LevelTable, ALevelOutsideTheTableShowsTheForest) {
    TestGame t(TestStart::Direct(game::Room::Game, "default"));
    // The City goes first so that the camera has something to change from; a LevelSet that ignored
    // the unknown value would leave the City's camera and fail.
    game::LevelSet(*t, Level::City);
    game::LevelSet(*t, static_cast<Level>(7));
    const game::Camera& cam = *game::FindCamera(*t);
    EXPECT_EQ(cam.ID, Level::Forest);
    EXPECT_EQ(cam.bg, t->sprites().find("bg_forest_bg"));
    EXPECT_EQ(cam.fgOffset, -10);
}

TEST(LevelProps, EachLevelPlacesItsOwn) {
    for (Level level : {Level::Forest, Level::City, Level::PirateShip}) {
        SCOPED_TRACE(game::KindText(level));
        TestGame t(TestStart::Direct(game::Room::Game, "vistra"));
        // The level has to be in the config before Refight, which builds the fight and places the
        // props for the level it finds there.
        game::Cfg(*t).choice.level = level;
        Refight(t, game::Mode::Classic);
        // All four counts are checked in every level, so a prop that turns up in the wrong level
        // fails as well as one that is missing.
        EXPECT_EQ(t->all<game::Branch>().size(), level == Level::Forest ? 1u : 0u);
        EXPECT_EQ(t->all<game::LampPost>().size(), level == Level::City ? 2u : 0u);
        EXPECT_EQ(t->all<game::Platform>().size(), level == Level::PirateShip ? 1u : 0u);
        EXPECT_EQ(t->all<game::ShipPole>().size(), level == Level::PirateShip ? 1u : 0u);
        if (level == Level::Forest) {
            const game::Branch& b = *t->first<game::Branch>();
            EXPECT_EQ(b.x, 62);
            EXPECT_EQ(b.y, 126);
        }
        if (level == Level::City) {
            const std::vector<game::LampPost*> posts = t->all<game::LampPost>();
            EXPECT_EQ(posts[0]->x, 164);
            EXPECT_EQ(posts[0]->dir, 1);
            EXPECT_EQ(posts[0]->hookDir, 80);
            // The second post mirrors the first: the same 164 px from the opposite edge, drawn
            // flipped, with its hook angle reflected about the vertical, 180 - 80 = 100 degrees.
            EXPECT_EQ(posts[1]->x, t->roomWidth() - 164);
            EXPECT_EQ(posts[1]->y, 386);
            EXPECT_EQ(posts[1]->dir, -1);
            EXPECT_EQ(posts[1]->imageXscale, -1);
            EXPECT_EQ(posts[1]->hookDir, 100);
            // Both lamps hang over the road, 330 px from their feet.
            double hx = 0, hy = 0;
            game::LampPostHead(*posts[1], hx, hy);
            EXPECT_LT(hx, posts[1]->x);
            // At 100 degrees a length of 330 px rises 330 * sin(100°), about 325 px, so the lamp
            // is near y 61. It also reaches about 57 px to the left, which is why hx is less than
            // the post's x.
            EXPECT_NEAR(hy, 386 - 325, 1);
        }
        if (level == Level::PirateShip) {
            game::Platform& deck = *t->first<game::Platform>();
            deck.x += 10;  // the edges follow the deck at the next frame's start
            t->step(1);
            // The deck is 320 px wide, so moving it by 10 takes the edges from -32 and 288 to -22
            // and 298, with the centre halfway at 138. Edges computed just once, at creation,
            // would still show the old numbers.
            EXPECT_EQ(deck.left, -22);
            EXPECT_EQ(deck.right, 298);
            EXPECT_EQ(deck.center, 138);
            EXPECT_EQ(deck.top, 226);
            EXPECT_EQ(deck.bottom, 490);
            // The collision box is the deck's box.
            const engine::Aabb box = t->boxOf(deck).bounds();
            EXPECT_NEAR(box.left, -22, 0.5);
            EXPECT_NEAR(box.right, 298, 0.5);
            EXPECT_NEAR(box.bottom, 490, 0.5);
            EXPECT_EQ(t->first<game::ShipPole>()->x, t->roomWidth() * 0.7);
        }
    }
}

// A forest fight with a wolf of `kind` under the branch, knocked back unless told otherwise.
struct BranchFight {
    TestGame t{TestStart::Direct(game::Room::Game, "default")};
    game::Branch* branch = nullptr;
    BranchFight() {
        // Level, blood and tutorial settings are all made before Refight, so the new fight starts
        // with them.
        game::Cfg(*t).choice.level = Level::Forest;
        game::FamilySafeSet(*t, false);
        game::Cfg(*t).rules.showTutorial = false;  // no balloons in the way
        Refight(t, game::Mode::Classic);
        branch = t->first<game::Branch>();
        // GoogleTest's ASSERT macros return from the function without a value, which a constructor
        // does not allow, so a missing branch is only reported here and the test goes on.
        EXPECT_NE(branch, nullptr);
    }
    // Places the wolf relative to the branch; y grows downwards, so a positive dy is below it. The
    // cast is unchecked, so `kind` must name an EnemyWolf.
    game::EnemyWolf& wolf(const char* kind, double dy, bool knocked = true) {
        auto* e = static_cast<game::EnemyWolf*>(game::Spawn(*t, kind, 400));
        EXPECT_NE(e, nullptr);
        e->x = branch->x + 100;
        e->y = branch->y + dy;
        // Speeds from the spawn are cleared so that the wolf is still at the chosen spot when the
        // branch looks at it in the next step.
        e->hSpeed = e->vSpeed = 0;
        e->knockBack = e->kb = knocked;
        return *e;
    }
};

TEST(BranchProp, SkewersOnlyAKnockedBackWolfBelowItWithBloodShown) {
    struct Case {
        const char* what;
        double dy;
        bool knocked, familySafe, skewers;
    };
    // The last three cases each change one condition of the first, so a failure points at the
    // condition that was ignored.
    const Case cases[] = {
        {"knocked back from below", 40, true, false, true},
        {"walking into it", 40, false, false, false},
        {"above the branch", -10, true, false, false},
        {"family-safe", 40, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BranchFight f;
        // The fixture has switched family-safe off and built the fight already, so in the last
        // case a branch that is already in place has to respect the change.
        game::FamilySafeSet(*f.t, c.familySafe);
        // A handle is kept instead of the reference because the step may destroy the wolf;
        // exists() can still be asked about a handle afterwards.
        const engine::Handle wolf = f.wolf("basicWolf", c.dy, c.knocked).handle();
        f.t->step(1);
        EXPECT_EQ(f.branch->hooked, c.skewers);
        EXPECT_EQ(!f.t->exists(wolf), c.skewers);  // a sprite wolf goes onto the branch whole
        EXPECT_EQ(game::G(*f.t).kills, c.skewers ? 1 : 0);
        EXPECT_EQ(LogCount(*f.t, "Achieve: a_wolf_skewer"), c.skewers ? 1 : 0);
        EXPECT_EQ(Plays(*f.t, "snd_break"), c.skewers ? 1 : 0);
        EXPECT_EQ(game::RunStatValue(*f.t, "stat_environment_kills"), c.skewers ? 1 : 0);
    }
}

TEST(BranchProp, HoldsOneWolfThenBreaksAndFallsOutOfTheRoom) {
    BranchFight f;
    f.wolf("basicWolf", 40);
    f.t->step(1);
    ASSERT_TRUE(f.branch->hooked);
    EXPECT_EQ(f.branch->hooksprite, f.t->sprites().find("sprite_branch_wolf"));
    // A second wolf knocked into it stays a wolf.
    const engine::Handle second = f.wolf("charger", 40).handle();
    f.t->step(1);
    EXPECT_TRUE(f.t->exists(second));
    EXPECT_EQ(game::G(*f.t).kills, 1);
    // Together with the two single steps above this makes 59 frames, the last count at which the
    // branch must still hold; the break has to come within the next two.
    f.t->step(57);
    EXPECT_FALSE(f.branch->broken);
    ASSERT_TRUE(f.t.stepUntil([&] { return f.branch->broken; }, 2, "the branch breaking after 60 frames"));
    // One sound is from the skewering and the second from the break.
    EXPECT_EQ(Plays(*f.t, "snd_break"), 2);
    const engine::Handle branch = f.branch->handle();
    ASSERT_TRUE(f.t.stepUntil([&] { return !f.t->exists(branch); }, 200, "the broken branch leaving the room"));
}

TEST(BranchProp, ARigLosesItsHeadToTheBranchAndADeadPigCountsNoKill) {
    BranchFight f;
    // The pig dies before the wolf reaches the branch. The skewering still happens, but the kill
    // count has to stay at 0.
    Die(*f.t);
    game::EnemyWolf& w = f.wolf("grannyWolf", 40);
    // Makes sure this kind really is a rig; a sprite wolf would vanish whole and the head checks
    // below would mean nothing.
    ASSERT_TRUE(w.is<game::BodyCore>());
    const engine::Handle rig = w.handle();
    f.t->step(1);
    ASSERT_TRUE(f.branch->hooked);
    // Unlike a sprite wolf, the rig stays in the world: the branch takes only the head, and the
    // body is left dead and headless.
    ASSERT_TRUE(f.t->exists(rig));
    EXPECT_TRUE(w.dead);
    EXPECT_TRUE(w.beheaded);
    EXPECT_EQ(f.branch->hooksprite, f.t->sprites().find("sprite_heads"));
    EXPECT_EQ(f.branch->hookindex, 4);
    EXPECT_EQ(game::G(*f.t).kills, 0);
}

TEST(BranchProp, TheFightsEndHidesTheWolfAndARevivedFightShowsItAgain) {
    BranchFight f;
    f.wolf("basicWolf", 40);
    f.t->step(1);
    ASSERT_TRUE(f.branch->hooked);
    Die(*f.t);
    EXPECT_TRUE(f.branch->forceDraw);
    f.t->step(30);
    EXPECT_FALSE(f.branch->broken);  // no break while the fight is over
    game::PlayerRevive(*f.t->first<game::Player>());
    // The limit of 80 frames leaves room for a full hold of about 60 after the revive, whatever
    // part of it had run before the pig died.
    ASSERT_TRUE(f.t.stepUntil([&] { return f.branch->broken; }, 80, "the skewered wolf breaking off after the revive"));
}

// A city fight with a rig wolf knocked into the lamp post `which`.
struct LampFight {
    TestGame t{TestStart::Direct(game::Room::Game, "default")};
    std::vector<game::LampPost*> posts;
    LampFight() {
        game::Cfg(*t).choice.level = Level::City;
        game::FamilySafeSet(*t, false);
        game::Cfg(*t).rules.showTutorial = false;  // no balloons in the way
        Refight(t, game::Mode::Classic);
        posts = t->all<game::LampPost>();
        EXPECT_EQ(posts.size(), 2u);
    }
    // `which` is 0 for the left post and 1 for the right. The wolf is put 30 px from the post
    // towards the middle of the room, at a height between the foot at 386 and the lamp near 61.
    game::BodyCore& knock(int which) {
        auto* e = static_cast<game::BodyCore*>(game::Spawn(*t, "grannyWolf", 400));
        EXPECT_NE(e, nullptr);
        e->x = posts[static_cast<std::size_t>(which)]->x + (which == 0 ? 30 : -30);
        e->y = 300;
        e->hSpeed = e->vSpeed = 0;
        e->kb = e->knockBack = true;
        return *e;
    }
};

TEST(LampPostProp, HoldsAKnockedRigThenBurnsItAfterThirtyOneFrames) {
    LampFight f;
    game::BodyCore& w = f.knock(0);
    f.t->step(1);
    game::LampPost& post = *f.posts[0];
    // The link has two sides, the post's owner and the wolf's hookedToVehicle; both are set on the
    // grab and both must be cleared when the wolf is burnt.
    ASSERT_EQ(post.owner, w.handle());
    EXPECT_TRUE(w.hookedToVehicle);
    EXPECT_EQ(Plays(*f.t, "snd_electric"), 1);
    // From its next step the wolf hangs at the lamp (which shakes and tilts a few degrees
    // while it burns), greyed by the current.
    f.t->step(1);
    double hx = 0, hy = 0;
    game::LampPostHead(post, hx, hy);
    EXPECT_NEAR(w.x, hx, 40);
    EXPECT_NEAR(w.y, hy, 40);
    EXPECT_LT(w.y, 150);  // knocked in at 300, now up at the lamp
    EXPECT_EQ(w.imageBlend.r, 0x40);
    // One frame for the grab, one for the hang and these 28 make 30, so the wolf must still be
    // alive; the next step is the thirty-first.
    f.t->step(28);
    EXPECT_FALSE(w.dead) << "burnt before 31 frames";
    f.t->step(1);
    EXPECT_TRUE(w.dead);
    EXPECT_FALSE(w.hookedToVehicle);
    EXPECT_EQ(post.owner, engine::noone);
    EXPECT_EQ(game::G(*f.t).kills, 1);
    // Negative is upwards: the burnt wolf is tossed off the lamp before it falls.
    EXPECT_EQ(w.vSpeed, -4);
    if (game::BodyHead* head = game::RigHead(w)) { EXPECT_EQ(head->imageIndex, 4); }
    // The first post alone lights nothing up.
    EXPECT_EQ(LogCount(*f.t, "Achieve: a_light_up"), 0);
    // By now the first post is free again, so the achievement needs both posts to have caught a
    // wolf in this fight, not to hold one at the same moment.
    f.knock(1);
    f.t->step(1);
    EXPECT_EQ(f.posts[1]->owner != engine::noone, true);
    EXPECT_EQ(LogCount(*f.t, "Achieve: a_light_up"), 1);
}

TEST(LampPostProp, RefusesInFamilySafeAndLetsGoOfAWolfThatIsGone) {
    {
        LampFight f;
        game::FamilySafeSet(*f.t, true);
        f.knock(0);
        f.t->step(1);
        EXPECT_EQ(f.posts[0]->owner, engine::noone);
        EXPECT_EQ(Plays(*f.t, "snd_electric"), 0);
    }
    LampFight f;
    game::BodyCore& w = f.knock(0);
    f.t->step(1);
    ASSERT_NE(f.posts[0]->owner, engine::noone);
    // The wolf goes without being burnt or let go, so the post has to notice by itself that its
    // owner no longer exists. If it kept the stale handle, it could never take another wolf.
    w.destroy();
    f.t->step(1);
    EXPECT_EQ(f.posts[0]->owner, engine::noone);
    // Free again for the next wolf.
    const engine::Handle next = f.knock(0).handle();
    f.t->step(1);
    EXPECT_EQ(f.posts[0]->owner, next);
}

}  // namespace
}  // namespace director_test
