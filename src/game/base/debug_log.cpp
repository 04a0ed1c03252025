#include "game/base/debug_log.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>
#include <typeinfo>

#include "game/base/game.h"
#include "game/base/Config.h"
#include "game/base/release.h"

namespace game {

namespace {

constexpr const char* kCrashLog = "crash.log";
constexpr const char* kFrame = "~~~~~~~~~~~~~~~~~~~~";  // twenty
constexpr const char* kContact = "bristlebrawl.crashes@example.org";
constexpr int kCriticalSeverity = 5;
// What demangled names carry in front of the game's operations and the engine's events.
constexpr std::string_view kNamePrefixes[] = {"game::", "engine::"};

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

std::string StripNamePrefixes(std::string_view name) {
    std::string s(name);
    for (std::string_view p : kNamePrefixes) ReplaceAll(s, p, "");
    return s;
}

std::string Demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(mangled);
}

// "binary(_ZN4game3FooEv+0x1d) [0x55d0]" -> "game::Foo()"; frames without a name stay whole.
// Unnamed frames keep the module's file name and offset, not the folders (a home path
// says who the player is, which a report has no need of).
std::string FrameName(std::string_view symbol) {
    const auto open = symbol.find('(');
    const auto plus = symbol.find('+', open == std::string_view::npos ? 0 : open);
    if (open == std::string_view::npos || plus == std::string_view::npos) return std::string(symbol);
    if (plus == open + 1) {
        std::string_view module = symbol.substr(0, open);
        if (const auto slash = module.rfind('/'); slash != std::string_view::npos) module.remove_prefix(slash + 1);
        const auto close = symbol.find(')', plus);
        return std::string(module) + std::string(symbol.substr(open, close == std::string_view::npos ? symbol.npos : close - open + 1));
    }
    return Demangle(std::string(symbol.substr(open + 1, plus - open - 1)).c_str());
}

bool MessageBoxAllowed(engine::World& w) {
    // Never in a headless run (tests, CI, tools): the box waits for a click.
    return !w.headless() && !Release(w, "mobile");
}

void ShowMessageBox(const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Bristle Brawl", text.c_str(), nullptr);
}

}  // namespace

// --- the trace ---

void LogTrace::push(std::string_view name) {
    names_.emplace_back(name);
    unwound_.clear();
}

void LogTrace::pop() {
    if (!names_.empty()) names_.pop_back();
}

std::string LogTrace::callers(int count) const {
    std::string out;
    const int n = static_cast<int>(names_.size());
    for (int i = std::max(0, n - std::max(0, count)); i < n; ++i) {
        out += StripNamePrefixes(names_[static_cast<std::size_t>(i)]);
        out += " -> ";
    }
    return out;
}

LogScope::LogScope(LogTrace& trace, std::string_view name) : trace_(trace), unwinding_(std::uncaught_exceptions()) {
    trace_.push(name);
}

LogScope::~LogScope() {
    if (std::uncaught_exceptions() > unwinding_) {
        // The first scope an error leaves sees the whole chain; keep it for the report.
        if (trace_.unwound_.empty()) trace_.unwound_.assign(trace_.names_.rbegin(), trace_.names_.rend());
    } else {
        trace_.unwound_.clear();  // a normal return: any earlier error was handled
    }
    trace_.pop();
}

// --- the log ---

std::string LogLine(std::string_view text, const LogTrace* callers, int depth, const engine::Instance* self) {
    std::string line;
    if (self) {
        line += self->typeName();
        line += ": ";
    }
    // The depth counts Log itself, as a call stack would.
    if (callers) line += callers->callers(depth - 1);
    line += text;
    return line;
}

void Log(engine::World& w, std::string_view text) { w.log().line(text); }

void Log(engine::World& w, std::string_view text, const LogTrace& callers, int depth) {
    w.log().line(LogLine(text, &callers, depth, nullptr));
}

void Log(const engine::Instance& self, std::string_view text) {
    self.world().log().line(LogLine(text, nullptr, 0, &self));
}

void Log(const engine::Instance& self, std::string_view text, const LogTrace& callers, int depth) {
    self.world().log().line(LogLine(text, &callers, depth, &self));
}

std::string LogNumber(double value) {
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    std::ostringstream s;
    s << value;
    return s.str();
}

// --- files ---

bool FileWrite(engine::World& w, std::string_view path, std::string_view text) {
    if (path.empty()) return false;
    return w.files().writeText(path, text);
}

bool FileWriteUnsupported(engine::World& w, std::string_view path) {
    if (path.empty()) return false;
    Log(w, "FileWrite: unsupported data");
    return w.files().writeText(path, "");
}

std::string FileRead(engine::World& w, std::string_view path) {
    if (path.empty()) return "";
    std::string text = w.files().readText(path).value_or("");
    std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
    return text;
}

// --- texts ---

