/*
 * Turns SDL events into per-frame input state. handleSdlEvent translates an event and passes it to
 * an inject method, which only appends to queue_; beginFrame then replays the queue through apply,
 * and the query methods read the result. Tests can call the inject methods directly and take the
 * same path. Queries therefore change once per frame, except that clear() empties buttons and
 * queue at once. Controller handles are opened and closed immediately, while the matching connect
 * state travels through the queue.
 */
#include "engine/core/input.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The range tests rely on SDL numbering letters, digits, F1 to F12 and keypad 1 to 9
// consecutively, so an offset is enough: SDLK_c is 'A' + 2, or 67. SDL places keypad 0 after
// keypad 9, which is why it has its own case below. Left and right modifiers share one code, so
// the game cannot tell them apart.
int KeyCodeFromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return key::F1 + (k - SDLK_F1);
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return key::Numpad0 + 1 + (k - SDLK_KP_1);
    switch (k) {
        case SDLK_BACKSPACE: return key::Backspace;
        case SDLK_TAB: return key::Tab;
        case SDLK_RETURN: case SDLK_KP_ENTER: return key::Enter;
        case SDLK_LSHIFT: case SDLK_RSHIFT: return key::Shift;
        case SDLK_LCTRL: case SDLK_RCTRL: return key::Control;
        case SDLK_LALT: case SDLK_RALT: return key::Alt;
        case SDLK_ESCAPE: return key::Escape;
        case SDLK_SPACE: return key::Space;
        case SDLK_PAGEUP: return key::PageUp;
        case SDLK_PAGEDOWN: return key::PageDown;
        case SDLK_END: return key::End;
        case SDLK_HOME: return key::Home;
        case SDLK_LEFT: return key::Left;
        case SDLK_UP: return key::Up;
        case SDLK_RIGHT: return key::Right;
        case SDLK_DOWN: return key::Down;
        case SDLK_INSERT: return key::Insert;
        case SDLK_DELETE: return key::Delete;
        case SDLK_KP_0: return key::Numpad0;
        case SDLK_KP_MULTIPLY: return key::Multiply;
        case SDLK_KP_PLUS: return key::Add;
        case SDLK_KP_MINUS: return key::Subtract;
        case SDLK_KP_PERIOD: return key::Decimal;
        case SDLK_KP_DIVIDE: return key::Divide;
        default: return 0;
    }
}

// Returns 0 for buttons without a code; the caller tests for that and queues nothing. Triggers are
// missing here because SDL reports them as axes.
static int PadButtonFromSdl(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return pad::Face1;
        case SDL_CONTROLLER_BUTTON_B: return pad::Face2;
        case SDL_CONTROLLER_BUTTON_X: return pad::Face3;
        case SDL_CONTROLLER_BUTTON_Y: return pad::Face4;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return pad::ShoulderL;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return pad::ShoulderR;
        case SDL_CONTROLLER_BUTTON_BACK: return pad::Select;
        case SDL_CONTROLLER_BUTTON_START: return pad::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return pad::StickL;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return pad::StickR;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return pad::PadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return pad::PadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return pad::PadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return pad::PadRight;
        default: return 0;
    }
}

// Guards every index into the 512-bit key sets, since bitset's operator[] does no range check.
// Code 0 is refused because it means "no such key" in KeyCodeFromSdl.
static bool ValidKey(int code) { return code > 0 && code < 512; }
// Must hold before PadIndex is used: it subtracts kFirst, so valid buttons land on bits 0 to 15.
// The axis codes start just above kLast and are refused.
static bool ValidPad(int slot, int button) {
    return slot >= 0 && slot < kMaxPads && button >= pad::kFirst && button <= pad::kLast;
}

bool Input::keyDown(int code) const { return ValidKey(code) && keys_.held[code]; }
bool Input::keyPressed(int code) const { return ValidKey(code) && keys_.pressed[code]; }
bool Input::keyReleased(int code) const { return ValidKey(code) && keys_.released[code]; }

