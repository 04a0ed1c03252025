/*
 * Holds the settings and service links that outlive a room: the edition, window size, language,
 * ads and the store connection. onCreate registers the object, arms its alarms, subscribes to
 * engine events and runs Setup, which picks the edition and hands over to ConfigFinalize for the
 * values that follow from it. After that the alarms poll the services, the window and the music,
 * while the step events turn keys, pads and an app pause into menu clicks and calls to PauseGame.
 * onDraw paints the level's background from the Camera's values.
 */
#include "game/base/Config.h"

#include <cmath>

#include "engine/core/math.h"
#include "game/base/game.h"
#include "game/interface/menus.h"
#include "game/localisation/translation.h"
#include "game/online/menus.h"
#include "game/progress/locks.h"
#include "game/progress/progress.h"
#include "game/services/services.h"
#include "game/base/Camera.h"
#include "game/base/debug_log.h"
#include "game/shell/game_state.h"
#include "game/fighter/input_translation.h"
#include "game/base/particles.h"
#include "game/base/release.h"
#include "game/shell/rooms.h"
#include "game/shell/screen.h"
#include "game/base/sound.h"

namespace game {

void Config::onCreate() {
    Game& g = Game::Of(world());
    g.configHandle = handle();
    // Has to survive room changes, because the alarms and subscriptions set up here serve more
    // than one room.
    persistent = true;
    world().renderer().setColor(engine::kBlack);
    g.g.afterAdTo = Room::Game;
    // The shared particle types exist already (GameControl builds them first).
    rules.bloodParticles = BloodParticles(world());
    depth = 9999;
    MouseCursorUpdate(world(), true);
    alarm[kServicesAlarm] = 30;
    alarm[kWindowAlarm] = 10;
    // HTTP answers go to the translation tools, which are not built into this game.
    subscribe(engine::AsyncKind::Steam, [this](const engine::AsyncEvent& e) { SteamNetworkEvent(world(), e); });
    // The ad network's answers travel with the social ones and go on to the ad layer.
    subscribe(engine::AsyncKind::Social, [this](const engine::AsyncEvent& e) {
        SocialEvents(world(), e);
        AdsSocialEvent(world(), e);
    });
    AdsSetup(world());
    VistraInitCallbacks(world());
    GamePadInitCheck(*this);
    // These are fallbacks given ahead of Setup. The console pair below has to come after it,
    // because ConfigFinalize is what sets edition.console.
    choice.schemes = {2, 1};
    choice.skins = {"default", "default"};
    Setup(*this);
    // The console steers with its pads from the first start; the save file may change it.
    if (edition.console) choice.schemes = {4, 5};
    // Browsers commonly hold sound back until the player interacts with the page, so the music is
    // checked again every 10 ticks until it plays.
    if (Browser(world())) {
        audio.musicCheck = true;
        alarm[kMusicAlarm] = 10;
    }
    lang.language = "en";
    lang.strings.clear();
    TranslationSetup(*this);
    // The achievement titles and the outfit lock labels follow every language load.
    lang.followers = {AchievementsSetup, PlayerLockInfoLanguageChanged};
}

// The release key is settled first, because the web flag here and much of ConfigFinalize are
// worked out from it. An unknown key is logged and becomes "default", so the start goes on. spawn
// is cleared here but comes back on, since ConfigFinalize sets it whenever dev is off.
void Setup(Config& c) {
    engine::World& w = c.world();
    c.edition.dev = false;
    c.edition.spawn = false;
    c.edition.mpDev = false;
    const std::string& wanted = Game::Of(w).buildEdition();
    if (IsReleaseKey(wanted)) {
        c.edition.release = wanted;
    } else {
        Log(w, "Setup: unknown release key '" + wanted + "', using default");
        c.edition.release = "default";
    }
    c.edition.event = "none";
    c.edition.record = false;
    // The web-portal editions are the browser builds.
    c.edition.web = c.edition.release == "vistra" || c.edition.release == "lumbrix";
    c.edition.autoplay = ReleaseIs(w, "vistra");
    c.edition.multiplayer = !Release(w, "morrowmill") && !Browser(w);
    c.edition.updateMsg = "";
    ConfigFinalize(c);
    // Asked after the edition is final, so the touch editions get no social links.
    c.rules.showSocial = !Mobile(w) && !Browser(w) && !Release(w, "steam") && !Release(w, "vistra");
    if (!Browser(w)) InstallCrashHandler(w);
}

// Later steps read what earlier ones wrote, so the order counts: the Steam block has to clear web
// before the window ratio is picked from it.
void ConfigFinalize(Config& c) {
    engine::World& w = c.world();
    if (SteamRelease(w)) {
        c.services.lastUpdate = c.edition.updateMsg;
        c.services.usesSteam = !c.edition.dev;
        c.edition.vistra = false;
        c.edition.fakeMobile = false;
        c.edition.desktop = true;
        c.edition.web = false;
        c.ads.reviveEnabled = false;
    }
    if (Release(w, "morrowmill")) {
        c.rules.showTips = c.edition.multiplayer = c.rules.showGreeting = c.rules.useExitRoom = false;
    }
    c.edition.console = c.edition.release == "morrowmill";
    // Three outcomes: another release clears the flag, a mobile release without edition.mobile
    // sets it, and a mobile release with edition.mobile keeps the value it had.
    if (!Release(w, "mobile"))
        c.edition.fakeMobile = false;
    else if (!c.edition.mobile)
        c.edition.fakeMobile = true;
    if (Release(w, "vistra")) c.ads.reviveEnabled = false;
    if (!c.edition.dev) c.edition.spawn = true;
    // web wins over mpDev. The ratio scales a base of 1280 x 720: 0.8 gives 1024 x 576 and 0.6
    // gives 768 x 432, while record puts the full size back below.
    c.window.resRatio = c.edition.web ? 0.8 : (c.edition.mpDev ? 0.6 : 1.0);
    c.window.w = static_cast<int>(1280 * c.window.resRatio);
    c.window.h = static_cast<int>(720 * c.window.resRatio);
    if (c.edition.record) {
        c.window.w = 1280;
        c.window.h = 720;
    }
    if (!c.edition.mweb && !w.headless()) w.renderer().setWindowSize(c.window.w, c.window.h);
    if (c.edition.release == "mobile")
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
            // Shared by both waiting paths. With maxFails at 3 and steamFails at 0, three rounds
            // re-arm the alarm and the fourth gives up. Giving up still sets loaded, so code
            // waiting on it can go on, but it does not set steam, which onEndStep requires.
            auto retryOrGiveUp = [&] {
                if (services.steamFails < services.maxFails) {
                    alarm[kServicesAlarm] = 30;
                    ++services.steamFails;
                } else {
                    services.loaded = true;
                }
            };
            if (edition.release == "steam" && store.initialised()) {
                if (store.statsReady()) {
                    services.launchTimes = static_cast<int>(store.statInt("stat_launch_times"));
                    services.steam = true;
                    services.loaded = true;
                } else {
                    retryOrGiveUp();
                }
            } else {
                // Sign-in is asked for again on each retry, because this branch also serves a
                // Steam edition whose store is not initialised yet.
                g.services.gameServices->signIn();
                if (!services.usesSteam)
                    services.loaded = true;
                else
                    retryOrGiveUp();
            }
            break;
        }
        case kWindowAlarm: {
            int ww = 0, wh = 0;
            w.renderer().windowSize(ww, wh);
            // A minimised window reports 0 x 0: keep the last good size.
            if (ww > 0 && wh > 0 && (ww != window.lastWidth || wh != window.lastHeight)) {
                this->window.w = ww;
                window.h = wh;
                // Runs only when the size has changed, not on each poll, and after the new size is
                // in window.
                ScaleScreen(w);
                window.lastWidth = ww;
                window.lastHeight = wh;
            }
            alarm[kWindowAlarm] = 15;
            break;
        }
        case kMusicAlarm: {
            // Read before the flag is cleared below; testing audio.musicCheck itself at the end
            // would drop the last round.
            const bool wasChecking = audio.musicCheck;
            const int room = w.room();
            // In other rooms, or with the level at 0, a round only looks and re-arms; it does not
            // start the music.
            if (audio.musicCheck && (room == RoomIndex(Room::Splash) || room == RoomIndex(Room::Start)) &&
                audio.musicLevel > 0 && !w.mixer().isPlaying("snd_background"))
                ChangeMusicLevel(w, audio.musicLevel);
            if (w.mixer().isPlaying("snd_background")) audio.musicCheck = false;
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
        if (!b->enterActivated) continue;
        // A hidden button with enterActivated ends the loop, so those after it are not pressed,
        // whereas a button without the flag is merely passed over.
        if (!b->visible) break;
        PlaySoundAtGain(w, "snd_click", 0.1);
        MenuToggletItem(w, w.get<Menu>(b->menu), *b, 1);
    }
}

