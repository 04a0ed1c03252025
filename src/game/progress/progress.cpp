/*
 * Names the leaderboard that fits Config's level and mode, and records score and board requests in
 * the debug log. Nothing here sends a score anywhere or changes Config.
 */
#include "game/progress/progress.h"

#include <string>

#include "engine/data/ini.h"
#include "game/base/Character.h"
#include "game/base/game.h"
#include "game/progress/progress_files.h"
#include "game/base/Config.h"
#include "game/base/debug_log.h"

namespace game {

// No achievement bar or grid is built, so there is nothing to show.
void ShowAchievements(engine::World&) {}

void ScoreUpload(engine::World& w, std::string_view board, double score) {
    Log(w, "ScoreUpload: " + std::string(board) + " " + engine::FormatIniReal(score));
}

std::string LeaderboardCurrent(engine::World& w) {
    const Config& c = Cfg(w);
    const Mode mode = c.choice.mode;
    const Level level = c.choice.level;
    Log(w, "CURRENT: " + std::string(KindText(mode)) + " " + std::string(KindText(level)));
    struct Board {
        Level level;
        std::string_view classic, oneHp, hundred;
    };
    // One row per level, since the search below stops at the first mode match. An empty name means
    // the level has no board for that mode, as with PigVs100Beta on the pirate ship.
    static constexpr Board kBoards[] = {
        {Level::Forest, "lead_forest_201901", "lead_1hp_forest_201901", "lead_pigvs100_201902"},
        {Level::City, "lead_city_201901", "lead_1hp_city_201901", "lead_pigvs100_201902"},
        {Level::PirateShip, "lead_pirate_201911", "lead_1hp_pirate_201911", ""},
    };
    for (const Board& b : kBoards) {
        if (b.level != level) continue;
        // City with OneHp gives "lead_1hp_city_201901"; a mode not tested here falls through to
        // the empty result.
        if (mode == Mode::Classic) return std::string(b.classic);
        if (mode == Mode::OneHp) return std::string(b.oneHp);
        if (mode == Mode::PigVs100Beta) return std::string(b.hundred);
    }
    return {};
}

void LeaderboardRequestCurrent(engine::World& w) { Log(w, "LeaderboardRequestCurrent"); }

}  // namespace game
