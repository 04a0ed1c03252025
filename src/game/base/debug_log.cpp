#include "game/base/debug_log.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <sstream>
#include <system_error>
#include <typeinfo>

#include "engine/data/paths.h"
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

// --- fatal signals ---

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS};
constexpr int kMaxModules = 96;
constexpr int kModuleNameBytes = 64;
constexpr int kMaxFrames = 48;

// A loaded module, so a frame can be told as "name(+offset)" without asking the loader
// (which takes locks) inside the handler.
struct Module {
    std::uintptr_t start = 0, end = 0, base = 0;
    char name[kModuleNameBytes] = {};
};

// Everything the handler reads, made ready while the game still runs: static storage,
// plain characters, no allocation.
struct SignalReport {
    char crashLog[PATH_MAX] = {};
    char crashLogTemp[PATH_MAX + 8] = {};
    Module modules[kMaxModules];
    int moduleCount = 0;
    std::atomic<const LogTrace*> trace{nullptr};
    // Set once a report is written: the abort that follows std::terminate's report, or a
    // second fault inside the handler, must not replace it.
    std::atomic<bool> reported{false};
};
SignalReport gSignalReport;

// The handler's own stack, so that a stack overflow can still be reported.
alignas(64) char gSignalStack[64 * 1024];

// std::terminate's handler takes no context either: its target, copied at installation.
CrashTarget gTerminateTarget;

std::size_t BoundedLength(const char* s, std::size_t max) {
    std::size_t n = 0;
    while (n < max && s[n]) ++n;
    return n;
}

void CopyName(char* out, std::string_view name) {
    const std::size_t n = std::min<std::size_t>(name.size(), LogTrace::kNameBytes - 1);
    std::memcpy(out, name.data(), n);
    out[n] = '\0';
}

void CopyBounded(char* out, std::size_t size, const char* in) {
    const std::size_t n = BoundedLength(in, size - 1);
    std::memcpy(out, in, n);
    out[n] = '\0';
}

// Writes go through a small buffer so a report is a handful of write calls.
class SignalWriter {
public:
    explicit SignalWriter(int fd) : fd_(fd) {}
    ~SignalWriter() { flush(); }
    void text(const char* s, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            if (used_ == sizeof buf_) flush();
            buf_[used_++] = s[i];
        }
    }
    void text(const char* s) { text(s, BoundedLength(s, 4096)); }
    void hex(std::uintptr_t v) {
        char digits[2 * sizeof v + 2];
        int n = 0;
        do {
            digits[n++] = "0123456789abcdef"[v & 0xF];
            v >>= 4;
        } while (v);
        text("0x");
        while (n > 0) text(&digits[--n], 1);
    }
    void flush() {
        const char* p = buf_;
        while (used_ > 0) {
            const ssize_t n = ::write(fd_, p, used_);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            p += n;
            used_ -= static_cast<std::size_t>(n);
        }
        used_ = 0;
    }

private:
    int fd_;
    char buf_[1024];
    std::size_t used_ = 0;
};

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV: return "SIGSEGV (invalid memory access)";
        case SIGABRT: return "SIGABRT (aborted)";
        case SIGFPE: return "SIGFPE (arithmetic error)";
        case SIGBUS: return "SIGBUS (bad memory access)";
        default: return "fatal signal";
    }
}

int CollectModule(dl_phdr_info* info, std::size_t, void* data) {
    auto& r = *static_cast<SignalReport*>(data);
    if (r.moduleCount >= kMaxModules) return 1;
    std::uintptr_t lo = UINTPTR_MAX, hi = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const auto& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD) continue;
        lo = std::min<std::uintptr_t>(lo, info->dlpi_addr + ph.p_vaddr);
        hi = std::max<std::uintptr_t>(hi, info->dlpi_addr + ph.p_vaddr + ph.p_memsz);
    }
    if (lo >= hi) return 0;
    Module& m = r.modules[r.moduleCount++];
    m.start = lo;
    m.end = hi;
    m.base = info->dlpi_addr;
    // The file name only: folders can say who the player is.
    const char* name = info->dlpi_name && *info->dlpi_name ? info->dlpi_name : program_invocation_name;
    if (const char* slash = std::strrchr(name, '/')) name = slash + 1;
    CopyBounded(m.name, sizeof m.name, *name ? name : "?");
    return 0;
}

void WriteFrame(SignalWriter& out, std::uintptr_t address) {
    for (int i = 0; i < gSignalReport.moduleCount; ++i) {
        const Module& m = gSignalReport.modules[i];
        if (address < m.start || address >= m.end) continue;
        out.text(m.name);
        out.text("(+");
        out.hex(address - m.base);
        out.text(") [");
        out.hex(address);
        out.text("]\n");
        return;
    }
    out.text("[");
    out.hex(address);
    out.text("]\n");
}

void WriteTraceName(SignalWriter& out, const char* name) {
    out.text(name, BoundedLength(name, LogTrace::kNameBytes));
}

