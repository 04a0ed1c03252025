#pragma once
// The user's data folder and the game's file access inside it. Every file name the game
// uses is relative to one root folder; nothing read from outside input can step out of it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/log.h"

namespace engine {

// What the user data folder is chosen from; null texts are unset.
struct UserDataSources {
    const char* xdgDataHome = nullptr;
    const char* home = nullptr;          // $HOME
    const char* passwordHome = nullptr;  // the user's home in the password database
    std::filesystem::path tempFolder;    // the last resort's parent
    unsigned uid = 0;
};

// $XDG_DATA_HOME/bristle-brawl if that is set and absolute, else <home>/.local/share/bristle-brawl
// with $HOME or, when that is unset, the home the password database gives; else a folder of this
// user's own in the temporary folder ("bristle-brawl-<uid>", made 0700), never one users share.
// Checked as ChooseDataFolder checks it; empty when no folder can be used.
std::filesystem::path DefaultUserDataFolder();
// The rule over given values, unchecked, so it can be tried without touching the environment.
std::filesystem::path DefaultUserDataFolderFrom(const UserDataSources& sources);
// The sources as this process has them.
UserDataSources EnvironmentDataSources();

// Where progress goes, and what the player must be told about it.
struct DataFolder {
    std::filesystem::path folder;  // empty: nowhere; nothing is saved this run
    std::string headline;          // "" when the folder is the one the rule (or the caller) gave
    std::string reason;            // why not that one
    std::string notice() const { return headline.empty() ? "" : headline + ": " + reason; }
};
// `asked` (or, when empty, the rule's folder) when it is a folder this user can make and write
// in, under a home that exists, and each of `mustRead` in it that is there can be read; else
// this user's private folder in the temporary folder, with the reason. A private folder that
// another user holds is refused: nothing is saved then, and the notice says so.
DataFolder ChooseDataFolder(const std::filesystem::path& asked, const UserDataSources& sources,
                            std::span<const std::string> mustRead);
// The home folder of `uid` in the password database; nullopt when it has none.
std::optional<std::string> PasswordDatabaseHome(unsigned uid);
// A folder only this user may enter: made 0700 when missing; one that is there must be a real
// folder (no link) owned by this user, and loses any access others had. False when it is not ours.
bool MakePrivateFolder(const std::filesystem::path& folder);

// Writes all of `text` to `fd`, going on after partial writes and interrupted calls.
bool WriteAll(int fd, std::string_view text);
// Replaces `target` with `text` at once: a fresh temporary file beside it (a file or link
// planted at any name is never opened), flushed to disk and renamed over it (a link at the
// target is replaced, not followed). `mode` is the new file's access. "" when written, else why not.
std::string WriteFileAtomic(const std::filesystem::path& target, std::string_view text, unsigned mode = 0644);

struct DirEntry {
    std::string name;
    bool isDirectory = false;  // a folder, or a link to one
    bool isLink = false;       // the entry itself is a symbolic link, wherever it points
    bool operator==(const DirEntry&) const = default;
};

class Files {
public:
    // An empty root is no folder at all: every name is refused, nothing is read or written.
    Files(std::filesystem::path root, DebugLog& log);

    const std::filesystem::path& root() const { return root_; }
    DebugLog& log() const { return log_; }

    // A game-relative name ("content\\local\\outfits\\a.ini", "stats.ini") as a path inside the root;
    // nullopt (and one log line) for names that would leave it. "" is the root itself.
    std::optional<std::filesystem::path> resolve(std::string_view name) const;

    // nullopt when missing or unreadable (only the latter is logged: a missing save is normal).
    std::optional<std::string> readText(std::string_view name) const;
    // Atomic: a temporary file beside the target, flushed to disk, then renamed over it.
    // Missing parent folders are made.
    bool writeText(std::string_view name, std::string_view text);

    bool exists(std::string_view name) const;
    // When the file was last written; nullopt when it is missing.
    std::optional<std::filesystem::file_time_type> modified(std::string_view name) const;
    // A file or an empty folder; never the root.
    bool remove(std::string_view name);
    bool copy(std::string_view from, std::string_view to);
    // Replaces `to` if it is a file.
    bool rename(std::string_view from, std::string_view to);

    bool directoryExists(std::string_view name) const;
    bool createDirectory(std::string_view name);
    // Entries of a folder, sorted by name; empty when the folder is missing.
    std::vector<DirEntry> list(std::string_view dirName) const;

private:
    std::filesystem::path root_;
    DebugLog& log_;
    mutable bool toldNoFolder_ = false;
};

}  // namespace engine
