#include "console/terminal/colours.hpp"

#include <array>
#include <limits>

namespace radioexamen::console::terminal {

namespace {

// The xterm-256 colour cube: 6 levels per channel at indices 16 + 36r + 6g + b,
// then 24 greys 8, 18, ..., 238 at indices 232..255.
constexpr std::array<int, 6> cube_levels = {0, 95, 135, 175, 215, 255};
constexpr int cube_first_index = 16;
constexpr int grey_first_index = 232;
constexpr int grey_count = 24;

Rgb xterm256_rgb(int index) {
  if (index >= grey_first_index) {
    const auto v = static_cast<std::uint8_t>(8 + 10 * (index - grey_first_index));
    return {v, v, v};
  }
  const int i = index - cube_first_index;
  return {static_cast<std::uint8_t>(cube_levels[static_cast<std::size_t>(i / 36)]),
          static_cast<std::uint8_t>(cube_levels[static_cast<std::size_t>(i / 6 % 6)]),
          static_cast<std::uint8_t>(cube_levels[static_cast<std::size_t>(i % 6)])};
}

int squared_distance(Rgb a, Rgb b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

// Colours below 8 are ANSI colours on direct-colour terminals (their setaf
// sends 30 + n for them), so pure black is given as the nearest number that
// is read as RGB.
constexpr int direct_black = 0x010101;

}  // namespace

ColourDepth depth_for_colour_count(int colours) {
  if (colours >= (1 << 24)) return ColourDepth::direct;
  if (colours >= 256) return ColourDepth::indexed256;
  if (colours >= 16) return ColourDepth::sixteen;
  if (colours >= 8) return ColourDepth::eight;
  return ColourDepth::none;
}

int xterm256_index(Rgb rgb) {
  int best = cube_first_index;
  int best_distance = std::numeric_limits<int>::max();
  for (int index = cube_first_index; index < grey_first_index + grey_count; ++index) {
    const int d = squared_distance(rgb, xterm256_rgb(index));
    if (d < best_distance) {
      best = index;
      best_distance = d;
    }
  }
  return best;
}

int ansi_colour(int cga) {
  // Bit 0 blue, bit 1 green, bit 2 red in the CGA; ANSI swaps red and blue.
  const int base = cga & 7;
  const int ansi = ((base & 1) << 2) | (base & 2) | ((base & 4) >> 2);
  return ansi | (cga & 8);
}

TerminalColour terminal_colour(int cga, ColourDepth depth) {
  const Rgb rgb = cga_palette.at(static_cast<std::size_t>(cga & 15));
  switch (depth) {
    case ColourDepth::direct: {
      const int number = (rgb.r << 16) | (rgb.g << 8) | rgb.b;
      return {number == 0 ? direct_black : number, false};
    }
    case ColourDepth::indexed256:
      return {xterm256_index(rgb), false};
    case ColourDepth::sixteen:
      return {ansi_colour(cga), false};
    case ColourDepth::eight:
      return {ansi_colour(cga) & 7, (cga & 8) != 0};
    case ColourDepth::none:
      break;
  }
  return {};
}

}  // namespace radioexamen::console::terminal
