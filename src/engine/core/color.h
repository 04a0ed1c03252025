/*
 * Two plain colour values compared channel by channel, with helpers to build the opaque one.
 */
#pragma once
#include <cstdint>

namespace engine {

struct Color {
    std::uint8_t r = 255, g = 255, b = 255;
    friend bool operator==(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
};

inline constexpr Color kWhite{255, 255, 255};
inline constexpr Color kBlack{0, 0, 0};

// Takes red from bits 16 to 23, green from 8 to 15 and blue from the lowest eight: 0xFF8000 gives
// 255, 128, 0.
constexpr Color Rgb(std::uint32_t hex) {
    return Color{static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8),
                 static_cast<std::uint8_t>(hex)};
}

// A colour with alpha, as read back from the screen.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(Rgba x, Rgba y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
};

}  // namespace engine
