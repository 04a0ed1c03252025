#pragma once
// The rows of the level and outfit tables, with their progress locks. Config holds both
// tables, so the rows live in the ground; the locks' operations are the progress folder's
// (progress/locks.h), the level table's the director's (director/levels.h).
#include <optional>
#include <string>

#include "game/base/kinds.h"

namespace game {

// A progress lock (the "lock" of a level or outfit record).
struct ContentLock {
    std::string type = "unlockable";
    std::string stat;      // a lifetime total's key
    double baseValue = 0;  // the threshold the lock was made with
    double value = 0;      // the threshold the test uses, refreshed from baseValue
    int icon = -1;         // frame of sprite_icons_locks, -1 for none
};

// What the level and outfit records share for their locks.
struct LockedContent {
    std::string id;
    std::string access;  // "unlockable", "dlc", ...: the outfit table's word for how it opens
    std::optional<ContentLock> lock;
    bool locked = false;
};

// A card or tile that shows one row of the level or outfit table; the lock label reads it.
struct ShowsRecord {
    virtual ~ShowsRecord() = default;
    std::string content;  // "skinSelect" (outfit table) or "levelSelect" (level table)
    int index = -1;       // the row
};

// One level of the level table.
struct LevelRecord : LockedContent {
    Level level = Level::Forest;  // `id` holds its key
    std::string title;
    int icon = 0;                          // frame of `sprite`
    std::string sprite = "sprite_map_icons";
};

// One outfit of the outfit table.
struct SkinRecord : LockedContent {
    std::string type;    // "builtin", "included" (strips from a folder), "" for the pig's own
    std::string name;
    std::string folder;  // "included": the outfit's folder, game-relative, ending in a backslash
    // The four strips: sprite names for "builtin" and the pig's, game-relative file paths for
    // "included".
    std::string base, idle, duck, dead;
    // "included": the checked copy of "base.png" that cards draw, loaded on first use and
    // kept by the table for the run (-1 not yet, -2 refused).
    int cardStrip = -1;
};

}  // namespace game
