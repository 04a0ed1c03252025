/*
 * Decides what pause, back and exit do. PauseGame flips the shared pause flag: switching it on
 * only leaves a request, which GameControl answers with PauseProcess, while switching it off wakes
 * the world and removes the pause menus right there. GameGoBack tries its cases in a fixed order,
 * from an open popup down to the rule of the room, and stops at the first that fits. The menu code
 * reaches these functions through the pointers that ShellMenuActions fills in.
 */
#include "game/shell/game_state.h"

#include "game/director/fight.h"
#include "game/base/Character.h"
#include "game/fighter/Player.h"
#include "game/base/game.h"
#include "game/interface/menu_actions.h"
#include "game/interface/menus.h"
#include "game/online/menus.h"
#include "game/progress/progress.h"
#include "game/services/services.h"
#include "game/base/Camera.h"
#include "game/base/Config.h"
#include "game/base/GameControl.h"
#include "game/base/debug_log.h"
#include "game/base/release.h"
#include "game/shell/rooms.h"
#include "game/fighter/input_translation.h"
#include "game/shell/screen.h"

namespace game {

Player* FirstPlayer(engine::World& w) { return w.first<Player>(); }

// A room without a player counts as not alive, so callers that test this before PauseGame cannot
// start a pause there.
bool PlayerAlive(engine::World& w) {
    Player* p = FirstPlayer(w);
    return p && !p->dead;
}

void PauseGame(engine::World& w) {
    Globals& g = G(w);
    GameControl* gc = FindGameControl(w);
    // Flips at once, so the rest of the step already sees the pause although nothing is suspended
    // yet.
    g.pause = !g.pause;
    if (g.pause) {
        if (gc) gc->pauseRequested = true;
        return;
    }
    // Resuming: a pause asked for earlier in this same frame must not happen after all.
    if (gc) gc->pauseRequested = false;
    PortalGameEvent(w, "gameResume");
    AdsHideBanner(w);
    w.wakeAll();
    MouseCursorUpdate(w, false);
    for (Menu* m : w.all<Menu>()) m->destroy();
    const bool touch = Mobile(w);
    // Touch editions keep the items and only hide them; elsewhere they are destroyed. Items with
    // keepAlive are left alone in both cases.
    for (MenuItem* item : w.all<MenuItem>()) {
        if (item->keepAlive) continue;
        if (touch)
            item->hide = true;
        else
            item->destroy();
    }
}

void PauseProcess(engine::World& w) {
    Log(w, "Pausing here");
    PortalGameEvent(w, "gamePause");
    MouseCursorUpdate(w, true);
    using engine::TypeOf;
    // Types not listed stop, Player among them. Config and GameControl must stay awake to read the
    // keys and pads that end the pause, and the menu types to answer the player.
    w.suspendAllExcept({TypeOf<Config>(), TypeOf<GameControl>(), TypeOf<Camera>(), TypeOf<Foreground>(),
                        TypeOf<GameUI>(), TypeOf<FightStats>(), TypeOf<StatsManager>(), TypeOf<UserContent>(),
                        TypeOf<Menu>(), TypeOf<MenuItem>(), TypeOf<LevelObject>(), TypeOf<MobileButton>(),
                        TypeOf<Timer>()});
    GameControl* gc = FindGameControl(w);
    w.create<PauseMenu>(gc ? gc->x : 0, gc ? gc->y : 0);
    if (Mobile(w) || IsMobileWeb(w)) {
        if (GameUI* ui = w.first<GameUI>()) {
            if (MobileButton* b = w.get<MobileButton>(ui->button)) {
                b->icon = 0;
                b->mid = "exit";
            }
        }
    }
}

namespace {

// Goes back one menu per call: PlayerSetupMenu to BallModeMenu, that to VolleyBallQuickMenu, and
// that to the title with GameSelect as its menu. The quick menu is tested before BallModeMenu, so
// if both are open the room is left and both are closed. With no menu open, back pauses the match.
std::optional<bool> VolleyballGoBack(engine::World& w, GameControl* gc) {
    Log(w, "VOLLEYBALL GAME GO BACK");
    if (auto* setup = w.first<PlayerSetupMenu>()) {
        MenuSwitchTo(w, setup, engine::TypeOf<BallModeMenu>());
        return std::nullopt;
    }
    if (w.exists(engine::TypeOf<VolleyBallQuickMenu>())) {
        for (auto* m : w.all<VolleyBallQuickMenu>()) m->destroy();
        for (auto* m : w.all<BallModeMenu>()) m->destroy();
        if (gc) gc->lastMenu = engine::TypeOf<GameSelect>();
        w.gotoRoom(RoomIndex(Room::Start));
        return std::nullopt;
    }
    if (auto* ball = w.first<BallModeMenu>()) {
        Log(w, "GO TO QUICK MENU");
        MenuSwitchTo(w, ball, engine::TypeOf<VolleyBallQuickMenu>());
        return std::nullopt;
    }
    if (!w.exists(engine::TypeOf<Menu>())) {
        PauseGame(w);
        return std::nullopt;
    }
    // MenuGoBack comes back here for the volleyball room; it must not loop.
    MenuGoBack(w);
    return std::nullopt;
}

}  // namespace

std::optional<bool> GameGoBack(engine::World& w) {
    GameControl* gc = FindGameControl(w);
    const int room = w.room();
    if (room == RoomIndex(Room::Popup)) return std::nullopt;
    // One popup is closed per call, and popups already hidden are passed over, so two open ones
    // take two presses.
    for (MenuPopup* p : w.all<MenuPopup>()) {
        if (p->hide) continue;
        p->hide = true;
        if (p->ID == "exit") CreateMobileUI(w, "menuMain");
        return false;
    }
    if (w.exists(engine::TypeOf<MainMenu>())) {
        if (!IsWeb(w)) {
            MenuShowExitPopup(w);
            return true;
        }
        return std::nullopt;
    }
    // Tested before the room rules, so back in a paused fight resumes it and does not leave it.
    if (G(w).pause) {
        PauseGame(w);
        return std::nullopt;
    }
    if (room == RoomIndex(Room::Game)) {
        // Set for both branches: GameControl creates this type on the title, so the MainMenu also
        // comes up if the fight is left later from its pause.
        if (gc) gc->lastMenu = engine::TypeOf<MainMenu>();
        if (GameStateIs(w, GameState::Running))
            PauseGame(w);
        else
            w.gotoRoom(RoomIndex(Room::Start));
        return std::nullopt;
    }
    if (room == RoomIndex(Room::VolleyBall)) {
        // MenuGoBack in the volleyball room calls GameGoBack again: stop a second round.
        Game& game = Game::Of(w);
        if (game.goingBack) return std::nullopt;
        game.goingBack = true;
        auto result = VolleyballGoBack(w, gc);
        game.goingBack = false;
        return result;
    }
    MenuGoBack(w);
    return std::nullopt;
}

void GameExit(engine::World& w) {
    // GameControl runs GameCleanup when the exit room starts, so calling it here as well would
    // clean up twice. Editions without useExitRoom clean up here and end the game at once.
    if (Cfg(w).rules.useExitRoom) {
        w.gotoRoom(RoomIndex(Room::Exit));
        return;
    }
    GameCleanup(w);
    w.endGame();
}

void ShellMenuActions(MenuActions& a) {
    a.pauseGame = &PauseGame;
    a.gameGoBack = &GameGoBack;
    a.gameExit = &GameExit;
    a.setPlayerControls = &SetPlayerControls;
    a.scaleScreen = &ScaleScreen;
    a.mouseCursorUpdate = &MouseCursorUpdate;
}

}  // namespace game
