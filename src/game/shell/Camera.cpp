/*
 * Keeps the view, level scenery and zoom in order from room to room, and draws the strip in front
 * of the fighters. The camera sets up the level at room start; at the end of each step it moves
 * the zoom, places the view and then copies the view's edges into its own fields. Foreground,
 * created by the camera, reads the level and offsets from it when drawing. The mouse cursor is
 * built on first use and kept by the camera.
 */
#include "game/base/Camera.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "game/director/levels.h"
#include "game/base/game.h"
#include "game/base/Config.h"
#include "game/base/debug_log.h"
#include "game/base/release.h"
#include "game/shell/rooms.h"
#include "game/shell/screen.h"
#include "game/base/values.h"

namespace game {

namespace {

constexpr double kZoomStep = 0.025;

}  // namespace

void CursorFree::operator()(SDL_Cursor* c) const {
    if (c) SDL_FreeCursor(c);
}

void Camera::onCreate() {
    persistent = true;
    depth = 100;
    Game::Of(world()).cameraHandle = handle();
    foreground = world().create<Foreground>(0, 0).handle();
}

void Camera::onRoomStart() {
    engine::World& w = world();
    const int room = w.room();
    if (room == RoomIndex(Room::Splash)) {
        const bool black = Release(w, "lumbrix");
        w.setBackdrop(w.sprites().find(black ? "bg_splash_black" : "bg_splash_color"), 0, 0);
        return;
    }
    // The splash picture shows only once: its texture would be the largest kept for nothing.
    for (const char* splash : {"bg_splash_black", "bg_splash_color"}) w.sprites().release(w.sprites().find(splash));
    // The title room always shows the forest, whatever level is chosen.
    if (room == RoomIndex(Room::Start))
        LevelSet(w, Level::Forest);
    else if (room != RoomIndex(Room::Exit))
        LevelSet(w, Cfg(w).choice.levelSoft);
    // Cleared at each room start past the splash, so the ship's range does not carry over into the
    // next room.
    deadZone[0] = -1;
    if (room == RoomIndex(Room::Game)) {
        // No blood decals on the ship's deck in front of the mast.
        if (ID == Level::PirateShip) {
            deadZone[0] = 164;
            deadZoneWidth[0] = 180;
        }
        LevelPropsPlace(w, ID);
    }
}

void Camera::onEndStep() {
    engine::World& w = world();
    // The screen is rescaled only on steps where the zoom still differs from its target.
    if (zoom != zoomTarget) {
        zoom = reach(zoom, zoomTarget, kZoomStep);
        ScaleScreen(w);
    }
    CameraPlaceView(*this);
    // Read after placing, so that whatever draws by these edges this frame sits in the view
    // that is drawn, shake included.
    CameraReadView(*this);
}

void Camera::onDestroy() {
    Game& g = Game::Of(world());
    // Cleared only if the game still points at this camera, so destroying an old one does not
    // unregister its successor.
    if (g.cameraHandle == handle()) g.cameraHandle = engine::noone;
}

void CameraReadView(Camera& self) {
    const engine::View& v = self.world().view();
    self.vTop = v.top();
    self.vLeft = v.left();
    self.vWidth = v.w;
    self.vHeight = v.h;
    self.vBottom = v.bottom();
    self.vRight = v.right();
}

void CameraPlaceView(Camera& self) {
    engine::World& w = self.world();
    engine::View& v = w.view();
    // The view is centred afresh on every call: a room 1280 wide and a view 960 wide give x 160.
    // Shake offsets are added to that, so they never pile up from frame to frame.
    v.x = w.roomWidth() * 0.5 - v.w * 0.5;
    v.y = w.roomHeight() * 0.5 - v.h * 0.5;
    if (Mobile(w)) v.y += self.pushUp;
    v.angle = 0;
    // Counted down before use, so a shake of 1 moves nothing, and a shake of 10 becomes 9 and asks
    // for a random value with 4.
    self.shake = std::max(0.0, self.shake - 1);
    if (self.shake > 0) {
        const auto reachOut = static_cast<long long>(std::floor(self.shake / 2));
        v.x += static_cast<double>(w.random().irandom(reachOut));
        v.y += static_cast<double>(w.random().irandom(reachOut));
    }
}

void CameraApplyCursor(Camera& self) {
    engine::World& w = self.world();
    // A failed attempt is remembered, so the cursor is not rebuilt, nor the failure logged, on
    // each later call.
    if (w.headless() || self.cursorFailed) return;
    if (!self.cursor) {
        const int sprite = w.sprites().find("sprite_hoove_cursor");
        const engine::SpriteInfo* info = w.sprites().info(sprite);
        SDL_Surface* strip = w.sprites().surface(sprite);
        SDL_Cursor* made = nullptr;
        if (info && strip && info->width > 0 && info->height > 0) {
            // The first frame of the strip, on its own surface.
            SDL_Surface* frame =
                SDL_CreateRGBSurfaceWithFormat(0, info->width, info->height, 32, SDL_PIXELFORMAT_ARGB8888);
            if (frame) {
                SDL_Rect src{0, 0, info->width, info->height};
                // Without blending the pixels are copied with their alpha. Blending onto the empty
                // frame would darken half-transparent edges. The strip is set back to blending
                // afterwards for its other uses.
                SDL_SetSurfaceBlendMode(strip, SDL_BLENDMODE_NONE);
                SDL_BlitSurface(strip, &src, frame, nullptr);
                SDL_SetSurfaceBlendMode(strip, SDL_BLENDMODE_BLEND);
                made = SDL_CreateColorCursor(frame, info->xorigin, info->yorigin);
                SDL_FreeSurface(frame);
            }
        }
        // A missing image and a refusal by SDL both end here, leaving the system arrow in place.
        if (!made) {
            self.cursorFailed = true;
            Log(w, std::string("Cursor: no hoof cursor (") + SDL_GetError() + "), using the system arrow");
            return;
        }
        self.cursor.reset(made);
    }
    SDL_SetCursor(self.cursor.get());
}

void Foreground::onCreate() {
    persistent = true;
    depth = -999;
}

void Foreground::onDraw() {
    engine::World& w = world();
    const int room = w.room();
    Camera* cam = FindCamera(w);
    if (!cam || !cam->draw || room == RoomIndex(Room::Splash) || room == RoomIndex(Room::Config)) return;
    engine::Renderer& r = w.renderer();
    if (cam->ID == Level::PirateShip) {
        r.drawSprite(w.sprites().find("bg_pirates_railing"), 0, 224, cam->bgOffset + cam->fgOffset - 8);
        r.drawSprite(w.sprites().find("bg_pirates_railing_top"), 0, -193, cam->bgOffset + 130);
        return;
    }
    const engine::SpriteInfo* strip = w.sprites().info(cam->bgFg);
    if (!strip) return;
    const double viewBottom = w.view().bottom();
    // Puts the strip's lower edge on the view's: bottom 720 and height 120 give 600, or 650 in the
    // title room before any push. The push goes into the local y only, so the stored offset does
    // not drift.
    cam->fgOffset = viewBottom - strip->height;
    double y = cam->fgOffset + cam->fgPush;
    if (room == RoomIndex(Room::Start)) y += 50;
    // A lower bound on y, so a tall strip or a strong upward push cannot lift it beyond this
    // height.
    y = std::max(y, G(w).groundPos - viewBottom);
    DrawAcrossView(w, cam->bgFg, 0, y);
}

}  // namespace game
