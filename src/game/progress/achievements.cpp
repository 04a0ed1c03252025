/*
 * Unlocks achievements along two roads and passes unlocks on to the platform's store. Achieve
 * unlocks one id at once when an event calls for it, while AchievementsCheck walks the table and
 * compares statistics with thresholds. Both work on one state object held by the world's Game,
 * created on first use. AchievementsSetup has to fill the table before checks, loads or saves have
 * any effect, since these walk its list. The iOS mirrors sit beside the table in the same state
 * and only feed the debug log.
 */
#include "game/progress/achievements.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/data/ini.h"
#include "game/base/Config.h"
#include "game/base/debug_log.h"
#include "game/base/game.h"
#include "game/base/release.h"
#include "game/localisation/StringTable.h"
#include "game/progress/locks.h"
#include "game/progress/progress.h"
#include "game/progress/progress_files.h"
#include "game/progress/stats.h"

namespace game {

namespace {

// A compile-time row that AchievementsSetup turns into an AchievementRecord. It holds the title's
// string key, not the title, so the text is looked up again on every rebuild.
struct Row {
    const char* id;
    const char* titleKey;
    const char* type;
    const char* stat;
    // Reached when the statistic is equal or above. The 0 of the custom rows is never compared,
    // because AchievementsCheck skips that type.
    double value;
    int index;
    // An extra test that must hold at the moment of the check; null means the threshold alone
    // decides.
    bool (*condition)(engine::World&);
};

// Row order becomes the order of AchievementList; the icon index is independent of it. Ids must be
// unique, and they are also the save keys, so renaming one loses its saved unlock.
constexpr Row kRows[] = {
    {"a_fight_50", "ach_50_kill_fight", "bestMax", "stat_kills", 50, 2, nullptr},
    {"a_fight_100", "ach_100_kill_fight", "bestMax", "stat_kills", 100, 5, nullptr},
    {"a_fight_150", "ach_150_kill_fight", "bestMax", "stat_kills", 150, 7, nullptr},
    {"a_fight_200", "ach_200_kill_fight", "bestMax", "stat_kills", 200, 9, nullptr},
    {"a_wolf_skewer", "ach_impaler", "custom", "none", 0, 24, nullptr},
    {"a_get_humped", "ach_wolf_hug", "custom", "none", 0, 10, nullptr},
    {"a_basket_hat", "ach_fashion_police", "custom", "none", 0, 18, nullptr},
    {"a_kickwell", "ach_kickwell", "custom", "none", 0, 11, nullptr},
    {"a_1hp_25", "ach_25_1hp_kills", "bestMax", "stat_kills", 25, 17, Cond1HpMode},
    {"a_1hp_50", "ach_50_1hp_kills", "bestMax", "stat_kills", 50, 19, Cond1HpMode},
    {"a_city_kills_50", "ach_50_city_kills", "bestMax", "stat_kills", 50, 23, CondCityLevel},
    {"a_city_kills_100", "ach_100_city_kills", "bestMax", "stat_kills", 100, 25, CondCityLevel},
    {"a_rocket_bender", "ach_rocket_bender", "custom", "none", 0, 21, nullptr},
    {"a_wig_kill", "ach_wig_kill", "custom", "none", 0, 38, nullptr},
    {"a_pokeball", "ach_pokeball_kill", "custom", "none", 0, 31, nullptr},
    {"a_skateboard", "ach_skateboard_kill", "custom", "none", 0, 33, nullptr},
    {"a_shield_knock", "ach_shield_knock", "custom", "none", 0, 35, nullptr},
    {"a_wrecking_ball", "ach_wrecking_ball", "custom", "none", 0, 29, nullptr},
    {"a_light_up", "ach_lighting_up", "custom", "none", 0, 37, nullptr},
    {"1000total", "ach_1000_total_kills", "total", "stat_total_kills", 1000, 0, nullptr},
};

// The mirrors the mobile store keeps on iOS.
struct MirrorRow {
    const char* id;
    const char* stat;
    double value;
};
// Several rows may share a statistic: stat_total_kills has three, so one change of it reports
// three mirrors.
constexpr MirrorRow kIosMirrors[] = {
    {"total-1000", "stat_total_kills", 1000},           {"total-5000", "stat_total_kills", 5000},
    {"total-10000", "stat_total_kills", 10000},         {"stat_rocket_kills", "stat_rocket_kills", 100},
    {"stat_things_grabbed", "stat_things_grabbed", 250}, {"stat_total_hits", "stat_total_hits", 10000},
    {"stat_weapon_kills", "stat_weapon_kills", 250},     {"stat_projectiles_dodged", "stat_projectiles_dodged", 100},
    {"stat_deflected", "stat_deflected", 100},           {"stat_heads_knocked", "stat_heads_knocked", 100},
};

}  // namespace

// The game's achievement globals: the table and the mobile store's mirrors.
struct AchievementState {
    AchievementTable table;
    std::vector<SocialAchievement> mirrors;
    // Unset means not yet read; an empty map means read, with no ids found.
    std::optional<std::map<std::string, std::string, std::less<>>> mobileIds;  // read once
};

namespace {

using State = AchievementState;

State& StateOf(engine::World& w) {
    auto& s = Game::Of(w).achievements;
    if (!s) s = std::make_shared<AchievementState>();
    return *s;
}

// The mobile store's ids, shipped as data: one prefix and a suffix per game id.
const std::map<std::string, std::string, std::less<>>& MobileIds(engine::World& w) {
    // The map is put in place before the file is parsed, so a missing or malformed file leaves it
    // empty and is not tried again on later calls.
    State& s = StateOf(w);
    if (s.mobileIds) return *s.mobileIds;
    s.mobileIds.emplace();
    std::ifstream in(w.assetDir() / "services" / "services.json", std::ios::binary);
    // With exceptions switched off, a parse failure yields a discarded value, which the is_object
    // test below turns away.
    const auto j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object() || !j.contains("mobile") || !j["mobile"].is_object()) return *s.mobileIds;
    const auto& m = j["mobile"];
    const std::string prefix = m.value("achievementPrefix", std::string());
    if (m.contains("achievements") && m["achievements"].is_object())
        for (const auto& [id, suffix] : m["achievements"].items())
            if (suffix.is_string()) (*s.mobileIds)[id] = prefix + suffix.get<std::string>();
    return *s.mobileIds;
}

}  // namespace

