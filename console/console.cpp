#include "console/console.hpp"

#include <cmath>

#include "console/screen_image.hpp"
#include "console/timing.hpp"

namespace radioexamen::console {

std::int64_t wait_duration_ticks(double seconds) {
  return 18 * static_cast<std::int64_t>(seconds) +
         static_cast<std::int64_t>(std::nearbyint(seconds / 5.0));
}

Console::Console(Platform platform, DataRoot data_root)
    : platform_(platform), data_root_(std::move(data_root)) {
  platform_.tones->attach(engine_);
}

Console::~Console() {
  platform_.tones->detach();
}

void Console::deliver(std::int64_t max_wait_cycles) {
  platform_.input->deliver(*this, max_wait_cycles);
}

void Console::wait_for_input(std::int64_t max_wait_cycles) {
  platform_.display->flush(screen_);
  deliver(max_wait_cycles > 0 ? max_wait_cycles : 1);
}

void Console::service_point() {
  deliver(0);
  platform_.display->show(screen_);
  service_traps();
}

void Console::service_traps() {
  if (handling_error_) return;
  const int n = keyboard_.due_trap();
  if (n == 0) return;
  // A copy: the handler may bind its trap anew while it runs.
  const TrapHandler handler = keyboard_.trap(n).handler;
  keyboard_.begin_handler(n);
  struct EndHandler {
    Keyboard& keyboard;
    int n;
    ~EndHandler() { keyboard.end_handler(n); }
  } end{keyboard_, n};
  handler();
}

void Console::set_colour(int foreground, int background, std::optional<int> border) {
  service_point();
  if (screen_.mode == DisplayMode::graphics) throw ConsoleError(error::illegal_argument);
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15 ||
      (border && (*border < 0 || *border > 15)))
    throw ConsoleError(error::illegal_argument);
  screen_.foreground = foreground;
  screen_.background = background;
  if (border) screen_.border = *border;
}

void Console::set_foreground(int foreground) {
  service_point();
  if (screen_.mode == DisplayMode::graphics || foreground < 0 || foreground > 31)
    throw ConsoleError(error::illegal_argument);
  screen_.foreground = foreground;
}

void Console::place_cursor(std::optional<int> row, std::optional<int> column,
                           std::optional<bool> visible, std::optional<int> first_line,
                           std::optional<int> last_line) {
  service_point();
  const auto outside = [](const std::optional<int>& v, int low, int high) {
    return v && (*v < low || *v > high);
  };
  if (outside(row, 1, screen_rows) || outside(column, 1, screen_columns) ||
      outside(first_line, 0, 31) || outside(last_line, 0, 31))
    throw ConsoleError(error::illegal_argument);
  Cursor& c = screen_.cursor;
  if (row) c.row = *row;
  if (column) c.column = *column;
  if (visible) c.visible = *visible;
  if (first_line) c.first_line = *first_line;
  if (last_line) c.last_line = *last_line;
  if (first_line || last_line) c.shape_set = true;
  screen_.touch();
}

void Console::write_text(std::string_view cp437) {
  service_point();
  screen_.write(cp437);
}

void Console::write_line(std::string_view cp437) {
  service_point();
  screen_.write(cp437);
  screen_.line_end();
}

void Console::write_number(float value) {
  write_text(number_text(value));
}

void Console::write_number_line(float value) {
  write_line(number_text(value));
}

void Console::clear_screen() {
  service_point();
  screen_.clear();
}

void Console::enter_text_mode() {
  service_point();
  screen_.enter_mode(DisplayMode::text);
}

void Console::enter_graphics_mode() {
  service_point();
  screen_.enter_mode(DisplayMode::graphics);
}

void Console::load_screen_image(std::string_view program_path) {
  service_point();
  load_screen_image_file(screen_, data_root_.resolve(program_path));
}

void Console::load_screen_memory(std::span<const std::uint8_t> bytes) {
  service_point();
  screen_.copy_to_memory(bytes);
}

std::string Console::clock_text() {
  service_point();
  return clock_text_of(static_cast<long>(std::floor(platform_.clock->seconds_since_midnight())));
}

