/*
 * Runs the simulation: it owns the instances, rooms, sprites, input, sound and renderer, and moves
 * them all forward one fixed frame at a time. Each frame passes through events, motion,
 * collisions, animation and drawing, and only at its end are destroyed instances freed and a
 * requested room change or game end carried out. Handlers may therefore create, destroy or ask for
 * another room at any point, since pointers taken during the frame stay valid until then.
 * Instances sit in creation order in one owning list, with raw-pointer indexes by id and by type
 * beside it. Spatial queries read a grid of cached boxes, brought up to date lazily once per phase
 * and then only for the instances whose handlers have run.
 */
#include "engine/core/world.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <functional>

#include <time.h>

#include "engine/core/math.h"
#include "engine/core/sprite_loader.h"

namespace engine {

namespace {
// A steady clock cannot jump when the system time is set, so differences between two readings are
// real durations. The value has no meaning as a date.
std::int64_t NowMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}
// Time this thread ran: on a shared machine, a frame's own cost without the time other
// processes took the core from it.
std::int64_t ThreadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000 + t.tv_nsec / 1000;
}
}  // namespace

World::World(WorldOptions options)
    : options_(std::move(options)),
      random_(options_.seed),
      sprites_(log_),
      renderer_(log_, sprites_, view_),
      http_(async_, log_),
      network_(async_, log_),
      fonts_(log_),
      text_(fonts_, log_) {
    // The echo setting comes first so that whatever the rest of the constructor logs already obeys
    // it.
    log_.setEcho(options_.echoLog);
    // Only a headless run that did not ask for real time gets the virtual clock; a window always
    // runs on real time.
    if (options_.headless && !options_.realClock)
        clock_ = std::make_unique<VirtualClock>();
    else
        clock_ = std::make_unique<RealClock>();
    dataFolder_ = ChooseDataFolder(options_.dataDir, EnvironmentDataSources(), options_.mustRead);
    dataDir_ = dataFolder_.folder;
    if (const std::string notice = dataFolder_.notice(); !notice.empty()) {
        // Once, where the player who started the game from a terminal sees it.
        log_.line("files: " + notice);
        std::fprintf(stderr, "%s\n", notice.c_str());
    }
    files_ = std::make_unique<Files>(dataDir_, log_);
    // Headless runs record what would be heard; a window build opens the sound device.
    mixer_ = options_.headless ? std::make_unique<RecordingMixer>(log_) : OpenMixer(log_, true);
    assetDir_ = options_.assetDir.empty() ? std::filesystem::path(BB_ASSET_DIR) : options_.assetDir;

    // A video start that fails is logged and not fatal: the constructor goes on, and a renderer
    // that will not open either leaves a world that runs without drawing.
    if (!options_.headless) {
        // Reference-counted by SDL, so several worlds can come and go.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
            log_.line(std::string("SDL: cannot start video: ") + SDL_GetError());
    }
    // The requested size fills in the view before the renderer opens, because the renderer was
    // given a reference to this view. Afterwards only the port takes the size really obtained,
    // while the view and GUI keep the requested one. Asking for 1280 and getting a port 2560 wide
    // thus gives a scaleX of 2, and room coordinates do not change.
    view_.portW = options_.windowWidth;
    view_.portH = options_.windowHeight;
    view_.w = view_.guiW = options_.windowWidth;
    view_.h = view_.guiH = options_.windowHeight;
    if (!renderer_.open(options_.headless, options_.windowWidth, options_.windowHeight, options_.title,
                        options_.vsync))
        log_.line("renderer: running without drawing");
    view_.portW = renderer_.portWidth();
    view_.portH = renderer_.portHeight();
    input_.setWindowSize(view_.portW, view_.portH);
    if (!options_.headless) input_.openControllers();
    // Text is drawn through the same SDL renderer, so what it keeps for that renderer has to go
    // when the renderer is lost. The lambda captures this, which ties the callback to the world's
    // lifetime.
    renderer_.onRendererLost([this](SDL_Renderer* r) { text_.releaseRenderer(r); });
    // Loading comes last because it needs the port width of the opened renderer, the mixer and the
    // asset folder, all set up above.
    if (options_.loadAssets) loadAssets();
}

void World::loadAssets() {
    // A positive option fixes the scale for good; zero or less derives it from the port width here
    // and lets followWindowArtScale change it later.
    artScale_ = options_.artScale > 0 ? options_.artScale : artScaleFor(renderer_.portWidth());
    LoadSpriteManifests(sprites_, assetDir_ / "sprites", artScale_, log_, SpriteLoad::Deferred);
    mixer_->load(assetDir_ / "sounds" / "recipes.json");
}

