/*
 * Turns sprite art on disk or in memory into checked SDL surfaces and registers them in the
 * Sprites store. One path reads JSON manifests, validates their entries and rasterises the SVG
 * strips they name, either at once or through a loader the store calls on first use. The other
 * takes PNG strips at run time, checks the size in the header before decoding, and adds them or
 * swaps them into a live sprite. Helpers hand back a surface the caller owns, or null with the
 * reason logged or returned as text; a surface handed to the store belongs to the store from then
 * on. Broken manifest entries still become placeholders, while a failed PNG changes nothing.
 */
#include "engine/core/sprite_loader.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <system_error>
#include <unordered_map>

#include "engine/base/log.h"
#include "engine/data/json.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A key outside this list makes the whole entry a problem, so a misspelt optional key is reported
// instead of quietly leaving its default in place. A new manifest field must be added here as well
// as read in ReadEntry.
constexpr std::array<const char*, 8> kEntryKeys = {"file",    "frames",  "width", "height",
                                                   "xorigin", "yorigin", "mask",  "speed"};

// Binary mode keeps the bytes as they are on disk. Null means the file could not be opened or a
// read failed.
std::optional<std::string> ReadWhole(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return out.str();
}

// A whole number that fits comfortably in an int (5.0 counts; 5.5 does not).
std::optional<int> WholeNumber(const json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    // The range test comes before the cast because converting a double that does not fit an int is
    // undefined. 1e8 itself passes.
    if (!std::isfinite(d) || d != std::floor(d) || std::abs(d) > 1e8) return std::nullopt;
    return static_cast<int>(d);
}

// Compares whole path components, so a sibling such as "/art2/x" is not inside "/art": the
// relative path is "../art2/x" and starts with "..". A path equal to the parent gives "." and
// passes, which is why ResolveArt also asks for a regular file.
bool Inside(const fs::path& child, const fs::path& parent) {
    const fs::path rel = child.lexically_relative(parent);
    return !rel.empty() && *rel.begin() != ".." && !rel.is_absolute();
}

// The manifest's file name as a path inside the folder; an error text otherwise.
std::optional<fs::path> ResolveArt(const fs::path& dir, const std::string& name, std::string& why) {
    if (name.empty()) {
        why = "no file";
        return std::nullopt;
    }
    const fs::path rel(name);
    // Joining a rooted path with operator/ can discard the folder on the left, so such names are
    // refused before dir / rel is formed. The two root tests catch Windows forms like "\x" or
    // "C:x", which are not absolute there.
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) {
        why = "file \"" + name + "\" must be relative to the sprite folder";
        return std::nullopt;
    }
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(dir, ec);
    const fs::path full = fs::weakly_canonical(dir / rel, ec);
    // Lexical check first (".." in the name), then the resolved one (symbolic links).
    if (!Inside((dir / rel).lexically_normal(), dir.lexically_normal()) || ec || !Inside(full, root)) {
        why = "file \"" + name + "\" leaves the sprite folder";
        return std::nullopt;
    }
    if (!fs::is_regular_file(full, ec)) {
        why = "file \"" + name + "\" is missing";
        return std::nullopt;
    }
    // The resolved path is returned, so later opening does not depend on the working directory or
    // on ".." in the name.
    return full;
}

// Collects the problems of one entry into a single text, so that an entry gives one log line
// however many faults it has.
void Append(std::string& problems, const std::string& text) {
    if (!problems.empty()) problems += "; ";
    problems += text;
}

