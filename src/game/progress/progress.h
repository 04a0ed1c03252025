#pragma once
// Saved progress: the save file, statistics, outfits and locks.
#include <string_view>

#include "engine/core/instance.h"
#include "engine/core/world.h"
#include "game/progress/locks.h"
#include "game/progress/skins.h"
#include "game/progress/user_content.h"
#include "game/progress/stats.h"

namespace game {

class Character;

// The save file: settings and counters that outlive a run.
inline constexpr const char* kSaveFile = "bristleSteam.ini";

// Reads [settings] and [stats] into Config and the globals; anything missing or unusable
// reads as its default, so a fresh or hand-broken file still gives a playable profile.
void IniReadData(engine::World& w);
// Writes the settings and counters; every other key and section of the file is kept.
void IniSaveData(engine::World& w);
// The sign-in answers ("gpsAutoLogin", "gpsAskTimes"), which IniSaveData leaves alone.
void IniSaveGpsSettings(engine::World& w);
// The older music and sound switches only ("music", "sounds"); nothing calls it yet.
void IniSaveSoundSettings(engine::World& w);
void AchievementsSetup(engine::World& w);
// Refreshes the "locked" flag of every level and outfit from its progress lock.
void GameCheckUnlocks(engine::World& w);
void SkinSetUnocked(engine::World& w, std::string_view id, bool value);
// Whether the save file remembers the outfit as unlocked (rewarded video, Christmas gift).
bool SkinIsUnlocked(engine::World& w, std::string_view id);

// Unlocks locally and tells the edition's store; the store hears unknown and repeated ids too.
void Achieve(engine::World& w, std::string_view id);
// Compares the statistics with the thresholds; `checkAll` looks at unlocked rows too.
void AchievementsCheck(engine::World& w, bool checkAll);
// The achievement widget of the room; none is built, so it does nothing.
void ShowAchievements(engine::World& w);
// Whether a fight's end offers the sign-in to the mobile game services: on Android, not
// signed in, and while the player's answers allow (no "no", fewer than two asks).
bool AchievementsCouldBeUsed(engine::World& w);
// The mobile service's overlays, while it works.
void SocialShowAchievements(engine::World& w);
void SocialShowLeaderboards(engine::World& w);
// The progress of the mobile achievement mirrors counting `stat`, to the debug log.
void AchievementMirrorsInc(engine::World& w, std::string_view stat, double amount);
// Every achievement record back to locked, and the save file's [achievements] zeroed.
void AchievementsClear(engine::World& w);
// The boards as the statistics fold calls them: they write what they were asked to the debug
// log ("ScoreUpload: lead_combo 49").
void ScoreUpload(engine::World& w, std::string_view board, double score);
// The board of Config's level and mode; empty for none.
std::string LeaderboardCurrent(engine::World& w);
void LeaderboardRequestCurrent(engine::World& w);
void SocialEvents(engine::World& w, const engine::AsyncEvent& event);

}  // namespace game
