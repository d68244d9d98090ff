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
  testing::TestPoints points;
};

TEST_F(Runner, AnErrorAbandonsTheStepAndReachesTheHandlerWithItsNumber) {
  int number = 0;
  bool step_went_on = false;
  const auto result = hc.run([&] {
    c().install_error_handler(points([&] {
      number = c().error_number();
      c().end_program();
    }));
    c().set_colour(14, 1);
    c().tone(700, -1);
    step_went_on = true;
  });
  EXPECT_EQ(number, error::illegal_argument);
  EXPECT_FALSE(step_went_on);
  EXPECT_FALSE(result.fatal_error);
  EXPECT_TRUE(hc.ended());
  EXPECT_EQ(c().screen().attribute(), 0x1E);
}

TEST_F(Runner, ASecondErrorWhileHandlingEndsTheProgramWithItsNumber) {
  int handler_runs = 0;
  const auto result = hc.run([&] {
    c().install_error_handler(points([&] {
      ++handler_runs;
      c().load_screen_image("TEORIA\\NADA.DN");  // the data root has no TEORIA
    }));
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
  const Point start = points([&] {
    ++starts;
    c().load_screen_image("TEORIA\\TINICIAL.DN");
  });
  const auto result = hc.run([&] {
    c().install_error_handler(points([&] {
      ++handler_runs;
      c().clear_screen();
      continue_with(start);
    }));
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
    c().set_trap_handler(trap::f1, points([&] {
                           fired = true;
                           continue_with(points([&] { menu_reached = true; }));
                           handler_went_on = true;
                         }));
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
  c().set_trap_handler(trap::down, points([&] {
                         c().set_colour(7, 16);
                         handler_went_on = true;
                       }));
  hc.extended(scan::down);
  const auto result = hc.run([&] {
    c().install_error_handler(points([&] {
      number = c().error_number();
      state_in_error_handler = c().keyboard().trap(trap::down).state;
      c().end_program();
    }));
    for (;;)
      c().poll_key();
  });
  EXPECT_EQ(number, error::illegal_argument);
  EXPECT_FALSE(handler_went_on);
  EXPECT_EQ(state_in_error_handler, TrapState::on);
  EXPECT_FALSE(result.fatal_error);
}

// A program whose points carry arguments made in frames that are gone when
// the points run.
struct Carrier {
  explicit Carrier(Console& console) : c(console) {}
  Console& c;
  std::string shown;
  int times = 0;
  int handler_entry = 0;
  std::string handler_text;

  void show(std::string text, int n) {
    shown = text;
    times = n;
    c.end_program();
  }
  void on_f1(int entry, const std::string& text) {
    handler_entry = entry;
    handler_text = text;
  }
  void arm_from_a_frame_that_returns() {
    // Long enough to live on the heap: a dangling copy would be seen.
    const std::string text = "TEORIA\\CORRES" + std::to_string(2) + " texto largo del apartado";
    c.set_trap_handler(trap::f1, {this, &Carrier::on_f1, 8, text});
  }
  void start() {
    arm_from_a_frame_that_returns();
    c.trap_on(trap::f1);
    c.wait_seconds_or_key(1);  // F1 is handled at a service point meanwhile
    c.poll_key();
    std::string local = "una cadena que no cabe en el objeto";
    continue_with(this, &Carrier::show, local, 3);
  }
};

TEST_F(Runner, APointHoldsItsArgumentsAfterTheFramesThatMadeItAreGone) {
  Carrier program{c()};
  hc.at(0.2).extended(scan::f1);
  const auto result = hc.run({&program, &Carrier::start});
  EXPECT_FALSE(result.fatal_error);
  EXPECT_TRUE(hc.ended());
  EXPECT_EQ(program.shown, "una cadena que no cabe en el objeto");
  EXPECT_EQ(program.times, 3);
  EXPECT_EQ(program.handler_entry, 8);
  EXPECT_EQ(program.handler_text, "TEORIA\\CORRES2 texto largo del apartado");
}

// The console's own error handler, the same for every program.
class ErrorHandler : public Runner {
 protected:
  // A program with nothing of its own for other errors (the keyer's way) or
  // one that goes on at a point (the tutor's restart).
  struct Program {
    Console& c;
    int other_errors = 0;
    void restart() {
      ++other_errors;
      c.end_program();
    }
  };
};

TEST_F(ErrorHandler, AMissingOrShortFileShowsTheNoticeOverTheScreenWaitsForAKeyAndEnds) {
  for (int number : {error::bad_file_name, error::file_not_found, error::bad_file_length}) {
    SCOPED_TRACE(number);
    HeadlessConsole h;
    Program program{h.console()};
    bool f1_ran = false;
    testing::TestPoints own;
    h.at(0.5).extended(scan::f1).at(1.0).key('x');
    h.at(0.1).fail(number);
    const auto result = h.run([&] {
      Console& con = h.console();
      con.install_error_handler({&program, &Program::restart});
      con.set_trap_handler(trap::f1, own([&] { f1_ran = true; }));
      con.trap_on(trap::f1);
      con.set_colour(14, 1);
      con.place_cursor(20, 1);
      con.write_text("FILA 20");
      for (;;)
        con.poll_key();
    });
    EXPECT_FALSE(result.fatal_error);
    EXPECT_TRUE(h.ended());
    EXPECT_EQ(program.other_errors, 0);
    EXPECT_FALSE(f1_ran);  // swallowed by the notice's key wait, which it does not end
    EXPECT_NEAR(h.clock().now_seconds(), 1.0, 0.06);
    EXPECT_EQ(h.text(20, 1, 7), "FILA 20");
    EXPECT_EQ(h.row(21).substr(0, 27), " NO DISPONIBLE EN EL DISCO ");
    EXPECT_EQ(h.row(22).substr(0, 27), "            O              ");
    EXPECT_EQ(h.row(23).substr(0, 27), " (ESPERAR PROXIMA VERSION) ");
    EXPECT_EQ(h.attribute(22, 1), 0x1E);  // in the colours in force
  }
}

TEST_F(ErrorHandler, OtherErrorsGoOnAtTheProgramsPointOrEndQuietly) {
  Program program{c()};
  const auto with_point = hc.run([&] {
    c().install_error_handler({&program, &Program::restart});
    c().set_colour(40, 0);
  });
  EXPECT_FALSE(with_point.fatal_error);
  EXPECT_EQ(program.other_errors, 1);

  HeadlessConsole quiet;
  const auto without = quiet.run([&] {
    quiet.console().install_error_handler();
    quiet.console().place_cursor(10, 1);
    quiet.console().write_text("SIN CAMBIOS");
    quiet.console().load_screen_image("NADA\\PTRANS.DN");
  });
  EXPECT_FALSE(without.fatal_error);
  EXPECT_TRUE(quiet.ended());
  EXPECT_EQ(quiet.row(21), std::string(80, ' '));
  EXPECT_EQ(quiet.text(10, 1, 11), "SIN CAMBIOS");
}

TEST_F(ErrorHandler, ARestartCompleteLetsTrapsFireAndTheHandlerTakeTheNextError) {
  // A restart, then the program is back at its menu: F1 works again, and a
  // later error reaches the handler again instead of ending the program.
  struct Restarting {
    Console& c;
    int restarts = 0, f1_runs = 0;
    void on_f1() { ++f1_runs; }
    void start() {
      c.set_trap_handler(trap::f1, {this, &Restarting::on_f1});
      c.trap_on(trap::f1);
      c.restart_complete();
      c.wait_seconds_or_key(1);
      c.poll_key();
      if (restarts < 2) c.set_colour(99, 0);
      c.end_program();
    }
    void restart() {
      ++restarts;
      start();
    }
  } program{c()};
  hc.at(0.5).extended(scan::f1).at(1.5).extended(scan::f1);
  const auto result = hc.run([&] {
    c().install_error_handler({&program, &Restarting::restart});
    program.start();
  });
  EXPECT_FALSE(result.fatal_error);
  EXPECT_EQ(program.restarts, 2);
  EXPECT_EQ(program.f1_runs, 2);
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
  testing::TestPoints points;
  const Point loop = points([&] {
    for (;;)
      c.poll_key();
  });
  const auto started = std::chrono::steady_clock::now();
  const auto result = run_program(
      c, points([&] {
        c.set_trap_handler(trap::f1, points([&] {
                             // The frame's own address, not a local's: a
                             // sanitizer that catches use after return keeps
                             // locals on a fake stack elsewhere.
                             const auto depth =
                                 reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
                             if (++runs == 1) first_depth = depth;
                             last_depth = depth;
                             if (runs == runs_wanted) c.end_program();
                             continue_with(loop);
                           }));
        c.trap_on(trap::f1);
        continue_with(loop);  // so that the first run is as deep as every other
      }));
  const auto seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_FALSE(result.fatal_error);
  EXPECT_EQ(runs, runs_wanted);
  EXPECT_EQ(last_depth, first_depth);
  RecordProperty("seconds", std::to_string(seconds));
}

}  // namespace
}  // namespace radioexamen::console
