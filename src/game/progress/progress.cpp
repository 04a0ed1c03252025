#include "game/progress/progress.h"

namespace game {

void AchievementsSetup(engine::World&) {}
void SkinsInit(engine::World&) {}
void GameCheckUnlocks(engine::World&) {}
void SkinUnload(Player&) {}

}  // namespace game
