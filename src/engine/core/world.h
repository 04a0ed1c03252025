#pragma once
// The world: every instance, the rooms, the frame loop and the services an instance can
// reach (random, clocks, log, input, drawing, sprites, the asynchronous queue).
//
// One frame, in order:
//   1. input edges from the events queued since the last frame
//   2. previous positions recorded (xprevious, yprevious)
//   3. asynchronous results handed out, oldest first, each to the instances subscribed
//      to its kind, in creation order
//   4. begin step, 5. alarms (0..11), 6. step, 7. built-in motion, 8. collisions,
//   9. end step, 10. animation advance (and animation end), then the frame hooks,
//   11. draw (higher depth first; ties by creation order; draw layers such as particle
//       systems take part by their depth), 12. draw end, 13. draw GUI
//   14. end of frame: destroyed instances freed, then a requested room change or restart,
//       then a requested game end.
// Every phase walks the instances that existed when it began: an instance created during
// a phase first takes part in the next phase that begins after its creation (created in
// step, it gets its end step and draw in that same frame). Destroyed and suspended
// instances get no events and are absent from every query.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/async.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/collision.h"
#include "engine/core/handle_table.h"
#include "engine/core/input.h"
#include "engine/core/instance.h"
#include "engine/core/renderer.h"
#include "engine/core/routing.h"
#include "engine/core/sprites.h"
#include "engine/core/view.h"
#include "engine/audio/mixer.h"
#include "engine/data/paths.h"
#include "engine/net/http.h"
#include "engine/net/tcp.h"
#include "engine/text/fonts.h"
#include "engine/text/text.h"

namespace engine {

class World;

struct RoomDef {
    RoomDef(std::string roomName, int w = 1280, int h = 720, Color bg = kBlack,
            std::function<void(World&)> code = nullptr)
        : name(std::move(roomName)), width(w), height(h), background(bg), creationCode(std::move(code)) {}
    std::string name;
    int width = 1280, height = 720;
    Color background = kBlack;
    // Runs after the room's instances are cleared and before the room start events.
    std::function<void(World&)> creationCode;
};

struct WorldOptions {
    bool headless = true;
    int windowWidth = 1280, windowHeight = 720;
    std::uint64_t seed = 1;
    // The user data folder; empty: the default one. Either is checked (ChooseDataFolder) with
    // the files the game cannot do without reading.
    std::filesystem::path dataDir;
    std::vector<std::string> mustRead;
    std::filesystem::path assetDir;
    std::string title = "Game";
    bool vsync = true;
    // Headless runs use the virtual clock unless told otherwise.
    bool realClock = false;
    bool echoLog = false;
    // Loads the game's art and sound from assetDir at start (tests of the engine skip it).
    bool loadAssets = false;
    // How much larger than its room size art is rasterised; 0: from the window, its width
    // over designWidth in half steps from 1 to 3 (a full-screen window on a large display
    // stays sharp; a small window keeps small textures). It follows the window once a new
    // size has held for kArtScaleSettleFrames.
    double artScale = 1;
    int designWidth = 1280;
};

// Something drawn in depth order with the instances that is not an instance itself.
class DrawLayer {
public:
    virtual ~DrawLayer() = default;
    virtual double layerDepth() const = 0;
    virtual void drawLayer() = 0;
};

class World {
public:
    explicit World(WorldOptions options);
    virtual ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    const WorldOptions& options() const { return options_; }
    bool headless() const { return options_.headless; }

    // --- rooms ---
    int addRoom(RoomDef room);
    int findRoom(const std::string& name) const;
    const RoomDef& roomDef(int index) const { return rooms_.at(index); }
    int roomCount() const { return static_cast<int>(rooms_.size()); }
    int room() const { return room_; }
    const std::string& roomName() const;
    int roomWidth() const;
    int roomHeight() const;
    // Asked during a frame, the change happens at the end of that frame.
    void gotoRoom(int index);
    void gotoRoom(const std::string& name);
    void restartRoom();
    bool roomChangePending() const { return pendingRoom_ >= 0; }
    // Enters the first room at once (its creation code and room start run now).
    void start(int room = 0);

    // The game ends at the end of this frame (game end events, then clean-up of all).
    void endGame();
    bool ended() const { return ended_; }

    // --- frames ---
    void step(int frames = 1);
    std::int64_t frame() const { return frame_; }
    // Window builds: pumps SDL events into input; false when the window asked to close.
    bool pumpEvents();
    // Window builds: runs frames at 60 per second until the game ends or the window closes.
    void run();

