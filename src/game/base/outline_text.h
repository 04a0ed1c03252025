#pragma once
// Text with an outline: copies in the outline colour on a circle around the point, then
// the text itself on top.
//
// The engine keeps no "current font and alignment", so every call takes the TextStyle that
// stands for them (`style`, right after the world). From it come the font, the alignment,
// the alpha and the colour of the top copy; each operation sets the scale, angle, wrap
// width and line separation as its own comment says. The outline copies lie at
// (x + d cos a, y - d sin a) for a = 45, 45 + 360/n, ... below 405. The renderer's drawing
// colour is set to the outline colour for the copies and is as it was on return.
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/text/text.h"

namespace engine {
class World;
}

namespace game {

// n copies at `distance`, unscaled, unrotated and unwrapped. n of 0 or less: no outline.
void draw_text_outline(engine::World& world, const engine::TextStyle& style, double x, double y,
                       std::string_view text, double distance, engine::Color colour, int n);
// The number is turned into its text first (whole numbers without decimals, else two).
void draw_text_outline(engine::World& world, const engine::TextStyle& style, double x, double y, double value,
                       double distance, engine::Color colour, int n);

// 8 copies; scaled by `scale` on both axes and rotated by `angle` about the point.
void draw_text_outline_transformed(engine::World& world, const engine::TextStyle& style, double x, double y,
                                   std::string_view text, double distance, engine::Color colour = engine::kBlack,
                                   double scale = 1, double angle = 0);

// 4 copies at distance 2, wrapped at `width` with `lineSeparation` between lines (either
// negative: the default), scaled by `scale`, not rotated.
void draw_text_outline_ext(engine::World& world, const engine::TextStyle& style, double x, double y,
                           std::string_view text, engine::Color colour, double scale, int lineSeparation,
                           int width);

// draw_text_outline_ext with scale and colour the other way round.
void draw_stroked_ext(engine::World& world, const engine::TextStyle& style, double x, double y,
                      std::string_view text, double scale, engine::Color colour, int lineSeparation, int width);

}  // namespace game