World::~World() {
    // Instances may still reach the world in their destructors: free them first.
    instances_.clear();
    // Both indexes hold raw pointers to instances that no longer exist, so they are emptied
    // straight after the owning list.
    byId_.clear();
    byType_.clear();
    input_.closeControllers();
    // The text cache must let go while the SDL renderer still exists; closing the renderer first
    // would leave it holding a dead pointer.
    text_.releaseRenderer(renderer_.sdl());
    renderer_.close();
    if (!options_.headless) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

// --- rooms ---

int World::addRoom(RoomDef room) {
    // Rooms are only appended, so an index handed out here keeps naming the same room. References
    // into the list, such as the one roomName returns, may not survive another addRoom.
    rooms_.push_back(std::move(room));
    return static_cast<int>(rooms_.size()) - 1;
}

// Names are not checked for duplicates when rooms are added; of two rooms with the same name, the
// one added first is found.
int World::findRoom(const std::string& name) const {
    for (int i = 0; i < roomCount(); ++i)
        if (rooms_[i].name == name) return i;
    return -1;
}

const std::string& World::roomName() const {
    static const std::string kNone;  // immutable
    return room_ >= 0 ? rooms_[room_].name : kNone;
}

// Before the first room starts, the window's size stands in for the room's, so queryArea and the
// backdrop have sensible dimensions from the beginning.
int World::roomWidth() const { return room_ >= 0 ? rooms_[room_].width : options_.windowWidth; }
int World::roomHeight() const { return room_ >= 0 ? rooms_[room_].height : options_.windowHeight; }

// Only records the request; the change happens in endFrame, so the handlers still to run this
// frame see the old room. A later request replaces an earlier one, and an invalid index leaves an
// earlier request standing.
void World::gotoRoom(int index) {
    if (index < 0 || index >= roomCount()) {
        log_.line("gotoRoom: no room " + std::to_string(index));
        return;
    }
    pendingRoom_ = index;
}

void World::gotoRoom(const std::string& name) {
    const int index = findRoom(name);
    if (index < 0) {
        log_.line("gotoRoom: no room named " + name);
        return;
    }
    pendingRoom_ = index;
}

void World::restartRoom() {
    if (room_ >= 0) pendingRoom_ = room_;
}

// Unlike gotoRoom, this changes the room at once and frees destroyed instances on the way. It
// belongs before the frames begin, not inside a handler, whose own instance could be freed under
// it.
void World::start(int room) {
    if (room < 0 || room >= roomCount()) {
        log_.line("start: no room " + std::to_string(room));
        return;
    }
    changeRoom(room);
}

void World::endGame() { endRequested_ = true; }

void World::changeRoom(int index) {
    // The request is cleared before any handler runs. A gotoRoom called from a room end, the
    // creation code or a room start therefore survives, and takes effect at the end of the next
    // frame to finish.
    pendingRoom_ = -1;
    if (room_ >= 0) walk([](Instance& i) { i.onRoomEnd(); });
    // The room's own instances go with clean-up but no destroy event.
    for (Instance* i : snapshot()) {
        // Persistent instances carry over into the next room, suspended or not. The others are
        // flagged before onCleanUp runs, so a destroy() called on one from there returns at once
        // and fires no event.
        if (i->persistent || i->destroyed_) continue;
        i->destroyed_ = true;
        mirrorLive(*i);
        anyDestroyed_ = true;
        i->onCleanUp();
    }
    // The old instances are freed while room_ still names the old room, and before the creation
    // code makes new ones. Instances made by that code are thus present when the room start events
    // go out.
    freeDestroyed();
    room_ = index;
    background_ = rooms_[index].background;
    // The backdrop is reset before the creation code runs so that this code can set one of its
    // own; the other way round it would be wiped.
    backdropSprite_ = -1;
    if (rooms_[index].creationCode) rooms_[index].creationCode(*this);
    walk([](Instance& i) { i.onRoomStart(); });
}

void World::finishGame() {
    // Ending the game ends its room too: what a room end does (saving, accounting) must
    // not be lost when the player closes the window.
    if (room_ >= 0) walk([](Instance& i) { i.onRoomEnd(); });
    walk([](Instance& i) { i.onGameEnd(); });
    // In contrast to a room change, persistent instances go too. They get a clean-up but no
    // destroy event, like those of a room that ends.
    for (Instance* i : snapshot()) {
        if (i->destroyed_) continue;
        i->destroyed_ = true;
        mirrorLive(*i);
        anyDestroyed_ = true;
        i->onCleanUp();
    }
    freeDestroyed();
    ended_ = true;
}

// --- frames ---

void World::step(int frames) {
    // The ended_ test lets a batch of frames stop early once finishGame has run.
    for (int n = 0; n < frames && !ended_; ++n) {
        // Two clocks are read side by side: elapsed time and this thread's processor time. The
        // update part runs from here to the BeforeDraw hooks, the draw part includes the mixer,
        // and endFrame, with its room changes, is in neither.
        const std::int64_t t0 = NowMicros(), c0 = ThreadCpuMicros();
        input_.beginFrame();
        runFrameHooks(HookAt::FrameStart);
        network_.poll();

        // The previous position is taken before the first event of the frame, so it covers
        // movement by handlers as well as by applyMotion. Instances that are not live are skipped
        // and keep the old values.
        for (const auto& p : instances_) {
            if (!p->live()) continue;
            p->xprevious = p->x;
            p->yprevious = p->y;
        }
        deliverAsync();

        walk([](Instance& i) { i.onBeginStep(); });

        walk([](Instance& i) {
            // An alarm set to 2 becomes 1 in the next pass and fires in the one after; -1 means
            // off. The live() test in the loop stops the remaining alarms when one of them
            // destroys or suspends its own instance.
            for (int a = 0; a < kAlarmCount && i.live(); ++a) {
                if (i.alarm[a] < 0) continue;
                if (i.alarm[a] == 0) {  // 0 switches the alarm off without firing
                    i.alarm[a] = -1;
                    continue;
                }
                if (--i.alarm[a] == 0) {
                    // The slot is switched off before the handler is called. Doing it afterwards
                    // would erase the value a handler sets to re-arm its own alarm.
                    i.alarm[a] = -1;
                    i.onAlarm(a);  // may re-arm itself
                }
            }
        });

        walk([](Instance& i) { i.onStep(); });

        ++phase_;  // everything may move: queries look again
        for (const auto& p : instances_)
            if (p->live()) p->applyMotion();

        runCollisions();

        walk([](Instance& i) { i.onEndStep(); });

        walk([this](Instance& i) { advanceAnimation(i); });
        runFrameHooks(HookAt::BeforeDraw);

        const std::int64_t t1 = NowMicros(), c1 = ThreadCpuMicros();
        if (drawing_) drawFrame();
        mixer_->update(clock_->millis());
        const std::int64_t t2 = NowMicros(), c2 = ThreadCpuMicros();
        lastUpdateUs_ = t1 - t0;
        lastDrawUs_ = t2 - t1;
        lastUpdateCpuUs_ = c1 - c0;
        lastDrawCpuUs_ = c2 - c1;

        endFrame();
    }
}

// Moves the frame position by the instance's speed times the sprite's own and wraps it into 0 up
// to, not including, n. With 4 frames, 3.75 plus 0.5 gives 4.25, which wraps to 0.25 and reports
// an animation end. Playing backwards, -0.25 wraps to 3.75 and reports one too.
void World::advanceAnimation(Instance& inst) {
    const int n = sprites_.frameCount(inst.sprite);
    if (n <= 0 || inst.imageSpeed == 0) return;
    const SpriteInfo* info = sprites_.info(inst.sprite);
    inst.imageIndex += inst.imageSpeed * (info ? info->speed : 1.0);
    if (inst.imageIndex >= n) {
        inst.imageIndex = std::fmod(inst.imageIndex, n);
        inst.onAnimationEnd();
    } else if (inst.imageIndex < 0) {
        inst.imageIndex = std::fmod(inst.imageIndex, n) + n;
        // Adding n can land exactly on n: with 4 frames, -4 has remainder 0 and gives 4, and a
        // tiny negative value rounds up to 4. That would be one past the last frame.
        if (inst.imageIndex >= n) inst.imageIndex = 0;
        inst.onAnimationEnd();
    }
}

// Rounds the ratio of port to design width down to a half step, between 1 and 3. For a design 1280
// wide, a port of 1920 gives 1.5, one of 1700 (about 1.33) gives 1, and anything from 3840 up
// gives 3. The coarse steps keep small changes of size from rasterising the art again.
double World::artScaleFor(int portWidth) const {
    const double wanted = options_.designWidth > 0 ? static_cast<double>(portWidth) / options_.designWidth : 1;
    return std::clamp(std::floor(wanted * 2) / 2, 1.0, 3.0);
}

void World::followWindowArtScale() {
    if (options_.artScale > 0 || !options_.loadAssets) return;
    const double wanted = artScaleFor(renderer_.portWidth());
    if (wanted == artScale_) {
        // Coming back to the current scale starts the count afresh, so a brief excursion to
        // another size costs nothing.
        artScaleSettle_ = 0;
        return;
    }
    // A window being dragged larger passes many sizes: rasterise once it rests.
    if (++artScaleSettle_ < kArtScaleSettleFrames) return;
    artScaleSettle_ = 0;
    char line[96];
    std::snprintf(line, sizeof line, "art scale %g -> %g for a window %d px wide", artScale_, wanted,
                  renderer_.portWidth());
    log_.line(line);
    artScale_ = wanted;
    sprites_.setRasterScale(wanted);
}

void World::drawFrame() {
    renderer_.beginFrame(background_);
    followWindowArtScale();
    if (backdropSprite_ >= 0) {
        if (backdropStretch_)
            renderer_.drawSpriteStretched(backdropSprite_, 0, backdropX_, backdropY_, roomWidth(), roomHeight());
        else {
            const SpriteInfo* info = sprites_.info(backdropSprite_);
            renderer_.drawSprite(backdropSprite_, 0, backdropX_ + (info ? info->xorigin : 0),
                                 backdropY_ + (info ? info->yorigin : 0));
        }
    }

    // The list is a member so that its memory is reused from frame to frame. It holds plain
    // pointers, which stay valid through all the passes because destroyed instances are freed only
    // in endFrame.
    std::vector<DrawItem>& items = drawItems_;
    items.clear();
    for (const auto& p : instances_) {
        Instance* i = p.get();
        if (i->live() && i->visible) items.push_back({i->depth, i->serial(), i, nullptr});
    }
    // Layers draw after the instances that share their depth.
    std::uint64_t layerOrder = ~std::uint64_t{0} - layers_.size();
    for (DrawLayer* l : layers_) items.push_back({l->layerDepth(), layerOrder++, nullptr, l});
    // Greater depth is drawn first and so ends up further back; at equal depth the older instance
    // is drawn first.
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.order < b.order;
    });

    // Each pass is a phase; a layer removed by a draw event is not drawn any more.
    const std::size_t n = items.size();
    PhaseState outer = beginPhase();
    for (std::size_t k = 0; k < n; ++k) {
        // Every pass tests again whether an instance is live and visible, since a draw event
        // earlier in the list may have destroyed, suspended or hidden it.
        const DrawItem it = items[k];
        if (it.layer) {
            if (std::find(layers_.begin(), layers_.end(), it.layer) != layers_.end()) it.layer->drawLayer();
        } else if (it.inst->live() && it.inst->visible) {
            setCurrent(it.inst);
            it.inst->onDraw();
        }
    }
    endPhase(outer);
    outer = beginPhase();
    for (std::size_t k = 0; k < n; ++k) {
        Instance* i = items[k].inst;
        if (!i || !i->live() || !i->visible) continue;
        setCurrent(i);
        i->onDrawEnd();
    }
    endPhase(outer);
    renderer_.setGuiMode(true);
    outer = beginPhase();
    for (std::size_t k = 0; k < n; ++k) {
        Instance* i = items[k].inst;
        if (!i || !i->live() || !i->visible) continue;
        setCurrent(i);
        i->onDrawGui();
    }
    endPhase(outer);
    // The overlay comes after all the GUI events and still in GUI mode, so it covers everything
    // and uses GUI coordinates.
    if (overlay_) overlay_->drawLayer();
    renderer_.setGuiMode(false);
    renderer_.present();
}

