/*
 * Builds a fight's spawn script as a queue of commands and plays it back from the head, at most
 * one command per frame. The builder functions append commands and raise the enemy total before
 * play starts; the end step then counts live enemies, lets any delay run out and hands the head to
 * the runner, which answers whether it can be popped. Position words such as "other" stay words
 * until a spawn is due, because they depend on the side noted for the spawn before. That makes the
 * order of commands part of the script's meaning.
 */
#include "game/director/Spawner.h"

#include <string>
#include <utility>

#include "game/base/Config.h"
#include "game/base/debug_log.h"
#include "game/base/game.h"
#include "game/base/release.h"
#include "game/director/fight.h"
#include "game/director/spawn.h"
#include "game/enemies/Enemy.h"
#include "game/fighter/Player.h"
#include "game/interface/ui_common.h"

namespace game {

namespace {

// The returned reference points into the deque: later push_backs leave it valid, but popping or
// clearing that command ends it.
SpawnCommand& Append(Spawner& self, SpawnCommand c) {
    self.spawnSet.push_back(std::move(c));
    return self.spawnSet.back();
}

SpawnCommand Settings(std::string_view target, double value) {
    SpawnCommand c;
    c.type = SpawnCommand::Type::Settings;
    c.target = std::string(target);
    c.value = value;
    return c;
}

SpawnCommand WithArg(SpawnCommand::Type type, int arg) {
    SpawnCommand c;
    c.type = type;
    c.arg = arg;
    return c;
}

// Fits GameOver to the SpawnOperation signature; the command's argument is ignored.
void EndTheFight(Spawner& self, int) { GameOver(self.world()); }

}  // namespace

void Spawner::onCreate() {
    engine::Instance::onCreate();
    // A list places every spawn itself: no spread, no extras.
    Config& c = Cfg(world());
    c.rules.spreadSpaws = false;
    c.edition.newSpawner = true;
    // A start and end of 0 make the clock count up without a limit.
    TimerStart(world().create<Timer>(0, 0), 0, 0);
}

void Spawner::onEndStep() {
    engine::World& w = world();
    // A dead fighter freezes the whole list, delay included, so a later GameOver from the list
    // cannot come on top of the death. With no Player in the room the list still runs.
    if (const Player* p = w.first<Player>(); p && p->dead) return;
    // Counted before the delay and the head are looked at, so the limit and the checks below see
    // this frame's number.
    count = 0;
    for (const Enemy* e : w.all<Enemy>()) count += !e->dead;
    if (delay > 0) {
        --delay;
        return;
    }
    if (spawnSet.empty()) return;
    // The head is passed by reference because a pause counts down, and a set turns its kinds,
    // inside the queued command itself.
    if (SpawnerProcess(*this, spawnSet.front())) {
        // The head may have ended the fight and its room already; the list is still ours.
        if (!spawnSet.empty()) spawnSet.pop_front();
        // The counter belongs to whichever set is at the head, so the next set must start from 0.
        setCounter = 0;
    }
}

void Spawner::onDrawGui() {
    engine::World& w = world();
    engine::TextStyle t = UiTextStyle(w, engine::HAlign::Left, engine::VAlign::Bottom);
    t.xscale = t.yscale = 0.5f;
    w.drawText(16, w.view().guiH - 16, std::to_string(spawned) + "/" + std::to_string(enemySpawnCount), t);
}

void CreateSpawnList(Spawner& self, Mode mode) {
    self.list = mode;
    // The builders add to this total, so it is zeroed before they run. A mode with no list of its
    // own leaves it at 0.
    self.enemySpawnCount = 0;
    if (mode == Mode::TimeAttack) TimeAttackSpawnList(self);
    if (mode == Mode::PigVs100Beta) PigVs100SpawnList(self);
    Log(self.world(), "ENEMY SPAWN COUNT: " + std::to_string(self.enemySpawnCount));
}

// Takes the position word as it stands while the list is built; a later SpawnSetPos does not
// change commands already queued.
SpawnCommand& SpawnEnemy(Spawner& self, std::string_view id) { return SpawnEnemy(self, id, self.lastSetPos); }
SpawnCommand& SpawnEnemy(Spawner& self, std::string_view id, std::string_view pos) {
    SpawnCommand c;
    c.type = SpawnCommand::Type::Enemy;
    c.id = std::string(id);
    c.pos = std::string(pos);
    ++self.enemySpawnCount;
    return Append(self, std::move(c));
}
SpawnCommand& SpawnSetDelay(Spawner& self, int frames) { return Append(self, Settings("delay", frames)); }
SpawnCommand& SpawnSetPos(Spawner& self, std::string_view word) {
    // The word is kept twice: here at once, for the SpawnEnemy calls that follow, and in the
    // queued command, which sets setPosition for sets when it is played.
    self.lastSetPos = std::string(word);
    SpawnCommand c = Settings("pos", 0);
    c.word = std::string(word);
    return Append(self, std::move(c));
}
SpawnCommand& SpawnSetMaxCount(Spawner& self, int n) { return Append(self, Settings("count", n)); }
SpawnCommand& SpawnSetLimit(Spawner& self, int n) { return Append(self, Settings("limit", n)); }
SpawnCommand& SpawnPause(Spawner& self, int frames, SpawnCheck check, int arg) {
    SpawnCommand& c = Append(self, WithArg(SpawnCommand::Type::Pause, arg));
    c.value = frames;
    c.check = check;
    return c;
}
SpawnCommand& SpawnHold(Spawner& self, SpawnCheck check, int arg) {
    SpawnCommand& c = Append(self, WithArg(SpawnCommand::Type::Hold, arg));
    c.check = check;
    return c;
}
SpawnCommand& SpawnExe(Spawner& self, SpawnOperation exe, int arg) {
    SpawnCommand& c = Append(self, WithArg(SpawnCommand::Type::Execute, arg));
    c.exe = exe;
    return c;
}
SpawnCommand& SpawnSequence(Spawner& self, std::vector<std::string> kinds, std::string_view setType, int count) {
    SpawnCommand c;
    c.type = SpawnCommand::Type::Set;
    // The size has to be read before kinds is moved from on the next line.
    c.count = count < 0 ? static_cast<int>(kinds.size()) : count;
    c.set = std::move(kinds);
    c.setType = std::string(setType);
    self.enemySpawnCount += static_cast<int>(c.set.size());
    return Append(self, std::move(c));
}

bool SpawnerProcess(Spawner& self, SpawnCommand& c) {
    engine::World& w = self.world();
    // The limit holds back every kind of command, not just spawns: with a limit of 4 and four
    // enemies alive, a pause does not count down either.
    if (self.maxCount != 0 && self.count >= self.maxCount) return false;
    switch (c.type) {
        case SpawnCommand::Type::Enemy:
            Spawn(w, c.id, CalcPos(self, c.pos));
            self.delay = self.setDelay;
            return true;
        case SpawnCommand::Type::Settings:
            // Sets the gap after later spawns and also starts a wait now, so the command after
            // this one is held for the same number of frames.
            if (c.target == "delay") self.setDelay = self.delay = static_cast<int>(c.value);
            if (c.target == "pos") self.setPosition = c.word;
            if (c.target == "count") self.maxCount = static_cast<int>(c.value);
            return true;
        case SpawnCommand::Type::Pause:
            c.value -= 1;
            // A pause of 60 is done on its 60th run, or sooner if its check comes true.
            return c.value <= 0 || (c.check && c.check(self, c.arg));
        case SpawnCommand::Type::Hold:
            // Without a check a hold never completes.
            return c.check && c.check(self, c.arg);
        case SpawnCommand::Type::Execute:
            if (c.exe) c.exe(self, c.arg);
            return true;
        case SpawnCommand::Type::Set: {
            if (c.set.empty()) return true;
            std::string kind;
            if (c.setType == "default" || c.setType == "loop") {
                // The used kind goes to the back, so a count above the set's size starts over: two
                // kinds with a count of 3 give first, second, first.
                kind = c.set.front();
                c.set.erase(c.set.begin());
                c.set.push_back(kind);
            } else if (c.setType == "random") {
                kind = c.set[static_cast<std::size_t>(w.random().irandom(static_cast<long long>(c.set.size()) - 1))];
            } else {
                return false;  // a type no runner knows never completes
            }
            Spawn(w, kind, CalcPos(self, self.setPosition));
            self.delay = self.setDelay;
            ++self.setCounter;
            return self.setCounter >= c.count;
        }
    }
    return false;
}

double CalcPos(Spawner& self, std::string_view pos) {
    engine::World& w = self.world();
    if (pos == "left") return LeftSide(w);
    if (pos == "right") return RightSide(w);
    if (pos == "same") return self.lastSide;
    // Before any spawn is noted lastSpawnPos is empty and lastSide is -164, so this picks the
    // right column unless that column is itself at -164.
    if (pos == "other")
        return self.lastSpawnPos == "right" || self.lastSide == RightSide(w) ? LeftSide(w) : RightSide(w);
    if (pos == "random") return w.random().choose({LeftSide(w), RightSide(w)});
    // "auto" ends here, as does any word not matched above.
    return 0;
}

bool CheckEnemyCountLowerThan(Spawner& self, int n) { return self.count <= n; }

void SpawnDebugStart(Spawner& self) {
    if (!IsDevMode(self.world())) return;
    self.spawnSet.clear();
    SpawnSetDelay(self, 0);
}

void SpawnerNoteSpawn(engine::World& w, double x) {
    Spawner* s = w.first<Spawner>();
    if (!s) return;
    // An x exactly at the middle counts as left. The side's column is stored rather than x, so
    // "same" returns to the column.
    const bool right = x > w.roomWidth() / 2.0;
    s->lastSpawnPos = right ? "right" : "left";
    s->lastSide = right ? RightSide(w) : LeftSide(w);
    ++s->spawned;
}

void TimeAttackSpawnList(Spawner& self) {
    // The 120 frames run out before the next command is read, which then waits 30 more and leaves
    // 30 as the gap between spawns.
    SpawnSetDelay(self, 120);
    SpawnSetDelay(self, 30);
    // With a limit of 1 each wolf waits until no enemy is alive.
    SpawnSetMaxCount(self, 1);
    SpawnSequence(self, {"basicWolf", "axeThrower", "policeWolf", "ladyWolf"});
    SpawnSetMaxCount(self, 2);
}

void PigVs100SpawnList(Spawner& s) {
    const SpawnCheck atMost = CheckEnemyCountLowerThan;
    auto enemy = [&](std::string_view id) { SpawnEnemy(s, id); };
    auto at = [&](std::string_view id, std::string_view pos) { SpawnEnemy(s, id, pos); };
    auto delay = [&](int frames) { SpawnSetDelay(s, frames); };
    auto pause = [&](int frames) { SpawnPause(s, frames); };
    auto hold = [&](int n) { SpawnHold(s, atMost, n); };

    // The opening chargers, each a little later than the last.
    delay(0);
    SpawnSetPos(s, "other");
    // Each wait adds to the gap left by the spawn before: after the first charger come 25 frames,
    // one for the delay command and 50 more, so the second appears 77 frames later. "other" makes
    // them alternate sides.
    for (int d : {25, 50, 75, 100, 125}) {
        delay(d);
        enemy("charger");
    }
    enemy("rocketRider");
    hold(2);
    delay(0);
    enemy("axeThrower");
    enemy("charger");

    delay(120);
    SpawnSequence(s, {"charger", "axeThrower"});
    pause(120);
    delay(0);
    enemy("ladyWolf");
    at("rocketRider", "same");
    at("ladyWolf", "other");
    at("rocketRider", "same");
    hold(1);

    delay(90);
    for (const char* k : {"pogoWolf", "charger", "pogoWolf", "policeWolf", "charger", "pogoWolf"}) enemy(k);
    // Moves on after 120 counted frames, or as soon as at most one enemy lives.
    SpawnPause(s, 120, atMost, 1);
    enemy("axeThrower");
    enemy("pogoWolf");
    at("pogoWolf", "same");
    at("charger", "other");
    at("charger", "same");
    hold(1);

    // The wrecking balls, one from each side.
    delay(0);
    at("wreckingBall", "left");
    delay(90);
    at("rocketRider", "other");
    at("charger", "same");
    delay(120);
    at("charger", "same");
    hold(0);

    delay(0);
    at("wreckingBall", "right");
    delay(90);
    at("rocketRider", "other");
    at("charger", "same");
    delay(120);
    at("charger", "same");
    delay(90);
    enemy("rocketRider");
    at("pogoWolf", "same");
    at("charger", "other");
    at("charger", "same");
    delay(0);
    hold(2);

    enemy("pogoWolf");
    delay(90);
    at("rocketRider", "same");
    at("charger", "other");
    at("rocketRider", "same");
    at("charger", "other");
    at("charger", "other");
    hold(2);
    pause(60);
    // The gap stays 0 from here until the delay of 90 near the end, so neighbouring spawns come a
    // frame apart unless a pause, a hold or the live limit parts them.
    delay(0);

    at("swatWolf", "other");
    at("swatWolf", "other");
    pause(10);
    at("charger", "other");
    at("charger", "other");
    pause(300);
    at("charger", "other");
    at("charger", "other");
    hold(2);
    enemy("charger");
    enemy("charger");
    pause(180);
    enemy("skaterWolf");
    enemy("skaterWolf");
    pause(240);
    enemy("axeThrower");
    enemy("pogoWolf");
    enemy("woodCutter");
    hold(2);

    enemy("rocketRider");
    enemy("rocketRider");
    pause(120);
    enemy("charger");
    pause(30);
    enemy("charger");
    pause(30);
    enemy("charger");
    pause(180);
    enemy("ladyWolf");
    enemy("ladyWolf");
    hold(2);
    enemy("wreckingBall");
    enemy("wreckingBall");

    SpawnSetMaxCount(s, 4);
    for (int i = 0; i < 4; ++i) {
        // Three pauses for four chargers: none before the first.
        if (i > 0) pause(60);
        enemy("charger");
    }
    hold(2);
    enemy("pogoWolf");
    pause(60);
    at("pogoWolf", "same");
    pause(60);
    at("pogoWolf", "same");
    pause(120);
    at("skaterWolf", "other");
    pause(120);
    at("skaterWolf", "same");
    pause(120);
    at("skaterWolf", "same");
    hold(2);

    pause(60);
    at("rocketRider", "same");
    pause(60);
    at("grannyWolf", "same");
    at("rocketRider", "same");
    pause(60);
    at("rocketRider", "same");
    at("grannyWolf", "other");
    pause(60);
    SpawnSetMaxCount(s, 4);
    enemy("chainsawWolf");
    at("axeThrower", "other");
    pause(180);
    at("rocketRider", "same");
    pause(120);
    at("axeThrower", "other");
    enemy("chainsawWolf");
    SpawnPause(s, 180, atMost, 2);

    at("rocketRider", "other");
    at("pogoWolf", "same");
    at("pogoWolf", "other");
    SpawnPause(s, 120, atMost, 2);
    delay(90);
    at("charger", "same");
    enemy("charger");
    enemy("charger");
    at("pogoWolf", "other");
    delay(60);
    at("pogoWolf", "same");
    at("charger", "other");
    at("chainsawWolf", "other");
    SpawnSetMaxCount(s, 4);
    delay(0);

    // The last five, then the end once the room is clear.
    SpawnDebugStart(s);
    enemy("footballWolf");
    at("swatWolf", "other");
    at("charger", "same");
    at("wreckingBall", "other");
    enemy("tophatWolf");
    // Must stay ahead of the execute command, or the fight would end with enemies still alive.
    hold(0);
    SpawnExe(s, EndTheFight);
}

}  // namespace game
