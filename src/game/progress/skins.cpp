/*
 * Fills Config's skinList with outfit records and puts their strips on characters. SkinsInit
 * writes the list; the lookups scan it by id, the first match winning, and return pointers into it
 * that do not outlive the next SkinsInit. Putting an outfit on goes from SkinSet to SkinLoad,
 * which first lets SkinUnload drop what the character wears. The character's skinBuiltIn flag
 * carries ownership: false means its strips came from files and are its own to remove, true means
 * they are shared sprites that must stay registered.
 */
#include "game/progress/skins.h"

#include <sys/stat.h>

#include <array>
#include <span>

#include "engine/data/paths.h"
#include "engine/data/utf8.h"
#include "game/base/Config.h"
#include "game/base/debug_log.h"
#include "game/base/game.h"
#include "game/base/release.h"
#include "game/progress/locks.h"
#include "game/progress/progress.h"
#include "game/progress/skin_images.h"
#include "platform/services.h"

namespace game {

namespace {

// One built-in row: a lock threshold of 0 means no lock.
struct Row {
    // The views point at string literals, so a Row stays valid for the whole run. A row that stops
    // after access has an empty stat, threshold 0 and icon -1.
    std::string_view id, name, access, stat;
    double threshold = 0;
    int icon = -1;
};

// These rows go in for every edition, ahead of the edition's own. Row order is list order, and so
// the order in which SkinFindNext steps through the outfits.
constexpr Row kCommon[] = {
    {"bramwell", "Bramwell", "unlockable", "stat_total_kills", 1000, 3},
    {"among", "Among", "unlockable", "stat_total_kills", 3000, 3},
    {"zombie", "Zombie", "unlockable", "stat_total_kills", 2000, 3},
    {"santa", "Santa", "unlockable", "stat_total_kills", 100, 3},
};

// An "unlockable" row without a threshold, such as pirate, carries no ContentLock but still starts
// locked, unless SkinCreateBuiltIn turns its access into "free".
constexpr Row kPortal[] = {
    {"pirate", "Pirate", "unlockable"},
    {"ninja", "Ninja", "unlockable"},
    {"hambo", "Hambo", "unlockable"},
    {"cupid", "Cupid", "unlockable", "stat_total_hits", 5000, 5},
    {"gopnik", "Gopnik", "unlockable"},
    {"saiyan", "Saiyan", "unlockable", "stat_top_combo", 30, 5},
    {"lepre", "Leprechaun", "unlockable", "stat_things_grabbed", 150, 4},
    {"beach", "Beach", "unlockable"},
    {"soccer", "Soccer", "unlockable", "stat_heads_knocked", 25, 7},
    {"shrek", "Shrek", "unlockable"},
    {"bodyguard", "Guard", "unlockable"},
    {"moon", "Moon", "unlockable"},
};

constexpr Row kPlain[] = {
    {"saiyan", "Saiyan", "unlockable", "stat_top_combo", 25, 5},
    {"lepre", "Leprechaun", "unlockable", "stat_things_grabbed", 100, 4},
    {"soccer", "Soccer", "unlockable", "stat_heads_knocked", 25, 7},
};

// The store edition takes its own thresholds for saiyan and lepre (30 and 150), as the
// portal and mobile editions have them.
constexpr Row kStore[] = {
    {"saiyan", "Saiyan", "unlockable", "stat_top_combo", 30, 5},
    {"lepre", "Leprechaun", "unlockable", "stat_things_grabbed", 150, 4},
    {"soccer", "Soccer", "unlockable", "stat_heads_knocked", 25, 7},
    {"cupid", "Cupid", "unlockable", "stat_total_hits", 5000, 5},
    {"beach", "Beach", "dlc"},
    {"bodyguard", "Guard", "dlc"},
    {"shrek", "Shrek", "dlc"},
    {"pirate", "Pirate", "dlc"},
    {"gopnik", "Gopnik", "dlc"},
    {"ninja", "Ninja", "dlc"},
    {"moon", "Moon", "dlc"},
    {"hambo", "Hambo", "dlc"},
};

// Ids are shared between editions while their terms differ: cupid takes 3000 hits here and 5000 in
// kPortal and kStore, and pirate is "free" only here.
constexpr Row kMobile[] = {
    {"hambo", "Hambo", "unlockable"},
    {"beach", "Beach", "unlockable"},
    {"cupid", "Cupid", "unlockable", "stat_total_hits", 3000, 5},
    {"saiyan", "Saiyan", "unlockable", "stat_top_combo", 30, 5},
    {"lepre", "Leprechaun", "unlockable", "stat_things_grabbed", 150, 4},
    {"bodyguard", "Guard", "unlockable"},
    {"soccer", "Soccer", "unlockable", "stat_heads_knocked", 25, 7},
    {"shrek", "Shrek", "unlockable"},
    {"gopnik", "Gopnik", "unlockable"},
    {"pirate", "Pirate", "free"},
    {"ninja", "Ninja", "unlockable"},
};

// The first release that matches decides, and any other falls through to kPlain, so a new edition
// gets those rows until it has a test here.
std::span<const Row> EditionRows(engine::World& w) {
    if (Release(w, "vistra")) return kPortal;
    if (Release(w, "steam")) return kStore;
    if (Release(w, "mobile")) return kMobile;
    return kPlain;  // "default", "morrowmill", "lumbrix"
}

// Sprite names are built from the id: "santa" gives "skin_santa_base", "skin_santa_idle" and so
// on. They are only stored here; SkinLoad looks them up when the outfit is put on.
void AddBuiltIn(engine::World& w, const Row& r) {
    std::optional<ContentLock> lock;
    if (r.threshold > 0) lock = StatsLock(r.stat, r.threshold, r.icon);
    const std::string s = "skin_" + std::string(r.id);
    SkinCreateBuiltIn(w, r.id, r.name, r.access, lock, s + "_face", s + "_base", s + "_idle", s + "_duck",
                      s + "_dead");
}

// Paired by index with StripFields in WearPig and SkinUnload, so a change of order here needs the
// same change there. SkinCreate also takes the first four by position.
constexpr std::array<const char*, 5> kPigStrips = {"sprite_pig", "sprite_pig_idle", "sprite_pig_duck",
                                                   "sprite_pig_dead", "sprite_pig_taunt"};

// The five strip fields in the order of kPigStrips.
std::array<int*, 5> StripFields(Character& c) {
    return {&c.skinMain, &c.skinIdleStand, &c.skinIdleDuck, &c.skinDead, &c.skinTaunt};
}

// Overwrites the five indexes without removing anything, so strips loaded from files have to be
// released first or their indexes are lost. It leaves skinBuiltIn to the caller.
void WearPig(Character& self) {
    engine::Sprites& sprites = self.world().sprites();
    const auto fields = StripFields(self);
    for (std::size_t i = 0; i < fields.size(); ++i) *fields[i] = sprites.find(kPigStrips[i]);
    self.skin = "default";
}

// A game-relative path's file, when it is there at all (a link counts: the loader refuses it).
bool FileThere(engine::World& w, std::string_view path) {
    const auto p = w.files().resolve(path);
    struct stat st {};
    return p && ::lstat(p->c_str(), &st) == 0;
}

}  // namespace

std::optional<std::string> OutfitNameRefusal(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return "no name";
    // Counts bytes and not letters: 64 bytes hold 32 letters of two bytes each.
    if (name.size() > kOutfitNameMaxBytes) return "longer than " + std::to_string(kOutfitNameMaxBytes) + " bytes";
    if (!engine::IsValidUtf8(name)) return "not UTF-8";
    // Unsigned matters here: the bytes of a letter such as é (0xc3 0xa9) would be negative as
    // signed chars and pass for control characters.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f) return "a control character";
        if (c == '/' || c == '\\' || c == ':') return "a path separator";
        if (c == '=' || c == '[' || c == ']' || c == ';' || c == '#') return "a character the save file reserves";
    }
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    // front() and back() need a name that is not empty, which the first test has settled.
    if (blank(name.front()) || blank(name.back())) return "a blank at an end";
    return std::nullopt;
}

