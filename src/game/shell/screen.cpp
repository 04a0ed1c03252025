#include "game/shell/screen.h"

namespace game {

void ScaleScreen(engine::World&) {}
void CameraZoom(engine::World&, double, bool) {}
void CameraShake(engine::World&, double) {}
void MouseCursorUpdate(engine::World&, bool) {}

}  // namespace game
