#include "console/terminal/terminal.hpp"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "console/cp437.hpp"
#include "console/errors.hpp"
#include "console/terminal/keys.hpp"
#include "console/terminal/wrap.hpp"
#include "console/timing.hpp"

namespace radioexamen::console::terminal {

namespace {

// At most 30 frames a second at the service points; flush draws at once.
constexpr std::int64_t min_frame_cycles = timer_base_hz / 30;
// A program that has not waited for this long still gets its keys.
constexpr std::int64_t busy_input_check_cycles = timer_base_hz / 20;
// A lone Esc arrives after this long (the rest of a sequence comes sooner).
constexpr int escape_delay_ms = 25;
// DECSCUSR 3: a blinking underline, the PC's cursor.
constexpr int underline_cursor_style = 3;

constexpr std::string_view too_small_message =
    "Amplíe la ventana a 80x25 caracteres como mínimo. Pulse Ctrl+C para salir.";

// A terminfo string without its padding ("$<5>"), or empty.
std::string capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  std::string out;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    out.push_back(*p);
  }
  return out;
}

void write_all(std::string_view text) {
  while (!text.empty()) {
    const auto n = write(STDOUT_FILENO, text.data(), text.size());
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool locale_is_utf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// The size of a character cell in pixels, as the terminal tells the kernel;
// nothing when it does not.
std::optional<std::pair<int, int>> cell_pixel_size() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_xpixel == 0 || size.ws_ypixel == 0 ||
      size.ws_col == 0 || size.ws_row == 0)
    return std::nullopt;
  return std::pair{size.ws_xpixel / size.ws_col, size.ws_ypixel / size.ws_row};
}

}  // namespace

Terminal::Terminal(Clock& clock) : clock_(clock) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    throw std::runtime_error("la entrada y la salida deben ser un terminal");
  signals_.emplace();  // before ncurses: what the shell had

  // ncursesw reads and writes UTF-8 only in a UTF-8 locale; a terminal that
  // sends UTF-8 under a plain "C" locale still gets it.
  std::setlocale(LC_CTYPE, "");
  if (!locale_is_utf8()) std::setlocale(LC_CTYPE, "C.UTF-8");

  // Said while the shell's screen still shows, once per run.
  if (const char* value = std::getenv("RADIOEXAMEN_GRAPHICS"); value != nullptr) {
    const std::string warning = graphics_setting_warning(value);
    if (!warning.empty())
      std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, warning.c_str());
  }

  start_ncurses();
  choose_graphics();
  read_capabilities();
  signals_->take_over(capability("sgr0") + capability("cnorm") + capability("rmkx") +
                          capability("rmcup") + clear_on_exit_,
                      capability("Se"));

  werase(stdscr);
  wrefresh(stdscr);
}

void Terminal::start_ncurses() {
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) throw std::runtime_error("tipo de terminal desconocido");
  // Without cursor addressing (a "dumb" terminal) no screen can be drawn.
  if (capability("cup").empty()) {
    endwin();
    delscreen(screen);
    throw std::runtime_error("el terminal no puede situar el cursor");
  }
  screen_ = screen;
  active_ = true;

  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  // No check for typed-ahead input between rows of an update: it costs a
  // poll and a write of its own per row, so a frame goes out in one write.
  typeahead(-1);
  set_escdelay(escape_delay_ms);
  if (has_colors()) {
    start_color();
    // Pair 0 stays the terminal's own colours (outside the 80x25 cells and
    // after each update), which costs fewer bytes than forcing white on black.
    use_default_colors();
    depth_ = depth_for_colour_count(COLORS);
    // Worked out once: the nearest of 256 colours is a search.
    for (int cga = 0; cga < 16; ++cga)
      colours_[static_cast<std::size_t>(cga)] = terminal_colour(cga, depth_);
  }
  for (const auto& [sequence, code] : keypad_sequences()) {
    const std::string s(sequence);
    if (key_defined(s.c_str()) == 0) define_key(s.c_str(), code);
  }
}

void Terminal::choose_graphics() {
  const TerminalHints hints = terminal_hints_from_environment();
  graphics_view_ = choose_graphics_view(hints);
  // Sixels need the cells' size in pixels; unless asked for, none without it.
  if (graphics_view_ == GraphicsView::sixel &&
      (!sixel_available() || (hints.forced.empty() && !cell_pixel_size())))
    graphics_view_ = symbols_for_images_of(hints);
  cell_symbols_ =
      cell_symbols_of(is_image(graphics_view_) ? symbols_for_images_of(hints) : graphics_view_);
}

