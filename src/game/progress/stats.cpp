#include "game/progress/stats.h"

#include <cmath>
#include <set>
#include <string>

#include "engine/data/ini.h"
#include "game/base/Character.h"
#include "game/base/fight_records.h"
#include "game/base/game.h"
#include "game/interface/PopMessage.h"
#include "game/interface/menus.h"
#include "game/progress/locks.h"
#include "game/progress/progress.h"
#include "game/progress/progress_files.h"
#include "game/base/Config.h"
#include "game/base/debug_log.h"
#include "game/base/GameControl.h"
#include "game/base/release.h"
#include "game/base/kinds.h"
#include "game/base/time_format.h"

namespace game {

namespace {

constexpr Mode kHundred = Mode::PigVs100Beta;
// The modes a best score can be kept for.
constexpr Mode kBestModes[] = {Mode::Classic, Mode::OneHp, Mode::PigVs100Beta, Mode::TimeAttack, Mode::WolfBall};
constexpr std::string_view kHundredBoard = "lead_pigvs100_201902";
// Amounts this large in one fight are a broken counter, not play.
constexpr double kFoldLimit = 99999;
// A stored total or best above this is a hand edit or a broken file.
constexpr double kStoredLimit = 1e12;

platform::Store& StoreOf(engine::World& w) { return *Game::Of(w).services.store; }

// The store is the master copy of the statistics and ready to take them.
bool StoreFolds(engine::World& w) {
    StatsManager* s = w.first<StatsManager>();
    return Steam(w) && s && s->statsLoaded;
}

// The desktop-store edition with its store flag, once the store's statistics were taken in
// (and the local bests merged into them): best scores come from the store.
bool StoreBests(engine::World& w) {
    const Config& c = Cfg(w);
    const StatsManager* s = w.first<StatsManager>();
    return c.edition.release == "steam" && c.services.steam && s && s->statsLoaded;
}

double StoreStat(engine::World& w, std::string_view name) {
    return static_cast<double>(StoreOf(w).statInt(std::string(name)));
}

void StoreSet(engine::World& w, std::string_view name, double value) {
    StoreOf(w).setStatInt(std::string(name), static_cast<std::int64_t>(std::llround(value)));
}

// A total as it may be stored: what grows past the stored limit stays at it, as a larger
// number would read back as 0.
double Capped(double total) { return std::min(total, kStoredLimit); }

bool FighterAlive(engine::World& w) {
    const Character* p = FirstFighter(w);
    return p && !p->dead;
}

// A hundred-enemy run that reached its end: the game over came with the pig standing.
bool RunFinished(engine::World& w, bool dead) {
    return !dead && GameStateIs(w, GameState::Over) && FighterAlive(w);
}

// A stored number: finite, not negative, not absurd; anything else reads as 0.
double StoredNumber(engine::World& w, const engine::IniFile& ini, std::string_view section, std::string_view key) {
    if (!ini.keyExists(section, key)) return 0;
    const std::string raw = ini.readString(section, key, "0");
    const auto v = engine::ParseIniReal(raw);
    if (v && std::isfinite(*v) && *v >= 0 && *v <= kStoredLimit) return *v;
    Log(w, "stats: [" + std::string(section) + "] " + std::string(key) + " is not usable; using 0");
    return 0;
}

// The fight's amounts not yet folded into the totals, with the chosen level's kill key set
// to the fight's kills. The fold state follows the fight: a new FightStats starts it afresh.
StatMap Unfolded(engine::World& w, StatsManager& s, FightStats& f) {
    if (!(s.foldedFight == f.handle())) {
        s.foldedFight = f.handle();
        s.folded.clear();
        s.foldedKills = 0;
        s.timeRecorded = false;
    }
    StatMap copy = f.runStats;
    copy[LevelStatKey(Cfg(w).choice.level, "kills")] = G(w).kills;
    for (auto& [key, amount] : copy) {
        if (key == "stat_top_combo") continue;  // a maximum, not a sum
        if (const auto it = s.folded.find(key); it != s.folded.end()) amount -= it->second;
    }
    return copy;
}

// The amount of a key worth folding: a number above 0, rounded; 0 for anything else.
double FoldAmount(const StatMap& copy, std::string_view key) {
    const auto it = copy.find(key);
    if (it == copy.end() || !std::isfinite(it->second) || it->second <= 0) return 0;
    const double r = std::round(it->second);
    return r > 0 && r < kFoldLimit ? r : 0;
}

void KillAchievements(engine::World& w) {
    const int kills = G(w).kills;
    const Config& c = Cfg(w);
    struct Step {
        std::string_view id;
        int at;
    };
    for (const Step s : {Step{"a_fight_50", 50}, {"a_fight_100", 100}, {"a_fight_150", 150}, {"a_fight_200", 200}})
        if (kills >= s.at) Achieve(w, s.id);
    if (c.choice.level == Level::City)
        for (const Step s : {Step{"a_city_kills_50", 50}, {"a_city_kills_100", 100}})
            if (kills >= s.at) Achieve(w, s.id);
    if (c.choice.mode == Mode::OneHp)
        for (const Step s : {Step{"a_1hp_25", 25}, {"a_1hp_50", 50}})
            if (kills >= s.at) Achieve(w, s.id);
}

// The local fold. After the store fold, `advanced` names the totals that fold moved: they are
// written as they stand instead of being added to again.
bool LocalFold(engine::World& w, bool dead, const std::set<std::string>* advanced) {
    StatsManager* s = w.first<StatsManager>();
    FightStats* f = w.first<FightStats>();
    if (!s || !f) return false;
    Config& c = Cfg(w);
    const int kills = G(w).kills;
    StatMap copy = Unfolded(w, *s, *f);
    const double bestCombo = s->total["stat_top_combo"];

    engine::IniFile ini(w.files());
    ProgressOpen(w, ini, kStatsFile);
    for (auto& [key, total] : s->total) {
        if (advanced) {
            if (advanced->count(key)) ini.writeReal("total", key, total);
            continue;
        }
        if (key == "stat_top_combo") continue;
        const double amount = FoldAmount(copy, key);
        if (amount == 0) continue;
        total = Capped(total + amount);
        s->folded[key] += amount;
        ini.writeReal("total", key, total);
    }

    AchievementsCheck(w, true);

    if (c.choice.mode == kHundred) {
        // Only a finished run has a time; kills are never posted to the time board.
        const double t = RunTimeMs(w);
        if (RunFinished(w, dead) && t > 0 && !s->timeRecorded) {
            ScoreUpload(w, kHundredBoard, t);
            s->timeRecorded = true;
        } else {
            LeaderboardRequestCurrent(w);
        }
    } else if (kills > 0) {
        ScoreUpload(w, LeaderboardCurrent(w), kills);
    } else {
        LeaderboardRequestCurrent(w);
    }

    for (const auto& [key, amount] : copy)
        if (key != "stat_top_combo" && std::isfinite(amount) && amount > 0) AchievementMirrorsInc(w, key, amount);

    const auto combo = copy.find("stat_top_combo");
    const double c2 = combo != copy.end() && std::isfinite(combo->second) ? std::round(combo->second) : 0;
    if (c2 > bestCombo) {
        ScoreUpload(w, "lead_combo", c2);
        s->total["stat_top_combo"] = c2;
        ini.writeReal("total", "stat_top_combo", c2);
        if (c2 >= 50) Achieve(w, "50combo");
    }

    if (dead) {
        KillAchievements(w);
        if (!c.rules.saveTimeScore && kills > BestScore(w)) BestScoreSet(w, BestScoreKey(w), kills);
    }
    ProgressClose(w, ini, "SaveNonSteamStats");
    return true;
}

// The store fold: the store's statistics are the totals' master copy.
bool StoreFold(engine::World& w, bool dead) {
    StatsManager* s = w.first<StatsManager>();
    FightStats* f = w.first<FightStats>();
    if (!s || !f) return false;
    Config& c = Cfg(w);
    platform::Store& store = StoreOf(w);
    const int kills = G(w).kills;
    StatMap copy = Unfolded(w, *s, *f);
    const double storeCombo = std::round(StoreStat(w, "stat_top_combo"));
    const double storeKills = std::round(StoreStat(w, "stat_total_kills"));
    std::set<std::string> advanced;

    for (auto& [key, total] : s->total) {
        if (key == "stat_top_combo" || key == "stat_total_kills") continue;
        if (!store.hasStat(key)) continue;
        const double amount = FoldAmount(copy, key);
        if (amount == 0) continue;
        total = Capped(StoreStat(w, key) + amount);
        s->folded[key] += amount;
        Log(w, "Publish: " + key + ": " + engine::FormatIniReal(total));
        StoreSet(w, key, total);
        advanced.insert(key);
    }

    const auto combo = copy.find("stat_top_combo");
    const double runCombo = combo != copy.end() && std::isfinite(combo->second) ? std::round(combo->second) : 0;
    if (runCombo > storeCombo) {
        StoreSet(w, "stat_top_combo", runCombo);
        s->total["stat_top_combo"] = runCombo;
        advanced.insert("stat_top_combo");
    }

    // The fight's kills not yet added: a second save in the same fight adds only the rest.
    const int newKills = kills - s->foldedKills;
    double newTotal = 0;
    if (storeKills >= 0 && newKills > 0 && newKills < kFoldLimit) {
        s->scoreSent = true;
        newTotal = Capped(storeKills + newKills);
        s->foldedKills += newKills;
        if (newTotal > 0) {
            s->total["stat_total_kills"] = newTotal;
            StoreSet(w, "stat_total_kills", newTotal);
            advanced.insert("stat_total_kills");
        }
    }

    if (dead) {
        const std::string bestStat = SteamBestStatKey(w);
        if (!c.rules.saveTimeScore && bestStat != "NONE" && kills > StoreStat(w, bestStat)) {
            StoreSet(w, bestStat, kills);
            BestScoreSet(w, BestScoreKey(w), kills);
        }
        KillAchievements(w);
        if (runCombo > 4) ScoreUpload(w, "lead_combo", runCombo);
        const std::string board = LeaderboardCurrent(w);
        if (kills > 9 && c.choice.mode != kHundred && board != kHundredBoard) ScoreUpload(w, board, kills);
    } else if (c.choice.mode == kHundred) {
        const double t = RunTimeMs(w);
        if (RunFinished(w, dead) && t > 0 && !s->timeRecorded) {
            const std::string bestStat = SteamBestStatKey(w);
            const double storeBest = StoreStat(w, bestStat);
            if (storeBest <= 0 || t < storeBest) {
                StoreSet(w, bestStat, t);
                BestScoreSet(w, BestScoreKey(w), t);
            }
            ScoreUpload(w, kHundredBoard, t);
            s->timeRecorded = true;
        }
    }
    if (newTotal > 0) ScoreUpload(w, "lead_total_kills", newTotal);
    store.storeStats();

    return LocalFold(w, dead, &advanced);
}

// The save file's best of every level and mode against the store's: the better one stands
// in both (more kills; for a time the shorter one, 0 being none).
void MergeBestsIntoStore(engine::World& w, StatsManager& s, bool& raised) {
    std::vector<Level> levels = LevelsOfTable(w);
    if (levels.empty()) levels = {Cfg(w).choice.level};
    std::set<std::string> seen;
    for (const Level level : levels)
        for (const Mode mode : kBestModes) {
            const std::string stat = SteamBestStatKey(level, mode);
            const std::string key = BestScoreKey(w, level, mode);
            if (stat == "NONE" || !seen.insert(key).second) continue;
            const auto cached = s.bestScores.find(key);
            const double local = cached != s.bestScores.end() ? cached->second : BestScoreFromIni(w, key);
            const double store = StoreStat(w, stat);
            const bool localBetter = mode == kHundred ? local > 0 && (store <= 0 || local < store) : local > store;
            if (localBetter) {
                StoreSet(w, stat, local);
                raised = true;
            } else if (store > 0) {
                s.bestScores[key] = store;
            }
        }
}

}  // namespace

std::vector<Level> LevelsOfTable(engine::World& w) {
    std::vector<Level> levels;
    for (const LevelRecord& l : Cfg(w).choice.levelList) levels.push_back(l.level);
    return levels;
}

// --- StatsManager ---

void StatsManager::onCreate() {
    engine::World& w = world();
    persistent = true;
    for (std::string_view key : kTotalStatKeys) total[std::string(key)] = 0;
    for (const Level level : LevelsOfTable(w)) total[LevelStatKey(level, "kills")] = 0;
    for (const OldAchievement& a : kOldAchievements) {
        achieves[std::string(a.id)] = 0;
        translates[std::string(a.id)] = std::string(a.name);
    }
    engine::IniFile ini(w.files());
    ProgressOpen(w, ini, kStatsFile);
    for (auto& [key, value] : total) value = std::round(StoredNumber(w, ini, "total", key));
    for (auto& [id, flag] : achieves) flag = StoredNumber(w, ini, "achievements", id) == 1 ? 1 : 0;
    ini.close();  // read only: nothing is written
}

void StatsManager::onRoomStart() {
    engine::World& w = world();
    statsSaved = false;
    bestCurrent = BestScore(w);
    bestCurrentStr = BestScoreString(bestCurrent, Cfg(w).choice.mode);
    if (w.room() != RoomIndex(Room::Start)) return;
    alarm[kStoreAlarm] = 2;
    // Progress that goes to a folder the player did not choose, or nowhere, is told on screen
    // once, long enough to read, with the folder's name as it is.
    const engine::DataFolder& folder = w.dataFolder();
    if (!folderNoticeShown && !folder.headline.empty()) {
        folderNoticeShown = true;
        PopMessage& m = ShowMessage(w, folder.headline);
        m.text = folder.headline + "\n" + folder.reason;
        m.fullScale = 0.45;
        m.duration = 360;
        m.vSpeed = 0;
    }
}

void StatsManager::onAlarm(int index) {
    engine::World& w = world();
    if (index != kStoreAlarm) return;
    if (Steam(w) && !statsLoaded) {
        LoadSteamStats(w);
        GameCheckUnlocks(w);
    }
}

// --- run statistics ---

void RunStatIncrease(engine::World& w, std::string_view key, double amount) {
    if (FightStats* s = w.first<FightStats>()) s->runStats[std::string(key)] += amount;
}

void RunStatSet(engine::World& w, std::string_view key, double value) {
    if (FightStats* s = w.first<FightStats>()) s->runStats[std::string(key)] = value;
}

double RunStatValue(engine::World& w, std::string_view key) {
    FightStats* s = w.first<FightStats>();
    if (!s) return 0;
    auto it = s->runStats.find(key);
    if (it == s->runStats.end()) {
        Log(w, "UNDEFINED: " + std::string(key));
        return 0;
    }
    return it->second;
}

void RunStatsReset(engine::World& w, StatMap& run) {
    run.clear();
    for (std::string_view key : kRunStatKeys) run[std::string(key)] = 0;
    for (const Level level : LevelsOfTable(w)) run[LevelStatKey(level, "kills")] = 0;
}

void RunStatsRecordDeath(engine::World& w) {
    const int kills = G(w).kills;
    RunStatIncrease(w, "stat_deaths", 1);
    RunStatSet(w, "stat_total_kills_finished", kills);
    RunStatSet(w, "stat_kills", kills);
}

// --- totals ---

std::optional<double> TotalStatValue(engine::World& w, std::string_view key) {
    StatsManager* s = w.first<StatsManager>();
    if (!s) return 0.0;
    const auto it = s->total.find(key);
    if (it == s->total.end()) return std::nullopt;
    return it->second;
}

std::string LevelStatKey(Level level, std::string_view word) {
    return "stat_" + std::string(KindText(level)) + "_" + std::string(word);
}

// --- best scores ---

std::string BestScoreKey(engine::World& w, std::optional<Level> level, std::optional<Mode> mode,
                         std::optional<Difficulty> difficulty) {
    const Config& c = Cfg(w);
    const Mode m = mode.value_or(c.choice.mode);
    if (m == kHundred)
        return "best_" + std::string(KindText(m)) + "_" + std::string(KindText(difficulty.value_or(c.choice.difficulty)));
    return "best_" + std::string(KindText(level.value_or(c.choice.level))) + "_" + std::string(KindText(m));
}

double BestScore(engine::World& w) { return BestScore(w, BestScoreKey(w)); }

double BestScore(engine::World& w, std::string_view key) {
    if (StoreBests(w)) {
        // The store statistic of the key's own level and mode, so every mode card reads its
        // own best and not the current mode's.
        const Config& c = Cfg(w);
        std::vector<Level> levels = LevelsOfTable(w);
        if (levels.empty()) levels = {c.choice.level};
        for (const Level level : levels)
            for (const Mode mode : kBestModes)
                if (BestScoreKey(w, level, mode) == key) {
                    const std::string stat = SteamBestStatKey(level, mode);
                    return stat == "NONE" ? 0 : StoreStat(w, stat);
                }
        return 0;
    }
    if (StatsManager* s = w.first<StatsManager>())
        if (const auto it = s->bestScores.find(key); it != s->bestScores.end()) return it->second;
    return BestScoreFromIni(w, key);
}

double BestScoreFromIni(engine::World& w, std::string_view key) {
    engine::IniFile ini(w.files());
    ProgressOpen(w, ini, kSaveFile);
    const double v = std::round(StoredNumber(w, ini, "stats", key));
    ini.close();
    if (StatsManager* s = w.first<StatsManager>()) s->bestScores[std::string(key)] = v;
    return v;
}

void BestScoreSet(engine::World& w, std::string_view key, double value) {
    if (StatsManager* s = w.first<StatsManager>()) s->bestScores[std::string(key)] = value;
}

std::string BestScoreString(double value, Mode mode) {
    if (mode == kHundred) return TimeFormatMs(static_cast<long long>(std::llround(value)));
    return engine::FormatIniReal(value);
}

std::string SteamBestStatKey(engine::World& w) {
    return SteamBestStatKey(Cfg(w).choice.level, Cfg(w).choice.mode);
}

std::string SteamBestStatKey(Level level, Mode mode) {
    switch (mode) {
        case Mode::PigVs100Beta:
            return "stat_top_pig_vs_100_201901";
        case Mode::Classic:
            return level == Level::City         ? "stat_kills_city_201609"
                   : level == Level::PirateShip ? "stat_top_pirates_201911"
                                                : "stat_kills_forest_201609";
        case Mode::OneHp:
            return level == Level::City         ? "stat_kills_city_1hp_201609"
                   : level == Level::PirateShip ? "stat_top_pirates_1hp_201911"
                                                : "stat_kills_forest_1hp_201609";
        default:
            return "NONE";
    }
}

double RunTimeMs(engine::World& w) {
    Timer* t = w.first<Timer>();
    return t ? t->time : 0;
}

void SaveBestScoreStat(engine::World& w) {
    Config& c = Cfg(w);
    Globals& g = G(w);
    if (c.rules.saveTimeScore) {
        const double t = RunTimeMs(w);
        const double b = BestScore(w);
        if (FighterAlive(w) && t > 0 && (t < b || b == 0)) {
            BestScoreSet(w, BestScoreKey(w), t);
            // The store answers the best time from its own statistic: keep it in step, or
            // every finished run would beat a best that stays 0.
            if (StoreBests(w) && Steam(w)) StoreSet(w, SteamBestStatKey(w), t);
        }
        return;
    }
    if (g.kills > BestScore(w)) {
        // The global best is the best of every level and mode: it never goes down.
        g.best = std::max(g.best, g.kills);
        BestScoreSet(w, BestScoreKey(w), g.kills);
        // Where the store answers the best, it must hear it too (a fight left from the pause
        // has no death, so the fold would not tell it).
        if (const std::string stat = SteamBestStatKey(w); StoreBests(w) && stat != "NONE")
            StoreSet(w, stat, g.kills);
    }
}

bool RaceTimeIsBest(engine::World& w) {
    if (!Cfg(w).rules.saveTimeScore || !FighterAlive(w)) return false;
    const double t = RunTimeMs(w), b = BestScore(w);
    // Times are kept to the millisecond (the store keeps whole ones).
    return t > 0 && b > 0 && std::abs(t - b) < 1;
}

// A store that is not ready loses nothing: the run goes into "stats.ini", and the store's
// later load keeps the larger of each total.
bool SaveSteamStats(engine::World& w, bool dead) {
    if (StoreFolds(w)) {
        StoreFold(w, dead);
        return true;
    }
    return LocalFold(w, dead, nullptr);
}

bool SaveNonSteamStats(engine::World& w, bool dead) { return LocalFold(w, dead, nullptr); }

void LoadSteamStats(engine::World& w) {
    StatsManager* s = w.first<StatsManager>();
    if (!s || !Steam(w)) return;
    Log(w, "LoadSteamStats");
    for (std::string_view old : {"stat_max_kills", "stat_max_1hp_kills"}) {
        if (StoreStat(w, old) > 999999) {
            StoreSet(w, old, 0);
            ShowMessage(w, "BUGGY SCORE DETECTED#RESET TO ZERO");
        }
    }
    // What was folded into "stats.ini" while the store was not ready is kept: each total is
    // the larger of the two, and the store is told.
    bool raised = false;
    for (auto& [key, value] : s->total) {
        const double store = StoreStat(w, key);
        if (value > store) {
            StoreSet(w, key, value);
            raised = true;
        } else {
            value = store;
        }
    }
    MergeBestsIntoStore(w, *s, raised);
    if (raised) StoreOf(w).storeStats();
    s->statsLoaded = true;
}

void ClearSteamStats(engine::World& w, bool withAchievements) {
    StatsManager* s = w.first<StatsManager>();
    if (!s) return;
    s->bestKills = 0;
    s->totalKills = 0;
    G(w).best = 0;
    // The button promises the statistics and the achievements: the totals, and the best
    // scores the store resets with them, go on every edition, and the zeroed totals are written.
    for (auto& [key, value] : s->total) value = 0;
    {
        engine::IniFile ini(w.files());
        ProgressOpen(w, ini, kStatsFile);
        for (const auto& [key, value] : s->total) ini.writeReal("total", key, 0);
        if (withAchievements)
            for (auto& [id, flag] : s->achieves) {
                flag = 0;
                if (ini.keyExists("achievements", id)) ini.writeReal("achievements", id, 0);
            }
        ProgressClose(w, ini, "ClearSteamStats");
    }
    {
        engine::IniFile ini(w.files());
        ProgressOpen(w, ini, kSaveFile);
        // Every best the game keeps, also those not read this run.
        for (const auto& [key, value] : s->bestScores) ini.removeKey("stats", key);
        for (const Level level : LevelsOfTable(w))
            for (const Mode mode : kBestModes) ini.removeKey("stats", BestScoreKey(w, level, mode));
        ProgressClose(w, ini, "ClearSteamStats");
    }
    s->bestScores.clear();
    if (withAchievements) AchievementsClear(w);
    IniSaveData(w);
    if (Steam(w)) StoreOf(w).resetAllStats(withAchievements);
}

}  // namespace game
