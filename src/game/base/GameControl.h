#pragma once
// GameControl: the one game controller. Start-up order, per-room set-up, the game state,
// pauses, the death tip and the shell's hotkeys. Every layer reads its fields, so the type
// lives here; its events are the shell's (shell/GameControl.cpp).
#include <string>

#include "engine/core/instance.h"
#include "game/base/kinds.h"

namespace game {

class GameControl : public engine::Instance {
    BB_OBJECT(GameControl, engine::Instance)

    GameState state = GameState::None;
    std::string tip;
    bool playTracked = false;
    bool pauseRequested = false;
    engine::TypeRef lastMenu = nullptr;  // MainMenu unless told otherwise
    bool showMainMenu = true;
    bool userResized = false;
    int lastDir = 1;
    double viewTop = 0, viewLeft = 0;
    double shake = 0;
    double drawAlpha = 0.1;
    int overlayCheckFreq = 10, overlayCheckStep = 10;
    int gameSpeed = 60, gameSpeedInc = 3, gameSpeedDec = 3, gameSpeedNorm = 60, gameSpeedMin = 15;
    int spawns = 0;
    double leftSpawnX = -164, rightSpawnX = 1280 + 164;

    // Alarm numbers of GameControl.
    static constexpr int kMenuAlarm = 0, kWindowAlarm = 2;

    void onCreate() override;
    void onRoomStart() override;
    void onRoomEnd() override;
    void onStep() override;
    void onEndStep() override;
    void onAlarm(int index) override;
    void onDrawEnd() override;
    void onDrawGui() override;
    void onGameEnd() override;
    void onDestroy() override;
};

// The one controller; none before the splash room makes it.
GameControl* FindGameControl(engine::World& w);

// The game state, which the controller holds (no controller: no state is true, a set is lost).
bool GameStateIs(engine::World& w, GameState state);
void GameStateSet(engine::World& w, GameState state);
bool GameModeIs(engine::World& w, Mode mode);

}  // namespace game
