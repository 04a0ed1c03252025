#pragma once
// Config: the one settings instance. Every default lives here; the save file overrides
// the persisted ones at the splash room's start; the release key picks the edition.
#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/instance.h"
#include "game/base/kinds.h"
#include "game/base/Language.h"
#include "game/base/records.h"

namespace game {

struct GooglePlayer {
    GooglePlayer(std::string id = "0", std::string playerName = "") : ID(std::move(id)), name(std::move(playerName)) {}
    std::string ID;
    std::string name;
};

class Config : public engine::Instance {
    BB_OBJECT(Config, engine::Instance)

    // Edition and build: chosen once by Setup from the release key.
    struct Edition {
        std::string release = "default";
        std::string event = "none";
        bool dev = false, record = false, debug = false, beta = false;
        bool mobile = false;  // running on a phone or tablet: never, on this platform
        bool web = false;     // running in a browser
        bool browser() const { return web; }
        bool desktop = false, console = false;
        bool fakeMobile = false;
        bool mweb = false;
        bool amazon = false, gj = false;
        bool vistra = false, vistraInit = true;
        std::optional<Mode> vistraMode;  // none: no start waits for the portal's break
        bool vistraRewarded = false;     // a rewarded break was asked of the page and has not ended
        int vistraShown = 0;
        bool vistraTracked = false;
        bool autoplay = false;
        bool multiplayer = false;
        bool mpDev = false;
        bool iosTest = false, newSpawner = false, promo = false, surface = false, screenshot = false,
             vertical = false;
        int test = 0;
        bool spawn = true;
        std::string updateMsg;
    } edition;

    // Window and view.
    struct Window {
        double zoom = 1;
        double resRatio = 1;
        int w = 1280, h = 720;
        bool fullScreen = false;
        VSync vsync = VSync::Auto;
        bool resetDisplay = true;
        bool centered = false;
        int lastWidth = 0, lastHeight = 0;
        double bestRatio = 0.8;
    } window;

    // Platform services: the store, sign-in and pending requests.
    struct Services {
        bool loaded = false;
        bool steam = false, usesSteam = false;
        int maxFails = 8, steamFails = 0;
        int launchTimes = 0;
        bool runcounted = false;
        std::string lastUpdate;
        bool gpsWorking = false, gcenterAuth = false, consentLoaded = false;
        GooglePlayer gpsPlayer{"0", ""};
        bool gpsAutoLogin = true;
        int gpsAskTimes = 0;
        std::string gjUser, gjToken;
        int request0 = -1, userDialog0 = -1, reqStringKeys = -1;
        // Links, store ids and addresses: [links] of "services.ini", read on first use.
        std::unordered_map<std::string, std::string> links;
        bool linksRead = false;
    } services;

    struct Ads {
        bool adPlaying = false, adsEnabled = true, adReady = false, adsBlocked = false;
        int lastAd = 0, bannerCount = 0;
        bool bannerLoaded = false;
        int bannerHeight = 0;
        bool bannerHidden = true, bannerVisible = false;
        AdIntent adIntent = AdIntent::None;
        // The intent's argument: the fighter a revive is for, the outfit an unlock is for.
        engine::Handle adFighter;
        std::string adSkin;
        bool backWithAd = false, reviveEnabled = true;
        int reviveKills = 10;
    } ads;

    struct Audio {
        double musicLevel = 0.5, soundLevel = 0.7, musicLevelPrev = 0;
        bool musicCheck = false;
        std::array<int, 4> loops{0, 0, 0, 0};
        bool loopsStarted = false;
    } audio;

    // Game choice: what is played, and with which outfits and controls.
    struct Choice {
        Level level = Level::Forest, levelSoft = Level::Forest;
        Mode mode = Mode::Classic;
        int type = 0;
        std::vector<Mode> modes{Mode::Classic, Mode::OneHp};
        Mode game = Mode::Classic;  // WolfBall while the volleyball room runs
        Difficulty difficulty = Difficulty::Easy;
        Mode cfgLastMode = Mode::Classic;
        std::string item = "none";
        std::array<std::string, 2> skins{"default", "default"};
        std::array<int, 2> schemes{2, 1};
        std::array<int, 4> gamepad{-1, -1, -1, -1};
        double deadzone = 0.1;
        bool canGamepad = false;
        std::string padScheme0 = "yxab";
        int gamepadIndex = 0;
        std::vector<LevelRecord> levelList;  // the level table
        std::vector<SkinRecord> skinList;    // the outfit table
    } choice;

    // Interface and rules.
    struct Rules {
        bool showTips = true, showGreeting = true, showExitButton = true, useExitRoom = true;
        bool showSocial = false;
        bool showTutorial = true, firstTouch = true, firstPlay = false, mouseControl = false;
        int mainFont = 1;
        bool familySafe = true;
        int bloodParticles = -1;
        bool rated = false;
        int rateKills = 100;
        bool easyWaves = true;
        int minStrikeGap = 4;
        bool cfgShakeEnabled = true, cfgSteamName = true, saveTimeScore = false, spreadSpaws = true;
        bool christmasGift = false;
        int prIndex = 0;
        std::string lastSkinDir;
        bool leadFirstLoad = true;
        std::string leadFilter = "me", leadTable = "lead_forest_201901";
    } rules;

    struct Lang {
        std::string language = "en";
        std::unordered_map<std::string, std::string> strings;  // the active string table
        std::vector<Language> languages;  // in the order the language button steps through
        std::string stringScript = "Strings";
        // Run after every language load: what shows looked-up texts of its own.
        std::vector<void (*)(engine::World&)> followers;
    } lang;

    // Frame ticker: raised every frame; many animations bob on sin01.
    struct Ticker {
        long long step = 0;
        double sin01 = 0;
    } ticker;

    // Alarm numbers of Config.
    static constexpr int kServicesAlarm = 0, kWindowAlarm = 1, kMusicAlarm = 2, kAdAlarm = 6;

    void onCreate() override;
    void onBeginStep() override;
    void onStep() override;
    void onEndStep() override;
    void onAlarm(int index) override;
    void onRoomStart() override;
    void onDraw() override;
    void onDestroy() override;
};

// Run in the scope of Config from its create event only.
void Setup(Config& self);
void ConfigFinalize(Config& self);

}  // namespace game
