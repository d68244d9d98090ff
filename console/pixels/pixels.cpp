#include "console/pixels/pixels.hpp"

#include <algorithm>

#include "console/glyphs.hpp"

namespace radioexamen::console::pixels {

namespace {

void put_pixel(RgbImage& image, int x, int y, Rgb colour) {
  std::uint8_t* p = &image.pixels[static_cast<std::size_t>((y * image.width + x) * 3)];
  p[0] = colour.r;
  p[1] = colour.g;
  p[2] = colour.b;
}

void make_size(RgbImage& image) {
  if (image.width == image_width && image.height == image_height) return;
  image.width = image_width;
  image.height = image_height;
  image.pixels.assign(static_cast<std::size_t>(image_width * image_height * 3), 0);
}

void draw_cells(std::span<const std::uint8_t> memory, bool blink_visible, CellArea area,
                RgbImage& image) {
  for (int row = area.first_row; row <= area.last_row; ++row)
    for (int column = area.first_column; column <= area.last_column; ++column) {
      const auto at = static_cast<std::size_t>(row * screen_columns + column) * 2;
      const auto& glyph = vga_glyphs_8x16[memory[at]];
      const std::uint8_t attribute = memory[at + 1];
      const bool hidden = (attribute & 0x80) != 0 && !blink_visible;
      const Rgb background = cga_palette[(attribute >> 4) & 0x07];
      const Rgb foreground = hidden ? background : cga_palette[attribute & 0x0F];
      for (int y = 0; y < glyph_height; ++y)
        for (int x = 0; x < 8; ++x)
          put_pixel(image, column * 8 + x, row * glyph_height + y,
                    glyph[static_cast<std::size_t>(y)] & (0x80 >> x) ? foreground : background);
    }
}

// The cursor's scan lines are given in the CGA's 8-line cell; the VGA BIOS
// shows them on its 16-line cell at twice the line numbers.
void draw_cursor(const Screen& screen, RgbImage& image, CellArea area = {}) {
  const Cursor& c = screen.cursor;
  if (!c.visible || c.first_line > c.last_line) return;
  const int column = std::min(c.column, screen_columns);  // column 81 shows on 80
  if (c.row - 1 < area.first_row || c.row - 1 > area.last_row || column - 1 < area.first_column ||
      column - 1 > area.last_column)
    return;
  const std::uint8_t attribute = screen.attribute_at(c.row, column);
  const Rgb colour = cga_palette[attribute & 0x0F];
  const int first = std::min(c.first_line * 2, glyph_height - 1);
  const int last = std::min(c.last_line * 2 + 1, glyph_height - 1);
  for (int y = first; y <= last; ++y)
    for (int x = 0; x < 8; ++x)
      put_pixel(image, (column - 1) * 8 + x, (c.row - 1) * glyph_height + y, colour);
}

}  // namespace

void draw_text_page(std::span<const std::uint8_t> memory, bool blink_visible, RgbImage& image) {
  make_size(image);
  draw_cells(memory, blink_visible, CellArea{}, image);
}

void draw_graphics_page(std::span<const std::uint8_t> memory, RgbImage& image) {
  make_size(image);
  constexpr Rgb lit = cga_palette[white];
  constexpr Rgb clear = cga_palette[black];
  for (int y = 0; y < graphics_height; ++y) {
    const std::size_t line = graphics_line_offset(y);
    for (int x = 0; x < graphics_width; ++x) {
      const bool set = memory[line + static_cast<std::size_t>(x / 8)] & (0x80 >> (x % 8));
      put_pixel(image, x, y * 2, set ? lit : clear);
      put_pixel(image, x, y * 2 + 1, set ? lit : clear);
    }
  }
}

void draw_screen(const Screen& screen, Phase phase, RgbImage& image) {
  if (screen.mode == DisplayMode::graphics) {
    draw_graphics_page(screen.memory, image);
    return;
  }
  draw_text_page(screen.memory, phase.blink_visible, image);
  if (phase.cursor_visible) draw_cursor(screen, image);
}

void draw_text_area(const Screen& screen, Phase phase, CellArea area, RgbImage& image) {
  make_size(image);
  area.first_row = std::max(area.first_row, 0);
  area.last_row = std::min(area.last_row, screen_rows - 1);
  area.first_column = std::max(area.first_column, 0);
  area.last_column = std::min(area.last_column, screen_columns - 1);
  draw_cells(screen.memory, phase.blink_visible, area, image);
  if (phase.cursor_visible) draw_cursor(screen, image, area);
}

}  // namespace radioexamen::console::pixels
