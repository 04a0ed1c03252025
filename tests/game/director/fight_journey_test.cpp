// A player's fight from the title by keys: wolves come in, the pig punches them down, the
// pig dies, the game over saves; a second fight, a restart of the game, and the counts and
// bests read back.
#include <fstream>
#include <sstream>

#include "director_fixture.h"
#include "engine/core/input.h"
#include "game/director/spawn.h"
#include "game/progress/stats.h"

namespace director_test {
namespace {

namespace key = engine::key;
using testing_support::TapKey;

std::string FileText(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(FightJourney, FromTheTitleByKeysToTheGameOverAndBack) {
    TestGame t("default");
    engine::World& w = *t.game;
    ASSERT_TRUE(t.stepUntilRoom("RoomStart", 600));
    t->step(60);  // the menu slides in
    TapKey(t, key::Enter);  // no kills yet: straight into a classic fight
    ASSERT_TRUE(t.stepUntilRoom("RoomGame", 30));
    game::Player* pig = w.first<game::Player>();
    ASSERT_NE(pig, nullptr);
    ASSERT_NE(w.first<game::GameUI>(), nullptr);
    t->step(game::Player::kInputDelay + 2);

    // Wolves walk in from the right; the pig punches toward them until three are down.
    int frames = 0;
    while (game::G(w).kills < 3 && frames < 3000) {
        if (w.count<game::Enemy>() == 0) game::Spawn(w, "basicWolf", pig->x + 260);
        pig->canBeDamaged = false;  // the pig must live to fight this part
        TapKey(t, key::Right);
        frames += 2;
    }
    ASSERT_GE(game::G(w).kills, 3) << "the pig never punched three wolves down";
    const int kills = game::G(w).kills;
    t->step(1);  // the HUD reads the count in its own step: a kill later in a frame shows in the next
    EXPECT_EQ(w.first<game::GameUI>()->scoreString, std::to_string(kills));

    // Then it lets them in: one last hit ends the fight.
    game::SetHp(*pig, 1);
    pig->canBeDamaged = true;
    game::Spawn(w, "basicWolf", pig->x + 200);
    ASSERT_TRUE(t.stepUntil([&] { return pig->dead; }, 2000, "a wolf's strike killing the pig"));
    EXPECT_TRUE(game::GameStateIs(w, game::GameState::Over));
    t->step(5);
    EXPECT_EQ(w.count<game::GameOverMenu>(), 1);
    EXPECT_EQ(game::G(w).totalKills, kills);
    EXPECT_EQ(game::G(w).totalDeaths, 1);
    const std::string saved = FileText(t.dir.path() / game::kSaveFile);
    EXPECT_NE(saved.find("totalKills = " + std::to_string(kills)), std::string::npos) << saved;
    EXPECT_EQ(Total(w, "stat_deaths"), 1);
    EXPECT_EQ(Total(w, "stat_total_kills_finished"), kills);
    EXPECT_EQ(game::BestScore(w), kills);

    // Back after death: the title; a second fight of two kills and a death.
    TapKey(t, key::Escape);
    ASSERT_TRUE(t.stepUntilRoom("RoomStart", 60));
    EXPECT_EQ(game::G(w).totalKills, kills);  // leaving the finished fight adds nothing
    game::GameRoomShow(w, game::Mode::Classic);
    ASSERT_TRUE(t.stepUntilRoom("RoomGame", 30));
    Kills(w, 2);
    Die(w);
    EXPECT_EQ(game::G(w).totalKills, kills + 2);
    EXPECT_EQ(game::BestScore(w), kills);  // two does not beat the best

    // The next start of the game reads it all back.
    t.restart();
    ASSERT_TRUE(t.stepUntilRoom("RoomStart", 600));
    engine::World& w2 = *t.game;
    EXPECT_EQ(game::G(w2).totalKills, kills + 2);
    EXPECT_EQ(game::G(w2).totalDeaths, 2);
    EXPECT_EQ(Total(w2, "stat_deaths"), 2);
    EXPECT_EQ(Total(w2, "stat_total_kills_finished"), kills + 2);
    EXPECT_EQ(game::BestScoreFromIni(w2, game::BestScoreKey(w2)), kills);
}

}  // namespace
}  // namespace director_test
