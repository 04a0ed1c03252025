/*
 * Opens web addresses through the desktop's opener, or just records them when launching is off.
 * open() notes every request, checks the address, then starts a child process whose id is kept
 * until it has been collected. Collection happens on each frame with children pending, before each
 * open and at destruction, and never waits.
 */
#include "platform/local_browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/core/world.h"

// POSIX leaves it to the program to declare this; it hands our environment to the child.
extern char** environ;

namespace platform {

namespace {

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// The address as one log field: control characters shown as '?'.
std::string Shown(const std::string& url) {
    // Long addresses are cut to 200 bytes for the log only.
    std::string s = url.substr(0, 200);
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    return "\"" + s + "\"";
}

}  // namespace

bool BrowserUrlAllowed(const std::string& url) {
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) rest = 8;
    else if (StartsWithNoCase(url, "http://")) rest = 7;
    else return false;
    if (url.size() <= rest || url[rest] == '/') return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        // Refuses blanks and control characters; the unsigned cast keeps bytes from 128 up from
        // turning negative and being caught too.
        return b <= 32 || b == 127;
    });
}

LocalBrowser::LocalBrowser(engine::World& world, bool launch) : world_(world), launch_(launch) {
    hook_ = world_.addFrameHook([this] {
        if (!running_.empty()) reap();
    });
}

LocalBrowser::~LocalBrowser() {
    world_.removeFrameHook(hook_);
    reap();
}

void LocalBrowser::reap() {
    running_.erase(std::remove_if(running_.begin(), running_.end(),
                                  [](pid_t pid) {
                                      int status = 0;
                                      const pid_t r = waitpid(pid, &status, WNOHANG);
                                      // A result of 0 means the child still runs and stays listed.
                                      // An error also drops the entry, since waiting on that id
                                      // again would not help.
                                      return r == pid || r < 0;
                                  }),
                   running_.end());
}

bool LocalBrowser::open(const std::string& url) {
    reap();
    // Refused addresses are noted here too, unlike in opened_, which holds only those recorded or
    // launched.
    asked_.push_back(url);
    if (!BrowserUrlAllowed(url)) {
        world_.log().line("Browser: refused " + Shown(url) + " (only http and https addresses without blanks)");
        return false;
    }
    if (!launch_) {
        opened_.push_back(url);
        world_.log().line("Browser: recorded " + Shown(url));
        return true;
    }
    std::string opener = "xdg-open";
    // The spawn call wants a null-ended array of non-const pointers. No shell is involved, so the
    // address reaches the opener as one argument, whatever characters it holds.
    std::vector<char*> argv{opener.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    const int err = posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv.data(), environ);
    // The spawn call returns its error code directly. Success means the opener was started, not
    // that a page appeared.
    if (err != 0) {
        world_.log().line("Browser: could not start the desktop's opener for " + Shown(url));
        return false;
    }
    running_.push_back(pid);
    opened_.push_back(url);
    world_.log().line("Browser: opening " + Shown(url));
    return true;
}

}  // namespace platform