void Config::onStep() {
    engine::World& w = world();
    Globals& g = G(w);
    const int room = w.room();
    // PauseGame is a toggle, so the !g.pause test is needed: without it an app that stays paused
    // would flip the pause on and off.
    if (!Browser(w) && w.input().appPaused() && room == RoomIndex(Room::Game) && !g.pause && PlayerAlive(w))
        PauseGame(w);
    // With a dead player the pad cannot open the pause, but a pause already on can be ended
    // whatever the player's state.
    if ((room == RoomIndex(Room::Game) || room == RoomIndex(Room::VolleyBall)) && choice.canGamepad) {
        if ((GamePadPressed(w, engine::pad::Start) || GamePadPressed(w, engine::pad::Select)) &&
            (g.pause || PlayerAlive(w)))
            PauseGame(w);
    }
    ++ticker.step;
    // The wave runs between -1 and 1 and repeats about every 63 steps, as 2 pi / 0.1 is 62.8.
    ticker.sin01 = std::sin(static_cast<double>(ticker.step) * 0.1);
}

void Config::onEndStep() {
    engine::World& w = world();
    Game& game = Game::Of(w);
    auto& store = *game.services.store;
    // The store is driven only after the services alarm has found its statistics ready, as that is
    // where steam is set.
    if (!(services.steam && edition.release == "steam" && store.initialised())) return;
    store.runFrame();
    // A screenshot only when the store's overlay or the player's key asks for one.
    if (store.screenshotRequested() || w.input().keyPressed(engine::key::F12)) {
        const std::string name = "bristle_brawl_" + std::to_string(game.g.shotcounter) + ".png";
        if (auto path = w.files().resolve(name); path && w.renderer().savePng(path->string())) {
            store.addScreenshot(path->string(), w.renderer().portWidth(), w.renderer().portHeight());
            // The number moves on only after a successful save, so a failed one leaves its name
            // for the next attempt; with the counter at 1 the file is bristle_brawl_1.png. At its
            // upper limit the counter stays put instead of wrapping.
            game.g.shotcounter = engine::SaturatingAdd(game.g.shotcounter, 1);
        }
    }
}