void SkinCreate(engine::World& w, std::string_view id, std::string_view name, std::string_view access,
                std::string_view folder) {
    SkinRecord r;
    // A folder "Knight" becomes the id "localKnight", and the prefix keeps a folder called "ninja"
    // apart from the built-in "ninja". With "local" but no folder, the id is treated like any
    // other and its files are looked for in SkinDir.
    const bool local = id == "local" && !folder.empty();
    r.id = local ? "local" + std::string(name) : std::string(id);
    r.name = std::string(name);
    r.access = std::string(access);
    r.locked = false;
    if (r.id == "default") {
        r.base = kPigStrips[0];
        r.idle = kPigStrips[1];
        r.duck = kPigStrips[2];
        r.dead = kPigStrips[3];
    } else {
        r.type = "included";
        r.folder = local ? std::string(folder) : SkinDir(id);
        // The file names are appended directly, so the folder must end in a backslash, as SkinDir
        // and SkinsInit both provide.
        r.base = r.folder + "base.png";
        r.idle = r.folder + "idle.png";
        r.duck = r.folder + "duck.png";
        r.dead = r.folder + "dead.png";
    }
    Cfg(w).choice.skinList.push_back(std::move(r));
}

SkinRecord& SkinCreateBuiltIn(engine::World& w, std::string_view id, std::string_view name,
                              std::string_view access, std::optional<ContentLock> lock, std::string_view /*face*/,
                              std::string_view base, std::string_view idle, std::string_view duck,
                              std::string_view dead) {
    Config& c = Cfg(w);
    SkinRecord r;
    r.type = "builtin";
    r.id = std::string(id);
    r.name = std::string(name);
    r.access = std::string(access);
    // Both changes to access must come before `locked` is worked out from it below, or a freed
    // outfit would still start locked.
    if (Release(w, "default") && r.access == "unlockable" && !lock) r.access = "free";
    if (c.edition.record) r.access = "free";
    r.lock = std::move(lock);
    // Only "unlockable" sets the flag. For "free" and "dlc" rows it stays false, and SkinIsLocked
    // then answers false without asking further.
    r.locked = r.access == "unlockable";
    r.base = std::string(base);
    r.idle = std::string(idle);
    r.duck = std::string(duck);
    r.dead = std::string(dead);
    return c.choice.skinList.emplace_back(std::move(r));
}