    // --- instances ---
    template <class T>
    T& create(double x, double y) {
        return static_cast<T&>(createInstance(new T(), x, y));
    }
    Instance* create(TypeRef type, double x, double y);
    void destroy(Instance& inst);
    void destroy(Handle h);

    bool exists(Handle h) const { return get(h) != nullptr; }
    bool exists(TypeRef type) const { return first(type) != nullptr; }
    // The instance behind a handle, or null when it is gone or suspended.
    Instance* get(Handle h) const;
    template <class T>
    T* get(Handle h) const {
        Instance* i = get(h);
        return i && i->isA(TypeOf<T>()) ? static_cast<T*>(i) : nullptr;
    }
    // Even a suspended instance (the pause code needs to see them).
    Instance* getAny(Handle h) const;

    // Queries by family (the type and every type derived from it), in creation order.
    std::vector<Instance*> all(TypeRef type) const;
    // The same into the caller's buffer (cleared first), which keeps its memory.
    void all(TypeRef type, std::vector<Instance*>& out) const;
    template <class T>
    std::vector<T*> all() const {
        std::vector<T*> out;
        for (Instance* i : all(TypeOf<T>())) out.push_back(static_cast<T*>(i));
        return out;
    }
    int count(TypeRef type) const;
    template <class T>
    int count() const { return count(TypeOf<T>()); }
    Instance* first(TypeRef type) const;
    template <class T>
    T* first() const { return static_cast<T*>(first(TypeOf<T>())); }
    // The first of the family even when suspended (the pause screen reads the paused fight).
    Instance* firstAny(TypeRef type) const;
    template <class T>
    T* firstAny() const { return static_cast<T*>(firstAny(TypeOf<T>())); }
    Instance* nearest(double x, double y, TypeRef type) const;
    Instance* furthest(double x, double y, TypeRef type) const;
    // Runs fn for each instance of the family, safe while instances come and go.
    template <class T, class F>
    void with(F&& fn) {
        for (Instance* i : all(TypeOf<T>()))
            if (i->live()) fn(static_cast<T&>(*i));
    }
    // Every live instance (awake or not) in creation order, for tools and reports.
    std::vector<Instance*> everything() const;

    // --- suspension ---
    // Suspends every instance except those whose own type is in `exact` or whose family
    // is in `family`.
    void suspendAllExcept(std::initializer_list<TypeRef> exact, std::initializer_list<TypeRef> family = {});
    void suspendAllExcept(const std::vector<TypeRef>& exact, const std::vector<TypeRef>& family);
    void suspend(Instance& inst);
    void wakeAll();
    void wake(TypeRef family);
    void wake(Instance& inst);

    // --- collisions ---
    // Registers a collision handler for a pair of object types: handler(Self&, Other&) (a
    // function, a lambda, or a member of Self taking Other&) runs every frame an instance
    // of Self or a child overlaps one of Other or a child. For one pair of instances the
    // handlers run in registration order; a handler of a nearer ancestor of the instance's
    // type for the same Other overrides a farther one. The first registration of a pair
    // stands (registering it again, e.g. from every create event, does nothing).
    //   w.onCollision<Player, EnemyStrike>(&PlayerTouchesStrike);
    //   w.onCollision<Player, Firework>(&Player::touchRocket);
    template <class Self, class Other, class F>
    void onCollision(F handler) {
        collisionRoutes_.add(TypeOf<Self>(), TypeOf<Other>(), [h = std::move(handler)](Instance& a, Instance& b) {
            std::invoke(h, static_cast<Self&>(a), static_cast<Other&>(b));
        });
    }
    Obb boxOf(const Instance& inst) const;
    Obb boxAt(const Instance& inst, double x, double y) const;
    bool hasMask(const Instance& inst) const;
    // Queries go through a grid kept up to date as instances move. They see where every
    // instance stands now, with one exception: an instance moved by another one's handler
    // (not its own, not a collision partner's) is seen there from the next phase of the
    // frame on. The first match is the oldest instance; lists are in creation order and
    // go into the caller's buffer (cleared first), returning the count.
    bool placeMeeting(const Instance& self, double x, double y, TypeRef target) const;
    Instance* instancePlace(const Instance& self, double x, double y, TypeRef target) const;
    int instancePlaceList(const Instance& self, double x, double y, TypeRef target,
                          std::vector<Instance*>& out) const;
    // The same into a new vector, for code that asks rarely.
    std::vector<Instance*> instancePlaceList(const Instance& self, double x, double y, TypeRef target) const {
        std::vector<Instance*> out;
        instancePlaceList(self, x, y, target, out);
        return out;
    }
    Instance* collisionPoint(double x, double y, TypeRef target, const Instance* notMe = nullptr) const;
    int collisionPointList(double x, double y, TypeRef target, std::vector<Instance*>& out,
                           const Instance* notMe = nullptr) const;
    Instance* collisionRectangle(double x1, double y1, double x2, double y2, TypeRef target,
                                 const Instance* notMe = nullptr) const;
    int collisionRectangleList(double x1, double y1, double x2, double y2, TypeRef target,
                               std::vector<Instance*>& out, const Instance* notMe = nullptr) const;
    Instance* collisionLine(double x1, double y1, double x2, double y2, TypeRef target,
                            const Instance* notMe = nullptr) const;
    int collisionLineList(double x1, double y1, double x2, double y2, TypeRef target, std::vector<Instance*>& out,
                          const Instance* notMe = nullptr) const;
    Instance* collisionCircle(double x, double y, double r, TypeRef target, const Instance* notMe = nullptr) const;
    int collisionCircleList(double x, double y, double r, TypeRef target, std::vector<Instance*>& out,
                            const Instance* notMe = nullptr) const;

