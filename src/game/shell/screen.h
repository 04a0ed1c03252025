#pragma once
// Screen scaling, the camera's zoom and shake, and the mouse cursor.
#include "engine/core/world.h"

namespace game {

void ScaleScreen(engine::World& w);
void CameraZoom(engine::World& w, double target, bool now = false);
void CameraShake(engine::World& w, double strength);
void MouseCursorUpdate(engine::World& w, bool show);

}  // namespace game
