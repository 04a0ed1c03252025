#include "platform/local_services.h"

#include "platform/local_ads.h"
#include "platform/local_browser.h"
#include "platform/local_portal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

#include "engine/core/world.h"
#include "engine/data/ini.h"
#include "engine/data/paths.h"
#include "engine/data/utf8.h"

namespace platform {

// --- store ---

std::int64_t LocalStore::statInt(const std::string& name) const {
    if (!statsReady()) return 0;
    const auto it = stats_.find(name);
    return it == stats_.end() ? 0 : it->second;
}

bool LocalStore::setStatInt(const std::string& name, std::int64_t value) {
    if (!statsReady()) return false;
    stats_[name] = value;
    calls_.push_back("set " + name + " " + std::to_string(value));
    return true;
}

bool LocalStore::storeStats() {
    if (!statsReady()) return false;
    calls_.push_back("store");
    return true;
}

bool LocalStore::resetAllStats(bool achievementsToo) {
    if (!statsReady()) return false;
    stats_.clear();
    calls_.push_back(achievementsToo ? "reset achievements" : "reset");
    return true;
}

bool LocalStore::overlayStorePage(std::int64_t appId) {
    if (!initialised_) return false;
    calls_.push_back("overlay store " + std::to_string(appId));
    return true;
}

bool LocalStore::overlayWebPage(const std::string& url) {
    if (!initialised_) return false;
    calls_.push_back("overlay url " + url);
    return true;
}

bool LocalStore::screenshotRequested() {
    const bool asked = initialised_ && screenshotPending_;
    screenshotPending_ = false;
    return asked;
}

void LocalStore::addScreenshot(const std::string& file, int width, int height) {
    if (!initialised_) return;
    screenshots_.push_back({file, width, height});
}

// --- mobile game services ---

void LocalGameServices::signIn() {
    ++requests_;
    signedIn_ = accept_;
    nlohmann::json answer = {{"type", "GooglePlayServices_SignIn"},
                             {"id", requests_},
                             {"isAuthenticated", accept_ ? 1 : 0}};
    world_.async().post({engine::AsyncKind::Social, std::move(answer)});
}

// --- analytics ---

namespace {

bool IsHex(std::string_view s, std::size_t length) {
    return s.size() == length &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// One field of a line: no tabs or breaks inside.
// One event is one line: a tab becomes a blank, and the line breaks of a text (a crash
// report's lines) are kept as "\n" and "\r".
std::string Field(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\t')
            out += ' ';
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

void Redact(std::string& line, const std::string& secret) {
    if (secret.empty()) return;
    for (auto at = line.find(secret); at != std::string::npos; at = line.find(secret, at))
        line.replace(at, secret.size(), "[key]");
}

}  // namespace

// Appends the game's lines to the log off the game thread: the game only queues them, so a
// slow disk never costs a frame.
struct LocalAnalytics::Writer {
    explicit Writer(std::filesystem::path file) : path(std::move(file)), thread([this] { run(); }) {}
    ~Writer() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_all();
        thread.join();  // what was queued is written first
    }

    void queue(std::string_view line) {
        {
            std::lock_guard lock(mutex);
            pending += line;
        }
        wake.notify_all();
    }
    // Waits until everything queued so far is in the file; the failure since the last call, if any.
    std::string drain() {
        std::unique_lock lock(mutex);
        idle.wait(lock, [&] { return pending.empty() && !busy; });
        return std::exchange(failure, {});
    }
    std::string takeFailure() {
        std::lock_guard lock(mutex);
        return std::exchange(failure, {});
    }

    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stop || !pending.empty(); });
            if (pending.empty()) break;  // stopping, nothing left
            std::string batch = std::exchange(pending, {});
            busy = true;
            lock.unlock();
            std::string why = Append(batch);
            lock.lock();
            busy = false;
            if (!why.empty()) failure = std::move(why);
            idle.notify_all();
        }
    }

    // "" when written; else why not.
    std::string Append(const std::string& batch) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return std::strerror(errno);
        bool ok = engine::WriteAll(fd, batch) && ::fsync(fd) == 0;
        const int err = errno;
        struct stat st {};
        const bool tooBig = ok && ::fstat(fd, &st) == 0 && static_cast<std::size_t>(st.st_size) > kMaxBytes;
        ::close(fd);
        if (!ok) return std::strerror(err);
        return tooBig ? Trim() : "";
    }

    // Keeps the newer half, from a line start; the whole file is replaced at once.
    std::string Trim() {
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.size() <= kMaxBytes) return "";
        const auto cut = text.find('\n', text.size() - kMaxBytes / 2);
        text.erase(0, cut == std::string::npos ? text.size() : cut + 1);
        return engine::WriteFileAtomic(path, text, 0600);
    }

    const std::filesystem::path path;
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::string pending;
    std::string failure;
    bool busy = false, stop = false;
    std::thread thread;  // last: starts once the rest is ready
};

