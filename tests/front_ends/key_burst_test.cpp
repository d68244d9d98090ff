// Keys that arrive together (a paste, a burst from a slow link), the same
// table against both interactive front ends: the terminal on a
// pseudo-terminal of the test's own, the window on SDL's offscreen driver.
// A front end hands over one press per service point; a press of F1 while
// its trap already remembers one is kept back for a later service point, and
// dropped once more input comes; the typed-ahead bound and its Esc rule hold
// for what was read and not yet handed over.
//
// Each case is a transcript: what arrives, what each service point hands
// over, when the trap takes its press. The terminal's transcript is compared
// once the terminal is given back (until then stdout is the pseudo-terminal).
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "console/errors.hpp"
#include "console/loaded_library.hpp"
#include "console/system.hpp"
#include "console/terminal/terminal.hpp"
#include "console/timing.hpp"
#include "console/window/window.hpp"

namespace radioexamen::console {
namespace {

const KeyPress a = KeyPress::ordinary('a');
const KeyPress b = KeyPress::ordinary('b');
const KeyPress c = KeyPress::ordinary('c');
const KeyPress esc = KeyPress::ordinary(code::esc);
const KeyPress f1 = KeyPress::extended(scan::f1);

using Keys = std::vector<KeyPress>;

Keys repeated(std::size_t n, const KeyPress& press) {
  return Keys(n, press);
}

Keys joined(Keys first, const Keys& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

std::string name_of(const KeyPress& press) {
  if (press.character == code::esc) return "Esc";
  if (press.character != 0) return std::string(1, static_cast<char>(press.character));
  if (press.scan == scan::f1 && !press.enhanced) return "F1";
  return "scan " + std::to_string(press.scan) + (press.enhanced ? " enhanced" : "");
}

// "a x64 b Esc": runs of one key counted.
std::string names_of(const Keys& keys) {
  std::string out;
  for (std::size_t i = 0; i < keys.size();) {
    std::size_t run = 1;
    while (i + run < keys.size() && name_of(keys[i + run]) == name_of(keys[i]))
      ++run;
    if (!out.empty()) out += ' ';
    out += name_of(keys[i]);
    if (run > 1) out += " x" + std::to_string(run);
    i += run;
  }
  return out;
}

struct Step {
  enum class Kind { arrive, hand_over, trap_runs } kind;
  // arrive: the keys, as one read finds them; hand_over: what the next
  // service points hand over, one each (none: a service point that hands
  // over nothing).
  Keys keys;
};

Step arrive(Keys keys) {
  return {Step::Kind::arrive, std::move(keys)};
}
Step hands(Keys keys) {
  return {Step::Kind::hand_over, std::move(keys)};
}
Step hands_nothing() {
  return {Step::Kind::hand_over, {}};
}
// F1's handler takes the press its trap remembers, and ends.
Step trap_runs() {
  return {Step::Kind::trap_runs, {}};
}

struct BurstCase {
  const char* name;
  bool f1_remembers;  // F1's trap (on) remembers a press at the start
  std::vector<Step> steps;
};

// Lines of a transcript; a run of equal lines is counted.
class Transcript {
 public:
  void add(std::string line) { lines_.push_back(std::move(line)); }
  std::string text() const {
    std::string out;
    for (std::size_t i = 0; i < lines_.size();) {
      std::size_t run = 1;
      while (i + run < lines_.size() && lines_[i + run] == lines_[i])
        ++run;
      out += lines_[i] + (run > 1 ? " (x" + std::to_string(run) + ")" : "") + "\n";
      i += run;
    }
    return out;
  }

 private:
  std::vector<std::string> lines_;
};

std::string start_line(const BurstCase& burst) {
  return burst.f1_remembers ? "F1's trap remembers a press" : "F1's trap is on";
}
const std::string trap_line = "F1's trap takes its press";

std::string expected_transcript(const BurstCase& burst) {
  Transcript out;
  out.add(start_line(burst));
  for (const Step& step : burst.steps) {
    switch (step.kind) {
      case Step::Kind::arrive:
        out.add("arrive: " + names_of(step.keys));
        break;
      case Step::Kind::hand_over:
        if (step.keys.empty()) out.add("service: nothing");
        for (const KeyPress& press : step.keys)
          out.add("service: " + name_of(press));
        break;
      case Step::Kind::trap_runs:
        out.add(trap_line);
        break;
    }
  }
  return out.text();
}

// The console's keyboard with F1 trapped, noting every press handed to it.
class TrappingSink final : public KeySink {
 public:
  explicit TrappingSink(bool f1_remembers) {
    keyboard_.trap_on(trap::f1);
    if (f1_remembers) keyboard_.press(f1);
  }
  void press(const KeyPress& press) override {
    handed_.push_back(press);
    keyboard_.press(press);
  }
  bool takes_now(const KeyPress& press) const override { return !keyboard_.would_drop(press); }

  void run_trap() {
    if (keyboard_.trap(trap::f1).pending) {
      keyboard_.begin_handler(trap::f1);
      keyboard_.end_handler(trap::f1);
    }
  }
  Keys take_handed() { return std::exchange(handed_, {}); }

 private:
  Keyboard keyboard_;
  Keys handed_;
};

// A front end and a way to make keys arrive at it together.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  virtual KeyInput& input() = 0;
  // Returns once the front end's next read of its input finds them all.
  virtual void arrive(const Keys& keys) = 0;
};

// A service point waits this long when nothing is handed over, so that the
// front end reads its input.
constexpr std::int64_t service_wait_cycles = timer_base_hz / 50;

std::string run_case(FrontEnd& front_end, const BurstCase& burst) {
  TrappingSink sink(burst.f1_remembers);
  Transcript out;
  out.add(start_line(burst));
  const auto service = [&] {
    try {
      front_end.input().deliver(sink, service_wait_cycles);
    } catch (const ProgramEnd&) {
      out.add("the program was ended");
      return;
    }
    const Keys handed = sink.take_handed();
    out.add("service: " + (handed.empty() ? std::string("nothing") : names_of(handed)));
  };
  for (const Step& step : burst.steps) {
    switch (step.kind) {
      case Step::Kind::arrive:
        front_end.arrive(step.keys);
        out.add("arrive: " + names_of(step.keys));
        break;
      case Step::Kind::hand_over:
        for (std::size_t i = 0; i < std::max<std::size_t>(step.keys.size(), 1); ++i)
          service();
        break;
      case Step::Kind::trap_runs:
        sink.run_trap();
        out.add(trap_line);
        break;
    }
  }
  return out.text();
}

// The terminal on a pseudo-terminal of 80 x 25, as xterm: the test's stdin
// and stdout are its other end for as long as this lives.
class TerminalFrontEnd final : public FrontEnd {
 public:
  TerminalFrontEnd() {
    controller_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (controller_ < 0 || grantpt(controller_) != 0 || unlockpt(controller_) != 0)
      throw std::runtime_error("no pseudo-terminal");
    device_ = open(ptsname(controller_), O_RDWR | O_NOCTTY);
    if (device_ < 0) throw std::runtime_error("no pseudo-terminal device");
    const winsize size{25, 80, 0, 0};
    ioctl(device_, TIOCSWINSZ, &size);
    fcntl(controller_, F_SETFL, fcntl(controller_, F_GETFL) | O_NONBLOCK);
    setenv("TERM", "xterm", 1);
    unsetenv("LINES");
    unsetenv("COLUMNS");
    unsetenv("RADIOEXAMEN_GRAPHICS");

    std::fflush(stdout);
    saved_in_ = dup(STDIN_FILENO);
    saved_out_ = dup(STDOUT_FILENO);
    dup2(device_, STDIN_FILENO);
    dup2(device_, STDOUT_FILENO);
    try {
      terminal_.emplace(clock_);
    } catch (...) {
      give_back_stdio();
      throw;
    }
  }
  ~TerminalFrontEnd() override {
    terminal_.reset();
    give_back_stdio();
    close(device_);
    close(controller_);
  }