void World::endFrame() {
    // The order matters. Instances destroyed during the frame are gone before the old room's end
    // events go out, and if a room change and the end of the game were both asked for, the new
    // room is entered first and then receives its own room end and game end.
    freeDestroyed();
    if (pendingRoom_ >= 0) changeRoom(pendingRoom_);
    if (endRequested_) finishGame();
    clock_->frameDone();
    ++frame_;
    onFrameEnd();
}

bool World::pumpEvents() {
    SDL_Event e;
    bool open = true;
    input_.setWindowSize(renderer_.portWidth(), renderer_.portHeight());
    while (SDL_PollEvent(&e)) {
        // A quit request does not stop the loop: the events queued behind it still reach the
        // input.
        if (e.type == SDL_QUIT) open = false;
        input_.handleSdlEvent(e);
    }
    return open;
}

void World::run() {
    // Integer division makes a frame 16666 microseconds.
    constexpr std::int64_t kFrameUs = 1000000 / 60;
    std::int64_t next = NowMicros();
    while (!ended_) {
        if (!pumpEvents()) {
            // endGame only sets a flag, so one more frame has to run for endFrame to reach
            // finishGame and its room end and game end events.
            endGame();
            step(1);
            break;
        }
        const std::int64_t now = NowMicros();
        if (now >= next) {
            step(1);
            // The target moves by a fixed amount instead of being reset to now, so small delays
            // are made up: a loop 50 ms behind runs about three frames without sleeping. Events
            // are still pumped before each one.
            next += kFrameUs;
            // After a long stall, do not try to catch up in a burst.
            if (now - next > 250000) next = now;
        } else {
            // Rounding down to whole milliseconds avoids sleeping past the target; the minimum of
            // 1 keeps the last fraction of a millisecond from becoming a busy loop.
            SDL_Delay(static_cast<Uint32>(std::max<std::int64_t>(1, (next - now) / 1000)));
        }
    }
}

// --- instances ---

void World::registerType(TypeRef t) {
    // Gives each type a dense slot number in order of first appearance, which the collision routes
    // use for lookups. The family cache is dropped because the new type may belong to a family
    // already listed there.
    if (byType_.count(t)) return;
    byType_[t];
    typeSlots_[t] = static_cast<int>(knownTypes_.size());
    knownTypes_.push_back(t);
    familyCache_.clear();
}

// Lists the registered types that are t or derive from it, worked out once and then cached. The
// reference is good only until registerType meets a new type, so do not hold it across code that
// may create instances.
const std::vector<TypeRef>& World::familyOf(TypeRef t) const {
    auto it = familyCache_.find(t);
    if (it != familyCache_.end()) return it->second;
    std::vector<TypeRef> members;
    for (TypeRef k : knownTypes_)
        if (k->isA(t)) members.push_back(k);
    return familyCache_.emplace(t, std::move(members)).first->second;
}

