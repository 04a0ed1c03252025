/*
 * Compares running totals with the thresholds of level and outfit locks, and draws the two labels
 * that show how far a lock has come. GameCheckUnlocks writes the locked flags into Config's
 * records; the labels just read them, so a flag stays as it was until the next check. Both labels
 * get their text, icon and word key from LockProgressOf. LockInfo asks again on each step while
 * its card is locked, whereas PlayerLockInfo keeps the answer until its fighter or outfit changes.
 */
#include "game/progress/locks.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/data/ini.h"
#include "engine/text/unicode.h"
#include "game/base/Character.h"
#include "game/base/game.h"
#include "game/localisation/translation.h"
#include "game/progress/progress.h"
#include "game/progress/skins.h"
#include "game/progress/stats.h"
#include "game/base/Config.h"
#include "game/base/outline_text.h"

namespace game {

namespace {

struct StatWord {
    std::string_view stat, key;
};
// The words of the labels; the carousel's label also names the heads knocked off.
constexpr StatWord kCardWords[] = {
    {"stat_total_kills", "lock_total_kills"},
    {"stat_things_grabbed", "lock_items_caught"},
    {"stat_top_combo", "lock_best_combo"},
    {"stat_total_hits", "lock_total_hits"},
};

std::string WordOf(std::string_view stat, bool carousel) {
    for (const StatWord& s : kCardWords)
        if (s.stat == stat) return std::string(s.key);
    if (carousel && stat == "stat_heads_knocked") return "stat_heads_off";
    return {};
}

// Rounds down, so 99.7 against a threshold of 100 reads "99/100" and does not look reached too
// early.
std::string Whole(double v) { return engine::FormatIniReal(std::floor(v)); }

// The record a card shows: the outfit or level table's row.
const LockedContent* RecordOf(engine::World& w, const ShowsRecord& card) {
    // The result points into Config's own list, so it must not be kept across a change to that
    // list.
    Config& c = Cfg(w);
    if (card.index < 0) return nullptr;
    const auto i = static_cast<std::size_t>(card.index);
    if (card.content == "skinSelect" && i < c.choice.skinList.size()) return &c.choice.skinList[i];
    if (card.content == "levelSelect" && i < c.choice.levelList.size()) return &c.choice.levelList[i];
    return nullptr;
}

engine::TextStyle LabelStyle(engine::World& w, engine::HAlign h) {
    engine::TextStyle s;
    s.font = w.fonts().font(engine::Face::Latin, 64);
    s.halign = h;
    s.valign = engine::VAlign::Middle;
    s.colour = {255, 255, 255};
    return s;
}

void DrawIcon(engine::World& w, int icon, double x, double y, double scale, double alpha) {
    // A negative icon means none, and then the backing is not drawn either.
    if (icon < 0) return;
    const int back = w.sprites().find("sprite_icons_locks_back");
    const int strip = w.sprites().find("sprite_icons_locks");
    if (back >= 0) w.renderer().drawSprite(back, 0, x, y, scale, scale, 0, engine::kWhite, alpha);
    if (strip >= 0) w.renderer().drawSprite(strip, icon, x, y, scale, scale, 0, engine::kWhite, alpha);
}

}  // namespace

ContentLock StatsLock(std::string_view stat, double value, int icon) {
    ContentLock lock;
    lock.type = "unlockable";
    lock.stat = std::string(stat);
    lock.baseValue = lock.value = value;
    lock.icon = icon;
    return lock;
}

bool StatLockPassed(engine::World& w, ContentLock& lock) {
    // The threshold is restored from baseValue before any test, so value holds the base threshold
    // even when the lock is not passed.
    lock.value = lock.baseValue;
    if (lock.type != "unlockable" || !w.first<StatsManager>()) return false;
    const std::optional<double> total = TotalStatValue(w, lock.stat);
    // Reaching the threshold exactly is enough: 100 of 100 passes. A statistic without a total
    // does not pass.
    return total && *total >= lock.value;
}

void CheckContentLocks(engine::World& w, std::span<LockedContent* const> records) {
    for (LockedContent* r : records) {
        if (!r || !r->lock) continue;
        // The save file is opened by SkinIsUnlocked only when the statistic falls short, so the
        // order of the two tests spares file reads. The flag is assigned either way, so a record
        // can also become locked again.
        r->locked = !StatLockPassed(w, *r->lock) && !SkinIsUnlocked(w, r->id);
    }
}

void GameCheckUnlocks(engine::World& w) {
    Config& c = Cfg(w);
    // This runs before the lock checks, so a "dlc" outfit that carries a lock still gets its final
    // flag from that lock.
    for (SkinRecord& s : c.choice.skinList)
        if (s.access == "dlc") s.locked = false;
    // Pointers rather than copies, because CheckContentLocks must write the flags into the records
    // held by Config.
    std::vector<LockedContent*> levels, skins;
    for (LevelRecord& l : c.choice.levelList) levels.push_back(&l);
    for (SkinRecord& s : c.choice.skinList) skins.push_back(&s);
    CheckContentLocks(w, levels);
    CheckContentLocks(w, skins);
}

bool Cond1HpMode(engine::World& w) { return Cfg(w).choice.mode == Mode::OneHp; }
bool CondCityLevel(engine::World& w) { return Cfg(w).choice.level == Level::City; }
bool CondForestLevel(engine::World& w) { return Cfg(w).choice.level == Level::Forest; }
bool CondPirateLevel(engine::World& w) { return Cfg(w).choice.level == Level::PirateShip; }

std::optional<LockProgress> LockProgressOf(engine::World& w, const LockedContent& record, bool carousel) {
    if (!record.locked || record.access != "unlockable" || !record.lock) return std::nullopt;
    LockProgress p;
    // A statistic without a total counts as 0 here, giving "0/100" rather than no progress at all.
    const double total = TotalStatValue(w, record.lock->stat).value_or(0);
    p.text = Whole(total) + "/" + Whole(record.lock->value);
    p.icon = record.lock->icon;
    p.wordKey = WordOf(record.lock->stat, carousel);
    return p;
}

// --- the card's label ---

void LockInfo::onStep() {
    engine::World& w = world();
    engine::Instance* card = w.get(parent);
    // The label lives only as long as its card, and nothing after this may run without one.
    if (!card) {
        w.destroy(*this);
        return;
    }
    ++age;
    x = card->xprevious - 60;
    y = card->yprevious;
    depth = card->depth - 1;
    const auto* shows = dynamic_cast<const ShowsRecord*>(card);
    const LockedContent* record = shows ? RecordOf(w, *shows) : nullptr;
    locked = record && record->locked;
    // The old text, icon and word stay in the fields, but onDraw shows nothing while locked is
    // false.
    if (!locked) return;
    if (const auto p = LockProgressOf(w, *record, false)) {
        progress = p->text;
        icon = p->icon;
        // A statistic without a word keeps the word it had.
        if (!p->wordKey.empty()) word = _s(w, p->wordKey);
    }
}

void LockInfo::onDraw() {
    engine::World& w = world();
    if (age < 5 || !locked) return;
    DrawIcon(w, icon, x, y, 0.75, 1);
    // With a word below it the number moves up to make room: at y = 100 the number sits at 96 and
    // the word at 116.
    const double textY = word.empty() ? y : y - 4;
    // A card that never had progress to show draws just the padlock.
    if (!progress.empty()) {
        draw_text_outline_transformed(w, LabelStyle(w, engine::HAlign::Left), x + 28, textY, progress, 2,
                                      engine::kBlack, 0.5);
        if (!word.empty())
            draw_text_outline_transformed(w, LabelStyle(w, engine::HAlign::Left), x + 28, textY + 20,
                                          engine::Upper(word, Cfg(w).lang.language), 2, engine::kBlack, 0.25);
    }
    const int padlock = w.sprites().find("sprite_lock");
    if (padlock >= 0)
        w.renderer().drawSprite(padlock, 0, x - 35, y, 1, 1, -20 + 5 * Cfg(w).ticker.sin01);
}

// --- the carousel's label ---

void PlayerLockInfo::onStep() {
    engine::World& w = world();
    auto* fighter = dynamic_cast<Character*>(w.get(parent));
    // Unlike LockInfo, this label stays when its parent is gone; it simply stops updating.
    if (!fighter) return;
    ++age;
    // Slot 4 is the centre, and rounding accepts a fighter still sliding: 3.6 and 4.4 both count.
    shown = std::lround(static_cast<double>(fighter->position)) == 4;
    x = w.view().x + w.view().w / 2.0;
    // Covers a fifth of the remaining way each step: from -450 towards -200 it goes to -400, then
    // -360.
    offset += ((shown ? -200.0 : -450.0) - offset) * 0.2;
    y = G(w).ground + offset;
    alpha = shown ? std::min(1.0, alpha + 0.1) : std::max(0.0, alpha - 0.1);

    // Totals are looked up only on a change of fighter or outfit. Anything else that should
    // refresh the label has to set forceUpdate.
    if (!(shownFor == parent) || shownIndex != fighter->skinIndex || forceUpdate) {
        shownFor = parent;
        shownIndex = fighter->skinIndex;
        forceUpdate = false;
        const Config& c = Cfg(w);
        locked = false;
        progress.clear();
        wordKey.clear();
        word.clear();
        icon = -1;
        if (fighter->skinIndex >= 0 && static_cast<std::size_t>(fighter->skinIndex) < c.choice.skinList.size()) {
            const SkinRecord& skin = c.choice.skinList[static_cast<std::size_t>(fighter->skinIndex)];
            // An outfit that is locked but has no progress to report leaves locked false, so no
            // label appears for it.
            if (const auto p = LockProgressOf(w, skin, true)) {
                locked = true;
                progress = p->text;
                icon = p->icon;
                wordKey = p->wordKey;
                // The word was cleared above and is filled in by onAlarm, so the number can show
                // before it. Changing outfit again restarts the wait.
                alarm[kWordAlarm] = 5;
            }
        }
    }
}

void PlayerLockInfo::onAlarm(int index) {
    if (index != kWordAlarm) return;
    engine::World& w = world();
    // The key is read when the alarm fires, so an alarm left over from an earlier outfit finds the
    // current key, or an empty one, and cannot bring back the old word.
    word = wordKey.empty() ? std::string() : engine::Upper(_s(w, wordKey), Cfg(w).lang.language);
}

void PlayerLockInfoLanguageChanged(engine::World& w) {
    // The stored word is already translated, so it must be built again; wordKey is kept for that.
    // LockInfo needs no such call, as it translates on each step while locked.
    for (PlayerLockInfo* l : w.all<PlayerLockInfo>()) l->alarm[PlayerLockInfo::kWordAlarm] = 1;
}

void PlayerLockInfo::onDraw() {
    engine::World& w = world();
    if (age < 5 || !locked || alpha <= 0) return;
    DrawIcon(w, icon, x, y - 48, 1, alpha);
    engine::TextStyle style = LabelStyle(w, engine::HAlign::Centre);
    style.alpha = static_cast<float>(alpha);
    draw_text_outline_transformed(w, style, x, y, progress, 2, engine::kBlack, 0.55);
    if (!word.empty()) draw_text_outline_transformed(w, style, x, y + 20, word, 2, engine::kBlack, 0.275);
}

}  // namespace game
