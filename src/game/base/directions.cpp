/*
 * Direction and angle helpers that keep no state. The half-plane tests normalise their angle
 * first, so 450 and 90 give the same answer, while AngleDirection and BounceOffAngle work on the
 * raw numbers.
 */
#include "game/base/directions.h"

#include <cmath>

#include "engine/core/instance.h"

namespace game {

int Dir(double x1, double x2) { return x1 < x2 ? 1 : -1; }

int DirFromDistance(double x1, double x2) { return Dir(x1, x2); }

double Dist(double a, double b) { return std::abs(a - b); }

double NormalizedAngle(double a) {
    if (!std::isfinite(a)) return 0;
    // fmod keeps the sign of its input, so -90 stays -90 here and the next step lifts it to 270.
    double r = std::fmod(a, 360.0);
    if (r < 0) r += 360.0;
    // A tiny negative remainder plus 360 rounds to 360 itself; + 0.0 turns -0 into 0.
    if (r >= 360.0) r = 0;
    return r + 0.0;
}

int DirFromAngle(double a) { return DirectionLeft(a) ? -1 : 1; }

bool DirectionUp(double a) {
    const double n = NormalizedAngle(a);
    return n > 0 && n < 180;
}

bool DirectionDown(double a) {
    const double n = NormalizedAngle(a);
    return n > 180 && n < 360;
}

bool DirectionLeft(double a) {
    const double n = NormalizedAngle(a);
    return n > 90 && n < 270;
}

bool DirectionRight(double a) {
    const double n = NormalizedAngle(a);
    return (n >= 0 && n < 90) || n > 270;
}

int AngleDirection(double from, double to) {
    // A gap above 180 means the short way crosses 0: from 10 to 350 the gap is 340, hence -1. The
    // two comparisons differ (<= here, < below) so that a gap of exactly 180 gives 1 in both
    // orders.
    if (from < to) return to - from <= 180 ? 1 : -1;
    if (to < from) return from - to < 180 ? -1 : 1;
    return 1;
}

double BounceOffAngle(double direction, double normal) { return 2 * normal - direction - 180; }

double ImageAngle(const engine::Instance& self, std::optional<double> angle) {
    const double a = angle.value_or(self.imageAngle);
    return self.imageXscale == 1 ? a : 180 - a;
}

}  // namespace game
