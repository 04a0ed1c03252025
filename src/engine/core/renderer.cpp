/*
 * Opens a window, or an off-screen surface when headless, and draws shapes, sprites and ready-made
 * textures on it through one SDL renderer. A frame runs from beginFrame, which clears and goes
 * back to room coordinates, through the draw calls to present. Shapes and sprites are mapped to
 * port pixels by toPortX and toPortY, which follow the GUI flag; the sprite calls all end in blit,
 * while copyTexture takes port pixels directly. Textures belong to the SDL renderer, so a rebuild
 * first tells the listeners and the sprite store to let go of theirs.
 */
#include "engine/core/renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/core/math.h"
#include "engine/core/sprites.h"

namespace engine {

Renderer::Renderer(DebugLog& log, Sprites& sprites, View& view) : log_(log), sprites_(sprites), view_(view) {}

Renderer::~Renderer() { close(); }

bool Renderer::open(bool headless, int width, int height, const std::string& title, bool vsync) {
    // Reopening starts from nothing: the old renderer, surface and window go before the new
    // settings are stored.
    close();
    headless_ = headless;
    vsync_ = vsync;
    portW_ = std::max(width, 1);
    portH_ = std::max(height, 1);
    if (!headless_) {
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, portW_, portH_,
                                   SDL_WINDOW_RESIZABLE);
        if (!window_) {
            log_.line(std::string("window: cannot open: ") + SDL_GetError());
            return false;
        }
    }
    return makeRenderer();
}

// Needs headless_, vsync_ and the port size set beforehand, and in window mode the window too. The
// port size then becomes what the renderer reports, which may differ from the size asked for.
bool Renderer::makeRenderer() {
    if (headless_) {
        target_ = SDL_CreateRGBSurfaceWithFormat(0, portW_, portH_, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!target_) {
            log_.line(std::string("renderer: cannot make a surface: ") + SDL_GetError());
            return false;
        }
        renderer_ = SDL_CreateSoftwareRenderer(target_);
    } else {
        Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync_ ? SDL_RENDERER_PRESENTVSYNC : 0);
        renderer_ = SDL_CreateRenderer(window_, -1, flags);
        // Without an accelerated driver SDL's software renderer takes over, and the vsync flag is
        // not passed on to it.
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (renderer_) {
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(renderer_, &w, &h);
            if (w > 0 && h > 0) {
                portW_ = w;
                portH_ = h;
            }
        }
    }
    if (!renderer_) {
        log_.line(std::string("renderer: cannot start: ") + SDL_GetError());
        return false;
    }
    // Shapes need this for their alpha to count; SDL's default draw mode overwrites the pixels.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return true;
}

void Renderer::destroyRenderer() {
    if (renderer_) {
        // Listeners run while the renderer is still alive, so they can destroy their textures.
        // SDL_DestroyRenderer frees the textures that remain, and a pointer kept past it would
        // dangle.
        for (auto& fn : lostListeners_) fn(renderer_);
        sprites_.releaseTextures();
        SDL_DestroyRenderer(renderer_);
    }
    renderer_ = nullptr;
    // The software renderer draws into this surface, so the surface is freed after it.
    if (target_) SDL_FreeSurface(target_);
    target_ = nullptr;
}

// The pointers are nulled on the way, so a second call does nothing. Lost listeners stay
// registered for the next open().
void Renderer::close() {
    destroyRenderer();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
}

void Renderer::setWindowSize(int w, int h) {
    if (w <= 0 || h <= 0) return;
    if (headless_) {
        // Same size and a live renderer: nothing to rebuild, and the loaded textures survive.
        if (w == portW_ && h == portH_ && renderer_) return;
        // A surface has a fixed size, so a new one is made along with its renderer, and cached
        // textures are dropped on the way.
        destroyRenderer();
        portW_ = w;
        portH_ = h;
        makeRenderer();
        return;
    }
    if (!window_) return;
    SDL_SetWindowSize(window_, w, h);
    int ow = 0, oh = 0;
    // The drawable can differ from the size asked for, so the renderer's answer wins; the
    // requested size is only the fallback.
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &ow, &oh) == 0 && ow > 0 && oh > 0) {
        portW_ = ow;
        portH_ = oh;
    } else {
        portW_ = w;
        portH_ = h;
    }
}

