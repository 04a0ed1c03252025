#pragma once
// Camera: the one camera (view, zoom, shake) and the current level's look, which the
// level set-up fills. Foreground draws the ground strip over the fighters.
#include <array>
#include <memory>
#include <string>

#include "engine/core/instance.h"
#include "game/base/kinds.h"

struct SDL_Cursor;

namespace game {

struct CursorFree {
    void operator()(SDL_Cursor* c) const;
};

class Camera : public engine::Instance {
    BB_OBJECT(Camera, engine::Instance)

    // Level look.
    Level ID = Level::Forest;
    int bg = -1, bgFg = -1, bgFill = -1;  // sprites
    double bgOffset = -128, bgHeight = 0, fgOffset = 0, fgPush = 128;
    int foregroundDrop = -1;
    double foregroundDropPos = 720;
    int foregroundDropAmt = 8;
    double foregroundHeight = 64, foregroundTop = 720 - 64;
    double itemDropDepthFix = -1, enemyDeathDepthFix = -1;
    int deadZoneCount = 1;
    std::array<double, 4> deadZone{-1, -1, -1, -1};
    std::array<double, 4> deadZoneWidth{0, 0, 0, 0};
    double levelLift = -64;
    double bgZoom = 1;
    int dust = -1;
    bool draw = true;

    // View.
    double zoom = 1, zoomTarget = 1;
    double shake = 0;
    double pushUp = 0;
    bool fixRatio = false;
    int track = -1;
    double vTop = 0, vLeft = 0, vRight = 1280, vBottom = 720, vWidth = 1280, vHeight = 720;

    engine::Handle foreground;

    // The mouse cursor (window builds make the hoof cursor once, on first show).
    bool cursorShown = false;
    bool cursorFailed = false;
    std::unique_ptr<SDL_Cursor, CursorFree> cursor;

    void onCreate() override;
    void onRoomStart() override;
    void onEndStep() override;
    void onDraw() override {}
    void onDestroy() override;
};

// Reads the view's edges into vTop, vLeft, vRight, vBottom, vWidth and vHeight.
void CameraReadView(Camera& self);
// Centres the view on the room (pushed up on touch editions) and shakes it.
void CameraPlaceView(Camera& self);
// Window builds: makes the hoof cursor the system cursor (once; the arrow stays on failure).
void CameraApplyCursor(Camera& self);

class Foreground : public engine::Instance {
    BB_OBJECT(Foreground, engine::Instance)
    void onCreate() override;
    void onDraw() override;
};

}  // namespace game