Key Console::poll_key() {
  service_point();
  // An idle poll waits, so that polling loops do not spin; a key wakes it
  // at once, and a handler that is due runs at the next step instead.
  const bool handler_due = !handling_error_ && keyboard_.due_trap() != 0;
  if (!keyboard_.has_key() && !handler_due) {
    if (const std::int64_t cycles = idle_poll_cycles(); cycles > 0)
      wait_for_input(cycles);
    else
      platform_.display->flush(screen_);
  }
  ticks_read_ = false;
  return keyboard_.take();
}

bool Console::pass_was_steady() {
  PassMark& mark = pass_mark_;
  bool steady = mark.set && screen_.mode == mark.screen.mode &&
                screen_.foreground == mark.screen.foreground &&
                screen_.background == mark.screen.background &&
                screen_.border == mark.screen.border && screen_.memory == mark.screen.memory;
  const Cursor& a = screen_.cursor;
  const Cursor& b = mark.screen.cursor;
  steady = steady && a.row == b.row && a.column == b.column && a.visible == b.visible &&
           a.first_line == b.first_line && a.last_line == b.last_line && a.shape_set == b.shape_set;
  for (int n = 1; n <= trap_count; ++n) {
    const Trap& t = keyboard_.trap(n);
    const auto i = static_cast<std::size_t>(n - 1);
    steady = steady && t.state == mark.trap_states[i] && t.pending == mark.trap_pending[i];
    mark.trap_states[i] = t.state;
    mark.trap_pending[i] = t.pending;
  }
  if (!steady) {
    mark.screen = screen_;
    mark.set = true;
  }
  return steady;
}

std::int64_t Console::idle_poll_cycles() {
  // A polling loop spins as on a PC, a pass per clock tick, while its passes
  // change something (the first ones arm its traps, draw its screen). Once a
  // pass has changed nothing, only a key or the clock can: the time read in
  // ticks changes at the next tick, the time of day that the clock text
  // shows at its next whole second, and the poll sleeps until then. A loop
  // at rest answers a key or the turn of a second (its clock) in one pass:
  // the pass after that one runs at once, finds the loop at rest again and
  // sleeps, with no wake-up a tick later.
  const auto now = platform_.clock->now_cycles();
  const bool was_steady = pass_mark_.steady;
  pass_mark_.steady = pass_was_steady();
  if (ticks_read_) return cycles_per_tick - now % cycles_per_tick;
  if (!pass_mark_.steady) return was_steady ? 0 : cycles_per_tick - now % cycles_per_tick;
  const double time_of_day = platform_.clock->seconds_since_midnight();
  const double to_next_second = std::floor(time_of_day) + 1 - time_of_day;
  // Half a millisecond late rather than early, so that the second has turned.
  return cycles_from_seconds(to_next_second + 0.0005) + 1;
}

bool Console::skip_typed_ahead_to(char c) {
  service_point();
  return keyboard_.skip_to(c);
}

Key Console::wait_key() {
  service_point();
  // Trapped keys never end the wait, and no handler runs during it.
  while (!keyboard_.has_key())
    wait_for_input(60 * timer_base_hz);
  return keyboard_.take();
}

void Console::trap_on(int n) {
  service_point();
  keyboard_.trap_on(n);
}

void Console::trap_off(int n) {
  service_point();
  keyboard_.trap_off(n);
}

void Console::trap_hold(int n) {
  service_point();
  keyboard_.trap_hold(n);
}

void Console::set_trap_handler(int n, TrapHandler handler) {
  service_point();
  keyboard_.set_trap_handler(n, std::move(handler));
}

void Console::wait_seconds_or_key(double seconds) {
  service_point();
  const auto start = platform_.clock->now_cycles();
  const auto end = (ticks_from_cycles(start) + wait_duration_ticks(seconds)) * cycles_per_tick;
  const auto presses = keyboard_.presses();
  for (auto now = start; now < end && keyboard_.presses() == presses;
       now = platform_.clock->now_cycles())
    wait_for_input(end - now);
}