void Renderer::windowSize(int& w, int& h) const {
    if (headless_ || !window_) {
        w = portW_;
        h = portH_;
        return;
    }
    // The port size keeps its last positive value while minimised, so the 0 x 0 has to be reported
    // here.
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) {
        w = h = 0;
        return;
    }
    if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) SDL_GetWindowSize(window_, &w, &h);
}

// Desktop full screen keeps the display's own mode and stretches the window over it; beginFrame
// picks up the new port size.
void Renderer::setFullscreen(bool on) {
    fullscreen_ = on;
    if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Renderer::setVsync(Sync mode) {
    vsync_ = mode != Sync::Off;
    adaptive_ = false;
    if (!renderer_ || headless_) return;
    // Plain sync is set first even for Adaptive, so it is what remains when the adaptive request
    // below is refused.
    SDL_RenderSetVSync(renderer_, vsync_ ? 1 : 0);
    if (mode != Sync::Adaptive) return;
    // Only a GL renderer's swap interval can ask for it (-1); its context is the current one.
    SDL_RendererInfo info;
    // rfind from position 0 is a prefix test: "opengl" and "opengles2" pass, "direct3d" does not.
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.name && std::string(info.name).rfind("opengl", 0) == 0)
        adaptive_ = SDL_GL_SetSwapInterval(-1) == 0;
}

void Renderer::centreWindow() {
    if (window_) SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void Renderer::displaySize(int& w, int& h) const {
    w = h = 0;
    if (headless_) {
        w = portW_;
        h = portH_;
        return;
    }
    SDL_DisplayMode mode;
    // A negative index means SDL could not tell the display, and the first one is used instead.
    const int index = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetDesktopDisplayMode(index < 0 ? 0 : index, &mode) == 0) {
        w = mode.w;
        h = mode.h;
    }
}

void Renderer::beginFrame(Color background) {
    drawCalls_ = 0;
    gui_ = false;
    if (!renderer_) return;
    if (!headless_) {
        // The drawable may have changed under us (resize, full screen).
        int w = 0, h = 0;
        // A zero size is ignored, so the port keeps its last usable dimensions.
        if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
            portW_ = w;
            portH_ = h;
        }
    }
    // SDL clears with the draw colour, which is why the shape methods set their own again before
    // drawing.
    SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
    SDL_RenderClear(renderer_);
}

void Renderer::present() {
    if (renderer_ && !headless_) SDL_RenderPresent(renderer_);
}

// GUI coordinates start at the port's top left and are only scaled: x = 10 at scale 2 gives 20.
// Room coordinates go through the view.
double Renderer::toPortX(double x) const { return gui_ ? x * view_.guiScaleX() : view_.toScreenX(x); }
double Renderer::toPortY(double y) const { return gui_ ? y * view_.guiScaleY() : view_.toScreenY(y); }
double Renderer::scaleX() const { return gui_ ? view_.guiScaleX() : view_.scaleX(); }
double Renderer::scaleY() const { return gui_ ? view_.guiScaleY() : view_.scaleY(); }

static Uint8 ToByte(double a) { return static_cast<Uint8>(std::lround(std::clamp(a, 0.0, 1.0) * 255.0)); }

void Renderer::drawRect(double x1, double y1, double x2, double y2, bool outline) {
    if (!renderer_) return;
    SDL_SetRenderDrawColor(renderer_, color_.r, color_.g, color_.b, ToByte(alpha_));
    // Corners may come in any order; sorting them keeps the width and height from going negative
    // under a positive scale.
    const float ax = static_cast<float>(toPortX(std::min(x1, x2)));
    const float ay = static_cast<float>(toPortY(std::min(y1, y2)));
    const float bx = static_cast<float>(toPortX(std::max(x1, x2)));
    const float by = static_cast<float>(toPortY(std::max(y1, y2)));
    SDL_FRect r{ax, ay, bx - ax, by - ay};
    if (outline)
        SDL_RenderDrawRectF(renderer_, &r);
    else
        SDL_RenderFillRectF(renderer_, &r);
    ++drawCalls_;
}

// Borrows the draw state for one filled rectangle and puts it back. The alpha given replaces the
// current one, whereas blit multiplies the two.
void Renderer::drawRectColor(double x1, double y1, double x2, double y2, Color c, double alpha) {
    const Color keepC = color_;
    const double keepA = alpha_;
    color_ = c;
    alpha_ = alpha;
    drawRect(x1, y1, x2, y2, false);
    color_ = keepC;
    alpha_ = keepA;
}