void Terminal::read_capabilities() {
  caps_.move = capability("cup");
  caps_.reset = capability("sgr0");
  caps_.bold = capability("bold");
  caps_.reverse = capability("rev");
  caps_.foreground = capability("setaf");
  caps_.background = capability("setab");
  caps_.scrolls_at_last_cell = tigetflag("am") > 0 && tigetflag("xenl") <= 0;

  const std::string shape = capability("Ss");
  if (!shape.empty()) {
    const char* s = tiparm(shape.c_str(), underline_cursor_style);
    if (s != nullptr) cursor_shape_ = s;
  }
  // Without an alternate screen (the Linux console) the last frame would
  // stay under the shell's prompt: the way out clears it.
  clear_on_exit_ = capability("rmcup").empty() ? capability("clear") : std::string();
}

Terminal::~Terminal() {
  restore();
}

void Terminal::restore() {
  if (!active_) return;
  remove_image();
  active_ = false;
  signals_->give_back_signals();

  endwin();
  if (signals_->shape_changed()) write_all(capability("Se"));
  write_all(clear_on_exit_);
  delscreen(static_cast<SCREEN*>(screen_));
  screen_ = nullptr;
  signals_->give_back_terminal();
}

int Terminal::end_signal() const {
  return signals_ ? signals_->end_signal() : 0;
}

void Terminal::end_if_asked() const {
  if (end_signal() != 0) throw ProgramEnd{};
}

void Terminal::show(const Screen& screen) {
  if (clock_.now_cycles() - last_draw_cycles_ < min_frame_cycles && drawn_valid_) {
    last_screen_ = &screen;
    return;
  }
  draw(screen);
}

void Terminal::flush(const Screen& screen) {
  draw(screen);
}

void Terminal::bell() {
  if (active_) beep();
}

Terminal::Style Terminal::style_of(const FrameCell& cell) const {
  Style style;
  switch (depth_) {
    case ColourDepth::none:
      style.reverse = cell.background != black;
      break;
    case ColourDepth::eight:
      style.bold = colours_[cell.foreground & 15u].bold;
      [[fallthrough]];
    default:
      style.foreground = colours_[cell.foreground & 15u].number;
      style.background = colours_[cell.background & 15u].number;
      break;
  }
  return style;
}

void Terminal::emit_style(const Style& style) {
  if (style == out_style_) return;
  // Attributes are switched off only all at once.
  const bool reset = (out_style_.bold && !style.bold) || (out_style_.reverse && !style.reverse) ||
                     (out_style_.foreground >= 0 && style.foreground < 0) ||
                     (out_style_.background >= 0 && style.background < 0);
  if (reset) {
    out_ += caps_.reset;
    out_style_ = Style{};
  }
  if (style.bold && !out_style_.bold) out_ += caps_.bold;
  if (style.reverse && !out_style_.reverse) out_ += caps_.reverse;
  if (style.foreground >= 0 && style.foreground != out_style_.foreground)
    out_ += colour_sequence(caps_.foreground, foreground_sequences_, style.foreground);
  if (style.background >= 0 && style.background != out_style_.background)
    out_ += colour_sequence(caps_.background, background_sequences_, style.background);
  out_style_ = style;
}

const std::string& Terminal::colour_sequence(const std::string& capability,
                                             std::map<int, std::string>& made, int number) {
  auto [it, fresh] = made.try_emplace(number);
  if (fresh)
    if (const char* s = tiparm(capability.c_str(), number)) it->second = s;
  return it->second;
}

void Terminal::emit_move(int row, int column) {
  if (row == out_row_ && column == out_column_) return;
  if (const char* s = tiparm(caps_.move.c_str(), row, column)) out_ += s;
  out_row_ = row;
  out_column_ = column;
}

void Terminal::put_cell(std::size_t index, const FrameCell& cell) {
  const int row = static_cast<int>(index / screen_columns);
  const int column = static_cast<int>(index % screen_columns);
  // Writing the bottom right cell of a terminal that wraps at once would
  // scroll the screen.
  if (row == screen_rows - 1 && column == screen_columns - 1 && caps_.scrolls_at_last_cell) return;
  // A glyph the terminal would not draw one cell wide would shift the row.
  const char32_t glyph = wcwidth(static_cast<wchar_t>(cell.glyph)) == 1 ? cell.glyph : U'?';
  emit_move(row, column);
  emit_style(style_of(cell));
  append_utf8(out_, glyph);
  // Past the last column the terminal's cursor is wherever it wraps to.
  out_column_ = column + 1 < screen_columns ? column + 1 : -1;
}

