#pragma once
// Oriented boxes and the separating-axis test. Boxes that only touch along an edge do
// not overlap; a point on a box's left or top edge is inside, on its right or bottom edge
// outside (pixel rules).
#include <array>
#include <cstdint>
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

// Uniform grid broad phase, rebuilt from all boxes at once. Cells are stored flat and
// each cell keeps its boxes beside the item numbers, so a query reads memory in order.
// Boxes spanning many cells are kept in a side list that every query visits.
class BroadPhase {
public:
    explicit BroadPhase(double cellSize = 128) : baseCell_(cellSize) {}
    // Item i is boxes[i].
    void build(const std::vector<Aabb>& boxes);
    // Calls fn(item) once for every item whose box overlaps `box` (touching is not enough).
    template <class F>
    void query(const Aabb& box, F&& fn) {
        ++stamp_;
        auto visit = [&](const Entry& e) {
            if (!(e.left < box.right && box.left < e.right && e.top < box.bottom && box.top < e.bottom)) return;
            if (seen_[e.item] == stamp_) return;
            seen_[e.item] = stamp_;
            fn(e.item);
        };
        for (const Entry& e : big_) visit(e);
        if (cols_ == 0) return;
        int x0, y0, x1, y1;
        cellRange(box, x0, y0, x1, y1);
        for (int cy = y0; cy <= y1; ++cy)
            for (int cx = x0; cx <= x1; ++cx) {
                const int c = cy * cols_ + cx;
                for (int k = start_[c]; k < start_[c + 1]; ++k) visit(entries_[k]);
            }
    }

private:
    struct Entry {
        int item;
        double left, top, right, bottom;
    };
    static constexpr int kMaxCells = 256;  // per axis
    static constexpr int kMaxSpan = 16;    // cells a box may cover on one axis before it is "big"
    void cellRange(const Aabb& b, int& x0, int& y0, int& x1, int& y1) const;

    double baseCell_;
    double cell_ = 128, originX_ = 0, originY_ = 0;
    int cols_ = 0, rows_ = 0;
    std::vector<int> start_;
    std::vector<Entry> entries_, big_;
    std::vector<std::uint32_t> seen_;
    std::uint32_t stamp_ = 0;
};

}  // namespace engine