// Takes ownership of raw. The instance is entered in every index before onCreate runs, so that
// event can already find itself by handle or type and create others. It may even destroy itself
// there: the returned reference still points to valid memory until the end of the frame, but the
// instance is no longer live.
Instance& World::createInstance(Instance* raw, double x, double y) {
    raw->world_ = this;
    raw->handle_ = Handle{nextId_++};
    raw->x = raw->xstart = raw->xprevious = x;
    raw->y = raw->ystart = raw->yprevious = y;
    instances_.emplace_back(raw);
    byId_.insert(raw->handle_.id, raw);
    registerType(&raw->typeInfo());
    raw->typeSlot_ = typeSlots_[&raw->typeInfo()];
    byType_[&raw->typeInfo()].push_back(raw);
    raw->onCreate();
    return *raw;
}

Instance* World::create(TypeRef type, double x, double y) {
    if (!type || !type->make) {
        log_.line("create: type cannot be made");
        return nullptr;
    }
    return &createInstance(type->make(), x, y);
}

void World::destroy(Instance& inst) {
    if (inst.destroyed_) return;
    // The flag goes up before the events, so a destroy() of the same instance from its own
    // onDestroy returns at once, and handles to it already resolve to null. The memory stays until
    // freeDestroyed.
    inst.destroyed_ = true;
    mirrorLive(inst);
    anyDestroyed_ = true;
    inst.onDestroy();
    inst.onCleanUp();
}

void World::destroy(Handle h) {
    if (Instance* i = getAny(h)) destroy(*i);
}

void World::freeDestroyed() {
    if (!anyDestroyed_) return;
    // Lowered before anything is freed: if a destructor destroys another instance, the flag is
    // raised again and the next call deals with that one.
    anyDestroyed_ = false;
    for (auto& [type, list] : byType_)
        std::erase_if(list, [](Instance* i) { return i->destroyed_; });
    // Unlink first, then free: a destructor must not find half-removed neighbours.
    std::vector<std::unique_ptr<Instance>> doomed;
    for (auto& p : instances_)
        if (p->destroyed_) {
            byId_.erase(p->handle_.id);
            // The query record is emptied and its number kept for reuse, so the record list grows
            // only with the largest number of instances held at once.
            if (p->collider_ >= 0) {
                queryGrid_.remove(p->collider_);
                colliders_[p->collider_].inst = nullptr;
                freeColliders_.push_back(p->collider_);
            }
            doomed.push_back(std::move(p));
        }
    std::erase_if(instances_, [](const std::unique_ptr<Instance>& p) { return !p; });
    for (auto& list : subscribers_)
        std::erase_if(list, [](const std::shared_ptr<Subscription>& sub) { return sub->inst->destroyed_; });
    doomed.clear();
}

// Finds suspended instances as well, but not destroyed ones; get() below leaves out both.
Instance* World::getAny(Handle h) const {
    Instance* i = byId_.find(h.id);
    return i && !i->destroyed_ ? i : nullptr;
}

Instance* World::get(Handle h) const {
    Instance* i = getAny(h);
    return i && !i->suspended_ ? i : nullptr;
}

// A copy of the pointers lets callers run handlers that create instances, which may reallocate the
// owning list. Suspended instances are included, and the pointers are good only until
// freeDestroyed.
std::vector<Instance*> World::snapshot() const {
    std::vector<Instance*> out;
    out.reserve(instances_.size());
    for (const auto& p : instances_)
        if (!p->destroyed_) out.push_back(p.get());
    return out;
}

std::vector<Instance*> World::everything() const { return snapshot(); }

std::vector<Instance*> World::all(TypeRef type) const {
    std::vector<Instance*> out;
    all(type, out);
    return out;
}

void World::all(TypeRef type, std::vector<Instance*>& out) const {
    out.clear();
    if (!type) return;
    const auto& family = familyOf(type);
    for (TypeRef t : family) {
        auto it = byType_.find(t);
        if (it == byType_.end()) continue;
        for (Instance* i : it->second)
            if (i->live()) out.push_back(i);
    }
    // Each type's list is already in creation order because instances are only appended, so a
    // single type needs no sorting. Several lists put one after another do.
    if (family.size() > 1)
        std::sort(out.begin(), out.end(), [](Instance* a, Instance* b) { return a->serial() < b->serial(); });
}

int World::count(TypeRef type) const {
    if (!type) return 0;
    int n = 0;
    for (TypeRef t : familyOf(type)) {
        auto it = byType_.find(t);
        if (it == byType_.end()) continue;
        for (Instance* i : it->second) n += i->live();
    }
    return n;
}

// Finds the oldest instance of a family that satisfies keep. Each type's list runs from oldest to
// newest, so its first match is enough and the rest is skipped; what remains is to compare one
// candidate per type.
template <class Pred>
Instance* World::firstWhere(TypeRef type, Pred&& keep) const {
    Instance* best = nullptr;
    if (!type) return best;
    for (TypeRef t : familyOf(type)) {
        auto it = byType_.find(t);
        if (it == byType_.end()) continue;
        for (Instance* i : it->second)
            if (keep(*i)) {
                if (!best || i->serial() < best->serial()) best = i;
                break;
            }
    }
    return best;
}

Instance* World::first(TypeRef type) const { return firstWhere(type, [](const Instance& i) { return i.live(); }); }

Instance* World::firstAny(TypeRef type) const {
    return firstWhere(type, [](const Instance& i) { return !i.destroyed_; });
}

// The instance of the family whose distance to (x, y) wins `better`; the oldest on ties.
template <class Better>
static Instance* ByDistance(const std::vector<TypeRef>& family,
                            const std::unordered_map<TypeRef, std::vector<Instance*>>& byType, double x, double y,
                            Better better) {
    Instance* best = nullptr;
    double bestD = 0;
    for (TypeRef t : family) {
        auto it = byType.find(t);
        if (it == byType.end()) continue;
        for (Instance* i : it->second) {
            if (!i->live()) continue;
            const double d = PointDistance(x, y, i->x, i->y);
            if (!best || better(d, bestD) || (d == bestD && i->serial() < best->serial())) {
                best = i;
                bestD = d;
            }
        }
    }
    return best;
}

Instance* World::nearest(double x, double y, TypeRef type) const {
    return type ? ByDistance(familyOf(type), byType_, x, y, std::less<double>()) : nullptr;
}

Instance* World::furthest(double x, double y, TypeRef type) const {
    return type ? ByDistance(familyOf(type), byType_, x, y, std::greater<double>()) : nullptr;
}

// --- suspension ---

void World::suspendAllExcept(std::initializer_list<TypeRef> exact, std::initializer_list<TypeRef> family) {
    suspendAllExcept(std::vector<TypeRef>(exact), std::vector<TypeRef>(family));
}

