#include "engine/data/ini.h"

// Debian splits the templates out behind SI_IMPLEMENTATION; use them header-only here.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/data/utf8.h"

namespace engine {

struct IniFile::Store {
    CSimpleIniA ini;
    Store() {
        ini.SetUnicode(true);
        ini.SetMultiKey(false);
        ini.SetMultiLine(false);
        // Quotes are ours (QuoteValue, UnquoteValue): the library would write a value that
        // starts and ends with a quote as it is, and read it back without them.
        ini.SetQuotes(false);
    }
};

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool HasLineBreakOrNul(std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// The text as the file holds it. Outer blanks would be trimmed on reading, and outer quotes
// taken off, so a value with either goes inside one more pair of quotes.
std::string QuoteValue(std::string_view v) {
    const bool quote = !v.empty() && (IsBlank(v.front()) || IsBlank(v.back()) ||
                                      (v.size() >= 2 && v.front() == '"' && v.back() == '"'));
    return quote ? "\"" + std::string(v) + "\"" : std::string(v);
}

// key="value" reads as value; anything else as it stands.
std::string UnquoteValue(std::string_view v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    return std::string(v);
}

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    return s;
}

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// What is wrong with a line's bytes, "" when nothing: no saved line holds a NUL or another
// control character but the tab, and every one is UTF-8.
std::string_view BadBytes(std::string_view line) {
    if (!IsValidUtf8(line)) return "is not UTF-8";
    for (unsigned char c : line)
        if (c < 0x20 && c != '\t') return "holds a NUL or control byte";
    return "";
}

}  // namespace

std::string FormatIniReal(double value) {
    if (value == 0.0) return "0";  // also folds -0
    char buf[512];
    const double mag = std::fabs(value);
    // Plain decimals for everyday magnitudes; an exponent only where fixed text would be huge.
    const auto fmt = (std::isfinite(value) && mag >= 1e-6 && mag < 1e21) ? std::chars_format::fixed
                                                                          : std::chars_format::general;
    const auto res = std::to_chars(buf, buf + sizeof buf, value, fmt);
    if (res.ec != std::errc()) return "0";
    return std::string(buf, res.ptr);
}

std::optional<double> ParseIniReal(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double v = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

IniFile::IniFile(Files& files) : files_(files), store_(std::make_unique<Store>()) {}

IniFile::~IniFile() = default;

bool IniFile::open(std::string_view name) {
    if (open_) close();
    if (!files_.resolve(name)) return false;
    store_ = std::make_unique<Store>();
    name_ = std::string(name);
    open_ = true;
    dirty_ = false;
    loaded_ = IniLoad::Missing;
    suspect_.clear();
    removed_.clear();

    if (files_.directoryExists(name)) {
        setAside("it is a folder");
        return true;
    }
    const auto text = files_.readText(name);
    if (!text) {
        if (files_.exists(name)) {
            // Not corrupt: the bytes may be good, only out of reach. Nothing is moved or written.
            loaded_ = IniLoad::Unreadable;
            files_.log().line("ini: " + name_ + " cannot be read; left as it is and not written over");
        }
        return true;
    }
    int dropped = 0, readable = 0;
    const std::string kept = dropBadLines(*text, dropped, readable);
    if (readable == 0 && dropped > 0) {
        suspect_.clear();
        setAside("no readable line");
        return true;
    }
    if (store_->ini.LoadData(kept.data(), kept.size()) < 0) {
        store_ = std::make_unique<Store>();
        suspect_.clear();
        setAside("parse failure");
        return true;
    }
    loaded_ = readable == 0 ? IniLoad::Empty : dropped > 0 ? IniLoad::Damaged : IniLoad::Whole;
    return true;
}

// A bad line costs only itself: a bad byte drops its line (a section header takes its keys
// along, as they would land in the section before), so do a line that is neither a key, a
// section nor a comment, and a line that opens a section it never closes, before the reader
// joins it to the next line. The key of a line dropped for its value, and of a last line with
// no break after it (a file cut short), is suspect: its value may be better in another copy.
std::string IniFile::dropBadLines(const std::string& text, int& dropped, int& readable) {
    std::string kept;
    kept.reserve(text.size());
    dropped = readable = 0;
    bool skippingSection = false;
    long long number = 0;
    std::string section;
    auto drop = [&](const std::string& what) {
        ++dropped;
        if (!what.empty()) files_.log().line("ini: " + name_ + " line " + std::to_string(number) + ": " + what);
    };
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        const bool cut = end == std::string::npos;
        end = cut ? text.size() : end + 1;
        const std::string_view whole(text.data() + start, end - start);
        start = end;
        ++number;
        std::string_view line = whole;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
        const std::string_view body = TrimLeft(line);
        if (body.empty()) {
            kept += whole;
            continue;
        }
        const std::string_view bad = BadBytes(line);
        if (body.front() == '[') {
            const auto close = body.find(']');
            skippingSection = !bad.empty();
            if (skippingSection) {
                drop("a section name that " + std::string(bad) + "; the section is dropped");
            } else if (close == std::string_view::npos) {
                drop("a section that never closes; line dropped");
            } else {
                section = std::string(TrimLeft(body.substr(1, close - 1)));
                ++readable;
                kept += whole;
            }
            continue;
        }
        if (skippingSection) {
            drop("");
            continue;
        }
        const auto eq = body.find('=');
        const std::string_view key = eq == std::string_view::npos ? std::string_view() : TrimRight(body.substr(0, eq));
        const bool comment = body.front() == ';' || body.front() == '#';
        if (!bad.empty()) {
            if (!comment && !key.empty() && BadBytes(key).empty()) {
                drop("the value of [" + section + "] " + std::string(key) + " " + std::string(bad) + "; dropped");
                suspect_.push_back({section, std::string(key)});
            } else {
                drop(std::string(bad == "is not UTF-8" ? "not UTF-8" : "a NUL or control byte") + "; dropped");
            }
            continue;
        }
        if (comment) {
            kept += whole;
            continue;
        }
        if (key.empty()) {
            drop("neither a key, a section nor a comment; dropped");
            continue;
        }
        if (cut) suspect_.push_back({section, std::string(key)});
        ++readable;
        kept += whole;
    }
    return kept;
}

