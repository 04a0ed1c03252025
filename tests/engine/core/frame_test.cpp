// The frame loop: event order, alarms, creation and destruction, rooms and suspension.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

// Every event of every Recorder goes into one shared list.
struct Journal {
    // Kept in order of arrival, so comparing the whole list checks order as well as presence.
    std::vector<std::string> lines;
};

// Writes "tag:event" to the journal for the events it overrides. The journal is null until a test
// assigns it after create() returns, so anything noted before that is dropped without error.
class Recorder : public Instance {
    BB_OBJECT(Recorder, Instance)
    Journal* journal = nullptr;
    std::string tag = "r";
    void note(const std::string& e) {
        if (journal) journal->lines.push_back(tag + ":" + e);
    }
    // Subscribes without noting the creation itself. A subclass that overrides this without
    // calling it gets no async events, as with Spawner, Bullet and Keeper below.
    void onCreate() override {
        subscribe(AsyncKind::Http, [this](const AsyncEvent& e) { note(std::string("async:") + AsyncKindName(e.kind)); });
    }
    void onBeginStep() override { note("begin"); }
    void onAlarm(int i) override { note("alarm" + std::to_string(i)); }
    void onStep() override { note("step"); }
    void onEndStep() override { note("end"); }
    void onDraw() override { note("draw"); }
    void onDrawEnd() override { note("drawend"); }
    void onDrawGui() override { note("gui"); }
    void onRoomStart() override { note("roomstart"); }
    void onRoomEnd() override { note("roomend"); }
    void onDestroy() override { note("destroy"); }
    void onCleanUp() override { note("cleanup"); }
    void onGameEnd() override { note("gameend"); }
};

// Overrides one event with a different word, so the journal shows whether the child's or the
// parent's version ran.
class Child : public Recorder {
    BB_OBJECT(Child, Recorder)
    void onStep() override { note("childstep"); }
};

}  // namespace

// Pins the order within a frame: async events come first, then begin step, alarms, step and end
// step, and finally the three drawing events. Code that relies on one phase seeing the results of
// an earlier one depends on this list.
TEST(FrameOrder, EventsRunInTheDocumentedOrderEveryFrame) {
    World w(testing_support::HeadlessOptions());
    Journal j;
    w.addRoom({"only"});
    w.start(0);
    auto& r = w.create<Recorder>(0, 0);
    r.journal = &j;
    // A value of 1 goes off in the very next frame, between begin step and step.
    r.alarm[0] = 1;
    w.async().post({AsyncKind::Http, {}});
    w.step(1);
    const std::vector<std::string> want = {"r:async:http", "r:begin", "r:alarm0", "r:step",
                                           "r:end",        "r:draw",  "r:drawend", "r:gui"};
    EXPECT_EQ(j.lines, want);
    j.lines.clear();
    w.step(2);
    // Two frames of six events each.
    EXPECT_EQ(j.lines.size(), 12u);  // 6 events a frame without the alarm and async
    EXPECT_EQ(w.frame(), 3);
}

TEST(FrameOrder, InheritedEventsAndFamilies) {
    World w(testing_support::HeadlessOptions());
    Journal j;
    w.addRoom({"only"});
    w.start(0);
    auto& c = w.create<Child>(0, 0);
    c.journal = &j;
    w.step(1);
    EXPECT_EQ(j.lines[1], "r:childstep");   // overridden
    EXPECT_EQ(j.lines[0], "r:begin");       // inherited
    // is<> accepts an ancestor type, while isExactly wants the instance's own type. Counting works
    // by family too, so the single Child below counts as one Recorder and one Child.
    EXPECT_TRUE(c.is<Recorder>());
    EXPECT_TRUE(c.isExactly(TypeOf<Child>()));
    EXPECT_FALSE(c.isExactly(TypeOf<Recorder>()));
    EXPECT_STREQ(c.typeName(), "Child");
    EXPECT_EQ(w.count<Recorder>(), 1);
    EXPECT_EQ(w.count<Child>(), 1);
    // A type as a value makes an instance of itself.
    Instance* made = w.create(TypeOf<Child>(), 5, 6);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->typeName(), "Child");
    EXPECT_EQ(made->x, 5);
}

