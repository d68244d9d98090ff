#include "console/terminal/terminal.hpp"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <optional>
#include <stdexcept>
#include <string_view>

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

constexpr std::string_view too_small_message = "Amplíe la ventana a 80x25 caracteres como mínimo.";

// State the signal handlers read. One Terminal is active at a time.
std::atomic<bool> instance_active{false};
// The signal that asked the program to end (SIGINT for Ctrl+C), or 0.
volatile std::sig_atomic_t end_requested = 0;
int wake_pipe[2] = {-1, -1};
int saved_stderr = -1;
termios saved_termios{};
bool have_saved_termios = false;
// Reset sequences for the crash handler, written while the terminal is
// taken over; fixed storage, so that the handler only calls write(2).
char crash_reset[512];
std::size_t crash_reset_length = 0;
// The cursor's shape back to the terminal's own, written only once the
// program has changed it (a user's bar or blinking cursor stays theirs).
char crash_shape_reset[64];
std::size_t crash_shape_reset_length = 0;
volatile std::sig_atomic_t shape_changed = 0;

// Signals that end the program through its own way out (ProgramEnd).
constexpr int end_signals[] = {SIGTERM, SIGHUP, SIGINT};
// Faults: the terminal is restored in the handler, then the signal goes to
// whatever handled it before us (a sanitizer's report, or the default).
constexpr int crash_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// The other signals whose default action ends the process: the terminal is
// restored in the handler, then the default action ends it. Those that are
// ignored or handled by someone else when the terminal is taken over are left
// alone. The real-time signals are added at run time.
constexpr int fatal_signals[] = {SIGQUIT, SIGTRAP,   SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGXCPU,
                                 SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS,  SIGSTKFLT};
// What each signal had before we took it over, and whether we did.
struct sigaction previous_action[NSIG];
bool taken_over[NSIG];
struct sigaction previous_winch;  // ncurses' own, which the ours calls on
struct sigaction original_winch;  // what was there before ncurses

void wake() {
  if (wake_pipe[1] >= 0) {
    const char byte = 0;
    [[maybe_unused]] const auto n = write(wake_pipe[1], &byte, 1);
  }
}

void on_end_signal(int sig) {
  end_requested = sig;
  wake();
}

void on_resize_signal(int sig) {
  if (!(previous_winch.sa_flags & SA_SIGINFO) && previous_winch.sa_handler != SIG_DFL &&
      previous_winch.sa_handler != SIG_IGN)
    previous_winch.sa_handler(sig);
  wake();
}

