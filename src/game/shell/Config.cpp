#include "game/shell/Config.h"

#include <cmath>

#include "engine/core/math.h"
#include "game/game.h"
#include "game/interface/menus.h"
#include "game/localisation/translation.h"
#include "game/online/menus.h"
#include "game/progress/progress.h"
#include "game/services/services.h"
#include "game/shell/Camera.h"
#include "game/shell/debug_log.h"
#include "game/shell/game_state.h"
#include "game/shell/input_translation.h"
#include "game/shell/particles.h"
#include "game/shell/release.h"
#include "game/shell/rooms.h"
#include "game/shell/screen.h"
#include "game/shell/sound.h"

namespace game {

void Config::onCreate() {
    Game& g = Game::Of(world());
    g.configHandle = handle();
    persistent = true;
    world().renderer().setColor(engine::kBlack);
    g.g.afterAdTo = RoomIndex(Room::Game);
    // The shared particle types exist already (GameControl builds them first).
    bloodParticles = BloodParticles(world());
    depth = 9999;
    MouseCursorUpdate(world(), true);
    alarm[kServicesAlarm] = 30;
    alarm[kWindowAlarm] = 10;
    // HTTP answers go to the translation tools, which are not built into this game.
    subscribe(engine::AsyncKind::Steam, [this](const engine::AsyncEvent& e) { SteamNetworkEvent(world(), e); });
    subscribe(engine::AsyncKind::Social, [this](const engine::AsyncEvent& e) { SocialEvents(world(), e); });
    AdsSetup(world());
    VistraInitCallbacks(world());
    GamePadInitCheck(*this);
    schemes = {2, 1};
    skins = {"default", "default"};
    Setup(*this);
    // The console steers with its pads from the first start; the save file may change it.
    if (console) schemes = {4, 5};
    if (Browser(world())) {
        musicCheck = true;
        alarm[kMusicAlarm] = 10;
    }
    language = "en";
    strings.clear();
    TranslationSetup(*this);
}

void Setup(Config& c) {
    engine::World& w = c.world();
    c.dev = false;
    c.spawn = false;
    c.mpDev = false;
    const std::string& wanted = Game::Of(w).buildEdition();
    if (IsReleaseKey(wanted)) {
        c.release = wanted;
    } else {
        Log(w, "Setup: unknown release key '" + wanted + "', using default");
        c.release = "default";
    }
    c.event = "none";
    c.record = false;
    // The web-portal editions are the browser builds.
    c.web = c.browser = c.release == "vistra" || c.release == "lumbrix";
    c.autoplay = ReleaseIs(w, "vistra");
    c.multiplayer = !Release(w, "morrowmill") && !Browser(w);
    c.updateMsg = "";
    ConfigFinalize(c);
    // Asked after the edition is final, so the touch editions get no social links.
    c.showSocial = !Mobile(w) && !Browser(w) && !Release(w, "steam") && !Release(w, "vistra");
    if (!Browser(w)) InstallCrashHandler(w);
}

void ConfigFinalize(Config& c) {
    engine::World& w = c.world();
    if (SteamRelease(w)) {
        c.lastUpdate = c.updateMsg;
        c.usesSteam = !c.dev;
        c.vistra = false;
        c.fakeMobile = false;
        c.desktop = true;
        c.web = c.browser = false;
        c.reviveEnabled = false;
    }
    if (Release(w, "morrowmill")) {
        c.showTips = c.multiplayer = c.showGreeting = c.useExitRoom = false;
    }
    c.console = c.release == "morrowmill";
    if (!Release(w, "mobile"))
        c.fakeMobile = false;
    else if (!c.mobile)
        c.fakeMobile = true;
    if (Release(w, "vistra")) c.reviveEnabled = false;
    if (!c.dev) c.spawn = true;
    c.resRatio = c.web ? 0.8 : (c.mpDev ? 0.6 : 1.0);
    c.w = static_cast<int>(1280 * c.resRatio);
    c.h = static_cast<int>(720 * c.resRatio);
    if (c.record) {
        c.w = 1280;
        c.h = 720;
    }
    if (!c.mweb && !w.headless()) w.renderer().setWindowSize(c.w, c.h);
    if (c.release == "mobile")
        Game::Of(w).services.analytics->start(std::string(PlatformString(w)) + ":" + kGameVersion);
    if (!Browser(w)) SendCrashLog(w);
}

void Config::onAlarm(int index) {
    engine::World& w = world();
    Game& g = Game::Of(w);
    switch (index) {
        case kServicesAlarm: {
            if (w.room() == RoomIndex(Room::MiniGame)) return;
            if (auto* stats = w.first<StatsManager>()) stats->bestKills = g.g.best;
            auto& store = *g.services.store;
            auto retryOrGiveUp = [&] {
                if (steamFails < maxFails) {
                    alarm[kServicesAlarm] = 30;
                    ++steamFails;
                } else {
                    loaded = true;
                }
            };
            if (release == "steam" && store.initialised()) {
                if (store.statsReady()) {
                    launchTimes = static_cast<int>(store.statInt("stat_launch_times"));
                    steam = true;
                    loaded = true;
                } else {
                    retryOrGiveUp();
                }
            } else {
                g.services.gameServices->signIn();
                if (!usesSteam)
                    loaded = true;
                else
                    retryOrGiveUp();
            }
            break;
        }
        case kWindowAlarm: {
            int ww = 0, wh = 0;
            w.renderer().windowSize(ww, wh);
            // A minimised window reports 0 x 0: keep the last good size.
            if (ww > 0 && wh > 0 && (ww != lastWidth || wh != lastHeight)) {
                this->w = ww;
                h = wh;
                ScaleScreen(w);
                lastWidth = ww;
                lastHeight = wh;
            }
            alarm[kWindowAlarm] = 15;
            break;
        }
        case kMusicAlarm: {
            const bool wasChecking = musicCheck;
            const int room = w.room();
            if (musicCheck && (room == RoomIndex(Room::Splash) || room == RoomIndex(Room::Start)) &&
                musicLevel > 0 && !w.mixer().isPlaying("snd_background"))
                ChangeMusicLevel(w, musicLevel);
            if (w.mixer().isPlaying("snd_background")) musicCheck = false;
            if (wasChecking) alarm[kMusicAlarm] = 10;  // one more round after the music plays
            break;
        }
        case kAdAlarm:
            AdsReload(w);
            break;
        default:
            break;
    }
}

void Config::onBeginStep() {
    engine::World& w = world();
    engine::Input& in = w.input();
    if (!CanInput(w) || !(in.keyPressed(engine::key::Enter) || in.keyPressed(engine::key::Space))) return;
    for (MobileButton* b : w.all<MobileButton>()) {
        if (!b->enterActivated || !b->active) continue;
        if (!b->visible) break;
        PlaySoundAtGain(w, "snd_click", 0.1);
        MenuToggletItem(w, w.get<Menu>(b->menu), *b, b->change);
    }
}

void Config::onStep() {
    engine::World& w = world();
    Globals& g = G(w);
    const int room = w.room();
    if (!Browser(w) && w.input().appPaused() && room == RoomIndex(Room::Game) && !g.pause && PlayerAlive(w))
        PauseGame(w);
    if ((room == RoomIndex(Room::Game) || room == RoomIndex(Room::VolleyBall)) && canGamepad) {
        if ((GamePadPressed(w, engine::pad::Start) || GamePadPressed(w, engine::pad::Select)) &&
            (g.pause || PlayerAlive(w)))
            PauseGame(w);
    }
    ++step;
    sin01 = std::sin(static_cast<double>(step) * 0.1);
}

void Config::onEndStep() {
    engine::World& w = world();
    Game& game = Game::Of(w);
    auto& store = *game.services.store;
    if (!(steam && release == "steam" && store.initialised())) return;
    store.runFrame();
    // A screenshot only when the store's overlay or the player's key asks for one.
    if (store.screenshotRequested() || w.input().keyPressed(engine::key::F12)) {
        const std::string name = "bristle_brawl_" + std::to_string(game.g.shotcounter) + ".png";
        if (auto path = w.files().resolve(name); path && w.renderer().savePng(path->string())) {
            store.addScreenshot(path->string(), w.renderer().portWidth(), w.renderer().portHeight());
            ++game.g.shotcounter;
        }
    }
}

void Config::onRoomStart() {
    if (world().room() == RoomIndex(Room::Splash)) TranslationLoad(world(), language);
}

void Config::onDraw() {
    engine::World& w = world();
    const int room = w.room();
    Camera* cam = FindCamera(w);
    if (!cam || !cam->draw || room == RoomIndex(Room::Splash) || room == RoomIndex(Room::Config)) return;
    engine::Renderer& r = w.renderer();
    if (cam->bgFill >= 0) r.drawSpriteTiled(cam->bgFill, 0, 0, 0);
    if (cam->bg >= 0) r.drawSprite(cam->bg, 0, -20, cam->bgOffset);
    if (cam->ID == "levelPirateShip") {
        const double gap = cam->vTop + cam->vHeight - (cam->bgOffset + cam->bgHeight);
        const int fill = w.sprites().find("bg_pirates_fill_bottom");
        if (gap > 0 && fill >= 0)
            r.drawSprite(fill, 0, cam->vLeft - 32, cam->vBottom - gap, cam->vWidth / 64 + 1, gap / 64 + 1);
    }
}

void Config::onDestroy() {
    Game& g = Game::Of(world());
    if (g.configHandle == handle()) g.configHandle = engine::noone;
}

}  // namespace game
