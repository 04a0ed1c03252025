#pragma once
// Oriented boxes and the separating-axis test. Boxes that only touch along an edge do
// not overlap; a point on a box's left or top edge is inside, on its right or bottom edge
// outside (pixel rules).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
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

// Uniform grid behind both the collision events and the queries. Each item carries a
// record (what its queries test: the exact box, the order, the type), kept beside its
// box in one array sorted by cell, so a query reads a few runs of memory in order and
// touches nothing else. An item spanning several cells is reported from one of them only.
//
// The array is put in order again by settle() (and at the end of a batch); an item that
// changes cells in between waits in a short side list that every query visits, and one
// that moves within its cells is rewritten where it stands. Items are small numbers
// (slots), reused after removal. Cells cover an area given at reset; boxes outside it
// fall into the border cells; boxes covering too many cells (or not finite) go to a
// second side list that every query visits.
template <class Record>
class QueryGrid {
public:
    void reset(const Aabb& area, double cellSize = 64);
    bool covers(const Aabb& area) const {
        return cols_ > 0 && area.left == area_.left && area.top == area_.top && area.right == area_.right &&
               area.bottom == area_.bottom;
    }
    // Adds item or moves it to `box`, with its record.
    void place(int item, const Aabb& box, const Record& rec = {});
    void remove(int item);
    bool contains(int item) const { return item < static_cast<int>(items_.size()) && items_[item].present; }

    // Many places at once (a whole step's motion): the array is put in order at endBatch
    // only if many items changed cells. No query may run in between.
    void beginBatch() { batch_ = true; }
    void endBatch();
    // Puts the array in order again when items changed cells since it last was.
    void settle();
    std::size_t looseCount() const { return loose_.size(); }

    // Calls fn(item, record) once for every item whose box meets `box`, edges included
    // (the caller's exact test decides touching cases).
    template <class F>
    void query(const Aabb& box, F&& fn) const {
        for (int id : big_)
            if (Meet(items_[id].box, box)) fn(id, items_[id].rec);
        for (int id : loose_)
            if (Meet(items_[id].box, box)) fn(id, items_[id].rec);
        if (cols_ == 0) return;
        int x0, y0, x1, y1;
        if (!cellRange(box, x0, y0, x1, y1)) {
            // A query box that is not finite meets everything.
            for (int id = 0; id < static_cast<int>(items_.size()); ++id)
                if (inCells(items_[id])) fn(id, items_[id].rec);
            return;
        }
        // The cells of one row lie side by side in the array: one run per row. Each entry
        // is tested with one branch, not six: in a large world which way they go cannot be
        // guessed, and a wrong guess costs more than the tests.
        for (int cy = y0; cy <= y1; ++cy) {
            for (int k = start_[cy * cols_ + x0], end = start_[cy * cols_ + x1 + 1]; k < end; ++k) {
                const Entry& e = packed_[k];
                // Report an item from the first cell it shares with the query only;
                // entries of items that left since the last settle are void.
                const bool first = ((e.x0 > x0 ? e.x0 : x0) == e.cx) & ((e.y0 > y0 ? e.y0 : y0) == cy);
                if ((e.item >= 0) & first & MeetNoBranch(e.box, box)) fn(e.item, records_[k]);
            }
        }
    }

