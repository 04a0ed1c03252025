#pragma once
// The player's progress files ("bristleSteam.ini", "stats.ini") behind one open and one save:
// each save first keeps the previous good file as "<name>.bak", then replaces the file
// atomically; an open that finds the file missing or set aside as corrupt reads the backup.
#include <string>
#include <string_view>

#include "engine/core/world.h"
#include "engine/data/ini.h"

namespace game {

std::string BackupName(std::string_view name);

// Opens `name` into `ini`; false only for a refused name. When the file is missing or was
// unreadable (the ini layer sets a corrupt file aside) and a backup exists, the backup is
// put back first and read.
bool ProgressOpen(engine::World& w, engine::IniFile& ini, std::string_view name);
// Writes pending changes: the file as it stands on disk becomes the backup, then the new
// text replaces it. Closes the file. False (and one log line) when the write failed.
bool ProgressClose(engine::World& w, engine::IniFile& ini, const char* who);
// Removes temporary files of `name` that a killed run left behind.
void ProgressSweepTemporaries(engine::World& w, std::string_view name);

}  // namespace game
