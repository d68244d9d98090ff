#pragma once
// What the tools show of a screen image: its rows as UTF-8 text, its colour
// layer, and the picture a person sees, as RGB or as a PNG file.
//
// The screen-memory bytes decide the kind of page: 16384 bytes are the
// graphics page, 4000 the text page.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "console/pixels/pixels.hpp"

namespace radioexamen::tools {

// The data bytes of a ".DN" file (after its 7-byte header). Throws
// std::runtime_error naming the file when it cannot be read, is shorter than
// its header says, or holds neither a text nor a graphics page.
std::vector<std::uint8_t> read_screen_image_data(const std::filesystem::path& path);

bool is_graphics_page(std::span<const std::uint8_t> data);

// The 25 rows of a text page, 80 characters each in UTF-8, each ended by '\n'.
std::string text_rows(std::span<const std::uint8_t> page);

// The colour layer: 25 rows of 80 attribute bytes in hex, two digits a cell:
// the first is blink (8) plus background, the second the foreground ("13" is
// cyan on blue, "9E" blinking yellow on blue).
std::string colour_rows(std::span<const std::uint8_t> page);

using RgbImage = console::pixels::RgbImage;

// 640 x 400. A text page with the VGA 8x16 glyphs in the CGA colours, blinking
// cells drawn with their foreground shown; the graphics page white on black
// with each scan line doubled.
RgbImage render_page(std::span<const std::uint8_t> data);

// Throws std::runtime_error naming the file on failure.
void write_png(const RgbImage& image, const std::filesystem::path& path);

}  // namespace radioexamen::tools
