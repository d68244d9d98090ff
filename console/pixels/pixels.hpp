#pragma once
// The screen as a person sees it on a PC's VGA display, in pixels: the text
// page with the VGA 8x16 glyphs in the CGA colours, the graphics page with
// each of its 200 scan lines doubled, both 640 x 400. The page tool and the
// window front end draw with it, so a page looks the same in both.

#include <cstdint>
#include <span>
#include <vector>

#include "console/palette.hpp"
#include "console/screen.hpp"

namespace radioexamen::console::pixels {

inline constexpr int image_width = 640;
inline constexpr int image_height = 400;
inline constexpr int glyph_height = 16;

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // rows from the top, 3 bytes (R, G, B) a pixel

  const std::uint8_t* at(int x, int y) const {
    return &pixels[static_cast<std::size_t>((y * width + x) * 3)];
  }
};

// What a frame shows besides screen memory.
struct Phase {
  bool blink_visible = true;    // blinking cells show their foreground
  bool cursor_visible = false;  // the cursor's lines are drawn (text mode)
};

// The text page held by the first 4000 bytes of `memory`.
void draw_text_page(std::span<const std::uint8_t> memory, bool blink_visible, RgbImage& image);
// The graphics page held by 16384 bytes of screen memory, white on black.
void draw_graphics_page(std::span<const std::uint8_t> memory, RgbImage& image);

// The whole screen in the given phase, cursor included, into `image` (made
// 640 x 400 if it is not).
void draw_screen(const Screen& screen, Phase phase, RgbImage& image);

// A block of text cells, rows and columns counted from 0, the last ones
// included.
struct CellArea {
  int first_row = 0, last_row = screen_rows - 1;
  int first_column = 0, last_column = screen_columns - 1;
};

// The cells of `area` of a text screen as draw_screen draws them, the cursor
// included where it stands in them; the rest of `image` (640 x 400 already)
// is left as it was.
void draw_text_area(const Screen& screen, Phase phase, CellArea area, RgbImage& image);

}  // namespace radioexamen::console::pixels
