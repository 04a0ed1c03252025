#include <gtest/gtest.h>

#include "engine/core/input.h"
#include "engine/core/world.h"
#include "support/world_fixture.h"

using namespace engine;

TEST(Keyboard, EdgesOverFrames) {
    Input in;
    in.injectKey(key::Left, true);
    in.beginFrame();
    EXPECT_TRUE(in.keyPressed(key::Left));
    EXPECT_TRUE(in.keyDown(key::Left));
    EXPECT_TRUE(in.anyKeyPressed());
    EXPECT_EQ(in.lastKey(), key::Left);
    in.beginFrame();  // still held, no new edge
    EXPECT_FALSE(in.keyPressed(key::Left));
    EXPECT_TRUE(in.keyDown(key::Left));
    in.injectKey(key::Left, true);  // a repeat while held is no new press
    in.beginFrame();
    EXPECT_FALSE(in.keyPressed(key::Left));
    in.injectKey(key::Left, false);
    in.beginFrame();
    EXPECT_TRUE(in.keyReleased(key::Left));
    EXPECT_FALSE(in.keyDown(key::Left));
    // A tap inside one frame shows both edges and leaves the key up.
    in.injectKey(key::Space, true);
    in.injectKey(key::Space, false);
    in.beginFrame();
    EXPECT_TRUE(in.keyPressed(key::Space));
    EXPECT_TRUE(in.keyReleased(key::Space));
    EXPECT_FALSE(in.keyDown(key::Space));
    // Clearing forgets held keys; out-of-range codes are ignored.
    in.injectKey('W', true);
    in.injectKey(100000, true);
    in.beginFrame();
    in.clear();
    EXPECT_FALSE(in.keyDown('W'));
    EXPECT_FALSE(in.keyDown(100000));
}

TEST(Keyboard, SdlKeysMapToClassicCodes) {
    const struct {
        SDL_Keycode sdl;
        int code;
    } table[] = {{SDLK_a, 65},       {SDLK_z, 90},          {SDLK_0, 48},     {SDLK_RETURN, 13},
                 {SDLK_KP_ENTER, 13}, {SDLK_ESCAPE, 27},    {SDLK_SPACE, 32}, {SDLK_LEFT, 37},
                 {SDLK_UP, 38},      {SDLK_RIGHT, 39},      {SDLK_DOWN, 40},  {SDLK_KP_0, 96},
                 {SDLK_KP_8, 104},   {SDLK_F1, 112},        {SDLK_F7, 118},   {SDLK_BACKSPACE, 8},
                 {SDLK_LSHIFT, 16},  {SDLK_RSHIFT, 16},     {SDLK_CAPSLOCK, 0}};
    for (const auto& t : table) EXPECT_EQ(KeyCodeFromSdl(t.sdl), t.code) << SDL_GetKeyName(t.sdl);
}

TEST(Gamepad, ButtonsAxesAndConnection) {
    Input in;
    EXPECT_EQ(in.padCount(), 0);
    in.injectPadConnected(1, true);
    in.injectPadButton(1, pad::Start, true);
    in.injectPadAxis(1, pad::AxisLH, -0.2);  // inside the dead zone
    in.injectPadAxis(1, pad::AxisLV, 1.0);
    in.beginFrame();
    EXPECT_EQ(in.padCount(), 1);
    EXPECT_TRUE(in.padPressed(1, pad::Start));
    EXPECT_FALSE(in.padPressed(0, pad::Start));
    EXPECT_TRUE(in.anyPadPressed());
    EXPECT_DOUBLE_EQ(in.padAxis(1, pad::AxisLH), 0);
    EXPECT_DOUBLE_EQ(in.padAxis(1, pad::AxisLV), 1);
    in.injectPadButton(1, pad::Start, false);
    in.beginFrame();
    EXPECT_TRUE(in.padReleased(1, pad::Start));
    EXPECT_FALSE(in.padDown(1, 99));  // not a pad button
    in.injectPadButton(1, pad::Face1, true);
    in.injectPadConnected(1, false);  // unplugged: nothing stays held
    in.beginFrame();
    EXPECT_FALSE(in.padConnected(1));
    EXPECT_FALSE(in.padDown(1, pad::Face1));
}

TEST(Pointer, TouchAndMouseInRoomCoordinatesUnderAZoomedView) {
    World w(testing_support::HeadlessOptions(640, 360));
    w.addRoom({"only", 1280, 720});
    w.start(0);
    // Zoomed in: a 320 x 180 part of the room around (500, 300) fills the 640 x 360 port.
    View& v = w.view();
    v.x = 340;
    v.y = 210;
    v.w = 320;
    v.h = 180;
    v.guiW = 640;
    v.guiH = 360;
    w.input().injectTouch(1, 320, 180, true);  // the port's centre
    w.input().injectMouseMove(0, 360);
    w.step(1);
    EXPECT_TRUE(w.input().touchPressed(1));
    EXPECT_DOUBLE_EQ(w.touchRoomX(1), 500);
    EXPECT_DOUBLE_EQ(w.touchRoomY(1), 300);
    EXPECT_DOUBLE_EQ(w.mouseRoomX(), 340);
    EXPECT_DOUBLE_EQ(w.mouseRoomY(), 390);
    EXPECT_DOUBLE_EQ(w.mouseGuiY(), 360);
    // The first finger also moves and presses the mouse, as on a touch screen.
    w.input().injectTouch(0, 100, 50, true);
    w.step(1);
    EXPECT_TRUE(w.input().mousePressed(1));
    EXPECT_DOUBLE_EQ(w.mouseRoomX(), 340 + 50);
    w.input().injectAppPaused(true);
    w.step(1);
    EXPECT_TRUE(w.input().appPaused());
}
