/*
 * Emits, ages, moves and draws particles from shared type records. Game code makes types and
 * systems through Particles, and create turns a type's ranges into plain Particle values appended
 * to one system. Once a frame the world's hook calls frameUpdate, which runs update on the systems
 * that are not frozen; drawLayer then shows what update left behind without changing it. A
 * particle holds just its type's id, so a change to increments, gravity, wiggles or staged colours
 * reaches live particles too, while the min/max ranges count at birth only.
 */
#include "engine/particles/particles.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

// Brings an angle into [0, 360). fmod keeps the sign, so -90 stays -90 and needs the added turn to
// become 270, while 725 gives 5. The last test catches a tiny negative such as -1e-20, where
// adding 360 rounds to exactly 360.
double WrapDegrees(double d) {
    d = std::fmod(d, 360.0);
    if (d < 0) d += 360.0;
    return d >= 360.0 ? 0.0 : d;
}

// A value from a range given in either order; no draw from the generator when it is a
// single value, so fixed types leave the game's sequence alone.
double Pick(Random& rng, double a, double b) { return a == b ? a : rng.randomRange(std::min(a, b), std::max(a, b)); }

// The bytes promote to int, so b - a may be negative: 200 to 100 at t 0.25 gives 175. lround takes
// halves away from zero, so 0 to 255 at 0.5 gives 128.
std::uint8_t LerpByte(std::uint8_t a, std::uint8_t b, double t) {
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * std::clamp(t, 0.0, 1.0)));
}

Color Lerp(Color a, Color b, double t) { return {LerpByte(a.r, b.r, t), LerpByte(a.g, b.g, t), LerpByte(a.b, b.b, t)}; }

// One, two or three stages over t in [0, 1]: three stages meet at the middle of the life.
template <class T, class L>
T Staged(const T* v, int n, double t, L lerp) {
    if (n <= 1) return v[0];
    if (n == 2) return lerp(v[0], v[1], t);
    // Each half of the life is stretched to a full 0..1 blend: t 0.25 is halfway from v[0] to
    // v[1], t 0.75 halfway from v[1] to v[2]. At exactly 0.5 the second branch yields v[1], so
    // there is no jump.
    return t < 0.5 ? lerp(v[0], v[1], t * 2) : lerp(v[1], v[2], (t - 0.5) * 2);
}

double LerpD(double a, double b, double t) { return a + (b - a) * t; }

}  // namespace

// --- ParticleType setters ---

ParticleType& ParticleType::setSprite(int spriteIndex, bool animated, bool stretched, bool random) {
    sprite = spriteIndex;
    animate = animated;
    stretch = stretched;
    randomFrame = random;
    return *this;
}
// Increment and wiggle are overwritten on each call, so leaving them out resets them to 0 rather
// than keeping earlier values. The same holds for speed, direction and orientation.
ParticleType& ParticleType::setSize(double min, double max, double incr, double wiggle) {
    sizeMin = min, sizeMax = max, sizeIncr = incr, sizeWiggle = wiggle;
    return *this;
}
ParticleType& ParticleType::setScale(double x, double y) {
    xscale = x, yscale = y;
    return *this;
}
ParticleType& ParticleType::setSpeed(double min, double max, double incr, double wiggle) {
    speedMin = min, speedMax = max, speedIncr = incr, speedWiggle = wiggle;
    return *this;
}
ParticleType& ParticleType::setDirection(double min, double max, double incr, double wiggle) {
    dirMin = min, dirMax = max, dirIncr = incr, dirWiggle = wiggle;
    return *this;
}
ParticleType& ParticleType::setGravity(double amount, double direction) {
    gravity = amount, gravityDir = direction;
    return *this;
}
ParticleType& ParticleType::setOrientation(double min, double max, double incr, double wiggle, bool relative) {
    orientMin = min, orientMax = max, orientIncr = incr, orientWiggle = wiggle, orientRelative = relative;
    return *this;
}
// Puts the type back in Life mode, undoing an earlier mix or range. The unused slots are filled as
// well, so no colour from an earlier call lingers in them.
ParticleType& ParticleType::setColor(Color c) {
    colorMode = ParticleColorMode::Life;
    colors[0] = colors[1] = colors[2] = c;
    colorCount = 1;
    return *this;
}
ParticleType& ParticleType::setColor(Color start, Color end) {
    colorMode = ParticleColorMode::Life;
    colors[0] = start, colors[1] = colors[2] = end;
    colorCount = 2;
    return *this;
}
ParticleType& ParticleType::setColor(Color start, Color middle, Color end) {
    colorMode = ParticleColorMode::Life;
    colors[0] = start, colors[1] = middle, colors[2] = end;
    colorCount = 3;
    return *this;
}
// Only the first two colours are read in this mode, and only at birth; colorCount matters to Life
// mode alone.
ParticleType& ParticleType::setColorMix(Color a, Color b) {
    colorMode = ParticleColorMode::Mix;
    colors[0] = a, colors[1] = colors[2] = b;
    colorCount = 2;
    return *this;
}
ParticleType& ParticleType::setColorRange(Color low, Color high) {
    colorMode = ParticleColorMode::Range;
    colors[0] = low, colors[1] = colors[2] = high;
    colorCount = 2;
    return *this;
}
ParticleType& ParticleType::setAlpha(double a) {
    alphas[0] = alphas[1] = alphas[2] = a;
    alphaCount = 1;
    return *this;
}
ParticleType& ParticleType::setAlpha(double start, double end) {
    alphas[0] = start, alphas[1] = alphas[2] = end;
    alphaCount = 2;
    return *this;
}
ParticleType& ParticleType::setAlpha(double start, double middle, double end) {
    alphas[0] = start, alphas[1] = middle, alphas[2] = end;
    alphaCount = 3;
    return *this;
}
ParticleType& ParticleType::setAdditive(bool on) {
    additive = on;
    return *this;
}
// Stored unchecked; create raises a life below 1 to 1 for each particle.
ParticleType& ParticleType::setLife(int min, int max) {
    lifeMin = min, lifeMax = max;
    return *this;
}

