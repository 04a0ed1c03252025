#include "game/enemies/Vehicle.h"

namespace game {

void Vehicle::onCreate() {
    Attack::onCreate();
    isVehicle = true;
}

}  // namespace game
