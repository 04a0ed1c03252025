/*
 * Picks the folder that holds the player's data and does the file access inside it.
 * ChooseDataFolder probes the asked or default folder, falls back to a per-user temporary one, and
 * returns the texts the player is to see. Files keeps one canonical root; its methods that take a
 * name pass it through resolve before touching the disk, and report failure through their return
 * value. Writes go through WriteFileAtomic, which fills a new file beside the target and renames
 * it into place.
 */
#include "engine/data/paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolderName = "bristle-brawl";

// Component-wise prefix test; both paths are already canonical.
bool IsInside(const fs::path& candidate, const fs::path& root) {
    // Comparing whole components keeps /data/ab from counting as inside /data/a, which a plain
    // string prefix would allow. Equal paths count as inside.
    auto r = root.begin();
    auto c = candidate.begin();
    for (; r != root.end(); ++r, ++c) {
        if (r->empty()) continue;  // a trailing separator on the root
        if (c == candidate.end() || *c != *r) return false;
    }
    return true;
}

std::string Quote(std::string_view s) {
    std::string out = "\"";
    // Bytes below 0x20 become '?', so a name holding a newline cannot split a log line in two.
    for (char ch : s) out += (static_cast<unsigned char>(ch) < 0x20) ? '?' : ch;
    out += '"';
    return out;
}

// So the rename itself survives a power cut; a failure here does not undo the write.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The last resort: a name of one user's own, as a shared folder would let anyone read or
// plant another's saves.
fs::path PrivateTempFolder(const UserDataSources& s) {
    // A relative or empty temporary folder gives way to /tmp, so the result is absolute.
    fs::path temp = s.tempFolder.is_absolute() ? s.tempFolder : fs::path("/tmp");
    if (!temp.has_filename() && temp.has_relative_path()) temp = temp.parent_path();  // "/tmp/"
    // For uid 1000 under /tmp this gives /tmp/bristle-brawl-1000.
    return temp / (std::string(kFolderName) + "-" + std::to_string(s.uid));
}

}  // namespace

bool WriteAll(int fd, std::string_view text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        // write may take fewer bytes than asked. If 10 bytes go out as 4 and then 6, left runs 10,
        // 6, 0 and the loop ends.
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;  // 0 would never make progress
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string WriteFileAtomic(const fs::path& target, std::string_view text, unsigned mode) {
    // Shared by all calls in the process, and atomic so that two threads never draw the same
    // number; the process id in the name keeps running processes apart.
    static std::atomic<std::uint64_t> counter{0};
    // A bare file name has no parent, and its folder is then the current one.
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    // A fresh name in the same folder, so the final rename is atomic; O_EXCL never opens a
    // file or follows a link that stands at that name.
    fs::path tmp;
    int fd = -1;
    // Only a name that is already taken earns another try, up to 100 in all. Any other error ends
    // the loop at once, with errno left for the message below.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = target;
        tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return std::strerror(errno);
    // The text is flushed before the rename; otherwise a power cut could leave the target's name
    // on a file whose contents never reached the disk.
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    // close may change errno, so the reason a write or flush failed is taken first.
    const int savedErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(tmp.c_str());
        return std::strerror(savedErrno);
    }
    // A link at the target is replaced by the rename, never written through.
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        // unlink may change errno, so the rename's reason is kept before the clean-up.
        const int err = errno;
        ::unlink(tmp.c_str());
        return std::string("cannot replace it: ") + std::strerror(err);
    }
    SyncFolder(folder);
    return "";
}

fs::path DefaultUserDataFolderFrom(const UserDataSources& s) {
    // A relative value is passed over like an unset one: with HOME=games the choice falls through
    // to passwordHome.
    auto usable = [](const char* folder) { return folder && *folder && fs::path(folder).is_absolute(); };
    if (usable(s.xdgDataHome)) return fs::path(s.xdgDataHome) / kFolderName;
    if (usable(s.home)) return fs::path(s.home) / ".local" / "share" / kFolderName;
    if (usable(s.passwordHome)) return fs::path(s.passwordHome) / ".local" / "share" / kFolderName;
    return PrivateTempFolder(s);
}

std::optional<std::string> PasswordDatabaseHome(unsigned uid) {
    // sysconf gives -1 when it has no figure to offer; 16384 bytes is then the first guess.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    for (;;) {
        passwd entry{};
        passwd* found = nullptr;
        const int rc = ::getpwuid_r(static_cast<uid_t>(uid), &entry, buffer.data(), buffer.size(), &found);
        // ERANGE means the entry did not fit. The buffer doubles and the lookup runs again until
        // the size reaches 1 MiB, which from 16384 takes six doublings; an ERANGE at that size
        // ends as nullopt.
        if (rc == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        // A uid without an entry gives rc 0 and a null found, so rc alone does not tell.
        if (rc != 0 || !found || !found->pw_dir || !*found->pw_dir) return std::nullopt;
        // pw_dir points into buffer, which goes away on return, so the text is copied out.
        return std::string(found->pw_dir);
    }
}