void SkinsInit(engine::World& w) {
    Cfg(w).choice.skinList.clear();
    // "default" goes in first and so holds index 0, the index SkinGetIndex gives for an unknown
    // id.
    SkinCreate(w, "default", "Pig", "free");
    for (const Row& r : kCommon) AddBuiltIn(w, r);
    for (const Row& r : EditionRows(w)) AddBuiltIn(w, r);

    const auto& store = Game::Of(w).services.store;
    if (!Release(w, "steam") || !store || !store->initialised()) return;
    for (const engine::DirEntry& e : w.files().list(kOutfitFolder)) {
        std::optional<std::string> why;
        // Tested before isDirectory, so a link is refused even when it leads to a folder.
        if (e.isLink)
            why = "a link";
        else if (!e.isDirectory)
            why = "not a folder";
        else
            why = OutfitNameRefusal(e.name);
        if (why) {
            Log(w, "outfit folder \"" + EscapedName(e.name) + "\" refused: " + *why);
            continue;
        }
        SkinCreate(w, "local", e.name, "local", std::string(kOutfitFolder) + e.name + "\\");
    }
}

SkinRecord* SkinById(engine::World& w, std::string_view id) {
    for (SkinRecord& r : Cfg(w).choice.skinList)
        if (r.id == id) return &r;
    return nullptr;
}

