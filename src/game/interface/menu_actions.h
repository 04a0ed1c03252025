#pragma once
// What menu actions do in the layers above the interface: pausing, going back and leaving
// (shell), starting fights and setting levels (director), the volleyball screens (online),
// and the saves, boards, outfits, ads and portal (progress and services). The interface
// includes none of those layers; each fills its part of this table when the game is built,
// and the dispatcher calls through it. A hook left empty does nothing.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/world.h"
#include "game/base/kinds.h"

namespace game {

class MenuItem;

struct MenuActions {
    // Shell.
    void (*pauseGame)(engine::World&) = nullptr;
    std::optional<bool> (*gameGoBack)(engine::World&) = nullptr;
    void (*gameExit)(engine::World&) = nullptr;
    bool (*setPlayerControls)(engine::World&, int slot, int scheme) = nullptr;
    void (*scaleScreen)(engine::World&) = nullptr;
    void (*mouseCursorUpdate)(engine::World&, bool show) = nullptr;

    // Director.
    void (*gameRoomShow)(engine::World&, Mode, int type) = nullptr;
    void (*interfaceClear)(engine::World&) = nullptr;
    void (*levelSet)(engine::World&, Level) = nullptr;   // chosen: kept and saved
    void (*levelShow)(engine::World&, Level) = nullptr;  // shown only
    void (*hudDrawHealth)(engine::World&, bool on) = nullptr;  // the HUD's fighter health
    // A fight left from the pause: its run is saved once, as a game over would, without a death.
    void (*fightLeave)(engine::World&) = nullptr;
    // The balloon tutorial's current target set, for the "Tutorial:Quit" event.
    int (*tutorialTargetSet)(engine::World&) = nullptr;
    // Every mode card of the game-select screen takes its best score on the chosen level.
    void (*bestScoresUpdate)(engine::World&) = nullptr;

    // Progress: the run statistics, the save file and the best score.
    bool (*saveRunStats)(engine::World&) = nullptr;  // SaveSteamStats(false)
    void (*bestScoreReload)(engine::World&) = nullptr;
    double (*bestScore)(engine::World&) = nullptr;  // of the current level and mode
    std::string (*bestScoreString)(double value, Mode mode) = nullptr;
    // A timed run was won and its time is the stored best (a tie or a new best).
    bool (*raceTimeIsBest)(engine::World&) = nullptr;
    bool (*statsLoading)(engine::World&) = nullptr;
    bool (*statsHistoryFlip)(engine::World&) = nullptr;  // the new value
    // The lock label of a locked card or tile (`card` shows a row of the level table).
    void (*lockInfoCreate)(engine::World&, engine::Instance& card) = nullptr;
    // The sign-in answers saved ("gpsAutoLogin", "gpsAskTimes"), and the sign-in flow begun.
    void (*saveGpsSettings)(engine::World&) = nullptr;
    void (*gpsSignIn)(engine::World&) = nullptr;
    void (*showAchievements)(engine::World&) = nullptr;

    // Services (outfits, boards, ads, portal, promotion, browser); the local layer answers.
    bool (*skinFind)(engine::World&, std::string_view id) = nullptr;
    void (*skinLoad)(engine::World&, int slot, std::string_view id) = nullptr;
    void (*equipItem)(engine::World&, std::string_view id) = nullptr;
    bool (*toggleMainStats)(engine::World&) = nullptr;
    void (*updateBestFightTitle)(engine::World&) = nullptr;
    void (*showLeaderboardFor)(engine::World&, Mode, Level) = nullptr;
    void (*loadLeaderboard)(engine::World&, std::string_view table, std::string_view filter) = nullptr;
    void (*showBestLeaderboard)(engine::World&) = nullptr;
    void (*socialShowAchievements)(engine::World&) = nullptr;
    void (*socialShowLeaderboards)(engine::World&) = nullptr;
    // True when a video started and its outcome takes the continuation.
    bool (*adsShowRewarded)(engine::World&, std::string_view intent, std::string_view arg) = nullptr;
    bool (*adsShowReviveAd)(engine::World&) = nullptr;
    bool (*adsShowPopup)(engine::World&) = nullptr;  // true: an interstitial takes the continuation
    bool (*adsHasRewardedVideo)(engine::World&) = nullptr;
    void (*adsShowBanner)(engine::World&) = nullptr;
    void (*adsHideBanner)(engine::World&) = nullptr;
    void (*shareGame)(engine::World&) = nullptr;
    bool (*showVistraPopup)(engine::World&, Mode) = nullptr;  // true: the portal takes the start
    void (*portalGameEvent)(engine::World&, std::string_view name) = nullptr;
    void (*hidePromoIcon)(engine::World&) = nullptr;
    void (*bannerUpdate)(engine::World&) = nullptr;
    void (*bannersSlideAway)(engine::World&) = nullptr;
    void (*analyticsDesign)(engine::World&, std::string_view name, std::optional<double> value) = nullptr;
    void (*openPage)(engine::World&, std::string_view which) = nullptr;  // "android", "ios", "twitterweb", ...

    // Online: the volleyball screens, as types, and their two operations.
    engine::TypeRef volleyBallQuickMenu = nullptr, ballModeMenu = nullptr, playerSetupMenu = nullptr;
    void (*startWolfieBall)(engine::World&) = nullptr;
    void (*ballConfigChange)(MenuItem& row) = nullptr;  // run as the option row
};

// The game's table (made empty on first use).
MenuActions& Actions(engine::World& w);

}  // namespace game
