#include "engine/core/world.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>

#include "engine/core/math.h"
#include "engine/core/sprite_loader.h"

namespace engine {

namespace {
std::int64_t NowMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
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
    log_.setEcho(options_.echoLog);
    if (options_.headless && !options_.realClock)
        clock_ = std::make_unique<VirtualClock>();
    else
        clock_ = std::make_unique<RealClock>();
    dataDir_ = options_.dataDir.empty() ? DefaultUserDataFolder() : options_.dataDir;
    files_ = std::make_unique<Files>(dataDir_, log_);
    // Headless runs record what would be heard; a window build opens the sound device.
    mixer_ = options_.headless ? std::make_unique<RecordingMixer>(log_) : OpenMixer(log_, true);
    assetDir_ = options_.assetDir.empty() ? std::filesystem::path(BB_ASSET_DIR) : options_.assetDir;

    if (!options_.headless) {
        // Reference-counted by SDL, so several worlds can come and go.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
            log_.line(std::string("SDL: cannot start video: ") + SDL_GetError());
    }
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
    renderer_.onRendererLost([this](SDL_Renderer* r) { text_.releaseRenderer(r); });
    if (options_.loadAssets) loadAssets();
}

void World::loadAssets() {
    artScale_ = options_.artScale;
    if (artScale_ <= 0) {
        int dw = 0, dh = 0;
        renderer_.displaySize(dw, dh);
        const double wanted = options_.designWidth > 0 ? static_cast<double>(dw) / options_.designWidth : 1;
        artScale_ = std::clamp(std::floor(wanted * 2) / 2, 1.0, 3.0);
    }
    LoadSpriteManifests(sprites_, assetDir_ / "sprites", artScale_, log_, SpriteLoad::Deferred);
    mixer_->load(assetDir_ / "sounds" / "recipes.json");
}

World::~World() {
    // Instances may still reach the world in their destructors: free them first.
    instances_.clear();
    byId_.clear();
    byType_.clear();
    input_.closeControllers();
    text_.releaseRenderer(renderer_.sdl());
    renderer_.close();
    if (!options_.headless) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

// --- rooms ---

int World::addRoom(RoomDef room) {
    rooms_.push_back(std::move(room));
    return static_cast<int>(rooms_.size()) - 1;
}

int World::findRoom(const std::string& name) const {
    for (int i = 0; i < roomCount(); ++i)
        if (rooms_[i].name == name) return i;
    return -1;
}

const std::string& World::roomName() const {
    static const std::string kNone;  // immutable
    return room_ >= 0 ? rooms_[room_].name : kNone;
}

int World::roomWidth() const { return room_ >= 0 ? rooms_[room_].width : options_.windowWidth; }
int World::roomHeight() const { return room_ >= 0 ? rooms_[room_].height : options_.windowHeight; }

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

void World::start(int room) {
    if (room < 0 || room >= roomCount()) {
        log_.line("start: no room " + std::to_string(room));
        return;
    }
    changeRoom(room);
}

void World::endGame() { endRequested_ = true; }

void World::changeRoom(int index) {
    pendingRoom_ = -1;
    if (room_ >= 0) {
        for (Instance* i : snapshot())
            if (i->live()) i->onRoomEnd();
    }
    // The room's own instances go with clean-up but no destroy event.
    for (Instance* i : snapshot()) {
        if (i->persistent || i->destroyed_) continue;
        i->destroyed_ = true;
        anyDestroyed_ = true;
        i->onCleanUp();
    }
    freeDestroyed();
    room_ = index;
    background_ = rooms_[index].background;
    backdropSprite_ = -1;
    if (rooms_[index].creationCode) rooms_[index].creationCode(*this);
    for (Instance* i : snapshot())
        if (i->live()) i->onRoomStart();
}

void World::finishGame() {
    // Ending the game ends its room too: what a room end does (saving, accounting) must
    // not be lost when the player closes the window.
    if (room_ >= 0)
        for (Instance* i : snapshot())
            if (i->live()) i->onRoomEnd();
    for (Instance* i : snapshot())
        if (i->live()) i->onGameEnd();
    for (Instance* i : snapshot()) {
        if (i->destroyed_) continue;
        i->destroyed_ = true;
        anyDestroyed_ = true;
        i->onCleanUp();
    }
    freeDestroyed();
    ended_ = true;
}

// --- frames ---

void World::step(int frames) {
    for (int n = 0; n < frames && !ended_; ++n) {
        const std::int64_t t0 = NowMicros();
        input_.beginFrame();
        network_.poll();

        for (Instance* i : snapshot()) {
            if (!i->live()) continue;
            i->xprevious = i->x;
            i->yprevious = i->y;
        }
        deliverAsync();

        for (Instance* i : snapshot())
            if (i->live()) i->onBeginStep();

        for (Instance* i : snapshot()) {
            for (int a = 0; a < kAlarmCount && i->live(); ++a) {
                if (i->alarm[a] < 0) continue;
                if (i->alarm[a] == 0) {  // 0 switches the alarm off without firing
                    i->alarm[a] = -1;
                    continue;
                }
                if (--i->alarm[a] == 0) {
                    i->alarm[a] = -1;
                    i->onAlarm(a);  // may re-arm itself
                }
            }
        }

        for (Instance* i : snapshot())
            if (i->live()) i->onStep();

        for (Instance* i : snapshot())
            if (i->live()) i->applyMotion();

        runCollisions();

        for (Instance* i : snapshot())
            if (i->live()) i->onEndStep();

        for (Instance* i : snapshot())
            if (i->live()) advanceAnimation(*i);
        for (std::size_t h = 0; h < frameHooks_.size(); ++h) frameHooks_[h].second();

        const std::int64_t t1 = NowMicros();
        if (drawing_) drawFrame();
        mixer_->update(clock_->millis());
        const std::int64_t t2 = NowMicros();
        lastUpdateUs_ = t1 - t0;
        lastDrawUs_ = t2 - t1;

        endFrame();
    }
}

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
        if (inst.imageIndex >= n) inst.imageIndex = 0;
        inst.onAnimationEnd();
    }
}

