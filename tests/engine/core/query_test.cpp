// Queries through the grid: they must answer as a scan of every instance would, at any
// moment of a frame, while instances move, appear and go.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

class Crate : public Instance {
    BB_OBJECT(Crate, Instance)
};
class BigCrate : public Crate {
    BB_OBJECT(BigCrate, Crate)
};
class Ghost : public Instance {
    BB_OBJECT(Ghost, Instance)
};

int Sprite(World& w, const std::string& name, int width, int height) {
    SpriteInfo info;
    info.name = name;
    info.width = width;
    info.height = height;
    info.xorigin = width / 2;
    info.yorigin = height / 2;
    return w.sprites().addSolid(info, kWhite);
}

// What a scan of every live instance answers, in creation order.
std::vector<Instance*> Scan(World& w, TypeRef target, const std::function<bool(const Obb&)>& hit,
                            const Instance* notMe = nullptr) {
    std::vector<Instance*> out;
    for (Instance* i : w.all(target))
        if (i != notMe && w.hasMask(*i) && hit(w.boxOf(*i))) out.push_back(i);
    return out;
}

// Compares every query shape with the scan at many places.
void CompareWithScan(World& w, const char* when) {
    Random& r = w.random();
    std::vector<Instance*> got;
    auto same = [&](const std::vector<Instance*>& want, Instance* first, int n, const std::string& what) {
        EXPECT_EQ(got, want) << when << ": " << what;
        EXPECT_EQ(n, static_cast<int>(want.size())) << when << ": " << what;
        EXPECT_EQ(first, want.empty() ? nullptr : want.front()) << when << ": first of " << what;
    };
    for (int k = 0; k < 60; ++k) {
        const TypeRef target = k % 3 == 0 ? TypeOf<BigCrate>() : TypeOf<Crate>();
        const double x = r.random(1400) - 60, y = r.random(800) - 40;
        const double x2 = x + r.random(300) - 150, y2 = y + r.random(300) - 150;
        const double rad = r.random(40);
        const std::string at = " at " + std::to_string(x) + "," + std::to_string(y);
        int n = w.collisionPointList(x, y, target, got);
        same(Scan(w, target, [&](const Obb& o) { return ContainsPoint(o, x, y); }),
             w.collisionPoint(x, y, target), n, "point" + at);
        n = w.collisionLineList(x, y, x2, y2, target, got);
        same(Scan(w, target, [&](const Obb& o) { return SegmentHits(o, x, y, x2, y2); }),
             w.collisionLine(x, y, x2, y2, target), n, "line" + at);
        n = w.collisionCircleList(x, y, rad, target, got);
        same(Scan(w, target, [&](const Obb& o) { return CircleHits(o, x, y, rad); }),
             w.collisionCircle(x, y, rad, target), n, "circle" + at);
        const Obb rect = AabbToObb(x, y, x2, y2);
        n = w.collisionRectangleList(x, y, x2, y2, target, got);
        same(Scan(w, target, [&](const Obb& o) { return Overlaps(rect, o); }),
             w.collisionRectangle(x, y, x2, y2, target), n, "rectangle" + at);
    }
    for (Instance* self : w.all(TypeOf<Crate>())) {
        const Obb box = w.boxAt(*self, self->x + 3, self->y);
        const int n = w.instancePlaceList(*self, self->x + 3, self->y, TypeOf<Crate>(), got);
        same(Scan(w, TypeOf<Crate>(), [&](const Obb& o) { return Overlaps(box, o); }, self),
             w.instancePlace(*self, self->x + 3, self->y, TypeOf<Crate>()), n, "place of " +
             std::to_string(self->serial()));
    }
}

}  // namespace

TEST(Queries, AnswerAsAScanWouldWhileInstancesMoveComeAndGo) {
    World w(testing_support::HeadlessOptions());
    w.addRoom({"yard", 1280, 720});
    w.start(0);
    const int small = Sprite(w, "small", 12, 12), wide = Sprite(w, "wide", 4000, 10);
    Random& r = w.random();
    std::vector<Crate*> crates;
    for (int i = 0; i < 150; ++i) {
        Crate& c = i % 5 == 0 ? w.create<BigCrate>(r.random(1280), r.random(720)) : w.create<Crate>(r.random(1280), r.random(720));
        c.sprite = small;
        c.imageAngle = r.random(360);
        c.imageXscale = r.random(3) - 1.5;
        crates.push_back(&c);
    }
    // Odd cases: wider than the room, far outside it, no mask, a ghost of another type.
    crates[1]->sprite = wide;
    crates[2]->x = 90000;
    crates[3]->sprite = -1;
    w.create<Ghost>(640, 360).sprite = small;
    CompareWithScan(w, "outside the frame");

    for (int i = 0; i < 60; ++i) {
        crates[10 + i]->x = r.random(1280);  // moved by the test between queries
        crates[10 + i]->imageYscale = 1 + r.random(2);
    }
    w.destroy(*crates[4]);
    w.suspend(*crates[5]);
    auto& late = w.create<Crate>(100, 100);
    late.sprite = small;
    CompareWithScan(w, "after moves, a destroy, a suspension and a new one");

    w.step(5);  // the grid must follow the room's own motion too
    for (Crate* c : w.all<Crate>()) c->setMotion(r.random(360), 5);
    w.step(5);
    CompareWithScan(w, "after motion");
    w.wake(*crates[5]);
    CompareWithScan(w, "after waking");
}

namespace {
// Each one moves itself in its step and then asks what it touches: it must see the
// crates that moved before it in the same step where they are now.
class Mover : public Crate {
    BB_OBJECT(Mover, Crate)
public:
    std::function<void(Mover&)> onStepDo;
    void onStep() override {
        if (onStepDo) onStepDo(*this);
    }
};
}  // namespace

TEST(Queries, SeeWhatHandlersEarlierInThePhaseDid) {
    World w(testing_support::HeadlessOptions());
    w.addRoom({"yard", 1280, 720});
    w.start(0);
    const int small = Sprite(w, "small", 10, 10);
    auto& a = w.create<Mover>(100, 100);
    auto& b = w.create<Mover>(900, 600);
    a.sprite = b.sprite = small;
    Instance* seenByB = nullptr;
    Instance* madeSeen = nullptr;
    Instance* farSeen = &a;
    a.onStepDo = [&](Mover& self) {
        // Asked first, so the grid has looked at everything in this phase already.
        EXPECT_EQ(self.world().instancePlace(self, self.x, self.y, TypeOf<Mover>()), nullptr);
        self.x = 900;  // jumps onto b, several cells away
        self.y = 600;
        // A new crate whose creator places it after create returned.
        auto& made = self.world().create<Crate>(0, 0);
        made.sprite = small;
        made.x = 300;
        made.y = 300;
    };
    b.onStepDo = [&](Mover& self) {
        seenByB = self.world().instancePlace(self, self.x, self.y, TypeOf<Mover>());
        madeSeen = self.world().collisionPoint(300, 300, TypeOf<Crate>());
        farSeen = self.world().collisionPoint(100, 100, TypeOf<Crate>());  // where a was
    };
    w.step(1);
    EXPECT_EQ(seenByB, &a);
    ASSERT_NE(madeSeen, nullptr);
    EXPECT_EQ(madeSeen->x, 300);
    EXPECT_EQ(farSeen, nullptr);
}
