#include "game/progress/progress.h"

namespace game {

void IniReadData(engine::World&) {}
void IniSaveData(engine::World&) {}
void AchievementsSetup(engine::World&) {}
void SkinsInit(engine::World&) {}
void GameCheckUnlocks(engine::World&) {}
void SkinSetUnocked(engine::World&, std::string_view, bool) {}
void SkinUnload(Player&) {}
void SocialEvents(engine::World&, const engine::AsyncEvent&) {}

}  // namespace game