bool Input::padConnected(int slot) const { return slot >= 0 && slot < kMaxPads && padOn_[slot]; }
int Input::padCount() const { return static_cast<int>(std::count(padOn_.begin(), padOn_.end(), true)); }
bool Input::padDown(int slot, int b) const { return ValidPad(slot, b) && pads_[slot].held[PadIndex(b)]; }
bool Input::padPressed(int slot, int b) const { return ValidPad(slot, b) && pads_[slot].pressed[PadIndex(b)]; }
bool Input::padReleased(int slot, int b) const { return ValidPad(slot, b) && pads_[slot].released[PadIndex(b)]; }
bool Input::anyPadPressed() const {
    for (const auto& p : pads_)
        if (p.pressed.any()) return true;
    return false;
}

// Out-of-range slots and axis codes read as a centred stick. The four axis codes are consecutive,
// so subtracting AxisLH gives the column in axes_.
double Input::padAxis(int slot, int axis) const {
    const int i = axis - pad::AxisLH;
    if (slot < 0 || slot >= kMaxPads || i < 0 || i > 3) return 0;
    const double v = axes_[slot][i];
    if (std::abs(v) < deadZone_) return 0;
    // Rescale so the value still reaches 1 at the end of travel.
    const double sign = v < 0 ? -1 : 1;
    // With the dead zone at 0.25, a raw 0.625 gives 0.375 / 0.75 = 0.5, and a raw -1 gives -1.
    // Without the rescaling the value would jump from 0 straight to 0.25 at the edge of the zone.
    return sign * std::min(1.0, (std::abs(v) - deadZone_) / (1.0 - deadZone_));
}

// Button numbers index the bitsets directly, so bit 0 stays unused.
static bool ValidButton(int b) { return b >= 1 && b <= 3; }
bool Input::mouseDown(int b) const { return ValidButton(b) && mouse_.held[b]; }
bool Input::mousePressed(int b) const { return ValidButton(b) && mouse_.pressed[b]; }
bool Input::mouseReleased(int b) const { return ValidButton(b) && mouse_.released[b]; }

static bool ValidTouch(int d) { return d >= 0 && d < kMaxTouches; }
double Input::touchX(int d) const { return ValidTouch(d) ? touchXs_[d] : 0; }
double Input::touchY(int d) const { return ValidTouch(d) ? touchYs_[d] : 0; }
bool Input::touchDown(int d) const { return ValidTouch(d) && touch_.held[d]; }
bool Input::touchPressed(int d) const { return ValidTouch(d) && touch_.pressed[d]; }
bool Input::touchReleased(int d) const { return ValidTouch(d) && touch_.released[d]; }

// The inject methods store their arguments unchecked; apply drops events whose key, button, slot
// or device is out of range. The meaning of the a, b, x, y and down fields depends on the kind.
void Input::injectKey(int code, bool down) { queue_.push_back({Kind::Key, code, 0, 0, 0, down}); }
void Input::injectPadButton(int slot, int button, bool down) {
    queue_.push_back({Kind::PadButton, slot, button, 0, 0, down});
}
void Input::injectPadAxis(int slot, int axis, double value) {
    queue_.push_back({Kind::PadAxis, slot, axis, value, 0, false});
}
void Input::injectPadConnected(int slot, bool connected) {
    queue_.push_back({Kind::PadConnect, slot, 0, 0, 0, connected});
}
void Input::injectMouseMove(double x, double y) { queue_.push_back({Kind::MouseMove, 0, 0, x, y, false}); }
void Input::injectMouseButton(int button, bool down) {
    queue_.push_back({Kind::MouseButton, button, 0, 0, 0, down});
}
void Input::injectWheel(int steps) { queue_.push_back({Kind::Wheel, steps, 0, 0, 0, false}); }
void Input::injectTouch(int device, double x, double y, bool down) {
    queue_.push_back({Kind::Touch, device, 0, x, y, down});
}
void Input::injectAppPaused(bool paused) { queue_.push_back({Kind::AppPause, 0, 0, 0, 0, paused}); }

