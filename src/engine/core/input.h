#pragma once
// Input devices as the game reads them: per-frame pressed / held / released edges under
// classic key codes (8 backspace, 13 enter, 16 shift, 27 escape, 32 space, 37-40 arrows,
// 48-57 digits, 65-90 letters as upper-case codes, 96-105 keypad digits, 112-123 F1-F12),
// gamepad buttons under their numbered codes, mouse and touches in window pixels.
// Events (from SDL or injected by a test) queue up and are applied at the start of the
// next frame, so one frame sees one consistent state.
#include <SDL.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

namespace engine {

namespace key {
inline constexpr int Backspace = 8, Tab = 9, Enter = 13, Shift = 16, Control = 17, Alt = 18, Escape = 27,
                     Space = 32, PageUp = 33, PageDown = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39,
                     Down = 40, Insert = 45, Delete = 46, Numpad0 = 96, Multiply = 106, Add = 107,
                     Subtract = 109, Decimal = 110, Divide = 111, F1 = 112, F7 = 118, F12 = 123;
}  // namespace key

namespace pad {
// Face buttons, shoulders, triggers, select/start, sticks, d-pad.
inline constexpr int Face1 = 32769, Face2 = 32770, Face3 = 32771, Face4 = 32772, ShoulderL = 32773,
                     ShoulderR = 32774, ShoulderLB = 32775, ShoulderRB = 32776, Select = 32777, Start = 32778,
                     StickL = 32779, StickR = 32780, PadUp = 32781, PadDown = 32782, PadLeft = 32783,
                     PadRight = 32784;
inline constexpr int AxisLH = 32785, AxisLV = 32786, AxisRH = 32787, AxisRV = 32788;
inline constexpr int kFirst = Face1, kLast = PadRight;
}  // namespace pad

inline constexpr int kMaxPads = 4;
inline constexpr int kMaxTouches = 2;

// SDL key to classic code (0 when the game has no code for it).
int KeyCodeFromSdl(SDL_Keycode k);

class Input {
public:
    // --- keyboard ---
    bool keyDown(int code) const;
    bool keyPressed(int code) const;
    bool keyReleased(int code) const;
    bool anyKeyDown() const { return anyHeld_; }
    bool anyKeyPressed() const { return anyPressed_; }
    int lastKey() const { return lastKey_; }

    // --- gamepads (slot 0..kMaxPads-1) ---
    bool padConnected(int slot) const;
    int padCount() const;
    bool padDown(int slot, int button) const;
    bool padPressed(int slot, int button) const;
    bool padReleased(int slot, int button) const;
    bool anyPadPressed() const;
    // -1..1, with the dead zone applied.
    double padAxis(int slot, int axis) const;
    void setDeadZone(double dz) { deadZone_ = dz; }

    // --- mouse and touch (device 0 is the mouse / first finger) in window pixels ---
    double mouseX() const { return mouseX_; }
    double mouseY() const { return mouseY_; }
    bool mouseDown(int button) const;      // 1 left, 2 middle, 3 right
    bool mousePressed(int button) const;
    bool mouseReleased(int button) const;
    int wheel() const { return wheel_; }   // steps this frame, up positive
    double touchX(int device) const;
    double touchY(int device) const;
    bool touchDown(int device) const;
    bool touchPressed(int device) const;
    bool touchReleased(int device) const;

    // The system put the application in the background.
    bool appPaused() const { return appPaused_; }

    // --- feeding ---
    void injectKey(int code, bool down);
    void injectPadButton(int slot, int button, bool down);
    void injectPadAxis(int slot, int axis, double value);
    void injectPadConnected(int slot, bool connected);
    void injectMouseMove(double x, double y);
    void injectMouseButton(int button, bool down);
    void injectWheel(int steps);
    void injectTouch(int device, double x, double y, bool down);
    void injectAppPaused(bool paused);
    // Translates one SDL event (keyboard, mouse, finger, controller, window focus).
    void handleSdlEvent(const SDL_Event& e);

    // Finger positions come normalised from SDL; they are scaled to this size.
    void setWindowSize(int w, int h) { winW_ = w; winH_ = h; }

    // Applies queued events: called by the world at the start of every frame.
    void beginFrame();
    // Forgets every held key and button (the game's "clear input").
    void clear();

    // Open game controllers, owned here (window builds).
    void openControllers();
    void closeControllers();

private:
    enum class Kind : std::uint8_t { Key, PadButton, PadAxis, PadConnect, MouseMove, MouseButton, Wheel, Touch, AppPause };
    struct Event {
        Kind kind;
        int a = 0, b = 0;
        double x = 0, y = 0;
        bool down = false;
    };
    struct Buttons {
        std::bitset<512> held, pressed, released;
    };
    static int PadIndex(int button) { return button - pad::kFirst; }
    void apply(const Event& e);

    std::vector<Event> queue_;
    Buttons keys_;
    std::array<Buttons, kMaxPads> pads_{};
    std::array<bool, kMaxPads> padOn_{};
    std::array<std::array<double, 4>, kMaxPads> axes_{};
    Buttons mouse_;
    Buttons touch_;
    std::array<double, kMaxTouches> touchXs_{}, touchYs_{};
    double mouseX_ = 0, mouseY_ = 0;
    int wheel_ = 0, wheelPending_ = 0;
    bool anyHeld_ = false, anyPressed_ = false;
    int lastKey_ = 0;
    bool appPaused_ = false;
    double deadZone_ = 0.25;
    int winW_ = 1280, winH_ = 720;
    std::array<SDL_GameController*, kMaxPads> controllers_{};
    std::array<SDL_JoystickID, kMaxPads> joystickIds_{};
};

}  // namespace engine
