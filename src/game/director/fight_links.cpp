#include "game/director/fight_links.h"

#include "game/fighter/Player.h"
#include "game/base/game.h"
#include "game/base/Config.h"
#include "game/base/debug_log.h"
#include "game/base/release.h"

namespace game {

void BallMode::onCreate() {
    Log(world(), "BallMode: start");
    // The match's own director never ticks; its floor buttons spawn in its scope.
    world().create<SpawnControl>(x, y);
}

void SteamJoinGame(MpControl& self) { Log(self.world(), "SteamJoinGame: " + self.mode + " " + self.type + " " + self.info); }

std::string SkinToPromote(engine::World& w) {
    const OfferStandIn* o = w.first<OfferStandIn>();
    return o ? o->outfit : std::string();
}
bool AdsHasRewardedVideo(engine::World& w) { return Cfg(w).ads.admobVideoCached; }
bool AchievementsCouldBeUsed(engine::World& w) {
    const OfferStandIn* o = w.first<OfferStandIn>();
    return o && o->signIn;
}
void AchievementsSave(engine::World& w) { Log(w, "AchievementsSave"); }
void DialogCreateSkinUnlock(engine::World& w, std::string_view outfit) {
    Log(w, "Dialog: skin unlock " + std::string(outfit));
}
void DialogCreateGPS(engine::World& w) { Log(w, "Dialog: sign-in"); }
void DialogCreateRevive(engine::World& w) { Log(w, "Dialog: revive"); }
bool ShowVistraPopup(engine::World&, Mode) { return false; }
void AnalyticsProgressionStart(engine::World& w, Mode mode, Level level) {
    Log(w, "Analytics: start " + std::string(KindText(mode)) + " " + std::string(KindText(level)));
}

void BestScoresUpdate(engine::World& w) { Log(w, "BestScoresUpdate"); }
void ShowLeaderboard(engine::World& w, std::string_view board) {
    if (Cfg(w).choice.mode == Mode::WolfBall || board.empty()) return;
    Log(w, "ShowLeaderboard: " + std::string(board));
}

}  // namespace game