void Config::onRoomStart() {
    if (world().room() == RoomIndex(Room::Splash)) TranslationLoadSaved(world());
}

void Config::onDraw() {
    engine::World& w = world();
    const int room = w.room();
    Camera* cam = FindCamera(w);
    if (!cam || !cam->draw || room == RoomIndex(Room::Splash) || room == RoomIndex(Room::Config)) return;
    engine::Renderer& r = w.renderer();
    // A negative index is skipped as no picture. The fill goes first, so the main background is
    // drawn over it.
    if (cam->bgFill >= 0) r.drawSpriteTiled(cam->bgFill, 0, 0, 0);
    if (cam->bg >= 0) DrawAcrossView(w, cam->bg, -20, cam->bgOffset);
    if (cam->ID == Level::PirateShip) {
        // The strip of view left below the picture. With vTop 0, vHeight 720, bgOffset 100 and
        // bgHeight 500 the gap is 120, so the fill starts 120 above vBottom and is scaled by 120 /
        // 64 + 1 = 2.875 in height. A picture that reaches the view's lower edge gives 0 or less,
        // and no fill is drawn.
        const double gap = cam->vTop + cam->vHeight - (cam->bgOffset + cam->bgHeight);
        const int fill = w.sprites().find("bg_pirates_fill_bottom");
        if (gap > 0 && fill >= 0)
            r.drawSprite(fill, 0, cam->vLeft - 32, cam->vBottom - gap, cam->vWidth / 64 + 1, gap / 64 + 1);
    }
}

void Config::onDestroy() {
    Game& g = Game::Of(world());
    // Cleared only while it still names this object, so destroying an old Config cannot unregister
    // a newer one.
    if (g.configHandle == handle()) g.configHandle = engine::noone;
}

}  // namespace game
