/*
 * Carries the game from room to room. onCreate builds the long-lived objects and gives the shared
 * globals their first values; onRoomStart prepares the room just entered, from reading the saved
 * data on the splash screen to starting a fight, and onRoomEnd adds up kills and releases what
 * belonged to the room. The step events handle the global keys and carry out a pause that
 * PauseGame has only requested, so the world is suspended at the end of a step and not halfway
 * through. The draw events add the tip shown after a death and a badge on the title.
 */
#include "game/base/GameControl.h"

#include "game/director/fight.h"
#include "game/base/Character.h"
#include "game/fighter/Player.h"
#include "game/base/game.h"
#include "game/interface/menus.h"
#include "game/localisation/translation.h"
#include "game/progress/progress.h"
#include "game/services/services.h"
#include "game/base/Camera.h"
#include "game/base/Config.h"
#include "game/base/debug_log.h"
#include "game/shell/game_state.h"
#include "game/base/outline_text.h"
#include "game/base/release.h"
#include "game/shell/rooms.h"
#include "game/shell/screen.h"
#include "game/base/sound.h"
#include "game/base/effects.h"
#include "game/base/particles.h"
#include "game/director/levels.h"
#include "game/fighter/items.h"
#include "engine/core/math.h"
#include "engine/text/unicode.h"

