#pragma once
// One texel of a paintable surface: 8 bits per channel, laid out r, g, b, a in memory so the
// texel array uploads as GL_RGBA / GL_UNSIGNED_BYTE without conversion.
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/core/Math.h"

namespace th {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    /// The four channels packed in memory order (one compare instead of four).
    constexpr std::uint32_t Bits() const { return std::bit_cast<std::uint32_t>(*this); }
    friend constexpr bool operator==(Rgba8 i_A, Rgba8 i_B) { return i_A.Bits() == i_B.Bits(); }

    /// Rounds each channel of a [0, 1] colour to the nearest of 256 levels (clamped).
    static Rgba8 FromColor(const Color& i_C) {
        return {Quantize(i_C.r), Quantize(i_C.g), Quantize(i_C.b), Quantize(i_C.a)};
    }
    Color ToColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }

    static std::uint8_t Quantize(float i_V) {
        if (!(i_V > 0.f)) return 0; // also NaN
        if (i_V >= 1.f) return 255;
        return static_cast<std::uint8_t>(std::lround(i_V * 255.f));
    }
};
static_assert(sizeof(Rgba8) == 4, "texels must pack to 4 bytes for upload");

} // namespace th
