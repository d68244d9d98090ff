#pragma once
// The terminal front end: shows the console's screen in the user's terminal
// with ncursesw and reads its keys.
//
// The terminal is taken over for the Terminal's lifetime and given back as it
// was on every way out: the destructor, restore(), Ctrl+C, SIGTERM, SIGHUP
// and SIGINT (deliver throws ProgramEnd, so the program unwinds to the
// destructor), and every other signal whose default ends the process: its
// handler writes the terminal's reset sequences itself, then hands the signal
// on (to the handler there before, such as a sanitizer's, for the crash
// signals; to the default action for the rest). While it is taken over,
// stderr goes to /dev/null: nothing the audio libraries print may land on the
// screen.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "console/platform.hpp"
#include "console/terminal/colours.hpp"
#include "console/terminal/frame.hpp"
#include "console/terminal/graphics_view.hpp"
#include "console/terminal/signals.hpp"
#include "console/typed_ahead.hpp"

namespace radioexamen::console::terminal {

class Terminal final : public KeyInput, public Display {
 public:
  // Throws std::runtime_error when stdin or stdout is not a terminal, when
  // the terminal type is unknown, or when another Terminal is active.
  explicit Terminal(Clock& clock);
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Cursor, colours, modes, screen and stderr back as they were; idempotent.
  void restore();

  // The signal that asked the program to end (SIGINT for Ctrl+C, SIGHUP when
  // the terminal went away), or 0. Kept after restore().
  int end_signal() const;

  void deliver(KeySink& sink, std::int64_t max_wait_cycles) override;
  void show(const Screen& screen) override;
  void flush(const Screen& screen) override;
  void bell() override;

 private:
  // The set-up: ncurses with its modes, colours and keys; the view of the
  // graphics page; the sequences frames are written with.
  void start_ncurses();
  void choose_graphics();
  void read_capabilities();
  void draw(const Screen& screen);
  void draw_size_message();
  // How a cell's colours are set on this terminal: colour numbers (-1: the
  // terminal's own), bold (bright on eight colours), reverse (no colours).
  struct Style {
    int foreground = -1;
    int background = -1;
    bool bold = false;
    bool reverse = false;
    bool operator==(const Style&) const = default;
  };
  Style style_of(const FrameCell& cell) const;
  // These add to out_, the frame being written.
  void put_cell(std::size_t index, const FrameCell& cell);
  void place_cursor(const Screen& screen);
  void emit_style(const Style& style);
  void emit_move(int row, int column);
  // The sequence that sets colour `number`, made once.
  static const std::string& colour_sequence(const std::string& capability,
                                            std::map<int, std::string>& made, int number);
  // Decodes what ncurses has read into read_.
  void read_keys();
  // At the end of a wait.
  void woke();
  void redraw_all();
  void end_if_asked() const;
  bool same_as_drawn(const Screen& screen) const;
  // The graphics page as an image over the cells, and taking it away.
  void show_image(const Screen& screen);
  void remove_image();

  Clock& clock_;
  // The signals, the shell's settings and stderr, taken over for as long as
  // the terminal is; made once the terminal is known to be one.
  std::optional<SignalTakeover> signals_;
  bool active_ = false;
  // Presses read and not yet delivered.
  TypedAhead read_;
  std::int64_t last_input_check_ = 0;
  void* screen_ = nullptr;  // ncurses' SCREEN
  ColourDepth depth_ = ColourDepth::none;
  std::array<TerminalColour, 16> colours_{};  // of the CGA colours, at depth_
  // The terminal's sequences the frames are written with (ncurses would
  // write a frame in pieces, one per cursor movement).
  struct Capabilities {
    std::string move, reset, bold, reverse, foreground, background;
    bool scrolls_at_last_cell = false;
  } caps_;
  std::string out_;
  // Where the terminal's cursor is (-1: not known), and its colours.
  int out_row_ = -1;
  int out_column_ = -1;
  Style out_style_;
  std::map<int, std::string> foreground_sequences_, background_sequences_;

  const Screen* last_screen_ = nullptr;
  Frame drawn_{};
  bool drawn_valid_ = false;
  std::uint64_t drawn_version_ = 0;
  // What the frame was drawn from: a program that rewrites the same text
  // (the clock, on every pass of a menu) costs a comparison, not a frame.
  std::array<std::uint8_t, screen_memory_bytes> drawn_memory_{};
  DisplayMode drawn_mode_ = DisplayMode::text;
  Cursor drawn_cursor_;
  bool drawn_blink_visible_ = true;
  bool blinking_ = false;
  bool size_message_shown_ = false;
  int cursor_shown_ = -1;  // -1 unknown, 0 hidden, 1 shown
  std::int64_t last_draw_cycles_ = 0;
  std::string cursor_shape_;   // the terminal's underline cursor, if it can shape one
  bool shape_shown_ = false;   // cursor_shape_ sent since the cursor was last shown
  std::string clear_on_exit_;  // the screen cleared on the way out: no alternate screen

  // How the graphics page is shown: an image view, or the symbols of the cells.
  GraphicsView graphics_view_ = GraphicsView::braille;
  CellSymbols cell_symbols_ = CellSymbols::braille;
  bool image_shown_ = false;
  std::array<std::uint8_t, screen_memory_bytes> image_memory_{};
};

}  // namespace radioexamen::console::terminal