// --- ParticleSystem ---

int ParticleSystem::create(double x, double y, int typeId, double count) {
    const ParticleType* t = owner_.type(typeId);
    if (!t) return -1;
    // Written as a negated comparison because every comparison with NaN is false. An existing type
    // with nothing to emit gives 0, apart from the -1 of an unknown type.
    if (!(count > 0)) return 0;  // also NaN
    Random& rng = owner_.world().random();
    int n = 0;
    if (count < 1)
        n = rng.unit() < count ? 1 : 0;
    else
        n = count >= kMaxEmit ? kMaxEmit : static_cast<int>(std::floor(count + 0.5));

    World& w = owner_.world();
    // At least 1, because refresh takes a remainder by the frame count.
    const int frames = std::max(w.sprites().frameCount(t->sprite), 1);
    particles_.reserve(particles_.size() + static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        Particle p;
        p.type = typeId;
        p.x = x;
        p.y = y;
        p.life = static_cast<int>(
            t->lifeMin == t->lifeMax ? t->lifeMin : rng.irandomRange(t->lifeMin, t->lifeMax));
        // refresh divides the age by the life, so a life of 0 must not get through.
        if (p.life < 1) p.life = 1;
        p.lifeLeft = p.life;
        p.size = std::max(0.0, Pick(rng, t->sizeMin, t->sizeMax));
        p.speed = Pick(rng, t->speedMin, t->speedMax);
        p.direction = WrapDegrees(Pick(rng, t->dirMin, t->dirMax));
        p.angle = Pick(rng, t->orientMin, t->orientMax);
        p.anim = t->frame;
        // A strip of one frame makes no draw, which leaves the generator's sequence as it was.
        if (t->randomFrame && frames > 1) p.anim = static_cast<double>(rng.irandom(frames - 1));
        if (t->colorMode == ParticleColorMode::Mix) {
            // One draw serves all three channels, so the result lies on the straight blend between
            // the two colours. Range mode below draws once per channel and can give hues that
            // neither end has.
            p.birthColor = Lerp(t->colors[0], t->colors[1], rng.unit());
        } else if (t->colorMode == ParticleColorMode::Range) {
            const double r = rng.unit(), g = rng.unit(), b = rng.unit();
            p.birthColor = {LerpByte(t->colors[0].r, t->colors[1].r, r), LerpByte(t->colors[0].g, t->colors[1].g, g),
                            LerpByte(t->colors[0].b, t->colors[1].b, b)};
        }
        // All four wiggles count here, since update uses the phase for speed and direction and
        // drawOne uses the same phase for size and angle. Types without a wiggle make no draw.
        if (t->sizeWiggle != 0 || t->speedWiggle != 0 || t->dirWiggle != 0 || t->orientWiggle != 0)
            p.wigglePhase = rng.unit();
        // Sets frame, colour and alpha for age 0, so the particle can be read or drawn before its
        // first update. It must follow the choice of birthColor and anim, which it reads.
        refresh(p, *t);
        particles_.push_back(p);
    }
    return n;
}

