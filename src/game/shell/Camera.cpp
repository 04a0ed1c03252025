#include "game/shell/Camera.h"

#include "game/game.h"

namespace game {

void Camera::onCreate() {
    persistent = true;
    depth = 100;
    Game::Of(world()).cameraHandle = handle();
    foreground = world().create<Foreground>(0, 0).handle();
}

void Camera::onRoomStart() {}
void Camera::onEndStep() {}

void Foreground::onCreate() {
    persistent = true;
    depth = -999;
}

void Foreground::onDraw() {}

}  // namespace game
