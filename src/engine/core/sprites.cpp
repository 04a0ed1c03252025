#include "engine/core/sprites.h"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/base/log.h"

namespace engine {

namespace {
// How many surface pixels a cell pixel has in this strip (1 without a strip).
double TexelScale(const SpriteInfo& info, const SDL_Surface* strip) {
    if (!strip || info.width <= 0 || info.frames <= 0) return 1;
    const double s = static_cast<double>(strip->w) / (static_cast<double>(info.width) * info.frames);
    return s > 0 ? s : 1;
}
// Strips are kept as ARGB so every texture and pixel read sees one format. Frees the input
// when it converts; null stays null.
SDL_Surface* AsArgb(SDL_Surface* strip) {
    if (!strip || strip->format->format == SDL_PIXELFORMAT_ARGB8888) return strip;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(strip, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(strip);
    return converted;
}

// Strips are large blocks, and the C library keeps large blocks freed after the first few
// for reuse instead of returning them: once a batch of strips has gone to textures, hand
// the freed pages back, or the process stays as large as if it kept every strip twice.
void GiveBackFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Fills what a record leaves out from its strip: at least one frame, the cell size, a mask
// of the whole cell and the strip's pixels per cell pixel.
void CompleteInfo(SpriteInfo& info, const SDL_Surface* strip) {
    info.frames = std::max(info.frames, 1);
    if (strip && (info.width <= 0 || info.height <= 0)) {
        info.width = strip->w / info.frames;
        info.height = strip->h;
    }
    if (info.mask.right <= info.mask.left || info.mask.bottom <= info.mask.top)
        info.mask = MaskRect{0, 0, info.width, info.height};
    info.texelScale = TexelScale(info, strip);
}
}  // namespace

Sprites::~Sprites() {
    for (auto& e : entries_) freeEntry(e);
}

void Sprites::freeEntry(Entry& e) {
    if (e.texture) SDL_DestroyTexture(e.texture);
    if (e.surface) SDL_FreeSurface(e.surface);
    e.texture = nullptr;
    e.textureOwner = nullptr;
    e.surface = nullptr;
}

SDL_Surface* Sprites::MakePlaceholder(int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    // Magenta and black checks: impossible to miss on screen.
    for (int yy = 0; yy < h; ++yy) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + yy * s->pitch);
        for (int xx = 0; xx < w; ++xx)
            row[xx] = ((xx / 8 + yy / 8) % 2) ? 0xFFFF00FFu : 0xFF000000u;
    }
    return s;
}

int Sprites::add(const SpriteInfo& infoIn, SDL_Surface* strip) {
    SpriteInfo info = infoIn;
    info.frames = std::max(info.frames, 1);
    Entry e;
    if (!strip) {
        e.placeholder = true;
        strip = MakePlaceholder(info.width * info.frames, info.height);
    } else {
        strip = AsArgb(strip);
    }
    CompleteInfo(info, strip);
    e.info = info;
    e.surface = strip;
    return place(std::move(e));
}

int Sprites::place(Entry e) {
    ++revision_;
    const std::string& name = e.info.name;
    if (auto it = byName_.find(name); it != byName_.end() && !name.empty()) {
        freeEntry(entries_[it->second]);
        entries_[it->second] = std::move(e);
        return it->second;
    }
    entries_.push_back(std::move(e));
    const int index = static_cast<int>(entries_.size()) - 1;
    if (!entries_[index].info.name.empty()) byName_[entries_[index].info.name] = index;
    return index;
}

int Sprites::addSolid(const SpriteInfo& info, Color c) {
    const int frames = std::max(info.frames, 1);
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(info.width * frames, 1), std::max(info.height, 1), 32,
                                       SDL_PIXELFORMAT_ARGB8888);
    if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, 255));
    return add(info, s);
}

int Sprites::addDeferred(const SpriteInfo& infoIn, std::function<SDL_Surface*()> loader) {
    // No pixels until first use: a placeholder strip for every sprite not yet drawn would
    // cost as much memory as the art itself.
    SpriteInfo info = infoIn;
    CompleteInfo(info, nullptr);
    Entry e;
    e.info = info;
    e.loader = std::move(loader);
    return place(std::move(e));
}

void Sprites::ensure(int index) const {
    Entry& e = entries_[index];
    if (e.surface || e.placeholder || !e.loader) return;
    SDL_Surface* strip = AsArgb(e.loader());
    ++revision_;
    if (!strip) {
        // The loader said why (once: it is not asked again); a placeholder of the cell size
        // shows where the art is missing.
        e.loader = nullptr;
        e.placeholder = true;
        e.surface = MakePlaceholder(e.info.width * e.info.frames, e.info.height);
        return;
    }
    e.surface = strip;
    CompleteInfo(e.info, strip);
    e.placeholder = false;
}