// Frame, colour and alpha from the age.
void ParticleSystem::refresh(Particle& p, const ParticleType& t) const {
    refresh(p, t, std::max(owner_.world().sprites().frameCount(t.sprite), 1));
}

// Static, with the frame count passed in, so that update can reuse one lookup for a whole run of
// particles.
void ParticleSystem::refresh(Particle& p, const ParticleType& t, int frames) {
    // With a life of 4 the ages after each update are 1 to 4, giving 0.25, 0.5, 0.75 and 1, so the
    // last draw shows the final stage in full.
    const double life01 = std::clamp(static_cast<double>(p.age) / p.life, 0.0, 1.0);
    if (t.animate && t.stretch) {
        // The cap matters at the end of the life: with 4 frames, half the life gives frame 2, but
        // the full life gives 4, one past the strip, and is held at 3.
        p.frame = std::min(static_cast<int>(life01 * frames), frames - 1);
    } else {
        // The remainder of a negative number is negative in C++, so the count is added and the
        // remainder taken again: position -1 in a strip of 4 gives frame 3, and 5 gives 1.
        const int f = static_cast<int>(std::floor(p.anim));
        p.frame = ((f % frames) + frames) % frames;
    }
    // The clamp keeps a hand-set colorCount within the three slots. A particle born in Life mode
    // has a white birthColor, which is what shows if its type is later switched to Mix or Range.
    p.color = t.colorMode == ParticleColorMode::Life
                  ? Staged(t.colors, std::clamp(t.colorCount, 1, 3), life01, Lerp)
                  : p.birthColor;
    p.alpha = std::clamp(Staged(t.alphas, std::clamp(t.alphaCount, 1, 3), life01, LerpD), 0.0, 1.0);
}

void ParticleSystem::update() {
    // What a particle reads of its type and sprite is looked up once for each run of
    // particles of one type (emitters make them in runs), not once a particle.
    struct TypeFacts {
        // createType hands out ids from 0 up, so the first particle never matches and loads its
        // facts. The cache lives for one call, so edits made to a type between updates are picked
        // up.
        int id = -1;
        const ParticleType* type = nullptr;
        int frames = 1;
        double animStep = 1;
        double gravityX = 0, gravityY = 0;
        bool wiggles = false;
    } facts;
    const Sprites& sprites = owner_.world().sprites();
    // Compacts in place, keeping the birth order that the draw relies on.
    std::size_t keep = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        if (p.type != facts.id) {
            // Starting from blank facts leaves type null for a destroyed type, instead of carrying
            // over the previous run's values.
            facts = TypeFacts{};
            facts.id = p.type;
            facts.type = owner_.type(p.type);
            if (const ParticleType* t = facts.type) {
                facts.frames = std::max(sprites.frameCount(t->sprite), 1);
                const SpriteInfo* info = sprites.info(t->sprite);
                // Without sprite information the animation moves one frame per update.
                facts.animStep = info ? info->speed : 1.0;
                const double g = t->gravityDir * kDegToRad;
                facts.gravityX = t->gravity * std::cos(g);
                facts.gravityY = t->gravity * std::sin(g);
                facts.wiggles = t->speedWiggle != 0 || t->dirWiggle != 0;
            }
        }
        const ParticleType* tp = facts.type;
        // Going on without advancing keep is what removes a particle: its place is overwritten by
        // a later survivor or cut off by the resize. The life is tested before it is counted down,
        // so a particle reaching 0 here still gets its draw.
        if (!tp || p.lifeLeft <= 0) continue;
        const ParticleType& t = *tp;
        ++p.age;
        --p.lifeLeft;

        const double speed0 = p.speed;
        p.speed += t.speedIncr;
        // From 0.5 with an increment of -0.2 the speed goes 0.3, 0.1, 0 and stays there. A speed
        // that was already negative is left to run on.
        if (speed0 >= 0 && p.speed < 0) p.speed = 0;  // slowing particles stop, never reverse
        p.direction = WrapDegrees(p.direction + t.dirIncr);
        p.size = std::max(0.0, p.size + t.sizeIncr);
        p.angle += t.orientIncr;

        // Computes sine and cosine only when the angle differs from the last one. trigAngle starts
        // as NaN, which is unequal to everything, so the first call always fills the cache.
        auto trig = [&p](double rad) {
            if (rad != p.trigAngle) {
                p.trigAngle = rad;
                p.trigCos = std::cos(rad);
                p.trigSin = std::sin(rad);
            }
        };
        // Adds gravity as a vector, then turns the sum back into speed and direction. Speed 3 at 0
        // degrees with gravity 4 at 270 gives (3, -4), so speed 5 at about 306.87 degrees.
        if (t.gravity != 0) {
            trig(p.direction * kDegToRad);
            const double vx = p.speed * p.trigCos + facts.gravityX;
            const double vy = p.speed * p.trigSin + facts.gravityY;  // up is positive
            p.speed = std::hypot(vx, vy);
            // When gravity cancels the motion, what remains is rounding noise with a meaningless
            // angle, so the old direction is kept.
            if (p.speed > 1e-12) p.direction = WrapDegrees(std::atan2(vy, vx) / kDegToRad);
        }

        p.wigglePhase += 1.0 / kWigglePeriod;
        // One subtraction is enough, as the phase was below 1 and grows by 1/16.
        if (p.wigglePhase >= 1) p.wigglePhase -= 1;
        // Without a wiggle the sine would only be multiplied by zero.
        const double wig = facts.wiggles ? std::sin(2 * std::numbers::pi * p.wigglePhase) : 0.0;
        // The wiggle goes into local values, not into p.speed or p.direction, so it swings around
        // the base instead of piling up from update to update.
        const double s = p.speed + t.speedWiggle * wig;
        trig((p.direction + t.dirWiggle * wig) * kDegToRad);
        p.x += s * p.trigCos;
        // Subtracted because angles count up as positive while screen y grows downwards.
        p.y -= s * p.trigSin;

        // A stretched strip takes its frame from the age, so its animation position stays put.
        if (t.animate && !t.stretch) p.anim += facts.animStep;
        refresh(p, t, facts.frames);
        // Nothing is copied until the first removal opens a gap; keep never passes i, so no unread
        // particle is overwritten.
        if (keep != i) particles_[keep] = p;
        ++keep;
    }
    particles_.resize(keep);
}

