/*
 * Answers whether a direction or confirm was pressed, held or released, by trying keyboard rows
 * first and then a pad. The public key queries differ in the edge they ask for and in where the
 * scheme comes from, and all of them end in Translated, which walks the key table and then asks
 * PadDirection. Pad answers depend on the gamepad list and the canGamepad flag in Config, which
 * GamePadInitCheck rebuilds, so a pad connected later is not in the list until that runs again.
 * SwipeCheck stands apart: it turns touches straight into press flags on the fighter.
 */
#include "game/fighter/input_translation.h"

#include <cmath>
#include <string>

#include "game/base/Character.h"
#include "game/fighter/Player.h"
#include "game/base/game.h"
#include "game/progress/progress.h"
#include "game/base/Config.h"
#include "game/base/debug_log.h"

namespace game {

namespace {

// The question travels as a value, so one lookup path serves all three edges for keys and pads
// alike.
enum class Edge { Pressed, Held, Released };

// Which keys press which logical input, tagged with the one scheme that reads them;
// scheme 0 reads every row. Confirm is tagged 0, so schemes 1 to 5 never confirm.
struct KeyBinding {
    int scheme;
    int logical;
    int key;
};
constexpr int kKeypad2 = 98, kKeypad4 = 100, kKeypad5 = 101, kKeypad6 = 102, kKeypad8 = 104;
// Several rows may share a logical input and any one of them is enough: under SchemeWasd, KeyUp
// answers to W or Z.
constexpr KeyBinding kKeyBindings[] = {
    {SchemeArrows, KeyUp, engine::key::Up},
    {SchemeArrows, KeyDown, engine::key::Down},
    {SchemeArrows, KeyRight, engine::key::Right},
    {SchemeArrows, KeyLeft, engine::key::Left},
    // Z and Q too, for keyboards whose letters sit elsewhere.
    {SchemeWasd, KeyUp, 'W'},
    {SchemeWasd, KeyUp, 'Z'},
    {SchemeWasd, KeyDown, 'S'},
    {SchemeWasd, KeyRight, 'D'},
    {SchemeWasd, KeyLeft, 'A'},
    {SchemeWasd, KeyLeft, 'Q'},
    {SchemeNumpad, KeyUp, kKeypad8},
    {SchemeNumpad, KeyDown, kKeypad5},
    {SchemeNumpad, KeyDown, kKeypad2},
    {SchemeNumpad, KeyRight, kKeypad6},
    {SchemeNumpad, KeyLeft, kKeypad4},
    {SchemeAll, KeyConfirm, engine::key::Enter},
    {SchemeAll, KeyConfirm, engine::key::Space},
};

// Pad layouts: each direction is its layout button or the d-pad.
struct PadBinding {
    int logical;
    // Read when padScheme0 is "yxab"; otherwise shoulders is read. The same button can change
    // meaning between them: Face1 is down here and up there.
    int yxab;
    int shoulders;
    int dpad;
};
constexpr PadBinding kPadBindings[] = {
    {KeyUp, engine::pad::Face4, engine::pad::Face1, engine::pad::PadUp},
    {KeyDown, engine::pad::Face1, engine::pad::Face2, engine::pad::PadDown},
    {KeyLeft, engine::pad::Face3, engine::pad::ShoulderL, engine::pad::PadLeft},
    {KeyRight, engine::pad::Face2, engine::pad::ShoulderR, engine::pad::PadRight},
};

// Keeps raw codes such as 'W' from reaching mpInput or the tables.
bool IsLogicalKey(int key) {
    return key == KeyLeft || key == KeyUp || key == KeyRight || key == KeyDown || key == KeyConfirm;
}

bool KeyEdge(engine::Input& in, int code, Edge e) {
    switch (e) {
        case Edge::Pressed: return in.keyPressed(code);
        case Edge::Held: return in.keyDown(code);
        case Edge::Released: return in.keyReleased(code);
    }
    return false;
}

// The device behind Config.gamepad[index], or -1.
int PadDevice(engine::World& w, int index) {
    const Config* c = FindConfig(w);
    if (!c || index < 0 || index >= static_cast<int>(c->choice.gamepad.size())) return -1;
    return c->choice.gamepad[static_cast<std::size_t>(index)];
}

// Does not look at canGamepad, so the raw button queries depend only on the entry in the list. An
// empty entry is -1 and stops here.
bool PadEdge(engine::World& w, int button, int index, Edge e) {
    const int device = PadDevice(w, index);
    if (device < 0) return false;
    engine::Input& in = w.input();
    switch (e) {
        case Edge::Pressed: return in.padPressed(device, button);
        case Edge::Held: return in.padDown(device, button);
        case Edge::Released: return in.padReleased(device, button);
    }
    return false;
}

// Each direction has a single row, so the first match decides. Confirm has no row and ends at the
// final false.
bool PadDirection(engine::World& w, int key, int index, Edge e) {
    const Config* c = FindConfig(w);
    if (!c || !c->choice.canGamepad) return false;
    const bool yxab = c->choice.padScheme0 == "yxab";
    for (const PadBinding& b : kPadBindings) {
        if (b.logical != key) continue;
        return PadEdge(w, yxab ? b.yxab : b.shoulders, index, e) || PadEdge(w, b.dpad, index, e);
    }
    return false;
}

// The rooms where every fighter reads every key set.
bool AllSchemesRoom(engine::World& w) {
    const int room = w.room();
    return room == RoomIndex(Room::Game) || room == RoomIndex(Room::MiniGame) || room == RoomIndex(Room::Start);
}

bool Translated(engine::World& w, Character* self, int key, int scheme, Edge e) {
    if (!IsLogicalKey(key)) return false;
    // This comes before the scheme checks, so a fighter steered by the peer ignores `scheme` and
    // reads no local key or pad.
    if (self && !self->controllable) {
        // The peer's message carries presses only: a press also stands for "held" this
        // frame, and a release is never seen.
        return e == Edge::Released ? false : self->mpInput(key);
    }
    if (key == KeyConfirm && e != Edge::Pressed) return false;
    // A scheme outside 0 to 5 answers false instead of falling back to every key.
    if (scheme < SchemeAll || scheme > SchemeGamepad2) return false;

    engine::Input& in = w.input();
    for (const KeyBinding& b : kKeyBindings) {
        if (b.logical != key) continue;
        if (scheme != SchemeAll && b.scheme != scheme) continue;
        if (KeyEdge(in, b.key, e)) return true;
    }
    switch (scheme) {
        // Scheme 0 listens to the asker's own pad; menus keep the first.
        case SchemeAll: return PadDirection(w, key, self ? self->gamepadIndex : 0, e);
        // A pad scheme names its pad, whatever index the fighter was left with.
        case SchemeGamepad1: return PadDirection(w, key, 0, e);
        case SchemeGamepad2: return PadDirection(w, key, 1, e);
        // Schemes 1 to 3 have no pad. Schemes 4 and 5, in turn, match no keyboard row for a
        // direction, so the loop above finds nothing for them.
        default: return false;
    }
}

}  // namespace

// For a Player the slot's entry in Config decides, not the fighter's own scheme field. The room is
// read on every call, so entering a shared room changes the answer without touching Config.
int AskerScheme(engine::World& w, const Character* self) {
    if (!self) return SchemeAll;
    if (self->is<Player>()) return PlayerControls(w, static_cast<const Player*>(self)->ID);
    return AllSchemesRoom(w) ? SchemeAll : self->scheme;
}

// Unlike the held and released queries, a press uses the scheme it is handed. A caller that wants
// the fighter's own keys has to pass it, for example from AskerScheme.
bool KeyPressTranslated(engine::World& w, Character* self, int key, int scheme) {
    return Translated(w, self, key, scheme, Edge::Pressed);
}
bool KeyPressTranslated(engine::World& w, int key, int scheme) {
    return Translated(w, nullptr, key, scheme, Edge::Pressed);
}
bool KeyCheckTranslated(engine::World& w, Character* self, int key) {
    return Translated(w, self, key, AskerScheme(w, self), Edge::Held);
}
bool KeyCheckTranslated(engine::World& w, int key) { return Translated(w, nullptr, key, SchemeAll, Edge::Held); }
bool KeyReleaseTranslate(engine::World& w, Character* self, int key) {
    return Translated(w, self, key, AskerScheme(w, self), Edge::Released);
}
bool KeyReleaseTranslate(engine::World& w, int key) {
    return Translated(w, nullptr, key, SchemeAll, Edge::Released);
}

void GamePadInitCheck(Config& c) {
    engine::World& w = c.world();
    // Cleared before the web exit, so that path also leaves no pad behind.
    c.choice.gamepad.fill(-1);
    c.choice.canGamepad = false;
    // The portal editions run in a browser, where pads are not offered.
    if (c.edition.web) return;
    engine::Input& in = w.input();
    in.setDeadZone(c.choice.deadzone);
    std::size_t next = 0;
    for (int device = 0; device < engine::kMaxPads && next < c.choice.gamepad.size(); ++device) {
        if (!in.padConnected(device)) continue;
        // Connected pads are packed to the front: if only devices 1 and 3 are connected, the list
        // begins 1, 3 and index 1 means device 3.
        c.choice.gamepad[next++] = device;
        Log(w, "Gamepad connected: " + std::to_string(device));
    }
    c.choice.canGamepad = next > 0;
}

bool GamePadPressed(engine::World& w, int button, int index) { return PadEdge(w, button, index, Edge::Pressed); }
bool GamePadCheck(engine::World& w, int button, int index) { return PadEdge(w, button, index, Edge::Held); }
bool GamePadReleased(engine::World& w, int button, int index) { return PadEdge(w, button, index, Edge::Released); }

bool GamePadPressTranslated(engine::World& w, int key, int index) {
    return PadDirection(w, key, index, Edge::Pressed);
}
bool GamePadCheckTranslated(engine::World& w, int key, int index) { return PadDirection(w, key, index, Edge::Held); }
bool GamePadReleaseTranslated(engine::World& w, int key, int index) {
    return PadDirection(w, key, index, Edge::Released);
}

int PlayerControls(engine::World& w, int slot) {
    if (AllSchemesRoom(w)) return SchemeAll;
    const Config* c = FindConfig(w);
    // A slot without an entry reads everything rather than nothing.
    if (!c || slot < 0 || slot >= static_cast<int>(c->choice.schemes.size())) return SchemeAll;
    return c->choice.schemes[static_cast<std::size_t>(slot)];
}

bool SetPlayerControls(engine::World& w, int slot, int scheme) {
    Config* c = FindConfig(w);
    if (!c || slot < 0 || slot >= static_cast<int>(c->choice.schemes.size())) return false;
    // Both checks come before the first write, so a refused call leaves Config, fighters and the
    // save alone.
    if (scheme < SchemeAll || scheme > SchemeGamepad2) return false;
    c->choice.schemes[static_cast<std::size_t>(slot)] = scheme;
    w.with<Player>([&](Player& p) {
        if (p.ID != slot) return;
        p.scheme = scheme;
        // Keyboard schemes leave gamepadIndex as it was, and SchemeAll still reads that pad later.
        if (scheme == SchemeGamepad1) p.gamepadIndex = 0;
        if (scheme == SchemeGamepad2) p.gamepadIndex = 1;
        PlayerUpdateSchemeSprite(p);
    });
    IniSaveData(w);
    return true;
}

void SwipeCheck(Character& self) {
    engine::World& w = self.world();
    engine::Input& in = w.input();
    // A new touch takes over from the one being followed; if both start in the same frame, touch 0
    // wins.
    if (in.touchPressed(0)) {
        self.activeTouch = 0;
    } else if (in.touchPressed(1)) {
        self.activeTouch = 1;
    }
    if (self.activeTouch != 0 && self.activeTouch != 1) self.activeTouch = 0;
    const int t = self.activeTouch;
    const double x = w.touchRoomX(t), y = w.touchRoomY(t);

    // Every touch strikes toward its side first; a swipe may follow.
    if (in.touchPressed(t)) {
        // Rearms the swipe for this touch and records the height it is measured from.
        self.swipeFired = false;
        self.touch_y = y;
        // A touch exactly on the middle line counts as right.
        if (x < w.roomWidth() * 0.5) {
            self.leftPressed = true;
        } else {
            self.rightPressed = true;
        }
    }
    // Screen y grows downward: a finger that moved up leaves touch_y above zero.
    auto swipe = [&] {
        // From 300 to 270 gives 30, above the threshold of 18, so up is pressed; a move of exactly
        // 18 does nothing.
        const double moved = self.touch_y - y;
        if (std::abs(moved) <= kSwipeThreshold) return false;
        if (moved < 0) {
            self.downPressed = true;
        } else {
            self.upPressed = true;
        }
        return true;
    };
    // The swipeFired latch keeps a finger that goes on moving from pressing up or down every
    // frame.
    if (in.touchDown(t) && !self.swipeFired) {
        if (swipe()) self.swipeFired = true;
    } else if (in.touchReleased(t) && !self.swipeFired) {
        // A quick flick may end before any held frame passed the threshold.
        swipe();
        self.touch_y = 0;
    }
}

}  // namespace game
