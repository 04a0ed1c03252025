#include "game/progress/progress_files.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "game/base/debug_log.h"

namespace game {

std::string BackupName(std::string_view name) { return std::string(name) + ".bak"; }

bool ProgressOpen(engine::World& w, engine::IniFile& ini, std::string_view name) {
    engine::Files& files = w.files();
    const bool existed = files.exists(name);
    if (!ini.open(name)) return false;
    // Missing, or moved aside by the open because it could not be read: the backup is the
    // last good save.
    if (files.exists(name)) return true;
    const std::string backup = BackupName(name);
    if (!files.exists(backup)) return true;
    ini.close();
    if (!files.copy(backup, name)) {
        Log(w, "save: could not restore " + std::string(name) + " from " + backup);
        return ini.open(name);
    }
    Log(w, std::string("save: ") + (existed ? "unreadable " : "missing ") + std::string(name) +
               "; restored from " + backup);
    return ini.open(name);
}

bool ProgressClose(engine::World& w, engine::IniFile& ini, const char* who) {
    if (!ini.isOpen()) return true;
    if (!ini.dirty()) return ini.close();
    engine::Files& files = w.files();
    const std::string name = ini.name();
    // The file on disk was read by this open, so it is good: it becomes the backup. A crash
    // between the two writes leaves the old file in both places, never a half-written one.
    if (files.exists(name) && !files.copy(name, BackupName(name)))
        Log(w, std::string(who) + ": could not keep a backup of " + name);
    if (ini.close()) return true;
    Log(w, std::string(who) + ": could not write " + name);
    return false;
}

void ProgressSweepTemporaries(engine::World& w, std::string_view name) {
    engine::Files& files = w.files();
    std::string folder, base(name);
    if (const auto slash = base.find_last_of("/\\"); slash != std::string::npos) {
        folder = base.substr(0, slash);
        base = base.substr(slash + 1);
    }
    // The file's own temporaries and those of its backup.
    const std::string prefixes[] = {base + ".tmp-", BackupName(base) + ".tmp-"};
    for (const engine::DirEntry& e : files.list(folder)) {
        if (e.isDirectory) continue;
        const std::string* prefix = nullptr;
        for (const std::string& p : prefixes)
            if (e.name.rfind(p, 0) == 0) prefix = &p;
        if (!prefix) continue;
        // "<name>.tmp-<pid>-<n>": a live writer's file is left alone.
        const std::string rest = e.name.substr(prefix->size());
        const long pid = std::strtol(rest.c_str(), nullptr, 10);
        if (pid > 0 && (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)) continue;
        files.remove(folder.empty() ? e.name : folder + "/" + e.name);
    }
}

}  // namespace game