// Checks go on after the first fault so that they are all reported together. An empty `problems`
// at the end is what keeps `ok` true, so the caller must pass in an empty string.
SpriteManifestEntry ReadEntry(const fs::path& dir, const fs::path& manifest, const std::string& name,
                              const json& v, std::string& problems) {
    SpriteManifestEntry e;
    e.source = manifest;
    e.info.name = name;
    if (!v.is_object()) {
        Append(problems, "entry is not an object");
    } else {
        for (const auto& [key, value] : v.items()) {
            (void)value;
            if (std::find(kEntryKeys.begin(), kEntryKeys.end(), key) == kEntryKeys.end())
                Append(problems, "unknown key \"" + key + "\"");
        }
        // Reads one whole-number field. When the field is absent or malformed, `out` keeps the
        // default it had in SpriteInfo; only a missing required field counts as a problem.
        auto whole = [&](const char* key, bool required, int& out) {
            const json* f = JsonFind(v, key);
            if (!f) {
                if (required) Append(problems, std::string("no ") + key);
                return;
            }
            if (auto n = WholeNumber(*f)) {
                out = *n;
            } else {
                Append(problems, std::string(key) + " is not a whole number");
            }
        };
        whole("frames", true, e.info.frames);
        whole("width", true, e.info.width);
        whole("height", true, e.info.height);
        whole("xorigin", false, e.info.xorigin);
        whole("yorigin", false, e.info.yorigin);
        if (e.info.frames < 1) Append(problems, "frames must be at least 1");
        if (e.info.width < 1 || e.info.height < 1) Append(problems, "cell size must be positive");
        // Multiplied as long long because two accepted values of 1e8 would overflow an int. The
        // limit is on the unscaled strip: 35 frames of 160 give 5600, which is within 8192.
        if (e.info.frames >= 1 && e.info.width >= 1 &&
            (static_cast<long long>(e.info.width) * e.info.frames > kMaxStripSide || e.info.height > kMaxStripSide))
            Append(problems, "strip is larger than " + std::to_string(kMaxStripSide) + " px on a side");

        if (const json* m = JsonFind(v, "mask")) {
            std::array<int, 4> r{};
            // `good` also guards the loop, so elements are indexed only when the array has exactly
            // four, and reading stops at the first bad one.
            bool good = m->is_array() && m->size() == 4;
            for (std::size_t i = 0; good && i < 4; ++i) {
                auto n = WholeNumber((*m)[i]);
                good = n.has_value();
                if (good) r[i] = *n;
            }
            if (good && r[2] > r[0] && r[3] > r[1]) {
                e.info.mask = MaskRect{r[0], r[1], r[2], r[3]};
            } else {
                Append(problems, "mask must be [left, top, right, bottom] with right > left and bottom > top");
            }
        }
        if (const json* s = JsonFind(v, "speed")) {
            // The type test has to come first, because get<double>() throws on a value such as a
            // string.
            if (s->is_number() && std::isfinite(s->get<double>())) {
                e.info.speed = s->get<double>();
            } else {
                Append(problems, "speed is not a number");
            }
        }
        const json* file = JsonFind(v, "file");
        if (!file || !file->is_string()) {
            Append(problems, "no file");
        } else {
            std::string why;
            if (auto p = ResolveArt(dir, file->get<std::string>(), why)) {
                e.file = *p;
            } else {
                Append(problems, why);
            }
        }
    }
    // The path is dropped but the numbers that were read stay, so the placeholder keeps the
    // intended cell size and origin where those were usable.
    if (!problems.empty()) {
        e.ok = false;
        e.file.clear();
    }
    // Safe numbers for a placeholder.
    e.info.frames = std::max(e.info.frames, 1);
    // One bad side resets both: a cell of 0 by 40 becomes 32 by 32.
    if (e.info.width < 1 || e.info.height < 1) e.info.width = e.info.height = 32;
    return e;
}

// Checks a PNG's size from its header, so a huge image is refused before it is decoded.
// The size a PNG's header claims, read before decoding so a huge image is refused cheaply.
bool PngHeaderSize(const unsigned char* b, std::size_t size, int& w, int& h) {
    static constexpr unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes reach the end of the height field: 8 of signature, 4 of chunk length, 4 of chunk
    // type, then 4 each for width and height. The length test must stay first, since the others
    // read those bytes.
    if (size < 24 || !std::equal(std::begin(kSig), std::end(kSig), b) || std::string(b + 12, b + 16) != "IHDR")
        return false;
    // PNG stores integers with the highest byte first: bytes 0, 0, 2, 0 make 512.
    auto be = [&](int at) {
        return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
               std::uint32_t{b[at + 3]};
    };
    const std::uint32_t bw = be(16), bh = be(20);
    // Clamped before the cast so that a claimed width above the int range cannot turn negative and
    // slip under the callers' upper limit; 0xFFFFFFFF becomes 1073741824.
    w = static_cast<int>(std::min<std::uint32_t>(bw, 1u << 30));
    h = static_cast<int>(std::min<std::uint32_t>(bh, 1u << 30));
    return true;
}

