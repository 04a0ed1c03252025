#pragma once
// Saved progress: the save file, statistics, outfits and locks.
#include <string_view>

#include "engine/core/instance.h"
#include "engine/core/world.h"

namespace game {

class Player;

void IniReadData(engine::World& w);
void IniSaveData(engine::World& w);
void AchievementsSetup(engine::World& w);
void SkinsInit(engine::World& w);
void GameCheckUnlocks(engine::World& w);
void SkinSetUnocked(engine::World& w, std::string_view id, bool value);
void SkinUnload(Player& self);
void SocialEvents(engine::World& w, const engine::AsyncEvent& event);

class StatsManager : public engine::Instance {
    BB_OBJECT(StatsManager, engine::Instance)
    int bestKills = 0;
    void onCreate() override { persistent = true; }
};

class UserContent : public engine::Instance {
    BB_OBJECT(UserContent, engine::Instance)
    void onCreate() override { persistent = true; }
};

}  // namespace game