    // --- pointer positions in room coordinates (through the view) ---
    double mouseRoomX() const { return view_.toRoomX(input_.mouseX()); }
    double mouseRoomY() const { return view_.toRoomY(input_.mouseY()); }
    double touchRoomX(int device) const { return view_.toRoomX(input_.touchX(device)); }
    double touchRoomY(int device) const { return view_.toRoomY(input_.touchY(device)); }
    // Mouse position on the GUI layer.
    double mouseGuiX() const { return input_.mouseX() / view_.guiScaleX(); }
    double mouseGuiY() const { return input_.mouseY() / view_.guiScaleY(); }

    // --- events on demand ---
    void userEvent(Instance& inst, int number);

    // Work that runs every frame, for engine parts that are not instances (particle systems)
    // and for what must act before any instance's event (a modal layer that swallows the
    // frame's input). Returns an id for removal.
    enum class HookAt : std::uint8_t {
        BeforeDraw,  // after the animation advance
        FrameStart,  // after the frame's input is applied, before any instance's event
    };
    int addFrameHook(std::function<void()> fn, HookAt at = HookAt::BeforeDraw);
    void removeFrameHook(int id);

    // --- drawing ---
    // Downloads a PNG strip and makes it a sprite. The answer arrives as an asynchronous
    // event of kind AsyncKind::Image with {"id", "status" (0 done, -1 failed), "sprite" (index or
    // -1), "url"} in place of the HTTP answer. Returns the request id.
    int loadImageFromUrl(const std::string& url, const std::string& name, int frames = 1, int xorigin = 0,
                         int yorigin = 0);

    // Text at a point of the current layer (room in draw events, GUI in the GUI draw);
    // the style's scales are in that layer's pixels.
    void drawText(double x, double y, std::string_view text, TextStyle style);
    TextSize measureText(std::string_view text, const TextStyle& style) { return text_.measure(style, text); }
    void addDrawLayer(DrawLayer* layer);
    void removeDrawLayer(DrawLayer* layer);
    // A layer drawn on the GUI layer after everything else (a screen that covers the game);
    // null for none.
    void setOverlay(DrawLayer* layer) { overlay_ = layer; }
    DrawLayer* overlay() const { return overlay_; }
    // The room's backdrop picture, drawn first (stretched over the room when asked).
    void setBackdrop(int sprite, double x = 0, double y = 0, bool stretch = false);
    int backdrop() const { return backdropSprite_; }
    void setBackgroundColor(Color c) { background_ = c; }

