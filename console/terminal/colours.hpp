#pragma once
// Which terminal colour shows each of the 16 CGA colours. The user's palette
// is never redefined: a 256-colour terminal gets the nearest entry of its
// fixed colour cube or grey ramp (indices 16..255, which themes leave alone),
// a 16-colour terminal the ANSI colour of the same name, and a direct-colour
// terminal the exact RGB value.

#include <cstdint>

#include "console/palette.hpp"

namespace radioexamen::console::terminal {

enum class ColourDepth {
  none,        // no colours at all
  eight,       // ANSI 0..7; bright foregrounds need the bold attribute
  sixteen,     // ANSI 0..15
  indexed256,  // the xterm-256 palette
  direct,      // 24-bit RGB colour numbers
};

// The depth a terminal offers with `colours` colours (terminfo's `colors`).
ColourDepth depth_for_colour_count(int colours);

// The nearest colour to `rgb` among xterm-256 indices 16..255.
int xterm256_index(Rgb rgb);

// ANSI colour number (0..15) of CGA colour `cga` (0..15): the CGA orders
// blue, green, cyan, red as 1, 2, 3, 4 where ANSI has red 1, green 2,
// yellow 3, blue 4.
int ansi_colour(int cga);

struct TerminalColour {
  int number = 0;     // the colour number for init_extended_pair
  bool bold = false;  // eight-colour terminals: a bright foreground
};

// The terminal colour of CGA colour `cga` at `depth`.
TerminalColour terminal_colour(int cga, ColourDepth depth);

}  // namespace radioexamen::console::terminal