// A checked PNG strip from its bytes as an ARGB surface, or null after one log line.
SDL_Surface* CheckedPng(const std::string& bytes, const std::string& what, int frames, DebugLog& log) {
    // Tested before anything else because `frames` is a divisor further down, here and in
    // StripInfo.
    if (frames < 1) {
        log.line(what + "frame count must be at least 1");
        return nullptr;
    }
    int w = 0, h = 0;
    if (!PngHeaderSize(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), w, h)) {
        log.line(what + "not a PNG file");
        return nullptr;
    }
    if (w > kMaxStripSide || h > kMaxStripSide) {
        log.line(what + std::to_string(w) + "x" + std::to_string(h) + " is larger than " +
                 std::to_string(kMaxStripSide) + " px on a side");
        return nullptr;
    }
    // The stream reads straight from `bytes` without copying, so the string must outlive the
    // decode. The 1 passed to IMG_LoadTyped_RW makes it close the stream, also on failure.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* s = rw ? IMG_LoadTyped_RW(rw, 1, "PNG") : nullptr;
    if (!s) {
        log.line(what + "cannot decode: " + IMG_GetError());
        return nullptr;
    }
    // The decoded size is tested again because the header is only a claim. With 35 frames a width
    // of 350 passes and 351 does not.
    if (s->w < 1 || s->h < 1 || s->w > kMaxStripSide || s->h > kMaxStripSide || s->w % frames != 0) {
        log.line(what + "width " + std::to_string(s->w) + " does not divide into " + std::to_string(frames) +
                 " frames");
        SDL_FreeSurface(s);
        return nullptr;
    }
    // The conversion makes a new surface, so the decoded one is freed whether or not it worked.
    // The caller owns the result.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!argb) log.line(what + "cannot convert: " + SDL_GetError());
    return argb;
}

// The same from a file.
SDL_Surface* LoadCheckedPng(const fs::path& png, const std::string& name, int frames, DebugLog& log) {
    const std::string what = "sprite strip \"" + name + "\" (" + png.string() + "): ";
    std::error_code ec;
    // With a bad frame count the file is not touched at all: `bytes` stays empty and CheckedPng
    // logs the frame error.
    if (frames >= 1 && !fs::is_regular_file(png, ec)) {
        log.line(what + "file is missing");
        return nullptr;
    }
    // Only the header is read before the size check; the whole file only when it passes.
    std::string bytes;
    if (frames >= 1) {
        std::ifstream in(png, std::ios::binary);
        bytes.resize(24);
        in.read(bytes.data(), 24);
        // A short or failed read leaves fewer than 24 bytes, which CheckedPng then reports as not
        // a PNG.
        bytes.resize(static_cast<std::size_t>(in.gcount()));
        int w = 0, h = 0;
        if (PngHeaderSize(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), w, h) &&
            w <= kMaxStripSide && h <= kMaxStripSide) {
            // Reading continues after the 24 bytes already taken, so the two parts join into the
            // whole file. For an oversized image this step is skipped, and CheckedPng refuses it
            // from the header alone.
            std::ostringstream rest;
            rest << in.rdbuf();
            bytes += rest.str();
        }
    }
    return CheckedPng(bytes, what, frames, log);
}

// Draws a whole strip, so `width` is cell width times frames. Returns a surface the caller owns,
// or null with `why` set; logging is left to the callers, which word the line differently.
SDL_Surface* Rasterise(const fs::path& svg, int width, int height, double scale, std::string& why) {
    // Written as !(scale > 0) so that NaN is refused too.
    if (!(scale > 0) || !std::isfinite(scale) || width < 1 || height < 1) {
        why = "bad raster size";
        return nullptr;
    }
    // The size stays in double until it has passed the range test, which keeps the int casts
    // defined. The ceiling is 32768, the largest manifest strip of 8192 at the largest art scale
    // of 4.
    const double tw = std::round(width * scale), th = std::round(height * scale);
    if (tw < 1 || th < 1 || tw > 4 * kMaxStripSide || th > 4 * kMaxStripSide) {
        why = "raster size out of range";
        return nullptr;
    }
    const int w = static_cast<int>(tw), h = static_cast<int>(th);
    SDL_RWops* rw = SDL_RWFromFile(svg.string().c_str(), "rb");
    if (!rw) {
        why = std::string("cannot open: ") + SDL_GetError();
        return nullptr;
    }
    // Sniffed first: the reader leaks its parse when handed text with no <svg> in it.
    if (!IMG_isSVG(rw)) {
        SDL_RWclose(rw);
        why = "not an SVG file";
        return nullptr;
    }
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    // The SVG reader does not close the stream, so it is closed here, ahead of the null test, to
    // cover both outcomes.
    SDL_RWclose(rw);
    if (!s) {
        why = std::string("cannot read the SVG: ") + IMG_GetError();
        return nullptr;
    }
    if (s->w == w && s->h == h) return s;
    // The reader keeps the drawing's aspect and rounds up, so a pixel either way is rounding;
    // more means the drawing's own size disagrees with the manifest.
    if (std::abs(s->w - w) > 1 || std::abs(s->h - h) > 1) {
        why = "drawn " + std::to_string(s->w) + "x" + std::to_string(s->h) + " where " + std::to_string(w) + "x" +
              std::to_string(h) + " was asked for: the SVG's size does not match frames x cell size";
        SDL_FreeSurface(s);
        return nullptr;
    }
    // Trims or pads the odd pixel: a drawing of 5600x161 asked for as 5600x160 loses its last row,
    // and a missing row or column stays transparent because a new surface starts zeroed.
    SDL_Surface* exact = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, s->format->format);
    if (exact) {
        // Without this the blit would blend with the empty target instead of copying colour and
        // alpha unchanged.
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(s, nullptr, exact, nullptr);
    } else {
        why = "out of memory";
    }
    SDL_FreeSurface(s);
    return exact;
}

}  // namespace

