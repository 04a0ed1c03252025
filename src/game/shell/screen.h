#pragma once
// Screen scaling, the camera's zoom and shake, and the mouse cursor.
#include "engine/core/world.h"

namespace game {

// The view is 1280 room pixels wide (times Config's and the camera's zoom) and as high as
// the window's shape gives, with its bottom on the room's bottom.
void ScaleScreen(engine::World& w);
void CameraZoom(engine::World& w, double target, bool now = false);
void MouseCursorUpdate(engine::World& w, bool show);

// What the screen fit reads. Sizes of 0 are unknown.
struct ScreenFacts {
    int displayW = 0, displayH = 0;
    int wantW = 1280, wantH = 720;  // Config's w and h
    int innerW = 0, innerH = 0;     // a phone browser's inner size
    int lastW = 0, lastH = 0;       // the window as it is now: the last good size
    bool touch = false, browser = false, phoneBrowser = false, fullScreen = false;
    double cfgZoom = 1, cameraZoom = 1;
    int roomH = 720;
};

// What the screen fit decides.
struct ScreenFit {
    int windowW = 1280, windowH = 720;
    double ratio = 1280.0 / 720.0;  // of the view
    bool narrow = false;            // a narrow touch screen: zoom 0.94, view pushed up
    double zoom = 1;                // Config's zoom after the fit
    double viewW = 1280, viewH = 720, viewTop = 0;
};

// The sizes alone, without touching the world. Never divides by zero: a size that comes
// out empty keeps the last good one.
ScreenFit FitScreen(const ScreenFacts& facts);

// ScaleScreen on a display of the given size (0 x 0: unknown). ScaleScreen asks the system;
// a headless run has no display of its own.
void ScaleScreenOnDisplay(engine::World& w, int displayW, int displayH);

// Draws a level picture (backdrop, ground strip) at (x, y) and, where the view reaches past
// either of its ends (a shake moves the view right by up to half its strength), copies of it
// side by side, so that the room behind never shows at the view's edges.
void DrawAcrossView(engine::World& w, int sprite, double x, double y);

// Whether the hoof cursor is showing (what MouseCursorUpdate last decided).
bool MouseCursorShown(engine::World& w);

}  // namespace game
