#pragma once
// The debug log and the crash report.
#include <atomic>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/world.h"

namespace game {

// The names of the operations now running, outermost first: what Log's callers and the
// crash report show. C++ has no cheap portable call stack, so the operations worth
// naming say so themselves with a LogScope. One per game (kept beside its globals).
class LogTrace {
public:
    LogTrace() = default;
    ~LogTrace();
    LogTrace(const LogTrace&) = delete;
    LogTrace& operator=(const LogTrace&) = delete;

    void push(std::string_view name);
    void pop();
    const std::vector<std::string>& names() const { return names_; }
    // Up to `count` innermost names, outermost first, each followed by " -> ".
    std::string callers(int count) const;
    // The names that were running when an error last unwound through a scope, innermost
    // first; empty when nothing unwound since the last scope began.
    const std::vector<std::string>& unwound() const { return unwound_; }

    // The names again, for the fatal-signal handler, which may not allocate or walk a
    // std::string: fixed slots, each name cut to kNameBytes - 1.
    static constexpr int kSlots = 16, kRecent = 8, kNameBytes = 48;
    struct Fixed {
        char running[kSlots][kNameBytes] = {};  // outermost first
        std::atomic<int> depth{0};              // names().size(); only kSlots are kept
        char recent[kRecent][kNameBytes] = {};  // the names begun last, round
        std::atomic<unsigned> begun{0};         // pushes so far
    };
    const Fixed& fixed() const { return fixed_; }

private:
    friend class LogScope;
    std::vector<std::string> names_;
    std::vector<std::string> unwound_;
    Fixed fixed_;
};

// Names an operation on the trace while it runs: LogScope scope(trace, "SpawnWave");
class LogScope {
public:
    LogScope(LogTrace& trace, std::string_view name);
    ~LogScope();
    LogScope(const LogScope&) = delete;
    LogScope& operator=(const LogScope&) = delete;

private:
    LogTrace& trace_;
    int unwinding_;
};

// One line to the debug output.
void Log(engine::World& w, std::string_view text);
// With callers: the names of up to depth - 1 calling operations go first, outermost
// first, each followed by " -> " (the default depth 3 gives two).
void Log(engine::World& w, std::string_view text, const LogTrace& callers, int depth = 3);
// With kind: the calling instance's type name and ": " go in front of all.
void Log(const engine::Instance& self, std::string_view text);
void Log(const engine::Instance& self, std::string_view text, const LogTrace& callers, int depth = 3);
// The line the calls above write. callers and self may be null.
std::string LogLine(std::string_view text, const LogTrace* callers, int depth, const engine::Instance* self);

// A value as the log shows it: text as it is, whole numbers without a point.
inline std::string LogValue(std::string_view text) { return std::string(text); }
std::string LogNumber(double value);
template <class T>
    requires std::is_arithmetic_v<T>
std::string LogValue(T value) {
    if constexpr (std::is_same_v<T, bool>)
        return value ? "1" : "0";
    else if constexpr (std::is_integral_v<T>)
        return std::to_string(value);
    else
        return LogNumber(static_cast<double>(value));
}

// Writes each entry as key + " : " + value to the debug output; returns them joined,
// each followed by "#".
template <class Map>
std::string MapPrint(engine::World& w, const Map& map) {
    std::string all;
    for (const auto& [key, value] : map) {
        std::string line = LogValue(key) + " : " + LogValue(value);
        Log(w, line);
        all += line;
        all += '#';
    }
    return all;
}

// The whole text file, created or overwritten (atomically) in the user data folder. An
// empty path does nothing. False when nothing was written.
bool FileWrite(engine::World& w, std::string_view path, std::string_view text);
// Anything that is not text writes an empty file and says so in the log.
bool FileWriteUnsupported(engine::World& w, std::string_view path);
template <class T>
    requires(!std::is_convertible_v<const T&, std::string_view>)
bool FileWrite(engine::World& w, std::string_view path, const T&) {
    return FileWriteUnsupported(w, path);
}
// The whole file with its lines joined (no line breaks); "" when it cannot be read.
std::string FileRead(engine::World& w, std::string_view path);

// Removes the name prefixes of the game's operations and the engine's events, turns tabs,
// carriage returns and line feeds into blanks, then folds two blanks into one three times.
std::string string_debug_strip(std::string_view text);
// Each frame stripped and followed by a line feed.
std::string string_stacktrace(const std::vector<std::string>& frames);
// The frames of the calling thread's stack now, innermost first, names demangled.
std::vector<std::string> CurrentStackFrames(int skip = 0);

}  // namespace game

