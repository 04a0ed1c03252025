/*
 * Runs a timed full-screen break over the game. A hook at the frame's start notes Escape and then
 * wipes the input, tick() counts the frames and reports how the break ended, and drawLayer()
 * paints what is left. All three test the same frame counter, where 0 means no break is showing.
 */
#include "platform/ad_screen.h"

#include <algorithm>

#include "engine/core/input.h"
#include "engine/core/renderer.h"
#include "engine/core/sprites.h"
#include "engine/text/fonts.h"

namespace platform {

AdScreen::AdScreen(engine::World& world) : world_(world) {
    // At the frame's start, so that no instance sees a press while the ad covers the game.
    inputHook_ = world_.addFrameHook(
        [this] {
            if (left_ <= 0) return;
            // Escape must be read before the clear below, which would erase the press; tick()
            // picks it up later.
            escape_ = world_.input().keyPressed(engine::key::Escape);
            world_.input().clear();
        },
        engine::World::HookAt::FrameStart);
}

AdScreen::~AdScreen() {
    stop();
    // The hook captures this object, so it must not outlive it.
    world_.removeFrameHook(inputHook_);
}

void AdScreen::start(int frames, std::string label) {
    label_ = std::move(label);
    // At least one frame, so the progress division in drawLayer() never meets a zero length.
    length_ = left_ = std::max(1, frames);
    escape_ = false;
    world_.setOverlay(this);
}

void AdScreen::stop() {
    // Another overlay may have been set since; only our own is taken down.
    if (world_.overlay() == this) world_.setOverlay(nullptr);
    left_ = 0;
    escape_ = false;
}

AdScreen::Tick AdScreen::tick() {
    if (left_ <= 0) return Tick::Idle;
    // Escape is tested before the countdown, so a press on the last frame still counts as closed
    // early.
    if (escape_) {
        stop();
        return Tick::ClosedEarly;
    }
    // A break of 3 frames gives Playing, Playing, Finished.
    if (--left_ > 0) return Tick::Playing;
    stop();
    return Tick::Finished;
}

void AdScreen::drawLayer() {
    if (left_ <= 0) return;
    engine::Renderer& r = world_.renderer();
    const engine::View& v = world_.view();
    const double w = v.guiW, h = v.guiH;
    r.drawRectColor(0, 0, w, h, engine::Color{24, 20, 38}, 1);
    const int art = world_.sprites().find("spr_ad_placeholder");
    if (const engine::SpriteInfo* info = art >= 0 ? world_.sprites().info(art) : nullptr) {
        // The smaller factor keeps the picture's shape within 60% of the width and 55% of the
        // height.
        const double scale = std::min(w * 0.6 / info->width, h * 0.55 / info->height);
        // Sprites are drawn from their origin, so the offset from origin to middle is scaled and
        // taken off to centre the picture.
        r.drawSprite(art, 0, w / 2 - (info->width / 2.0 - info->xorigin) * scale,
                     h * 0.42 - (info->height / 2.0 - info->yorigin) * scale, scale, scale);
    }
    engine::TextStyle s;
    s.font = world_.fonts().font(engine::Face::Latin, 40);
    s.halign = engine::HAlign::Centre;
    s.valign = engine::VAlign::Middle;
    world_.drawText(w / 2, h * 0.78, label_, s);
    // Rounds up at 60 frames a second: 61 frames show 2, 60 show 1.
    const int seconds = (left_ + 59) / 60;
    s.font = world_.fonts().font(engine::Face::Latin, 28);
    s.colour = {255, 214, 102};
    world_.drawText(w / 2, h * 0.86, "ENDS IN " + std::to_string(seconds) + "   ESC CLOSES", s);
    // The bar empties as the ad runs.
    const double done = 1.0 - static_cast<double>(left_) / length_;
    r.drawRectColor(w * 0.2, h * 0.92, w * 0.8, h * 0.92 + 10, engine::Color{70, 62, 96}, 1);
    r.drawRectColor(w * 0.2, h * 0.92, w * 0.2 + w * 0.6 * done, h * 0.92 + 10, engine::Color{255, 214, 102}, 1);
}

}  // namespace platform
