#pragma once
// Particle types and systems, in the manner of classic 2D engines.
//
// A `Particles` manager owns a table of particle types and the particle systems, all
// referred to by id. Types are shared, mutable records: emitters commonly set a type's
// direction just before they emit, and the type keeps it until the next emitter sets it.
// Systems take part in the world's depth-ordered draw with the instances (lower depth
// draws on top) and are updated once a frame by a frame hook, after the animation
// advance and before drawing. Every random choice uses the world's generator, so a
// seed repeats a run exactly.
//
// Angles are degrees counter-clockwise, 0 right, 90 up on the y-down screen.
//
// Life: a particle of life L gets L updates and is drawn after each of them; the update
// after its last one removes it. Emitted before frame n's update (between frames, or in
// an event of frame n up to its end step) it is drawn in frames n .. n+L-1, and its life
// left reads L-1 .. 0 in those draws.
//
// One update of a particle, in order: removed when its life left is 0 (or its type was
// destroyed); age +1 and life left -1; size, speed, direction and orientation add their
// increments (a slowing speed and a shrinking size stop at 0); gravity is added to the
// motion; the wiggle phase advances; the particle moves by its speed (plus speed wiggle)
// along its direction (plus direction wiggle); frame, colour and alpha follow the age.
//
// Pause: systems are not instances, so suspending instances does not stop them. By
// default particles keep moving (and fading out) while the game is paused; freeze a
// system, or the whole manager, to hold them still. Frozen systems still draw.
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/world.h"

namespace engine {

// How a particle's colour is chosen.
enum class ParticleColorMode {
    Life,   // colours[0 .. colorCount-1] spread over the life (one colour: fixed)
    Mix,    // one random blend of colours[0] and colours[1], chosen at birth
    Range,  // each channel random between colours[0] and colours[1], chosen at birth
};

// A wiggle is added to the base value as amount x sin(phase); the phase starts random per
// particle and runs one full swing every kWigglePeriod frames.
inline constexpr int kWigglePeriod = 16;

struct ParticleType {
    // Sprite. Neither animated nor random: every particle shows `frame`. Animated: frames
    // advance at the sprite's own speed; with `stretch` the strip is spread over the life
    // once instead. Random frame: each particle starts on a random frame of the strip.
    // No valid sprite: a plain 8 x 8 square (times size and scale) in the particle's colour.
    int sprite = -1;
    int frame = 0;
    bool animate = false;
    bool stretch = false;
    bool randomFrame = false;

    double sizeMin = 1, sizeMax = 1, sizeIncr = 0, sizeWiggle = 0;
    double xscale = 1, yscale = 1;
    double speedMin = 0, speedMax = 0, speedIncr = 0, speedWiggle = 0;
    double dirMin = 0, dirMax = 0, dirIncr = 0, dirWiggle = 0;
    double gravity = 0, gravityDir = 270;
    // Orientation: the drawn angle; relative adds the direction of travel.
    double orientMin = 0, orientMax = 0, orientIncr = 0, orientWiggle = 0;
    bool orientRelative = false;

    ParticleColorMode colorMode = ParticleColorMode::Life;
    Color colors[3] = {kWhite, kWhite, kWhite};
    int colorCount = 1;
    // Alpha stages over the life: one (fixed), two (start to end) or three (start, middle, end).
    double alphas[3] = {1, 1, 1};
    int alphaCount = 1;
    bool additive = false;

    // Life in frames, a whole number from min to max inclusive; below 1 counts as 1.
    int lifeMin = 100, lifeMax = 100;