bool Sprites::replace(int index, const SpriteInfo& info, SDL_Surface* strip) {
    if (index < 0 || index >= count()) {
        if (strip) SDL_FreeSurface(strip);
        return false;
    }
    ++revision_;
    Entry& e = entries_[index];
    if (e.info.name != info.name) {
        byName_.erase(e.info.name);
        if (!info.name.empty()) byName_[info.name] = index;
    }
    freeEntry(e);
    e = Entry{};
    e.info = info;
    e.surface = AsArgb(strip);
    CompleteInfo(e.info, e.surface);
    return true;
}

void Sprites::remove(int index) {
    if (!valid(index)) return;
    ++revision_;
    Entry& e = entries_[index];
    freeEntry(e);
    e.removed = true;
    byName_.erase(e.info.name);
}

int Sprites::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? -1 : it->second;
}

bool Sprites::valid(int index) const {
    return index >= 0 && index < count() && !entries_[index].removed;
}

const SpriteInfo* Sprites::info(int index) const { return valid(index) ? &entries_[index].info : nullptr; }

int Sprites::frameCount(int index) const { return valid(index) ? entries_[index].info.frames : 0; }

bool Sprites::isPlaceholder(int index) const {
    if (!valid(index)) return false;
    if (pending(index)) ensure(index);
    return entries_[index].placeholder;
}

SDL_Surface* Sprites::surface(int index) const {
    if (!valid(index)) return nullptr;
    ensure(index);
    return entries_[index].surface;
}

SDL_Texture* Sprites::texture(int index, SDL_Renderer* renderer) {
    if (!valid(index) || !renderer) return nullptr;
    Entry& e = entries_[index];
    if (e.texture && e.textureOwner == renderer) return e.texture;
    if (e.texture) SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
    ensure(index);
    if (!e.surface) return nullptr;
    e.texture = SDL_CreateTextureFromSurface(renderer, e.surface);
    if (!e.texture) {
        log_.line(std::string("sprite ") + e.info.name + ": cannot make a texture: " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    e.textureOwner = renderer;
    if (e.loader && !e.placeholder) {
        // The texture holds the pixels now; art that can be rasterised again is not kept
        // twice (a pixel read makes the strip anew).
        SDL_FreeSurface(e.surface);
        e.surface = nullptr;
    }
    return e.texture;
}

void Sprites::release(int index) {
    if (!valid(index)) return;
    Entry& e = entries_[index];
    if (!Remakeable(e)) return;
    freeEntry(e);
    GiveBackFreedMemory();
}

std::size_t Sprites::bytesHeld() const {
    std::size_t bytes = 0;
    for (const Entry& e : entries_) {
        if (e.surface) bytes += static_cast<std::size_t>(e.surface->pitch) * static_cast<std::size_t>(e.surface->h);
        int w = 0, h = 0;
        if (e.texture && SDL_QueryTexture(e.texture, nullptr, nullptr, &w, &h) == 0)
            bytes += static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    }
    return bytes;
}

bool Sprites::pending(int index) const {
    if (!valid(index)) return false;
    const Entry& e = entries_[index];
    return e.loader && !e.surface && !e.texture;
}

int Sprites::pendingCount() const {
    int n = 0;
    for (int i = 0; i < count(); ++i) n += pending(i) ? 1 : 0;
    return n;
}

int Sprites::warm(SDL_Renderer* renderer, const std::vector<int>& which, std::int64_t budgetMicros) {
    const Uint64 start = SDL_GetPerformanceCounter();
    const double perMicro = static_cast<double>(SDL_GetPerformanceFrequency()) / 1e6;
    int left = 0, made = 0;
    for (int i : which) {
        if (!pending(i)) continue;
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / perMicro;
        if (!renderer || spent >= static_cast<double>(budgetMicros) || !texture(i, renderer))
            ++left;
        else
            ++made;
    }
    if (made > 0 && left == 0) GiveBackFreedMemory();
    return left;
}

void Sprites::setRasterScale(double scale) {
    if (!(scale >= 1 && scale <= 4) || scale == rasterScale_) return;
    rasterScale_ = scale;
    bool freed = false;
    for (Entry& e : entries_) {
        if (e.removed || !Remakeable(e)) continue;
        freeEntry(e);
        freed = true;
    }
    if (!freed) return;
    ++revision_;
    GiveBackFreedMemory();
}

void Sprites::releaseTextures() {
    for (auto& e : entries_) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        e.texture = nullptr;
        e.textureOwner = nullptr;
    }
}

}  // namespace engine