void Terminal::place_cursor(const Screen& screen) {
  const bool visible = screen.mode == DisplayMode::text && screen.cursor.visible;
  if (static_cast<int>(visible) != cursor_shown_) {
    curs_set(visible ? 1 : 0);
    cursor_shown_ = visible ? 1 : 0;
    shape_shown_ = false;  // showing the cursor may reset its shape (cnorm)
  }
  // The PC's underline only once the program chose the cursor's lines.
  if (visible && screen.cursor.shape_set && !shape_shown_ && !cursor_shape_.empty()) {
    out_ += cursor_shape_;
    shape_shown_ = true;
    signals_->note_shape_changed();
  }
  if (visible) {
    // Column 81 (a full row) shows on column 80.
    emit_move(std::clamp(screen.cursor.row, 1, screen_rows) - 1,
              std::clamp(screen.cursor.column, 1, screen_columns) - 1);
  }
}

void Terminal::draw_size_message() {
  // ncurses draws the message: it knows nothing of what the frames wrote.
  werase(stdscr);
  clearok(stdscr, TRUE);
  // Broken between words in a window narrower than the message.
  const auto lines = wrap_words(too_small_message, COLS);
  for (std::size_t row = 0; row < lines.size() && static_cast<int>(row) < LINES; ++row)
    mvwaddstr(stdscr, static_cast<int>(row), 0, lines[row].c_str());
  curs_set(0);
  cursor_shown_ = 0;
  leaveok(stdscr, TRUE);
  wrefresh(stdscr);
  size_message_shown_ = true;
  out_row_ = out_column_ = -1;
}

void Terminal::redraw_all() {
  remove_image();
  drawn_valid_ = false;
  size_message_shown_ = false;
  cursor_shown_ = -1;
  // Cleared now by ncurses, which then has nothing left to refresh when it
  // reads a key; the next frame draws every cell.
  werase(stdscr);
  clearok(stdscr, TRUE);
  wrefresh(stdscr);
  out_row_ = out_column_ = -1;
}

bool Terminal::same_as_drawn(const Screen& screen) const {
  const Cursor& a = screen.cursor;
  const Cursor& b = drawn_cursor_;
  if (screen.mode != drawn_mode_ || a.row != b.row || a.column != b.column ||
      a.visible != b.visible)
    return false;
  const std::size_t shown =
      screen.mode == DisplayMode::text ? text_page_bytes : screen_memory_bytes;
  return std::memcmp(screen.memory.data(), drawn_memory_.data(), shown) == 0;
}

void Terminal::draw(const Screen& screen) {
  last_screen_ = &screen;
  if (!active_) return;
  if (signals_->take_continued()) redraw_all();
  const std::int64_t now = clock_.now_cycles();
  last_draw_cycles_ = now;
  if (LINES < screen_rows || COLS < screen_columns) {
    if (!size_message_shown_) {
      remove_image();
      draw_size_message();
    }
    return;
  }
  if (size_message_shown_) redraw_all();
  const bool image = screen.mode == DisplayMode::graphics && is_image(graphics_view_);
  // Text drawn over an image's place would leave pieces of it around.
  if (image_shown_ && !image) redraw_all();

  const bool blink_visible = blink_visible_at(now);
  if (drawn_valid_ && (!blinking_ || blink_visible == drawn_blink_visible_) &&
      (screen.version == drawn_version_ || same_as_drawn(screen))) {
    drawn_version_ = screen.version;
    return;
  }

  const Frame frame =
      render_frame(screen, blink_visible, image ? CellSymbols::blank : cell_symbols_);
  // The frame goes out in one write: the cells that changed (all of them
  // after a clear), then the cursor, and the terminal's own colours again.
  out_.clear();
  if (!drawn_valid_) {
    for (std::size_t i = 0; i < frame_cells; ++i)
      put_cell(i, frame[i]);
  } else {
    for (const std::size_t i : changed_cells(drawn_, frame))
      put_cell(i, frame[i]);
  }
  place_cursor(screen);
  emit_style(Style{});
  write_all(out_);
  if (image && (!image_shown_ || screen.memory != image_memory_)) show_image(screen);

  drawn_ = frame;
  drawn_memory_ = screen.memory;
  drawn_mode_ = screen.mode;
  drawn_cursor_ = screen.cursor;
  drawn_valid_ = true;
  drawn_version_ = screen.version;
  drawn_blink_visible_ = blink_visible;
  blinking_ = has_blinking_cells(screen);
}

