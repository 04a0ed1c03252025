#pragma once
// Drawing: a window with an SDL renderer, or headless, the SDL software renderer drawing
// into a surface. Draw calls take room coordinates during the draw events and GUI-layer
// coordinates during the GUI draw; the renderer maps both onto the port.
#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/view.h"

namespace engine {

class DebugLog;
class Sprites;

class Renderer {
public:
    Renderer(DebugLog& log, Sprites& sprites, View& view);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Opens a window (or, headless, a surface) of the given size. False on failure.
    bool open(bool headless, int width, int height, const std::string& title, bool vsync);
    void close();
    bool headless() const { return headless_; }
    SDL_Renderer* sdl() const { return renderer_; }
    SDL_Window* window() const { return window_; }

    // Called when the renderer is replaced, so caches holding textures can let them go.
    void onRendererLost(std::function<void(SDL_Renderer*)> fn) { lostListeners_.push_back(std::move(fn)); }

    // --- window ---
    int portWidth() const { return portW_; }
    int portHeight() const { return portH_; }
    // Resizes the window (headless: the surface). Sizes of 0 or less are ignored.
    void setWindowSize(int w, int h);
    // The window's drawable size as the system reports it (0 x 0 when minimised).
    void windowSize(int& w, int& h) const;
    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    // Adaptive: a late frame shows at once instead of waiting a whole refresh; where the
    // driver does not offer it, plain vertical sync.
    enum class Sync { Off, On, Adaptive };
    void setVsync(Sync mode);
    bool vsync() const { return vsync_; }
    bool adaptiveSync() const { return adaptive_; }  // adaptive was asked for and took
    void centreWindow();
    // The display's size; 0 x 0 when unknown (headless reports the surface size).
    void displaySize(int& w, int& h) const;

    // --- frame ---
    void beginFrame(Color background);
    void present();
    void setGuiMode(bool gui) { gui_ = gui; }
    bool guiMode() const { return gui_; }

    // --- draw state ---
    void setColor(Color c) { color_ = c; }
    Color color() const { return color_; }
    void setAlpha(double a) { alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a); }
    double alpha() const { return alpha_; }

    // --- primitives (current colour and alpha) ---
    void drawRect(double x1, double y1, double x2, double y2, bool outline);
    void drawCircle(double x, double y, double r, bool outline);
    void drawTriangle(double x1, double y1, double x2, double y2, double x3, double y3, bool outline);
    void drawLine(double x1, double y1, double x2, double y2, double width = 1);
    // Filled rectangle with a colour per corner-free gradient left to right, for bars.
    void drawRectColor(double x1, double y1, double x2, double y2, Color c, double alpha);

    // --- sprites ---
    void drawSprite(int sprite, int frame, double x, double y, double xscale = 1, double yscale = 1,
                    double angle = 0, Color blend = kWhite, double alpha = 1);
    // Stretched over a box (x, y is the box's top left).
    void drawSpriteStretched(int sprite, int frame, double x, double y, double w, double h,
                             Color blend = kWhite, double alpha = 1);
    // Tiled over the whole visible area, starting from (x, y).
    void drawSpriteTiled(int sprite, int frame, double x, double y, double xscale = 1, double yscale = 1,
                         Color blend = kWhite, double alpha = 1);
    // Draws a part of a frame (left, top, width, height in cell pixels) at (x, y).
    void drawSpritePart(int sprite, int frame, int left, int top, int w, int h, double x, double y,
                        double xscale = 1, double yscale = 1, Color blend = kWhite, double alpha = 1);

    // Draws a texture made by someone else (text), already in port pixels.
    void copyTexture(SDL_Texture* tex, const SDL_Rect* src, const SDL_FRect& dst, double angle,
                     const SDL_FPoint* centre, SDL_RendererFlip flip);

    // --- mapping of the current layer (room or GUI) onto the port ---
    double toPortX(double x) const;
    double toPortY(double y) const;
    double scaleX() const;
    double scaleY() const;

    // --- read back ---
    Rgba readPixel(int px, int py);
    bool savePng(const std::string& path);
    // A copy of the last frame (caller frees).
    SDL_Surface* capture();

    int drawCalls() const { return drawCalls_; }

private:
    void blit(int sprite, int frame, SDL_Rect src, double x, double y, double pivotX, double pivotY,
              double xscale, double yscale, double angle, Color blend, double alpha);
    bool makeRenderer();
    void destroyRenderer();
    void fillGeometry(const std::vector<SDL_Vertex>& v);

    DebugLog& log_;
    Sprites& sprites_;
    View& view_;
    bool headless_ = true;
    SDL_Window* window_ = nullptr;
    SDL_Surface* target_ = nullptr;  // headless only
    SDL_Renderer* renderer_ = nullptr;
    int portW_ = 0, portH_ = 0;
    bool fullscreen_ = false;
    bool vsync_ = false;
    bool adaptive_ = false;
    bool gui_ = false;
    Color color_ = kWhite;
    double alpha_ = 1;
    int drawCalls_ = 0;
    std::vector<std::function<void(SDL_Renderer*)>> lostListeners_;
};

}  // namespace engine
