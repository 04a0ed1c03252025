#include "platform/local_services.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/core/world.h"
#include "engine/data/ini.h"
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

// --- ads ---

void LocalAds::start() {
    if (started_) return;
    started_ = true;
    log_.line("Ads: local ad client started (videos are shown in the game)");
}

// --- analytics ---

namespace {

bool IsHex(std::string_view s, std::size_t length) {
    return s.size() == length &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// One field of a line: no tabs or breaks inside.
std::string Field(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return out;
}

void Redact(std::string& line, const std::string& secret) {
    if (secret.empty()) return;
    for (auto at = line.find(secret); at != std::string::npos; at = line.find(secret, at))
        line.replace(at, secret.size(), "[key]");
}

}  // namespace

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
    text_ = files_.readText(kLogFile).value_or("");
    if (!text_.empty() && text_.back() != '\n') text_ += '\n';
    started_ = true;
    write("start\t" + Field(build));
    log_.line("Analytics: started, events go to analytics.log");
    return true;
}

void LocalAnalytics::write(std::string line) {
    Redact(line, gameKey_);
    Redact(line, secretKey_);
    text_ += line;
    text_ += '\n';
    if (text_.size() > kMaxBytes) {
        // Keep the newer half, from a line start.
        const auto cut = text_.find('\n', text_.size() - kMaxBytes / 2);
        text_.erase(0, cut == std::string::npos ? text_.size() : cut + 1);
    }
    if (!files_.writeText(kLogFile, text_)) log_.line("Analytics: cannot write analytics.log");
}

void LocalAnalytics::designEvent(const std::string& name, double value) {
    if (started_) write("design\t" + Field(name) + "\t" + engine::FormatIniReal(value));
}

void LocalAnalytics::designEvent(const std::string& name) {
    if (started_) write("design\t" + Field(name));
}

bool LocalAnalytics::errorEvent(int severity, const std::string& text) {
    if (!started_) return false;
    write("error\t" + std::to_string(std::clamp(severity, 1, 5)) + "\t" + Field(text));
    return true;
}

void LocalAnalytics::progressionEvent(const std::string& status, const std::string& a, const std::string& b) {
    if (started_) write("progression\t" + Field(status) + "\t" + Field(a) + "\t" + Field(b));
}

// --- browser ---

bool LocalBrowser::open(const std::string& url) {
    asked_.push_back(url);
    log_.line("Browser: no network here; not opening " + Field(url));
    return false;
}

// --- all of them ---

Services MakeLocalServices(engine::World& world) {
    Services s;
    s.store = std::make_unique<LocalStore>();
    s.gameServices = std::make_unique<LocalGameServices>(world);
    s.ads = std::make_unique<LocalAds>(world.log());
    s.analytics = std::make_unique<LocalAnalytics>(world.files(), world.log());
    s.portal = std::make_unique<LocalPortal>();
    s.browser = std::make_unique<LocalBrowser>(world.log());
    return s;
}

}  // namespace platform