bool MakePrivateFolder(const fs::path& folder) {
    // EEXIST is no failure yet: the checks below decide whether what stands there will do.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    // Opened without following a link, then checked through the handle: nothing can be
    // swapped in between the check and the chmod.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // The order matters: fchmod runs only on a folder already known to belong to the effective
    // user, and only when group or others have some access. Mode 0755 masked with 077 leaves 055,
    // so it is narrowed to 0700; a folder at 0700 is left alone.
    const bool ours = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
                      ((st.st_mode & 077) == 0 || ::fchmod(fd, 0700) == 0);
    ::close(fd);
    return ours;
}

UserDataSources EnvironmentDataSources() {
    // The password database's answer outlives this call.
    static std::string passwordHome;
    // The result holds borrowed pointers, into the environment and into passwordHome, which a
    // later lookup rewrites. It must be used before either changes.
    UserDataSources s;
    s.xdgDataHome = std::getenv("XDG_DATA_HOME");
    s.home = std::getenv("HOME");
    // The effective uid, because MakePrivateFolder compares the folder's owner with that one.
    s.uid = static_cast<unsigned>(::geteuid());
    if (!s.home || !fs::path(s.home).is_absolute()) {
        passwordHome = PasswordDatabaseHome(::getuid()).value_or("");
        if (!passwordHome.empty()) s.passwordHome = passwordHome.c_str();
    }
    std::error_code ec;
    s.tempFolder = fs::temp_directory_path(ec);
    if (ec) s.tempFolder = "/tmp";
    return s;
}

// Callers get the path alone: the headline and reason that tell of a fallback are dropped, and no
// file in the folder is tested for reading.
fs::path DefaultUserDataFolder() { return ChooseDataFolder({}, EnvironmentDataSources(), {}).folder; }

namespace {

// Why progress cannot go to `folder`; "" when it can. `home`, when given, must exist already:
// a home that is not there is no place to make one.
std::string WhyUnusable(const fs::path& folder, const fs::path& home, std::span<const std::string> mustRead) {
    std::error_code ec;
    if (!home.empty() && !fs::is_directory(home, ec)) return "the home folder " + home.string() + " does not exist";
    // What counts is whether a folder stands there afterwards, so the outcome of this call is not
    // tested by itself.
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec))
        return folder.string() + " cannot be made" + (ec ? " (" + ec.message() + ")" : std::string(" (not a folder)"));
    const fs::path probe = folder / (".write-test-" + std::to_string(::getpid()));
    // Creating a file is the test, as permission bits alone would not reveal a read-only mount.
    // O_EXCL turns a file already at that name into a failure instead of opening it.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return folder.string() + " cannot be written (" + std::strerror(errno) + ")";
    ::close(fd);
    ::unlink(probe.c_str());
    for (const std::string& name : mustRead) {
        const fs::path p = folder / name;
        const auto st = fs::status(p, ec);
        // Missing is a fresh start; a folder in the file's place is set aside by the ini layer.
        if (st.type() == fs::file_type::not_found || st.type() == fs::file_type::directory) continue;
        if (st.type() != fs::file_type::regular) return p.string() + " is not a file that can be read";
        // O_NONBLOCK keeps the open from hanging should a FIFO take the file's place after the
        // type check.
        const int r = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (r < 0) return p.string() + " cannot be read (" + std::strerror(errno) + ")";
        ::close(r);
    }
    return "";
}

}  // namespace

DataFolder ChooseDataFolder(const fs::path& asked, const UserDataSources& s, std::span<const std::string> mustRead) {
    auto usable = [](const char* folder) { return folder && *folder && fs::path(folder).is_absolute(); };
    fs::path wanted = asked, home;
    if (wanted.empty()) {
        wanted = DefaultUserDataFolderFrom(s);
        // home stays empty when the caller named the folder or xdgDataHome supplied it, and
        // WhyUnusable then skips the test for an existing home.
        if (!usable(s.xdgDataHome)) home = usable(s.home) ? s.home : usable(s.passwordHome) ? s.passwordHome : "";
    }
    const fs::path temp = PrivateTempFolder(s);
    auto tempWhy = [&]() -> std::string {
        // This must come first: WhyUnusable would make a missing folder with default permissions
        // instead of 0700.
        if (!MakePrivateFolder(temp)) return temp.string() + " is held by another user or is not a folder";
        return WhyUnusable(temp, {}, mustRead);
    };
    // The rule may itself have ended at the temporary folder. There is no second place to fall
    // back to then, and a usable one carries no headline.
    if (wanted == temp) {
        const std::string why = tempWhy();
        if (why.empty()) return {temp, "", ""};
        return {{}, "Progress is not saved", why};
    }
    const std::string why = WhyUnusable(wanted, home, mustRead);
    if (why.empty()) return {wanted, "", ""};
    // An empty text means the temporary folder can be used. When it cannot, both reasons are
    // joined, the wanted folder's first.
    if (const std::string fallback = tempWhy(); !fallback.empty())
        return {{}, "Progress is not saved", why + "; " + fallback};
    return {temp, "Progress is saved in " + temp.string(), why};
}

