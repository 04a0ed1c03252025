#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/collision.h"
#include "engine/core/world.h"
#include "support/world_fixture.h"

using namespace engine;

TEST(OrientedBoxes, SeparatingAxisCases) {
    // A 20x10 box with its origin at the centre.
    auto box = [](double x, double y, double xs, double ys, double angle) {
        return MakeObb(x, y, -10, -5, 10, 5, xs, ys, angle);
    };
    struct Case {
        const char* what;
        Obb a, b;
        bool hit;
    };
    const Case cases[] = {
        {"overlapping", box(0, 0, 1, 1, 0), box(15, 0, 1, 1, 0), true},
        {"edges touch", box(0, 0, 1, 1, 0), box(20, 0, 1, 1, 0), false},
        {"apart", box(0, 0, 1, 1, 0), box(21, 0, 1, 1, 0), false},
        {"rotated reaches", box(0, 0, 1, 1, 90), box(0, 14, 1, 1, 0), true},      // now 10 wide, 20 tall
        {"rotated misses", box(0, 0, 1, 1, 90), box(16, 0, 1, 1, 0), false},
        {"diagonal gap", box(0, 0, 1, 1, 45), box(17, 17, 1, 1, 45), false},
        {"scaled up", box(0, 0, 2, 1, 0), box(29, 0, 1, 1, 0), true},
    };
    for (const auto& c : cases) EXPECT_EQ(Overlaps(c.a, c.b), c.hit) << c.what;

    // Mirroring flips an off-centre box to the other side of its origin.
    const Obb right = MakeObb(0, 0, 0, 0, 10, 10, 1, 1, 0);
    const Obb left = MakeObb(0, 0, 0, 0, 10, 10, -1, 1, 0);
    EXPECT_TRUE(ContainsPoint(right, 5, 5));
    EXPECT_FALSE(ContainsPoint(left, 5, 5));
    EXPECT_TRUE(ContainsPoint(left, -5, 5));
    // Pixel rules: left/top edge in, right/bottom edge out.
    EXPECT_TRUE(ContainsPoint(right, 0, 0));
    EXPECT_FALSE(ContainsPoint(right, 10, 5));
    // Rotation is counter-clockwise on a y-down screen: +90 turns "right" into "up".
    const Obb up = MakeObb(0, 0, 0, -1, 10, 1, 1, 1, 90);
    EXPECT_TRUE(ContainsPoint(up, 0, -5));
    EXPECT_FALSE(ContainsPoint(up, 0, 5));
}

TEST(OrientedBoxes, LinesAndCircles) {
    const Obb b = AabbToObb(0, 0, 10, 10);
    EXPECT_TRUE(SegmentHits(b, -5, 5, 15, 5));
    EXPECT_TRUE(SegmentHits(b, 2, 2, 3, 3));  // wholly inside
    EXPECT_FALSE(SegmentHits(b, -5, -5, -1, 20));
    EXPECT_FALSE(SegmentHits(b, 11, -5, 20, 5));
    EXPECT_TRUE(CircleHits(b, 13, 5, 4));
    EXPECT_FALSE(CircleHits(b, 13, 13, 4));  // corner is 4.24 away
}

namespace {
class Thing : public Instance {
    BB_OBJECT(Thing, Instance)
};
class Other : public Instance {
    BB_OBJECT(Other, Instance)
};
}  // namespace

TEST(WorldCollisions, QueriesUseTheTransformedMask) {
    World w(testing_support::HeadlessOptions());
    w.addRoom({"only"});
    w.start(0);
    SpriteInfo info;
    info.name = "tall";
    info.width = 20;
    info.height = 40;
    info.xorigin = 10;
    info.yorigin = 40;                 // feet on the point
    info.mask = {5, 0, 15, 40};        // 10 wide, 40 tall
    const int s = w.sprites().addSolid(info, kWhite);
    auto& a = w.create<Thing>(100, 100);
    a.sprite = s;
    auto& b = w.create<Other>(112, 100);
    b.sprite = s;
    EXPECT_FALSE(w.placeMeeting(a, a.x, a.y, TypeOf<Other>()));
    EXPECT_TRUE(w.placeMeeting(a, a.x + 3, a.y, TypeOf<Other>()));
    EXPECT_EQ(w.instancePlace(a, a.x + 3, a.y, TypeOf<Instance>()), &b);
    EXPECT_EQ(w.collisionPoint(100, 80, TypeOf<Thing>()), &a);
    EXPECT_EQ(w.collisionPoint(100, 101, TypeOf<Thing>()), nullptr);
    EXPECT_EQ(w.collisionRectangle(90, 50, 108, 65, TypeOf<Instance>(), &a), &b);
    EXPECT_EQ(w.collisionLine(0, 70, 300, 70, TypeOf<Other>()), &b);
    EXPECT_EQ(w.collisionCircle(100, 20, 5, TypeOf<Instance>()), nullptr);
    // Turned 90 degrees counter-clockwise the body lies to the left of its feet.
    a.imageAngle = 90;
    EXPECT_NE(w.collisionPoint(70, 100, TypeOf<Thing>()), nullptr);
    EXPECT_EQ(w.collisionPoint(100, 80, TypeOf<Thing>()), nullptr);
    // A separate mask sprite replaces the drawn sprite's box.
    SpriteInfo tiny;
    tiny.name = "tiny";
    tiny.width = tiny.height = 2;
    a.imageAngle = 0;
    a.mask = w.sprites().addSolid(tiny, kWhite);
    EXPECT_EQ(w.collisionPoint(100, 80, TypeOf<Thing>()), nullptr);
    EXPECT_NE(w.collisionPoint(101, 101, TypeOf<Thing>()), nullptr);
}

