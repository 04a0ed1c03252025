#pragma once
// The twenty local achievements: their table, unlocks, the end-of-fight check, the save
// file's [achievements] and the mirrors of the stores.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/data/ini.h"

namespace game {

struct AchievementRecord {
    std::string id;     // also the desktop store's name of it
    std::string title;  // in the active language
    std::string type;   // "bestMax", "total" or "custom"
    std::string stat;   // "none" for custom rows
    double value = 0;   // the threshold
    int index = 0;      // frame of sprite_achievement_icons
    bool unlocked = false;
    bool (*condition)(engine::World&) = nullptr;
    bool available = true;
    bool fresh = false;  // unlocked by Achieve since a widget last showed it
    double count = 0;    // the value the last check saw
};

// The table in order and by id; the table owns its records.
struct AchievementTable {
    std::vector<std::unique_ptr<AchievementRecord>> list;
    std::map<std::string, AchievementRecord*, std::less<>> byId;
};

// A mirror of the mobile store's counting achievements, with its lock.
struct SocialAchievement {
    struct Lock {
        std::string key;
        double value = 0;
        int type = 0;
        double prog = 0, proc = 0;
    };
    std::string id, platformId;
    std::optional<Lock> lock;
};

// The ids that only the stores know: no record, no icon, never in the save file.
inline constexpr std::string_view kStoreOnlyAchievements[] = {"a_bloons", "a_banner_click", "50combo"};

AchievementRecord& AchievementCreate(engine::World& w, std::string id, std::string title, std::string type,
                                     std::string stat, double value, int index,
                                     bool (*condition)(engine::World&) = nullptr);
AchievementRecord* AchievementById(engine::World& w, std::string_view id);
const std::vector<std::unique_ptr<AchievementRecord>>& AchievementList(engine::World& w);
// A hook on every unlock; it does nothing.
void AchievementCallback(engine::World& w, std::string_view id, bool firstTime);
// The mobile store's id of a game id; nullopt for an id without one.
std::optional<std::string> AchievementMobileId(engine::World& w, std::string_view id);
// The mobile store's mirrors: ten rows on iOS, none elsewhere.
void SocialSetupAchievements(engine::World& w);
const SocialAchievement* SocialAchievementById(engine::World& w, std::string_view id);
// Reports a mirror's progress to the debug log.
void AchieveInc(engine::World& w, const SocialAchievement& mirror);
// Writes the unlock flags of the twenty rows to the save file.
void AchievementsSave(engine::World& w);
// Reads the unlock flags from the open save file.
void AchievementsRead(engine::World& w, const engine::IniFile& ini);

}  // namespace game