// Takes separate triangles, three vertices each, already in port pixels. Callers check renderer_
// first. A whole batch counts as one draw call.
void Renderer::fillGeometry(const std::vector<SDL_Vertex>& v) {
    if (v.empty()) return;
    SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
    ++drawCalls_;
}

void Renderer::drawCircle(double x, double y, double r, bool outline) {
    if (!renderer_ || r <= 0) return;
    const double px = toPortX(x), py = toPortY(y);
    // Each axis has its own scale, so unequal scales turn the circle into an ellipse.
    const double rx = r * scaleX(), ry = r * scaleY();
    // More segments for bigger circles: a radius of 40 port pixels gives 30, while 10 would give 7
    // and is raised to 12, and 200 would give 150 and is cut to 96.
    const int segments = std::clamp(static_cast<int>(std::max(rx, ry) * 0.75), 12, 96);
    const SDL_Color col{color_.r, color_.g, color_.b, ToByte(alpha_)};
    if (outline) {
        std::vector<SDL_FPoint> pts;
        // Runs to i == segments, so the last point falls back on the first and closes the outline.
        for (int i = 0; i <= segments; ++i) {
            const double a = 2 * kPi * i / segments;
            pts.push_back({static_cast<float>(px + rx * std::cos(a)), static_cast<float>(py + ry * std::sin(a))});
        }
        SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
        SDL_RenderDrawLinesF(renderer_, pts.data(), static_cast<int>(pts.size()));
        ++drawCalls_;
        return;
    }
    std::vector<SDL_Vertex> v;
    v.reserve(segments * 3);
    // One slice per segment, from the centre to two rim points. The end angle of a slice is
    // computed just like the start of the next, so no gap opens between them.
    for (int i = 0; i < segments; ++i) {
        const double a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
        v.push_back({{static_cast<float>(px), static_cast<float>(py)}, col, {0, 0}});
        v.push_back({{static_cast<float>(px + rx * std::cos(a0)), static_cast<float>(py + ry * std::sin(a0))}, col, {0, 0}});
        v.push_back({{static_cast<float>(px + rx * std::cos(a1)), static_cast<float>(py + ry * std::sin(a1))}, col, {0, 0}});
    }
    fillGeometry(v);
}

void Renderer::drawTriangle(double x1, double y1, double x2, double y2, double x3, double y3, bool outline) {
    if (!renderer_) return;
    const SDL_Color col{color_.r, color_.g, color_.b, ToByte(alpha_)};
    // The fourth point repeats the first to close the outline; the fill uses only the first three.
    const SDL_FPoint p[4] = {{static_cast<float>(toPortX(x1)), static_cast<float>(toPortY(y1))},
                             {static_cast<float>(toPortX(x2)), static_cast<float>(toPortY(y2))},
                             {static_cast<float>(toPortX(x3)), static_cast<float>(toPortY(y3))},
                             {static_cast<float>(toPortX(x1)), static_cast<float>(toPortY(y1))}};
    if (outline) {
        SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
        SDL_RenderDrawLinesF(renderer_, p, 4);
        ++drawCalls_;
        return;
    }
    fillGeometry({{p[0], col, {0, 0}}, {p[1], col, {0, 0}}, {p[2], col, {0, 0}}});
}

void Renderer::drawLine(double x1, double y1, double x2, double y2, double width) {
    if (!renderer_) return;
    const SDL_Color col{color_.r, color_.g, color_.b, ToByte(alpha_)};
    const double ax = toPortX(x1), ay = toPortY(y1), bx = toPortX(x2), by = toPortY(y2);
    // Thickness follows the horizontal scale only, whatever the line's direction.
    const double w = width * scaleX();
    if (w <= 1.0) {
        SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
        SDL_RenderDrawLineF(renderer_, static_cast<float>(ax), static_cast<float>(ay), static_cast<float>(bx),
                            static_cast<float>(by));
        ++drawCalls_;
        return;
    }
    const double len = std::hypot(bx - ax, by - ay);
    // A line without length has no direction, and the division below would be by zero.
    if (len <= 0) return;
    // The normal of the line, half the thickness long. From (0, 0) to (10, 0) with w = 4 it is (0,
    // 2), so the quad spans y from -2 to 2.
    const double nx = -(by - ay) / len * w / 2, ny = (bx - ax) / len * w / 2;
    auto V = [&](double vx, double vy) {
        return SDL_Vertex{{static_cast<float>(vx), static_cast<float>(vy)}, col, {0, 0}};
    };
    fillGeometry({V(ax + nx, ay + ny), V(bx + nx, by + ny), V(bx - nx, by - ny), V(ax + nx, ay + ny),
                  V(bx - nx, by - ny), V(ax - nx, ay - ny)});
}

