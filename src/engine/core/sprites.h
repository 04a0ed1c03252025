#pragma once
// The sprite store: strips of equal frames with an origin, a collision mask and a default
// animation speed. Art comes from SVG strips named by the manifests under assets/sprites/
// or from PNG strips loaded at run time; code may also add plain sprites (tests do).
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/color.h"

namespace engine {

class DebugLog;

// Collision rectangle in cell pixels, right and bottom exclusive.
struct MaskRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct SpriteInfo {
    std::string name;
    int frames = 1;
    int width = 0, height = 0;  // one cell
    int xorigin = 0, yorigin = 0;
    MaskRect mask;
    double speed = 1;
    // Surface pixels per cell pixel: art rasterised for a larger display is sharper, but
    // every size, origin and mask above stays in room pixels. Worked out from the strip.
    double texelScale = 1;
};

class Sprites {
public:
    explicit Sprites(DebugLog& log) : log_(log) {}
    ~Sprites();
    Sprites(const Sprites&) = delete;
    Sprites& operator=(const Sprites&) = delete;

    // Adds a sprite from a strip surface (frames side by side). Takes ownership of the
    // surface; a null surface makes a visible placeholder. Returns the index; a name already
    // used is replaced in place (same index).
    int add(const SpriteInfo& info, SDL_Surface* strip);
    // A flat-coloured sprite, for tests and placeholders.
    int addSolid(const SpriteInfo& info, Color color);
    // Adds a sprite whose strip is made on first use (drawn, read or asked for its surface):
    // a start-up rasterises only the art it shows. The loader returns null on failure,
    // which leaves a placeholder.
    int addDeferred(const SpriteInfo& info, std::function<SDL_Surface*()> loader);
    bool replace(int index, const SpriteInfo& info, SDL_Surface* strip);
    // Deletes the picture; the index stays reserved and draws nothing.
    void remove(int index);

    // Changes whenever the facts of some sprite may have changed (added, replaced, removed,
    // first rasterised): whoever keeps boxes made from masks looks again.
    std::uint64_t revision() const { return revision_; }

    int find(const std::string& name) const;
    bool valid(int index) const;
    const SpriteInfo* info(int index) const;
    int frameCount(int index) const;
    int count() const { return static_cast<int>(entries_.size()); }
    bool isPlaceholder(int index) const;
    SDL_Surface* surface(int index) const;

    // The texture of a sprite for a renderer, made on first use. A strip that can be
    // rasterised again keeps no pixels beside its texture: surface() then makes them anew.
    SDL_Texture* texture(int index, SDL_Renderer* renderer);

    // Lets go of the pixels and texture of art that can be rasterised again (deferred art):
    // it is pending again, and made anew if it is drawn later. Other sprites keep theirs.
    void release(int index);

    // Deferred art not yet rasterised (neither pixels nor a texture).
    bool pending(int index) const;
    int pendingCount() const;
    // Rasterises the pending strips of `which` and makes their textures, in that order,
    // until `budgetMicros` have been spent (a strip begun is finished). For the frames of a
    // loading screen: the rooms after it then draw their first frame without rasterising.
    // Returns how many of them are still pending.
    int warm(SDL_Renderer* renderer, const std::vector<int>& which, std::int64_t budgetMicros);
    // Drops every texture (the renderer went away).
    void releaseTextures();
    // Bytes of pixels held now, in surfaces and in textures (four bytes a texel).
    std::size_t bytesHeld() const;

    // How much larger than their room size deferred strips are rasterised (1 to 4). A change
    // lets go of every deferred strip made so far: each is rasterised anew at the new scale
    // the next time it is used. Art added whole keeps its pixels.
    double rasterScale() const { return rasterScale_; }
    void setRasterScale(double scale);

private:
    struct Entry {
        SpriteInfo info;
        SDL_Surface* surface = nullptr;
        SDL_Texture* texture = nullptr;
        SDL_Renderer* textureOwner = nullptr;
        bool placeholder = false;
        bool removed = false;
        // Deferred art: rasterises the strip (first use, and again when a pixel read comes
        // after the pixels went to the texture). Cleared when it fails.
        std::function<SDL_Surface*()> loader;
    };
    // Stores a new entry, or replaces the one of the same name in place.
    int place(Entry e);
    // Deferred art that has been made and can be made again: letting it go loses nothing.
    static bool Remakeable(const Entry& e) { return e.loader && !e.placeholder && (e.surface || e.texture); }
    // Makes a deferred strip now.
    void ensure(int index) const;
    static SDL_Surface* MakePlaceholder(int w, int h);
    void freeEntry(Entry& e);

    DebugLog& log_;
    mutable std::vector<Entry> entries_;
    std::unordered_map<std::string, int> byName_;
    mutable std::uint64_t revision_ = 0;
    double rasterScale_ = 1;
};

}  // namespace engine
