/*
 * Draws a string several times in an outline colour and once more in its own. The public calls
 * differ only in the shape they give the style and in the number and distance of copies; all end
 * in DrawOutlined, and the number overload goes through the text overload after formatting.
 */
#include "game/base/outline_text.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>

#include "engine/core/world.h"

namespace game {

namespace {

void DrawOutlined(engine::World& world, const engine::TextStyle& style, double x, double y, std::string_view text,
                  double distance, engine::Color colour, int copies) {
    // With 4 copies the angles are 45, 135, 225 and 315, and the text is drawn five times in all.
    // With none the loop is skipped and the plain text still appears.
    engine::Renderer& renderer = world.renderer();
    const engine::Color remembered = renderer.color();
    renderer.setColor(colour);
    engine::TextStyle outline = style;
    outline.colour = {colour.r, colour.g, colour.b};
    // Angles by index rather than by summing 360 / n, so rounding never adds a copy at 405.
    for (int i = 0; i < copies; ++i) {
        const double a = (45.0 + 360.0 * i / copies) * std::numbers::pi / 180.0;
        world.drawText(x + distance * std::cos(a), y - distance * std::sin(a), text, outline);
    }
    renderer.setColor(remembered);
    world.drawText(x, y, text, style);
}

// Takes the style by value, so the caller's own style keeps its scale, angle and wrapping.
engine::TextStyle Shaped(engine::TextStyle style, double scale, double angle, int lineSeparation, int width) {
    style.xscale = style.yscale = static_cast<float>(scale);
    style.angle = static_cast<float>(angle);
    style.lineSeparation = lineSeparation;
    style.wrapWidth = width;
    return style;
}

}  // namespace

void draw_text_outline(engine::World& world, const engine::TextStyle& style, double x, double y,
                       std::string_view text, double distance, engine::Color colour, int n) {
    DrawOutlined(world, Shaped(style, 1, 0, -1, -1), x, y, text, distance, colour, n);
}

void draw_text_outline(engine::World& world, const engine::TextStyle& style, double x, double y, double value,
                       double distance, engine::Color colour, int n) {
    // 12 gives "12" and 12.5 gives "12.50". Adding 0.0 turns a negative zero into zero, so no "-0"
    // is shown. NaN, infinities and magnitudes from 1e15 up take the two-decimal branch.
    const std::string text = std::isfinite(value) && value == std::floor(value) && std::abs(value) < 1e15
                                 ? fmt::format("{:.0f}", value + 0.0)
                                 : fmt::format("{:.2f}", value);
    draw_text_outline(world, style, x, y, text, distance, colour, n);
}

void draw_text_outline_transformed(engine::World& world, const engine::TextStyle& style, double x, double y,
                                   std::string_view text, double distance, engine::Color colour, double scale,
                                   double angle) {
    // Scale and angle shape the glyphs only: at scale 2 and distance 3 the copies still lie 3
    // away.
    DrawOutlined(world, Shaped(style, scale, angle, -1, -1), x, y, text, distance, colour, 8);
}

void draw_text_outline_ext(engine::World& world, const engine::TextStyle& style, double x, double y,
                           std::string_view text, engine::Color colour, double scale, int lineSeparation,
                           int width) {
    DrawOutlined(world, Shaped(style, scale, 0, lineSeparation, width), x, y, text, 2, colour, 4);
}

void draw_stroked_ext(engine::World& world, const engine::TextStyle& style, double x, double y,
                      std::string_view text, double scale, engine::Color colour, int lineSeparation, int width) {
    draw_text_outline_ext(world, style, x, y, text, colour, scale, lineSeparation, width);
}

}  // namespace game