Files::Files(fs::path root, DebugLog& log) : log_(log) {
    // root_ stays empty on this path, and that is what resolve tests to refuse names.
    if (root.empty()) {
        log_.line("files: no data folder; nothing is read or saved");
        return;
    }
    std::error_code ec;
    root = fs::absolute(root, ec);
    fs::create_directories(root, ec);
    if (ec) log_.line("files: cannot create data folder " + root.string() + ": " + ec.message());
    // resolve compares canonical paths with the root, so links in the root are followed here; one
    // left in place would make names inside the folder look outside it.
    fs::path canon = fs::weakly_canonical(root, ec);
    root_ = ec ? root.lexically_normal() : canon;
    // Keep the root without a trailing separator so joined names compare cleanly.
    if (!root_.has_filename() && root_.has_parent_path() && root_ != root_.root_path())
        root_ = root_.parent_path();
}

std::optional<fs::path> Files::resolve(std::string_view name) const {
    auto refuse = [&](const char* why) -> std::optional<fs::path> {
        log_.line("files: refused " + Quote(name) + " (" + why + ")");
        return std::nullopt;
    };
    if (root_.empty()) {
        // exchange returns the old flag, so only the first name asked of this object is logged and
        // later ones are refused silently.
        if (!std::exchange(toldNoFolder_, true))
            log_.line("files: no data folder, so " + Quote(name) + " is not read or saved");
        return std::nullopt;
    }
    std::string rel(name);
    // Separators are unified before the checks, so that "..\x" is seen as the parts ".." and "x".
    std::replace(rel.begin(), rel.end(), '\\', '/');
    // System calls would stop at a NUL, and the file opened would then differ from the name
    // checked.
    if (rel.find('\0') != std::string::npos) return refuse("NUL in name");
    if (!rel.empty() && rel.front() == '/') return refuse("absolute path");
    if (rel.size() >= 2 && rel[1] == ':' &&
        ((rel[0] >= 'A' && rel[0] <= 'Z') || (rel[0] >= 'a' && rel[0] <= 'z')))
        return refuse("drive letter");

    fs::path out = root_;
    std::size_t start = 0;
    // The parts of "a//./b" are "a", "", "." and "b", which join to root/a/b. An empty name runs
    // the loop once with an empty part and leaves out at the root.
    while (start <= rel.size()) {
        std::size_t end = rel.find('/', start);
        if (end == std::string::npos) end = rel.size();
        const std::string_view part(rel.data() + start, end - start);
        // Refused even where the result would stay inside, as in "a/../b".
        if (part == "..") return refuse("leaves the data folder");
        if (!part.empty() && part != ".") out /= fs::path(std::string(part));
        start = end + 1;
    }

    // A symlink inside the root may still point elsewhere.
    std::error_code ec;
    // The part of the path that exists has its links followed and the rest is only normalised, so
    // a file yet to be written can be checked too.
    const fs::path canon = fs::weakly_canonical(out, ec);
    if (ec || !IsInside(canon, root_)) return refuse("leaves the data folder");
    // The joined path goes back, not the canonical one, so a link as the last part stays a link to
    // the caller: remove deletes the link and not what it points to.
    return out;
}