namespace game {

void GameControl::onCreate() {
    engine::World& w = world();
    Game& game = Game::Of(w);
    game.controlHandle = handle();
    persistent = true;
    depth = -999;
    // Seeded before the other objects are created, so random draws made while building them
    // already follow the seed from the options.
    w.random().seed(w.options().seed);
    // Must come before Config, whose onCreate fetches BloodParticles from these shared types.
    CreateParticleSystem(w);
    w.create<Config>(0, 0);
    w.create<Camera>(0, 0);
    w.create<UserContent>(0, 0);

    lastMenu = engine::TypeOf<MainMenu>();
    // Both points lie 164 outside the room: a width of 1280 gives -164 and 1444.
    leftSpawnX = -164;
    rightSpawnX = w.roomWidth() + 164;

    Globals& g = game.g;
    g.pause = false;
    g.userOnline = -1;
    g.userName = "";
    g.scoreSaved = false;
    g.runCount = 0;
    ++g.runCount;
    g.shotcounter = 1;
    g.showUI = false;
    g.resized = false;
    g.gps = true;
    g.hitCounter = 0;
    g.spawnCounter = 0;
    g.spawns = 0;
    g.shadows = false;
    // ground lies 64 below groundPos: in a room 720 high they are 584 and 520.
    g.groundPos = w.roomHeight() - 200;
    g.ground = g.groundPos + 64;
    g.cDarkPink = engine::Rgb(0xAD4343);
    InitSounds(w);
    state = GameState::None;
}

void GameControl::onRoomStart() {
    engine::World& w = world();
    Game& game = Game::Of(w);
    LogScope scope(game.trace, "RoomStart");
    Config& cfg = Cfg(w);
    ScaleScreen(w);  // also arms the window alarm
    Log(w, "Room: " + w.roomName());
    // Neither a pause nor a request for one may carry over from the room before, or onEndStep
    // would suspend the new room.
    game.g.pause = false;
    pauseRequested = false;
    const int room = w.room();
    if (room != RoomIndex(Room::Game) && room != RoomIndex(Room::VolleyBall)) state = GameState::None;

    switch (static_cast<Room>(room)) {
        case Room::Splash: {
            AchievementsSetup(w);
            IniReadData(w);
            ChangeMusicLevel(w, cfg.audio.musicLevel);
            showMainMenu = !cfg.edition.web && !Release(w, "vistra");
            if (Mobile(w) || Release(w, "vistra")) lastMenu = engine::TypeOf<MainMenu>();
            // Has to run before the LevelById check below, which looks the saved level up among
            // this edition's levels.
            LevelsInit(w);
            // A saved level this edition does not have starts in the Forest; a locked one is
            // refused when a fight starts, once the locks are known.
            if (!LevelById(w, KindText(cfg.choice.level))) {
                Log(w, "The saved level '" + std::string(KindText(cfg.choice.level)) +
                           "' is not in this edition; using 'levelForest'");
                cfg.choice.level = Level::Forest;
            }
            SkinsInit(w);
            ItemsInit(w);
            w.create<StatsManager>(0, 0);
            MouseCursorUpdate(w, true);
            // The gift unlocks the skin and also puts it on the first player. christmasGift keeps
            // this from running again once it is set, so a skin chosen afterwards is not
            // overwritten.
            if (IsChristmas(w) && !cfg.rules.christmasGift) {
                SkinSetUnocked(w, "santa", true);
                cfg.choice.skins[0] = "santa";
                cfg.rules.christmasGift = true;
            }
            // Dev and autoplay runs skip the loading screen. A kill total above 0 counts as having
            // played before and leads to the title; with 0 the game goes straight into a Classic
            // fight marked as the first play.
            if (cfg.edition.dev || IsAutoPlay(w)) {
                if (game.g.totalKills > 0) {
                    w.gotoRoom(RoomIndex(Room::Start));
                } else {
                    cfg.rules.firstPlay = true;
                    InterfaceClear(w);
                    GameRoomShow(w, Mode::Classic);
                }
            } else {
                w.create<LoadingAxes>(w.roomWidth() * 0.5, w.roomHeight() - 64);
            }
            break;
        }
        case Room::Start:
            CameraZoom(w, 0.9);
            GameCheckUnlocks(w);
            MouseCursorUpdate(w, true);
            w.create<Shadows>(0, 0);
            // The menu follows a few ticks after the room, through onAlarm, which creates whatever
            // type lastMenu holds. Code that leaves for the title sets lastMenu to choose where it
            // opens.
            alarm[kMenuAlarm] = 5;
            if (Steam(w)) {
                w.create<UpdatesButton>(150, 150);
                w.create<Banner>(0, 0);
            }
            break;
        case Room::Game:
            CameraZoom(w, 1);
            MouseCursorUpdate(w, false);
            // Clearing comes before GameStart; the other way round it would also wipe particles
            // the new fight had just made.
            ParticlesClear(w);
            AdsHideBanner(w);
            GameStart(w, cfg.choice.mode);
            break;
        case Room::VolleyBall:
            CameraZoom(w, 1);
            MouseCursorUpdate(w, false);
            ParticlesClear(w);
            GameStart(w, cfg.choice.mode);
            break;
        case Room::Exit:
            GameCleanup(w);
            break;
        case Room::Config:
            MouseCursorUpdate(w, true);
            break;
        case Room::MiniGame:
            w.create<Shadows>(0, 0);
            break;
        default:
            break;
    }
}

void GameControl::onAlarm(int index) {
    engine::World& w = world();
    if (index == kMenuAlarm) {
        GameCheckUnlocks(w);
        if (lastMenu) w.create(lastMenu, x, y);
    } else if (index == kWindowAlarm) {
        Config& cfg = Cfg(w);
        // The centered flag makes this a single move, so later window alarms leave the window
        // where the player has put it.
        if (!cfg.window.centered && !Browser(w)) {
            w.renderer().centreWindow();
            cfg.window.centered = true;
        }
    }
}

void GameControl::onRoomEnd() {
    engine::World& w = world();
    LogScope scope(Game::Of(w).trace, "RoomEnd");
    Globals& g = G(w);
    const int room = w.room();
    // A running fight left with the player alive has had no game over to count its latest kills,
    // so they are added here: a total of 100 and a session of 12 give 112. A dead player is left
    // out, since adding those kills again would count them twice. The sum stops at its limit
    // instead of wrapping.
    if (room == RoomIndex(Room::Game) && !g.pause && state == GameState::Running && PlayerAlive(w)) {
        // The kills since the fight's start or its last revive: those before a revive were
        // counted by the game over that came before it.
        g.totalKills = engine::SaturatingAdd(g.totalKills, g.killsSession);
        IniSaveData(w);
    }
    if (room == RoomIndex(Room::VolleyBall)) Cfg(w).choice.game = Mode::Classic;
    // The title's first menu belongs to the title: a quick start must not bring it (and its
    // unlock refresh) into the next room.
    if (room == RoomIndex(Room::Start)) alarm[kMenuAlarm] = -1;
    // A fight's particles go with its room, as they came fresh at its start.
    if (room == RoomIndex(Room::Game) || room == RoomIndex(Room::VolleyBall)) ParticlesClear(w);
    Log(w, "ROOM END: " + w.roomName());
    // Walks all instances and wakes the fighters first, because a fight left from its pause still
    // has them suspended: PauseProcess does not keep Player awake.
    for (engine::Instance* i : w.everything()) {
        if (!i->is<Player>()) continue;
        w.wake(*i);
        SkinUnload(static_cast<Player&>(*i));
    }
}

// Goes on running during a pause, since PauseProcess leaves GameControl awake; that is how P and
// Escape can also end one.
void GameControl::onStep() {
    engine::World& w = world();
    engine::Input& in = w.input();
    Globals& g = G(w);
    if (in.keyPressed(engine::key::Backspace) || in.keyPressed(engine::key::Escape)) GameGoBack(w);
    if (in.keyPressed('M')) ToggleMusic(w);
    if (in.keyPressed('N')) ToggleSounds(w);
    if (in.keyPressed('P') && w.room() == RoomIndex(Room::Game)) {
        if (g.pause || PlayerAlive(w)) PauseGame(w);
    }
    if (in.keyPressed(engine::key::F7)) {
        // The toggle returns the state after the switch, so the message names the setting that now
        // holds.
        const bool now = FamilySafeToggle(w);
        ShowMessage(w, _s(w, now ? "info_family_safe_on" : "info_family_safe_off"));
    }
    if (IsDevMode(w) && in.keyPressed('R')) w.restartRoom();
    // What the loading screen had no time for, while the title waits on the player.
    if (w.room() == RoomIndex(Room::Start)) WarmFight(w);
}

void GameControl::onEndStep() {
    engine::World& w = world();
    Config& cfg = Cfg(w);
    Globals& g = G(w);
    const int room = w.room();
    if (room == RoomIndex(Room::Game) && cfg.services.steam) {
        // The overlay is polled at intervals: with overlayCheckFreq at 10 the count restarts at
        // 11, so one step in 11 asks the store. The !g.pause test matters because PauseGame would
        // otherwise end a pause already on.
        if (--overlayCheckStep <= 0) {
            if (Game::Of(w).services.store->overlayOpen() && !g.pause && !w.exists(engine::TypeOf<Menu>()))
                PauseGame(w);
            overlayCheckStep = overlayCheckFreq + 1;
        }
    } else if (room == RoomIndex(Room::Start)) {
        const double mx = w.mouseRoomX();
        for (Player* p : w.all<Player>()) {
            // The fighters on the title turn to the mouse, with a band of 32 on either side where
            // they keep their direction. For a fighter at x 400, a mouse at 433 turns it to 1, one
            // at 367 to -1, and one at 410 changes nothing, which stops it flickering when the
            // mouse is close.
            if (mx > p->x + 32) p->dir = 1;
            if (mx < p->x - 32) p->dir = -1;
        }
    }
    // Comes last, so a pause asked for by the overlay check above still takes effect in this step.
    // The flag is lowered first, so one request opens one pause menu.
    if (pauseRequested) {
        pauseRequested = false;
        PauseProcess(w);
    }
}

void GameControl::onDrawEnd() {
    engine::World& w = world();
    Config& cfg = Cfg(w);
    if (w.room() != RoomIndex(Room::Game) || G(w).pause || !cfg.rules.showTips) return;
    Player* p = FirstPlayer(w);
    if (!p || !p->dead) return;
    Camera* cam = FindCamera(w);
    const double viewTop = cam ? cam->vTop : w.view().y;
    const double viewHeight = cam ? cam->vHeight : w.view().h;
    engine::TextStyle style;
    style.font = w.fonts().font(engine::Face::Latin, 64);
    style.halign = engine::HAlign::Centre;
    style.valign = engine::VAlign::Bottom;
    style.colour = {255, 255, 255};
    // The text hangs from its lower edge: with viewTop 0, viewHeight 720 and a banner 50 high it
    // ends at y 662, clear of the banner. Upper gets the language because capitals differ between
    // languages, as with the Turkish dotted i.
    draw_text_outline_ext(w, style, w.roomWidth() * 0.5 + 2, viewTop + viewHeight - cfg.ads.bannerHeight - 8,
                          engine::Upper(tip, cfg.lang.language), engine::kBlack, 0.4, -1, 1280);
}

void GameControl::onDrawGui() {
    engine::World& w = world();
    if (w.room() != RoomIndex(Room::Start) || !FamilySafe(w)) return;
    const int badge = w.sprites().find("sprite_bear");
    w.renderer().drawSprite(badge, 0, 64, w.view().guiH - 24, 0.8, 0.8, 0, engine::kWhite, 0.8);
}

// The counterpart of CreateParticleSystem in onCreate: the system is shared by all rooms, so it
// goes with the game and not with a room.
void GameControl::onGameEnd() { ParticlesDestroy(world()); }

void GameControl::onDestroy() {
    Game& g = Game::Of(world());
    // The comparison keeps a GameControl that is destroyed late from clearing the handle of its
    // successor.
    if (g.controlHandle == handle()) g.controlHandle = engine::noone;
}

}  // namespace game