// Appends a record and indexes it by id. Each record has its own heap allocation, so the returned
// reference and the pointers in byId survive growth of the list. A repeated id would leave both
// records in the list, with byId pointing to the newer one.
AchievementRecord& AchievementCreate(engine::World& w, std::string id, std::string title, std::string type,
                                     std::string stat, double value, int index, bool (*condition)(engine::World&)) {
    AchievementTable& t = StateOf(w).table;
    auto record = std::make_unique<AchievementRecord>();
    record->id = std::move(id);
    record->title = std::move(title);
    record->type = std::move(type);
    record->stat = std::move(stat);
    record->value = value;
    record->index = index;
    record->condition = condition;
    AchievementRecord& r = *record;
    t.byId[r.id] = &r;
    t.list.push_back(std::move(record));
    return r;
}

// Rebuilds the table from kRows. Pointers and references to earlier records dangle afterwards, as
// the old table is destroyed on return. Only the unlocked flag is carried over; fresh and count
// start again at their defaults.
void AchievementsSetup(engine::World& w) {
    State& s = StateOf(w);
    // The old table has to outlive the loop: its byId pointers refer to records owned by its list.
    AchievementTable old = std::move(s.table);
    s.table = {};
    for (const Row& row : kRows) {
        AchievementRecord& r =
            AchievementCreate(w, row.id, _s(w, row.titleKey), row.type, row.stat, row.value, row.index, row.condition);
        // A rebuild after a language load keeps what was unlocked.
        if (auto it = old.byId.find(r.id); it != old.byId.end()) r.unlocked = it->second->unlocked;
    }
}

AchievementRecord* AchievementById(engine::World& w, std::string_view id) {
    AchievementTable& t = StateOf(w).table;
    const auto it = t.byId.find(id);
    return it == t.byId.end() ? nullptr : it->second;
}

const std::vector<std::unique_ptr<AchievementRecord>>& AchievementList(engine::World& w) {
    return StateOf(w).table.list;
}

void AchievementCallback(engine::World&, std::string_view, bool) {}

std::optional<std::string> AchievementMobileId(engine::World& w, std::string_view id) {
    const auto& ids = MobileIds(w);
    const auto it = ids.find(id);
    if (it == ids.end()) return std::nullopt;
    return it->second;
}

// Unlocks locally first, then tells the store. The store is asked even when the record was already
// unlocked, so an unlock it missed earlier can still reach it. An id without a record skips the
// local part but still goes to the store.
void Achieve(engine::World& w, std::string_view id) {
    Log(w, "Achieve: " + std::string(id));
    if (AchievementRecord* r = AchievementById(w, id)) {
        const bool first = !r->unlocked;
        // Fresh is set on the first unlock only, so repeating an achievement does not announce it
        // again.
        if (first) r->unlocked = r->fresh = true;
        AchievementCallback(w, id, first);
    }
    platform::Services& services = Game::Of(w).services;
    if (Steam(w) && services.store && services.store->statsReady()) {
        bool achieved = false;
        if (services.store->achievement(std::string(id), achieved) && !achieved)
            services.store->setAchievement(std::string(id));
        return;
    }
    if (Mobile(w) && services.gameServices)
        if (const auto mobileId = AchievementMobileId(w, id)) services.gameServices->unlockAchievement(*mobileId);
}

