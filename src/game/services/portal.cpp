/*
 * Carries messages between the game and the web page that hosts it. PortalGameEvent sends events
 * out, and only in the two portal releases; JsCallback takes the page's answers and turns them
 * into changes of config, sound, screen size or room. Two config fields tie the directions
 * together: vistraMode holds a mode waiting for a break, and vistraRewarded marks a rewarded break
 * that is out. When a break ends, BreakOver runs first, and then those fields and the message type
 * decide what follows.
 */
#include "game/services/portal.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "game/base/Config.h"
#include "game/base/GameControl.h"
#include "game/base/debug_log.h"
#include "game/base/game.h"
#include "game/base/release.h"
#include "game/base/sound.h"
#include "game/interface/Menu.h"
#include "game/interface/MenuPopup.h"
#include "game/interface/MobileButton.h"
#include "game/interface/dialogs.h"
#include "game/interface/menu_actions.h"
#include "game/interface/screens.h"
#include "game/localisation/translation.h"
#include "game/services/ads.h"

namespace game {

namespace {

// Undoes what a "started" message did. Each ending branch of JsCallback calls it before anything
// that may start a mode or change the room.
void BreakOver(engine::World& w) {
    Cfg(w).ads.adPlaying = false;
    MusicRestore(w);
}

// A rewarded break that did not pay: the fight's game-over menu comes back.
void RewardedFailed(engine::World& w) {
    Cfg(w).edition.vistraRewarded = false;
    GameOverMenuAgain(w);
}

// A waiting mode wins over everything else. With none waiting, the room restarts only if a menu
// stands in a fight or ball room, so a break that ends during live play leaves the fight alone.
void BreakEnd(engine::World& w) {
    Config& c = Cfg(w);
    if (c.edition.vistraMode) {
        // Copied out and cleared before the mode starts, so a second ending message cannot start
        // the same mode again.
        const Mode mode = *c.edition.vistraMode;
        c.edition.vistraMode.reset();
        if (mode == Mode::WolfBall) {
            Call(Actions(w).startWolfieBall, w);
            return;
        }
        if (!c.rules.firstPlay) {
            Log(w, "Very first play!");
            PortalGameEvent(w, "gameStart");
        }
        w.gotoRoom(RoomIndex(Room::Game));
        return;
    }
    if (InFightOrBallRoom(w) && w.count<Menu>() > 0) {
        w.restartRoom();
        PortalGameEvent(w, "gameStart");
    }
}

// A page size worth taking: a finite number inside the bounds.
std::optional<int> Side(const nlohmann::json& map, const char* key) {
    const auto it = map.find(key);
    // The type is tested first because get<double> throws on a string or an object.
    if (it == map.end() || !it->is_number()) return std::nullopt;
    const double v = it->get<double>();
    // The bounds apply before rounding: 1280.6 gives 1281, but 63.9 is refused although it would
    // round to 64. Both limits themselves are accepted.
    if (!std::isfinite(v) || v < kPortalMinSide || v > kPortalMaxSide) return std::nullopt;
    return static_cast<int>(std::lround(v));
}

}  // namespace

void VistraInitCallbacks(engine::World& w) {
    // The handler keeps a reference to the world, so the world must outlive the registration.
    Game::Of(w).services.portal->registerCallback(
        kPortalCallback, [&w](const std::string& type, const std::optional<std::string>& json) { JsCallback(w, type, json); });
}

void JsCallback(engine::World& w, const std::string& type, const std::optional<std::string>& json) {
    if (!Game::Of(w).services.portal->callbackLive(kPortalCallback, 2)) return;
    Config& c = Cfg(w);
    nlohmann::json map;  // null: no map
    if (json) {
        // The last argument turns exceptions off: malformed text gives a discarded value, which is
        // no object and so becomes null, as an array or a bare number does. The message type is
        // still handled.
        map = nlohmann::json::parse(*json, nullptr, false);
        if (!map.is_object()) map = nullptr;
    }
    Log(w, "Game Received Callback: " + type + " " + json.value_or("") + " " + (map.is_null() ? "" : map.dump()));
    if (type == "vistra.ads.disabled") {
        c.ads.adsBlocked = true;
    } else if (type == "vistra.ios.test") {
        // The guard makes a repeated message harmless to the cursor, which is updated only on the
        // first switch to mobile.
        if (!c.edition.mobile) {
            c.edition.mobile = true;
            c.edition.mweb = true;
            Call(Actions(w).mouseCursorUpdate, w, false);
        }
    } else if (type == "resize") {
        if (map.is_object()) {
            const std::optional<int> width = Side(map, "width"), height = Side(map, "height");
            // Both sides or neither: one bad side keeps the old pair, so the window never mixes an
            // old width with a new height. The rescale below runs in either case.
            if (width && height) {
                c.window.w = *width;
                c.window.h = *height;
            } else {
                Log(w, "resize: the page's size is out of bounds; keeping " + std::to_string(c.window.w) + "x" +
                           std::to_string(c.window.h));
            }
        }
        Call(Actions(w).scaleScreen, w);
    } else if (type == "vistraAppReady") {
        c.edition.vistraInit = true;
    } else if (type == "vistraAdsStarted" || type == "vistra.break.started" || type == "vistra.rewarded.started") {
        MusicSilence(w);
        c.ads.adPlaying = true;
    } else if (type == "vistra.rewarded.completed") {
        BreakOver(w);
        // Cleared once the break has paid, so a later error or limit message goes to BreakEnd
        // instead of bringing back the game-over menu.
        c.edition.vistraRewarded = false;
        // The portal's revive leaves the intent set and grants nothing else.
        if (c.ads.adIntent == AdIntent::Revive)
            Call(Game::Of(w).upward.playersRevive, w);
        else if (c.ads.adIntent == AdIntent::Skin)
            AdsRewardFinished(w, AdIntent::Skin);
    } else if (type == "vistra.rewarded.failed") {
        BreakOver(w);
        RewardedFailed(w);
    } else if (type == "vistraAdsLimit" || type == "vistraAdsError" || type == "vistraAdsCompleted" ||
               type == "vistra.break.completed") {
        BreakOver(w);
        // An error or a limit while a rewarded break is out ends that break unpaid.
        if (c.edition.vistraRewarded && type != "vistraAdsCompleted" && type != "vistra.break.completed")
            RewardedFailed(w);
        else
            BreakEnd(w);
    }
}

bool ShowVistraPopup(engine::World& w, std::optional<Mode> mode) {
    if (!Release(w, "vistra")) return false;
    // Stored before the event goes out, so that an answer arriving during the send already finds
    // the mode.
    Cfg(w).edition.vistraMode = mode;
    PortalGameEvent(w, "gameModeSelected");
    return IsWeb(w);
}

void VistraStartBreak(engine::World&) {}
void VistraTrackFirstPlay(engine::World&) {}

void PortalGameEvent(engine::World& w, std::string_view name) {
    if (!Release(w, "vistra") && !Release(w, "lumbrix")) return;
    // These two events ask for a rewarded break. The mark is set before sending, and only past the
    // release test, so other releases never carry it.
    if (name == "adunlock" || name == "revive") Cfg(w).edition.vistraRewarded = true;
    Game::Of(w).services.portal->sendGameEvent(std::string(name));
}

void MenuShowExitPopup(engine::World& w) {
    for (MenuItem* i : w.all<MenuItem>()) i->destroy();
    const GameControl* gc = FindGameControl(w);
    MenuPopup& p = w.create<MenuPopup>(gc ? gc->x : 0, gc ? gc->y : 0);
    p.ID = "exit";
    p.setHeight(200);
    p.title = _s(w, "label_exit");
    p.info = _s(w, "info_are_you_sure_exit");
    struct Choice {
        const char* mid;
        const char* icon;
    };
    // Order matters: the dismiss button must come last, because the default selection below takes
    // the back of subItems.
    for (const Choice& choice : {Choice{"popupExit", "sprite_icon_checkmark"}, Choice{"popupDismiss", "sprite_icon_xmark"}}) {
        MobileButton& b = w.create<MobileButton>(p.x, p.y);
        b.mid = choice.mid;
        b.iconSource = w.sprites().find(choice.icon);
        b.icon = 0;
        b.menu = p.handle();
        p.subItems.push_back(b.handle());
    }
    // Staying is what Enter does until the player picks leaving.
    if (MobileButton* stay = w.get<MobileButton>(p.subItems.back())) stay->selected = true;
}

}  // namespace game