namespace game {

// The game's version: the crash text, the build text and analytics all show this one.
inline constexpr const char* kGameVersion = BB_VERSION;

// What the platform tells of an unhandled error.
struct CrashInfo {
    std::string script;       // where it happened
    std::string message;
    std::string longMessage;
    std::vector<std::string> stack;  // innermost first
};

// The framed text for the debug output and the message box.
std::string CrashFramedText(const CrashInfo& crash);
// The short form kept in "crash.log" until the next start sends it.
std::string CrashLogText(const CrashInfo& crash);

// What a handler needs when the game itself can no longer be asked (std::terminate):
// worked out while the game still runs, and nothing else (no keys, no settings).
struct CrashTarget {
    std::filesystem::path crashLog;  // absolute; empty: no handler (browser editions)
    bool messageBox = false;         // window builds outside the mobile editions
};
CrashTarget CrashTargetOf(engine::World& w);
// Writes the report with no game around: the framed text to stderr, the short form to
// the crash log (replacing an older one), the message box when allowed. False when the
// target has no handler or the log could not be written.
bool WriteCrashReport(const CrashTarget& target, const CrashInfo& crash);

// The process-wide handlers of the game's binary: std::terminate, and the fatal signals
// SIGSEGV, SIGABRT, SIGFPE and SIGBUS. Both run when nothing of the game can be trusted,
// so all they need is made ready here: the crash log's path as plain characters, the
// loaded modules, the trace to read (its fixed names), a stack of the handler's own. The
// signal handler writes "crash.log" (the signal, the running and last begun operations,
// the thread's frames) with open and write only, then raises the signal again so the
// process ends by it. A target without a crash log (browser editions) catches no signal.
// The trace must outlive the handlers or be destroyed (it then leaves them).
void InstallProcessCrashHandlers(const CrashTarget& target, const LogTrace* trace);

// Installs the handler that turns an unhandled error into the crash report. The handlers
// themselves are process-wide (main() puts them around the frame loop and into
// std::terminate); this checks that the game can write its crash log.
void InstallCrashHandler(engine::World& w);
// True once Setup has run outside a browser: the game's handler takes errors.
bool CrashHandlerInstalled(engine::World& w);
// The game's handler: the framed text to the debug output, the short form to "crash.log"
// (exactly one entry), the message box where allowed. False when no handler is installed.
bool HandleCrash(engine::World& w, const CrashInfo& crash);
// Runs `body` (the frame loop); an exception that escapes it becomes the crash report.
// True when the body returned normally.
template <class Body>
bool RunWithCrashHandler(engine::World& w, Body&& body, const LogTrace* trace = nullptr);
// The crash text of the exception being handled now (inside a catch or std::terminate).
// The operations it unwound through come from the trace; nativeStack adds the thread's
// own frames (useful in std::terminate, where the throw has not unwound yet).
CrashInfo CrashInfoOfCurrentException(const LogTrace* trace, bool nativeStack = false);

// Sends a crash log left by the last run to analytics; deletes it once analytics took it.
void SendCrashLog(engine::World& w);

template <class Body>
bool RunWithCrashHandler(engine::World& w, Body&& body, const LogTrace* trace) {
    try {
        body();
        return true;
    } catch (...) {
        // Without a handler (browser editions) the error goes on to the platform.
        if (!HandleCrash(w, CrashInfoOfCurrentException(trace))) throw;
        return false;
    }
}

}  // namespace game
