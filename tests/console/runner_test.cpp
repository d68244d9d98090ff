// Run-time errors and the program runner: handlers, continuations, the end
// of a program, and a call depth that stays bounded however long it runs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "console/headless/headless.hpp"
#include "console/runner.hpp"
#include "console_test_support.hpp"

namespace radioexamen::console {
namespace {

using headless::HeadlessConsole;

class Runner : public ::testing::Test {
 protected:
  Console& c() { return hc.console(); }
  HeadlessConsole hc;
};

TEST_F(Runner, AnErrorAbandonsTheStepAndReachesTheHandlerWithItsNumber) {
  int number = 0;
  bool step_went_on = false, handling = false;
  const auto result = hc.run([&] {
    c().install_error_handler([&] {
      number = c().error_number();
      handling = c().handling_error();
      c().end_program();
    });
    c().set_colour(14, 1);
    c().tone(700, -1);
    step_went_on = true;
  });
  EXPECT_EQ(number, error::illegal_argument);
  EXPECT_TRUE(handling);
  EXPECT_FALSE(step_went_on);
  EXPECT_FALSE(result.fatal_error);
  EXPECT_TRUE(hc.ended());
  EXPECT_EQ(c().screen().attribute(), 0x1E);
}

TEST_F(Runner, ASecondErrorWhileHandlingEndsTheProgramWithItsNumber) {
  int handler_runs = 0;
  const auto result = hc.run([&] {
    c().install_error_handler([&] {
      ++handler_runs;
      c().load_screen_image("TEORIA\\NADA.DN");  // the data root has no TEORIA
    });
    c().set_colour(99, 0);
  });
  EXPECT_EQ(handler_runs, 1);
  ASSERT_TRUE(result.fatal_error);
  EXPECT_EQ(*result.fatal_error, error::path_not_found);
  EXPECT_NE(hc.row(25).find("76"), std::string::npos) << hc.row(25);
}

TEST_F(Runner, ARestartAtAPointKeepsTheHandlerRunning) {
  // The tutor's way: the handler continues at the program's start, whose
  // first load fails again and ends the program.
  int starts = 0, handler_runs = 0;
  Point start;
  start = [&] {
    ++starts;
    c().load_screen_image("TEORIA\\TINICIAL.DN");
  };
  const auto result = hc.run([&] {
    c().install_error_handler([&] {
      ++handler_runs;
      c().clear_screen();
      continue_with(start);
    });
    start();
  });
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(handler_runs, 1);
  EXPECT_EQ(result.fatal_error, std::optional<int>(error::path_not_found));
}

TEST_F(Runner, AnErrorWithoutAHandlerEndsTheProgram) {
  const auto result = hc.run([&] { c().set_foreground(-1); });
  EXPECT_EQ(result.fatal_error, std::optional<int>(error::illegal_argument));
}

TEST_F(Runner, EndProgramEndsTheRunAndLeavesTheScreen) {
  bool after = false;
  const auto result = hc.run([&] {
    c().place_cursor(10, 1);
    c().write_text("73");
    c().end_program();
    after = true;
  });
  EXPECT_FALSE(after);
  EXPECT_FALSE(result.fatal_error);
  EXPECT_TRUE(hc.ended());
  EXPECT_EQ(hc.text(10, 1, 2), "73");
}

TEST_F(Runner, AHandlerThatContinuesAtAPointAbandonsTheRunningLoop) {
  hc.at(0.5).extended(scan::f1);
  int loop_polls_after_press = 0;
  bool fired = false, handler_went_on = false, menu_reached = false;
  hc.run([&] {
    c().trap_on(trap::f1);
    c().set_trap_handler(trap::f1, [&] {
      fired = true;
      continue_with([&] { menu_reached = true; });
      handler_went_on = true;
    });
    for (;;) {
      c().poll_key();
      if (fired) ++loop_polls_after_press;
    }
  });
  EXPECT_TRUE(menu_reached);
  EXPECT_FALSE(handler_went_on);
  EXPECT_EQ(loop_polls_after_press, 0);
  EXPECT_TRUE(hc.ended());
  EXPECT_EQ(c().keyboard().trap(trap::f1).state, TrapState::on);
}

TEST_F(Runner, AnErrorInsideATrapHandlerEndsTheHandlerAndReachesTheErrorHandler) {
  int number = 0;
  bool handler_went_on = false;
  TrapState state_in_error_handler = TrapState::off;
  c().trap_on(trap::down);
  c().set_trap_handler(trap::down, [&] {
    c().set_colour(7, 16);
    handler_went_on = true;
  });
  hc.extended(scan::down);
  const auto result = hc.run([&] {
    c().install_error_handler([&] {
      number = c().error_number();
      state_in_error_handler = c().keyboard().trap(trap::down).state;
      c().end_program();
    });
    for (;;)
      c().poll_key();
  });
  EXPECT_EQ(number, error::illegal_argument);
  EXPECT_FALSE(handler_went_on);
  EXPECT_EQ(state_in_error_handler, TrapState::on);
  EXPECT_FALSE(result.fatal_error);
}

// Delivers one F1 press at every delivery: every service point has a due press.
class PressEveryCall : public KeyInput {
 public:
  void deliver(KeySink& sink, std::int64_t) override { sink.press(KeyPress::extended(scan::f1)); }
};

class NoDisplay : public Display {
 public:
  void show(const Screen&) override {}
  void flush(const Screen&) override {}
  void bell() override {}
};

// Every run throws a continuation through the handler's frames. Unwinding
// costs about 10 microseconds a throw in a debug build and 16 under
// AddressSanitizer, so that build makes 150000 runs (some 2.5 s), the others a
// million.
#if defined(__SANITIZE_ADDRESS__)
constexpr long long_run_handler_runs = 150'000;
#else
constexpr long long_run_handler_runs = 1'000'000;
#endif

TEST(LongRun, HandlersContinuingAtAPointKeepTheStackDepth) {
  constexpr long runs_wanted = long_run_handler_runs;
  headless::VirtualClock clock;
  PressEveryCall input;
  NoDisplay display;
  ClockedToneOutput tones(clock);
  Console c(Platform{&clock, &input, &display, &tones}, DataRoot("."));

  long runs = 0;
  std::uintptr_t first_depth = 0, last_depth = 0;
  Point loop = [&] {
    for (;;)
      c.poll_key();
  };
  const auto started = std::chrono::steady_clock::now();
  const auto result = run_program(c, [&] {
    c.set_trap_handler(trap::f1, [&] {
      int local = 0;
      const auto depth = reinterpret_cast<std::uintptr_t>(&local);
      if (++runs == 1) first_depth = depth;
      last_depth = depth;
      if (runs == runs_wanted) c.end_program();
      continue_with(loop);
    });
    c.trap_on(trap::f1);
    continue_with(loop);  // so that the first run is as deep as every other
  });
  const auto seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_FALSE(result.fatal_error);
  EXPECT_EQ(runs, runs_wanted);
  EXPECT_EQ(last_depth, first_depth);
  RecordProperty("seconds", std::to_string(seconds));
}

}  // namespace
}  // namespace radioexamen::console
