/*
 * Holds one velocity in two forms, polar and by component: a setter writes one form and rebuilds
 * the other through fromPolar or fromComponents. Subscriptions, destruction, frame counts and
 * drawing go through world_, which must be set first.
 */
#include "engine/core/instance.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/core/world.h"

namespace engine {

void Instance::destroy() { world_->destroy(*this); }

void Instance::fromPolar() {
    hspeed_ = LengthdirX(speed_, direction_);
    vspeed_ = LengthdirY(speed_, direction_);
    // Keep exact zeros exact (cos 90 is not quite 0).
    if (std::abs(hspeed_) < 1e-12) hspeed_ = 0;
    if (std::abs(vspeed_) < 1e-12) vspeed_ = 0;
}

void Instance::fromComponents() {
    speed_ = std::hypot(hspeed_, vspeed_);
    // At rest the old direction is kept, so a stopped instance still remembers its heading.
    if (speed_ != 0) direction_ = PointDirection(0, 0, hspeed_, vspeed_);
}

void Instance::setSpeed(double s) {
    speed_ = s;
    fromPolar();
}

void Instance::setDirection(double d) {
    direction_ = WrapDegrees(d);
    fromPolar();
}

void Instance::setHspeed(double h) {
    hspeed_ = h;
    fromComponents();
}

void Instance::setVspeed(double v) {
    vspeed_ = v;
    fromComponents();
}

void Instance::setMotion(double dir, double spd) {
    direction_ = WrapDegrees(dir);
    speed_ = spd;
    fromPolar();
}

void Instance::motionAdd(double dir, double spd) {
    hspeed_ += LengthdirX(spd, dir);
    vspeed_ += LengthdirY(spd, dir);
    fromComponents();
}

// Friction shrinks the speed towards zero without crossing it: speed -3 with friction 1 gives -2,
// and 0.5 gives 0. Gravity is added afterwards, so friction does not reduce this frame's pull.
void Instance::applyMotion() {
    if (friction != 0 && speed_ != 0) {
        const double mag = std::max(0.0, std::abs(speed_) - friction);
        speed_ = speed_ < 0 ? -mag : mag;
        fromPolar();
    }
    if (gravity != 0) motionAdd(gravityDirection, gravity);
    x += hspeed_;
    y += vspeed_;
}

void Instance::subscribe(AsyncKind kind, std::function<void(const AsyncEvent&)> fn) {
    world_->subscribe(*this, kind, std::move(fn));
}

void Instance::unsubscribe(AsyncKind kind) { world_->unsubscribe(*this, kind); }

int Instance::frameCount() const { return world_->sprites().frameCount(sprite); }

int Instance::frame() const {
    const int n = frameCount();
    if (n <= 0) return 0;
    const long long f = static_cast<long long>(std::floor(imageIndex));
    // Adding n keeps negative indices in range: with 4 frames, imageIndex -0.5 floors to -1 and
    // gives frame 3.
    return static_cast<int>(((f % n) + n) % n);
}

void Instance::drawSelf() {
    if (sprite < 0) return;
    world_->renderer().drawSprite(sprite, frame(), x, y, imageXscale, imageYscale, imageAngle, imageBlend,
                                  imageAlpha);
}

}  // namespace engine
