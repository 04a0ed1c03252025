/*
 * Checks how the view of the 1280 by 720 room is fitted to a window, and then what a running game
 * does with that view. The fit is tried alone on hand-made facts; the other tests start a
 * TestGame, change its Config or Camera, call a screen, camera or level function and read back the
 * view, the camera or the drawn pixels. Eased zoom, shake and centring take effect as frames are
 * stepped, so where a test steps matters as much as what it calls. No game outlives its test, but
 * table rows that share one game also share its state, and some rely on the order of the levels
 * set before them.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "game/director/levels.h"
#include "game/base/game.h"
#include "game/base/Camera.h"
#include "game/base/effects.h"
#include "game/base/kinds.h"
#include "game/base/Config.h"
#include "game/base/particles.h"
#include "game/shell/rooms.h"
#include "game/shell/screen.h"
#include "support/game_fixture.h"

namespace {

using game::Camera;
using game::Config;
using game::Cfg;
using game::FindCamera;
using game::Level;
using game::Room;
using game::RoomIndex;
using testing_support::TestGame;

// --- the fit on its own ---

struct FitCase {
    const char* name;
    game::ScreenFacts facts;
    int windowW, windowH;
    bool narrow;
    double viewH;  // with the zoom the fit leaves
};

// A display of 0 by 0 stands for an unknown one. The last good size is preset to 1280 by 720, so a
// case that needs it missing has to clear it by hand.
game::ScreenFacts Facts(int dw, int dh, int ww, int wh, bool touch = false) {
    game::ScreenFacts f;
    f.displayW = dw;
    f.displayH = dh;
    f.wantW = ww;
    f.wantH = wh;
    f.lastW = 1280;
    f.lastH = 720;
    f.touch = touch;
    return f;
}

TEST(ScreenFit, SizesTheWindowAndTheViewFromDisplayAndSettings) {
    // The window size stays at 1280 by 720 here while the view takes the display's shape: 1280 *
    // 1200 / 1920 = 800 high.
    game::ScreenFacts fullScreen = Facts(1920, 1200, 1280, 720);
    fullScreen.fullScreen = true;
    game::ScreenFacts phoneBrowser = Facts(0, 0, 1024, 576);
    phoneBrowser.browser = phoneBrowser.phoneBrowser = true;
    phoneBrowser.innerW = 400;
    phoneBrowser.innerH = 800;
    game::ScreenFacts minimised = Facts(0, 0, 0, 0);
    // Both the display and the wanted size are zero, but the last size from Facts remains and is
    // what the fit must fall back on.
    game::ScreenFacts nothingKnown = Facts(0, 0, 0, 0);
    nothingKnown.lastW = nothingKnown.lastH = 0;

    // The view is 1280 wide before zoom and its height follows the shape: a 1000 by 600 window
    // gives 1280 * 600 / 1000 = 768, and a 400 by 800 page gives 2560. In the shrunk cases the
    // window is 160 narrower than the display and keeps its shape, so 1280 by 800 becomes 1120 by
    // 700. The narrow touch case then multiplies the height of 800 by 0.94, which gives 752.
    const FitCase cases[] = {
        {"unknown display: the settings' size", Facts(0, 0, 1000, 600), 1000, 600, false, 768},
        {"unknown display on touch: the settings' size", Facts(0, 0, 1280, 720, true), 1280, 720, false, 720},
        {"room to spare", Facts(1920, 1080, 1280, 720), 1280, 720, false, 720},
        {"as wide as the display: shrunk to fit", Facts(1280, 800, 1280, 720), 1120, 700, false, 800},
        {"touch 16:10 is narrow", Facts(1280, 800, 1280, 720, true), 1120, 700, true, 800 * 0.94},
        {"touch 16:9 is not", Facts(1920, 1080, 1280, 720, true), 1760, 990, false, 720},
        {"tiny display: no negative window", Facts(100, 100, 1280, 720), 1280, 720, false, 720},
        {"full screen takes the display's shape", fullScreen, 1280, 720, false, 800},
        {"phone browser: the page's size", phoneBrowser, 400, 800, false, 2560},
        {"minimised: keeps the last good size", minimised, 1280, 720, false, 720},
        {"nothing known at all", nothingKnown, 1280, 720, false, 720},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const game::ScreenFit fit = game::FitScreen(c.facts);
        EXPECT_EQ(fit.windowW, c.windowW);
        EXPECT_EQ(fit.windowH, c.windowH);
        EXPECT_EQ(fit.narrow, c.narrow);
        // With every size zero, a plain width over height would be 0 / 0; this catches a ratio
        // that is not a number before it can spread into the view.
        EXPECT_TRUE(std::isfinite(fit.ratio));
        EXPECT_NEAR(fit.viewW, 1280 * fit.zoom, 1e-9);
        EXPECT_NEAR(fit.viewH, c.viewH, 1e-6);
        // The view's bottom sits on the room's bottom.
        EXPECT_NEAR(fit.viewTop + fit.viewH, c.facts.roomH, 1e-9);
    }
}

TEST(ScreenFit, BothZoomsScaleTheView) {
    game::ScreenFacts f = Facts(0, 0, 1280, 720);
    f.cfgZoom = 0.94;
    f.cameraZoom = 0.9;
    const game::ScreenFit fit = game::FitScreen(f);
    // The two zooms multiply, 0.94 * 0.9 = 0.846, so the view is 1082.88 by 609.12 and its top
    // lies at 110.88.
    EXPECT_NEAR(fit.viewW, 1280 * 0.94 * 0.9, 1e-9);
    EXPECT_NEAR(fit.viewH, 720 * 0.94 * 0.9, 1e-9);
    EXPECT_NEAR(fit.viewTop, 720 - 720 * 0.94 * 0.9, 1e-9);
}

// --- the screen of a running game ---

TEST(ScaleScreen, UnknownDisplaySizesTheWindowFromTheSettings) {
    TestGame t("steam");
    Config& cfg = Cfg(*t);
    cfg.window.w = 1000;
    cfg.window.h = 600;
    game::ScaleScreenOnDisplay(*t, 0, 0);
    EXPECT_EQ(t->renderer().portWidth(), 1000);
    EXPECT_EQ(t->renderer().portHeight(), 600);
    const engine::View& v = t->view();
    EXPECT_EQ(v.portW, 1000);
    EXPECT_EQ(v.portH, 600);
    EXPECT_DOUBLE_EQ(v.w, 1280);
    EXPECT_DOUBLE_EQ(v.h, 768);
    EXPECT_DOUBLE_EQ(v.guiW, 1280);
    EXPECT_DOUBLE_EQ(v.guiH, 768);
    EXPECT_DOUBLE_EQ(v.bottom(), 720);
    // The window poll finds the size it asked for and leaves it alone.
    t->step(30);
    EXPECT_EQ(t->renderer().portWidth(), 1000);
    // The settings are checked as well as the window, since a poll that wrote back a different
    // size would change the next fit.
    EXPECT_EQ(cfg.window.w, 1000);
}

TEST(ScaleScreen, ViewBottomSitsOnTheRoomBottom) {
    TestGame t("steam");
    const int sizes[][2] = {{1280, 720}, {1280, 800}, {1600, 900}, {1024, 768}, {1920, 800}};
    // All sizes go through the same game, so each row also shows that nothing of the previous size
    // is left behind.
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s[0]) + "x" + std::to_string(s[1]));
        Cfg(*t).window.w = s[0];
        Cfg(*t).window.h = s[1];
        game::ScaleScreen(*t);
        const engine::View& v = t->view();
        EXPECT_DOUBLE_EQ(v.w, 1280);
        // Only the height changes with the window: 1024 by 768 gives 960, and 1920 by 800 gives
        // about 533.3.
        EXPECT_NEAR(v.h, 1280.0 * s[1] / s[0], 1e-9);
        EXPECT_NEAR(v.bottom(), 720, 1e-9);
    }
}

struct NarrowCase {
    const char* edition;
    int displayW, displayH;
    bool narrow;
};

TEST(ScaleScreen, NarrowTouchScreenZoomsOutAndPushesTheViewUp) {
    const NarrowCase cases[] = {
        {"mobile", 1280, 800, true},    // 16:10
        {"mobile", 1920, 1080, false},  // 16:9
        {"steam", 1280, 800, false},    // not a touch edition
    };
    for (const NarrowCase& c : cases) {
        SCOPED_TRACE(std::string(c.edition) + " " + std::to_string(c.displayW) + "x" + std::to_string(c.displayH));
        // The edition is chosen when the game is built, so every row needs a game of its own.
        TestGame t(c.edition);
        game::ScaleScreenOnDisplay(*t, c.displayW, c.displayH);
        Camera& cam = *FindCamera(*t);
        EXPECT_DOUBLE_EQ(Cfg(*t).window.zoom, c.narrow ? 0.94 : 1.0);
        EXPECT_DOUBLE_EQ(cam.pushUp, c.narrow ? 64 : 0);
        EXPECT_EQ(cam.fixRatio, c.narrow);
        EXPECT_DOUBLE_EQ(t->view().w, c.narrow ? 1280 * 0.94 : 1280);
        // The end of the frame centres the view and, on a narrow touch screen, pushes it up.
        t->step(1);
        const engine::View& v = t->view();
        EXPECT_NEAR(v.x, 640 - v.w / 2, 1e-9);
        // In the narrow row the view is 1203.2 by 752, so y is 360 - 376 + 64 = 48. A larger y
        // makes the room appear higher on the screen. The steam row has a view 800 high and no
        // push, which gives -40.
        EXPECT_NEAR(v.y, 360 - v.h / 2 + (c.narrow ? 64 : 0), 1e-9);
        // The camera keeps its own copy of the view's edges; it must match the view of the same
        // frame exactly, not the one before the push.
        EXPECT_DOUBLE_EQ(cam.vTop, v.y);
        EXPECT_DOUBLE_EQ(cam.vBottom, v.y + v.h);
        EXPECT_DOUBLE_EQ(cam.vRight, v.x + v.w);
        // The rule holds when the window is polled again.
        t->step(40);
        EXPECT_DOUBLE_EQ(Cfg(*t).window.zoom, c.narrow ? 0.94 : 1.0);
    }
}

// --- zoom and shake ---

TEST(CameraView, ZoomEasesByAFortiethOfAFrameAndRescales) {
    TestGame t("steam");
    t->step(1);
    Camera& cam = *FindCamera(*t);
    game::CameraZoom(*t, 0.9);
    // Asking for a zoom sets only the target; the zoom itself stays put until a frame is stepped.
    EXPECT_DOUBLE_EQ(cam.zoom, 1);
    // From 1 to 0.9 takes four steps of 1/40, or 0.025. The fifth value shows that the easing
    // stops at the target and does not pass it.
    const double expected[] = {0.975, 0.95, 0.925, 0.9, 0.9};
    for (double z : expected) {
        t->step(1);
        EXPECT_NEAR(cam.zoom, z, 1e-9);
        EXPECT_NEAR(t->view().w, 1280 * z, 1e-9);
        EXPECT_NEAR(cam.vWidth, 1280 * z, 1e-9);
    }
    // With the third argument true the easing is skipped, so the checks below follow without a
    // step.
    game::CameraZoom(*t, 1.2, true);
    EXPECT_DOUBLE_EQ(cam.zoom, 1.2);
    EXPECT_DOUBLE_EQ(t->view().w, 1280 * 1.2);  // a jump shows at once
}

struct ShakeCase {
    const char* name;
    bool enabled;
    double before, strength, after;
};

TEST(CameraView, ShakesTakeTheLargerAndObeyTheSetting) {
    const ShakeCase cases[] = {
        {"a weaker shake during a stronger one", true, 20, 10, 20},
        {"a stronger shake takes over", true, 10, 20, 20},
        {"shaking switched off", false, 0, 20, 0},
        {"switched off leaves a running shake alone", false, 5, 20, 5},
    };
    TestGame t("steam");
    Camera& cam = *FindCamera(*t);
    // No frame is stepped in this loop, so the shake does not fall by itself, and each row sets
    // its own starting value.
    for (const ShakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Cfg(*t).rules.cfgShakeEnabled = c.enabled;
        cam.shake = c.before;
        game::CameraShake(*t, c.strength);
        EXPECT_DOUBLE_EQ(cam.shake, c.after);
    }
}

TEST(CameraView, ShakeFallsByOneAFrameWithinHalfItsStrength) {
    TestGame t("steam");
    t->step(1);
    Camera& cam = *FindCamera(*t);
    game::CameraShake(*t, 20);
    bool moved = false;
    // A shake of 20 reaches zero on frame 20; the two frames after that show that it stays there.
    for (int frame = 1; frame <= 22; ++frame) {
        t->step(1);
        // The resting corner is worked out afresh from the room and the view, so dx and dy hold
        // the shake's offset alone.
        const double left = t->roomWidth() * 0.5 - t->view().w * 0.5;
        const double top = t->roomHeight() * 0.5 - t->view().h * 0.5;
        const double expectShake = std::max(0, 20 - frame);
        EXPECT_DOUBLE_EQ(cam.shake, expectShake);
        const double dx = t->view().x - left, dy = t->view().y - top;
        EXPECT_GE(dx, 0);
        EXPECT_GE(dy, 0);
        // The limit uses the shake left after the frame: on frame 1 that is 19, so an offset may
        // be at most 9.5, which in whole pixels is 9.
        EXPECT_LE(dx, expectShake / 2);
        EXPECT_LE(dy, expectShake / 2);
        EXPECT_EQ(dx, std::floor(dx));  // whole pixels
        // A single frame may have no offset at all, so movement is only required once over the
        // whole run.
        if (dx > 0 || dy > 0) moved = true;
        if (expectShake == 0) {
            EXPECT_EQ(dx, 0);
            EXPECT_EQ(dy, 0);
            // The view must come back to its exact place and angle when the shake ends, not merely
            // close to it.
            EXPECT_EQ(t->view().angle, 0);
        }
    }
    EXPECT_TRUE(moved);
}

// Every frame of a strong shake, in the Forest and the City: the backdrop and the ground cover
// the view's edges (the room's black never shows at its right or bottom).
TEST(CameraView, AShakingViewNeverShowsTheRoomBehindTheLevel) {
    for (Level level : {Level::Forest, Level::City}) {
        SCOPED_TRACE(std::string(game::KindText(level)));
        TestGame t(testing_support::TestStart::Direct(Room::Game).atRoomSize());
        // The game started in the fight room before this choice was made, so the level is written
        // to both fields and the room is entered again.
        Cfg(*t).choice.level = Cfg(*t).choice.levelSoft = level;
        t->gotoRoom(RoomIndex(Room::Game));
        t->step(2);
        Camera& cam = *FindCamera(*t);
        engine::Renderer& r = t->renderer();
        const int w = 1280, h = 720;
        int blackRight = 0, blackBottom = 0;
        bool farRight = false, farDown = false;
        // Starting below zero lets the first frame be kept even when its offset is zero.
        double furthest = -1;
        constexpr int kFrames = 60;
        for (int frame = 0; frame < kFrames; ++frame) {
            // Each frame takes one off the shake, so it is set again before every step: 31 falls
            // to 30, which allows an offset of up to 15.
            cam.shake = 31;  // the strongest shake the fight asks for (30), held there
            t->step(1);
            const engine::View& v = t->view();
            const double dx = v.x - (t->roomWidth() * 0.5 - v.w * 0.5), dy = v.y - (t->roomHeight() * 0.5 - v.h * 0.5);
            // The reach is 15 pixels, so 14 counts as nearly all of it; the flags may be set on
            // different frames.
            farRight |= dx >= 14;
            farDown |= dy >= 14;
            auto black = [&](int x, int y) {
                const engine::Rgba p = r.readPixel(x, y);
                return p.r == 0 && p.g == 0 && p.b == 0;
            };
            // The view shifts only right and down, so the last column and last row are where a gap
            // would show. Every fourth pixel is read, 180 on the side and 320 along the bottom in
            // each frame.
            for (int y = 0; y < h; y += 4) blackRight += black(w - 1, y);
            for (int x = 0; x < w; x += 4) blackBottom += black(x, h - 1);
            // BB_SHAKE_PNG: a folder that keeps the frame shaken furthest, for a look.
            if (const char* keep = std::getenv("BB_SHAKE_PNG"); keep && dx + dy > furthest) {
                furthest = dx + dy;
                r.savePng(std::string(keep) + "/shake_" + std::string(game::KindText(level)) + ".png");
            }
        }
        // Without this check a view that hardly moved would also give zero black pixels and prove
        // nothing.
        EXPECT_TRUE(farRight && farDown) << "the shake never moved the view its whole reach";
        EXPECT_EQ(cam.ID, level);
        EXPECT_EQ(blackRight, 0);
        EXPECT_EQ(blackBottom, 0);
    }
}

// --- level looks ---

struct LookCase {
    Level id;
    const char* backdrop;
    const char* strip;
    const char* fill;  // nullptr: none
    // One expected depthFix serves two camera fields, the one for item drops and the one for enemy
    // deaths.
    double bgOffset, fgOffset, depthFix, fgPush;
    int bgHeight;
};

TEST(LevelLook, EachLevelSetsItsBackdropStripAndGround) {
    const LookCase cases[] = {
        {Level::Forest, "bg_forest_bg", "bg_forest_fg", nullptr, -192, -10, -1, 84, 848},
        {Level::City, "bg_city_bg", "bg_city_fg", nullptr, -192, 0, -1, 64, 848},
        {Level::PirateShip, "bg_pirates_bg", "bg_pirates_railing", "bg_pirates_fill", 0, 500, -9999, 64, 720},
    };
    TestGame t("steam");
    Camera& cam = *FindCamera(*t);
    const engine::Sprites& s = t->sprites();
    for (const LookCase& c : cases) {
        SCOPED_TRACE(game::KindText(c.id));
        // Every level after the ship, so that what the ship moves is seen to come back.
        game::LevelSet(*t, Level::City);
        // The ship leaves fgPush alone, so having the city directly before it gives a known 64,
        // whatever level the previous row ended on.
        game::LevelSet(*t, Level::PirateShip);
        game::LevelSet(*t, c.id);
        EXPECT_EQ(cam.ID, c.id);
        EXPECT_EQ(Cfg(*t).choice.levelSoft, c.id);
        EXPECT_EQ(cam.bg, s.find(c.backdrop));
        EXPECT_EQ(cam.bgFg, s.find(c.strip));
        // A level without a fill must reset the index to -1, or the ship's fill set just before
        // would remain.
        EXPECT_EQ(cam.bgFill, c.fill ? s.find(c.fill) : -1);
        // The comparison above would also pass if both sides were the same failed lookup; this
        // requires a sprite that was found.
        EXPECT_GE(cam.bg, 0);
        EXPECT_DOUBLE_EQ(cam.bgOffset, c.bgOffset);
        EXPECT_DOUBLE_EQ(cam.fgOffset, c.fgOffset);
        EXPECT_DOUBLE_EQ(cam.itemDropDepthFix, c.depthFix);
        EXPECT_DOUBLE_EQ(cam.enemyDeathDepthFix, c.depthFix);
        EXPECT_DOUBLE_EQ(cam.fgPush, c.fgPush);  // the ship keeps the city's push
        EXPECT_DOUBLE_EQ(cam.bgHeight, c.bgHeight);
        EXPECT_DOUBLE_EQ(game::G(*t).groundPos, 400);
        EXPECT_DOUBLE_EQ(game::G(*t).ground, 464);
        const bool ship = c.id == Level::PirateShip;
        // On land the foreground starts at 720 - 64 = 656 and drops land at 464 + 128 = 592. The
        // ship has both follow the view's bottom, with drops 12 below it, out of sight.
        EXPECT_DOUBLE_EQ(cam.foregroundTop, ship ? t->view().bottom() : 720 - 64);
        EXPECT_DOUBLE_EQ(cam.foregroundDropPos, ship ? t->view().bottom() + 12 : 464 + 128);
    }
    EXPECT_TRUE(t->log().contains("LEVEL SET: levelCity Save: false"));
}

TEST(LevelLook, CityPushesTheStripFurtherOnTouchEditionsAndTheMobileWeb) {
    {
        TestGame t("mobile");
        game::LevelSet(*t, Level::City);
        EXPECT_DOUBLE_EQ(FindCamera(*t)->fgPush, 84);
    }
    TestGame t("default");
    game::LevelSet(*t, Level::City);
    EXPECT_DOUBLE_EQ(FindCamera(*t)->fgPush, 64);
    // A web build in a phone's browser pushes it as the touch editions do.
    game::Cfg(*t).edition.mweb = true;
    // The flag was changed after the first call, so the level is set again to get the push for a
    // phone's browser.
    game::LevelSet(*t, Level::City);
    EXPECT_DOUBLE_EQ(FindCamera(*t)->fgPush, 84);
}

TEST(LevelLook, TitleRoomShowsTheForestWhateverLevelIsChosen) {
    TestGame t("steam");
    Config& cfg = Cfg(*t);
    // Both fields name the City, so a Forest on the title screen cannot have come from the
    // player's choice.
    cfg.choice.level = cfg.choice.levelSoft = Level::City;
    t->gotoRoom(RoomIndex(Room::Start));
    t->step(1);
    ASSERT_EQ(t->roomName(), "RoomStart");
    Camera& cam = *FindCamera(*t);
    EXPECT_EQ(cam.ID, game::Level::Forest);
    EXPECT_EQ(cam.bg, t->sprites().find("bg_forest_bg"));
    EXPECT_DOUBLE_EQ(cam.zoomTarget, 0.9);
    // The fight room shows the saved level, not the Forest the title showed.
    cfg.choice.level = Level::PirateShip;
    // The ship is unlocked before the fight room is entered, so a lock cannot affect which level
    // is shown.
    for (game::LevelRecord& r : cfg.choice.levelList)
        if (r.level == Level::PirateShip) r.locked = false;
    t->gotoRoom(RoomIndex(Room::Game));
    t->step(1);
    ASSERT_EQ(t->roomName(), "RoomGame");
    EXPECT_EQ(cam.ID, game::Level::PirateShip);
    EXPECT_DOUBLE_EQ(cam.deadZone[0], 164);
    EXPECT_DOUBLE_EQ(cam.deadZoneWidth[0], 180);
}

TEST(LevelLook, SplashShowsTheSplashBackdropOfTheEdition) {
    const char* editions[][2] = {{"steam", "bg_splash_color"}, {"lumbrix", "bg_splash_black"}};
    for (const auto& e : editions) {
        SCOPED_TRACE(e[0]);
        TestGame t(e[0]);
        // No frame is stepped: the backdrop must already be in place when the game has started.
        EXPECT_EQ(t->backdrop(), t->sprites().find(e[1]));
        EXPECT_GE(t->backdrop(), 0);
    }
}

// --- the cursor ---

struct CursorCase {
    const char* name;
    const char* edition;
    bool show;
    // devRecord sets two flags together, dev and record, so the table says nothing about either
    // one alone.
    bool mweb, devRecord;
    bool shown;
};

TEST(MouseCursor, ShowsTheHoofOnlyWhereAMouseIsUsed) {
    const CursorCase cases[] = {
        {"desktop, shown", "steam", true, false, false, true},
        {"desktop, hidden", "steam", false, false, false, false},
        {"touch edition", "mobile", true, false, false, false},
        {"console", "morrowmill", true, false, false, false},
        {"phone browser", "vistra", true, true, false, false},
        {"recording a developer build", "steam", true, false, true, false},
    };
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame t(c.edition);
        Cfg(*t).edition.mweb = c.mweb;
        Cfg(*t).edition.dev = Cfg(*t).edition.record = c.devRecord;
        // The argument is only a request; the edition and the flags set above decide whether the
        // cursor really shows.
        game::MouseCursorUpdate(*t, c.show);
        EXPECT_EQ(game::MouseCursorShown(*t), c.shown);
    }
}

// --- the title room on screen ---

engine::Rgba PixelOf(SDL_Surface* s, int x, int y) {
    // A null surface or a point outside it yields a default Rgba instead of a read past the
    // pixels.
    engine::Rgba out;
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return out;
    // The format of a loaded picture or sprite may vary, so it is converted to a known 32-bit
    // layout before the raw read. This copies the whole surface on every call, which is acceptable
    // for a handful of pixels.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return out;
    // Rows are stepped by pitch, in bytes, because a row may be padded beyond its width; each
    // pixel takes 4 bytes.
    const Uint32 p = *reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) + y * argb->pitch + x * 4);
    // Only the converted copy is freed; the surface passed in still belongs to the caller.
    SDL_FreeSurface(argb);
    // Alpha sits in the top byte and blue in the lowest: 0xFFF2C14E splits into 255, 242, 193 and
    // 78.
    out.a = static_cast<Uint8>(p >> 24);
    out.r = static_cast<Uint8>(p >> 16);
    out.g = static_cast<Uint8>(p >> 8);
    out.b = static_cast<Uint8>(p);
    return out;
}

// The subtraction is done in int, so a darker first colour gives a negative difference that abs
// can handle. The casts in the messages print numbers where a byte would print as a character.
void ExpectClose(engine::Rgba a, engine::Rgba b) {
    EXPECT_LE(std::abs(a.r - b.r), 24) << int(a.r) << " vs " << int(b.r);
    EXPECT_LE(std::abs(a.g - b.g), 24) << int(a.g) << " vs " << int(b.g);
    EXPECT_LE(std::abs(a.b - b.b), 24) << int(a.b) << " vs " << int(b.b);
}

TEST(TitleRoomPicture, ShowsTheForestBackdropUnderItsStrip) {
    TestGame t("steam");
    Cfg(*t).choice.levelSoft = Level::City;
    t->gotoRoom(RoomIndex(Room::Start));
    t->step(8);  // the zoom has settled on 0.9
    Camera& cam = *FindCamera(*t);
    // The pixel positions below are worked out from this view, so the test stops here if the zoom
    // is still easing. Going from 1 to 0.9 needs four frames, and eight were stepped.
    ASSERT_DOUBLE_EQ(cam.zoom, 0.9);
    const std::string path = (t.dir.path() / "title.png").string();
    ASSERT_TRUE(t->renderer().savePng(path));
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 1280);
    EXPECT_EQ(shot->h, 720);

    const engine::View& v = t->view();
    // Half a pixel is added to map the pixel's centre, not its edge, so rounding does not pick the
    // neighbouring sprite pixel.
    auto roomX = [&](int px) { return v.toRoomX(px + 0.5); };
    auto roomY = [&](int py) { return v.toRoomY(py + 0.5); };
    // These surfaces are owned by the sprites and must not be freed here, unlike the loaded
    // screenshot.
    SDL_Surface* backdrop = t->sprites().surface(t->sprites().find("bg_forest_bg"));
    SDL_Surface* strip = t->sprites().surface(t->sprites().find("bg_forest_fg"));
    ASSERT_NE(backdrop, nullptr);
    ASSERT_NE(strip, nullptr);

    // High up: the backdrop, drawn at (-20, its offset).
    const int bx = 960, by = 100;
    // Room coordinates become sprite coordinates by taking off the drawing position: minus -20
    // adds 20 columns, and the Forest's offset of -192 adds 192 rows.
    ExpectClose(PixelOf(shot, bx, by), PixelOf(backdrop, static_cast<int>(roomX(bx) + 20),
                                               static_cast<int>(roomY(by) - cam.bgOffset)));
    // At the bottom: the strip, pushed down in the title room.
    const double stripY = v.bottom() - 192 + cam.fgPush + 50;
    const int sx = 900, sy = 715;
    // A point above the strip would give a negative row, and PixelOf would return its default
    // colour, so the comparison would mean nothing.
    ASSERT_GT(roomY(sy), stripY);
    ExpectClose(PixelOf(shot, sx, sy),
                PixelOf(strip, static_cast<int>(roomX(sx)), static_cast<int>(roomY(sy) - stripY)));
    SDL_FreeSurface(shot);
}

}  // namespace

TEST(LevelLook, DropsAndDustFollowTheLevel) {
    testing_support::TestGame t("steam");
    engine::World& w = *t.game;
    t->step(1);
    game::GameParticles* p = game::FindParticles(w);
    ASSERT_NE(p, nullptr);
    // The drop types are read from the particles object at run time, so the table can only be
    // built after the null check. A drop of -1 means that the City has none.
    const struct {
        Level level;
        int drop;
        const char* dust;
    } rows[] = {{Level::Forest, p->leaves, "sprite_particle_dust"},
                {Level::City, -1, "sprite_particle_dust_city"},
                {Level::PirateShip, p->waterDrops, "sprite_particle_dust_city"}};  // the ship keeps the dust it had
    // The rows must stay in this order: the ship does not choose a dust, so its expected sprite is
    // the one left by the City.
    for (const auto& r : rows) {
        game::LevelSet(w, r.level);
        EXPECT_EQ(game::FindCamera(w)->foregroundDrop, r.drop) << game::KindText(r.level);
        // The dust type itself stays the same and a level swaps only its sprite, so the type is
        // looked up again after each change.
        EXPECT_EQ(p->manager.type(p->dust)->sprite, w.sprites().find(r.dust)) << game::KindText(r.level);
    }
}
