// The save file as a table of key -> field bindings: one row per key, read and written by the
// same loop. A new key is a new row.
#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/data/ini.h"
#include "game/base/kinds.h"
#include "game/base/game.h"
#include "game/progress/achievements.h"
#include "game/progress/progress.h"
#include "game/progress/progress_files.h"
#include "game/base/Config.h"
#include "game/base/debug_log.h"
#include "game/base/particles.h"
#include "game/base/release.h"

namespace game {

namespace {

using Field = std::variant<std::monostate, int*, double*, bool*, std::string*, Level*, Mode*, VSync*>;
using FieldOf = Field (*)(Config&, Globals&);

enum class Kind {
    Number,  // an int or real field; outside [lo, hi] it is clamped, or reads as the default
    Truth,   // any value but 0 is true
    Flag,    // written 1/0; true exactly when the value is 1
    Text,    // one of `choices` when given, else any text `textOk` accepts; for an enum field, its key
    Carry,   // no field: the file's value stays as it is; the default is written when missing
    Secret,  // a login of the web portal: never logged; a save never blanks what the file holds
};

// Who reads and writes a row.
enum Use : unsigned {
    kRead = 1,      // IniReadData
    kSave = 2,      // IniSaveData
    kGps = 4,       // IniSaveGpsSettings
    kSkipZero = 8,  // a value of 0 is never written: the file keeps what it had
};

constexpr double kIntMax = std::numeric_limits<int>::max();

struct Binding {
    std::string_view section, key;
    Kind kind = Kind::Number;
    FieldOf field = nullptr;
    double def = 0, webDef = 0, consoleDef = 0;  // the default per edition
    std::string_view text;  // default of a Text row
    double lo = 0, hi = 0;
    bool clamp = true;      // Number rows: clamp into range, or fall back to the default
    bool whole = false;     // Number rows: the value is a whole number
    std::span<const std::string_view> choices;
    bool (*textOk)(std::string_view) = nullptr;
    unsigned use = kRead | kSave;
};

constexpr std::string_view kSettings = "settings", kStats = "stats";

// Pad layouts the game has; anything else in the file is a hand edit.
constexpr std::string_view kPadLayouts[] = {"yxab", "shoulders + AB"};

bool AnyLine(std::string_view s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return false;
    return s.size() <= 1024;
}

// An outfit id names a folder of user content too: no path steps, nothing empty.
bool OutfitId(std::string_view s) {
    if (s.empty() || s.size() > 64 || s == "." || s == "..") return false;
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') return false;
    return true;
}

// Row builders, so that the table reads as a list of keys.
constexpr Binding Row(std::string_view section, std::string_view key, Kind kind, FieldOf f, double def = 0,
                      double webDef = 0) {
    Binding b;
    b.section = section;
    b.key = key;
    b.kind = kind;
    b.field = f;
    b.def = b.consoleDef = def;
    b.webDef = webDef;
    return b;
}
constexpr Binding Count(std::string_view section, std::string_view key, FieldOf f, double def, double lo = 0,
                        unsigned use = kRead | kSave) {
    Binding b = Row(section, key, Kind::Number, f, def, def);
    b.lo = lo;
    b.hi = kIntMax;
    b.whole = true;
    b.use = use;
    return b;
}
// Control schemes 0 to 5; a scheme 0 is not written.
constexpr Binding Scheme(std::string_view key, FieldOf f, double def, double consoleDef) {
    Binding b = Row(kSettings, key, Kind::Number, f, def, def);
    b.consoleDef = consoleDef;
    b.hi = 5;
    b.clamp = false;
    b.whole = true;
    b.use = kRead | kSave | kSkipZero;
    return b;
}
// Gains from 0 to 1.
constexpr Binding Gain(std::string_view key, FieldOf f, double def, double webDef) {
    Binding b = Row(kSettings, key, Kind::Number, f, def, webDef);
    b.hi = 1;
    return b;
}
constexpr Binding Truth(std::string_view key, FieldOf f, bool def, unsigned use = kRead | kSave) {
    Binding b = Row(kSettings, key, Kind::Truth, f, def ? 1.0 : 0.0, def ? 1.0 : 0.0);
    b.use = use;
    return b;
}
constexpr Binding Flag(std::string_view key, FieldOf f, bool def) {
    return Row(kSettings, key, Kind::Flag, f, def ? 1.0 : 0.0, def ? 1.0 : 0.0);
}
constexpr Binding Choice(std::string_view key, FieldOf f, std::string_view def,
                         std::span<const std::string_view> choices) {
    Binding b = Row(kSettings, key, Kind::Text, f);
    b.text = def;
    b.choices = choices;
    return b;
}
// An enum field: the file holds its key (levels, modes, vsync).
template <class E>
constexpr Binding Key(std::string_view key, FieldOf f, E def) {
    Binding b = Row(kSettings, key, Kind::Text, f);
    b.text = KindText(def);
    return b;
}
constexpr Binding Text(std::string_view key, FieldOf f, std::string_view def, bool (*ok)(std::string_view),
                       unsigned use = kRead | kSave) {
    Binding b = Row(kSettings, key, Kind::Text, f);
    b.text = def;
    b.textOk = ok;
    b.use = use;
    return b;
}
constexpr Binding Secret(std::string_view key, FieldOf f) {
    Binding b = Row(kSettings, key, Kind::Secret, f);
    b.textOk = AnyLine;
    return b;
}
constexpr Binding Carry(std::string_view section, std::string_view key, double def) {
    Binding b = Row(section, key, Kind::Carry, nullptr, def, def);
    b.use = kSave;
    return b;
}

// In the order the save writes them: [stats] first, then [settings].
constexpr std::array kBindings{
    Count(kStats, "bestFight", [](Config&, Globals& g) -> Field { return &g.best; }, 0),
    Carry(kStats, "best1hp", 0),
    Count(kStats, "runCount", [](Config&, Globals& g) -> Field { return &g.runCount; }, 0),
    Count(kStats, "totalKills", [](Config&, Globals& g) -> Field { return &g.totalKills; }, 0),
    Count(kStats, "totalDeaths", [](Config&, Globals& g) -> Field { return &g.totalDeaths; }, 0),
    Count(kStats, "shotcounter", [](Config&, Globals& g) -> Field { return &g.shotcounter; }, 1, 1),

    // Any language id: the language load at start-up falls back to English for one it lacks.
    Text("language", [](Config& c, Globals&) -> Field { return &c.lang.language; }, "en", AnyLine),
    Choice("scheme", [](Config& c, Globals&) -> Field { return &c.choice.padScheme0; }, "yxab", kPadLayouts),
    Key("level", [](Config& c, Globals&) -> Field { return &c.choice.level; }, Level::Forest),
    Secret("gjUser", [](Config& c, Globals&) -> Field { return &c.services.gjUser; }),
    Secret("gjToken", [](Config& c, Globals&) -> Field { return &c.services.gjToken; }),
    Truth("rated", [](Config& c, Globals&) -> Field { return &c.rules.rated; }, false),
    Truth("christmasGift", [](Config& c, Globals&) -> Field { return &c.rules.christmasGift; }, false),
    Flag("tutorial", [](Config& c, Globals&) -> Field { return &c.rules.showTutorial; }, true),
    Carry(kSettings, "music", 1),
    Carry(kSettings, "sounds", 1),
    // Written for the record, never read back: the start works the filter out afresh.
    Text("leadFilter", [](Config& c, Globals&) -> Field { return &c.rules.leadFilter; }, "me", AnyLine, kSave),
    Key("cfgLastMode", [](Config& c, Globals&) -> Field { return &c.choice.cfgLastMode; }, Mode::Classic),
    Key("vsync", [](Config& c, Globals&) -> Field { return &c.window.vsync; }, VSync::Auto),
    Gain("soundLevel", [](Config& c, Globals&) -> Field { return &c.audio.soundLevel; }, 0.7, 0.7),
    Gain("musicLevel", [](Config& c, Globals&) -> Field { return &c.audio.musicLevel; }, 0.4, 0.3),
    // The console steers with its two pads from a fresh profile.
    Scheme("p1scheme", [](Config& c, Globals&) -> Field { return &c.choice.schemes[0]; }, 2, 4),
    Scheme("p2scheme", [](Config& c, Globals&) -> Field { return &c.choice.schemes[1]; }, 1, 5),
    Flag("adsEnabled", [](Config& c, Globals&) -> Field { return &c.ads.adsEnabled; }, true),
    Flag("fullScreen", [](Config& c, Globals&) -> Field { return &c.window.fullScreen; }, false),
    Flag("familySafe", [](Config& c, Globals&) -> Field { return &c.rules.familySafe; }, false),
    Flag("cfgShakeEnabled", [](Config& c, Globals&) -> Field { return &c.rules.cfgShakeEnabled; }, true),
    Flag("cfgSteamName", [](Config& c, Globals&) -> Field { return &c.rules.cfgSteamName; }, true),
    Text("skin_0", [](Config& c, Globals&) -> Field { return &c.choice.skins[0]; }, "default", OutfitId),
    Text("skin_1", [](Config& c, Globals&) -> Field { return &c.choice.skins[1]; }, "default", OutfitId),
    Text("lastSkinDir", [](Config& c, Globals&) -> Field { return &c.rules.lastSkinDir; }, "", AnyLine),

    // The sign-in answers have their own save.
    Truth("gpsAutoLogin", [](Config& c, Globals&) -> Field { return &c.services.gpsAutoLogin; }, true, kRead | kGps),
    Count(kSettings, "gpsAskTimes", [](Config& c, Globals&) -> Field { return &c.services.gpsAskTimes; }, 0, 0,
          kRead | kGps),
};

bool IsChoice(const Binding& b, std::string_view s) {
    if (b.choices.empty()) return !b.textOk || b.textOk(s);
    for (std::string_view c : b.choices)
        if (c == s) return true;
    return false;
}

void Refused(engine::World& w, const Binding& b, std::string_view found, std::string_view used) {
    Log(w, "IniReadData: [" + std::string(b.section) + "] " + std::string(b.key) + " = '" + std::string(found) +
               "' is not usable; using " + std::string(used));
}

// The number a Number row takes from the file's text.
double ReadNumber(engine::World& w, const engine::IniFile& ini, const Binding& b, double def) {
    if (!ini.keyExists(b.section, b.key)) return def;
    const std::string raw = ini.readString(b.section, b.key, "");
    const auto v = engine::ParseIniReal(raw);
    double out = def;
    if (!v || !std::isfinite(*v)) {
        Refused(w, b, raw, engine::FormatIniReal(def));
        return def;
    }
    out = b.whole && b.clamp ? std::trunc(*v) : *v;
    const bool inRange = out >= b.lo && out <= b.hi && (!b.whole || out == std::trunc(out));
    if (inRange) return out;
    // A count out of its range is a broken or hand-made file, not a score: its default. A
    // gain is clamped.
    out = b.clamp && !b.whole ? std::fmin(std::fmax(out, b.lo), b.hi) : def;
    Refused(w, b, raw, engine::FormatIniReal(out));
    return out;
}

// The default of a row in this edition.
double DefaultOf(const Binding& b, const Config& c) {
    if (c.edition.web) return b.webDef;
    return c.edition.console ? b.consoleDef : b.def;
}

void ReadRow(engine::World& w, const engine::IniFile& ini, const Binding& b, Config& c, Globals& g) {
    const Field f = b.field(c, g);
    const double def = DefaultOf(b, c);
    switch (b.kind) {
        case Kind::Number: {
            const double v = ReadNumber(w, ini, b, def);
            if (auto* i = std::get_if<int*>(&f)) **i = static_cast<int>(v);
            if (auto* d = std::get_if<double*>(&f)) **d = v;
            break;
        }
        case Kind::Truth:
        case Kind::Flag: {
            const double v = ini.readReal(b.section, b.key, def);
            const bool on = std::isfinite(v) ? (b.kind == Kind::Truth ? v != 0 : v == 1) : def != 0;
            if (auto* p = std::get_if<bool*>(&f)) **p = on;
            break;
        }
        case Kind::Text: {
            std::string s = ini.readString(b.section, b.key, b.text);
            // An enum field takes the key's value; an unknown key is refused like any bad text.
            auto readKey = [&](auto* p) {
                using E = std::remove_pointer_t<decltype(p)>;
                const E fallback = *KindFromText<E>(b.text);
                const std::string where = "IniReadData: [" + std::string(b.section) + "] " + std::string(b.key);
                *p = KindParse<E>(w, where, s, fallback);
            };
            if (auto* p = std::get_if<Level*>(&f)) return readKey(*p);
            if (auto* p = std::get_if<Mode*>(&f)) return readKey(*p);
            if (auto* p = std::get_if<VSync*>(&f)) return readKey(*p);
            if (!IsChoice(b, s)) {
                Refused(w, b, s, "'" + std::string(b.text) + "'");
                s = b.text;
            }
            if (auto* p = std::get_if<std::string*>(&f)) **p = std::move(s);
            break;
        }
        case Kind::Secret: {
            // Not checked out loud: the value is a login and stays out of the log.
            const std::string s = ini.readString(b.section, b.key, "");
            if (auto* p = std::get_if<std::string*>(&f)) **p = IsChoice(b, s) ? s : std::string();
            break;
        }
        case Kind::Carry:
            break;
    }
}

void SaveRow(engine::IniFile& ini, const Binding& b, Config& c, Globals& g) {
    if (b.kind == Kind::Carry) {
        if (!ini.keyExists(b.section, b.key)) ini.writeReal(b.section, b.key, DefaultOf(b, c));
        return;
    }
    const Field f = b.field(c, g);
    if (b.kind == Kind::Secret) {
        const std::string& s = *std::get<std::string*>(f);
        if (!s.empty() || !ini.keyExists(b.section, b.key)) ini.writeString(b.section, b.key, s);
        return;
    }
    if (auto* i = std::get_if<int*>(&f)) {
        if (!(b.use & kSkipZero) || **i != 0) ini.writeReal(b.section, b.key, **i);
    } else if (auto* d = std::get_if<double*>(&f)) {
        if (!(b.use & kSkipZero) || **d != 0) ini.writeReal(b.section, b.key, **d);
    } else if (auto* p = std::get_if<bool*>(&f)) {
        ini.writeReal(b.section, b.key, **p ? 1 : 0);
    } else if (auto* s = std::get_if<std::string*>(&f)) {
        ini.writeString(b.section, b.key, **s);
    } else if (auto* l = std::get_if<Level*>(&f)) {
        ini.writeString(b.section, b.key, std::string(KindText(**l)));
    } else if (auto* m = std::get_if<Mode*>(&f)) {
        ini.writeString(b.section, b.key, std::string(KindText(**m)));
    } else if (auto* v = std::get_if<VSync*>(&f)) {
        ini.writeString(b.section, b.key, std::string(KindText(**v)));
    }
}

// Writes every row marked `use`; one log line when the file cannot be written.
void SaveRows(engine::World& w, unsigned use, const char* who) {
    LogScope scope(Game::Of(w).trace, who);
    Config* c = FindConfig(w);
    if (!c) return;
    engine::IniFile ini(w.files());
    if (!ProgressOpen(w, ini, kSaveFile)) return;
    for (const Binding& b : kBindings)
        if (b.use & use) SaveRow(ini, b, *c, G(w));
    // The best scores known this run; those not read stay in the file as they were.
    if (use & kSave)
        if (StatsManager* s = w.first<StatsManager>())
            for (const auto& [key, value] : s->bestScores)
                if (value > 0) ini.writeReal(kStats, key, value);
    ProgressClose(w, ini, who);
}

std::string SkinKey(std::string_view id) { return "skin-" + std::string(id); }

}  // namespace

void IniReadData(engine::World& w) {
    Config* c = FindConfig(w);
    if (!c) return;
    Globals& g = G(w);
    // What a run starts from before the file speaks.
    g.sounds = true;
    g.music = false;
    g.kills = 0;
    g.totalKills = 0;
    g.totalDeaths = 0;
    g.shotcounter = 1;
    g.bestCombo = 0;
    c->rules.lastSkinDir = "";
    ProgressSweepTemporaries(w, kSaveFile);
    ProgressSweepTemporaries(w, kStatsFile);
    engine::IniFile ini(w.files());
    if (!ProgressOpen(w, ini, kSaveFile)) return;
    for (const Binding& b : kBindings)
        if (b.use & kRead) ReadRow(w, ini, b, *c, g);
    AchievementsRead(w, ini);
    ini.close();

    // A mode this edition does not offer (a hand-edited or carried-over file) starts classic.
    if (!ModeOffered(w, c->choice.cfgLastMode)) {
        Log(w, "IniReadData: the saved mode '" + std::string(KindText(c->choice.cfgLastMode)) +
                   "' is not offered here; using 'classic'");
        c->choice.cfgLastMode = Mode::Classic;
    }
    c->choice.mode = c->choice.cfgLastMode;
    FamilySafeSet(w, c->rules.familySafe);
    c->ads.lastAd = g.totalDeaths;
    c->rules.leadFilter = (g.runCount == 0 || g.totalKills == 0) ? "top 10" : "me";
    if (c->choice.level == Level::City) c->rules.leadTable = "lead_city_201901";
}

void IniSaveData(engine::World& w) { SaveRows(w, kSave, "IniSaveData"); }

void IniSaveGpsSettings(engine::World& w) { SaveRows(w, kGps, "IniSaveGpsSettings"); }

void IniSaveSoundSettings(engine::World& w) {
    engine::IniFile ini(w.files());
    if (!ProgressOpen(w, ini, kSaveFile)) return;
    ini.writeReal(kSettings, "music", G(w).music ? 1 : 0);
    ini.writeReal(kSettings, "sounds", G(w).sounds ? 1 : 0);
    ProgressClose(w, ini, "IniSaveSoundSettings");
}

void SkinSetUnocked(engine::World& w, std::string_view id, bool value) {
    engine::IniFile ini(w.files());
    if (!ProgressOpen(w, ini, kSaveFile)) return;
    ini.writeReal(kSettings, SkinKey(id), value ? 1 : 0);
    ProgressClose(w, ini, "SkinSetUnocked");
}

bool SkinIsUnlocked(engine::World& w, std::string_view id) {
    engine::IniFile ini(w.files());
    if (!ProgressOpen(w, ini, kSaveFile)) return false;
    const double v = ini.readReal(kSettings, SkinKey(id), 0);
    ini.close();
    return std::isfinite(v) && v != 0;
}

}  // namespace game