void World::drawFrame() {
    renderer_.beginFrame(background_);
    if (backdropSprite_ >= 0) {
        if (backdropStretch_)
            renderer_.drawSpriteStretched(backdropSprite_, 0, backdropX_, backdropY_, roomWidth(), roomHeight());
        else {
            const SpriteInfo* info = sprites_.info(backdropSprite_);
            renderer_.drawSprite(backdropSprite_, 0, backdropX_ + (info ? info->xorigin : 0),
                                 backdropY_ + (info ? info->yorigin : 0));
        }
    }

    struct Item {
        double depth;
        std::uint64_t order;
        Instance* inst;
        DrawLayer* layer;
    };
    std::vector<Item> items;
    items.reserve(instances_.size() + layers_.size());
    for (const auto& p : instances_) {
        Instance* i = p.get();
        if (i->live() && i->visible) items.push_back({i->depth, i->serial(), i, nullptr});
    }
    // Layers draw after the instances that share their depth.
    std::uint64_t layerOrder = ~std::uint64_t{0} - layers_.size();
    for (DrawLayer* l : layers_) items.push_back({l->layerDepth(), layerOrder++, nullptr, l});
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.order < b.order;
    });

    for (const Item& it : items) {
        if (it.layer)
            it.layer->drawLayer();
        else if (it.inst->live() && it.inst->visible)
            it.inst->onDraw();
    }
    for (const Item& it : items)
        if (it.inst && it.inst->live() && it.inst->visible) it.inst->onDrawEnd();
    renderer_.setGuiMode(true);
    for (const Item& it : items)
        if (it.inst && it.inst->live() && it.inst->visible) it.inst->onDrawGui();
    renderer_.setGuiMode(false);
    renderer_.present();
}

void World::endFrame() {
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
        if (e.type == SDL_QUIT) open = false;
        input_.handleSdlEvent(e);
    }
    return open;
}

void World::run() {
    constexpr std::int64_t kFrameUs = 1000000 / 60;
    std::int64_t next = NowMicros();
    while (!ended_) {
        if (!pumpEvents()) {
            endGame();
            step(1);
            break;
        }
        const std::int64_t now = NowMicros();
        if (now >= next) {
            step(1);
            next += kFrameUs;
            // After a long stall, do not try to catch up in a burst.
            if (now - next > 250000) next = now;
        } else {
            SDL_Delay(static_cast<Uint32>(std::max<std::int64_t>(1, (next - now) / 1000)));
        }
    }
}

// --- instances ---