    // --- services ---
    Random& random() { return random_; }
    Clock& clock() { return *clock_; }
    DebugLog& log() { return log_; }
    Input& input() { return input_; }
    View& view() { return view_; }
    const View& view() const { return view_; }
    Renderer& renderer() { return renderer_; }
    Sprites& sprites() { return sprites_; }
    const Sprites& sprites() const { return sprites_; }
    AsyncQueue& async() { return async_; }
    Files& files() { return *files_; }
    Mixer& mixer() { return *mixer_; }
    double artScale() const { return artScale_; }
    static constexpr int kArtScaleSettleFrames = 20;
    Http& http() { return http_; }
    Network& network() { return network_; }
    FontLibrary& fonts() { return fonts_; }
    TextRenderer& text() { return text_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    // The folder's notice when progress goes elsewhere than asked (or nowhere); "" otherwise.
    const DataFolder& dataFolder() const { return dataFolder_; }
    const std::filesystem::path& assetDir() const { return assetDir_; }

    // Timings of the last frames, for reports and benchmarks (microseconds).
    std::int64_t lastUpdateMicros() const { return lastUpdateUs_; }
    std::int64_t lastDrawMicros() const { return lastDrawUs_; }
    // The same as time the game's thread ran (other processes' turns on the core left out).
    std::int64_t lastUpdateCpuMicros() const { return lastUpdateCpuUs_; }
    std::int64_t lastDrawCpuMicros() const { return lastDrawCpuUs_; }
    // Turns drawing off (benchmarks of the update alone).
    void setDrawing(bool on) { drawing_ = on; }

    // Instance::subscribe and unsubscribe land here.
    void subscribe(Instance& inst, AsyncKind kind, std::function<void(const AsyncEvent&)> fn);
    void unsubscribe(Instance& inst, AsyncKind kind);
    // How many instances are subscribed to a kind (tests and reports).
    int subscriberCount(AsyncKind kind) const;

protected:
    // Hooks for the game built on the world.
    virtual void onFrameEnd() {}

private:
    // The family's first instance (by creation) that `keep` accepts.
    template <class Pred>
    Instance* firstWhere(TypeRef type, Pred&& keep) const;
    void loadAssets();
    Instance& createInstance(Instance* raw, double x, double y);
    void registerType(TypeRef t);
    const std::vector<TypeRef>& familyOf(TypeRef t) const;
    std::vector<Instance*> snapshot() const;
    void runCollisions();
    void deliverAsync();
    void advanceAnimation(Instance& inst);
    void drawFrame();
    void endFrame();
    void changeRoom(int index);
    void finishGame();
    void freeDestroyed();
    template <class Pred>
    Instance* firstMatching(const Aabb& area, TypeRef target, const Instance* notMe, Pred&& pred) const;
    template <class Pred>
    int allMatching(const Aabb& area, TypeRef target, const Instance* notMe, std::vector<Instance*>& out,
                    Pred&& pred) const;

    // Phases: every walk over the instances is one. Queries use them to know which
    // instances may have moved since the grid last saw them.
    static constexpr std::size_t kNoCursor = ~std::size_t{0};
    struct PhaseState {
        bool inPhase = false;
        std::size_t walkSize = 0;  // instances when the phase began; later ones are new
        std::size_t cursor = kNoCursor;  // index of the instance whose handler runs, in walks by index
        Instance* current = nullptr;     // the instance whose handler runs
    };
    PhaseState beginPhase();
    void endPhase(const PhaseState& outer) { phaseState_ = outer; }
    // Runs fn for every live instance that existed when the walk began, in creation order.
    template <class F>
    void walk(F&& fn) {
        const PhaseState outer = beginPhase();
        const std::size_t n = phaseState_.walkSize;
        for (std::size_t k = 0; k < n; ++k) {
            Instance* i = instances_[k].get();
            if (!i->live()) continue;
            phaseState_.cursor = k;
            phaseState_.current = i;
            fn(*i);
        }
        endPhase(outer);
    }
    void setCurrent(Instance* i) {
        phaseState_.cursor = kNoCursor;
        phaseState_.current = i;
    }

    // The query records: each instance's box and what it was made from.
    // Queries read these alone, never the instances, so that a query near many
    // instances touches one dense array.
    struct Collider {
        Instance* inst = nullptr;
        TypeRef type = nullptr;
        std::uint64_t serial = 0;
        int typeSlot = -1;
        bool live = false;    // inst->live(), kept by destroy, suspend and wake
        bool masked = false;  // has a mask: in the grid while live
        Obb box;
        double offX = 0, offY = 0, ex = 0, ey = 0;  // box centre from the position, half extents
        double x = 0, y = 0, xscale = 0, yscale = 0, angle = 0;  // what the box was made from
        int sprite = -1, mask = -1;
        std::uint64_t spriteRevision = 0;
        // A little wider than the box: the exact tests count points a hair outside as in.
        Aabb bounds() const {
            constexpr double kPad = 1e-6;
            return {box.cx - ex - kPad, box.cy - ey - kPad, box.cx + ex + kPad, box.cy + ey + kPad};
        }
    };
    // What the grid keeps of each live collider, beside its box: all a query tests.
    struct Shape {
        Obb box;
        std::uint64_t serial = 0;
        TypeRef type = nullptr;
        int typeSlot = -1;
        Instance* inst = nullptr;
    };
    Shape shapeOf(const Collider& c) const { return {c.box, c.serial, c.type, c.typeSlot, c.inst}; }
    void mirrorLive(const Instance& inst);
    const Collider* sameShape(const Instance& inst) const;
    bool maskOf(const Instance& inst) const;
    Obb makeBox(const Instance& inst, double x, double y) const;
    bool collisionsRunning_ = false;
    static constexpr std::size_t kMaxLoose = 32;  // grid items out of cell order before it is put in order
    void prepareQueries() const;
    void syncCollider(Instance& inst) const;
    void syncAllColliders() const;
    Aabb queryArea() const;

    WorldOptions options_;
    DebugLog log_;
    Random random_;
    std::unique_ptr<Clock> clock_;
    Input input_;
    View view_;
    Sprites sprites_;
    Renderer renderer_;
    AsyncQueue async_;
    DrawLayer* overlay_ = nullptr;
    std::filesystem::path dataDir_, assetDir_;
    DataFolder dataFolder_;
    std::unique_ptr<Files> files_;
    std::unique_ptr<Mixer> mixer_;
    double artScale_ = 1;
    int artScaleSettle_ = 0;  // frames the window has wanted another art scale
    // A list query's finds before they are put in order.
    mutable std::vector<std::pair<std::uint64_t, Instance*>> queryFinds_;
    double artScaleFor(int portWidth) const;
    void followWindowArtScale();
    Http http_;
    Network network_;
    FontLibrary fonts_;
    TextRenderer text_;  // after the renderer: its textures go first

    std::vector<RoomDef> rooms_;
    int room_ = -1;
    int pendingRoom_ = -1;
    bool endRequested_ = false;
    bool ended_ = false;
    std::int64_t frame_ = 0;

    std::vector<std::unique_ptr<Instance>> instances_;  // creation order
    HandleTable byId_;
    std::unordered_map<TypeRef, std::vector<Instance*>> byType_;  // exact type, creation order
    std::vector<TypeRef> knownTypes_;  // index: the type's slot
    std::unordered_map<TypeRef, int> typeSlots_;
    mutable std::unordered_map<TypeRef, std::vector<TypeRef>> familyCache_;
    std::uint64_t nextId_ = 1;
    bool anyDestroyed_ = false;

    struct ImageRequest {
        std::string name;
        int frames, xorigin, yorigin;
    };
    std::unordered_map<int, ImageRequest> imageRequests_;
    AsyncEvent imageAnswer(AsyncEvent http);
    struct FrameHook {
        int id;
        std::function<void()> fn;
        HookAt at;
    };
    // Owned one by one: a hook that adds or removes hooks must not move the one running.
    std::vector<std::unique_ptr<FrameHook>> frameHooks_;
    std::vector<std::unique_ptr<FrameHook>> retiredHooks_;  // removed while the hooks ran
    bool walkingHooks_ = false;
    void runFrameHooks(HookAt at);
    int nextHookId_ = 1;
    std::vector<DrawLayer*> layers_;
    int backdropSprite_ = -1;
    double backdropX_ = 0, backdropY_ = 0;
    bool backdropStretch_ = false;
    Color background_ = kBlack;
    bool drawing_ = true;

    CollisionRoutes collisionRoutes_;
    std::vector<const CollisionFn*> handlersNow_;
    struct CollisionPair {
        std::uint64_t self, other;  // serials: the order events go out in
        int selfId, otherId;        // query records
    };
    std::vector<CollisionPair> collisionPairs_, pairScratch_;
    static void SortPairs(std::vector<CollisionPair>& pairs, std::vector<CollisionPair>& scratch);

    PhaseState phaseState_;
    std::uint64_t phase_ = 0;
    mutable std::uint64_t syncedPhase_ = ~std::uint64_t{0};
    mutable std::size_t syncedUpTo_ = 0;
    mutable std::vector<Collider> colliders_;
    mutable std::vector<int> freeColliders_;
    mutable QueryGrid<Shape> queryGrid_;

    struct DrawItem {
        double depth;
        std::uint64_t order;
        Instance* inst;
        DrawLayer* layer;
    };
    std::vector<DrawItem> drawItems_;

    struct Subscription {
        Instance* inst;
        std::function<void(const AsyncEvent&)> fn;
        bool active = true;
    };
    // Per kind, in creation order of the instances. Shared so that a delivery in progress
    // keeps a handler alive that its own instance replaces or drops.
    std::array<std::vector<std::shared_ptr<Subscription>>, kAsyncKindCount> subscribers_;

    std::int64_t lastUpdateUs_ = 0, lastDrawUs_ = 0, lastUpdateCpuUs_ = 0, lastDrawCpuUs_ = 0;
};

}  // namespace engine