// The same layout as CrashLogText: "(version) where: what", the stack innermost first
// (the operations running, then the thread's frames), then the operations begun last.
void WriteSignalReport(int fd, int sig) {
    SignalWriter out(fd);
    const LogTrace* trace = gSignalReport.trace.load(std::memory_order_acquire);
    const LogTrace::Fixed* names = trace ? &trace->fixed() : nullptr;
    const int depth = names ? std::clamp(names->depth.load(std::memory_order_acquire), 0, LogTrace::kSlots) : 0;
    out.text("(");
    out.text(kGameVersion);
    out.text(") ");
    if (depth > 0)
        WriteTraceName(out, names->running[depth - 1]);
    else
        out.text("signal");
    out.text(": ");
    out.text(SignalName(sig));
    out.text("\n");
    for (int i = depth - 1; i >= 0; --i) {
        WriteTraceName(out, names->running[i]);
        out.text("\n");
    }
    void* frames[kMaxFrames];
    const int n = backtrace(frames, kMaxFrames);
    // Frame 0 is this function, 1 the handler.
    for (int i = 2; i < n; ++i) WriteFrame(out, reinterpret_cast<std::uintptr_t>(frames[i]));
    if (names) {
        const unsigned begun = names->begun.load(std::memory_order_acquire);
        out.text("last begun:");
        for (unsigned i = begun > LogTrace::kRecent ? begun - LogTrace::kRecent : 0; i < begun; ++i) {
            out.text(" ");
            WriteTraceName(out, names->recent[i % LogTrace::kRecent]);
        }
        out.text("\n");
    }
    out.text("\n");
}

void OnFatalSignal(int sig) {
    if (!gSignalReport.reported.exchange(true) && gSignalReport.crashLog[0]) {
        // Beside the log, then renamed over it: one entry, never half a one. The temporary
        // name is only ever made afresh: whatever stands there (a leftover, a planted link)
        // is unlinked, never opened, so a link's target stays untouched.
        constexpr int kFresh = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
        int fd = ::open(gSignalReport.crashLogTemp, kFresh, 0600);
        if (fd < 0 && errno == EEXIST && ::unlink(gSignalReport.crashLogTemp) == 0)
            fd = ::open(gSignalReport.crashLogTemp, kFresh, 0600);
        if (fd >= 0) {
            WriteSignalReport(fd, sig);
            ::fsync(fd);
            ::close(fd);
            ::rename(gSignalReport.crashLogTemp, gSignalReport.crashLog);
        }
        SignalWriter err(STDERR_FILENO);
        err.text("Bristle Brawl: ");
        err.text(SignalName(sig));
        err.text("; the report is in ");
        err.text(gSignalReport.crashLog);
        err.text("\n");
    }
    // The handler was reset on entry: the signal, raised again, ends the process as it
    // would have (a fault retried on return does the same).
    ::raise(sig);
}

}  // namespace

// --- the trace ---

LogTrace::~LogTrace() {
    const LogTrace* self = this;
    gSignalReport.trace.compare_exchange_strong(self, nullptr);
}

void LogTrace::push(std::string_view name) {
    names_.emplace_back(name);
    unwound_.clear();
    // Each slot is written before the count that shows it.
    const int depth = static_cast<int>(names_.size());
    if (depth <= kSlots) CopyName(fixed_.running[depth - 1], name);
    fixed_.depth.store(depth, std::memory_order_release);
    const unsigned begun = fixed_.begun.load(std::memory_order_relaxed);
    CopyName(fixed_.recent[begun % kRecent], name);
    fixed_.begun.store(begun + 1, std::memory_order_release);
}

void LogTrace::pop() {
    if (!names_.empty()) names_.pop_back();
    fixed_.depth.store(static_cast<int>(names_.size()), std::memory_order_release);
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
    gSignalReport.reported.store(true);  // a fault while the game ends keeps this report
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
    gSignalReport.reported.store(true);  // the abort that follows keeps this report
    const std::string framed = CrashFramedText(crash);
    std::fputs(framed.c_str(), stderr);
    std::fputc('\n', stderr);
    // Atomic, as every save: a crash while writing leaves no half log, and nothing planted
    // beside it is written through.
    const std::string why = engine::WriteFileAtomic(target.crashLog, CrashLogText(crash));
    if (!why.empty()) std::fputs(("crash.log not written: " + why + "\n").c_str(), stderr);
    if (target.messageBox) ShowMessageBox(framed);
    return why.empty();
}

namespace {

[[noreturn]] void OnTerminate() {
    // Errors outside the guarded frame loop (destructors, noexcept code): the throw has
    // not unwound yet, so the thread's own frames say where it came from.
    WriteCrashReport(gTerminateTarget, CrashInfoOfCurrentException(nullptr, true));
    std::abort();
}

}  // namespace

void InstallProcessCrashHandlers(const CrashTarget& target, const LogTrace* trace) {
    gTerminateTarget = target;
    std::set_terminate(OnTerminate);
    const std::string log = target.crashLog.string();
    if (log.empty() || log.size() + 5 > sizeof gSignalReport.crashLog) return;
    CopyBounded(gSignalReport.crashLog, sizeof gSignalReport.crashLog, log.c_str());
    CopyBounded(gSignalReport.crashLogTemp, sizeof gSignalReport.crashLogTemp, (log + ".tmp").c_str());
    gSignalReport.moduleCount = 0;
    dl_iterate_phdr(CollectModule, &gSignalReport);
    gSignalReport.trace.store(trace, std::memory_order_release);
    gSignalReport.reported.store(false);
    // The first backtrace loads the unwinder, which allocates: not in the handler.
    void* warm[4];
    backtrace(warm, 4);

    stack_t stack{};
    stack.ss_sp = gSignalStack;
    stack.ss_size = sizeof gSignalStack;
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals) sigaddset(&action.sa_mask, sig);  // one report at a time
    // Back to the default on entry: the handler's own raise ends the process.
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    for (int sig : kSignals) sigaction(sig, &action, nullptr);
}

void SendCrashLog(engine::World& w) {
    if (!w.files().exists(kCrashLog)) return;
    // Read whole: the report's lines (where, the stack) stay lines.
    const std::string text = w.files().readText(kCrashLog).value_or("");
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