// Size and angle wiggles are worked out here and not stored, so drawing twice without an update
// gives the same picture.
void ParticleSystem::drawOne(const Particle& p, const ParticleType& t) {
    World& w = owner_.world();
    Renderer& r = w.renderer();
    const double wig = std::sin(2 * std::numbers::pi * p.wigglePhase);
    const double size = std::max(0.0, p.size + t.sizeWiggle * wig);
    if (size <= 0 || p.alpha <= 0) return;
    double angle = p.angle + t.orientWiggle * wig;
    if (t.orientRelative) angle += p.direction;

    SDL_Renderer* sdl = r.sdl();
    if (w.sprites().valid(t.sprite)) {
        // The texture is fetched for additive types only; when it is null the sprite is drawn with
        // whatever blend mode is already in force.
        SDL_Texture* tex = t.additive && sdl ? w.sprites().texture(t.sprite, sdl) : nullptr;
        SDL_BlendMode before = SDL_BLENDMODE_BLEND;
        if (tex) {
            SDL_GetTextureBlendMode(tex, &before);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_ADD);
        }
        r.drawSprite(t.sprite, p.frame, p.x, p.y, t.xscale * size, t.yscale * size, angle, p.color, p.alpha);
        // A blend mode stays on an SDL texture until changed, so without this other draws from the
        // same texture would turn additive.
        if (tex) SDL_SetTextureBlendMode(tex, before);
        return;
    }
    // No sprite: a plain square, so a type without art still shows.
    const double hw = 4 * size * std::abs(t.xscale), hh = 4 * size * std::abs(t.yscale);
    // Colour and alpha are renderer state that other drawing also uses, so both are put back after
    // the square.
    const Color c0 = r.color();
    const double a0 = r.alpha();
    SDL_BlendMode before = SDL_BLENDMODE_BLEND;
    if (t.additive && sdl) {
        // Plain shapes take their blend mode from the SDL renderer, not from a texture, so that is
        // the one saved and restored here.
        SDL_GetRenderDrawBlendMode(sdl, &before);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_ADD);
    }
    r.setColor(p.color);
    r.setAlpha(p.alpha);
    // The half sizes use the absolute scale, so a mirrored type still has its corners in order:
    // size 2 with xscale -1 reaches 8 to each side. The square ignores angle and frame.
    r.drawRect(p.x - hw, p.y - hh, p.x + hw, p.y + hh, false);
    r.setColor(c0);
    r.setAlpha(a0);
    if (t.additive && sdl) SDL_SetRenderDrawBlendMode(sdl, before);
}