void World::suspendAllExcept(const std::vector<TypeRef>& exact, const std::vector<TypeRef>& family) {
    for (Instance* i : snapshot()) {
        // Types in the first list must match exactly, while the second also spares derived types.
        // Being spared does not wake an instance that was already suspended.
        bool keep = std::find(exact.begin(), exact.end(), &i->typeInfo()) != exact.end();
        for (TypeRef f : family) keep = keep || i->isA(f);
        if (!keep) suspend(*i);
    }
}

void World::suspend(Instance& inst) {
    inst.suspended_ = true;
    mirrorLive(inst);
}

void World::wakeAll() {
    for (Instance* i : snapshot()) wake(*i);
}

void World::wake(TypeRef family) {
    for (Instance* i : snapshot())
        if (i->isA(family)) wake(*i);
}

void World::wake(Instance& inst) {
    inst.suspended_ = false;
    mirrorLive(inst);
}

// --- collisions ---

// The instance's query record when its box there is still the one its shape makes now.
const World::Collider* World::sameShape(const Instance& inst) const {
    // A negative number means no query has seen this instance yet. The comparison leaves position
    // out on purpose, since a cached box can be moved without being rebuilt. The sprite revision
    // catches art whose mask changed under the same index, and the last clause rejects a record
    // whose presence in the grid does not match its state.
    if (inst.collider_ < 0) return nullptr;
    const Collider& c = colliders_[inst.collider_];
    const bool same = c.xscale == inst.imageXscale && c.yscale == inst.imageYscale && c.angle == inst.imageAngle &&
                      c.sprite == inst.sprite && c.mask == inst.mask && c.spriteRevision == sprites_.revision() &&
                      (c.masked && c.live) == queryGrid_.contains(inst.collider_);
    return same ? &c : nullptr;
}

bool World::hasMask(const Instance& inst) const {
    if (const Collider* c = sameShape(inst)) return c->masked;
    return maskOf(inst);
}

bool World::maskOf(const Instance& inst) const {
    // An instance's own mask sprite, when set, takes the place of its drawn sprite for collisions.
    // A missing sprite or a rectangle without area means the instance has no mask and collides
    // with nothing.
    const int s = inst.mask >= 0 ? inst.mask : inst.sprite;
    const SpriteInfo* info = sprites_.info(s);
    return info && info->mask.right > info->mask.left && info->mask.bottom > info->mask.top;
}

Obb World::boxAt(const Instance& inst, double x, double y) const {
    if (const Collider* c = sameShape(inst); c && c->masked) {
        // Reuses the cached size and rotation and only moves the centre, so testing many candidate
        // positions for one instance does not compute its rotation each time.
        Obb o = c->box;
        o.cx = x + c->offX;
        o.cy = y + c->offY;
        return o;
    }
    return makeBox(inst, x, y);
}

Obb World::makeBox(const Instance& inst, double x, double y) const {
    const int s = inst.mask >= 0 ? inst.mask : inst.sprite;
    const SpriteInfo* info = sprites_.info(s);
    // Without a sprite the box shrinks to the point x, y: unit axes and zero half-sizes.
    if (!info) return Obb{x, y, 1, 0, 0, 1, 0, 0};
    return MakeObb(x, y, info->mask.left - info->xorigin, info->mask.top - info->yorigin,
                   info->mask.right - info->xorigin, info->mask.bottom - info->yorigin, inst.imageXscale,
                   inst.imageYscale, inst.imageAngle);
}

Obb World::boxOf(const Instance& inst) const { return boxAt(inst, inst.x, inst.y); }

// --- queries ---

World::PhaseState World::beginPhase() {
    // The previous state is handed back for endPhase, so phases can nest. The number of instances
    // is stored so that prepareQueries can tell which ones were created after the phase began.
    const PhaseState outer = phaseState_;
    ++phase_;
    phaseState_ = PhaseState{true, instances_.size(), kNoCursor, nullptr};
    return outer;
}

Aabb World::queryArea() const {
    return {0, 0, static_cast<double>(std::max(1, roomWidth())), static_cast<double>(std::max(1, roomHeight()))};
}

// Only live instances are in the grid. One woken comes back where it was last seen (a
// handler's wake does not make it look again before the next phase).
void World::mirrorLive(const Instance& inst) {
    if (inst.collider_ < 0) return;
    Collider& c = colliders_[inst.collider_];
    c.live = inst.live();
    if (!c.live)
        queryGrid_.remove(inst.collider_);
    else if (c.masked && !queryGrid_.contains(inst.collider_))
        queryGrid_.place(inst.collider_, c.bounds(), shapeOf(c));
}

void World::syncCollider(Instance& inst) const {
    if (inst.collider_ < 0) {
        int id;
        if (!freeColliders_.empty()) {
            id = freeColliders_.back();
            freeColliders_.pop_back();
        } else {
            id = static_cast<int>(colliders_.size());
            colliders_.emplace_back();
        }
        Collider& c = colliders_[id];
        c = Collider{};
        c.inst = &inst;
        c.type = &inst.typeInfo();
        c.serial = inst.serial();
        c.typeSlot = inst.typeSlot_;
        c.x = std::nan("");  // never equal: the first sync always looks
        inst.collider_ = id;
    }
    const int id = inst.collider_;
    Collider& c = colliders_[id];
    // Someone who stopped being live leaves the grid here. Someone who became live is not in the
    // grid yet, so if masked, sameShape below rejects the record and the full path at the end puts
    // it back.
    if (c.live != inst.live()) {
        c.live = inst.live();
        if (!c.live) queryGrid_.remove(id);
    }
    if (sameShape(inst)) {
        if (c.x == inst.x && c.y == inst.y) return;
        c.x = inst.x;
        c.y = inst.y;
        if (!c.masked) return;
        // Moved only: the box moves with it (as MakeObb would place it, to the last bit).
        c.box.cx = inst.x + c.offX;
        c.box.cy = inst.y + c.offY;
        if (c.live) queryGrid_.place(id, c.bounds(), shapeOf(c));
        return;
    }
    c.x = inst.x, c.y = inst.y, c.xscale = inst.imageXscale, c.yscale = inst.imageYscale, c.angle = inst.imageAngle;
    c.sprite = inst.sprite, c.mask = inst.mask, c.spriteRevision = sprites_.revision();
    c.masked = maskOf(inst);
    if (!c.masked) {
        queryGrid_.remove(id);
        return;
    }
    // Building the box at the origin gives the offset of its centre from the instance, with scale
    // and rotation included. Later moves only need to add that offset to the new position.
    const Obb local = makeBox(inst, 0, 0);
    c.offX = local.cx;
    c.offY = local.cy;
    // Half the size of the upright rectangle around the turned box. With half-sizes 20 and 10, no
    // rotation gives 20 by 10, and a quarter turn swaps them to 10 by 20.
    c.ex = std::abs(local.ux) * local.hw + std::abs(local.vx) * local.hh;
    c.ey = std::abs(local.uy) * local.hw + std::abs(local.vy) * local.hh;
    c.box = local;
    c.box.cx = inst.x + c.offX;
    c.box.cy = inst.y + c.offY;
    if (c.live)
        queryGrid_.place(id, c.bounds(), shapeOf(c));
    else
        queryGrid_.remove(id);
}

