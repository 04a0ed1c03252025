#pragma once
// Statistics: the fight's run map, the lifetime totals with their file "stats.ini", the best
// scores per level and mode, and the end-of-fight fold of one into the others (locally, or
// into the desktop store's statistics, which are then the master copy).
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/world.h"
#include "game/base/kinds.h"

namespace game {

// Lifetime totals beside the save file.
inline constexpr const char* kStatsFile = "stats.ini";

using StatMap = std::map<std::string, double, std::less<>>;

// The lifetime totals every edition keeps, before the per-level kill keys.
inline constexpr std::string_view kTotalStatKeys[] = {
    "stat_total_hits",         "stat_fight_time",          "stat_projectile_kills",
    "stat_rocket_kills",       "stat_weapon_kills",        "stat_heads_knocked",
    "stat_hat_kills",          "stat_total_strikes",       "stat_head_kills",
    "stat_deaths",             "stat_deflected",           "stat_things_grabbed",
    "stat_environment_kills",  "stat_projectiles_dodged",  "stat_total_kills",
    "stat_killed_chainsaw_wolves", "stat_killed_granny_wolves", "stat_killed_rocket_wolves",
    "stat_killed_pogo_wolves", "stat_top_combo",           "stat_total_kills_finished",
};

// The fight's statistics at its start, in the order they are made.
inline constexpr std::string_view kRunStatKeys[] = {
    "stat_kills",              "stat_total_hits",         "stat_fight_time",
    "stat_projectile_kills",   "stat_rocket_kills",       "stat_weapon_kills",
    "stat_heads_knocked",      "stat_hat_kills",          "stat_total_strikes",
    "stat_head_kills",         "stat_deaths",             "stat_total_kills",
    "stat_deflected",          "stat_things_grabbed",     "stat_environment_kills",
    "stat_projectiles_dodged", "stat_total_kills_finished", "stat_best_time",
    "stat_top_combo",          "stat_baskethat",          "stat_hedgehogs",
    "stat_bloon_time",         "stat_hugs",               "stat_killed_chainsaw_wolves",
    "stat_killed_granny_wolves", "stat_killed_rocket_wolves", "stat_killed_pogo_wolves",
};

// Older achievement flags kept in "stats.ini" [achievements], with their English names.
struct OldAchievement {
    std::string_view id, name;
};
inline constexpr OldAchievement kOldAchievements[] = {
    {"a_fight_50", "50 kills"},         {"a_fight_100", "100 kills"},
    {"a_fight_150", "150 kills"},       {"a_fight_200", "200 kills"},
    {"a_bloons", "Bloon Popper"},       {"a_wolf_skewer", "Wofl Skeewer"},
    {"a_get_humped", "Forbidden Love"}, {"a_basket_hat", "Fashion Police"},
    {"a_1hp_25", "Hard Bacon"},         {"a_1hp_50", "Hardest Bacon"},
    {"a_rocket_bender", "Rocket Bender"}, {"a_banner_click", "Curious Pig"},
    {"a_skateboard", "No skating!"},    {"a_shield_knock", "Shield Knocker"},
    {"a_light_up", "Light them up!"},   {"a_wrecking_ball", "Wrecking Balls"},
};

// The levels of this edition's level table, in table order.
std::vector<Level> LevelsOfTable(engine::World& w);

// The one persistent holder of the lifetime totals and the best scores.
class StatsManager : public engine::Instance {
    BB_OBJECT(StatsManager, engine::Instance)
    StatMap total;       // TotalStatMap
    StatMap bestScores;  // BestScoreMap
    bool statsLoaded = false;
    bool statsSaved = false;
    double bestCurrent = 0;
    std::string bestCurrentStr = "--:--";
    int bestKills = 0;
    int totalKills = 0;
    std::map<std::string, int, std::less<>> achieves;
    std::map<std::string, std::string, std::less<>> translates;

    // What this fight has already folded into the totals, so that a second save in the same
    // fight (a game over after a revive, a restart from its pause menu) adds only what was
    // counted since. Kept against the fight's FightStats, so a new fight starts from nothing.
    engine::Handle foldedFight = engine::noone;
    StatMap folded;
    int foldedKills = 0;       // the fight's kills already added to the store's lifetime kills
    bool timeRecorded = false; // the fight's finished time was stored and posted
    bool scoreSent = false;    // the lifetime kills went to the store this run (its boards read it)
    bool folderNoticeShown = false;  // where progress goes, told once at the first title room

    static constexpr int kStoreAlarm = 0;  // the title room's look at the store's statistics

    void onCreate() override;
    void onRoomStart() override;
    void onAlarm(int index) override;
};

// The fight's statistics (kept by FightStats; nothing happens without one).
void RunStatIncrease(engine::World& w, std::string_view key, double amount = 1);
void RunStatSet(engine::World& w, std::string_view key, double value);
double RunStatValue(engine::World& w, std::string_view key);
// Fills a fresh run map with every run key at 0 and one kill key per level.
void RunStatsReset(engine::World& w, StatMap& run);
// The death steps of the game over: one death, and the fight's kills as its finished kills
// and as "stat_kills" (set, not added: a second game over after a revive counts the fight's
// kills once).
void RunStatsRecordDeath(engine::World& w);

// The lifetime total; nullopt for a key the totals do not keep; 0 without StatsManager.
std::optional<double> TotalStatValue(engine::World& w, std::string_view key);
std::string LevelStatKey(Level level, std::string_view word);

// Best scores. Missing arguments come from Config's level, mode and difficulty.
std::string BestScoreKey(engine::World& w, std::optional<Level> level = {}, std::optional<Mode> mode = {},
                         std::optional<Difficulty> difficulty = {});
double BestScore(engine::World& w);
double BestScore(engine::World& w, std::string_view key);
double BestScoreFromIni(engine::World& w, std::string_view key);
void BestScoreSet(engine::World& w, std::string_view key, double value);
std::string BestScoreString(double value, Mode mode);
// The store's best-score statistic of a level and mode ("NONE" for a mode without one).
std::string SteamBestStatKey(engine::World& w);
std::string SteamBestStatKey(Level level, Mode mode);

// The game over's best score.
void SaveBestScoreStat(engine::World& w);
// A timed run won with the pig standing, its time the stored best (a tie or a new best); read
// after SaveBestScoreStat.
bool RaceTimeIsBest(engine::World& w);
// The end-of-fight save on every edition; true when a fold was done.
bool SaveSteamStats(engine::World& w, bool dead);
// The local fold into "stats.ini"; false without a fight.
bool SaveNonSteamStats(engine::World& w, bool dead);
// Copies the store's statistics into the totals (the store edition with the store ready).
void LoadSteamStats(engine::World& w);
// The statistics clear: lifetime totals, best scores and (with the flag) achievement records.
void ClearSteamStats(engine::World& w, bool withAchievements);

// The run clock of the fight in milliseconds, 0 without one.
double RunTimeMs(engine::World& w);

}  // namespace game