SkinRecord* SkinFind(engine::World& w, std::string_view id) { return SkinById(w, id); }

int SkinGetIndex(engine::World& w, std::string_view id) {
    const auto& list = Cfg(w).choice.skinList;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].id == id) return static_cast<int>(i);
    return 0;
}

SkinRecord* SkinFindNext(engine::World& w, std::string_view id, int step) {
    auto& list = Cfg(w).choice.skinList;
    if (list.empty()) return nullptr;
    const int n = static_cast<int>(list.size());
    // An unknown id counts as index 0, so stepping by 1 from it gives the second record.
    int i = SkinGetIndex(w, id) + step;
    // This wraps to the ends and is no modulo: with 8 records, 7 + 1 gives 0 and 0 - 1 gives 7,
    // but 6 + 3 also gives 0.
    if (i < 0) i = n - 1;
    if (i >= n) i = 0;
    return &list[static_cast<std::size_t>(i)];
}

bool SkinIsLocked(engine::World& w, std::string_view id) {
    const SkinRecord* r = SkinById(w, id);
    // The record's own flag is tested first, so SkinIsUnlocked is asked only about outfits that
    // start locked.
    if (!r || !r->locked) return false;
    return !SkinIsUnlocked(w, id);
}

std::string SkinIniKey(int slot) { return "skin_" + std::to_string(slot); }

std::string SkinDir(std::string_view id) {
    if (id == "temp") return "tmp\\";
    return "media\\skins\\" + std::string(id) + "\\";
}

std::optional<std::string> SkinTypeString(std::string_view kind) {
    for (std::string_view k : {"base", "standing", "crouching", "dead", "taunt"})
        if (kind == k) return std::string(k);
    return std::nullopt;
}

int SkinFaceOrNone(engine::World& w, std::string_view face) {
    // A registered sprite wins over a file of the same name. A file's strip gets the prefix
    // "skin_face_", which keeps it from replacing a sprite called just `face`.
    if (const int s = w.sprites().find(std::string(face)); s >= 0) return s;
    const auto p = w.files().resolve(face);
    if (!p || face.empty()) return -1;
    return OutfitStripFromFile(w.sprites(), *p, "skin_face_" + std::string(face), 1, 96, 48,
                               "\"" + EscapedName(face) + "\"", w.log());
}

// Loading replaces a strip already registered under `name`, so callers use names of their own:
// "skin_card_" + id for cards, "skin_file_" + serial for characters.
int SkinSpriteOrNone(engine::World& w, std::string_view path, int frames, const std::string& name) {
    if (path.empty() || frames <= 0 || !FileThere(w, path)) return -1;
    const auto p = w.files().resolve(path);
    if (!p) return -1;
    return OutfitStripFromFile(w.sprites(), *p, name, frames, 96, 96, "\"" + EscapedName(path) + "\"", w.log());
}

std::optional<std::string> SkinFileCopy(engine::World& w, std::string_view folder, std::string_view file) {
    // Only the file name survives the copy, so "base.png" of any outfit ends up as "tmp\base.png",
    // which is where a record with the id "temp" looks for it.
    const std::string to = SkinDir("temp") + std::string(file);
    if (!w.files().copy(std::string(folder) + std::string(file), to)) return std::nullopt;
    return to;
}

int SkinCardStrip(engine::World& w, SkinRecord& record) {
    if (record.type != "included") return w.sprites().find(record.base);
    // In cardStrip, -1 means not tried yet, -2 tried without success, and 0 or more is the strip.
    // Remembering the failure keeps a refused file from being read and logged again on each call;
    // callers see -1 for it.
    if (record.cardStrip == -1) {
        const int s = SkinSpriteOrNone(w, record.base, kOutfitBaseFrames, "skin_card_" + record.id);
        record.cardStrip = s >= 0 ? s : -2;
    }
    return record.cardStrip >= 0 ? record.cardStrip : -1;
}

