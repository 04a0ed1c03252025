#pragma once
// The input script of bb-headless: one event a line,
//   <frame> down <key code>      <frame> up <key code>
//   <frame> tap <x> <y>          (room coordinates; the finger lifts a frame later)
//   <frame> pad <button> <down|up>
// Blank lines and # comments are ignored. An event at frame F is seen by frame F
// (frames count from 0; the last frame a script may name is kMaxScriptFrame).
#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace bb_tools {

// Far beyond any run (about 500 years at 60 frames a second), and low enough that a tap's
// lift a frame later, or a runner adding frames to it, never overflows.
inline constexpr long long kMaxScriptFrame = 1'000'000'000'000;

struct InputEvent {
    enum class Kind { KeyDown, KeyUp, TapDown, TapUp, PadDown, PadUp } kind;
    long long frame = 0;
    int code = 0;
    double x = 0, y = 0;
};

struct InputScript {
    std::vector<InputEvent> events;  // sorted by frame, stable
};

// False with "line N: ..." in `error` on the first bad line.
bool ParseInputScript(const std::string& text, InputScript& out, std::string& error);
void Inject(engine::World& world, const InputEvent& e);

}  // namespace bb_tools
