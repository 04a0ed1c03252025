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

// Uniform grid kept up to date item by item, behind both the collision events and the
// queries. An item that moves within its cells costs a rewrite of its box there; one that
// changes cells moves its entries. Each cell keeps its boxes beside the item numbers, so a
// query reads memory in order and touches nothing else until a box matches; an item that
// spans several cells is reported from one of them only. Items are small numbers (slots),
// reused after removal. Cells cover an area given at reset; boxes outside it fall into
// the border cells, boxes covering too many cells (or not finite) go to a side list that
// every query visits.
class QueryGrid {
public:
    void reset(const Aabb& area, double cellSize = 64);
    bool covers(const Aabb& area) const {
        return cols_ > 0 && area.left == area_.left && area.top == area_.top && area.right == area_.right &&
               area.bottom == area_.bottom;
    }
    // Adds item or moves it to `box`.
    void place(int item, const Aabb& box);
    void remove(int item);
    bool contains(int item) const { return item < static_cast<int>(items_.size()) && items_[item].present; }

    // Calls fn(item) once for every item whose box meets `box`, edges included (the
    // caller's exact test decides touching cases).
    template <class F>
    void query(const Aabb& box, F&& fn) const {
        for (int id : big_)
            if (Meet(items_[id].box, box)) fn(id);
        if (cols_ == 0) return;
        int x0, y0, x1, y1;
        if (!cellRange(box, x0, y0, x1, y1)) {
            // A query box that is not finite meets everything.
            for (int id = 0; id < static_cast<int>(items_.size()); ++id)
                if (items_[id].present && !items_[id].big) fn(id);
            return;
        }
        for (int cy = y0; cy <= y1; ++cy)
            for (int cx = x0; cx <= x1; ++cx)
                for (const Entry& e : cells_[cy * cols_ + cx]) {
                    // Report an item from the first cell it shares with the query only.
                    if ((e.x0 > x0 ? e.x0 : x0) != cx || (e.y0 > y0 ? e.y0 : y0) != cy) continue;
                    if (Meet(e.box, box)) fn(e.item);
                }
    }

    // Calls fn(a, b) once for every pair of items whose boxes meet, cell by cell.
    template <class F>
    void pairs(F&& fn) const {
        for (int cy = 0; cy < rows_; ++cy)
            for (int cx = 0; cx < cols_; ++cx) {
                const std::vector<Entry>& cell = cells_[cy * cols_ + cx];
                const std::size_t n = cell.size();
                for (std::size_t i = 0; i < n; ++i)
                    for (std::size_t j = i + 1; j < n; ++j) {
                        const Entry& a = cell[i];
                        const Entry& b = cell[j];
                        if ((a.x0 > b.x0 ? a.x0 : b.x0) != cx || (a.y0 > b.y0 ? a.y0 : b.y0) != cy) continue;
                        if (Meet(a.box, b.box)) fn(a.item, b.item);
                    }
            }
        for (std::size_t k = 0; k < big_.size(); ++k) {
            const int id = big_[k];
            for (int other = 0; other < static_cast<int>(items_.size()); ++other) {
                const Item& o = items_[other];
                // Big ones meet each other once: the earlier in the side list asks.
                if (!o.present || other == id || (o.big && o.bigAt < k)) continue;
                if (Meet(items_[id].box, o.box)) fn(id, other);
            }
        }
    }

private:
    // Cells hold boxes in floats, rounded outwards: half the memory to read, and still
    // never narrower than the box.
    struct Box4 {
        float left, top, right, bottom;
    };
    struct Entry {
        Box4 box;
        int item;
        std::int16_t x0, y0;  // the item's first cell
    };
    static Box4 Outward(const Aabb& b);
    static bool Meet(const Box4& a, const Aabb& b) {
        return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
    }
    static bool Meet(const Box4& a, const Box4& b) {
        return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
    }
    struct Item {
        Aabb box;
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // cells held; x1 < x0: none
        bool present = false, big = false;
        std::size_t bigAt = 0;  // place in the side list
    };
    static bool Meet(const Aabb& a, const Aabb& b) {
        return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
    }
    static constexpr int kMaxCells = 256;  // per axis (cell numbers fit 16 bits)
    static constexpr int kMaxSpan = 16;    // cells a box may cover on one axis before it is "big"
    bool cellRange(const Aabb& b, int& x0, int& y0, int& x1, int& y1) const;
    void unlink(int item);

    Aabb area_{};
    double cell_ = 128;
    int cols_ = 0, rows_ = 0;
    std::vector<std::vector<Entry>> cells_;
    std::vector<int> big_;
    std::vector<Item> items_;
};

}  // namespace engine