TEST(QueryGrid, FindsEachNearItemOnceIncludingHugeOnesAndFollowsMoves) {
    QueryGrid<int> grid;
    grid.reset({0, 0, 2000, 2000}, 16);
    const double nan = std::nan("");
    const Aabb boxes[] = {{0, 0, 10, 10},
                          {5, 5, 40, 40},            // spans several cells
                          {1000, 1000, 1010, 1010},
                          {-1e6, -1e6, 1e6, 1e6},    // too big for cells
                          {21, 0, 30, 10},           // apart from the query
                          {nan, 0, 1, 1},            // broken: always a candidate, never lost
                          {5000, 5000, 5001, 5001}}; // outside the area: in a border cell
    for (int i = 0; i < 7; ++i) grid.place(i, boxes[i]);
    auto near = [&](const Aabb& q) {
        std::vector<int> seen;
        grid.query(q, [&](int i, int) { seen.push_back(i); });
        std::sort(seen.begin(), seen.end());
        return seen;
    };
    // The same before and after the items are put in cell order.
    for (int settled = 0; settled < 2; ++settled) {
        SCOPED_TRACE(settled ? "settled" : "just placed");
        EXPECT_EQ(near({0, 0, 20, 20}), (std::vector<int>{0, 1, 3, 5}));
        EXPECT_EQ(near({1000, 1000, 1001, 1001}), (std::vector<int>{2, 3, 5}));
        EXPECT_EQ(near({20, 5, 21, 6}), (std::vector<int>{1, 3, 4, 5}));  // edges meet: the exact test decides
        EXPECT_EQ(near({4999, 4999, 5002, 5002}), (std::vector<int>{3, 5, 6}));
        grid.settle();
    }
    // Moves within a cell, across cells, out of the big list; removal; slot reuse.
    grid.place(0, {2, 2, 12, 12});
    grid.place(2, {1, 1, 3, 3});
    grid.place(3, {900, 900, 901, 901});
    grid.remove(5);
    grid.remove(5);
    EXPECT_EQ(near({0, 0, 20, 20}), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(near({1000, 1000, 1001, 1001}), (std::vector<int>{}));
    grid.place(5, {1000, 1000, 1001, 1001});
    EXPECT_EQ(near({1000, 1000, 1001, 1001}), (std::vector<int>{5}));
    EXPECT_EQ(near({-1e9, -1e9, 1e9, 1e9}), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    // Moves in a batch are seen once it ends; records travel with their items.
    grid.beginBatch();
    grid.place(4, {1000, 1000, 1001, 1001}, 44);
    grid.place(0, {3, 3, 13, 13}, 10);
    grid.endBatch();
    std::vector<std::pair<int, int>> found;
    grid.query({1000, 1000, 1001, 1001}, [&](int i, int rec) { found.push_back({i, rec}); });
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::pair<int, int>>{{4, 44}, {5, 0}}));
    EXPECT_EQ(near({0, 0, 20, 20}), (std::vector<int>{0, 1, 2}));

    // A room far wider than the cells allowed on one axis: the cells grow, and the last
    // ones keep their own numbers.
    grid.reset({0, 0, 100000, 64}, 16);
    for (int i = 0; i < 10; ++i) grid.place(i, {i * 10000.0 + 99, 10, i * 10000.0 + 101, 12});
    grid.place(10, {99990, 10, 99999, 12});
    grid.settle();
    EXPECT_EQ(near({99995, 0, 99996, 64}), (std::vector<int>{10}));
    EXPECT_EQ(near({90000, 0, 90200, 64}), (std::vector<int>{9}));
    EXPECT_EQ(near({0, 0, 200, 64}), (std::vector<int>{0}));
}
