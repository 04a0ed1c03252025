#pragma once
// Oriented boxes and the separating-axis test. Boxes that only touch along an edge do
// not overlap; a point on a box's left or top edge is inside, on its right or bottom edge
// outside (pixel rules).
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

struct Aabb {
    double left = 0, top = 0, right = 0, bottom = 0;
};

struct Obb {
    double cx = 0, cy = 0;     // centre
    double ux = 1, uy = 0;     // unit axis of the box's local x
    double vx = 0, vy = 1;     // unit axis of the box's local y
    double hw = 0, hh = 0;     // half extents along u and v

    std::array<double, 8> corners() const;
    Aabb bounds() const;
};

// A box given by its local rectangle (l, t, r, b relative to the origin), scaled (negative
// mirrors) and rotated by `angle` degrees counter-clockwise about the origin at (x, y).
Obb MakeObb(double x, double y, double l, double t, double r, double b, double xscale, double yscale,
            double angle);
Obb AabbToObb(double x1, double y1, double x2, double y2);

bool Overlaps(const Obb& a, const Obb& b);
bool ContainsPoint(const Obb& box, double px, double py);
bool SegmentHits(const Obb& box, double x1, double y1, double x2, double y2);
bool CircleHits(const Obb& box, double cx, double cy, double r);

// Uniform grid broad phase over box bounds. Items are small integers (indices). Boxes
// spanning many cells are kept in a side list that every query visits.
class BroadPhase {
public:
    explicit BroadPhase(double cellSize = 128) : cell_(cellSize) {}
    void clear();
    void insert(int item, const Aabb& box);
    // Calls fn(item) once for every item whose cells meet `box` (and every oversized item).
    template <class F>
    void query(const Aabb& box, F&& fn) {
        ++stamp_;
        auto visit = [&](int item) {
            if (item >= static_cast<int>(seen_.size())) seen_.resize(item + 1, 0);
            if (seen_[item] == stamp_) return;
            seen_[item] = stamp_;
            fn(item);
        };
        for (int item : big_) visit(item);
        if (tooBig(box)) {
            for (int item : all_) visit(item);
            return;
        }
        forCells(box, [&](std::int64_t key) {
            auto it = cells_.find(key);
            if (it == cells_.end()) return;
            for (int item : it->second) visit(item);
        });
    }

private:
    static constexpr std::int64_t kMaxSpan = 32;
    struct Span {
        std::int64_t x0, y0, x1, y1;
    };
    Span span(const Aabb& box) const;
    bool tooBig(const Aabb& box) const;
    template <class F>
    void forCells(const Aabb& box, F&& fn) const {
        const Span s = span(box);
        for (std::int64_t cy = s.y0; cy <= s.y1; ++cy)
            for (std::int64_t cx = s.x0; cx <= s.x1; ++cx) fn((cy << 32) ^ (cx & 0xffffffff));
    }

    double cell_;
    std::unordered_map<std::int64_t, std::vector<int>> cells_;
    std::vector<int> big_, all_;
    std::vector<std::uint32_t> seen_;
    std::uint32_t stamp_ = 0;
};

}  // namespace engine