// Records an edge only when the held state really changes, so repeated downs or ups have no
// effect. A down and an up in the same frame leave held false with both pressed and released set,
// so a quick tap is still seen.
static void Press(std::bitset<512>& held, std::bitset<512>& pressed, std::bitset<512>& released, int i,
                  bool down) {
    if (down && !held[i]) {
        held[i] = true;
        pressed[i] = true;
    } else if (!down && held[i]) {
        held[i] = false;
        released[i] = true;
    }
}

void Input::apply(const Event& e) {
    switch (e.kind) {
        case Kind::Key:
            if (!ValidKey(e.a)) return;
            // Has to be tested before Press, which sets held and would hide that this is a new
            // press.
            if (e.down && !keys_.held[e.a]) {
                anyPressed_ = true;
                lastKey_ = e.a;
            }
            Press(keys_.held, keys_.pressed, keys_.released, e.a, e.down);
            break;
        case Kind::PadButton:
            if (!ValidPad(e.a, e.b)) return;
            // A button event alone marks the pad as connected, so injected input works without a
            // prior connect event.
            padOn_[e.a] = true;
            Press(pads_[e.a].held, pads_[e.a].pressed, pads_[e.a].released, PadIndex(e.b), e.down);
            break;
        case Kind::PadAxis: {
            const int i = e.b - pad::AxisLH;
            if (e.a < 0 || e.a >= kMaxPads || i < 0 || i > 3) return;
            // SDL axis values reach -32768, which divided by 32767 is slightly below -1.
            axes_[e.a][i] = std::clamp(e.x, -1.0, 1.0);
            break;
        }
        case Kind::PadConnect:
            if (e.a < 0 || e.a >= kMaxPads) return;
            padOn_[e.a] = e.down;
            if (!e.down) {
                // Resets held directly instead of going through Press, so unplugging a pad raises
                // no released edges.
                pads_[e.a].held.reset();
                axes_[e.a] = {};
            }
            break;
        case Kind::MouseMove:
            mouseX_ = e.x;
            mouseY_ = e.y;
            break;
        case Kind::MouseButton:
            if (!ValidButton(e.a)) return;
            Press(mouse_.held, mouse_.pressed, mouse_.released, e.a, e.down);
            break;
        case Kind::Wheel:
            // Adds up, because several wheel events may arrive within one frame: steps of 1, 1 and
            // -1 end as 1.
            wheelPending_ += e.a;
            break;
        case Kind::Touch:
            if (!ValidTouch(e.a)) return;
            touchXs_[e.a] = e.x;
            touchYs_[e.a] = e.y;
            Press(touch_.held, touch_.pressed, touch_.released, e.a, e.down);
            // The first finger also drives the mouse, as touch screens do.
            if (e.a == 0) {
                mouseX_ = e.x;
                mouseY_ = e.y;
                Press(mouse_.held, mouse_.pressed, mouse_.released, 1, e.down);
            }
            break;
        case Kind::AppPause:
            appPaused_ = e.down;
            break;
    }
}

// The edges of the last frame are wiped before the queue is replayed, so each pressed or released
// flag lasts exactly one frame; held bits carry over. The wheel total and anyHeld_ are taken after
// the loop because they depend on the whole queue.
void Input::beginFrame() {
    keys_.pressed.reset();
    keys_.released.reset();
    for (auto& p : pads_) {
        p.pressed.reset();
        p.released.reset();
    }
    mouse_.pressed.reset();
    mouse_.released.reset();
    touch_.pressed.reset();
    touch_.released.reset();
    anyPressed_ = false;
    wheelPending_ = 0;
    for (const auto& e : queue_) apply(e);
    queue_.clear();
    wheel_ = wheelPending_;
    anyHeld_ = keys_.held.any();
}

// Takes effect at once and also drops events still waiting in the queue. Pad connections, stick
// positions, pointer positions and lastKey_ are kept. A key still physically down then reads as up
// until it is pressed anew, since its auto-repeat events are ignored by handleSdlEvent, and
// letting go of it raises no released edge.
void Input::clear() {
    keys_ = {};
    for (auto& p : pads_) p = {};
    mouse_ = {};
    touch_ = {};
    anyHeld_ = anyPressed_ = false;
    queue_.clear();
}