// Compares every non-custom row with its statistic. For example, 62 kills in a run unlock
// a_fight_50 and leave a_fight_100 locked with count 62. With checkAll, unlocked rows are
// evaluated again too, which refreshes their count; without it they keep the old one. A row is
// never locked again here.
void AchievementsCheck(engine::World& w, bool checkAll) {
    Log(w, "Achievement check");
    for (const auto& record : AchievementList(w)) {
        AchievementRecord& r = *record;
        if (r.type == "custom" || (!checkAll && r.unlocked)) continue;
        const bool holds = !r.condition || r.condition(w);
        // Totals come from the lifetime statistics, a missing one counting as 0; other types use
        // the current run.
        const double value = r.type == "total" ? TotalStatValue(w, r.stat).value_or(0) : RunStatValue(w, r.stat);
        if (holds && value >= r.value) {
            const bool first = !r.unlocked;
            // Here the callback receives the id and the value joined in one string, where Achieve
            // passes the bare id.
            AchievementCallback(w, r.id + " " + engine::FormatIniReal(value), first);
            r.unlocked = true;
            // A lifetime total has no other road to the store: its first unlock tells it, as
            // Achieve would, without marking it fresh.
            if (first && r.type == "total") {
                platform::Services& services = Game::Of(w).services;
                bool achieved = false;
                if (Steam(w) && services.store && services.store->statsReady()) {
                    if (services.store->achievement(r.id, achieved) && !achieved) services.store->setAchievement(r.id);
                } else if (Mobile(w) && services.gameServices) {
                    if (const auto mobileId = AchievementMobileId(w, r.id))
                        services.gameServices->unlockAchievement(*mobileId);
                }
            }
        }
        // Stored even when the condition fails: 30 kills outside the mode of a_1hp_25 give count
        // 30 but no unlock.
        r.count = value;
    }
}

// Overwrites the flags in memory: a missing key, or any value but exactly 1, locks the row. Fresh
// and count are left as they are.
void AchievementsRead(engine::World& w, const engine::IniFile& ini) {
    for (const auto& r : AchievementList(w)) r->unlocked = ini.readReal("achievements", r->id, 0) == 1;
}

// Locked rows are written as 0 as well, so the file mirrors the whole table. When the save file
// does not open, nothing is written.
void AchievementsSave(engine::World& w) {
    engine::IniFile ini(w.files());
    if (!ProgressOpen(w, ini, kSaveFile)) return;
    for (const auto& r : AchievementList(w)) ini.writeReal("achievements", r->id, r->unlocked ? 1 : 0);
    ProgressClose(w, ini, "AchievementsSave");
}

// Clearing first lets this run repeatedly without doubling the mirrors, but it invalidates
// pointers obtained from SocialAchievementById.
void SocialSetupAchievements(engine::World& w) {
    State& s = StateOf(w);
    s.mirrors.clear();
    if (std::string_view(PlatformString(w)) != "ios") return;
    for (const MirrorRow& m : kIosMirrors) {
        SocialAchievement a;
        a.id = m.id;
        a.platformId = m.id;
        a.lock = SocialAchievement::Lock{m.stat, m.value};
        s.mirrors.push_back(std::move(a));
    }
}

const SocialAchievement* SocialAchievementById(engine::World& w, std::string_view id) {
    for (const SocialAchievement& a : StateOf(w).mirrors)
        if (a.id == id) return &a;
    return nullptr;
}

void AchieveInc(engine::World& w, const SocialAchievement& mirror) {
    if (!mirror.lock) return;
    const double total = TotalStatValue(w, mirror.lock->key).value_or(0);
    const double ratio = std::min(100.0, mirror.lock->value > 0 ? total / mirror.lock->value : 0);
    Log(w, "AchieveInc: " + mirror.lock->key + " " + engine::FormatIniReal(mirror.lock->value) + " " +
               engine::FormatIniReal(ratio));
}

// The amount passed in is ignored; AchieveInc reads the lifetime total itself, so the statistic
// should be updated before this call.
void AchievementMirrorsInc(engine::World& w, std::string_view stat, double) {
    for (const SocialAchievement& a : StateOf(w).mirrors)
        if (a.lock && a.lock->key == stat) AchieveInc(w, a);
}

// Locks every row in memory and in the save file. Keys not yet in the file are not created, counts
// stay, and the stores are not told.
void AchievementsClear(engine::World& w) {
    Log(w, "AchievementsClear");
    for (const auto& r : AchievementList(w)) r->unlocked = r->fresh = false;
    engine::IniFile ini(w.files());
    ProgressOpen(w, ini, kSaveFile);
    // Zeroed, not removed: a missing key and 0 both read as locked.
    for (const auto& r : AchievementList(w))
        if (ini.keyExists("achievements", r->id)) ini.writeReal("achievements", r->id, 0);
    ProgressClose(w, ini, "AchievementsClear");
}

}  // namespace game