void ParticleSystem::drawLayer() {
    if (dead_ || !visible_) return;
    // Types are looked up again here because one may have been destroyed since the last update;
    // its particles are passed over until update drops them.
    for (const Particle& p : particles_)
        if (const ParticleType* t = owner_.type(p.type)) drawOne(p, *t);
}

// --- Particles ---

Particles::Particles(World& world) : world_(world) {
    // The hook holds this object's address, which is why the destructor must take it out and the
    // class cannot be copied.
    hook_ = world_.addFrameHook([this] { frameUpdate(); });
}

Particles::~Particles() {
    // The hook goes first, so no frame can reach a half-destroyed manager. destroyAll then takes
    // the layers out of the world and moves the systems to the graveyard, which is emptied last.
    world_.removeFrameHook(hook_);
    destroyAll();
    graveyard_.clear();
}

// Stores a copy on the heap, so a pointer from type() survives growth of the table. The new id is
// the index.
int Particles::createType(const ParticleType& type) {
    types_.push_back(std::make_unique<ParticleType>(type));
    return static_cast<int>(types_.size()) - 1;
}

ParticleType* Particles::type(int id) {
    return id >= 0 && id < static_cast<int>(types_.size()) ? types_[static_cast<std::size_t>(id)].get() : nullptr;
}

const ParticleType* Particles::type(int id) const {
    return id >= 0 && id < static_cast<int>(types_.size()) ? types_[static_cast<std::size_t>(id)].get() : nullptr;
}

bool Particles::destroyType(int id) {
    if (!type(id)) return false;
    // The empty slot stays in the table, so later ids do not shift and this one is not handed out
    // again.
    types_[static_cast<std::size_t>(id)].reset();
    return true;
}

int Particles::createSystem(double depth) {
    const int id = static_cast<int>(systems_.size());
    // Uses new directly because the constructor is private and make_unique could not call it. The
    // world gets a plain pointer; ownership stays here.
    systems_.push_back(std::unique_ptr<ParticleSystem>(new ParticleSystem(*this, id, depth)));
    world_.addDrawLayer(systems_.back().get());
    return id;
}

// Returns the owning pointer itself so that destroySystem can move the system out of it. Adding a
// system may move the table, so the result must not be kept.
std::unique_ptr<ParticleSystem>* Particles::slot(int id) {
    if (id < 0 || id >= static_cast<int>(systems_.size())) return nullptr;
    auto& s = systems_[static_cast<std::size_t>(id)];
    return s ? &s : nullptr;
}

ParticleSystem* Particles::system(int id) {
    auto* s = slot(id);
    return s ? s->get() : nullptr;
}

// slot changes nothing, so dropping const here has no effect on the manager.
bool Particles::systemExists(int id) const { return const_cast<Particles*>(this)->slot(id) != nullptr; }

int Particles::systemCount() const {
    return static_cast<int>(std::count_if(systems_.begin(), systems_.end(), [](const auto& s) { return s != nullptr; }));
}

bool Particles::destroySystem(int id) {
    auto* s = slot(id);
    if (!s) return false;
    world_.removeDrawLayer(s->get());
    // The world may be part way through a draw that already listed this system, so it
    // is kept (drawing nothing) until the next frame's update.
    (*s)->dead_ = true;
    (*s)->particles_.clear();
    // The move leaves the slot null, so from here on the id counts as unknown and a second destroy
    // returns false.
    graveyard_.push_back(std::move(*s));
    return true;
}

void Particles::destroyAll() {
    // Destroying empties slots without shrinking the table, so the loop bound holds; slots already
    // empty are passed over.
    for (int id = 0; id < static_cast<int>(systems_.size()); ++id) destroySystem(id);
}

// The -1 covers an unknown type as well as an unknown system.
int Particles::create(int systemId, double x, double y, int typeId, double count) {
    ParticleSystem* s = system(systemId);
    return s ? s->create(x, y, typeId, count) : -1;
}

bool Particles::clear(int systemId) {
    ParticleSystem* s = system(systemId);
    if (s) s->clear();
    return s != nullptr;
}

void Particles::clearAll() {
    for (auto& s : systems_)
        if (s) s->clear();
}

void Particles::frameUpdate() {
    // Comes before the frozen test, so destroyed systems are freed even while the manager is held
    // still.
    graveyard_.clear();
    if (frozen_) return;
    for (auto& s : systems_)
        if (s && !s->frozen()) s->update();
}

}  // namespace engine
