/*
 * Switches the ad banner's config flags, raises the exit question and passes game events to the
 * web portal. The banner functions show and load nothing themselves; they only change state held
 * in config. Events are dropped unless this is one of the two portal releases.
 */
#include "game/services/services.h"

#include "game/base/game.h"
#include "game/interface/menus.h"
#include "game/localisation/translation.h"
#include "game/base/Config.h"
#include "game/base/GameControl.h"
#include "game/base/release.h"

namespace game {

void AdsSetup(engine::World& w) { Cfg(w).ads.adsEnabled = true; }
void AdsReload(engine::World&) {}

void AdsShowBanner(engine::World& w) {
    // The hidden flag is lifted only with ads enabled and more than five deaths: at 5 the banner
    // stays hidden, at 6 it is released.
    Config& c = Cfg(w);
    // No banner for a player's first few fights.
    if (c.ads.adsEnabled && c.ads.bannerHidden && G(w).totalDeaths > 5) c.ads.bannerHidden = false;
}

void AdsHideBanner(engine::World& w) {
    Config& c = Cfg(w);
    // Both flags change here, while AdsShowBanner clears only this one; bannerVisible is still
    // false after a hide followed by a show.
    c.ads.bannerHidden = true;
    c.ads.bannerVisible = false;
}

void VistraInitCallbacks(engine::World& w) { Game::Of(w).services.portal->registerCallback("game_callback"); }
void MenuShowExitPopup(engine::World& w) {
    for (MenuItem* i : w.all<MenuItem>()) i->destroy();
    const GameControl* gc = FindGameControl(w);
    MenuPopup& p = w.create<MenuPopup>(gc ? gc->x : 0, gc ? gc->y : 0);
    p.ID = "exit";
    p.setHeight(200);
    p.title = _s(w, "label_exit");
    p.info = _s(w, "info_are_you_sure_exit");
    for (const char* key : {"popupExit", "popupDismiss"}) {
        MobileButton& b = w.create<MobileButton>(p.x, p.y);
        b.mid = key;
        b.icon = 0;
        b.menu = p.handle();
        p.subItems.push_back(b.handle());
    }
    // Staying is what Enter does until the player picks leaving.
    if (MobileButton* stay = w.get<MobileButton>(p.subItems.back())) stay->selected = true;
}

void PortalGameEvent(engine::World& w, std::string_view name) {
    if (Release(w, "vistra") || Release(w, "lumbrix")) Game::Of(w).services.portal->sendGameEvent(std::string(name));
}

}  // namespace game
