#pragma once
// Saved progress: the save file, statistics, outfits and locks.
#include <string_view>

#include "engine/core/instance.h"
#include "engine/core/world.h"

namespace game {

class Player;

// The save file: settings and counters that outlive a run.
inline constexpr const char* kSaveFile = "bristleSteam.ini";

// Reads [settings] and [stats] into Config and the globals; anything missing or unusable
// reads as its default, so a fresh or hand-broken file still gives a playable profile.
void IniReadData(engine::World& w);
// Writes the settings and counters; every other key and section of the file is kept.
void IniSaveData(engine::World& w);
// The sign-in answers ("gpsAutoLogin", "gpsAskTimes"), which IniSaveData leaves alone.
void IniSaveGpsSettings(engine::World& w);
void AchievementsSetup(engine::World& w);
void SkinsInit(engine::World& w);
void GameCheckUnlocks(engine::World& w);
void SkinSetUnocked(engine::World& w, std::string_view id, bool value);
// Whether the save file remembers the outfit as unlocked (rewarded video, Christmas gift).
bool SkinIsUnlocked(engine::World& w, std::string_view id);
void SkinUnload(Player& self);
// Outfits: whether one is locked (false for an id no outfit has), and dressing a fighter in
// it. The outfit table and its strips come with the progress issue; until then every outfit
// is the pig's own.
bool SkinIsLocked(engine::World& w, std::string_view id);
void SkinSet(Player& self, std::string_view id);

// The fight's run statistics (kept by FightStats; nothing happens without one).
void RunStatIncrease(engine::World& w, std::string_view key, double amount = 1);
void RunStatSet(engine::World& w, std::string_view key, double value);
double RunStatValue(engine::World& w, std::string_view key);
// Unlocks an achievement (the achievement table comes with the progress issue).
void Achieve(engine::World& w, std::string_view id);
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
