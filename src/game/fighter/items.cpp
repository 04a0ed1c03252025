#include "game/fighter/items.h"

namespace game {

void ItemsInit(engine::World&) {}

}  // namespace game
