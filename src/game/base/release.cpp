/*
 * Answers questions about the running edition by reading Config afresh on each call, so nothing is
 * cached here. Release is the base test for the release key, and several predicates are thin names
 * over it or over EventIs. Steam also asks the Game's store service, and IsWinter the world's
 * clock.
 */
#include "game/base/release.h"

#include <ctime>

#include "game/base/game.h"
#include "game/base/Config.h"

namespace game {

bool IsReleaseKey(std::string_view key) {
    for (auto k : kReleaseKeys)
        if (k == key) return true;
    return false;
}

bool Release(engine::World& w, std::string_view key) {
    const std::string& r = Cfg(w).edition.release;
    // The alias runs one way: with release "quab" the key "mobile" matches, but with release
    // "mobile" the key "quab" does not. IsMobileNative and PlatformString inherit this.
    return r == key || (key == "mobile" && r == "quab");
}
bool ReleaseIs(engine::World& w, std::string_view key) { return Release(w, key); }
bool IsDevMode(engine::World& w) { return Cfg(w).edition.dev; }
bool CanInput(engine::World& w) { return !Cfg(w).ads.adPlaying; }
bool EventIs(engine::World& w, std::string_view key) { return Cfg(w).edition.event == key; }
bool IsChristmas(engine::World& w) { return EventIs(w, "winter"); }

// True from 20 November to 31 January in UTC, whatever the player's time zone, or at any date
// while the "winter" event is set. tm_mon counts from 0, hence the + 1.
bool IsWinter(engine::World& w) {
    const std::time_t now = w.clock().now();
    std::tm t{};
    gmtime_r(&now, &t);
    const int month = t.tm_mon + 1;
    return month == 12 || month == 1 || (month == 11 && t.tm_mday > 19) || EventIs(w, "winter");
}

bool IsHalloween(engine::World& w) { return EventIs(w, "halloween"); }

bool Mobile(engine::World& w) {
    const Config& c = Cfg(w);
    return c.edition.mobile || c.edition.fakeMobile || c.edition.mweb;
}
bool IsMobile(engine::World& w) { return Mobile(w); }

bool ModeOffered(engine::World& w, Mode mode) {
    switch (mode) {
        case Mode::Classic:
        case Mode::OneHp:
        case Mode::PigVs100Beta: return true;
        case Mode::WolfBall: return !Mobile(w);
        case Mode::TimeAttack: return false;
    }
    // Reached only by a value outside the enumerators; such a mode is not offered.
    return false;
}
bool IsWeb(engine::World& w) { return Cfg(w).edition.web; }
bool IsMobileWeb(engine::World& w) { return Cfg(w).edition.mweb; }
bool IsAutoPlay(engine::World& w) { return Cfg(w).edition.autoplay; }
bool IsMobileNative(engine::World& w) { return ReleaseIs(w, "mobile"); }
bool Browser(engine::World& w) { return Cfg(w).edition.web; }
// Not the negation of Steam: a non-web build with usesSteam set gives false here even while the
// store is still starting.
bool NonSteam(engine::World& w) { return !Cfg(w).services.usesSteam || Cfg(w).edition.web; }

bool Steam(engine::World& w) {
    const Config& c = Cfg(w);
    const auto& store = Game::Of(w).services.store;
    // The null test on store must come before the calls through it.
    return c.services.steam && c.edition.release == "steam" && store && store->initialised() && store->statsReady();
}
bool SteamReady(engine::World& w) { return Steam(w); }
bool SteamRelease(engine::World& w) { return Release(w, "steam"); }

const char* PlatformString(engine::World& w) { return Release(w, "mobile") ? "android" : "desktop"; }

bool TouchBuild(engine::World& w) {
    // FindConfig may give null, so this answers false when there is no Config.
    const Config* c = FindConfig(w);
    return c && (c->edition.mobile || c->edition.fakeMobile);
}

}  // namespace game
