#include "game/director/spawn.h"

#include <cmath>
#include <string>

#include "game/enemies/BodyCore.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyWolf.h"
#include "game/enemies/EnemyWolfPogo.h"
#include "game/enemies/EnemyWolfRat.h"
#include "game/enemies/Firework.h"
#include "game/enemies/enemy_setup.h"
#include "game/base/game.h"
#include "game/base/Config.h"
#include "game/base/GameControl.h"
#include "game/base/debug_log.h"
#include "game/base/release.h"
#include "game/base/sound.h"

namespace game {

namespace {

struct KindType {
    std::string_view kind;
    engine::TypeRef (*type)();
};

template <class T>
engine::TypeRef Type() {
    return engine::TypeOf<T>();
}
engine::TypeRef NotYet() { return nullptr; }

// Kind keys that make a type of their own; every other key makes a rig. The vehicles come
// with their own types.
constexpr KindType kKindTypes[] = {
    {"parrot", NotYet},           {"pirateBarrel", NotYet},     {"pirateSwing", NotYet},
    {"wreckingBall", NotYet},     {"pogoWolf", Type<EnemyWolfPogo>}, {"charger", Type<EnemyWolf>},
    {"basicWolf", Type<EnemyWolf>}, {"axeThrower", Type<EnemyWolf>}, {"rocketRider", Type<Firework>},
    {"humperWolf", Type<EnemyWolfRat>},
};

const KindType* RowOf(std::string_view kind) {
    for (const KindType& k : kKindTypes)
        if (k.kind == kind) return &k;
    return nullptr;
}

}  // namespace

engine::TypeRef SpawnTypeOf(std::string_view kind) {
    const KindType* row = RowOf(kind);
    return row ? row->type() : engine::TypeOf<BodyCore>();
}

bool SpawnKindKnown(std::string_view kind) { return RowOf(kind) != nullptr || EnemyKindKnown(kind); }

int SpawnCount(engine::World& w) {
    const GameControl* gc = FindGameControl(w);
    return gc ? gc->spawns : 0;
}

double LeftSide(engine::World&, double offset) { return -164 - offset; }
double RightSide(engine::World& w, double offset) { return w.roomWidth() + 164 + offset; }
double Side(engine::World& w, double x) { return x > w.roomWidth() / 2.0 ? RightSide(w) : LeftSide(w); }

double SpawnPlace(engine::World& w, std::string_view kind, double x) {
    const int side = x > w.roomWidth() / 2.0 ? 1 : -1;
    const Config* cfg = FindConfig(w);
    if (cfg && cfg->rules.spreadSpaws) x += side * (SpawnCount(w) % 3) * 32;
    if (kind == "pirateBarrel" && x < w.roomWidth() / 2.0) x = w.roomWidth() + std::abs(x);
    return x;
}

engine::Instance* Spawn(engine::World& w, std::string_view kindAsked, double x) {
    std::string kind(kindAsked);
    LogScope scope(Game::Of(w).trace, "Spawn");
    Log(w, "SPAWN: " + kind);
    if (kind == "skaterWolf") PlaySoundAtGain(w, "snd_skateboard", 0.05);
    if (ReleaseIs(w, "morrowmill") && kind == "pokeWolf") kind = "footballWolf";
    // The director's extras (a second skater, a second wrecking ball) come with the director.
    x = SpawnPlace(w, kind, x);
    const engine::TypeRef type = SpawnTypeOf(kind);
    if (!type) return nullptr;
    engine::Instance* made = w.create(type, x, G(w).groundPos);
    // A vehicle's rider may be made inside the vehicle's own creation: read nothing of the
    // new instance before this point.
    if (made && made->is<Enemy>()) {
        auto& enemy = static_cast<Enemy&>(*made);
        enemy.ID = kind;
        EnemySetup(enemy);
    }
    if (GameControl* gc = FindGameControl(w)) ++gc->spawns;
    return made;
}

}  // namespace game