void Terminal::show_image(const Screen& screen) {
  std::string image;
  if (graphics_view_ == GraphicsView::kitty) {
    image = kitty_page_image(screen, screen_columns, screen_rows);
  } else {
    // A sixel image that reached the last line would scroll the screen up.
    const int rows = LINES > screen_rows ? screen_rows : screen_rows - 1;
    const auto [cell_width, cell_height] = cell_pixel_size().value_or(std::pair{8, 16});
    image = sixel_page_image(screen, screen_columns, rows, cell_width, cell_height);
  }
  const std::string home = capability("cup");
  const char* to_top_left = home.empty() ? nullptr : tiparm(home.c_str(), 0, 0);
  // Cursor saved and restored round the image: ncurses does not know it moved.
  write_all(std::string("\0337") + (to_top_left ? to_top_left : "\033[H") + image + "\0338");
  image_shown_ = true;
  image_memory_ = screen.memory;
}

void Terminal::remove_image() {
  if (!image_shown_) return;
  if (graphics_view_ == GraphicsView::kitty) write_all(kitty_delete_page_image());
  image_shown_ = false;
}

void Terminal::read_keys() {
  last_input_check_ = clock_.now_cycles();
  read_.begin_read();
  for (;;) {
    wint_t value = 0;
    const int status = wget_wch(stdscr, &value);
    if (status == ERR) break;
    const DecodedKey key = decode_key(status == KEY_CODE_YES, static_cast<std::uint32_t>(value));
    switch (key.kind) {
      case DecodedKey::Kind::press:
        // Keys typed while the size message shows act on nothing the user
        // can see: dropped (Ctrl+C still ends the program).
        if (LINES < screen_rows || COLS < screen_columns) break;
        read_.add(key.press);
        break;
      case DecodedKey::Kind::interrupt:
        // Ctrl+C, which a terminal not in raw mode would send as SIGINT.
        signals_->end_as(SIGINT);
        throw ProgramEnd{};
      case DecodedKey::Kind::resize:
        redraw_all();
        if (last_screen_ != nullptr) draw(*last_screen_);
        break;
      case DecodedKey::Kind::none:
        break;
    }
  }
}

void Terminal::deliver(KeySink& sink, std::int64_t max_wait_cycles) {
  end_if_asked();
  if (!active_) return;
  // One press per service point.
  if (read_.hand_over(sink)) return;
  if (max_wait_cycles <= 0) {
    // A program busy between waits still gets its keys, from a look at the
    // input now and then rather than at every console call.
    if (clock_.now_cycles() - last_input_check_ >= busy_input_check_cycles) {
      read_keys();
      read_.hand_over(sink);
    }
    return;
  }

  const std::int64_t deadline = clock_.now_cycles() + max_wait_cycles;
  struct Woke {
    Terminal& terminal;
    ~Woke() { terminal.woke(); }
  } woke{*this};
  for (;;) {
    const std::int64_t now = clock_.now_cycles();
    if (now >= deadline) return;
    std::int64_t until = deadline;
    // A wait does not stop the blink.
    if (blinking_ && !size_message_shown_) until = std::min(until, next_blink_change(now));
    const auto wait_ms =
        std::max<std::int64_t>(1, ((until - now) * 1000 + timer_base_hz - 1) / timer_base_hz);
    const int wake_fd = signals_->wake_fd();
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_fd, POLLIN, 0}};
    const int ready = poll(fds, wake_fd >= 0 ? 2 : 1, static_cast<int>(wait_ms));
    if (ready > 0 && (fds[1].revents & POLLIN)) signals_->drain_wake();
    end_if_asked();
    // The terminal went away (a closed window that sent no SIGHUP).
    if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
      signals_->end_as(SIGHUP);
      throw ProgramEnd{};
    }
    // Input, or a signal (a resize reaches ncurses as a key).
    if (ready != 0) {
      read_keys();
      if (read_.hand_over(sink)) return;
    }
    if (last_screen_ != nullptr) draw(*last_screen_);
  }
}

void Terminal::woke() {
  // The screen was drawn before the wait and kept up during it, and the
  // input was looked at: the frame rate and the looks at the input while
  // the program is busy count from here, so that a program that wakes to
  // change one thing (the clock) costs one frame, drawn when it waits
  // again, and no look at the input.
  last_draw_cycles_ = last_input_check_ = clock_.now_cycles();
}

}  // namespace radioexamen::console::terminal
