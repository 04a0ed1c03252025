// A player's fight from the title by keys: wolves come in, the pig punches them down, the
// pig dies, the game over saves; a second fight, a restart of the game, and the counts and
// bests read back.
#include <cmath>
#include <fstream>
#include <sstream>

#include "director_fixture.h"
#include "engine/core/input.h"
#include "game/interface/screens.h"
#include "game/progress/stats.h"

namespace director_test {
namespace {

namespace key = engine::key;
using testing_support::TapKey;

// The player's side of a fight: a punch toward the nearest wolf every other frame until the
// fight has `kills` kills; false when the cap of frames ran out first (or the pig fell).
bool PunchUntil(TestGame& t, int kills, int cap) {
    engine::World& w = *t.game;
    for (int frames = 0; frames < cap; frames += 2) {
        if (game::G(w).kills >= kills) return true;
        const game::Player* pig = w.first<game::Player>();
        if (!pig || pig->dead) return false;
        const game::Enemy* nearest = nullptr;
        for (game::Enemy* e : w.all<game::Enemy>())
            if (!e->dead && (!nearest || std::abs(e->x - pig->x) < std::abs(nearest->x - pig->x))) nearest = e;
        if (nearest && std::abs(nearest->x - pig->x) < 300)
            TapKey(t, nearest->x < pig->x ? key::Left : key::Right);
        else
            t->step(2);
    }
    return game::G(w).kills >= kills;
}

// The player stops fighting: the wolves bring the pig down.
bool StandUntilDead(TestGame& t, int cap) {
    return t.stepUntil(
        [&] {
            const game::Player* pig = t->first<game::Player>();
            return pig && pig->dead;
        },
        cap, "the wolves bringing the pig down");
}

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

    // The director's wolves come in; the pig punches toward them until three are down.
    ASSERT_TRUE(PunchUntil(t, 3, 6000)) << "the pig never punched three wolves down";
    t->step(1);  // the HUD reads the count in its own step: a kill later in a frame shows in the next
    const int kills = game::G(w).kills;
    EXPECT_EQ(w.first<game::GameUI>()->scoreString, std::to_string(kills));

    // Then it lets them in until they end the fight.
    ASSERT_TRUE(StandUntilDead(t, 6000));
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
    // With kills on the books the title's start opens the game select; its first tile is classic.
    t->step(60);
    TapKey(t, key::Enter);
    ASSERT_TRUE(t.stepUntil([&] { return w.first<game::GameSelect>() != nullptr; }, 60, "the game select"));
    t->step(30);
    TapKey(t, key::Enter);
    ASSERT_TRUE(t.stepUntilRoom("RoomGame", 60));
    t->step(game::Player::kInputDelay + 2);
    ASSERT_TRUE(PunchUntil(t, 1, 6000)) << "the pig never punched a wolf down in the second fight";
    const int second = game::G(w).kills;
    ASSERT_LT(second, kills + 1) << "the second fight is to fall short of the best";
    ASSERT_TRUE(StandUntilDead(t, 6000));
    EXPECT_EQ(game::G(w).totalKills, kills + second);
    EXPECT_EQ(game::BestScore(w), kills);  // a smaller count does not beat the best

    // The next start of the game reads it all back.
    t.restart();
    ASSERT_TRUE(t.stepUntilRoom("RoomStart", 600));
    engine::World& w2 = *t.game;
    EXPECT_EQ(game::G(w2).totalKills, kills + second);
    EXPECT_EQ(game::G(w2).totalDeaths, 2);
    EXPECT_EQ(Total(w2, "stat_deaths"), 2);
    EXPECT_EQ(Total(w2, "stat_total_kills_finished"), kills + second);
    EXPECT_EQ(game::BestScoreFromIni(w2, game::BestScoreKey(w2)), kills);
}

}  // namespace
}  // namespace director_test