void Renderer::blit(int sprite, int frame, SDL_Rect src, double x, double y, double pivotX, double pivotY,
                    double xscale, double yscale, double angle, Color blend, double alpha) {
    const SpriteInfo* info = sprites_.info(sprite);
    if (!info || !renderer_ || xscale == 0 || yscale == 0 || alpha <= 0) return;
    SDL_Texture* tex = sprites_.texture(sprite, renderer_);
    if (!tex) return;
    const int frames = std::max(info->frames, 1);
    // Wraps both ways, since % keeps the sign in C++: with 4 frames, 5 becomes 1 and -1 becomes 3.
    frame = ((frame % frames) + frames) % frames;
    // Frames lie side by side in one row: with 32-pixel cells, frame 2 starts 64 further right.
    // This is still in cell pixels; the texel scale comes next.
    src.x += frame * info->width;
    // The texture may hold the art at a larger scale than the cell.
    const double ts = info->texelScale;
    const SDL_Rect texels{static_cast<int>(std::lround(src.x * ts)), static_cast<int>(std::lround(src.y * ts)),
                          static_cast<int>(std::lround(src.w * ts)), static_cast<int>(std::lround(src.h * ts))};
    const double sx = scaleX() * xscale, sy = scaleY() * yscale;
    const double ax = std::abs(sx), ay = std::abs(sy);
    // SDL mirrors the image inside its box, so a flipped pivot is measured from the other edge: 8
    // in a 32-wide cell becomes 24. That keeps the same art pixel on (x, y).
    const double pivX = (sx >= 0 ? pivotX : src.w - pivotX) * ax;
    const double pivY = (sy >= 0 ? pivotY : src.h - pivotY) * ay;
    SDL_FRect dst{static_cast<float>(toPortX(x) - pivX), static_cast<float>(toPortY(y) - pivY),
                  static_cast<float>(src.w * ax), static_cast<float>(src.h * ay)};
    SDL_FPoint centre{static_cast<float>(pivX), static_cast<float>(pivY)};
    const int flip = (sx < 0 ? SDL_FLIP_HORIZONTAL : 0) | (sy < 0 ? SDL_FLIP_VERTICAL : 0);
    SDL_SetTextureColorMod(tex, blend.r, blend.g, blend.b);
    // The texture keeps its colour and alpha between copies, so both are set on each one.
    SDL_SetTextureAlphaMod(tex, ToByte(alpha * alpha_));
    // SDL turns clockwise for positive angles, the engine counter-clockwise, hence the minus. The
    // sign of the scale travels as a flip because the box is built from absolute sizes.
    SDL_RenderCopyExF(renderer_, tex, &texels, &dst, -angle, &centre, static_cast<SDL_RendererFlip>(flip));
    ++drawCalls_;
}

void Renderer::drawSprite(int sprite, int frame, double x, double y, double xscale, double yscale, double angle,
                          Color blend, double alpha) {
    const SpriteInfo* info = sprites_.info(sprite);
    if (!info) return;
    blit(sprite, frame, SDL_Rect{0, 0, info->width, info->height}, x, y, info->xorigin, info->yorigin, xscale,
         yscale, angle, blend, alpha);
}

void Renderer::drawSpritePart(int sprite, int frame, int left, int top, int w, int h, double x, double y,
                              double xscale, double yscale, Color blend, double alpha) {
    const SpriteInfo* info = sprites_.info(sprite);
    if (!info) return;
    // Clip the part to the cell.
    const int l = std::clamp(left, 0, info->width), t = std::clamp(top, 0, info->height);
    const int r = std::clamp(left + w, 0, info->width), b = std::clamp(top + h, 0, info->height);
    if (r <= l || b <= t) return;
    // What was clipped off the left or top moves the position, so the rest stays in place. With
    // left = -4, w = 10 and xscale = 2, columns 0 to 6 are drawn at x + 8.
    blit(sprite, frame, SDL_Rect{l, t, r - l, b - t}, x + (l - left) * xscale, y + (t - top) * yscale, 0, 0,
         xscale, yscale, 0, blend, alpha);
}

