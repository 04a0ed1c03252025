/*
 * Logs what a fight hands over and passes the progression start to the analytics service if one is
 * set. BestScoresUpdate is apart from this: it rewrites the score fields on the mode cards from
 * the chosen level and difficulty.
 */
#include "game/director/fight_links.h"

#include "game/fighter/Player.h"
#include "game/base/game.h"
#include "game/base/Config.h"
#include "game/base/debug_log.h"
#include "game/base/release.h"
#include "game/interface/GameModeItem.h"
#include "game/progress/stats.h"

namespace game {

void SteamJoinGame(MpControl& self) { Log(self.world(), "SteamJoinGame: " + self.mode + " " + self.type + " " + self.info); }

void AnalyticsProgressionStart(engine::World& w, Mode mode, Level level) {
    const std::string m(KindText(mode)), l(KindText(level));
    Log(w, "Analytics: start " + m + " " + l);
    if (auto& analytics = Game::Of(w).services.analytics) analytics->progressionEvent("Start", m, l);
}

void BestScoresUpdate(engine::World& w) {
    const Config& c = Cfg(w);
    for (GameModeItem* card : w.all<GameModeItem>()) {
        // An unscored card gets an empty key, which the next line turns into a best score of 0
        // without a lookup.
        card->scoreKey = card->scored ? BestScoreKey(w, c.choice.level, card->mode, c.choice.difficulty) : "";
        card->bestScore = card->scoreKey.empty() ? 0 : BestScore(w, card->scoreKey);
        card->bestScoreText = BestScoreString(card->bestScore, card->mode);
    }
}
void ShowLeaderboard(engine::World& w, std::string_view board) {
    if (Cfg(w).choice.mode == Mode::WolfBall || board.empty()) return;
    Log(w, "ShowLeaderboard: " + std::string(board));
}

}  // namespace game