void World::registerType(TypeRef t) {
    if (byType_.count(t)) return;
    byType_[t];
    typeSlots_[t] = static_cast<int>(knownTypes_.size());
    knownTypes_.push_back(t);
    familyCache_.clear();
}

const std::vector<TypeRef>& World::familyOf(TypeRef t) const {
    auto it = familyCache_.find(t);
    if (it != familyCache_.end()) return it->second;
    std::vector<TypeRef> members;
    for (TypeRef k : knownTypes_)
        if (k->isA(t)) members.push_back(k);
    return familyCache_.emplace(t, std::move(members)).first->second;
}

Instance& World::createInstance(Instance* raw, double x, double y) {
    raw->world_ = this;
    raw->handle_ = Handle{nextId_++};
    raw->x = raw->xstart = raw->xprevious = x;
    raw->y = raw->ystart = raw->yprevious = y;
    instances_.emplace_back(raw);
    byId_[raw->handle_.id] = raw;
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
    inst.destroyed_ = true;
    anyDestroyed_ = true;
    inst.onDestroy();
    inst.onCleanUp();
}

void World::destroy(Handle h) {
    if (Instance* i = getAny(h)) destroy(*i);
}

void World::freeDestroyed() {
    if (!anyDestroyed_) return;
    anyDestroyed_ = false;
    for (auto& [type, list] : byType_)
        std::erase_if(list, [](Instance* i) { return i->destroyed_; });
    // Unlink first, then free: a destructor must not find half-removed neighbours.
    std::vector<std::unique_ptr<Instance>> doomed;
    for (auto& p : instances_)
        if (p->destroyed_) {
            byId_.erase(p->handle_.id);
            doomed.push_back(std::move(p));
        }
    std::erase_if(instances_, [](const std::unique_ptr<Instance>& p) { return !p; });
    for (auto& list : subscribers_)
        std::erase_if(list, [](const std::shared_ptr<Subscription>& sub) { return sub->inst->destroyed_; });
    doomed.clear();
}

Instance* World::getAny(Handle h) const {
    auto it = byId_.find(h.id);
    if (it == byId_.end() || it->second->destroyed_) return nullptr;
    return it->second;
}

Instance* World::get(Handle h) const {
    Instance* i = getAny(h);
    return i && !i->suspended_ ? i : nullptr;
}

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
    if (!type) return out;
    const auto& family = familyOf(type);
    for (TypeRef t : family) {
        auto it = byType_.find(t);
        if (it == byType_.end()) continue;
        for (Instance* i : it->second)
            if (i->live()) out.push_back(i);
    }
    if (family.size() > 1)
        std::sort(out.begin(), out.end(), [](Instance* a, Instance* b) { return a->serial() < b->serial(); });
    return out;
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

Instance* World::first(TypeRef type) const {
    Instance* best = nullptr;
    if (!type) return best;
    for (TypeRef t : familyOf(type)) {
        auto it = byType_.find(t);
        if (it == byType_.end()) continue;
        for (Instance* i : it->second)
            if (i->live()) {
                if (!best || i->serial() < best->serial()) best = i;
                break;
            }
    }
    return best;
}

// The instance of the family whose distance to (x, y) wins `better`; the first on ties.
template <class Better>
static Instance* ByDistance(const std::vector<Instance*>& candidates, double x, double y, Better better) {
    Instance* best = nullptr;
    double bestD = 0;
    for (Instance* i : candidates) {
        const double d = PointDistance(x, y, i->x, i->y);
        if (!best || better(d, bestD)) {
            best = i;
            bestD = d;
        }
    }
    return best;
}

Instance* World::nearest(double x, double y, TypeRef type) const {
    return ByDistance(all(type), x, y, std::less<double>());
}

Instance* World::furthest(double x, double y, TypeRef type) const {
    return ByDistance(all(type), x, y, std::greater<double>());
}

// --- suspension ---

void World::suspendAllExcept(std::initializer_list<TypeRef> exact, std::initializer_list<TypeRef> family) {
    suspendAllExcept(std::vector<TypeRef>(exact), std::vector<TypeRef>(family));
}

void World::suspendAllExcept(const std::vector<TypeRef>& exact, const std::vector<TypeRef>& family) {
    for (Instance* i : snapshot()) {
        bool keep = std::find(exact.begin(), exact.end(), &i->typeInfo()) != exact.end();
        for (TypeRef f : family) keep = keep || i->isA(f);
        if (!keep) i->suspended_ = true;
    }
}

