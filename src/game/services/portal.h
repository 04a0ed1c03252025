#pragma once
// The web portal's page bridge: the events the game sends the page, the one callback the
// page answers through, and the exit question of the touch main menu.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/world.h"
#include "game/base/kinds.h"

namespace game {

inline constexpr const char* kPortalCallback = "game_callback";
// The page's "resize" is taken only inside these bounds (pixels, each side).
inline constexpr double kPortalMinSide = 64, kPortalMaxSide = 8192;

void VistraInitCallbacks(engine::World& w);
// The page's only way in: a message type and, optionally, a JSON text.
void JsCallback(engine::World& w, const std::string& type, const std::optional<std::string>& json = std::nullopt);
// Portal edition: the mode waits for the page's break, which the page is told of; true when
// the caller must not start the mode itself. Elsewhere false.
bool ShowVistraPopup(engine::World& w, std::optional<Mode> mode);
void VistraStartBreak(engine::World& w);
void VistraTrackFirstPlay(engine::World& w);
// Sends the web page a game event ("gamePause", "gameResume", ...); nothing elsewhere.
void PortalGameEvent(engine::World& w, std::string_view name);
void MenuShowExitPopup(engine::World& w);

}  // namespace game
