/*
 * Passes each line of debug text straight to the world's own log.
 */
#include "game/shell/debug_log.h"

namespace game {

void Log(engine::World& w, std::string_view text) { w.log().line(text); }

}  // namespace game

namespace game {

void InstallCrashHandler(engine::World&) {}
void SendCrashLog(engine::World&) {}

}  // namespace game