// Entries with faults are returned too, with `ok` false, so that the loader can register
// placeholders under their names. A manifest that cannot be read or parsed adds no entries, and
// the others are still read.
std::vector<SpriteManifestEntry> ReadSpriteManifests(const fs::path& spriteDir, DebugLog& log, bool& allOk) {
    allOk = true;
    std::vector<SpriteManifestEntry> out;
    std::vector<fs::path> manifests;
    std::error_code ec;
    // increment(ec) reports a failure through `ec`, where ++ would throw. The loop ends on such an
    // error and the test after it tells that apart from a normal end.
    for (fs::directory_iterator it(spriteDir, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate error code, so that one file whose status cannot be read is passed over
        // without ending the scan.
        std::error_code fe;
        if (it->path().extension() == ".json" && it->is_regular_file(fe)) manifests.push_back(it->path());
    }
    if (ec) {
        log.line("sprites: cannot read the sprite folder " + spriteDir.string() + ": " + ec.message());
        allOk = false;
        return out;
    }
    // Directory order is unspecified; sorting makes the same manifest win a duplicate name on
    // every machine.
    std::sort(manifests.begin(), manifests.end());

    std::unordered_map<std::string, fs::path> firstSeen;
    for (const fs::path& m : manifests) {
        const std::string where = "sprites: " + m.filename().string() + ": ";
        const auto text = ReadWhole(m);
        const auto doc = text ? JsonDecode(*text) : std::nullopt;
        if (!doc || !doc->is_object()) {
            log.line(where + (text ? "not a JSON object of sprites; skipped" : "cannot be read; skipped"));
            allOk = false;
            continue;
        }
        for (const auto& [name, value] : doc->items()) {
            if (auto it = firstSeen.find(name); it != firstSeen.end()) {
                log.line(where + name + ": already given by " + it->second.filename().string() + "; that one is kept");
                allOk = false;
                continue;
            }
            // The name is claimed before the entry is checked, so a broken first entry still
            // blocks a valid later one of the same name.
            firstSeen.emplace(name, m);
            std::string problems;
            SpriteManifestEntry e = ReadEntry(spriteDir, m, name, value, problems);
            if (!e.ok) {
                log.line(where + name + ": " + problems + "; using a placeholder");
                allOk = false;
            }
            out.push_back(std::move(e));
        }
    }
    return out;
}

SDL_Surface* RasteriseSvgStrip(const fs::path& svg, int width, int height, double scale, DebugLog& log) {
    std::string why;
    SDL_Surface* s = Rasterise(svg, width, height, scale, why);
    if (!s) log.line("sprites: " + svg.string() + ": " + why);
    return s;
}

// Entries that failed their checks take the immediate path in both modes and become placeholders.
// With Deferred the result covers only the manifest checks, because drawing errors appear after
// this has returned.
bool LoadSpriteManifests(Sprites& sprites, const fs::path& spriteDir, double scale, DebugLog& log,
                         SpriteLoad when) {
    // The negated form also catches NaN, which fails both comparisons.
    if (!(scale >= 1 && scale <= 4)) {
        log.line("sprites: art scale " + std::to_string(scale) + " is out of range; using 1");
        scale = 1;
    }
    bool ok = true;
    // Set before sprites are added, since deferred loaders take their scale from the store when
    // they run.
    sprites.setRasterScale(scale);
    for (const SpriteManifestEntry& e : ReadSpriteManifests(spriteDir, log, ok)) {
        // The loader stored here holds references to `sprites` and `log`, so the log must live as
        // long as the store may still call it. The path and sizes are captured by value because
        // `e` ends with this loop.
        if (when == SpriteLoad::Deferred && e.ok) {
            // The scale is read when the strip is made: a window that grows re-rasterises it.
            sprites.addDeferred(e.info, [file = e.file, source = e.source, info = e.info, &sprites, &log]() -> SDL_Surface* {
                std::string why;
                SDL_Surface* strip =
                    Rasterise(file, info.width * info.frames, info.height, sprites.rasterScale(), why);
                if (!strip)
                    log.line("sprites: " + source.filename().string() + ": " + info.name + ": " + why +
                             "; using a placeholder");
                return strip;
            });
            continue;
        }
        SDL_Surface* strip = nullptr;
        if (e.ok) {
            std::string why;
            // 35 cells of 160x160 at scale 2 are drawn as one strip of 11200x320, while `e.info`
            // keeps the unscaled cell size.
            strip = Rasterise(e.file, e.info.width * e.info.frames, e.info.height, scale, why);
            if (!strip) {
                log.line("sprites: " + e.source.filename().string() + ": " + e.info.name + ": " + why +
                         "; using a placeholder");
                ok = false;
            }
        }
        sprites.add(e.info, strip);  // null: a placeholder of the cell size
    }
    return ok;
}

namespace {
// The record of a checked strip: cells cut from its width, the mask the whole cell.
SpriteInfo StripInfo(const std::string& name, const SDL_Surface* s, int frames, int xorigin, int yorigin) {
    // Needs a non-null strip and at least one frame, both ensured by CheckedPng. The mask is left
    // at its default, and the store fills it in as the whole cell.
    SpriteInfo info;
    info.name = name;
    info.frames = frames;
    info.width = s->w / frames;
    info.height = s->h;
    info.xorigin = xorigin;
    info.yorigin = yorigin;
    return info;
}

int AddStrip(Sprites& sprites, SDL_Surface* s, const std::string& name, int frames, int xorigin, int yorigin) {
    // This test matters because Sprites::add turns a null strip into a placeholder, whereas a
    // failed PNG must register nothing.
    if (!s) return -1;
    return sprites.add(StripInfo(name, s, frames, xorigin, yorigin), s);
}
}  // namespace

int LoadSpriteStrip(Sprites& sprites, const fs::path& png, const std::string& name, int frames, int xorigin,
                    int yorigin, DebugLog& log) {
    return AddStrip(sprites, LoadCheckedPng(png, name, frames, log), name, frames, xorigin, yorigin);
}

int LoadSpriteStripFromBytes(Sprites& sprites, const std::string& bytes, const std::string& name, int frames,
                             int xorigin, int yorigin, DebugLog& log) {
    return AddStrip(sprites, CheckedPng(bytes, "sprite strip \"" + name + "\": ", frames, log), name, frames,
                    xorigin, yorigin);
}

bool ReplaceSpriteStrip(Sprites& sprites, int index, const fs::path& png, int frames, int xorigin, int yorigin,
                        DebugLog& log) {
    // `old` points into the store's own entry, so everything needed from it is copied into `info`
    // before replace() overwrites that entry.
    const SpriteInfo* old = sprites.info(index);
    if (!old) {
        log.line("sprite strip " + png.string() + ": no sprite " + std::to_string(index) + " to replace");
        return false;
    }
    SDL_Surface* s = LoadCheckedPng(png, old->name, frames, log);
    if (!s) return false;
    SpriteInfo info = StripInfo(old->name, s, frames, xorigin, yorigin);
    info.speed = old->speed;
    // The store takes the strip here, and frees it itself if it refuses the index.
    return sprites.replace(index, info, s);
}

// An empty mask stands for the whole cell. A 160x160 cell with origin (80, 150) and no mask gives
// left -80, top -150, right 80, bottom 10.
SpriteBox SpriteBounds(const SpriteInfo& info) {
    MaskRect m = info.mask;
    if (m.right <= m.left || m.bottom <= m.top) m = MaskRect{0, 0, info.width, info.height};
    return SpriteBox{m.left - info.xorigin, m.top - info.yorigin, m.right - info.xorigin, m.bottom - info.yorigin};
}

}  // namespace engine
