#pragma once
// What the terminal shows of the screen model, cell by cell: the frame. The
// front end keeps the frame it drew last and sends the terminal only the
// cells that differ in the next one.
//
// Text mode: each of the 80x25 cells is its code-page-437 glyph in its CGA
// colours; a blinking cell in the off phase of the blink shows its
// background alone. Graphics mode: each cell covers 8x8 pixels and is drawn
// as a Braille character of 2x4 dots, a dot set when any pixel of its 4x2
// block is set, white on black.

#include <array>
#include <cstdint>
#include <vector>

#include "console/screen.hpp"

namespace radioexamen::console::terminal {

struct FrameCell {
  char32_t glyph = U' ';
  std::uint8_t foreground = 7;  // CGA colour 0..15
  std::uint8_t background = 0;  // CGA colour 0..7
  bool operator==(const FrameCell&) const = default;
};

inline constexpr std::size_t frame_cells = screen_rows * screen_columns;
using Frame = std::array<FrameCell, frame_cells>;

// The frame of `screen` with blinking cells in the given phase.
Frame render_frame(const Screen& screen, bool blink_visible);

// Whether any cell of `screen` blinks (text mode only).
bool has_blinking_cells(const Screen& screen);

// Indices (row * 80 + column, from 0) of the cells that differ, in order.
std::vector<std::size_t> changed_cells(const Frame& before, const Frame& after);

// The PC's blink: the foreground shows for the first half of each period.
bool blink_visible_at(std::int64_t now_cycles);
// The first moment after `now_cycles` at which the phase changes.
std::int64_t next_blink_change(std::int64_t now_cycles);

}  // namespace radioexamen::console::terminal