namespace {
class AlarmClock : public Instance {
    BB_OBJECT(AlarmClock, Instance)
    std::vector<std::int64_t> fired;
    // How many more times alarm 0 sets itself again after firing.
    int rearm = 0;
    void onAlarm(int i) override {
        fired.push_back(world().frame());
        // Setting an alarm from inside its own event must hold: 2 here means two frames after this
        // one. With set 3 and rearm 2 it fires at frame() 2, 4 and 6, and then the counter has run
        // out.
        if (i == 0 && rearm-- > 0) alarm[0] = 2;
    }
};
}  // namespace

TEST(Alarms, FireExactlyNFramesLaterAndCanReArm) {
    struct Case {
        int set;
        int rearm;
        std::vector<std::int64_t> frames;
    };
    // frame() counts finished frames, so a frame reads its own number minus one.
    for (const Case& c : {Case{1, 0, {0}}, Case{3, 0, {2}}, Case{3, 2, {2, 4, 6}}, Case{0, 0, {}}, Case{-1, 0, {}}}) {
        World w(testing_support::HeadlessOptions());
        w.addRoom({"only"});
        w.start(0);
        auto& a = w.create<AlarmClock>(0, 0);
        // A value of 3 fires during the third frame, when frame() still reads 2. Zero and negative
        // values never fire.
        a.alarm[0] = c.set;
        a.rearm = c.rearm;
        // Ten frames outlast the longest case, whose last alarm comes at 6, so an extra firing
        // would show up.
        w.step(10);
        EXPECT_EQ(a.fired, c.frames) << "set " << c.set;
        // The resting value is -1 whether the alarm fired or was set to 0 and never did.
        EXPECT_EQ(a.alarm[0], -1);
    }
}

TEST(Alarms, FrozenWhileSuspended) {
    World w(testing_support::HeadlessOptions());
    w.addRoom({"only"});
    w.start(0);
    auto& a = w.create<AlarmClock>(0, 0);
    a.alarm[3] = 2;
    w.suspend(a);
    w.step(5);
    EXPECT_TRUE(a.fired.empty());
    // Five frames passed without counting down; after waking, the remaining 2 frames still have to
    // run.
    EXPECT_EQ(a.alarm[3], 2);
    // A suspended instance is hidden from handle checks, counts and lookups, yet it is not
    // destroyed: the reference stays usable.
    EXPECT_FALSE(w.exists(a.handle()));
    EXPECT_EQ(w.count<AlarmClock>(), 0);
    EXPECT_EQ(w.first<AlarmClock>(), nullptr);
    w.wakeAll();
    w.step(2);
    EXPECT_EQ(a.fired.size(), 1u);
}

namespace {
// Creates instances from two places, its own create event and its step event, to show when
// newcomers start to take part in the frame.
class Spawner : public Recorder {
    BB_OBJECT(Spawner, Recorder)
    Handle child;
    void onCreate() override {
        // Creation nests: this create makes another instance whose create runs at once.
        if (tag == "r") {
            // The nested instance is a plain Recorder, so creation stops at one level. It gets no
            // journal and therefore never appears in the expected lines.
            auto& c = world().create<Recorder>(x + 1, y);
            c.tag = "nested";
        }
    }
    void onStep() override {
        note("step");
        // Holding the handle keeps this to one spawn, however many steps run.
        if (!child) {
            auto& c = world().create<Recorder>(0, 0);
            c.journal = journal;
            c.tag = "late";
            child = c.handle();
        }
    }
};
}  // namespace

// An instance made during a phase misses that phase but joins the following ones in the same
// frame. Within each phase the older instance goes first, so "r" precedes "late".
TEST(Creation, NestsAndNewInstancesJoinTheNextPhase) {
    World w(testing_support::HeadlessOptions());
    Journal j;
    w.addRoom({"only"});
    w.start(0);
    auto& s = w.create<Spawner>(0, 0);
    s.journal = &j;
    EXPECT_EQ(w.count<Recorder>(), 2);  // itself and the nested one
    w.step(1);
    // Made during step: no step of its own this frame, but its end step and draw.
    const std::vector<std::string> want = {"r:begin", "r:step", "r:end", "late:end", "r:draw",
                                           "late:draw", "r:drawend", "late:drawend", "r:gui", "late:gui"};
    EXPECT_EQ(j.lines, want);
}

