#include "console/terminal/frame.hpp"

#include "console/cp437.hpp"
#include "console/palette.hpp"
#include "console/timing.hpp"

namespace radioexamen::console::terminal {

namespace {

constexpr std::int64_t blink_period_cycles = cycles_from_seconds(blink_period_seconds);
constexpr std::int64_t blink_half_cycles = blink_period_cycles / 2;

// Braille patterns start at U+2800; bit n stands for dot n + 1. Dots 1, 2, 3, 7
// run down the left column, 4, 5, 6, 8 down the right one.
constexpr char32_t braille_blank = 0x2800;
constexpr std::array<std::array<int, 2>, 4> braille_bit = {{{0, 3}, {1, 4}, {2, 5}, {6, 7}}};

// Each dot stands for a block of 4x2 pixels of the cell's 8x8.
constexpr int cell_pixels = 8;
constexpr int dot_width_pixels = 4;
constexpr int dot_height_pixels = 2;

char32_t braille_cell(const Screen& screen, int cell_row, int cell_column) {
  unsigned bits = 0;
  for (int dot_row = 0; dot_row < 4; ++dot_row) {
    for (int dot_column = 0; dot_column < 2; ++dot_column) {
      const int x0 = cell_column * cell_pixels + dot_column * dot_width_pixels;
      const int y0 = cell_row * cell_pixels + dot_row * dot_height_pixels;
      bool set = false;
      for (int y = y0; y < y0 + dot_height_pixels && !set; ++y)
        for (int x = x0; x < x0 + dot_width_pixels && !set; ++x)
          set = screen.pixel(x, y);
      if (set)
        bits |=
            1u
            << braille_bit[static_cast<std::size_t>(dot_row)][static_cast<std::size_t>(dot_column)];
    }
  }
  return bits == 0 ? U' ' : braille_blank + bits;
}

}  // namespace

Frame render_frame(const Screen& screen, bool blink_visible) {
  Frame frame;
  for (int r = 0; r < screen_rows; ++r) {
    for (int c = 0; c < screen_columns; ++c) {
      FrameCell& cell = frame[static_cast<std::size_t>(r * screen_columns + c)];
      if (screen.mode == DisplayMode::graphics) {
        cell = {braille_cell(screen, r, c), white, black};
        continue;
      }
      const std::uint8_t code = screen.character_at(r + 1, c + 1);
      const std::uint8_t attribute = screen.attribute_at(r + 1, c + 1);
      cell.foreground = attribute & 0x0F;
      cell.background = (attribute >> 4) & 0x07;
      const bool hidden = (attribute & 0x80) != 0 && !blink_visible;
      cell.glyph = hidden || code == 0 ? U' ' : cp437_to_unicode[code];
    }
  }
  return frame;
}

bool has_blinking_cells(const Screen& screen) {
  if (screen.mode != DisplayMode::text) return false;
  for (std::size_t i = 1; i < text_page_bytes; i += 2)
    if (screen.memory[i] & 0x80) return true;
  return false;
}

std::vector<std::size_t> changed_cells(const Frame& before, const Frame& after) {
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < frame_cells; ++i)
    if (before[i] != after[i]) changed.push_back(i);
  return changed;
}

bool blink_visible_at(std::int64_t now_cycles) {
  return now_cycles % blink_period_cycles < blink_half_cycles;
}

std::int64_t next_blink_change(std::int64_t now_cycles) {
  const std::int64_t in_period = now_cycles % blink_period_cycles;
  const std::int64_t start = now_cycles - in_period;
  return in_period < blink_half_cycles ? start + blink_half_cycles : start + blink_period_cycles;
}

}  // namespace radioexamen::console::terminal
