#include "game/progress/progress_files.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "game/base/debug_log.h"

namespace game {

std::string BackupName(std::string_view name) { return std::string(name) + ".bak"; }

bool ProgressOpen(engine::World& w, engine::IniFile& ini, std::string_view name) {
    using engine::IniLoad;
    engine::Files& files = w.files();
    if (!ini.open(name)) return false;
    const IniLoad load = ini.loaded();
    const std::string backup = BackupName(name);
    if (!files.exists(backup)) return true;
    if (load == IniLoad::Missing || load == IniLoad::Empty || load == IniLoad::SetAside) {
        ini.close();
        if (!files.copy(backup, name)) {
            Log(w, "save: could not restore " + std::string(name) + " from " + backup);
            return ini.open(name);
        }
        const char* why = load == IniLoad::Missing ? "missing " : load == IniLoad::Empty ? "empty " : "unreadable ";
        Log(w, std::string("save: ") + why + std::string(name) + "; restored from " + backup);
        return ini.open(name);
    }
    // Read whole, damaged or out of reach: the backup fills what the file lacks. A file read
    // whole that lacks nothing takes nothing.
    engine::IniFile good(files);
    if (!good.open(backup)) return true;
    if (good.loaded() == IniLoad::Whole || good.loaded() == IniLoad::Damaged) {
        if (const int taken = ini.repairFrom(good); taken > 0)
            Log(w, "save: " + std::string(name) + " lacked " + std::to_string(taken) +
                       " values (damaged or out of reach); taken from " + backup);
    }
    good.close();  // read only: nothing was changed
    return true;
}

bool ProgressClose(engine::World& w, engine::IniFile& ini, const char* who) {
    using engine::IniLoad;
    if (!ini.isOpen()) return true;
    if (!ini.dirty()) return ini.close();
    engine::Files& files = w.files();
    const std::string name = ini.name();
    const std::string backup = BackupName(name);
    const IniLoad load = ini.loaded();
    const std::vector<engine::IniKey> removed = ini.removedKeys();
    const std::string text = ini.text();
    if (!ini.close()) {
        Log(w, std::string(who) + ": could not write " + name);
        return false;
    }
    // After the file, so a crash between the two leaves a good file in both places.
    if (load == IniLoad::Whole || load == IniLoad::Missing || !files.exists(backup)) {
        if (!files.writeText(backup, text)) Log(w, std::string(who) + ": could not keep a backup of " + name);
        return true;
    }
    // The backup stays as it was, but what was removed on purpose must not come back from it.
    if (!removed.empty()) {
        engine::IniFile good(files);
        if (good.open(backup) && good.loaded() == IniLoad::Whole) {
            for (const auto& [section, key] : removed) good.removeKey(section, key);
            good.close();
        }
    }
    return true;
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
