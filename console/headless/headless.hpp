#pragma once
// The headless console: a whole program runs on it in a test, with a virtual
// clock (time moves only while the program waits, or when the test says so),
// scripted key presses and random draws, a recording of every tone and
// silence in steps and of every seed and draw, and readers of the screen
// cells.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "console/runner.hpp"
#include "console/system.hpp"
#include "console/timing.hpp"

namespace radioexamen::console::headless {

class VirtualClock : public Clock {
 public:
  explicit VirtualClock(double start_time_of_day_seconds = 9 * 3600.0)
      : start_time_of_day_(start_time_of_day_seconds) {}
  std::int64_t now_cycles() override { return now_; }
  double seconds_since_midnight() override;
  void advance(std::int64_t cycles) { now_ += cycles; }
  void advance_to(std::int64_t cycles) { now_ = std::max(now_, cycles); }
  double now_seconds() const { return seconds_from_cycles(now_); }

 private:
  double start_time_of_day_;
  std::int64_t now_ = 0;
};

// Thrown when the program waits for input after the script has run out.
struct ScriptEnd {};

class ScriptedKeys : public KeyInput {
 public:
  explicit ScriptedKeys(VirtualClock& clock) : clock_(clock) {}

  void press_at(std::int64_t at_cycles, KeyPress press);
  // Calls `take` at the first delivery at or after the moment: the screen is
  // copied there, also in the middle of a wait.
  void snapshot_at(std::int64_t at_cycles, std::function<void()> take);
  std::int64_t last_press_cycles() const;
  // After the last press, the program may wait this long before the run ends.
  void set_end(std::int64_t at_cycles) { end_cycles_ = at_cycles; }

  void deliver(KeySink& sink, std::int64_t max_wait_cycles) override;

 private:
  struct Scheduled {
    std::int64_t at;
    KeyPress press;
    std::function<void()> snapshot;  // set for a snapshot, not a press
  };
  VirtualClock& clock_;
  std::deque<Scheduled> script_;  // kept in time order
  std::int64_t end_cycles_ = 0;
};

// Reads a screen as UTF-8 text and attribute bytes.
class ScreenView {
 public:
  explicit ScreenView(const Screen& screen) : screen_(&screen) {}
  std::string row(int r) const;
  std::string text(int r, int c, int length) const;
  std::uint8_t attribute(int r, int c) const;
  // Rows 1..25 joined with newlines.
  std::string screen_text() const;
  // The whole text screen as a readable golden: the 25 rows in UTF-8, a line
  // "=== colour" and the 25 rows of attributes in hex, as `dntool text
  // --colour` prints a page.
  std::string golden() const;
  // The whole model: screen memory, display mode, cursor, colours.
  const Screen& screen() const { return *screen_; }

 private:
  const Screen* screen_;
};

class HeadlessDisplay : public Display {
 public:
  explicit HeadlessDisplay(VirtualClock& clock) : clock_(clock) {}
  // Every service point passes here: an armed failure is raised by the first
  // console operation at or after its moment.
  void show(const Screen&) override;
  void flush(const Screen&) override {}
  void bell() override { ++bells; }
  void fail_at(std::int64_t at_cycles, int error_number);
  int bells = 0;

 private:
  VirtualClock& clock_;
  std::int64_t fail_at_ = -1;
  int fail_number_ = 0;
};

// The console's random numbers in a test: the draws a test scripts come
// first, in order, then the draws of the console's own generator; every seed
// and draw is recorded.
class ScriptedRandom : public RandomSource {
 public:
  struct Call {
    enum Kind { seed, draw } kind;
    float value;  // the seed, or the fraction drawn
    bool operator==(const Call&) const = default;
  };
  void script(float fraction) { scripted_.push_back(fraction); }
  void seed(float value) override;
  float fraction() override;
  const std::vector<Call>& calls() const { return calls_; }

 private:
  SeededRandom generator_;
  std::deque<float> scripted_;
  std::vector<Call> calls_;
};

// One run of the loudspeaker: a tone, a silence (frequency 0, loudspeaker
// driven) or a time with the engine stopped (off).
struct Sound {
  int frequency_hz = 0;
  std::int64_t steps = 0;
  bool off = false;
  bool operator==(const Sound&) const = default;
};
std::string describe(const std::vector<Sound>& sounds);

class HeadlessConsole {
 public:
  explicit HeadlessConsole(std::string data_root = ".", double start_time_of_day = 9 * 3600.0);

  Console& console() { return console_; }
  VirtualClock& clock() { return clock_; }

  // Script, in virtual time. `at` times count from the start of the run.
  HeadlessConsole& key(std::uint8_t character);  // at the script's current time
  HeadlessConsole& type(std::string_view utf8);  // each character, in order
  HeadlessConsole& extended(std::uint8_t scan, bool enhanced = false);
  HeadlessConsole& modifier();
  HeadlessConsole& press(const KeyPress& press);  // any of the above
  HeadlessConsole& wait(double seconds);          // moves the script's time on
  HeadlessConsole& at(double seconds);            // sets the script's time
  // The first console operation at or after the script's time fails with
  // `error_number`, as a failing operation of the host would.
  HeadlessConsole& fail(int error_number);
  // Copies the screen at the first service point at or after the script's
  // time; shot(i) reads the i-th copy.
  HeadlessConsole& snapshot();
  // The next random_fraction() returns `fraction` (after the draws scripted
  // before it); unscripted draws come from the console's generator.
  HeadlessConsole& draw(float fraction);
  // Every seed_random() and random_fraction() of the run, in order.
  const std::vector<ScriptedRandom::Call>& random_calls() const { return random_.calls(); }
  ScreenView shot(std::size_t i) const { return ScreenView(snapshots_.at(i)); }
  std::size_t shots() const { return snapshots_.size(); }

  // Runs the program until it ends, or until it waits for input with the
  // script run out and `settle_seconds` passed after the last press.
  RunResult run(Point start, double settle_seconds = 1.0);
  // Runs a test's own steps as the program (they live in the test's frame,
  // which outlives the run).
  RunResult run(std::function<void()> steps, double settle_seconds = 1.0);
  bool ended() const { return ended_; }

  // The screen now, as UTF-8 text rows and attribute bytes.
  ScreenView view() const { return ScreenView(console_.screen()); }
  std::string row(int r) const { return view().row(r); }
  std::string text(int r, int c, int length) const { return view().text(r, c, length); }
  std::uint8_t attribute(int r, int c) const { return view().attribute(r, c); }
  std::string screen_text() const { return view().screen_text(); }
  std::string golden() const { return view().golden(); }

  const std::vector<Sound>& sounds() const { return sounds_; }
  // The sounds without the runs of a stopped engine at the ends.
  std::vector<Sound> played() const;
  int bells() const { return display_.bells; }

 private:
  void record(const StepOutput& out, std::int64_t steps);
  void run_steps() { steps_(); }

  VirtualClock clock_;
  ScriptedKeys keys_;
  HeadlessDisplay display_;
  ClockedToneOutput tones_;
  ScriptedRandom random_;
  Console console_;
  std::int64_t script_time_ = 0;
  std::vector<Sound> sounds_;
  std::deque<Screen> snapshots_;
  bool ended_ = false;
  std::function<void()> steps_;
};

}  // namespace radioexamen::console::headless