// Moves the bad file out of the way so the next save writes a fresh one and the old bytes
// survive; when every number is taken, the oldest set-aside file makes room for the newest.
void IniFile::setAside(const std::string& why) {
    loaded_ = IniLoad::SetAside;
    std::string folder, base = name_;
    if (const auto slash = base.find_last_of("/\\"); slash != std::string::npos) {
        folder = base.substr(0, slash);
        base = base.substr(slash + 1);
    }
    const std::string prefix = base + ".corrupt-";
    std::vector<bool> used(kMaxSetAside + 1, false);
    for (const DirEntry& e : files_.list(folder)) {
        if (e.name.rfind(prefix, 0) != 0) continue;
        const std::string digits = e.name.substr(prefix.size());
        if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        const int n = std::atoi(digits.c_str());
        if (n >= 1 && n <= kMaxSetAside) used[static_cast<std::size_t>(n)] = true;
    }
    const auto nameOf = [&](int n) { return name_ + ".corrupt-" + std::to_string(n); };
    int number = 0;
    for (int n = 1; n <= kMaxSetAside && number == 0; ++n)
        if (!used[static_cast<std::size_t>(n)]) number = n;
    if (number == 0) {
        std::optional<std::filesystem::file_time_type> oldest;
        for (int n = 1; n <= kMaxSetAside; ++n) {
            const auto when = files_.modified(nameOf(n));
            if (when && (!oldest || *when < *oldest)) {
                oldest = when;
                number = n;
            }
        }
        if (number == 0 || !files_.remove(nameOf(number))) {
            files_.log().line("ini: " + name_ + " is corrupt (" + why + "); no room to keep it, using defaults");
            return;
        }
        files_.log().line("ini: dropped the oldest set-aside file " + nameOf(number));
    }
    const std::string aside = nameOf(number);
    if (files_.rename(name_, aside))
        files_.log().line("ini: " + name_ + " is corrupt (" + why + "); kept as " + aside + ", using defaults");
    else
        files_.log().line("ini: " + name_ + " is corrupt (" + why + ") and could not be moved aside; using defaults");
}

int IniFile::repairFrom(const IniFile& other) {
    if (!open_ || !other.open_ || &other == this) return 0;
    int taken = 0;
    CSimpleIniA::TNamesDepend sections;
    other.store_->ini.GetAllSections(sections);
    for (const auto& section : sections) {
        CSimpleIniA::TNamesDepend keys;
        other.store_->ini.GetAllKeys(section.pItem, keys);
        for (const auto& key : keys) {
            const char* theirs = other.store_->ini.GetValue(section.pItem, key.pItem, nullptr);
            if (!theirs) continue;
            const char* mine = store_->ini.GetValue(section.pItem, key.pItem, nullptr);
            const bool suspect = std::find(suspect_.begin(), suspect_.end(), IniKey{section.pItem, key.pItem}) !=
                                 suspect_.end();
            if (mine && (!suspect || std::string_view(mine) == theirs)) continue;
            if (store_->ini.SetValue(section.pItem, key.pItem, theirs) < 0) continue;
            ++taken;
        }
    }
    if (taken > 0 && (loaded_ == IniLoad::Whole || loaded_ == IniLoad::Empty)) loaded_ = IniLoad::Damaged;
    return taken;
}

bool IniFile::close() {
    if (!open_) return true;
    const bool ok = dirty_ ? save() : true;
    store_ = std::make_unique<Store>();
    name_.clear();
    open_ = false;
    dirty_ = false;
    return ok;
}