    // Calls fn(a, recordA, b, recordB) once for every pair of items whose boxes meet,
    // cell by cell, of the items for which takesPart(record) holds (the others are left out
    // before the pairs are formed: in a crowd most of the work is in the pairs).
    template <class F, class P>
    void pairs(F&& fn, P&& takesPart) {
        settle();
        const int cells = cols_ * rows_;
        pairStart_.resize(static_cast<std::size_t>(cells) + 1);
        pairAt_.clear();
        for (int cell = 0; cell < cells; ++cell) {
            pairStart_[cell] = static_cast<int>(pairAt_.size());
            for (int k = start_[cell], end = start_[cell + 1]; k < end; ++k)
                if (takesPart(records_[k])) pairAt_.push_back(k);
        }
        pairStart_[cells] = static_cast<int>(pairAt_.size());
        for (int cell = 0; cell < cells; ++cell) {
            const int cx = cell % cols_, cy = cell / cols_;
            for (int i = pairStart_[cell], end = pairStart_[cell + 1]; i < end; ++i)
                for (int j = i + 1; j < end; ++j) {
                    const int ka = pairAt_[i], kb = pairAt_[j];
                    const Entry& a = packed_[ka];
                    const Entry& b = packed_[kb];
                    const bool first = ((a.x0 > b.x0 ? a.x0 : b.x0) == cx) & ((a.y0 > b.y0 ? a.y0 : b.y0) == cy);
                    if (first & MeetNoBranch(a.box, b.box)) fn(a.item, records_[ka], b.item, records_[kb]);
                }
        }
        for (std::size_t k = 0; k < big_.size(); ++k) {
            const int id = big_[k];
            if (!takesPart(items_[id].rec)) continue;
            for (int other = 0; other < static_cast<int>(items_.size()); ++other) {
                const Item& o = items_[other];
                // Big ones meet each other once: the earlier in the side list asks.
                if (!o.present || other == id || (o.big && o.sideAt < k) || !takesPart(o.rec)) continue;
                if (Meet(items_[id].box, o.box)) fn(id, items_[id].rec, other, o.rec);
            }
        }
    }

private:
    // The array holds boxes in floats, rounded outwards: less memory to read, and still
    // never narrower than the box.
    struct Box4 {
        float left, top, right, bottom;
    };
    struct Entry {
        Box4 box;
        int item;              // -1: void (the item left this cell since the last settle)
        std::uint8_t x0, y0;  // the item's first cell
        std::uint8_t cx;      // the entry's own cell column
    };
    static Box4 Outward(const Aabb& b) {
        auto down = [](double v) {
            float f = static_cast<float>(v);
            return f > v ? std::nextafter(f, -std::numeric_limits<float>::infinity()) : f;
        };
        auto up = [](double v) {
            float f = static_cast<float>(v);
            return f < v ? std::nextafter(f, std::numeric_limits<float>::infinity()) : f;
        };
        return {down(b.left), down(b.top), up(b.right), up(b.bottom)};
    }
    static bool MeetNoBranch(const Box4& a, const Aabb& b) {
        return (a.left <= b.right) & (b.left <= a.right) & (a.top <= b.bottom) & (b.top <= a.bottom);
    }
    static bool MeetNoBranch(const Box4& a, const Box4& b) {
        return (a.left <= b.right) & (b.left <= a.right) & (a.top <= b.bottom) & (b.top <= a.bottom);
    }
    static bool Meet(const Aabb& a, const Aabb& b) {
        return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
    }
    struct Item {
        Aabb box;
        Record rec;
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // cells held; x1 < x0: none
        bool present = false;
        bool big = false;    // in big_
        bool loose = false;  // in loose_, not yet in the array
        std::size_t sideAt = 0;  // place in big_ or loose_
        int at = -1;  // its entry in the array when it lies in one cell only
    };
    static bool inCells(const Item& it) { return it.present && !it.big && !it.loose; }
    static constexpr int kMaxCells = 256;  // per axis (cell numbers fit 8 bits)
    static constexpr int kMaxSpan = 16;    // cells a box may cover on one axis before it is "big"
    static constexpr std::size_t kMaxLoose = 32;  // side list length a batch leaves behind
    bool cellRange(const Aabb& b, int& x0, int& y0, int& x1, int& y1) const;
    void unlink(int item);
    void rebuild();

    Aabb area_{};
    double cell_ = 128;
    int cols_ = 0, rows_ = 0;
    std::vector<int> start_;     // per cell, where its entries begin in packed_ (one more at the end)
    // Entries in cell order, and their records in the same order apart: the boxes are
    // all most of a query reads.
    std::vector<Entry> packed_;
    std::vector<Record> records_;
    std::vector<int> fill_;      // rebuild's write positions
    std::vector<int> pairStart_, pairAt_;  // pairs(): per cell, the entries taking part
    std::vector<int> big_, loose_;
    std::vector<Item> items_;
    int voided_ = 0;  // void entries in packed_
    bool batch_ = false, batchChanged_ = false;
};

template <class Record>
void QueryGrid<Record>::reset(const Aabb& area, double cellSize) {
    area_ = area;
    const double w = std::max(1.0, area.right - area.left), h = std::max(1.0, area.bottom - area.top);
    cell_ = std::max({cellSize, w / kMaxCells, h / kMaxCells});
    cols_ = std::clamp(static_cast<int>(std::ceil(w / cell_)), 1, kMaxCells);
    rows_ = std::clamp(static_cast<int>(std::ceil(h / cell_)), 1, kMaxCells);
    start_.assign(static_cast<std::size_t>(cols_) * rows_ + 1, 0);
    packed_.clear();
    records_.clear();
    big_.clear();
    loose_.clear();
    voided_ = 0;
    for (Item& it : items_) it = Item{};
}

template <class Record>
bool QueryGrid<Record>::cellRange(const Aabb& b, int& x0, int& y0, int& x1, int& y1) const {
    if (!(std::isfinite(b.left) && std::isfinite(b.top) && std::isfinite(b.right) && std::isfinite(b.bottom)))
        return false;
    auto cellOf = [&](double v, double origin, int count) {
        const double c = std::floor((v - origin) / cell_);
        return static_cast<int>(std::clamp(c, 0.0, static_cast<double>(count - 1)));
    };
    x0 = cellOf(b.left, area_.left, cols_);
    x1 = cellOf(b.right, area_.left, cols_);
    y0 = cellOf(b.top, area_.top, rows_);
    y1 = cellOf(b.bottom, area_.top, rows_);
    return true;
}