void Renderer::drawSpriteStretched(int sprite, int frame, double x, double y, double w, double h, Color blend,
                                   double alpha) {
    const SpriteInfo* info = sprites_.info(sprite);
    if (!info || info->width <= 0 || info->height <= 0) return;
    // The box becomes a scale: 64 wide over a 32-pixel cell gives 2. The zero pivot ignores the
    // sprite's origin.
    blit(sprite, frame, SDL_Rect{0, 0, info->width, info->height}, x, y, 0, 0, w / info->width,
         h / info->height, 0, blend, alpha);
}

void Renderer::drawSpriteTiled(int sprite, int frame, double x, double y, double xscale, double yscale,
                               Color blend, double alpha) {
    const SpriteInfo* info = sprites_.info(sprite);
    if (!info || xscale <= 0 || yscale <= 0) return;
    const double tw = info->width * xscale, th = info->height * yscale;
    // Tiles under one unit are skipped; they would make the loops very long, and a zero step would
    // never end.
    if (tw < 1 || th < 1) return;
    const double left = gui_ ? 0 : view_.x, top = gui_ ? 0 : view_.y;
    const double right = left + (gui_ ? view_.guiW : view_.w), bottom = top + (gui_ ? view_.guiH : view_.h);
    // Steps back by whole tiles to the last start at or before the left edge: x = 100, left = 0,
    // tw = 32 gives 100 - 4 * 32 = -28.
    const double startX = x - std::ceil((x - left) / tw) * tw;
    const double startY = y - std::ceil((y - top) / th) * th;
    for (double ty = startY; ty < bottom; ty += th)
        for (double tx = startX; tx < right; tx += tw)
            blit(sprite, frame, SDL_Rect{0, 0, info->width, info->height}, tx, ty, 0, 0, xscale, yscale, 0, blend,
                 alpha);
}

// No layer mapping here, and the current colour and alpha are not applied. A null src means the
// whole texture, a null centre the middle of dst.
void Renderer::copyTexture(SDL_Texture* tex, const SDL_Rect* src, const SDL_FRect& dst, double angle,
                           const SDL_FPoint* centre, SDL_RendererFlip flip) {
    if (!renderer_ || !tex) return;
    SDL_RenderCopyExF(renderer_, tex, src, &dst, -angle, centre, flip);
    ++drawCalls_;
}

Rgba Renderer::readPixel(int px, int py) {
    Rgba out;
    if (!renderer_ || px < 0 || py < 0 || px >= portW_ || py >= portH_) return out;
    Uint32 pixel = 0;
    if (headless_ && target_) {
        // Rows are pitch bytes apart and a pixel takes 4: with a pitch of 400, pixel (3, 2) is at
        // byte 812.
        pixel = *reinterpret_cast<Uint32*>(static_cast<Uint8*>(target_->pixels) + py * target_->pitch + px * 4);
    } else {
        SDL_Rect r{px, py, 1, 1};
        if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0) return out;
    }
    // Both ways of reading deliver ARGB8888, so the same shifts serve: 0xFF8040C0 gives a 255, r
    // 128, g 64, b 192.
    out.a = static_cast<Uint8>(pixel >> 24);
    out.r = static_cast<Uint8>(pixel >> 16);
    out.g = static_cast<Uint8>(pixel >> 8);
    out.b = static_cast<Uint8>(pixel);
    return out;
}

SDL_Surface* Renderer::capture() {
    if (!renderer_) return nullptr;
    // The conversion makes a new surface even for the same format, so the caller can free it
    // without touching target_.
    if (headless_ && target_) return SDL_ConvertSurfaceFormat(target_, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, portW_, portH_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

bool Renderer::savePng(const std::string& path) {
    SDL_Surface* s = capture();
    if (!s) return false;
    // Screens are opaque: write alpha 255 so viewers do not show holes.
    SDL_Surface* opaque = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB888, 0);
    // Freed before the check below, so a failed conversion leaks nothing.
    SDL_FreeSurface(s);
    if (!opaque) return false;
    // Only a failed write is logged; a failed capture or conversion just returns false.
    const bool ok = IMG_SavePNG(opaque, path.c_str()) == 0;
    if (!ok) log_.line("png: cannot write " + path + ": " + IMG_GetError());
    SDL_FreeSurface(opaque);
    return ok;
}

}  // namespace engine
