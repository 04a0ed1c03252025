#include "engine/data/ini.h"

// Debian splits the templates out behind SI_IMPLEMENTATION; use them header-only here.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <charconv>
#include <cmath>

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

    if (files_.directoryExists(name)) {
        setAside("it is a folder");
        return true;
    }
    const auto text = files_.readText(name);
    if (!text) {
        if (files_.exists(name)) setAside("unreadable");
        return true;
    }
    if (text->find('\0') != std::string::npos) {
        setAside("NUL bytes");
        return true;
    }
    const std::string kept = dropBadLines(*text);
    if (store_->ini.LoadData(kept.data(), kept.size()) < 0) {
        store_ = std::make_unique<Store>();
        setAside("parse failure");
    }
    return true;
}

// A bad line costs only itself: text that is not UTF-8 drops its line (a section header
// takes its keys along, as they would land in the section before), and a line that opens a
// section it never closes is dropped before the reader joins it to the next line.
std::string IniFile::dropBadLines(const std::string& text) const {
    std::string kept;
    kept.reserve(text.size());
    bool skippingSection = false;
    long long number = 0;
    std::string section;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string_view whole(text.data() + start, end - start);
        start = end;
        ++number;
        std::string_view line = whole;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
        const std::string_view body = TrimLeft(line);
        const std::string where = "ini: " + name_ + " line " + std::to_string(number) + ": ";
        if (!body.empty() && body.front() == '[') {
            const auto close = body.find(']');
            if (close == std::string_view::npos) {
                files_.log().line(where + "a section that never closes; line dropped");
                continue;
            }
            skippingSection = !IsValidUtf8(body);
            if (skippingSection) {
                files_.log().line(where + "a section name that is not UTF-8; the section is dropped");
                continue;
            }
            section = std::string(TrimLeft(body.substr(1, close - 1)));
        } else if (skippingSection) {
            continue;
        } else if (!IsValidUtf8(line)) {
            const auto eq = body.find('=');
            std::string_view key = eq == std::string_view::npos ? std::string_view() : body.substr(0, eq);
            while (!key.empty() && IsBlank(key.back())) key.remove_suffix(1);
            if (!key.empty() && IsValidUtf8(key))
                files_.log().line(where + "the value of [" + section + "] " + std::string(key) +
                                  " is not UTF-8; dropped");
            else
                files_.log().line(where + "not UTF-8; dropped");
            continue;
        }
        kept += whole;
    }
    return kept;
}

// Moves the bad file out of the way so the next save writes a fresh one and the old bytes survive.
void IniFile::setAside(const std::string& why) {
    for (int n = 1; n < 10000; ++n) {
        const std::string aside = name_ + ".corrupt-" + std::to_string(n);
        if (files_.exists(aside)) continue;
        if (files_.rename(name_, aside)) {
            files_.log().line("ini: " + name_ + " is corrupt (" + why + "); kept as " + aside +
                              ", using defaults");
        } else {
            files_.log().line("ini: " + name_ + " is corrupt (" + why +
                              ") and could not be moved aside; using defaults");
        }
        return;
    }
    files_.log().line("ini: " + name_ + " is corrupt (" + why + "); using defaults");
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
    dirty_ = dirty_ || removed;
    return removed;
}

bool IniFile::removeSection(std::string_view section) {
    if (!open_) return false;
    const bool removed = store_->ini.Delete(std::string(section).c_str(), nullptr, false);
    dirty_ = dirty_ || removed;
    return removed;
}

}  // namespace engine
