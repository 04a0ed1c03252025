#include "game/shell/screen.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "game/base/game.h"
#include "game/base/Camera.h"
#include "game/base/Config.h"
#include "game/base/GameControl.h"
#include "game/base/debug_log.h"
#include "game/base/release.h"
#include "game/shell/rooms.h"

namespace game {

namespace {

constexpr double kViewWidth = 1280;
// The narrow touch screen: below this ratio the view zooms out a little and moves up.
constexpr double kNarrowRatio = 1.7;
constexpr double kNarrowZoom = 0.94;
// A window as wide as the display would not fit beside the system's decorations.
constexpr int kDisplayMargin = 160;

bool Valid(int w, int h) { return w > 0 && h > 0; }

}  // namespace

ScreenFit FitScreen(const ScreenFacts& f) {
    ScreenFit out;
    const bool displayKnown = Valid(f.displayW, f.displayH);
    int dw = f.displayW, dh = f.displayH;
    if (!displayKnown) {
        dw = f.wantW;
        dh = f.wantH;
        if (!Valid(dw, dh)) {
            dw = Valid(f.lastW, f.lastH) ? f.lastW : 1280;
            dh = Valid(f.lastW, f.lastH) ? f.lastH : 720;
        }
    }
    const double displayRatio = static_cast<double>(dw) / dh;

    int ww = f.touch ? dw : f.wantW;
    int wh = f.touch ? dh : f.wantH;
    // Fitting inside the display only means something when there is one: with the
    // wanted size standing in, the window would shrink at every rescale.
    if (displayKnown && (f.touch || ww >= dw) && dw > kDisplayMargin) {
        ww = dw - kDisplayMargin;
        wh = static_cast<int>(std::lround(ww / displayRatio));
    }
    if (f.browser) {
        ww = f.wantW;
        wh = f.wantH;
        if (f.phoneBrowser && Valid(f.innerW, f.innerH)) {
            ww = f.innerW;
            wh = f.innerH;
        }
    }
    // A minimised or empty window keeps the size it had.
    if (!Valid(ww, wh)) {
        ww = Valid(f.lastW, f.lastH) ? f.lastW : 1280;
        wh = Valid(f.lastW, f.lastH) ? f.lastH : 720;
    }
    out.windowW = ww;
    out.windowH = wh;
    out.ratio = static_cast<double>(ww) / wh;

    out.zoom = f.cfgZoom;
    if (f.touch && out.ratio < kNarrowRatio) {
        out.narrow = true;
        out.zoom = kNarrowZoom;
    }
    if (f.fullScreen && displayKnown) out.ratio = displayRatio;

    const double factor = out.zoom * f.cameraZoom;
    out.viewW = kViewWidth * factor;
    out.viewH = kViewWidth / out.ratio * factor;
    out.viewTop = f.roomH - out.viewH;
    return out;
}

void ScaleScreen(engine::World& w) {
    int dw = 0, dh = 0;
    // Headless there is no screen to fit into; the surface is only what we draw on.
    if (!w.headless()) w.renderer().displaySize(dw, dh);
    ScaleScreenOnDisplay(w, dw, dh);
}

void ScaleScreenOnDisplay(engine::World& w, int displayW, int displayH) {
    Config* cfg = FindConfig(w);
    if (!cfg) return;
    Camera* cam = FindCamera(w);
    engine::Renderer& r = w.renderer();

    ScreenFacts f;
    f.displayW = displayW;
    f.displayH = displayH;
    f.wantW = cfg->window.w;
    f.wantH = cfg->window.h;
    r.windowSize(f.lastW, f.lastH);
    if (!Valid(f.lastW, f.lastH)) {
        f.lastW = r.portWidth();
        f.lastH = r.portHeight();
    }
    // The page's inner size is what the window reports in a phone browser.
    f.innerW = f.lastW;
    f.innerH = f.lastH;
    f.touch = TouchBuild(w);
    f.browser = cfg->edition.web;
    f.phoneBrowser = cfg->edition.mweb;
    f.fullScreen = cfg->window.fullScreen;
    f.cfgZoom = cfg->window.zoom;
    f.cameraZoom = cam ? cam->zoom : 1.0;
    f.roomH = w.roomHeight();

    const ScreenFit fit = FitScreen(f);
    if (fit.narrow) {
        cfg->window.zoom = fit.zoom;
        if (cam) {
            cam->pushUp = 64;
            cam->fixRatio = true;
            cam->fgPush = 32;
        }
    }

    // The window.
    if (cfg->edition.web) {
        if (!cfg->edition.mweb) r.setWindowSize(fit.windowW, fit.windowH);
    } else {
        using Sync = engine::Renderer::Sync;
        const Sync vsync = cfg->window.vsync == VSync::Off  ? Sync::Off
                           : cfg->window.vsync == VSync::On ? Sync::On
                                                            : Sync::Adaptive;
        if (r.fullscreen() != cfg->window.fullScreen) r.setFullscreen(cfg->window.fullScreen);
        if (cfg->window.resetDisplay && !cfg->edition.dev && w.room() != RoomIndex(Room::Splash)) {
            r.setVsync(vsync);
            cfg->window.resetDisplay = false;
        }
        if (!cfg->window.fullScreen && (r.portWidth() != fit.windowW || r.portHeight() != fit.windowH))
            r.setWindowSize(fit.windowW, fit.windowH);
    }

    engine::View& v = w.view();
    v.w = fit.viewW;
    v.h = fit.viewH;
    v.y = fit.viewTop;
    v.guiW = fit.viewW;
    v.guiH = fit.viewH;
    // The view maps onto what the renderer really has (full screen, high density).
    v.portW = r.portWidth() > 0 ? r.portWidth() : fit.windowW;
    v.portH = r.portHeight() > 0 ? r.portHeight() : fit.windowH;
    if (cam) CameraReadView(*cam);

    if (GameControl* gc = FindGameControl(w)) gc->alarm[GameControl::kWindowAlarm] = 1;
}

void CameraZoom(engine::World& w, double target, bool now) {
    Camera* cam = FindCamera(w);
    if (!cam) return;
    cam->zoomTarget = target;
    if (now && cam->zoom != target) {
        cam->zoom = target;
        // The end of the frame rescales only while the zoom moves; a jump shows at once.
        ScaleScreen(w);
    }
}

void MouseCursorUpdate(engine::World& w, bool show) {
    const Config* cfg = FindConfig(w);
    bool shown = show;
    if (cfg) {
        const Config::Edition& e = cfg->edition;
        shown = show && !TouchBuild(w) && !e.console && !e.mweb && !(e.dev && e.record);
    }
    Camera* cam = FindCamera(w);
    if (cam) cam->cursorShown = shown;
    if (w.headless()) return;
    if (shown && cam) CameraApplyCursor(*cam);
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void DrawAcrossView(engine::World& w, int sprite, double x, double y) {
    engine::Renderer& r = w.renderer();
    const engine::SpriteInfo* info = w.sprites().info(sprite);
    if (!info || info->width <= 0) {
        r.drawSprite(sprite, 0, x, y);
        return;
    }
    const engine::View& v = w.view();
    const double width = info->width;
    double from = x;
    while (from > v.left()) from -= width;
    for (double at = from; at < v.right(); at += width) r.drawSprite(sprite, 0, at, y);
}

bool MouseCursorShown(engine::World& w) {
    const Camera* cam = FindCamera(w);
    return cam && cam->cursorShown;
}

}  // namespace game
