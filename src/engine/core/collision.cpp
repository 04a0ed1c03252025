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
    o.cx = x + lx * o.ux + ly * o.vx;
    o.cy = y + lx * o.uy + ly * o.vy;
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
    for (const auto& ax : axes) {
        const double dist = std::abs(dx * ax[0] + dy * ax[1]);
        // Touching (gap exactly 0) is not an overlap.
        if (dist >= Radius(a, ax[0], ax[1]) + Radius(b, ax[0], ax[1]) - kEps) return false;
    }
    return true;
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
    return lx >= -kEps && lx < 2 * o.hw - kEps && ly >= -kEps && ly < 2 * o.hh - kEps;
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

static bool Finite(const Aabb& b) {
    return std::isfinite(b.left) && std::isfinite(b.top) && std::isfinite(b.right) && std::isfinite(b.bottom);
}

void BroadPhase::cellRange(const Aabb& b, int& x0, int& y0, int& x1, int& y1) const {
    auto cellOf = [&](double v, double origin, int count) {
        const double c = std::floor((v - origin) / cell_);
        return static_cast<int>(std::clamp(c, 0.0, static_cast<double>(count - 1)));
    };
    x0 = cellOf(b.left, originX_, cols_);
    x1 = cellOf(b.right, originX_, cols_);
    y0 = cellOf(b.top, originY_, rows_);
    y1 = cellOf(b.bottom, originY_, rows_);
}

void BroadPhase::build(const std::vector<Aabb>& boxes) {
    entries_.clear();
    big_.clear();
    cols_ = rows_ = 0;
    seen_.assign(boxes.size(), 0);
    stamp_ = 0;
    // The grid covers where the boxes are; a stray box far away only makes cells larger.
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    for (const Aabb& b : boxes) {
        if (!Finite(b)) continue;
        if (!any) {
            minX = b.left, minY = b.top, maxX = b.right, maxY = b.bottom;
            any = true;
        }
        minX = std::min(minX, b.left);
        minY = std::min(minY, b.top);
        maxX = std::max(maxX, b.right);
        maxY = std::max(maxY, b.bottom);
    }
    if (!any) {
        for (int i = 0; i < static_cast<int>(boxes.size()); ++i) big_.push_back({i, -1e300, -1e300, 1e300, 1e300});
        return;
    }
    cell_ = std::max({baseCell_, (maxX - minX) / kMaxCells, (maxY - minY) / kMaxCells});
    originX_ = minX;
    originY_ = minY;
    cols_ = std::max(1, static_cast<int>(std::ceil((maxX - minX) / cell_)) + 1);
    rows_ = std::max(1, static_cast<int>(std::ceil((maxY - minY) / cell_)) + 1);
    start_.assign(static_cast<std::size_t>(cols_) * rows_ + 1, 0);

    std::vector<char> isBig(boxes.size(), 0);
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
        const Aabb& b = boxes[i];
        if (!Finite(b) || (b.right - b.left) / cell_ > kMaxSpan || (b.bottom - b.top) / cell_ > kMaxSpan) {
            isBig[i] = 1;
            if (Finite(b))
                big_.push_back({i, b.left, b.top, b.right, b.bottom});
            else
                big_.push_back({i, -1e300, -1e300, 1e300, 1e300});
        }
    }
    // Count into start_[c + 1], then shift so start_[c] is each cell's first entry.
    std::vector<int> counts(static_cast<std::size_t>(cols_) * rows_, 0);
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
        if (isBig[i]) continue;
        int x0, y0, x1, y1;
        cellRange(boxes[i], x0, y0, x1, y1);
        for (int cy = y0; cy <= y1; ++cy)
            for (int cx = x0; cx <= x1; ++cx) ++counts[cy * cols_ + cx];
    }
    start_[0] = 0;
    for (std::size_t c = 0; c < counts.size(); ++c) start_[c + 1] = start_[c] + counts[c];
    entries_.resize(start_.back());
    std::vector<int> fill(start_.begin(), start_.end() - 1);
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
        if (isBig[i]) continue;
        const Aabb& b = boxes[i];
        int x0, y0, x1, y1;
        cellRange(b, x0, y0, x1, y1);
        for (int cy = y0; cy <= y1; ++cy)
            for (int cx = x0; cx <= x1; ++cx) entries_[fill[cy * cols_ + cx]++] = {i, b.left, b.top, b.right, b.bottom};
    }
}

}  // namespace engine