// SimpleIni puts two blank lines between sections; one reads better and keeps hand-edited
// files looking as they were. Values are single-line, so any run of breaks is layout.
bool IniFile::format(std::string& out) const {
    std::string raw;
    out.clear();
    if (store_->ini.Save(raw, false) < 0) return false;
    out.reserve(raw.size());
    int breaks = 0;
    for (char c : raw) {
        breaks = (c == '\n') ? breaks + 1 : 0;
        if (breaks <= 2) out += c;
    }
    return true;
}

std::string IniFile::text() const {
    std::string out;
    format(out);
    return out;
}

bool IniFile::save() {
    if (!open_) return false;
    if (loaded_ == IniLoad::Unreadable) {
        files_.log().line("ini: " + name_ + " could not be read, so it is not written over");
        return false;
    }
    std::string out;
    if (!format(out)) {
        files_.log().line("ini: cannot format " + name_);
        return false;
    }
    if (!files_.writeText(name_, out)) return false;
    dirty_ = false;
    return true;
}

double IniFile::readReal(std::string_view section, std::string_view key, double def) const {
    if (!open_) return def;
    const char* v = store_->ini.GetValue(std::string(section).c_str(), std::string(key).c_str(), nullptr);
    if (!v) return def;
    return ParseIniReal(UnquoteValue(v)).value_or(def);
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view def) const {
    if (!open_) return std::string(def);
    const char* v = store_->ini.GetValue(std::string(section).c_str(), std::string(key).c_str(), nullptr);
    return v ? UnquoteValue(v) : std::string(def);
}

// Names that would not read back as the same section and key are refused.
bool IniFile::usable(std::string_view section, std::string_view key) const {
    if (!open_) return false;
    const bool sectionOk = !HasLineBreakOrNul(section) && section.find(']') == std::string_view::npos &&
                           IsValidUtf8(section);
    const bool keyOk = !key.empty() && !HasLineBreakOrNul(key) && key.find('=') == std::string_view::npos &&
                       !IsBlank(key.front()) && !IsBlank(key.back()) && key.front() != '[' &&
                       key.front() != ';' && key.front() != '#' && IsValidUtf8(key);
    if (!sectionOk || !keyOk) {
        files_.log().line("ini: refused to write [" + std::string(section) + "] " + std::string(key) +
                          " in " + name_);
        return false;
    }
    return true;
}

bool IniFile::writeReal(std::string_view section, std::string_view key, double value) {
    return writeString(section, key, FormatIniReal(value));
}

bool IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    if (!usable(section, key)) return false;
    if (!IsValidUtf8(value)) {
        // Would make the whole file unreadable next time.
        files_.log().line("ini: refused invalid UTF-8 for [" + std::string(section) + "] " +
                          std::string(key) + " in " + name_);
        return false;
    }
    std::string v(value);
    for (char& c : v)
        if (c == '\n' || c == '\r') c = ' ';  // one line per key
    if (const auto nul = v.find('\0'); nul != std::string::npos) v.resize(nul);
    if (!BadBytes(v).empty()) {
        // A control byte would cost the line when the file is read again.
        files_.log().line("ini: refused a control byte for [" + std::string(section) + "] " + std::string(key) +
                          " in " + name_);
        return false;
    }
    if (store_->ini.SetValue(std::string(section).c_str(), std::string(key).c_str(), QuoteValue(v).c_str()) < 0) {
        files_.log().line("ini: cannot store [" + std::string(section) + "] " + std::string(key));
        return false;
    }
    dirty_ = true;
    return true;
}

bool IniFile::sectionExists(std::string_view section) const {
    return open_ && store_->ini.GetSectionSize(std::string(section).c_str()) >= 0;
}

bool IniFile::keyExists(std::string_view section, std::string_view key) const {
    return open_ &&
           store_->ini.GetValue(std::string(section).c_str(), std::string(key).c_str(), nullptr) != nullptr;
}

bool IniFile::removeKey(std::string_view section, std::string_view key) {
    if (!open_) return false;
    const bool removed = store_->ini.Delete(std::string(section).c_str(), std::string(key).c_str(), false);
    if (removed) removed_.push_back({std::string(section), std::string(key)});
    dirty_ = dirty_ || removed;
    return removed;
}

bool IniFile::removeSection(std::string_view section) {
    if (!open_) return false;
    const std::string name(section);
    CSimpleIniA::TNamesDepend keys;
    store_->ini.GetAllKeys(name.c_str(), keys);
    const bool removed = store_->ini.Delete(name.c_str(), nullptr, false);
    if (removed)
        for (const auto& k : keys) removed_.push_back({name, k.pItem});
    dirty_ = dirty_ || removed;
    return removed;
}

}  // namespace engine
