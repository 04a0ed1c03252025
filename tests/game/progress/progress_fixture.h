#pragma once
// A fight in its room with its statistics, ended the way the game over ends one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/data/ini.h"
#include "game/director/fight.h"
#include "game/fighter/Player.h"
#include "game/fighter/health.h"
#include "game/base/game.h"
#include "game/progress/progress.h"
#include "game/base/Config.h"
#include "game/shell/game_state.h"
#include "game/shell/rooms.h"
#include "platform/local_services.h"
#include "support/game_fixture.h"

namespace progress_test {

using testing_support::TestGame;

inline platform::LocalStore& StoreOf(TestGame& t) {
    return static_cast<platform::LocalStore&>(*t->services.store);
}

// The desktop store running with its statistics, before the first frame.
inline void StoreReady(TestGame& t) {
    StoreOf(t).setInitialised(true);
    StoreOf(t).setStatsReady(true);
}

// Lines of the debug log holding `needle`.
inline int LogCount(TestGame& t, std::string_view needle) {
    return testing_support::LogCount(*t, needle);
}

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// The number under [section] key of a file in the save folder; NAN when missing.
inline double FileValue(TestGame& t, const char* file, const char* section, const char* key) {
    engine::IniFile ini(t->files());
    ini.open(file);
    const double v = ini.readReal(section, key, NAN);
    ini.close();
    return v;
}

// Into a fight room of `mode` on `level`, with the fight's statistics at 0.
inline void EnterFight(TestGame& t, game::Mode mode = game::Mode::Classic, game::Level level = game::Level::Forest) {
    // From a fight that ended, back through the title room as the game-over menu goes.
    if (t->roomName() == "RoomGame") t->gotoRoom(game::RoomIndex(game::Room::Start));
    ASSERT_TRUE(t.stepUntilRoom("RoomStart"));
    t->step(6);  // the title room's look at the store's statistics and its first menu
    game::Cfg(*t).choice.level = level;
    game::GameRoomShow(*t, mode);
    ASSERT_TRUE(t.stepUntilRoom("RoomGame"));
    ASSERT_NE(t->first<game::Player>(), nullptr);
    // The fight director makes the fight's statistics and sets the kind of best score.
    ASSERT_NE(t->first<game::FightStats>(), nullptr);
    ASSERT_EQ(game::Cfg(*t).rules.saveTimeScore, mode == game::Mode::PigVs100Beta);
}

// Kills as the hit rules count them.
inline void Kill(TestGame& t, int n) {
    for (int i = 0; i < n; ++i) {
        ++t->g.kills;
        ++t->g.killsSession;
        game::RunStatIncrease(*t, "stat_total_kills");
    }
}

// The end of a fight as the fight director ends it.
inline void GameOverAsDirector(TestGame& t) { game::GameOver(*t); }

// The pig's death, which ends the fight through the game over.
inline void Die(TestGame& t) {
    game::Player* p = t->first<game::Player>();
    ASSERT_NE(p, nullptr);
    game::PlayerDies(*p);
    ASSERT_TRUE(p->dead);
}

inline double Total(TestGame& t, std::string_view key) { return game::TotalStatValue(*t, key).value_or(NAN); }

}  // namespace progress_test