void World::suspend(Instance& inst) { inst.suspended_ = true; }

void World::wakeAll() {
    for (Instance* i : snapshot()) i->suspended_ = false;
}

void World::wake(TypeRef family) {
    for (Instance* i : snapshot())
        if (i->isA(family)) i->suspended_ = false;
}

void World::wake(Instance& inst) { inst.suspended_ = false; }

// --- collisions ---

bool World::hasMask(const Instance& inst) const {
    const int s = inst.mask >= 0 ? inst.mask : inst.sprite;
    const SpriteInfo* info = sprites_.info(s);
    return info && info->mask.right > info->mask.left && info->mask.bottom > info->mask.top;
}

Obb World::boxAt(const Instance& inst, double x, double y) const {
    const int s = inst.mask >= 0 ? inst.mask : inst.sprite;
    const SpriteInfo* info = sprites_.info(s);
    if (!info) return Obb{x, y, 1, 0, 0, 1, 0, 0};
    return MakeObb(x, y, info->mask.left - info->xorigin, info->mask.top - info->yorigin,
                   info->mask.right - info->xorigin, info->mask.bottom - info->yorigin, inst.imageXscale,
                   inst.imageYscale, inst.imageAngle);
}

Obb World::boxOf(const Instance& inst) const { return boxAt(inst, inst.x, inst.y); }

template <class Pred>
Instance* World::firstMatching(TypeRef target, const Instance* notMe, Pred&& pred) const {
    for (Instance* o : all(target)) {
        if (o == notMe || !hasMask(*o)) continue;
        if (pred(boxOf(*o))) return o;
    }
    return nullptr;
}

bool World::placeMeeting(const Instance& self, double x, double y, TypeRef target) const {
    return instancePlace(self, x, y, target) != nullptr;
}

Instance* World::instancePlace(const Instance& self, double x, double y, TypeRef target) const {
    if (!hasMask(self)) return nullptr;
    const Obb box = boxAt(self, x, y);
    return firstMatching(target, &self, [&](const Obb& o) { return Overlaps(box, o); });
}

std::vector<Instance*> World::instancePlaceList(const Instance& self, double x, double y, TypeRef target) const {
    std::vector<Instance*> out;
    if (!hasMask(self)) return out;
    const Obb box = boxAt(self, x, y);
    for (Instance* o : all(target))
        if (o != &self && hasMask(*o) && Overlaps(box, boxOf(*o))) out.push_back(o);
    return out;
}

Instance* World::collisionPoint(double x, double y, TypeRef target, const Instance* notMe) const {
    return firstMatching(target, notMe, [&](const Obb& o) { return ContainsPoint(o, x, y); });
}

Instance* World::collisionRectangle(double x1, double y1, double x2, double y2, TypeRef target,
                                    const Instance* notMe) const {
    const Obb box = AabbToObb(x1, y1, x2, y2);
    return firstMatching(target, notMe, [&](const Obb& o) { return Overlaps(box, o); });
}

Instance* World::collisionLine(double x1, double y1, double x2, double y2, TypeRef target,
                               const Instance* notMe) const {
    return firstMatching(target, notMe, [&](const Obb& o) { return SegmentHits(o, x1, y1, x2, y2); });
}

Instance* World::collisionCircle(double x, double y, double r, TypeRef target, const Instance* notMe) const {
    return firstMatching(target, notMe, [&](const Obb& o) { return CircleHits(o, x, y, r); });
}