  KeyInput& input() override { return *terminal_; }

  void arrive(const Keys& keys) override {
    drain_output();
    std::string bytes;
    for (const KeyPress& press : keys)
      bytes += press == f1 ? "\033OP" : std::string(1, static_cast<char>(press.character));
    for (std::size_t done = 0; done < bytes.size();) {
      const auto n = write(controller_, bytes.data() + done, bytes.size() - done);
      if (n <= 0) throw std::runtime_error("the pseudo-terminal took no input");
      done += static_cast<std::size_t>(n);
    }
    // The link passes what is written on in its own time: all of it must be
    // there before the terminal next reads.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int waiting = 0;
    while (ioctl(device_, FIONREAD, &waiting) == 0 &&
           static_cast<std::size_t>(waiting) < bytes.size() &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

 private:
  // What the terminal writes is read away, so that it never waits on it.
  void drain_output() {
    char discard[4096];
    while (read(controller_, discard, sizeof discard) > 0) {
    }
  }
  void give_back_stdio() {
    std::fflush(stdout);
    dup2(saved_in_, STDIN_FILENO);
    dup2(saved_out_, STDOUT_FILENO);
    close(saved_in_);
    close(saved_out_);
  }

  SystemClock clock_;
  int controller_ = -1, device_ = -1;
  int saved_in_ = -1, saved_out_ = -1;
  std::optional<terminal::Terminal> terminal_;
};

#define RADIOEXAMEN_TEST_SDL_FUNCTIONS(X) X(SDL_PushEvent)

struct SdlEvents {
  static constexpr const char* soname = "libSDL2-2.0.so.0";
  RADIOEXAMEN_LIBRARY_FUNCTIONS(RADIOEXAMEN_TEST_SDL_FUNCTIONS)
};

// The window on SDL's offscreen driver; keys arrive as the events SDL makes
// of them: a letter goes down, then its text.
class WindowFrontEnd final : public FrontEnd {
 public:
  WindowFrontEnd() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    window_.emplace(clock_, "prueba", 1);
    sdl_ = loaded_library<SdlEvents>();
    if (sdl_ == nullptr) throw std::runtime_error("no SDL_PushEvent");
  }

  KeyInput& input() override { return *window_; }

  void arrive(const Keys& keys) override {
    for (const KeyPress& press : keys) {
      SDL_Event down{};
      down.type = SDL_KEYDOWN;
      down.key.state = SDL_PRESSED;
      down.key.keysym.sym = press == f1    ? SDLK_F1
                            : press == esc ? SDLK_ESCAPE
                                           : static_cast<SDL_Keycode>(press.character);
      push(down);
      if (press == f1 || press == esc) continue;
      SDL_Event text{};
      text.type = SDL_TEXTINPUT;
      text.text.text[0] = static_cast<char>(press.character);
      push(text);
    }
  }

 private:
  void push(SDL_Event& event) {
    if (sdl_->SDL_PushEvent(&event) != 1) throw std::runtime_error("SDL took no event");
  }

  SystemClock clock_;
  std::optional<window::Window> window_;
  const SdlEvents* sdl_ = nullptr;
};

enum class FrontEndKind { terminal, window };

// What a failure names the case by.
void PrintTo(FrontEndKind kind, std::ostream* out) {
  *out << (kind == FrontEndKind::terminal ? "terminal" : "window");
}
void PrintTo(const BurstCase& burst, std::ostream* out) {
  *out << burst.name;
}

class KeyBurst : public ::testing::TestWithParam<std::tuple<FrontEndKind, BurstCase>> {};

TEST_P(KeyBurst, GoesOverAsTheTableSays) {
  const auto& [kind, burst] = GetParam();
  std::string got;
  {
    std::unique_ptr<FrontEnd> front_end;
    try {
      if (kind == FrontEndKind::terminal)
        front_end = std::make_unique<TerminalFrontEnd>();
      else
        front_end = std::make_unique<WindowFrontEnd>();
    } catch (const std::exception& e) {
      if (kind == FrontEndKind::window) GTEST_SKIP() << "no offscreen window: " << e.what();
      FAIL() << "no terminal: " << e.what();
    }
    got = run_case(*front_end, burst);
  }
  EXPECT_EQ(got, expected_transcript(burst));
}

// Each case starts with F1's trap on; "remembers" has it hold a press.
const BurstCase burst_cases[] = {
    {"SeveralLettersGoOverOneAtATime",
     false,
     {arrive({a, b, c}), hands({a, b, c}), hands_nothing()}},
    {"ATrappedKeyTwiceWhileItsTrapRemembersOneWaitsForTheTrap",
     true,
     {arrive({f1, f1, a}), hands({a}), hands_nothing(), trap_runs(), hands({f1}), hands_nothing(),
      trap_runs(), hands({f1}), hands_nothing()}},
    {"LettersAfterATrappedKeyGoAheadOfItsRepeat",
     false,
     {arrive({f1, f1, a, b}), hands({f1, a, b}), hands_nothing(), trap_runs(), hands({f1}),
      hands_nothing()}},
    {"EscTakesTheNewestPlaceInAFullBuffer",
     false,
     {arrive(joined(repeated(64, a), {b, esc})), hands(joined(repeated(63, a), {esc})),
      hands_nothing()}},
    {"KeysPastTheBoundAreDropped",
     false,
     {arrive(repeated(70, b)), hands(repeated(64, b)), hands_nothing()}},
    {"NewInputDropsAKeptBackPress",
     true,
     {arrive({f1}), hands_nothing(), arrive({a}), hands({a}), trap_runs(), hands_nothing()}},
    // Input is read only when nothing read before is left to hand over.
    {"AKeptBackPressGoesOverBeforeNewInputIsRead",
     true,
     {arrive({f1, a}), hands({a}), trap_runs(), arrive({b}), hands({f1, b}), hands_nothing()}},
    // A held key's repeats: each new one takes the place of the last.
    {"ATrappedKeyRepeatedInLaterReadsGoesOverOnce",
     true,
     {arrive({f1}), hands_nothing(), arrive({f1}), hands_nothing(), trap_runs(), hands({f1}),
      trap_runs(), hands_nothing()}},
};

INSTANTIATE_TEST_SUITE_P(FrontEnds, KeyBurst,
                         ::testing::Combine(::testing::Values(FrontEndKind::terminal,
                                                              FrontEndKind::window),
                                            ::testing::ValuesIn(burst_cases)),
                         [](const ::testing::TestParamInfo<KeyBurst::ParamType>& info) {
                           return std::string(std::get<0>(info.param) == FrontEndKind::terminal
                                                  ? "Terminal_"
                                                  : "Window_") +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace radioexamen::console