template <class Record>
void QueryGrid<Record>::unlink(int item) {
    Item& it = items_[item];
    if (it.big) {
        // Close the gap and renumber the places after it.
        big_.erase(big_.begin() + static_cast<std::ptrdiff_t>(it.sideAt));
        for (std::size_t k = it.sideAt; k < big_.size(); ++k) items_[big_[k]].sideAt = k;
        it.big = false;
    } else if (it.loose) {
        items_[loose_.back()].sideAt = it.sideAt;
        loose_[it.sideAt] = loose_.back();
        loose_.pop_back();
        it.loose = false;
    } else if (it.at >= 0) {
        packed_[it.at].item = -1;
        ++voided_;
    } else {
        // In the array: void its entries.
        for (int cy = it.y0; cy <= it.y1; ++cy)
            for (int cx = it.x0; cx <= it.x1; ++cx) {
                const int cell = cy * cols_ + cx;
                for (int k = start_[cell]; k < start_[cell + 1]; ++k)
                    if (packed_[k].item == item) {
                        packed_[k].item = -1;
                        ++voided_;
                        break;
                    }
            }
    }
    it.x1 = it.x0 - 1;
    it.at = -1;
}

template <class Record>
void QueryGrid<Record>::place(int item, const Aabb& box, const Record& rec) {
    if (cols_ == 0) reset(box);
    if (item >= static_cast<int>(items_.size())) items_.resize(item + 1);
    Item& it = items_[item];
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const bool finite = cellRange(box, x0, y0, x1, y1);
    const bool big = !finite || (box.right - box.left) / cell_ > kMaxSpan || (box.bottom - box.top) / cell_ > kMaxSpan;
    it.box = finite ? box : Aabb{-1e300, -1e300, 1e300, 1e300};
    it.rec = rec;
    if (it.present && it.big == big && (big || (it.x0 == x0 && it.y0 == y0 && it.x1 == x1 && it.y1 == y1))) {
        // Same cells: only the copies in the array change (side lists read the item itself).
        if (!inCells(it)) return;
        if (it.at >= 0) {  // in one cell, whose entry is known: most moves of a frame
            packed_[it.at].box = Outward(box);
            records_[it.at] = rec;
            return;
        }
        for (int cy = it.y0; cy <= it.y1; ++cy)
            for (int cx = it.x0; cx <= it.x1; ++cx) {
                const int cell = cy * cols_ + cx;
                for (int k = start_[cell]; k < start_[cell + 1]; ++k)
                    if (packed_[k].item == item) {
                        packed_[k].box = Outward(box);
                        records_[k] = rec;
                        break;
                    }
            }
        return;
    }
    batchChanged_ = true;
    if (it.present) unlink(item);
    it.present = true;
    if (big) {
        it.big = true;
        it.sideAt = big_.size();
        big_.push_back(item);
        return;
    }
    it.x0 = x0, it.y0 = y0, it.x1 = x1, it.y1 = y1;
    it.loose = true;
    it.sideAt = loose_.size();
    loose_.push_back(item);
}

template <class Record>
void QueryGrid<Record>::remove(int item) {
    if (!contains(item)) return;
    batchChanged_ = true;
    unlink(item);
    items_[item].present = false;
}

template <class Record>
void QueryGrid<Record>::endBatch() {
    batch_ = false;
    // Most of a step's motion stays within its cells and was written in place; the few
    // that changed cells wait in the side list until it grows long.
    if (batchChanged_ && (loose_.size() > kMaxLoose || static_cast<std::size_t>(voided_) * 2 > packed_.size())) rebuild();
    batchChanged_ = false;
}

template <class Record>
void QueryGrid<Record>::settle() {
    if (!loose_.empty() || voided_ > 0) rebuild();
}

template <class Record>
void QueryGrid<Record>::rebuild() {
    // Counting sort by cell: count, find where each cell begins, then write.
    const std::size_t cells = static_cast<std::size_t>(cols_) * rows_;
    start_.assign(cells + 1, 0);
    for (const Item& it : items_) {
        if (!it.present || it.big) continue;
        for (int cy = it.y0; cy <= it.y1; ++cy)
            for (int cx = it.x0; cx <= it.x1; ++cx) ++start_[cy * cols_ + cx + 1];
    }
    for (std::size_t c = 0; c < cells; ++c) start_[c + 1] += start_[c];
    packed_.resize(static_cast<std::size_t>(start_[cells]));
    records_.resize(packed_.size());
    fill_.assign(start_.begin(), start_.end() - 1);
    for (int id = 0; id < static_cast<int>(items_.size()); ++id) {
        Item& it = items_[id];
        if (!it.present || it.big) continue;
        it.loose = false;
        it.at = it.x0 == it.x1 && it.y0 == it.y1 ? fill_[it.y0 * cols_ + it.x0] : -1;
        const Box4 box = Outward(it.box);
        for (int cy = it.y0; cy <= it.y1; ++cy)
            for (int cx = it.x0; cx <= it.x1; ++cx) {
                const int k = fill_[cy * cols_ + cx]++;
                packed_[k] = Entry{box, id, static_cast<std::uint8_t>(it.x0), static_cast<std::uint8_t>(it.y0),
                                   static_cast<std::uint8_t>(cx)};
                records_[k] = it.rec;
            }
    }
    loose_.clear();
    voided_ = 0;
}

}  // namespace engine