void World::syncAllColliders() const {
    const Aabb area = queryArea();
    if (!queryGrid_.covers(area)) queryGrid_.reset(area);
    queryGrid_.beginBatch();
    for (const auto& p : instances_)
        if (!p->destroyed_) syncCollider(*p);
    queryGrid_.endBatch();
}

// Brings the grid up to date with every instance that may have moved since it last
// looked: all of them at the first query of a phase (or outside the frame); then only
// those whose handlers ran since, and those created meanwhile.
void World::prepareQueries() const {
    if (collisionsRunning_) return;  // the world as it stood after motion
    const PhaseState& ps = phaseState_;
    // Outside a phase nothing records who moved, so every query there looks at all instances. It
    // then stores a phase number that cannot be current, which makes the first query of the next
    // phase look at everything again.
    if (!ps.inPhase || syncedPhase_ != phase_) {
        syncAllColliders();
        syncedPhase_ = ps.inPhase ? phase_ : ~std::uint64_t{0};
        syncedUpTo_ = ps.cursor == kNoCursor ? 0 : ps.cursor;
        return;
    }
    const std::size_t size = instances_.size();
    if (ps.cursor != kNoCursor) {
        // The range starts at the instance that was running at the last query, not after it, since
        // it may have moved since then. After a query at position 5, one at position 9 looks at 5
        // to 9 again. An instance further on that someone else's handler moved is seen at its old
        // place until the walk reaches it or a new phase begins.
        for (std::size_t k = syncedUpTo_; k <= ps.cursor && k < size; ++k)
            if (!instances_[k]->destroyed_) syncCollider(*instances_[k]);
        syncedUpTo_ = ps.cursor;
    } else if (ps.current && !ps.current->destroyed_) {
        syncCollider(*ps.current);
    }
    // Instances created during the phase lie behind the size stored at its start, so they are
    // looked at again by every query.
    for (std::size_t k = ps.walkSize; k < size; ++k)
        if (!instances_[k]->destroyed_) syncCollider(*instances_[k]);
    // Those that changed cells wait in a list every query reads: keep it short.
    if (queryGrid_.looseCount() > kMaxLoose) queryGrid_.settle();
}

// Finds the oldest match in creation order. The grid narrows the search to the area, and pred
// makes the exact test on the box. Candidates that could not beat the best one so far are dropped
// before the type and shape tests.
template <class Pred>
Instance* World::firstMatching(const Aabb& area, TypeRef target, const Instance* notMe, Pred&& pred) const {
    if (!target) return nullptr;
    prepareQueries();
    // Everything tested is in the grid's own records: a large world's instances are spread
    // over memory, and only the answer needs touching.
    const std::uint64_t notSerial = notMe ? notMe->serial() : 0;
    Instance* best = nullptr;
    std::uint64_t bestSerial = 0;
    queryGrid_.query(area, [&](int, const Shape& s) {
        // Without branches where the answer depends on where things stand (see QueryGrid).
        const bool older = (s.serial != notSerial) & (!best | (s.serial < bestSerial));
        if (!older || !s.type->isA(target)) return;
        if (pred(s.box)) {
            best = s.inst;
            bestSerial = s.serial;
        }
    });
    return best;
}

template <class Pred>
int World::allMatching(const Aabb& area, TypeRef target, const Instance* notMe, std::vector<Instance*>& out,
                       Pred&& pred) const {
    out.clear();
    if (!target) return 0;
    prepareQueries();
    const std::uint64_t notSerial = notMe ? notMe->serial() : 0;
    // The finds go into a buffer shared by all such queries, so pred must not start another one.
    // Sorting the pairs by serial puts the answer in creation order, whatever order the grid's
    // cells were visited in.
    auto& finds = queryFinds_;
    finds.clear();
    queryGrid_.query(area, [&](int, const Shape& s) {
        if (s.serial == notSerial || !s.type->isA(target)) return;
        if (pred(s.box)) finds.emplace_back(s.serial, s.inst);
    });
    std::sort(finds.begin(), finds.end());
    for (const auto& f : finds) out.push_back(f.second);
    return static_cast<int>(out.size());
}

namespace {
// Accepts the corners in any order; a line drawn from right to left still gives a valid area, and
// a point gives one of zero size.
Aabb Span(double x1, double y1, double x2, double y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}
}  // namespace

bool World::placeMeeting(const Instance& self, double x, double y, TypeRef target) const {
    return instancePlace(self, x, y, target) != nullptr;
}

// Asks what self would touch if it stood at x, y, without moving it. Self is left out of the
// answer, and an instance without a mask meets nothing.
Instance* World::instancePlace(const Instance& self, double x, double y, TypeRef target) const {
    if (!hasMask(self)) return nullptr;
    const Obb box = boxAt(self, x, y);
    return firstMatching(box.bounds(), target, &self, [&](const Obb& o) { return Overlaps(box, o); });
}

int World::instancePlaceList(const Instance& self, double x, double y, TypeRef target,
                             std::vector<Instance*>& out) const {
    out.clear();
    if (!hasMask(self)) return 0;
    const Obb box = boxAt(self, x, y);
    return allMatching(box.bounds(), target, &self, out, [&](const Obb& o) { return Overlaps(box, o); });
}

Instance* World::collisionPoint(double x, double y, TypeRef target, const Instance* notMe) const {
    return firstMatching(Span(x, y, x, y), target, notMe, [&](const Obb& o) { return ContainsPoint(o, x, y); });
}

int World::collisionPointList(double x, double y, TypeRef target, std::vector<Instance*>& out,
                              const Instance* notMe) const {
    return allMatching(Span(x, y, x, y), target, notMe, out, [&](const Obb& o) { return ContainsPoint(o, x, y); });
}

Instance* World::collisionRectangle(double x1, double y1, double x2, double y2, TypeRef target,
                                    const Instance* notMe) const {
    const Obb box = AabbToObb(x1, y1, x2, y2);
    return firstMatching(Span(x1, y1, x2, y2), target, notMe, [&](const Obb& o) { return Overlaps(box, o); });
}

int World::collisionRectangleList(double x1, double y1, double x2, double y2, TypeRef target,
                                  std::vector<Instance*>& out, const Instance* notMe) const {
    const Obb box = AabbToObb(x1, y1, x2, y2);
    return allMatching(Span(x1, y1, x2, y2), target, notMe, out, [&](const Obb& o) { return Overlaps(box, o); });
}