// The terminal as the shell had it, from a signal handler: fixed storage
// and async-signal-safe calls only.
void write_from_handler(const char* bytes, std::size_t length) {
  std::size_t done = 0;
  while (done < length) {
    const auto n = write(STDOUT_FILENO, bytes + done, length - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
}

void restore_from_handler() {
  if (shape_changed) write_from_handler(crash_shape_reset, crash_shape_reset_length);
  write_from_handler(crash_reset, crash_reset_length);
  crash_reset_length = crash_shape_reset_length = 0;  // once, should another signal follow
  if (have_saved_termios) tcsetattr(STDIN_FILENO, TCSANOW, &saved_termios);
  if (saved_stderr >= 0) dup2(saved_stderr, STDERR_FILENO);
}

void on_crash_signal(int sig, siginfo_t* info, void*) {
  restore_from_handler();
  sigaction(sig, &previous_action[sig], nullptr);
  taken_over[sig] = false;
  // A fault the processor raised happens again when the handler returns, now
  // reaching the handler that was there before ours with its true address
  // (a sanitizer reports where the program crashed). A signal that was sent
  // is sent again.
  const bool fault = sig != SIGABRT && info != nullptr && info->si_code > 0;
  if (!fault) raise(sig);
}

void on_fatal_signal(int sig) {
  restore_from_handler();
  sigaction(sig, &previous_action[sig], nullptr);  // the default action
  taken_over[sig] = false;
  raise(sig);
}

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

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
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

void install(int sig, void (*handler)(int), int flags, struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(sig, &action, previous);
}

// Takes `sig` over with `action`, keeping what it had to give back.
void take_over(int sig, const struct sigaction& action) {
  if (sigaction(sig, &action, &previous_action[sig]) == 0) taken_over[sig] = true;
}

void take_over_fatal(int sig) {
  struct sigaction current {};
  if (sigaction(sig, nullptr, &current) != 0) return;
  if ((current.sa_flags & SA_SIGINFO) || current.sa_handler != SIG_DFL) return;
  struct sigaction action {};
  action.sa_handler = on_fatal_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_NODEFER;
  take_over(sig, action);
}

}  // namespace

Terminal::Terminal(Clock& clock) : clock_(clock) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    throw std::runtime_error("la entrada y la salida deben ser un terminal");
  if (instance_active.exchange(true)) throw std::runtime_error("el terminal ya está en uso");

  have_saved_termios = tcgetattr(STDIN_FILENO, &saved_termios) == 0;
  // ncursesw reads and writes UTF-8 only in a UTF-8 locale; a terminal that
  // sends UTF-8 under a plain "C" locale still gets it.
  std::setlocale(LC_CTYPE, "");
  if (!locale_is_utf8()) std::setlocale(LC_CTYPE, "C.UTF-8");

  struct sigaction before_ncurses[std::size(end_signals)];
  for (std::size_t i = 0; i < std::size(end_signals); ++i)
    sigaction(end_signals[i], nullptr, &before_ncurses[i]);
  sigaction(SIGWINCH, nullptr, &original_winch);

  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    instance_active = false;
    throw std::runtime_error("tipo de terminal desconocido");
  }
  // Without cursor addressing (a "dumb" terminal) no screen can be drawn.
  if (capability("cup").empty()) {
    endwin();
    delscreen(screen);
    instance_active = false;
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

  const TerminalHints hints = terminal_hints_from_environment();
  graphics_view_ = choose_graphics_view(hints);
  // Sixels need the cells' size in pixels; unless asked for, none without it.
  if (graphics_view_ == GraphicsView::sixel &&
      (!sixel_available() || (hints.forced.empty() && !cell_pixel_size())))
    graphics_view_ = symbols_for_images_of(hints);
  cell_symbols_ =
      cell_symbols_of(is_image(graphics_view_) ? symbols_for_images_of(hints) : graphics_view_);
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
  std::string reset = capability("sgr0") + capability("cnorm") + capability("rmkx") +
                      capability("rmcup") + clear_on_exit_;
  crash_reset_length = std::min(reset.size(), sizeof crash_reset);
  std::memcpy(crash_reset, reset.data(), crash_reset_length);
  const std::string shape_reset = capability("Se");
  crash_shape_reset_length = std::min(shape_reset.size(), sizeof crash_shape_reset);
  std::memcpy(crash_shape_reset, shape_reset.data(), crash_shape_reset_length);
  shape_changed = 0;

  saved_stderr = dup(STDERR_FILENO);
  if (const int null = open("/dev/null", O_WRONLY | O_CLOEXEC); null >= 0) {
    dup2(null, STDERR_FILENO);
    close(null);
  }
  if (pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) wake_pipe[0] = wake_pipe[1] = -1;

  end_requested = 0;
  for (std::size_t i = 0; i < std::size(end_signals); ++i) {
    install(end_signals[i], on_end_signal, 0, nullptr);
    previous_action[end_signals[i]] = before_ncurses[i];
    taken_over[end_signals[i]] = true;
  }
  install(SIGWINCH, on_resize_signal, SA_RESTART, &previous_winch);
  for (const int sig : crash_signals) {
    struct sigaction action {};
    action.sa_sigaction = on_crash_signal;
    sigemptyset(&action.sa_mask);
    // On the alternate stack where there is one, so that a stack overflow
    // still restores the terminal.
    action.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK;
    take_over(sig, action);
  }
  for (const int sig : fatal_signals)
    take_over_fatal(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
    take_over_fatal(sig);

  werase(stdscr);
  wrefresh(stdscr);
}

Terminal::~Terminal() {
  restore();
}

void Terminal::restore() {
  if (!active_) return;
  remove_image();
  active_ = false;
  for (int sig = 1; sig < NSIG; ++sig) {
    if (!taken_over[sig]) continue;
    sigaction(sig, &previous_action[sig], nullptr);
    taken_over[sig] = false;
  }
  sigaction(SIGWINCH, &original_winch, nullptr);

  endwin();
  if (shape_changed) write_all(capability("Se"));
  write_all(clear_on_exit_);
  shape_changed = 0;
  delscreen(static_cast<SCREEN*>(screen_));
  screen_ = nullptr;
  if (have_saved_termios) tcsetattr(STDIN_FILENO, TCSANOW, &saved_termios);

  if (saved_stderr >= 0) {
    dup2(saved_stderr, STDERR_FILENO);
    close(saved_stderr);
    saved_stderr = -1;
  }
  for (int& fd : wake_pipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  crash_reset_length = crash_shape_reset_length = 0;
  instance_active = false;
}

int Terminal::end_signal() const {
  return end_requested;
}

void Terminal::end_if_asked() const {
  if (end_requested) throw ProgramEnd{};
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
    shape_changed = 1;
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
  bool first = true;
  for (;;) {
    wint_t value = 0;
    const int status = wget_wch(stdscr, &value);
    if (status == ERR) break;
    const DecodedKey key = decode_key(status == KEY_CODE_YES, static_cast<std::uint32_t>(value));
    switch (key.kind) {
      case DecodedKey::Kind::press:
        if (first) {
          // A press kept back because its trap remembered one already is
          // dropped once more input comes, as a held key's repeats would be.
          std::erase_if(read_, [](const ReadPress& p) { return p.kept_back; });
          first = false;
        }
        read_.push_back({key.press, false});
        break;
      case DecodedKey::Kind::interrupt:
        // Ctrl+C, which a terminal not in raw mode would send as SIGINT.
        end_requested = SIGINT;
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

bool Terminal::hand_over(KeySink& sink) {
  for (auto it = read_.begin(); it != read_.end(); ++it) {
    if (!sink.takes_now(it->press)) {
      it->kept_back = true;
      continue;
    }
    const KeyPress press = it->press;
    read_.erase(it);
    sink.press(press);
    return true;
  }
  return false;
}

void Terminal::deliver(KeySink& sink, std::int64_t max_wait_cycles) {
  end_if_asked();
  if (!active_) return;
  // One press per service point.
  if (hand_over(sink)) return;
  if (max_wait_cycles <= 0) {
    // A program busy between waits still gets its keys, from a look at the
    // input now and then rather than at every console call.
    if (clock_.now_cycles() - last_input_check_ >= busy_input_check_cycles) {
      read_keys();
      hand_over(sink);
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
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
    const int ready = poll(fds, wake_pipe[0] >= 0 ? 2 : 1, static_cast<int>(wait_ms));
    if (ready > 0 && (fds[1].revents & POLLIN)) {
      char drain[64];
      while (read(wake_pipe[0], drain, sizeof drain) > 0) {
      }
    }
    end_if_asked();
    // The terminal went away (a closed window that sent no SIGHUP).
    if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
      end_requested = SIGHUP;
      throw ProgramEnd{};
    }
    // Input, or a signal (a resize reaches ncurses as a key).
    if (ready != 0) {
      read_keys();
      if (hand_over(sink)) return;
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