std::optional<std::string> Files::readText(std::string_view name) const {
    const auto p = resolve(name);
    if (!p) return std::nullopt;
    std::error_code ec;
    const auto st = fs::status(*p, ec);
    // Tested before ec, since status may set ec for a missing file as well and that case is not to
    // be logged.
    if (st.type() == fs::file_type::not_found) return std::nullopt;
    if (ec || st.type() != fs::file_type::regular) {
        log_.line("files: cannot read " + Quote(name) + ": not a file");
        return std::nullopt;
    }
    std::ifstream in(*p, std::ios::binary);
    if (!in) {
        log_.line("files: cannot open " + Quote(name) + ": " + std::strerror(errno));
        return std::nullopt;
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    // An empty file sets the fail bit on buf and not on in, so it comes back as an empty text
    // rather than as an error.
    if (in.bad()) {
        log_.line("files: read error on " + Quote(name));
        return std::nullopt;
    }
    return std::move(buf).str();
}

bool Files::writeText(std::string_view name, std::string_view text) {
    const auto p = resolve(name);
    if (!p) return false;
    // Names such as "" and "." resolve to the root, which cannot be replaced by a file.
    if (*p == root_ || !p->has_filename()) {
        log_.line("files: cannot write " + Quote(name) + ": not a file name");
        return false;
    }
    std::error_code ec;
    const fs::path folder = p->parent_path();
    // A failure here is not tested; it shows when WriteFileAtomic cannot create its temporary file
    // in that folder.
    fs::create_directories(folder, ec);
    // A file cannot be renamed over a folder, so this is settled before any temporary file is
    // written.
    if (fs::is_directory(*p, ec)) {
        log_.line("files: cannot write " + Quote(name) + ": it is a folder");
        return false;
    }

    const std::string why = WriteFileAtomic(*p, text);
    if (!why.empty()) {
        log_.line("files: cannot write " + Quote(name) + ": " + why);
        return false;
    }
    return true;
}

bool Files::exists(std::string_view name) const {
    const auto p = resolve(name);
    if (!p) return false;
    std::error_code ec;
    return fs::exists(*p, ec);
}

std::optional<fs::file_time_type> Files::modified(std::string_view name) const {
    const auto p = resolve(name);
    if (!p) return std::nullopt;
    std::error_code ec;
    const auto when = fs::last_write_time(*p, ec);
    if (ec) return std::nullopt;
    return when;
}

bool Files::remove(std::string_view name) {
    const auto p = resolve(name);
    if (!p) return false;
    if (*p == root_) {
        log_.line("files: refused to remove the data folder");
        return false;
    }
    std::error_code ec;
    // A missing name gives false without an error, so the caller sees false and nothing is logged.
    const bool removed = fs::remove(*p, ec);
    if (ec) log_.line("files: cannot remove " + Quote(name) + ": " + ec.message());
    return removed && !ec;
}

bool Files::copy(std::string_view from, std::string_view to) {
    // The whole text is in memory before the write begins, so from and to may name the same file,
    // and the copy is replaced as atomically as any writeText.
    const auto text = readText(from);
    if (!text) {
        log_.line("files: cannot copy " + Quote(from) + ": nothing to read");
        return false;
    }
    return writeText(to, *text);
}

bool Files::rename(std::string_view from, std::string_view to) {
    const auto a = resolve(from);
    const auto b = resolve(to);
    if (!a || !b) return false;
    if (*a == root_ || *b == root_) {
        log_.line("files: refused to rename the data folder");
        return false;
    }
    std::error_code ec;
    fs::create_directories(b->parent_path(), ec);
    // A parent that could not be made is left to show up as the rename's own error.
    ec.clear();
    fs::rename(*a, *b, ec);
    if (ec) {
        log_.line("files: cannot rename " + Quote(from) + " to " + Quote(to) + ": " + ec.message());
        return false;
    }
    return true;
}

bool Files::directoryExists(std::string_view name) const {
    const auto p = resolve(name);
    if (!p) return false;
    std::error_code ec;
    return fs::is_directory(*p, ec);
}

bool Files::createDirectory(std::string_view name) {
    const auto p = resolve(name);
    if (!p) return false;
    std::error_code ec;
    fs::create_directories(*p, ec);
    // Judged by what stands there now, so a folder that already existed counts as success.
    if (fs::is_directory(*p, ec)) return true;
    log_.line("files: cannot create folder " + Quote(name));
    return false;
}

std::vector<DirEntry> Files::list(std::string_view dirName) const {
    std::vector<DirEntry> out;
    const auto p = resolve(dirName);
    if (!p) return out;
    std::error_code ec;
    if (!fs::is_directory(*p, ec)) return out;
    fs::directory_iterator it(*p, ec);
    if (ec) {
        log_.line("files: cannot list " + Quote(dirName) + ": " + ec.message());
        return out;
    }
    // An error midway ends the walk, and the entries gathered so far are still returned.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::error_code typeEc;
        const bool dir = it->is_directory(typeEc);
        // is_directory follows links and is_symlink does not, so a link to a folder has both flags
        // set.
        out.push_back({it->path().filename().string(), dir, it->is_symlink(typeEc)});
    }
    // Directory order is unspecified, so sorting makes it repeatable; the comparison is by bytes,
    // which puts "B" before "a".
    std::sort(out.begin(), out.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    return out;
}

}  // namespace engine