namespace {
class Wall : public Instance {
    BB_OBJECT(Wall, Instance)
};
// Destroys itself in the middle of its collision event, to show what still runs afterwards and
// what no longer does.
class Bullet : public Recorder {
    BB_OBJECT(Bullet, Recorder)
    int hits = 0;
    double seenX = 0;
    // Registers the handler for the pair of types; the world then calls it on the bullet with the
    // wall it met.
    void onCreate() override { world().onCollision<Bullet, Wall>(&Bullet::hit); }
    // The note comes after destroy(), so the journal's order shows that the destroy and clean-up
    // events run inside that call and not later.
    void hit(Wall& other) {
        ++hits;
        destroy();
        // Still readable in the same event.
        seenX = x + other.x;
        note("hit");
    }
};

// Centres the origin, so a box of size 10 at x 100 covers 95 to 105. Tests can then place overlaps
// by the distance between positions.
int Box(World& w, int size) {
    SpriteInfo info;
    info.name = "box" + std::to_string(size);
    info.width = info.height = size;
    info.xorigin = info.yorigin = size / 2;
    return w.sprites().addSolid(info, kWhite);
}
}  // namespace

TEST(Destruction, InsideACollisionNoFurtherEventsAndFreedAtFrameEnd) {
    World w(testing_support::HeadlessOptions());
    Journal j;
    w.addRoom({"only"});
    w.start(0);
    const int box = Box(w, 10);
    auto& wall1 = w.create<Wall>(100, 100);
    auto& wall2 = w.create<Wall>(102, 100);
    wall1.sprite = wall2.sprite = box;
    auto& b = w.create<Bullet>(100, 100);
    b.journal = &j;
    b.sprite = box;
    // Taken before the step because the reference must not be used once the bullet is freed at the
    // end of the frame. The handle can still be asked and then gives null.
    const Handle h = b.handle();
    w.step(1);
    EXPECT_FALSE(w.exists(h));
    // One hit only although two walls overlap; no end step or draw after the destroy.
    const std::vector<std::string> want = {"r:begin", "r:step", "r:destroy", "r:cleanup", "r:hit"};
    EXPECT_EQ(j.lines, want);
    EXPECT_EQ(w.get(h), nullptr);
    // Destroying twice is harmless.
    w.destroy(h);
    w.step(1);
    EXPECT_EQ(w.count<Bullet>(), 0);
}

namespace {
class Sensor : public Instance {
    BB_OBJECT(Sensor, Instance)
    int frames = 0;
    // Registered against Recorder, yet a Child must trigger it as well, because collision targets
    // match by family.
    void onCreate() override {
        world().onCollision<Sensor, Recorder>([](Sensor& self, Recorder&) { ++self.frames; });
    }
};
}  // namespace

TEST(Destruction, CollisionEveryFrameOfOverlapAndByFamily) {
    World w(testing_support::HeadlessOptions());
    w.addRoom({"only"});
    w.start(0);
    const int box = Box(w, 10);
    auto& s = w.create<Sensor>(0, 0);
    s.sprite = box;
    auto& c = w.create<Child>(5, 0);  // a Recorder by family
    c.sprite = box;
    w.step(3);
    // Overlap is reported anew in each frame, not just on first contact: three frames give three
    // calls.
    EXPECT_EQ(s.frames, 3);
    // The sensor covers -5 to 5 and the child now 5 to 15, so they share an edge but no area.
    c.x = 10;  // edges touch: no overlap
    w.step(1);
    EXPECT_EQ(s.frames, 3);
}

namespace {
// Sets persistent in its create event, so it is carried over when the room changes.
class Keeper : public Recorder {
    BB_OBJECT(Keeper, Recorder)
    void onCreate() override { persistent = true; }
};
}  // namespace

// A room change is a request that waits for the end of the frame. Room end then reaches all
// instances in creation order, clean-up reaches just the ones left behind, and room start runs in
// the new room. "keep" has no clean-up line because it moves along, and it starts before local2
// because it is older.
TEST(Rooms, PersistentInstancesSurviveAndRoomStartRunsInCreationOrder) {
    World w(testing_support::HeadlessOptions());
    Journal j;
    Journal* jp = &j;
    w.addRoom({"first", 640, 360, kBlack, [jp](World& world) {
                   auto& r = world.create<Recorder>(0, 0);
                   r.journal = jp;
                   r.tag = "local1";
               }});
    w.addRoom({"second", 800, 600, kBlack, [jp](World& world) {
                   auto& r = world.create<Recorder>(0, 0);
                   r.journal = jp;
                   r.tag = "local2";
                   // Asked during the room's own start-up: waits for the end of a frame.
                   world.gotoRoom("first");
               }});
    w.start(0);
    auto& k = w.create<Keeper>(0, 0);
    k.journal = &j;
    k.tag = "keep";
    j.lines.clear();
    w.gotoRoom("second");
    EXPECT_EQ(w.roomName(), "first");  // not yet
    w.step(1);
    EXPECT_EQ(w.roomName(), "second");
    EXPECT_EQ(w.roomWidth(), 800);
    const std::vector<std::string> tail = {"local1:roomend", "keep:roomend", "local1:cleanup",
                                           "keep:roomstart", "local2:roomstart"};
    // Checked first because the iterator arithmetic below would step outside the list if it were
    // shorter. Comparing the tail skips the ordinary events of the frame that came before the
    // change.
    ASSERT_GE(j.lines.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(j.lines.end() - tail.size(), j.lines.end()), tail);
    // The request made during the room's creation runs at the end of the next frame.
    w.step(1);
    EXPECT_EQ(w.roomName(), "first");
    EXPECT_EQ(w.count<Keeper>(), 1);
    EXPECT_EQ(w.count<Recorder>(), 2);  // keeper + the new local1
}