void SkinUnload(Character& self) {
    engine::Sprites& sprites = self.world().sprites();
    if (!self.skinBuiltIn) {
        const auto fields = StripFields(self);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const int s = *fields[i];
            // A slot may be -1 when the outfit had no such file, or may already hold the pig's
            // shared strip after an earlier unload. Neither is removed, so a second SkinUnload
            // does no harm.
            if (s >= 0 && s != sprites.find(kPigStrips[i])) sprites.remove(s);
        }
    }
    WearPig(self);
}

void SkinLoad(Character& self, const SkinRecord& record) {
    engine::World& w = self.world();
    engine::Sprites& sprites = w.sprites();
    // Has to run while skinBuiltIn and the strip fields still describe the old outfit; once they
    // are overwritten, its strips could no longer be found and removed.
    SkinUnload(self);
    // Records name no taunt strip, so skinTaunt stays -1 for every outfit except the pig's own,
    // which WearPig fills in.
    for (int* f : StripFields(self)) *f = -1;
    if (record.type == "builtin") {
        self.skinBuiltIn = true;
        self.skin = record.id;
        self.skinMain = sprites.find(record.base);
        self.skinIdleStand = sprites.find(record.idle);
        self.skinIdleDuck = sprites.find(record.duck);
        self.skinDead = sprites.find(record.dead);
    } else if (record.id == "default") {
        self.skinBuiltIn = true;
        WearPig(self);
    } else {
        // Strips of files belong to this character alone: named after it, so another wearing
        // the same outfit has its own and neither frees the other's.
        const std::string stem = "skin_file_" + std::to_string(self.serial()) + "_";
        const int base = SkinSpriteOrNone(w, record.base, kOutfitBaseFrames, stem + "base");
        if (base < 0) {
            // No usable main strip: the pig stays as he is rather than going undrawn.
            self.skinBuiltIn = true;
            // WearPig sets self.skin to "default", so a later SkinSet with the refused id does not
            // return early but tries the files again.
            WearPig(self);
        } else {
            self.skinBuiltIn = false;
            self.skin = record.id;
            self.skinMain = base;
            // Only the base strip is required. Any of these three may come back as -1, and the
            // outfit is worn all the same.
            self.skinIdleStand = SkinSpriteOrNone(w, record.idle, kOutfitIdleFrames, stem + "idle");
            self.skinIdleDuck = SkinSpriteOrNone(w, record.duck, kOutfitDuckFrames, stem + "duck");
            self.skinDead = SkinSpriteOrNone(w, record.dead, kOutfitDeadFrames, stem + "dead");
        }
    }
    self.skinLoaded = true;
    // Asked about the record, not self.skin, which may have fallen back to "default". A lock does
    // not stop an outfit from being worn; it only marks the character as a preview.
    self.skinPreview = SkinIsLocked(w, record.id);
}

bool SkinLoad(Character& self, std::string_view id) {
    if (const SkinRecord* r = SkinById(self.world(), id)) SkinLoad(self, *r);
    return SkinIsLocked(self.world(), id);
}

void SkinCheckLock(Character& self) {
    engine::World& w = self.world();
    // Asks for the lock state afresh, since skinPreview dates from the last SkinLoad.
    Log(w, "SkinCheckLock: " + self.skin + (SkinIsLocked(w, self.skin) ? " locked" : " open"));
}

void SkinSet(Character& self, std::string_view id) {
    // skinLoaded is tested too, so a character whose skin already equals id but which has not been
    // through SkinLoad still gets its strips.
    if (self.skin == id && self.skinLoaded) return;
    if (const SkinRecord* r = SkinById(self.world(), id)) SkinLoad(self, *r);
}

}  // namespace game
