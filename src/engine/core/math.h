#pragma once
// Distances and directions in the engine's convention: degrees counter-clockwise,
// 0 = right, 90 = up on a y-down screen.
#include <cmath>
#include <limits>

namespace engine {

inline constexpr double kPi = 3.14159265358979323846;

inline double DegToRad(double d) { return d * kPi / 180.0; }

inline double WrapDegrees(double d) {
    d = std::fmod(d, 360.0);
    if (d < 0) d += 360.0;
    if (d >= 360.0) d = 0.0;  // fmod of a tiny negative can land on 360
    return d;
}

inline double PointDistance(double x1, double y1, double x2, double y2) {
    return std::hypot(x2 - x1, y2 - y1);
}

inline double PointDirection(double x1, double y1, double x2, double y2) {
    if (x1 == x2 && y1 == y2) return 0.0;
    return WrapDegrees(std::atan2(-(y2 - y1), x2 - x1) * 180.0 / kPi);
}

// Counts a save can bring back at the ceiling of an int stop there instead of wrapping.
inline int SaturatingAdd(int a, int b) {
    int out = 0;
    if (__builtin_add_overflow(a, b, &out))
        return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    return out;
}

inline double LengthdirX(double len, double dir) { return len * std::cos(DegToRad(dir)); }
inline double LengthdirY(double len, double dir) { return -len * std::sin(DegToRad(dir)); }

}  // namespace engine