TEST(Rooms, RestartAndGameEnd) {
    World w(testing_support::HeadlessOptions());
    Journal j;
    Journal* jp = &j;
    w.addRoom({"only", 320, 180, kBlack, [jp](World& world) { world.create<Recorder>(0, 0).journal = jp; }});
    w.start(0);
    // A restart also waits for the end of the frame, so the old Recorder still lives through the
    // step that follows.
    w.restartRoom();
    w.step(1);
    EXPECT_EQ(w.count<Recorder>(), 1);  // the old one cleaned up, a new one made
    j.lines.clear();
    w.endGame();
    // Asks for five frames but gets one. The current frame still runs through its GUI event, then
    // come room end, game end and clean-up, and frame() stops at 2.
    w.step(5);
    EXPECT_TRUE(w.ended());
    EXPECT_EQ(w.frame(), 2);  // no frames after the end
    const std::vector<std::string> want = {"r:begin", "r:step", "r:end", "r:draw",
                                           "r:drawend", "r:gui", "r:roomend", "r:gameend", "r:cleanup"};
    EXPECT_EQ(j.lines, want);
}

TEST(Suspension, KeepListByExactTypeOrByFamily) {
    World w(testing_support::HeadlessOptions());
    w.addRoom({"only"});
    w.start(0);
    auto& parent = w.create<Recorder>(0, 0);
    auto& child = w.create<Child>(0, 0);
    auto& other = w.create<AlarmClock>(0, 0);
    // Exact: the parent type keeps only itself.
    w.suspendAllExcept({TypeOf<Recorder>()});
    EXPECT_FALSE(parent.suspended());
    EXPECT_TRUE(child.suspended());
    EXPECT_TRUE(other.suspended());
    // The Child is a Recorder by family but suspended, so the list holds just the parent.
    EXPECT_EQ(w.all<Recorder>().size(), 1u);
    w.wakeAll();
    // Family: the parent type keeps its children too.
    w.suspendAllExcept({}, {TypeOf<Recorder>()});
    // The second list matches by family, which spares the Child although it is not named;
    // AlarmClock is unrelated to Recorder and stays suspended.
    EXPECT_FALSE(child.suspended());
    EXPECT_TRUE(other.suspended());
    w.wake(TypeOf<AlarmClock>());
    EXPECT_FALSE(other.suspended());
}

// with() visits the instances present when the pass began, so its callback may create and destroy
// freely. The five at x 0 to 40 are visited, including the one that destroys itself on its turn,
// while the newcomer at 99 is not.
TEST(Queries, IterationStaysSafeWhileInstancesComeAndGo) {
    World w(testing_support::HeadlessOptions());
    w.addRoom({"only"});
    w.start(0);
    for (int i = 0; i < 5; ++i) w.create<Recorder>(i * 10, 0);
    int visited = 0;
    w.with<Recorder>([&](Recorder& r) {
        ++visited;
        if (r.x == 0) w.create<Recorder>(99, 0);  // not visited in this pass
        if (r.x == 20) r.destroy();
    });
    EXPECT_EQ(visited, 5);
    // Five, plus the one created, minus the one destroyed.
    EXPECT_EQ(w.count<Recorder>(), 5);
    // The destroyed instance at 20 no longer takes part: 30 is nearest to 31, and the newcomer at
    // 99 is the furthest from 0.
    EXPECT_EQ(w.nearest(31, 0, TypeOf<Recorder>())->x, 30);
    EXPECT_EQ(w.furthest(0, 0, TypeOf<Recorder>())->x, 99);
    EXPECT_EQ(w.first<Recorder>()->x, 0);
}
