#pragma once
// The debug log and the crash report.
#include <string>
#include <string_view>

#include "engine/core/world.h"

namespace game {

// One line to the debug output.
void Log(engine::World& w, std::string_view text);

}  // namespace game

namespace game {

// The game's version: the crash text, the build text and analytics all show this one.
inline constexpr const char* kGameVersion = BB_VERSION;

// Installs the handler that turns an unhandled error into the crash report.
void InstallCrashHandler(engine::World& w);
// Sends a crash log left by the last run to analytics; deletes it once analytics took it.
void SendCrashLog(engine::World& w);

}  // namespace game