    // Setters in the classic groups; each returns the type so a table can be built in one
    // expression. Ranges may be given in either order.
    ParticleType& setSprite(int spriteIndex, bool animated = false, bool stretched = false, bool random = false);
    ParticleType& setSize(double min, double max, double incr = 0, double wiggle = 0);
    ParticleType& setScale(double x, double y);
    ParticleType& setSpeed(double min, double max, double incr = 0, double wiggle = 0);
    ParticleType& setDirection(double min, double max, double incr = 0, double wiggle = 0);
    ParticleType& setGravity(double amount, double direction = 270);
    ParticleType& setOrientation(double min, double max, double incr = 0, double wiggle = 0, bool relative = false);
    ParticleType& setColor(Color c);
    ParticleType& setColor(Color start, Color end);
    ParticleType& setColor(Color start, Color middle, Color end);
    ParticleType& setColorMix(Color a, Color b);
    ParticleType& setColorRange(Color low, Color high);
    ParticleType& setAlpha(double a);
    ParticleType& setAlpha(double start, double end);
    ParticleType& setAlpha(double start, double middle, double end);
    ParticleType& setAdditive(bool on);
    ParticleType& setLife(int min, int max);
};

// One live particle, readable by tests and tools. speed, direction, size and angle are the
// base values (increments and gravity included, wiggle not); frame, colour and alpha are
// what the next draw shows.
struct Particle {
    int type = -1;
    double x = 0, y = 0;
    double speed = 0, direction = 0;
    double size = 1, angle = 0;
    int life = 1, lifeLeft = 1, age = 0;
    int frame = 0;
    Color color = kWhite;
    double alpha = 1;
    // Internal state kept here so that particles stay plain values.
    double anim = 0;          // animation position in frames
    double wigglePhase = 0;   // [0, 1)
    Color birthColor = kWhite;
    // The cosine and sine of the last angle of travel (radians): a particle that keeps its
    // direction reuses them.
    double trigAngle = std::numeric_limits<double>::quiet_NaN(), trigCos = 1, trigSin = 0;
};

class Particles;

class ParticleSystem final : public DrawLayer {
public:
    ~ParticleSystem() override = default;
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    int id() const { return id_; }
    double depth() const { return depth_; }
    // Takes effect in the next draw.
    void setDepth(double d) { depth_ = d; }

    // Emits particles of a type at a point. The count is rounded by one rule: 0 or less
    // (or not a number) emits nothing; below 1 emits one particle with that probability
    // (a draw from the world's generator); 1 or more rounds to nearest, halves up (3.4
    // gives 3, 3.6 gives 4); at most kMaxEmit per call. Returns the number emitted, or -1
    // when the type does not exist.
    int create(double x, double y, int typeId, double count);
    static constexpr int kMaxEmit = 10000;

    void clear() { particles_.clear(); }
    int count() const { return static_cast<int>(particles_.size()); }
    // Oldest first, which is also the draw order (newer particles on top).
    const std::vector<Particle>& particles() const { return particles_; }

    void setFrozen(bool on) { frozen_ = on; }
    bool frozen() const { return frozen_; }
    void setVisible(bool on) { visible_ = on; }
    bool visible() const { return visible_; }

    // One update by hand, frozen or not (the frame hook calls it for unfrozen systems).
    void update();

    // DrawLayer
    double layerDepth() const override { return depth_; }
    void drawLayer() override;

private:
    friend class Particles;
    ParticleSystem(Particles& owner, int id, double depth) : owner_(owner), id_(id), depth_(depth) {}
    void refresh(Particle& p, const ParticleType& t) const;
    static void refresh(Particle& p, const ParticleType& t, int frames);
    void drawOne(const Particle& p, const ParticleType& t);

    Particles& owner_;
    int id_;
    double depth_;
    bool frozen_ = false;
    bool visible_ = true;
    bool dead_ = false;  // destroyed during a draw: draws nothing until freed
    std::vector<Particle> particles_;
};

// Owns the types and systems of one world. Must not outlive its world; its destructor
// takes every system out of the world's draw and removes its frame hook.
class Particles {
public:
    explicit Particles(World& world);
    ~Particles();
    Particles(const Particles&) = delete;
    Particles& operator=(const Particles&) = delete;

    World& world() const { return world_; }

    // --- types (ids are never reused) ---
    int createType(const ParticleType& type = {});
    // The type behind an id, or null; the pointer stays valid until the type is destroyed.
    ParticleType* type(int id);
    const ParticleType* type(int id) const;
    bool typeExists(int id) const { return type(id) != nullptr; }
    // Live particles of a destroyed type vanish at their next update.
    bool destroyType(int id);

    // --- systems (ids are never reused) ---
    int createSystem(double depth = 0);
    // The system behind an id, or null once destroyed.
    ParticleSystem* system(int id);
    // Takes the system out of the draw at once; false when there is no such system.
    bool destroySystem(int id);
    void destroyAll();
    bool systemExists(int id) const;
    int systemCount() const;

    // Id-based shortcuts for game code that keeps system ids: -1 / false for an unknown id.
    int create(int systemId, double x, double y, int typeId, double count);
    bool clear(int systemId);
    void clearAll();

    // Holds every system still (each system's own switch applies as well). Default: off.
    void setFrozen(bool on) { frozen_ = on; }
    bool frozen() const { return frozen_; }

private:
    void frameUpdate();
    std::unique_ptr<ParticleSystem>* slot(int id);

    World& world_;
    int hook_ = -1;
    bool frozen_ = false;
    std::vector<std::unique_ptr<ParticleType>> types_;         // index = id
    std::vector<std::unique_ptr<ParticleSystem>> systems_;     // index = id
    std::vector<std::unique_ptr<ParticleSystem>> graveyard_;   // destroyed, freed before the next draw
};

}  // namespace engine
