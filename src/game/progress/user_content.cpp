/*
 * Makes the local content folders and works out which background folders are complete. On creation
 * the instance first makes missing folders, then lists the backgrounds and keeps the names that
 * pass. A candidate is tested from the outside in: its name, the folder itself, its three images,
 * and last the settings file, which is read as a trial and its bytes dropped.
 */
#include "game/progress/user_content.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/data/paths.h"
#include "game/base/debug_log.h"
#include "game/progress/skin_images.h"
#include "game/progress/skins.h"

namespace game {

namespace {

// A regular file (no link, never a FIFO opened) that gives up to `cap` bytes without error.
bool Readable(const std::filesystem::path& file, std::size_t cap) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // The lstat above refuses links and FIFOs before opening. These flags cover a swap between the
    // two calls: a link fails to open and a FIFO doesn't block, then fstat judges what was really
    // opened.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    char buf[4096];
    // An empty file passes. With a cap of 65536, sixteen full reads of 4096 bytes end the loop
    // even if more follows.
    for (std::size_t got = 0; ok && got < cap;) {
        const ssize_t r = ::read(fd, buf, sizeof buf);
        if (r == 0) break;
        if (r < 0) {
            // An interrupted read is tried again; another error ends the loop as a failure.
            ok = errno == EINTR;
            continue;
        }
        got += static_cast<std::size_t>(r);
    }
    ::close(fd);
    return ok;
}

bool RegularThere(const std::filesystem::path& file) {
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

void UCDirectoryCheck(engine::World& w) {
    engine::Files& f = w.files();
    // The parent comes first, so the folders inside it have somewhere to go.
    for (std::string_view dir : {kContentFolder, kBackgroundFolder, kOutfitFolder})
        if (!f.directoryExists(dir)) f.createDirectory(dir);
}

bool UCValidBackgroundDir(engine::World& w, std::string_view name) {
    // A name with a separator would name another folder once the path is built.
    if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name == "." || name == "..")
        return false;
    const std::string dir = std::string(kBackgroundFolder) + std::string(name);
    const auto p = w.files().resolve(dir);
    struct stat st {};
    if (!p || ::lstat(p->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    Log(w, "DIR: " + EscapedName(name) + " EXISTS");
    for (const char* image : {"back.png", "middle.png", "front.png"})
        if (!RegularThere(*p / image)) return false;
    return Readable(*p / "cfg.ini", kBackgroundConfigMaxBytes);
}

std::optional<std::vector<std::string>> UCGetBackgrounds(engine::World& w) {
    std::vector<std::string> out;
    for (const engine::DirEntry& e : w.files().list(kBackgroundFolder))
        if (!e.isLink && e.isDirectory && UCValidBackgroundDir(w, e.name)) out.push_back(e.name);
    if (out.empty()) return std::nullopt;
    return out;
}

void UCBackgroundLoad(engine::World&) {}

void UserContent::onCreate() {
    persistent = true;
    engine::World& w = world();
    UCDirectoryCheck(w);
    backgrounds = UCGetBackgrounds(w);
    bgLoaded.clear();
    bg = {-1, -1, -1};
    if (backgrounds)
        for (const std::string& name : *backgrounds) Log(w, "BACKGROUND READY: " + EscapedName(name));
}

}  // namespace game
