#pragma once
// What the terminal shows of the screen model, cell by cell: the frame. The
// front end keeps the frame it drew last and sends the terminal only the
// cells that differ in the next one.
//
// Text mode: each of the 80x25 cells is its code-page-437 glyph in its CGA
// colours; a blinking cell in the off phase of the blink shows its
// background alone. Graphics mode: each cell covers 8x8 pixels. A cell that
// holds exactly the 8x8 shape of a letter, digit or sign (text written on the
// page, a map's label), or its inverse, shows that character; any other cell
// is drawn in a set of block symbols, each symbol part lit when any pixel of
// its block is set, so that a one-pixel line survives: Braille (2x4 dots of
// 4x2 pixels), sextants (2x3 blocks of 4x3, 4x3 and 4x2 pixels, U+1FB00..)
// or quadrants (2x2 blocks of 4x4, U+2596..), white on black. With
// `CellSymbols::blank` the graphics page is left blank: the terminal shows
// it as an image instead.

#include <array>
#include <cstdint>
#include <vector>

#include "console/blink.hpp"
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

enum class CellSymbols { braille, sextants, quadrants, blank };

// The frame of `screen` with blinking cells in the given phase.
Frame render_frame(const Screen& screen, bool blink_visible,
                   CellSymbols symbols = CellSymbols::braille);

// One cell of the graphics page: its 8 pixel rows, bit 7 the leftmost pixel.
FrameCell graphics_cell(const std::array<std::uint8_t, 8>& rows, CellSymbols symbols);

// Indices (row * 80 + column, from 0) of the cells that differ, in order.
std::vector<std::size_t> changed_cells(const Frame& before, const Frame& after);

// The PC's blink phases, as every display shows them.
using console::blink_visible_at;
using console::has_blinking_cells;
using console::next_blink_change;

}  // namespace radioexamen::console::terminal
