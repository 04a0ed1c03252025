/*
 * Builds the shared particle systems and types once per run and emits the fight's bursts, splats,
 * dust and explosions through them. CreateParticleSystem stores the result in the Game, and the
 * emitters fetch it through FindParticles and do nothing while it is missing. A particle type is
 * shared state: a directed burst writes its angles into the type and then creates particles from
 * it at once, so those two steps must stay together. The family-safe setting, held in Config,
 * decides which blood type is used.
 */
#include "game/base/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "game/base/Character.h"
#include "game/base/game.h"
#include "game/base/Boom.h"
#include "game/base/Camera.h"
#include "game/base/Config.h"
#include "game/base/DustLine.h"
#include "game/base/Pow.h"
#include "game/base/effects.h"
#include "game/base/release.h"

namespace game {

namespace {

// Looked up once per type while the types are built, so the sprite table has to hold these names
// before CreateParticleSystem runs.
int SpriteOf(engine::World& w, const char* name) { return w.sprites().find(name); }

// The fifteen shared types, as the fight uses them. No type is tinted.
void BuildTypes(engine::World& w, GameParticles& p) {
    engine::Particles& m = p.manager;
    using T = engine::ParticleType;
    const auto make = [&m](const T& t) { return m.createType(t); };

    p.blood = make(T{}.setSprite(SpriteOf(w, "sprite_particle_blood"))
                       .setSize(0.3, 0.6)
                       .setSpeed(8, 10, -0.1)
                       .setDirection(0, 360)
                       .setGravity(0.3)
                       .setAlpha(1, 0.5)
                       .setLife(25, 30));
    // Apart from the sprite this has the same numbers as blood, so the family-safe switch changes
    // the picture and not the motion. Tune the two together to keep it that way.
    p.bloodStars = make(T{}.setSprite(SpriteOf(w, "sprite_particle_star"))
                            .setSize(0.3, 0.6)
                            .setSpeed(8, 10, -0.1)
                            .setDirection(0, 360)
                            .setGravity(0.3)
                            .setAlpha(1, 0.5)
                            .setLife(25, 30));
    p.smoke = make(T{}.setSprite(SpriteOf(w, "sprite_prt_smoke"))
                       .setSize(0.4, 0.5, 0.02)
                       .setSpeed(2, 3, -0.3)
                       .setDirection(0, 360)
                       .setOrientation(0, 360, 1, 0.1)
                       .setAlpha(0.8, 0.7, 0.5)
                       .setLife(20, 25));
    p.confeti = make(T{}.setSprite(SpriteOf(w, "sprite_part_confeti"), false, false, true)
                         .setSize(0.5, 1)
                         .setSpeed(5, 9, -0.3)
                         .setDirection(20, 160, 0, 30)
                         .setGravity(0.5)
                         .setOrientation(0, 360, 10, 30)
                         .setAlpha(1)
                         .setLife(80, 110));
    p.sparks = make(T{}.setSprite(SpriteOf(w, "sprite_particle_gold"))
                        .setSize(0.3, 0.5, 0.005)
                        .setSpeed(8, 9, -0.2)
                        .setDirection(0, 360)
                        .setGravity(0.4)
                        .setOrientation(0, 360, 0, 5)
                        .setAlpha(1, 0.5)
                        .setLife(15, 20));
    p.puf = make(T{}.setSprite(SpriteOf(w, "sprite_prt_smoke"))
                     .setSize(0.3, 1, 0.03)
                     .setSpeed(3, 3, -0.05)
                     .setDirection(0, 360)
                     .setOrientation(0, 360, 1)
                     .setAlpha(1, 0.2)
                     .setLife(15, 25));
    p.baconBits = make(T{}.setSprite(SpriteOf(w, "sprite_particle_bacon"))
                           .setSize(0.7, 0.9)
                           .setSpeed(7, 8, -0.05)
                           .setDirection(45, 135)
                           .setGravity(0.4)
                           .setOrientation(0, 360, 0, 0, true)
                           .setAlpha(1)
                           .setLife(60, 120));
    p.woodParts = make(T{}.setSprite(SpriteOf(w, "sprite_particle_wood"), false, false, true)
                           .setSize(0.9, 1.5)
                           .setSpeed(10, 14, -0.03)
                           .setDirection(65, 115)
                           .setGravity(0.4)
                           .setOrientation(0, 360, 8)
                           .setAlpha(1)
                           .setLife(80, 120));
    p.feathers = make(T{}.setSprite(SpriteOf(w, "sprite_particle_feathers"), false, false, true)
                          .setSize(0.5, 0.7)
                          .setSpeed(4, 5, -0.1)
                          .setDirection(45, 135)
                          .setGravity(0.3)
                          .setOrientation(0, 360, 3, 30, true)
                          .setAlpha(1)
                          .setLife(80, 120));
    p.waterDrops = make(T{}.setSprite(SpriteOf(w, "sprite_particle_water"), false, false, true)
                            .setSize(0.4, 0.8)
                            .setSpeed(9, 12, -0.07)
                            .setDirection(65, 115)
                            .setGravity(0.4)
                            .setOrientation(0, 0, 0, 0, true)
                            .setAlpha(1)
                            .setLife(80, 120));
    p.leaves = make(T{}.setSprite(SpriteOf(w, "sprite_particle_leaf"))
                        .setSize(0.5, 0.9)
                        .setSpeed(6, 7, -0.1)
                        .setDirection(45, 135)
                        .setGravity(0.3)
                        .setOrientation(0, 360, 3, 30)
                        .setAlpha(1)
                        .setLife(80, 120));
    // Its direction is always set by the emitter.
    p.starSparks = make(T{}.setSprite(SpriteOf(w, "sprite_particle_star"))
                            .setSize(0.7, 1.3)
                            .setSpeed(9, 10, -0.5)
                            .setOrientation(0, 360)
                            .setAlpha(0.7, 0.5)
                            .setLife(15, 20));
    p.stars = make(T{}.setSprite(SpriteOf(w, "sprite_particle_star"))
                       .setSize(0.6, 1.4)
                       .setSpeed(2, 3)
                       .setDirection(45, 135)
                       .setGravity(0.1)
                       .setOrientation(0, 360)
                       .setAlpha(1)
                       .setLife(15, 20));
    p.hearts = make(T{}.setSprite(SpriteOf(w, "sprite_particle_heart"))
                        .setSize(0.6, 1.4)
                        .setSpeed(2, 3)
                        .setDirection(45, 135)
                        .setGravity(0.1)
                        .setOrientation(0, 360, 0, 0, true)
                        .setAlpha(1)
                        .setLife(15, 20));
    // The City look swaps this sprite for sprite_particle_dust_city.
    p.dust = make(T{}.setSprite(SpriteOf(w, "sprite_particle_dust"))
                      .setSize(0.2, 0.3, 0.012)
                      .setSpeed(2, 3, -0.17)
                      .setDirection(45, 135)
                      .setGravity(0.04)
                      .setOrientation(0, 360)
                      .setAlpha(1, 1, 0.1)
                      .setLife(30, 40));
}

// One particle at exactly this angle.
void EmitAt(GameParticles& p, int system, double x, double y, int type, double angle) {
    // Equal bounds leave one possible angle. The angle stays in the shared type after the call, so
    // an emitter that needs another spread has to set it before its own create.
    engine::ParticleType* t = p.manager.type(type);
    if (!t) return;
    t->setDirection(angle, angle, 0, 0);
    p.manager.create(system, x, y, type, 1);
}

void HalfCircle(engine::World& w, int system, double x, double y, int type, int count, double from) {
    GameParticles* p = FindParticles(w);
    if (!p || count <= 0) return;
    // The half gap at the start centres the fan in its half circle. A count of 4 from 0 gives a
    // gap of 45 and the angles 22.5, 67.5, 112.5 and 157.5, so no particle leaves exactly along
    // either edge.
    const double gap = 180.0 / count;
    double angle = from + gap / 2;
    for (int i = 0; i < count; ++i, angle += gap) EmitAt(*p, system, x, y, type, angle);
}

// What DustPair copies into a DustLine. The callers fill it by position, so reordering the fields
// would silently swap their numbers.
struct DustRow {
    double x, y;
    double heading;  // the row's travel
    double dist;
    double minAngle, maxAngle;
    int system;
};

// Two puffs of 6 then 4 particles, one frame apart: the shape of every landing and drop.
void DustPair(engine::World& w, const DustRow& row) {
    // The fields are set after create returns, so nothing that runs inside create can see them.
    DustLine& d = w.create<DustLine>(row.x, row.y);
    d.setDirection(row.heading);
    d.dist = row.dist;
    d.minAngle = row.minAngle;
    d.maxAngle = row.maxAngle;
    d.system = row.system;
    d.times = 2;
    d.partCount = 6;
    d.partChange = -2;
    d.delay = 1;
}

void SyncBloodType(engine::World& w) {
    // Keeps a copy of the chosen type id in the rules, which goes stale unless this runs after a
    // change of the setting. Without a particle system the copy is -1, which SplatBloodParticles
    // takes as "choose now".
    if (Config* c = FindConfig(w)) c->rules.bloodParticles = BloodParticles(w);
}

}  // namespace

// --- the shared state ---

// The hook is registered before the manager builds its own, so each frame's update
// already knows whether the game is paused.
GameParticles::GameParticles(engine::World& w)
    : world_(w), pauseHook_(w.addFrameHook([this] { manager.setFrozen(G(world_).pause); })), manager(w) {}

// The hook captures this object, so it must go before the manager it calls does. The Game owns
// this object as a member and is itself the World, so the world's base part is still alive here.
GameParticles::~GameParticles() { world_.removeFrameHook(pauseHook_); }

// The Game keeps ownership. The result is null until CreateParticleSystem has finished, so callers
// check it.
GameParticles* FindParticles(engine::World& w) { return Game::Of(w).particles.get(); }

void CreateParticleSystem(engine::World& w) {
    Game& game = Game::Of(w);
    if (game.particles) return;  // built once per run
    auto p = std::make_unique<GameParticles>(w);
    p->ps = p->manager.createSystem(GameParticles::kFrontDepth);
    p->psPlayerFront = p->manager.createSystem(GameParticles::kPlayerFrontDepth);
    p->psBack = p->manager.createSystem(GameParticles::kBackDepth);
    p->psSuperFront = p->manager.createSystem(GameParticles::kSuperFrontDepth);
    BuildTypes(w, *p);
    // Stored last, so FindParticles answers null until the systems and types are complete; that is
    // why BuildTypes is handed the object instead of looking it up.
    game.particles = std::move(p);
}

void ParticlesClear(engine::World& w) {
    GameParticles* p = FindParticles(w);
    if (!p) return;
    // psSuperFront is not in this list, so its particles carry on through a clear.
    for (int s : {p->ps, p->psPlayerFront, p->psBack}) p->manager.clear(s);
}

void ParticlesDestroy(engine::World& w) {
    GameParticles* p = FindParticles(w);
    // All four systems go together, so ps alone tells whether they are already destroyed, and a
    // second call does nothing.
    if (!p || p->ps == -1) return;
    // Pointers to the fields, so that the ids themselves become -1. The GameParticles object and
    // its types stay, and CreateParticleSystem therefore will not build again.
    for (int* s : {&p->ps, &p->psPlayerFront, &p->psBack, &p->psSuperFront}) {
        p->manager.destroySystem(*s);
        *s = -1;
    }
}

// --- directed bursts ---

void PartCircle(engine::World& w, int system, double x, double y, int type, int count) {
    GameParticles* p = FindParticles(w);
    // Leaving here also means that a burst of nothing takes no number from the world's random
    // sequence.
    if (!p || count <= 0) return;
    const double gap = 360.0 / count;
    // A random whole degree turns the ring, so repeated bursts do not line up. With 8 particles
    // and a start of 10 the angles are 10, 55, 100 and so on up to 325.
    double angle = static_cast<double>(w.random().irandom(360));
    for (int i = 0; i < count; ++i, angle += gap) EmitAt(*p, system, x, y, type, angle);
}

void PartCircleTop(engine::World& w, int system, double x, double y, int type, int count) {
    HalfCircle(w, system, x, y, type, count, 0);
}

void PartCircleBottom(engine::World& w, int system, double x, double y, int type, int count) {
    HalfCircle(w, system, x, y, type, count, 180);
}

void PartRange(engine::World& w, int system, double x, double y, int type, double from, double to, int count,
               double distance) {
    GameParticles* p = FindParticles(w);
    if (!p || count <= 0) return;
    // The end angle itself gets no particle: from 0 to 180 with a count of 4 gives 0, 45, 90 and
    // 135.
    const double gap = std::abs(from - to) / count;
    double angle = from;
    for (int i = 0; i < count; ++i, angle += gap) {
        // A distance moves each particle's starting point out along its own angle, so the burst
        // begins on an arc instead of at one point.
        const double px = distance != 0 ? x + engine::LengthdirX(distance, angle) : x;
        const double py = distance != 0 ? y + engine::LengthdirY(distance, angle) : y;
        EmitAt(*p, system, px, py, type, angle);
    }
}

// --- blood ---

int BloodParticles(engine::World& w) {
    GameParticles* p = FindParticles(w);
    if (!p) return -1;
    // Chosen at each call, so a changed setting shows in the next burst. With no Config FamilySafe
    // answers true and the stars are used.
    return FamilySafe(w) ? p->bloodStars : p->blood;
}

void SplatBloodParticles(engine::World& w, double x, double y, int dir, double angle, double range, double amount,
                         int type) {
    GameParticles* p = FindParticles(w);
    if (!p) return;
    if (type < 0) type = BloodParticles(w);
    engine::ParticleType* t = p->manager.type(type);
    // Written as a negated test so that a NaN amount is refused along with zero and negative ones.
    if (!t || !(amount > 0)) return;
    // Here dir is 1 or -1, and -1 mirrors the fan left to right. Angle 30 with range 40 covers 30
    // to 70 for 1; for -1 the angle becomes 150 and the end 110, so min and max put the bounds
    // back in order.
    if (dir == -1) angle = 180 - angle;
    const double end = angle + range * dir;
    t->setDirection(std::min(angle, end), std::max(angle, end), 0, 0);
    p->manager.create(p->ps, x, y, type, amount);
}

// Answers whether a splat was placed: false without a Decals instance or inside one of the
// camera's dead zones. Otherwise a faded slot is reused, or a new one is added.
bool AddBloodDecal(engine::World& w, double x, double y, int frame) {
    Decals* decals = w.first<Decals>();
    if (!decals) return false;
    if (const Camera* cam = FindCamera(w)) {
        // The count is held to the size of deadZone so the loop cannot run past it; deadZoneWidth
        // is read with the same index and needs as many entries.
        const int zones = std::clamp(cam->deadZoneCount, 0, static_cast<int>(cam->deadZone.size()));
        for (int i = 0; i < zones; ++i) {
            const double from = cam->deadZone[i];
            // -1 marks a zone that is not in use. The edges of a zone are open: one from 100 with
            // width 50 refuses 101 and 149 but lets 100 and 150 through.
            if (from == -1) continue;
            if (x > from && x < from + cam->deadZoneWidth[i]) return false;
        }
    }
    engine::Random& rng = w.random();
    if (frame < 0) frame = static_cast<int>(rng.irandom(5));
    const bool shortLived = Mobile(w) || Browser(w);
    for (Decals::Slot& s : decals->slots) {
        // A slot counts as free once its alpha is down to 0.1, so a new splat may replace a last
        // faint trace.
        if (s.alpha > 0.1) continue;
        // Filled in the order x, y, alpha, frame, hold, scale. It starts opaque, which marks the
        // slot as taken, and at a tenth of its size.
        s = {x, y, 1.0, frame, 0, 0.1};
        // In frames: a roll of 5 gives 210 on mobile or in a browser and 385 elsewhere. The spread
        // keeps splats made together from fading together.
        s.hold = shortLived ? 180 + 6 * static_cast<int>(rng.irandom(20)) : 360 + 5 * static_cast<int>(rng.irandom(10));
        return true;
    }
    // No slot was free. The new one starts at full size with a shorter, fixed hold, and stays in
    // the list for reuse. Growing the vector can move the slots, so keep no reference to one
    // across this call.
    decals->slots.push_back({x, y, 1.0, frame, shortLived ? 60 : 120, 1.0});
    return true;
}

// --- dust and drops ---

void DropLeaves(engine::Instance& self) {
    engine::World& w = self.world();
    GameParticles* p = FindParticles(w);
    const Camera* cam = FindCamera(w);
    // A foregroundDrop of -1 means the camera has nothing to drop; any other value is used below
    // as a particle type id.
    if (!p || !cam || cam->foregroundDrop == -1) return;
    const double line = G(w).ground + 54;
    // The two rows start 16 to either side and head towards each other, in different systems. With
    // the default ground of 584 their line is at 638.
    DustPair(w, {self.x + 16, line, 180, 24, 0, 90, p->ps});
    DustPair(w, {self.x - 16, line, 0, 24, 90, 180, p->psPlayerFront});
    p->manager.create(p->ps, self.x, cam->foregroundDropPos, cam->foregroundDrop, cam->foregroundDropAmt);
}

void ForegroundDrop(Character& self) {
    const Camera* cam = FindCamera(self.world());
    // behindForeground works as a latch: a dead character drops leaves once, on first passing
    // below foregroundTop, and not on each later call.
    if (!cam || self.behindForeground || !self.dead || self.y <= cam->foregroundTop) return;
    DropLeaves(self);
    self.behindForeground = true;
}

void LandingDust(engine::Instance& self, double gY) {
    engine::World& w = self.world();
    GameParticles* p = FindParticles(w);
    if (!p) return;
    // Has to come before the create below, which reads the direction from the type. It replaces
    // the 45 to 135 given in BuildTypes and stays in place afterwards.
    if (engine::ParticleType* t = p->manager.type(p->dust)) t->setDirection(0, 180, 0, 1);
    p->manager.create(p->psBack, self.x, gY + 24, p->dust, 8);
    // Unlike the rows in DropLeaves, these head away from each other.
    DustPair(w, {self.x + 16, gY + 40, 0, 24, 0, 90, p->ps});
    DustPair(w, {self.x - 16, gY + 40, 180, 24, 90, 180, p->ps});
}

void LandingDustDir(engine::Instance& self, int /*dir*/) {
    engine::World& w = self.world();
    GameParticles* p = FindParticles(w);
    if (!p) return;
    // Takes the shared ground line where LandingDust is given a height, and both rows start at the
    // instance's own x and run half as far.
    const double ground = G(w).ground;
    if (engine::ParticleType* t = p->manager.type(p->dust)) t->setDirection(0, 180, 0, 1);
    p->manager.create(p->psBack, self.x, ground - 8, p->dust, 8);
    DustPair(w, {self.x, ground, 0, 12, 0, 90, p->ps});
    DustPair(w, {self.x, ground, 180, 12, 90, 180, p->ps});
}

// --- explosions and markers ---

Boom* MakeBoom(engine::World& w, double x, double y, int generations, int children) {
    // The world's view stands in while there is no camera, so the range test below still has
    // bounds.
    double left = w.view().x, width = w.view().w;
    if (const Camera* cam = FindCamera(w)) left = cam->vLeft, width = cam->vWidth;
    // Only x is tested. With a left edge of 0 and a width of 1280, booms from -64 to 1344 are
    // made; beyond that there is no boom and no shake, and callers have to expect null.
    if (x < left - 64 || x > left + width + 64) return nullptr;
    Boom& b = w.create<Boom>(x, y);
    b.maxGens = generations;
    b.maxChildren = children;
    CameraShake(w, 30);
    return &b;
}

Pow& ShowPow(engine::Instance& self, double x, double y) {
    Pow& pow = self.world().create<Pow>(x, y);
    // Read once, here: this code does not carry a later change of the instance's depth over to the
    // marker.
    pow.depth = self.depth - 1;
    return pow;
}

// --- the family-safe setting ---

bool FamilySafe(engine::World& w) {
    // Uses FindConfig because Cfg would stop a debug build when there is no Config. The answer is
    // then the milder one, true.
    const Config* c = FindConfig(w);
    return c ? c->rules.familySafe : true;
}

void FamilySafeSet(engine::World& w, bool on) {
    Config* c = FindConfig(w);
    if (!c) return;
    // The flag must be set before SyncBloodType, which reads it back through BloodParticles.
    // Nothing is saved here; FamilySafeToggle does that.
    c->rules.familySafe = on;
    SyncBloodType(w);
}

bool FamilySafeToggle(engine::World& w) {
    // Without a Config there is nothing to switch, so the current answer is returned and no save
    // is made.
    if (!FindConfig(w)) return FamilySafe(w);
    FamilySafeSet(w, !FamilySafe(w));
    SaveSettings(w);
    return FamilySafe(w);
}

bool ShowBeheadings(engine::World& w) { return !FamilySafe(w); }

}  // namespace game
