#include "game/services/services.h"

#include "game/game.h"
#include "game/shell/Config.h"
#include "game/shell/release.h"

namespace game {

void AdsSetup(engine::World& w) { Cfg(w).adsEnabled = true; }
void AdsReload(engine::World&) {}

void AdsHideBanner(engine::World& w) {
    Config& c = Cfg(w);
    c.bannerHidden = true;
    c.bannerVisible = false;
}

void VistraInitCallbacks(engine::World& w) { Game::Of(w).services.portal->registerCallback("game_callback"); }
void MenuShowExitPopup(engine::World&) {}

void PortalGameEvent(engine::World& w, std::string_view name) {
    if (Release(w, "vistra") || Release(w, "lumbrix")) Game::Of(w).services.portal->sendGameEvent(std::string(name));
}

}  // namespace game