void Input::handleSdlEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) return;
            if (int code = KeyCodeFromSdl(e.key.keysym.sym)) injectKey(code, e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
            // SDL can synthesise mouse events from touches. They are skipped because apply already
            // moves the mouse from finger 0, and taking both would feed the same touch twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            injectMouseMove(e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            const int b = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : 3;
            // Queued ahead of the button so the pointer stands where the click happened even if no
            // motion event came first.
            injectMouseMove(e.button.x, e.button.y);
            injectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL:
            injectWheel(e.wheel.y);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            openControllers();
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (int i = 0; i < kMaxPads; ++i) {
                // Removal, button and axis events identify the controller by instance id, which
                // stays the same while it is plugged in, so the slot is found by comparing ids.
                if (controllers_[i] && joystickIds_[i] == e.cdevice.which) {
                    SDL_GameControllerClose(controllers_[i]);
                    controllers_[i] = nullptr;
                    injectPadConnected(i, false);
                }
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            for (int i = 0; i < kMaxPads; ++i)
                if (controllers_[i] && joystickIds_[i] == e.cbutton.which)
                    if (int b = PadButtonFromSdl(e.cbutton.button))
                        injectPadButton(i, b, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            for (int i = 0; i < kMaxPads; ++i) {
                if (!controllers_[i] || joystickIds_[i] != e.caxis.which) continue;
                const double v = e.caxis.value / 32767.0;
                switch (e.caxis.axis) {
                    case SDL_CONTROLLER_AXIS_LEFTX: injectPadAxis(i, pad::AxisLH, v); break;
                    case SDL_CONTROLLER_AXIS_LEFTY: injectPadAxis(i, pad::AxisLV, v); break;
                    case SDL_CONTROLLER_AXIS_RIGHTX: injectPadAxis(i, pad::AxisRH, v); break;
                    case SDL_CONTROLLER_AXIS_RIGHTY: injectPadAxis(i, pad::AxisRV, v); break;
                    // Triggers act as the lower shoulder buttons.
                    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: injectPadButton(i, pad::ShoulderLB, v > 0.5); break;
                    // Trigger motion sends many events per pull, but Press ignores those that
                    // don't cross the halfway mark, so one pull gives one pressed edge.
                    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: injectPadButton(i, pad::ShoulderRB, v > 0.5); break;
                    default: break;
                }
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Normalised finger positions; the world scales them to the window.
            const int device = static_cast<int>(e.tfinger.fingerId % kMaxTouches);
            // Motion counts as down, which only updates the position of a finger already held. At
            // a width of 1280, an x of 0.5 becomes pixel 640.
            injectTouch(device, e.tfinger.x * winW_, e.tfinger.y * winH_, e.type != SDL_FINGERUP);
            break;
        }
        case SDL_APP_WILLENTERBACKGROUND:
            injectAppPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            injectAppPaused(false);
            break;
        default:
            break;
    }
}

// Rescans all joysticks, so it can be called repeatedly: those already open are recognised by
// instance id and skipped. The device index j is only good for this scan, hence the id is what
// gets stored. A new controller takes the lowest free slot, and with all kMaxPads slots taken it
// is ignored.
void Input::openControllers() {
    for (int j = 0; j < SDL_NumJoysticks(); ++j) {
        if (!SDL_IsGameController(j)) continue;
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(j);
        bool open = false;
        for (int i = 0; i < kMaxPads; ++i) open = open || (controllers_[i] && joystickIds_[i] == id);
        if (open) continue;
        for (int i = 0; i < kMaxPads; ++i) {
            if (controllers_[i]) continue;
            controllers_[i] = SDL_GameControllerOpen(j);
            if (controllers_[i]) {
                joystickIds_[i] = id;
                injectPadConnected(i, true);
            }
            // Leaves after one attempt, whether or not the open succeeded; otherwise the same
            // controller would be opened into every free slot.
            break;
        }
    }
}

// Nulling each handle makes a second call harmless and frees the slot for openControllers. No
// disconnect is queued, so padConnected keeps its last answer.
void Input::closeControllers() {
    for (auto& c : controllers_) {
        if (c) SDL_GameControllerClose(c);
        c = nullptr;
    }
}

}  // namespace engine