void Console::tone(int frequency_hz, float duration_ticks) {
  service_point();
  if (duration_ticks < 0) throw ConsoleError(error::illegal_argument);
  if (duration_ticks == 0) {
    platform_.tones->sync();
    engine_.stop_all();
    platform_.tones->tones_stopped();
    return;
  }
  if (std::nearbyint(static_cast<double>(duration_ticks)) >= 65536)
    throw ConsoleError(error::illegal_argument);
  const auto length = tone_length_steps(duration_ticks);
  if (!length) return;
  queue_tone(frequency_hz, *length);
}

void Console::tone_steps(int frequency_hz, int length_steps) {
  service_point();
  if (length_steps < 0 || length_steps > max_tone_length_steps)
    throw ConsoleError(error::illegal_argument);
  if (length_steps == 0) return;
  queue_tone(frequency_hz, length_steps);
}

void Console::queue_tone(int frequency_hz, int length_steps) {
  const bool valid = frequency_hz >= 0 && (frequency_hz == 0 || frequency_hz >= min_tone_hz) &&
                     frequency_hz <= max_tone_hz;
  if (valid) {
    platform_.tones->sync();
    platform_.tones->tone_coming({frequency_hz, length_steps});
  }
  // Wait until the tone now sounding is ending; no handler runs meanwhile.
  for (;;) {
    platform_.tones->sync();
    const auto steps = engine_.steps_until_accept();
    if (steps == 0) break;
    const auto now = platform_.clock->now_cycles();
    wait_for_input(steps * cycles_per_step - now % cycles_per_step);
  }
  if (!valid) throw ConsoleError(error::illegal_argument);
  engine_.enqueue({frequency_hz, length_steps});
  platform_.tones->tone_queued();
}

void Console::bell() {
  service_point();
  for (;;) {
    platform_.tones->sync();
    const auto steps = engine_.steps_until_idle();
    if (steps == 0) break;
    const auto now = platform_.clock->now_cycles();
    wait_for_input(steps * cycles_per_step - now % cycles_per_step);
  }
  if (platform_.tones->sounds_bell()) {
    engine_.enqueue({bell_hz, *tone_length_steps(bell_ticks)});
    platform_.tones->tone_queued();
  } else {
    platform_.display->bell();
  }
}

float Console::random_fraction() {
  service_point();
  return random_source().fraction();
}

void Console::seed_random(float value) {
  service_point();
  random_source().seed(value);
}

float Console::seconds_since_midnight() {
  service_point();
  ticks_read_ = true;
  // Advances in clock ticks, as the BIOS tick count since midnight does.
  const double seconds = platform_.clock->seconds_since_midnight();
  const auto ticks = static_cast<std::int64_t>(
      std::floor(seconds * static_cast<double>(timer_base_hz) / cycles_per_tick));
  return static_cast<float>(seconds_from_cycles(ticks * cycles_per_tick));
}

void Console::install_error_handler(Point other_errors) {
  other_errors_ = std::move(other_errors);
  error_handler_installed_ = true;
}

void Console::begin_error_handling(int number) {
  handling_error_ = true;
  error_number_ = number;
}

namespace {

// Written at column 1 of rows 21 to 23, in the colours in force.
constexpr std::string_view missing_disk_notice[] = {
    " NO DISPONIBLE EN EL DISCO ",
    "            O              ",
    " (ESPERAR PROXIMA VERSION) ",
};
constexpr int missing_disk_first_row = 21;

}  // namespace

void Console::handle_error() {
  // The number as the programs read it: a 16-bit integer.
  const int e = static_cast<std::int16_t>(error_number_);
  if (e >= error::bad_file_name && e <= error::bad_file_length) {
    for (int i = 0; i < 3; ++i) {
      place_cursor(missing_disk_first_row + i, 1);
      write_line(missing_disk_notice[i]);
    }
    wait_key();
    end_program();
  }
  if (other_errors_) other_errors_();
  end_program();
}

void Console::end_program() {
  throw ProgramEnd{};
}

}  // namespace radioexamen::console
