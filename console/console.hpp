#pragma once
// The emulated PC console that both programs run on: the screen, keyboard
// and traps, tone output, clock, random numbers and the run-time error state.
//
// Every operation is a service point: before it acts, it takes the key
// presses that have arrived, lets the display catch up and runs at most one
// due trap handler. A handler either returns (the operation then goes on) or
// throws a Continuation to a point of its program (see runner.hpp).

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/data_root.hpp"
#include "console/errors.hpp"
#include "console/keyboard.hpp"
#include "console/platform.hpp"
#include "console/point.hpp"
#include "console/random.hpp"
#include "console/screen.hpp"
#include "console/tone.hpp"

namespace radioexamen::console {

struct RunResult;

struct Platform {
  Clock* clock = nullptr;
  KeyInput* input = nullptr;
  Display* display = nullptr;
  ToneOutput* tones = nullptr;
  RandomSource* random = nullptr;  // the console's own SeededRandom when none
};

class Console : private KeySink {
 public:
  Console(Platform platform, DataRoot data_root);
  // Takes the tone engine back from the tone output.
  ~Console() override;
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Screen (text, colours, cursor, images).
  void set_colour(int foreground, int background, std::optional<int> border = std::nullopt);
  void set_foreground(int foreground);
  void place_cursor(std::optional<int> row, std::optional<int> column = std::nullopt,
                    std::optional<bool> visible = std::nullopt,
                    std::optional<int> first_line = std::nullopt,
                    std::optional<int> last_line = std::nullopt);
  void hide_cursor() { place_cursor(std::nullopt, std::nullopt, false); }
  void write_text(std::string_view cp437);
  void write_line(std::string_view cp437);
  void write_number(float value);
  void write_number_line(float value);
  void clear_screen();
  void enter_text_mode();
  void enter_graphics_mode();
  void load_screen_image(std::string_view program_path);
  // Copies `bytes` into screen memory from byte 0, as load_screen_image does
  // from a file: a page the program draws itself (examen's chart).
  void load_screen_memory(std::span<const std::uint8_t> bytes);
  std::string clock_text();
  static std::string spaces(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
  static std::string char_of(std::uint8_t code) { return std::string(1, static_cast<char>(code)); }

  // Keyboard and traps.
  Key poll_key();
  Key wait_key();
  void trap_on(int n);
  void trap_off(int n);
  void trap_hold(int n);
  void set_trap_handler(int n, TrapHandler handler);
  void service_traps();
  void wait_seconds_or_key(double seconds);
  // Drops the keys typed ahead of the first waiting `c`, so that the next
  // poll returns it; whether one waits. Not a step of the programs' own:
  // it lets a loop answer its way out at once, however much is typed ahead.
  bool skip_typed_ahead_to(char c);

  // Tones, bell, random numbers, time.
  void tone(int frequency_hz, float duration_ticks);
  // A tone (or, at frequency 0, a silence) of exactly `length_steps` steps of
  // the tone engine (1/582.6 s), for callers that place their own boundaries
  // to the step (escucha's Morse). The same rules as tone(): it returns while
  // the tone before it is ending; a length of 0 queues nothing; a negative
  // length, one above max_tone_length_steps or a frequency out of range is
  // error 5.
  void tone_steps(int frequency_hz, int length_steps);
  void silence_steps(int length_steps) { tone_steps(silence_hz, length_steps); }
  void bell();
  float random_fraction();
  void seed_random(float value);
  float seconds_since_midnight();

  // Run-time errors. The console's handler is the same for every program: a
  // missing or short file (52 to 54) shows the missing-disk notice on rows 21
  // to 23, waits for a key and ends the program; any other error goes on at
  // `other_errors`, or ends the program quietly when there is none. From the
  // first error on no trap handler runs, and a second error ends the program.
  void install_error_handler(Point other_errors = {});
  int error_number() const { return error_number_; }
  // A program that restarted after an error is back at a safe point (the
  // tutor's menu is on the screen again): traps fire again, and the next
  // error reaches the handler again.
  void restart_complete() { handling_error_ = false; }
  [[noreturn]] void end_program();

  // Where the program's data is (examen reads its question bank there,
  // escucha its fact tables).
  const DataRoot& data_root() const { return data_root_; }

  // For front ends and tests.
  const Screen& screen() const { return screen_; }
  const Keyboard& keyboard() const { return keyboard_; }
  ToneEngine& tone_engine() { return engine_; }
  // Draws the screen now (used before a program ends).
  void flush_display() { platform_.display->flush(screen_); }

 private:
  void press(const KeyPress& press) override { keyboard_.press(press); }
  bool takes_now(const KeyPress& press) const override { return !keyboard_.would_drop(press); }
  std::int64_t idle_poll_cycles();
  // Whether the program's pass since its last idle poll left the screen,
  // the colours and the traps as they were then; marks them for the next.
  bool pass_was_steady();
  void service_point();
  // tone()'s steps 5 to 8: the wait, the frequency check and the queueing.
  void queue_tone(int frequency_hz, int length_steps);
  void deliver(std::int64_t max_wait_cycles);
  void wait_for_input(std::int64_t max_wait_cycles);

  // The runner reports errors here and asks where they go on.
  friend RunResult run_program(Console& console, Point start);
  bool has_error_handler() const { return error_handler_installed_; }
  bool handling_error() const { return handling_error_; }
  void begin_error_handling(int number);
  void handle_error();
  RandomSource& random_source() { return platform_.random ? *platform_.random : own_random_; }

  Platform platform_;
  DataRoot data_root_;
  Screen screen_;
  Keyboard keyboard_;
  ToneEngine engine_;
  SeededRandom own_random_;
  Point other_errors_;
  bool error_handler_installed_ = false;
  int error_number_ = 0;
  bool handling_error_ = false;
  // The program has read the time in ticks since its last poll.
  bool ticks_read_ = false;
  struct PassMark {
    bool set = false;
    bool steady = false;  // what the last pass was
    Screen screen;
    std::array<TrapState, trap_count> trap_states{};
    std::array<bool, trap_count> trap_pending{};
  } pass_mark_;
};

}  // namespace radioexamen::console
