#pragma once
// The base of every object type. Game code overrides the event handlers it needs;
// an override that wants its parent's behaviour calls Parent::onX() first (a child's
// create runs its parent's first by that convention).
#include <array>
#include <cstdint>
#include <functional>

#include "engine/base/async.h"
#include "engine/core/color.h"
#include "engine/core/object.h"

namespace engine {

class World;

inline constexpr int kAlarmCount = 12;

class Instance {
    // First, beside the vtable pointer: every walk of the world reads these.
    friend class World;
    World* world_ = nullptr;
    Handle handle_{};
    bool destroyed_ = false;
    bool suspended_ = false;
    int typeSlot_ = -1;  // the world's dense number for this type
    int collider_ = -1;  // the world's query record, -1 none yet

public:
    inline static const TypeInfo kType{"Instance", nullptr, nullptr};
    virtual const TypeInfo& typeInfo() const { return kType; }

    Instance() = default;
    virtual ~Instance() = default;
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    // --- identity ---
    Handle handle() const { return handle_; }
    World& world() const { return *world_; }
    std::uint64_t serial() const { return handle_.id; }  // creation order
    const char* typeName() const { return typeInfo().name; }
    bool isA(TypeRef t) const { return typeInfo().isA(t); }
    bool isExactly(TypeRef t) const { return &typeInfo() == t; }
    template <class T>
    bool is() const { return isA(TypeOf<T>()); }
    bool destroyed() const { return destroyed_; }
    bool suspended() const { return suspended_; }
    // Alive and awake: takes part in events and queries.
    bool live() const { return !destroyed_ && !suspended_; }

    // Destroys this instance (destroy event at once, freed at the end of the frame).
    void destroy();

    // --- built-in state ---
    double x = 0, y = 0;
    double xprevious = 0, yprevious = 0;
    double xstart = 0, ystart = 0;
    double depth = 0;
    bool visible = true;
    bool persistent = false;

    int sprite = -1;          // sprite index, -1 none
    int mask = -1;            // collision mask sprite, -1: use `sprite`
    double imageIndex = 0;    // the frame drawn is floor(imageIndex) modulo the frame count
    double imageSpeed = 1;    // frames advanced per game frame (times the sprite's own speed)
    double imageXscale = 1, imageYscale = 1;  // negative mirrors
    double imageAngle = 0;    // degrees counter-clockwise
    Color imageBlend = kWhite;
    double imageAlpha = 1;

    double gravity = 0;
    double gravityDirection = 270;
    double friction = 0;

    std::array<int, kAlarmCount> alarm{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

    // Motion: speed and direction are kept in step with hspeed and vspeed. A negative
    // speed keeps its direction; direction is kept in [0, 360).
    double speed() const { return speed_; }
    double direction() const { return direction_; }
    double hspeed() const { return hspeed_; }
    double vspeed() const { return vspeed_; }
    void setSpeed(double s);
    void setDirection(double d);
    void setHspeed(double h);
    void setVspeed(double v);
    void setMotion(double dir, double spd);
    void motionAdd(double dir, double spd);

    // The frame drawn now.
    int frame() const;
    int frameCount() const;

    // --- asynchronous results ---
    // Asks for the results of one kind: fn runs for each, in a later frame (see World).
    // Subscribing to a kind again replaces the handler. A member of the type itself:
    //   subscribe(AsyncKind::Social, &Config::onSocial);
    void subscribe(AsyncKind kind, std::function<void(const AsyncEvent&)> fn);
    template <class Self>
    void subscribe(AsyncKind kind, void (Self::*fn)(const AsyncEvent&)) {
        Self* self = static_cast<Self*>(this);
        subscribe(kind, [self, fn](const AsyncEvent& e) { (self->*fn)(e); });
    }
    void unsubscribe(AsyncKind kind);

    // --- events ---
    virtual void onCreate() {}
    virtual void onDestroy() {}
    virtual void onCleanUp() {}
    virtual void onBeginStep() {}
    virtual void onStep() {}
    virtual void onEndStep() {}
    virtual void onAlarm(int /*index*/) {}
    virtual void onDraw() { drawSelf(); }
    virtual void onDrawEnd() {}
    virtual void onDrawGui() {}
    virtual void onAnimationEnd() {}
    virtual void onRoomStart() {}
    virtual void onRoomEnd() {}
    virtual void onGameEnd() {}
    virtual void onUserEvent(int /*number*/) {}

    // The default draw: own sprite at own position, frame, scale, angle, blend and alpha.
    void drawSelf();

private:
    void applyMotion();
    void fromComponents();
    void fromPolar();

    double speed_ = 0, direction_ = 0, hspeed_ = 0, vspeed_ = 0;
};

}  // namespace engine