LocalAnalytics::LocalAnalytics(engine::Files& files, engine::DebugLog& log) : files_(files), log_(log) {}

LocalAnalytics::~LocalAnalytics() = default;

bool LocalAnalytics::readKeys() {
    gameKey_.clear();
    secretKey_.clear();
    // Checked before the ini layer sees it: that layer would move a bad file aside, and this
    // one is the user's, holding the keys.
    const auto raw = files_.readText(kKeyFile);
    if (!raw) return false;
    if (raw->find('\0') != std::string::npos || !engine::IsValidUtf8(*raw)) {
        log_.line("Analytics: services.ini is not a text file; not started");
        return false;
    }
    engine::IniFile ini(files_);
    if (!ini.open(kKeyFile)) return false;
    gameKey_ = ini.readString("analytics", "gameKey", "");
    secretKey_ = ini.readString("analytics", "secretKey", "");
    ini.close();  // nothing was changed: nothing is written
    if (gameKey_.empty() || secretKey_.empty()) return false;
    if (!IsHex(gameKey_, 32) || !IsHex(secretKey_, 40)) {
        log_.line("Analytics: the keys in services.ini are malformed; not started");
        gameKey_.clear();
        secretKey_.clear();
        return false;
    }
    return true;
}

bool LocalAnalytics::start(const std::string& build) {
    if (started_) return true;
    if (!readKeys()) {
        log_.line("Analytics: no keys in services.ini; not started");
        return false;
    }
    const auto path = files_.resolve(kLogFile);
    if (!path) return false;
    // A last line cut short by an earlier end gets its break, so the next event starts a line.
    const std::string before = files_.readText(kLogFile).value_or("");
    writer_ = std::make_unique<Writer>(*path);
    started_ = true;
    write((!before.empty() && before.back() != '\n' ? "\n" : "") + ("start\t" + Field(build)));
    log_.line("Analytics: started, events go to analytics.log");
    return true;
}

void LocalAnalytics::write(std::string line) {
    Redact(line, gameKey_);
    Redact(line, secretKey_);
    line += '\n';
    reportFailure(writer_->takeFailure());
    writer_->queue(line);
}

bool LocalAnalytics::reportFailure(const std::string& why) {
    if (why.empty()) return true;
    log_.line("Analytics: cannot write analytics.log: " + why);
    return false;
}

bool LocalAnalytics::flush() { return !writer_ || reportFailure(writer_->drain()); }

void LocalAnalytics::designEvent(const std::string& name, double value) {
    if (started_) write("design\t" + Field(name) + "\t" + engine::FormatIniReal(value));
}

void LocalAnalytics::designEvent(const std::string& name) {
    if (started_) write("design\t" + Field(name));
}

bool LocalAnalytics::errorEvent(int severity, const std::string& text) {
    if (!started_) return false;
    write("error\t" + std::to_string(std::clamp(severity, 1, 5)) + "\t" + Field(text));
    // A crash report is deleted once this says yes: it must be in the file by then.
    return flush();
}

void LocalAnalytics::progressionEvent(const std::string& status, const std::string& a, const std::string& b) {
    if (started_) write("progression\t" + Field(status) + "\t" + Field(a) + "\t" + Field(b));
}

void LocalAnalytics::resourceEvent(int flow, const std::string& currency, double amount, const std::string& itemType,
                                   const std::string& itemId) {
    if (started_)
        write("resource\t" + std::to_string(flow) + "\t" + Field(currency) + "\t" + std::to_string(amount) + "\t" +
              Field(itemType) + "\t" + Field(itemId));
}

// --- all of them ---

Services MakeLocalServices(engine::World& world) {
    Services s;
    auto store = std::make_unique<LocalStore>();
    store->start();
    s.store = std::move(store);
    s.gameServices = std::make_unique<LocalGameServices>(world);
    s.ads = std::make_unique<LocalAdNetwork>(world);
    s.analytics = std::make_unique<LocalAnalytics>(world.files(), world.log());
    s.portal = std::make_unique<LocalPortalPage>(world);
    s.browser = std::make_unique<LocalBrowser>(world, !world.headless());
    return s;
}

}  // namespace platform
