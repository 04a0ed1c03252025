#pragma once
// The player's progress files ("bristleSteam.ini", "stats.ini") behind one open and one save:
// each save replaces the file atomically and then keeps the same text as "<name>.bak", the
// backup, once the open had read the file whole (the first save makes the backup in any case).
// An open that finds the file missing, empty or set aside as corrupt reads the backup; one that
// finds it damaged (lines dropped, keys gone) takes what is missing from the backup.
#include <string>
#include <string_view>

#include "engine/core/world.h"
#include "engine/data/ini.h"

namespace game {

std::string BackupName(std::string_view name);

// Opens `name` into `ini`; false only for a refused name. A missing, empty or corrupt file is
// replaced by a copy of its backup first; a damaged or unreadable one is left as it is, and
// the values it lacks (or may have lost) are taken from the backup.
bool ProgressOpen(engine::World& w, engine::IniFile& ini, std::string_view name);
// Writes pending changes, then the backup from them when the open read the file whole or there
// is none yet; a damaged file never replaces a good backup, but keys removed on purpose leave
// the backup too. Closes the file. False (and one log line) when the write failed.
bool ProgressClose(engine::World& w, engine::IniFile& ini, const char* who);
// Removes temporary files of `name` that a killed run left behind.
void ProgressSweepTemporaries(engine::World& w, std::string_view name);

}  // namespace game