void World::runCollisions() {
    if (collisionRoutes_.empty()) return;
    const int slots = static_cast<int>(knownTypes_.size());
    auto listens = [&](const Instance& i) {
        return collisionRoutes_.listens(&i.typeInfo(), i.typeSlot_, slots);
    };
    bool anyListener = false;
    for (const auto& p : instances_)
        if (p->live() && listens(*p)) {
            anyListener = true;
            break;
        }
    if (!anyListener) return;

    // Boxes are taken once, where everything stands after motion; events that move an
    // instance take effect in the next frame's collisions.
    struct Item {
        Instance* inst;
        Obb box;
        Aabb bounds;
    };
    std::vector<Item> items;
    std::vector<Aabb> bounds;
    items.reserve(instances_.size());
    bounds.reserve(instances_.size());
    for (const auto& p : instances_) {
        Instance* i = p.get();
        if (!i->live() || !hasMask(*i)) continue;
        const Obb box = boxOf(*i);
        bounds.push_back(box.bounds());
        items.push_back({i, box, bounds.back()});
    }
    broad_.build(bounds);

    std::vector<int> candidates;
    for (int self = 0; self < static_cast<int>(items.size()); ++self) {
        Instance* me = items[self].inst;
        if (!me->live() || !listens(*me)) continue;
        const Aabb& mine = items[self].bounds;
        candidates.clear();
        broad_.query(mine, [&](int item) {
            if (item != self) candidates.push_back(item);
        });
        // Items are in creation order, so events come in creation order too.
        std::sort(candidates.begin(), candidates.end());
        for (int c : candidates) {
            Instance* other = items[c].inst;
            if (!other->live()) continue;
            const auto& found =
                collisionRoutes_.find(&me->typeInfo(), me->typeSlot_, &other->typeInfo(), other->typeSlot_, slots);
            if (found.empty() || !Overlaps(items[self].box, items[c].box)) continue;
            // A handler may register routes (its create events may), which renews the lists.
            handlersNow_.assign(found.begin(), found.end());
            for (const CollisionFn* fn : handlersNow_) {
                (*fn)(*me, *other);
                if (!me->live() || !other->live()) break;
            }
            if (!me->live()) break;
        }
    }
}

// --- asynchronous results ---

void World::subscribe(Instance& inst, AsyncKind kind, std::function<void(const AsyncEvent&)> fn) {
    auto& list = subscribers_[static_cast<int>(kind)];
    auto sub = std::make_shared<Subscription>(Subscription{&inst, std::move(fn)});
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
    std::vector<AsyncEvent> events = async_.drain();
    if (events.empty()) return;
    std::vector<std::shared_ptr<Subscription>> now;
    for (AsyncEvent& raw : events) {
        const AsyncEvent e = imageAnswer(std::move(raw));
        // The subscribers when the result is handed out: one that subscribes meanwhile
        // hears from the next result on; one that drops out or is destroyed hears no more.
        now = subscribers_[static_cast<int>(e.kind)];
        for (const auto& sub : now)
            if (sub->active && sub->inst->live()) sub->fn(e);
    }
}

// --- events on demand ---

void World::userEvent(Instance& inst, int number) {
    if (inst.live()) inst.onUserEvent(number);
}

int World::addFrameHook(std::function<void()> fn) {
    frameHooks_.emplace_back(nextHookId_, std::move(fn));
    return nextHookId_++;
}

void World::removeFrameHook(int id) {
    std::erase_if(frameHooks_, [id](const auto& h) { return h.first == id; });
}

// --- images from the network ---

int World::loadImageFromUrl(const std::string& url, const std::string& name, int frames, int xorigin,
                            int yorigin) {
    const int id = http_.get(url);
    imageRequests_[id] = ImageRequest{name, frames, xorigin, yorigin};
    return id;
}

// The HTTP answer to an image request becomes the image's own answer.
AsyncEvent World::imageAnswer(AsyncEvent e) {
    if (e.kind != AsyncKind::Http || !e.data.contains("id")) return e;
    const int id = e.data["id"].get<int>();
    auto it = imageRequests_.find(id);
    if (it == imageRequests_.end()) return e;
    const ImageRequest req = it->second;
    imageRequests_.erase(it);
    int sprite = -1;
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
    style.xscale *= static_cast<float>(renderer_.scaleX());
    style.yscale *= static_cast<float>(renderer_.scaleY());
    style.alpha *= static_cast<float>(renderer_.alpha());
    text_.draw(r, style, text, static_cast<float>(renderer_.toPortX(x)), static_cast<float>(renderer_.toPortY(y)));
}

void World::addDrawLayer(DrawLayer* layer) {
    if (layer && std::find(layers_.begin(), layers_.end(), layer) == layers_.end()) layers_.push_back(layer);
}

void World::removeDrawLayer(DrawLayer* layer) { std::erase(layers_, layer); }

void World::setBackdrop(int sprite, double x, double y, bool stretch) {
    backdropSprite_ = sprite;
    backdropX_ = x;
    backdropY_ = y;
    backdropStretch_ = stretch;
}

}  // namespace engine