std::string string_debug_strip(std::string_view text) {
    std::string s = StripNamePrefixes(text);
    std::replace_if(s.begin(), s.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    for (int i = 0; i < 3; ++i) ReplaceAll(s, "  ", " ");
    return s;
}

std::string string_stacktrace(const std::vector<std::string>& frames) {
    std::string out;
    for (const std::string& f : frames) {
        out += string_debug_strip(f);
        out += '\n';
    }
    return out;
}

std::vector<std::string> CurrentStackFrames(int skip) {
    void* addresses[64];
    const int n = backtrace(addresses, 64);
    std::vector<std::string> frames;
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(addresses, n), std::free);
    if (!symbols) return frames;
    // Frame 0 is this function.
    for (int i = 1 + std::max(0, skip); i < n; ++i) frames.push_back(FrameName(symbols.get()[i]));
    return frames;
}

// --- the crash report ---

std::string CrashFramedText(const CrashInfo& c) {
    std::string s;
    s += kFrame;
    s += "\nOH, WHAT A CRASH!\nBuild: ";
    s += kGameVersion;
    s += '\n';
    s += kFrame;
    s += "\n\n";
    s += string_debug_strip(c.script) + ": " + string_debug_strip(c.message) + "\n\n";
    s += string_debug_strip(c.longMessage) + "\n\n";
    s += string_stacktrace(c.stack) + "\n\n";
    s += kFrame;
    s += "\nPlease send this text to ";
    s += kContact;
    s += " so that we can fix it. Thank you!";
    return s;
}

std::string CrashLogText(const CrashInfo& c) {
    return std::string("(") + kGameVersion + ") " + string_debug_strip(c.script) + ": " +
           string_debug_strip(c.message) + "\n" + string_stacktrace(c.stack) + "\n";
}

CrashInfo CrashInfoOfCurrentException(const LogTrace* trace, bool nativeStack) {
    CrashInfo c;
    std::string type = "unknown error";
    if (const std::type_info* t = abi::__cxa_current_exception_type()) type = Demangle(t->name());
    c.message = type;
    try {
        if (std::exception_ptr e = std::current_exception()) std::rethrow_exception(e);
        c.message = "no exception";
    } catch (const std::exception& e) {
        c.message = e.what();
    } catch (...) {
    }
    c.longMessage = "Unhandled " + type + ": " + c.message;
    if (trace) c.stack = trace->unwound();
    c.script = !c.stack.empty() ? c.stack.front() : nativeStack ? std::string("std::terminate") : std::string("frame loop");
    if (nativeStack) {
        std::vector<std::string> frames = CurrentStackFrames(1);
        c.stack.insert(c.stack.end(), frames.begin(), frames.end());
    }
    return c;
}

bool CrashHandlerInstalled(engine::World& w) {
    // Setup installs it from Config's create; the web-portal editions leave errors to the page.
    return FindConfig(w) != nullptr && !Browser(w);
}

void InstallCrashHandler(engine::World& w) {
    if (!w.files().resolve(kCrashLog)) Log(w, "InstallCrashHandler: no place for the crash log");
}

bool HandleCrash(engine::World& w, const CrashInfo& crash) {
    if (!CrashHandlerInstalled(w)) return false;
    const std::string framed = CrashFramedText(crash);
    Log(w, framed);
    // One entry only: an older report not sent yet is replaced (the write is atomic).
    if (!w.files().writeText(kCrashLog, CrashLogText(crash))) Log(w, "Crash report: crash.log not written");
    if (MessageBoxAllowed(w)) ShowMessageBox(framed);
    return true;
}

CrashTarget CrashTargetOf(engine::World& w) {
    CrashTarget t;
    if (!CrashHandlerInstalled(w)) return t;
    if (auto path = w.files().resolve(kCrashLog)) t.crashLog = std::filesystem::absolute(*path);
    t.messageBox = MessageBoxAllowed(w);
    return t;
}

bool WriteCrashReport(const CrashTarget& target, const CrashInfo& crash) {
    if (target.crashLog.empty()) return false;
    const std::string framed = CrashFramedText(crash);
    std::fputs(framed.c_str(), stderr);
    std::fputc('\n', stderr);
    // Beside the target, then renamed over it: a crash while writing leaves no half log.
    std::filesystem::path temp = target.crashLog;
    temp += ".tmp";
    bool ok = false;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << CrashLogText(crash);
        ok = static_cast<bool>(out.flush());
    }
    std::error_code ec;
    if (ok) {
        std::filesystem::rename(temp, target.crashLog, ec);
        ok = !ec;
    }
    if (!ok) std::filesystem::remove(temp, ec);
    if (target.messageBox) ShowMessageBox(framed);
    return ok;
}

void SendCrashLog(engine::World& w) {
    if (!w.files().exists(kCrashLog)) return;
    const std::string text = FileRead(w, kCrashLog);
    platform::Analytics* analytics = Game::Of(w).services.analytics.get();
    // Kept until a running client took it: a report is worth more than a tidy folder.
    if (analytics && analytics->started() && analytics->errorEvent(kCriticalSeverity, text)) {
        w.files().remove(kCrashLog);
        Log(w, "Crash log sent");
    } else {
        Log(w, "Crash log kept: analytics is not running");
    }
}

}  // namespace game
