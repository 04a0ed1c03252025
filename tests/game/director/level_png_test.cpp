// Each level in a fight as drawn, with its props at work: a wolf on the forest's branch, one
// burning on a city lamp, wolves on the ship. BB_LEVEL_PNG names a folder to keep them in.
#include <cstdlib>
#include <filesystem>

#include "director_fixture.h"
#include "game/base/particles.h"
#include "game/director/Branch.h"
#include "game/director/LampPost.h"
#include "game/director/levels.h"
#include "game/director/spawn.h"
#include "game/enemies/Enemy.h"
#include "support/tempdir.h"

namespace director_test {
namespace {

TEST(LevelPicture, EachLevelWithItsProps) {
    const char* keep = std::getenv("BB_LEVEL_PNG");
    testing_support::TempDir out;
    for (game::Level level : {game::Level::Forest, game::Level::City, game::Level::PirateShip}) {
        SCOPED_TRACE(game::KindText(level));
        TestGame t(TestStart::Direct(game::Room::Game, "vistra").atRoomSize());
        game::Cfg(*t).choice.level = level;
        game::Cfg(*t).choice.levelSoft = level;
        game::FamilySafeSet(*t, false);
        game::Cfg(*t).rules.showTutorial = false;  // the tutorial's pictures are its own test's
        Refight(t, game::Mode::Classic);
        // A wolf knocked into the prop (none on the ship, whose wolves just come aboard).
        auto knock = [&](const char* kind, double x, double y) {
            game::Enemy* e = static_cast<game::Enemy*>(game::Spawn(*t, kind, 400));
            ASSERT_NE(e, nullptr);
            e->x = x;
            e->y = y;
            e->hSpeed = e->vSpeed = 0;
            e->knockBack = e->kb = true;
        };
        if (level == game::Level::Forest) knock("basicWolf", 160, 170);
        if (level == game::Level::City) knock("grannyWolf", 190, 300);
        if (level == game::Level::PirateShip) {
            game::Spawn(*t, "grannyWolf", 120);
            game::Spawn(*t, "charger", 900);
        }
        t->step(20);
        if (level == game::Level::Forest) { EXPECT_TRUE(t->first<game::Branch>()->hooked); }
        if (level == game::Level::City) { EXPECT_NE(t->first<game::LampPost>()->owner, engine::noone); }
        const std::string name = "level_" + std::string(game::KindText(level)) + ".png";
        ASSERT_TRUE(t->renderer().savePng((out.path() / name).string()));
        if (keep) { EXPECT_TRUE(t->renderer().savePng((std::filesystem::path(keep) / name).string())); }
    }
}

}  // namespace
}  // namespace director_test