Instance* World::collisionLine(double x1, double y1, double x2, double y2, TypeRef target,
                               const Instance* notMe) const {
    return firstMatching(Span(x1, y1, x2, y2), target, notMe,
                         [&](const Obb& o) { return SegmentHits(o, x1, y1, x2, y2); });
}

int World::collisionLineList(double x1, double y1, double x2, double y2, TypeRef target, std::vector<Instance*>& out,
                             const Instance* notMe) const {
    return allMatching(Span(x1, y1, x2, y2), target, notMe, out,
                       [&](const Obb& o) { return SegmentHits(o, x1, y1, x2, y2); });
}

Instance* World::collisionCircle(double x, double y, double r, TypeRef target, const Instance* notMe) const {
    // A negative radius counts as its absolute value, for the search area and the exact test
    // alike.
    r = std::abs(r);
    return firstMatching(Span(x - r, y - r, x + r, y + r), target, notMe,
                         [&](const Obb& o) { return CircleHits(o, x, y, r); });
}

int World::collisionCircleList(double x, double y, double r, TypeRef target, std::vector<Instance*>& out,
                               const Instance* notMe) const {
    r = std::abs(r);
    return allMatching(Span(x - r, y - r, x + r, y + r), target, notMe, out,
                       [&](const Obb& o) { return CircleHits(o, x, y, r); });
}

// By self, then by other. A radix sort: a comparison sort of thousands of pairs spends
// most of its time on wrong guesses at its own branches.
void World::SortPairs(std::vector<CollisionPair>& pairs, std::vector<CollisionPair>& scratch) {
    if (pairs.size() < 64) {
        std::sort(pairs.begin(), pairs.end(), [](const CollisionPair& p, const CollisionPair& q) {
            return p.self != q.self ? p.self < q.self : p.other < q.other;
        });
        return;
    }
    // Subtracting the smallest serial keeps the keys short. If they run from 1000 to 1300, the
    // span of 300 fits in two bytes, so four passes do instead of sixteen.
    std::uint64_t lo = ~std::uint64_t{0}, hi = 0;
    for (const CollisionPair& p : pairs) {
        lo = std::min({lo, p.self, p.other});
        hi = std::max({hi, p.self, p.other});
    }
    int digits = 0;
    for (std::uint64_t span = hi - lo; span != 0; span >>= 8) ++digits;
    scratch.resize(pairs.size());
    // One stable pass per byte, the least significant first: others, then selves.
    auto pass = [&](std::uint64_t CollisionPair::*key, int shift) {
        // Counts are stored one place up, so that after summing, at[d] is the first free slot for
        // digit d. For the digits 2, 0, 2 the sums give slot 0 to digit 0 and slots 1 and 2 to
        // digit 2. Equal digits keep their order, and without that the later passes would undo the
        // earlier ones.
        std::array<std::size_t, 257> at{};
        for (const CollisionPair& p : pairs) ++at[((p.*key - lo) >> shift & 0xff) + 1];
        for (std::size_t d = 0; d < 256; ++d) at[d + 1] += at[d];
        for (const CollisionPair& p : pairs) scratch[at[(p.*key - lo) >> shift & 0xff]++] = p;
        pairs.swap(scratch);
    };
    for (int d = 0; d < digits; ++d) pass(&CollisionPair::other, 8 * d);
    for (int d = 0; d < digits; ++d) pass(&CollisionPair::self, 8 * d);
}

void World::runCollisions() {
    if (collisionRoutes_.empty()) return;
    const int slots = static_cast<int>(knownTypes_.size());
    auto listens = [&](const Instance& i) {
        return collisionRoutes_.listens(&i.typeInfo(), i.typeSlot_, slots);
    };
    // A frame in which nobody listens ends here, before the cost of looking at every box and
    // pairing them.
    bool anyListener = false;
    for (const auto& p : instances_)
        if (p->live() && listens(*p)) {
            anyListener = true;
            break;
        }
    if (!anyListener) return;

    // Boxes are taken once, where everything stands after motion, and queries inside the
    // handlers see the same; events that move an instance take effect in the next
    // frame's collisions.
    const PhaseState outer = beginPhase();
    syncAllColliders();
    collisionsRunning_ = true;
    // Pairs are found cell by cell (memory in order), then handed out in the order the
    // game relies on: selves in creation order, their partners in creation order.
    std::vector<CollisionPair>& pairs = collisionPairs_;
    pairs.clear();
    queryGrid_.pairs([&](int a, const Shape& ca, int b, const Shape& cb) {
        // Bit 1 says that a handles meeting b, bit 2 that b handles meeting a. When both are set
        // the meeting is entered twice, once from each side. The routes are looked up before the
        // overlap test, so pairs nobody cares about skip the geometry.
        const int routes = collisionRoutes_.pairRoutes(ca.type, ca.typeSlot, cb.type, cb.typeSlot, slots);
        if (routes == 0 || !Overlaps(ca.box, cb.box)) return;
        if (routes & 1) pairs.push_back({ca.serial, cb.serial, a, b});
        if (routes & 2) pairs.push_back({cb.serial, ca.serial, b, a});
    }, [&](const Shape& s) { return collisionRoutes_.involved(s.type, s.typeSlot, slots); });
    SortPairs(pairs, pairScratch_);
    for (const CollisionPair& pair : pairs) {
        const Collider& cme = colliders_[pair.selfId];
        const Collider& cother = colliders_[pair.otherId];
        Instance* me = cme.inst;
        Instance* other = cother.inst;
        // A handler may have destroyed either since the pairs were found.
        if (!me->live() || !other->live()) continue;
        phaseState_.current = me;
        const auto& found = collisionRoutes_.find(cme.type, cme.typeSlot, cother.type, cother.typeSlot, slots);
        // A handler may register routes (its create events may), which renews the lists.
        handlersNow_.assign(found.begin(), found.end());
        for (const CollisionFn* fn : handlersNow_) {
            (*fn)(*me, *other);
            // As soon as either side is destroyed or suspended, the pair's remaining handlers are
            // skipped.
            if (!me->live() || !other->live()) break;
        }
    }
    collisionsRunning_ = false;
    endPhase(outer);
}

// --- asynchronous results ---

void World::subscribe(Instance& inst, AsyncKind kind, std::function<void(const AsyncEvent&)> fn) {
    auto& list = subscribers_[static_cast<int>(kind)];
    auto sub = std::make_shared<Subscription>(Subscription{&inst, std::move(fn)});
    // An instance has at most one subscription per kind. A second one replaces the first in the
    // same slot, which keeps the list in creation order.
    for (auto& s : list)
        if (s->inst == &inst) {
            s->active = false;  // a delivery in progress may still hold the old one
            s = std::move(sub);
            return;
        }
    // Kept in creation order, the order results are handed out in.
    auto at = std::upper_bound(list.begin(), list.end(), inst.serial(),
                               [](std::uint64_t serial, const auto& s) { return serial < s->inst->serial(); });
    list.insert(at, std::move(sub));
}

