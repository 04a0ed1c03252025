#pragma once
// Ads, the web portal's page bridge, cross-promotion and the store's news.
#include <string_view>

#include "engine/core/instance.h"
#include "engine/core/world.h"

namespace game {

void AdsSetup(engine::World& w);
void AdsReload(engine::World& w);
void AdsShowBanner(engine::World& w);
void AdsHideBanner(engine::World& w);
void VistraInitCallbacks(engine::World& w);
void MenuShowExitPopup(engine::World& w);
// Sends the web page a game event ("gamePause", "gameResume", ...); nothing elsewhere.
void PortalGameEvent(engine::World& w, std::string_view name);

class UpdatesButton : public engine::Instance {
    BB_OBJECT(UpdatesButton, engine::Instance)
};
class Banner : public engine::Instance {
    BB_OBJECT(Banner, engine::Instance)
};

}  // namespace game
