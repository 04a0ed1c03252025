#include "engine/core/collision.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"

namespace engine {

std::array<double, 8> Obb::corners() const {
    const double ax = ux * hw, ay = uy * hw, bx = vx * hh, by = vy * hh;
    return {cx - ax - bx, cy - ay - by, cx + ax - bx, cy + ay - by,
            cx + ax + bx, cy + ay + by, cx - ax + bx, cy - ay + by};
}

Aabb Obb::bounds() const {
    const double ex = std::abs(ux) * hw + std::abs(vx) * hh;
    const double ey = std::abs(uy) * hw + std::abs(vy) * hh;
    return {cx - ex, cy - ey, cx + ex, cy + ey};
}

Obb MakeObb(double x, double y, double l, double t, double r, double b, double xscale, double yscale,
            double angle) {
    // Scale (mirroring flips the rectangle about the origin), then rotate about the origin.
    double sl = l * xscale, sr = r * xscale, st = t * yscale, sb = b * yscale;
    if (sl > sr) std::swap(sl, sr);
    if (st > sb) std::swap(st, sb);
    const double lx = (sl + sr) / 2, ly = (st + sb) / 2;
    // Counter-clockwise on a y-down screen.
    const double rad = DegToRad(angle);
    const double c = std::cos(rad), s = std::sin(rad);
    Obb o;
    o.ux = c;
    o.uy = -s;
    o.vx = s;
    o.vy = c;
    // The offset first, then the position: a box moved by its owner keeps the offset.
    o.cx = x + (lx * o.ux + ly * o.vx);
    o.cy = y + (lx * o.uy + ly * o.vy);
    o.hw = (sr - sl) / 2;
    o.hh = (sb - st) / 2;
    return o;
}

Obb AabbToObb(double x1, double y1, double x2, double y2) {
    Obb o;
    o.cx = (x1 + x2) / 2;
    o.cy = (y1 + y2) / 2;
    o.hw = std::abs(x2 - x1) / 2;
    o.hh = std::abs(y2 - y1) / 2;
    return o;
}

static constexpr double kEps = 1e-9;

// Projection radius of a box onto an axis.
static double Radius(const Obb& o, double ax, double ay) {
    return o.hw * std::abs(o.ux * ax + o.uy * ay) + o.hh * std::abs(o.vx * ax + o.vy * ay);
}

bool Overlaps(const Obb& a, const Obb& b) {
    const double dx = b.cx - a.cx, dy = b.cy - a.cy;
    const double axes[4][2] = {{a.ux, a.uy}, {a.vx, a.vy}, {b.ux, b.uy}, {b.vx, b.vy}};
    // All four axes, without an early way out: whether one separates is not to be guessed.
    bool apart = false;
    for (const auto& ax : axes) {
        const double dist = std::abs(dx * ax[0] + dy * ax[1]);
        // Touching (gap exactly 0) is not an overlap.
        apart |= dist >= Radius(a, ax[0], ax[1]) + Radius(b, ax[0], ax[1]) - kEps;
    }
    return !apart;
}

// A point in the box's own frame, measured from its top-left corner.
static void ToLocal(const Obb& o, double px, double py, double& lx, double& ly) {
    const double dx = px - o.cx, dy = py - o.cy;
    lx = dx * o.ux + dy * o.uy + o.hw;
    ly = dx * o.vx + dy * o.vy + o.hh;
}

bool ContainsPoint(const Obb& o, double px, double py) {
    double lx, ly;
    ToLocal(o, px, py, lx, ly);
    return (lx >= -kEps) & (lx < 2 * o.hw - kEps) & (ly >= -kEps) & (ly < 2 * o.hh - kEps);
}

bool SegmentHits(const Obb& o, double x1, double y1, double x2, double y2) {
    double ax, ay, bx, by;
    ToLocal(o, x1, y1, ax, ay);
    ToLocal(o, x2, y2, bx, by);
    // Liang-Barsky clip against [0, 2hw] x [0, 2hh].
    double t0 = 0, t1 = 1;
    const double dx = bx - ax, dy = by - ay;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax, 2 * o.hw - ax, ay, 2 * o.hh - ay};
    for (int i = 0; i < 4; ++i) {
        if (std::abs(p[i]) < kEps) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

bool CircleHits(const Obb& o, double cx, double cy, double r) {
    double lx, ly;
    ToLocal(o, cx, cy, lx, ly);
    const double nx = std::clamp(lx, 0.0, 2 * o.hw), ny = std::clamp(ly, 0.0, 2 * o.hh);
    return (lx - nx) * (lx - nx) + (ly - ny) * (ly - ny) < r * r;
}

}  // namespace engine
