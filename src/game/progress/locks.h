#pragma once
// Progress locks: a level or outfit opens when a lifetime total reaches a threshold. The
// "locked" flags are refreshed at the title room (GameCheckUnlocks), never during a fight.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/instance.h"
#include "engine/core/world.h"
#include "game/base/records.h"

namespace game {

// ContentLock, LockedContent and ShowsRecord, the records' lock data: base/records.h.

ContentLock StatsLock(std::string_view stat, double value, int icon = -1);
// True when the total of the lock's statistic is at least its threshold; false before
// StatsManager exists or for a statistic the totals do not keep.
bool StatLockPassed(engine::World& w, ContentLock& lock);
// Every record with a lock: locked unless the lock is passed or the save file remembers the
// record as unlocked ("skin-" + id).
void CheckContentLocks(engine::World& w, std::span<LockedContent* const> records);

// The conditions of the achievement table.
bool Cond1HpMode(engine::World& w);
bool CondCityLevel(engine::World& w);
bool CondForestLevel(engine::World& w);
bool CondPirateLevel(engine::World& w);

// The progress of a lock as the labels show it: "37/100", the lock's icon and the word of its
// statistic (empty for a statistic without one).
struct LockProgress {
    std::string text;
    int icon = -1;
    std::string wordKey;  // a text key ("lock_total_kills"), empty when none
};
// Nullopt unless the record is locked, opens by progress ("unlockable") and has a lock.
std::optional<LockProgress> LockProgressOf(engine::World& w, const LockedContent& record, bool carousel);

// The lock label beside a locked card of the game-select screen.
class LockInfo : public engine::Instance {
    BB_OBJECT(LockInfo, engine::Instance)
    engine::Handle parent = engine::noone;  // the card (an InterfaceItem)
    bool locked = false;
    std::string progress;  // "37/100"
    int icon = -1;
    std::string word;
    int age = 0;

    void onStep() override;
    void onDraw() override;
};

// The lock label over the outfit carousel's centre fighter.
class PlayerLockInfo : public engine::Instance {
    BB_OBJECT(PlayerLockInfo, engine::Instance)
    engine::Handle parent = engine::noone;  // a preview fighter
    engine::Handle shownFor = engine::noone;
    int shownIndex = -1;
    bool forceUpdate = true;
    bool shown = false, locked = false;
    double offset = -450, alpha = 0;
    std::string progress;
    int icon = -1;
    std::string wordKey, word;
    int age = 0;

    static constexpr int kWordAlarm = 0;

    void onStep() override;
    void onAlarm(int index) override;
    void onDraw() override;
};
// After a language change: every carousel label asks for its word again a frame later.
void PlayerLockInfoLanguageChanged(engine::World& w);

}  // namespace game