void World::unsubscribe(Instance& inst, AsyncKind kind) {
    auto& list = subscribers_[static_cast<int>(kind)];
    std::erase_if(list, [&](const std::shared_ptr<Subscription>& s) {
        if (s->inst != &inst) return false;
        s->active = false;
        return true;
    });
}

int World::subscriberCount(AsyncKind kind) const {
    int n = 0;
    for (const auto& s : subscribers_[static_cast<int>(kind)]) n += s->inst->live();
    return n;
}

void World::deliverAsync() {
    // The results are taken out in one go; any that arrive while handlers run wait for the next
    // frame.
    std::vector<AsyncEvent> events = async_.drain();
    if (events.empty()) return;
    std::vector<std::shared_ptr<Subscription>> now;
    const PhaseState outer = beginPhase();
    for (AsyncEvent& raw : events) {
        // The conversion comes before the subscribers are chosen, because it can change the kind
        // from Http to Image and with it the list that hears the result.
        const AsyncEvent e = imageAnswer(std::move(raw));
        // The subscribers when the result is handed out: one that subscribes meanwhile
        // hears from the next result on; one that drops out or is destroyed hears no more.
        now = subscribers_[static_cast<int>(e.kind)];
        for (const auto& sub : now)
            if (sub->active && sub->inst->live()) {
                setCurrent(sub->inst);
                sub->fn(e);
            }
    }
    endPhase(outer);
}

// --- events on demand ---

void World::userEvent(Instance& inst, int number) {
    if (inst.live()) inst.onUserEvent(number);
}

int World::addFrameHook(std::function<void()> fn, HookAt at) {
    frameHooks_.push_back(std::make_unique<FrameHook>(FrameHook{nextHookId_, std::move(fn), at}));
    return nextHookId_++;
}

void World::removeFrameHook(int id) {
    for (auto& h : frameHooks_)
        if (h && h->id == id) {
            // While the hooks run, the slot empties now (the running one stays alive
            // until its call returns) and the list closes up afterwards.
            if (walkingHooks_)
                retiredHooks_.push_back(std::move(h));
            else
                h.reset();
        }
    if (!walkingHooks_) std::erase(frameHooks_, nullptr);
}

void World::runFrameHooks(HookAt at) {
    // Hooks added meanwhile run from the next frame on.
    const bool outer = walkingHooks_;
    walkingHooks_ = true;
    // The list is read by index up to its size at the start, because a hook may add others and
    // reallocate it. Each hook is a separate allocation, so the one running stays where it is.
    // Slots emptied meanwhile are null and skipped.
    const std::size_t n = frameHooks_.size();
    for (std::size_t k = 0; k < n; ++k) {
        FrameHook* h = frameHooks_[k].get();
        if (h && h->at == at) h->fn();
    }
    // Restoring the earlier value allows nested runs, as when a hook steps the world: only the
    // outermost run closes the list up and frees the retired hooks.
    walkingHooks_ = outer;
    if (!outer) {
        std::erase(frameHooks_, nullptr);
        retiredHooks_.clear();
    }
}

// --- images from the network ---

int World::loadImageFromUrl(const std::string& url, const std::string& name, int frames, int xorigin,
                            int yorigin) {
    // The request's own number doubles as the image's: the caller gets it back here, and the later
    // Image event carries it as id. The frame count and origin wait under it until the answer
    // comes.
    const int id = http_.get(url);
    imageRequests_[id] = ImageRequest{name, frames, xorigin, yorigin};
    return id;
}

// The HTTP answer to an image request becomes the image's own answer.
AsyncEvent World::imageAnswer(AsyncEvent e) {
    // Only an Http answer whose id was stored by loadImageFromUrl is changed; every other event
    // passes through untouched.
    if (e.kind != AsyncKind::Http || !e.data.contains("id")) return e;
    const int id = e.data["id"].get<int>();
    auto it = imageRequests_.find(id);
    if (it == imageRequests_.end()) return e;
    // Copied because erasing the entry destroys the original, while its fields are still needed
    // below.
    const ImageRequest req = it->second;
    imageRequests_.erase(it);
    int sprite = -1;
    // Both the transfer and the server's answer must have succeeded: a 404 leaves sprite at -1,
    // and the Image event then carries status -1. Subscribers are told of failures as well as
    // successes.
    const int httpStatus = e.data.value("http_status", 0);
    if (e.data.value("status", -1) == 0 && httpStatus >= 200 && httpStatus < 300 && e.data["result"].is_string())
        sprite = LoadSpriteStripFromBytes(sprites_, e.data["result"].get<std::string>(), req.name, req.frames,
                                          req.xorigin, req.yorigin, log_);
    else
        log_.line("image " + e.data.value("url", std::string()) + ": download failed");
    return AsyncEvent{AsyncKind::Image,
                      {{"id", id}, {"status", sprite >= 0 ? 0 : -1}, {"sprite", sprite}, {"url", e.data["url"]}}};
}

// --- drawing ---

void World::drawText(double x, double y, std::string_view text, TextStyle style) {
    SDL_Renderer* r = renderer_.sdl();
    if (!r) return;
    // Text goes straight to the SDL renderer, so the scale, alpha and position that renderer_
    // would apply have to be worked in here. The style is passed by value, and the caller's copy
    // does not change.
    style.xscale *= static_cast<float>(renderer_.scaleX());
    style.yscale *= static_cast<float>(renderer_.scaleY());
    style.alpha *= static_cast<float>(renderer_.alpha());
    text_.draw(r, style, text, static_cast<float>(renderer_.toPortX(x)), static_cast<float>(renderer_.toPortY(y)));
}

// Ignores null and a layer already in the list, so none is drawn twice. The world does not own
// layers: whoever does must remove one before freeing it.
void World::addDrawLayer(DrawLayer* layer) {
    if (layer && std::find(layers_.begin(), layers_.end(), layer) == layers_.end()) layers_.push_back(layer);
}

void World::removeDrawLayer(DrawLayer* layer) { std::erase(layers_, layer); }

void World::setBackdrop(int sprite, double x, double y, bool stretch) {
    // A negative sprite means no backdrop. The setting lasts until the next room change, which
    // clears it.
    backdropSprite_ = sprite;
    backdropX_ = x;
    backdropY_ = y;
    backdropStretch_ = stretch;
}

}  // namespace engine
