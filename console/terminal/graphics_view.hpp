#pragma once
// How the terminal shows the graphics page: as block symbols in the cells
// (Braille everywhere, sextants where the terminal is known to draw them) or,
// where the terminal is known to take images, as a real picture in the sixel
// format or the kitty graphics protocol.
//
// The choice is made from the environment alone (TERM, TERM_PROGRAM,
// KITTY_WINDOW_ID, TMUX), never by asking the terminal: a query that a
// terminal does not understand would leave its answer, or the query itself,
// on the screen. RADIOEXAMEN_GRAPHICS forces one: "kitty", "sixel",
// "sextants", "quadrants", "braille"; any other value is said once on
// stderr and ignored (the automatic choice).

#include <string>
#include <string_view>

#include "console/screen.hpp"
#include "console/terminal/frame.hpp"

namespace radioexamen::console::terminal {

enum class GraphicsView { braille, sextants, quadrants, sixel, kitty };

struct TerminalHints {
  std::string term;             // TERM
  std::string term_program;     // TERM_PROGRAM
  std::string kitty_window_id;  // KITTY_WINDOW_ID
  std::string tmux;             // TMUX
  std::string forced;           // RADIOEXAMEN_GRAPHICS
};

// `forced` is empty unless RADIOEXAMEN_GRAPHICS names a view.
TerminalHints terminal_hints_from_environment();

// What is said of a RADIOEXAMEN_GRAPHICS value that names no view, which is
// then ignored; empty for an empty value or a view's name.
std::string graphics_setting_warning(std::string_view value);

GraphicsView choose_graphics_view(const TerminalHints& hints);

bool is_image(GraphicsView view);

// The cell symbols of a view; an image view leaves the cells blank.
CellSymbols cell_symbols_of(GraphicsView view);

// The symbols to fall back on when an image cannot be shown after all (the
// terminal does not say how large its cells are).
GraphicsView symbols_for_images_of(const TerminalHints& hints);

// The kitty graphics protocol: the page as image 1 over `columns` x `rows`
// cells from the cursor, which stays where it is; a black and white PNG of
// one bit a pixel in chunks, with the terminal's replies turned off.
std::string kitty_page_image(const Screen& screen, int columns, int rows);
std::string kitty_delete_page_image();

// A sixel image of the page scaled to `columns` x `rows` cells of
// `cell_width` x `cell_height` pixels (drawn by libchafa; empty when the
// build has no libchafa).
bool sixel_available();
std::string sixel_page_image(const Screen& screen, int columns, int rows, int cell_width,
                             int cell_height);

}  // namespace radioexamen::console::terminal
