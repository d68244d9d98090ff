#pragma once
// The PC's character shapes for all 256 codes of code page 437, rasterised at
// build time from the IBM CGA (8x8) and VGA (8x16) bitmap fonts. One byte per
// glyph row, bit 7 the leftmost pixel.

#include <array>
#include <cstdint>

namespace radioexamen::console {

extern const std::array<std::array<std::uint8_t, 8>, 256> cga_glyphs_8x8;
extern const std::array<std::array<std::uint8_t, 16>, 256> vga_glyphs_8x16;

}  // namespace radioexamen::console
