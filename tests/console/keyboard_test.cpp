// Keyboard queue, key traps and the waits, on the headless console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/cp437.hpp"
#include "console/headless/headless.hpp"
#include "console/keyboard.hpp"
#include "console_test_support.hpp"

namespace radioexamen::console {
namespace {

using headless::HeadlessConsole;
using namespace literals;

const char* state_name(TrapState s) {
  switch (s) {
    case TrapState::off:
      return "OFF";
    case TrapState::on:
      return "ON";
    case TrapState::held:
      return "HELD";
  }
  return "?";
}

TEST(TrapStateTable, OperationsMoveBetweenStatesAsTabled) {
  enum class Op { on, off, hold };
  struct Case {
    const char* name;
    TrapState from;
    bool pending_before;
    Op op;
    TrapState to;
    bool pending_after;
  };
  const Case cases[] = {
      {"on from OFF", TrapState::off, false, Op::on, TrapState::on, false},
      {"hold from OFF", TrapState::off, false, Op::hold, TrapState::held, false},
      {"off from OFF", TrapState::off, false, Op::off, TrapState::off, false},
      {"on from ON", TrapState::on, true, Op::on, TrapState::on, true},
      {"hold from ON", TrapState::on, true, Op::hold, TrapState::held, true},
      {"off from ON clears pending", TrapState::on, true, Op::off, TrapState::off, false},
      {"on from HELD keeps the press", TrapState::held, true, Op::on, TrapState::on, true},
      {"hold from HELD", TrapState::held, true, Op::hold, TrapState::held, true},
      {"off from HELD clears pending", TrapState::held, true, Op::off, TrapState::off, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Keyboard k;
    testing::TestPoints points;
    k.set_trap_handler(trap::f2, points([] {}));
    if (c.from != TrapState::off) k.trap_on(trap::f2);
    if (c.from == TrapState::held) k.trap_hold(trap::f2);
    if (c.pending_before) k.press(KeyPress::extended(0x3C));
    switch (c.op) {
      case Op::on:
        k.trap_on(trap::f2);
        break;
      case Op::off:
        k.trap_off(trap::f2);
        break;
      case Op::hold:
        k.trap_hold(trap::f2);
        break;
    }
    EXPECT_STREQ(state_name(k.trap(trap::f2).state), state_name(c.to));
    EXPECT_EQ(k.trap(trap::f2).pending, c.pending_after);
    EXPECT_EQ(k.due_trap(), c.to == TrapState::on && c.pending_after ? trap::f2 : 0);
    EXPECT_FALSE(k.has_key());
  }
}

TEST(TrapPresses, AreConsumedWhenOnOrHeldAndQueuedWhenOff) {
  struct Case {
    const char* name;
    TrapState state;
    bool consumed;
  };
  for (const Case& c : {Case{"OFF", TrapState::off, false}, Case{"ON", TrapState::on, true},
                        Case{"HELD", TrapState::held, true}}) {
    SCOPED_TRACE(c.name);
    Keyboard k;
    if (c.state != TrapState::off) k.trap_on(trap::down);
    if (c.state == TrapState::held) k.trap_hold(trap::down);
    k.press(KeyPress::extended(scan::down));
    EXPECT_EQ(k.trap(trap::down).pending, c.consumed);
    EXPECT_EQ(k.has_key(), !c.consumed);
    // Never both: a press is either queued or remembered.
    if (!c.consumed) {
      EXPECT_EQ(k.take(), Key::extended(scan::down));
    }
  }
}

TEST(TrapPresses, OffNeverRemembersAndAPressIsDueOnlyWithAHandler) {
  Keyboard k;
  k.press(KeyPress::extended(scan::f1));
  k.trap_on(trap::f1);
  EXPECT_FALSE(k.trap(trap::f1).pending);  // pressed while OFF: not remembered
  EXPECT_EQ(k.take(), Key::extended(scan::f1));

  k.press(KeyPress::extended(scan::f1));
  EXPECT_EQ(k.due_trap(), 0);  // no handler bound yet
  testing::TestPoints points;
  k.set_trap_handler(trap::f1, points([] {}));
  EXPECT_EQ(k.due_trap(), trap::f1);
}

TEST(TrapPresses, MatchThePhysicalKeyOnly) {
  struct Case {
    const char* name;
    KeyPress press;
    int trap_number;
  };
  const Case cases[] = {
      {"F1", KeyPress::extended(0x3B), 1},
      {"F3", KeyPress::extended(0x3D), 3},
      {"F10", KeyPress::extended(0x44), 10},
      {"keypad 8", KeyPress::extended(0x48), 11},
      {"keypad 4", KeyPress::extended(0x4B), 12},
      {"keypad 6", KeyPress::extended(0x4D), 13},
      {"keypad 2", KeyPress::extended(0x50), 14},
      {"enhanced Up", KeyPress::extended(0x48, true), 0},
      {"enhanced Down", KeyPress::extended(0x50, true), 0},
      {"F11", KeyPress::extended(0x85), 0},
      {"Home", KeyPress::extended(0x47), 0},
      {"letter H", KeyPress::ordinary('H'), 0},
      {"Shift", KeyPress::modifier(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(trap_for_press(c.press), c.trap_number);
  }
}

TEST(UpperCase, ChangesOnlyTheLettersAToZ) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"m", "M"},
      {"a", "A"},
      {"z", "Z"},
      {"M", "M"},
      {std::string("ñ"_cp437), std::string("ñ"_cp437)},
      {std::string("á"_cp437), std::string("á"_cp437)},
      {"{", "{"},
      {"`", "`"},
      {"7", "7"},
      {std::string("mañana qrz?"_cp437), std::string("MAñANA QRZ?"_cp437)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(cp437_to_utf8(c.in));
    EXPECT_EQ(upper_case(c.in), c.out);
    if (c.in.size() == 1) {
      EXPECT_EQ(upper_case(Key::character(static_cast<std::uint8_t>(c.in[0]))).text(), c.out);
    }
  }
  EXPECT_EQ(upper_case(Key::extended(0x48)), Key::extended(0x48));
  EXPECT_TRUE(upper_case(Key()).empty());
}

// A program on the headless console, counting the runs of its trap handlers.
class Traps : public ::testing::Test {
 protected:
  Console& c() { return hc.console(); }
  double now() { return hc.clock().now_seconds(); }
  void arm(int n, TrapHandler handler) {
    c().trap_on(n);
    c().set_trap_handler(n, std::move(handler));
  }
  HeadlessConsole hc;
  int runs = 0;
  testing::TestPoints points;
};

TEST_F(Traps, HandlerRunsHeldAtOneServicePointAndTheTrapIsOnAfterIt) {
  std::vector<TrapState> seen;
  arm(trap::f1, points([&] {
        ++runs;
        seen.push_back(c().keyboard().trap(trap::f1).state);
      }));
  hc.extended(scan::f1);
  hc.run([&] {
    c().poll_key();
    EXPECT_EQ(runs, 1);
    c().poll_key();
    EXPECT_EQ(runs, 1);  // the press is remembered once
  });
  EXPECT_EQ(seen, std::vector<TrapState>{TrapState::held});
  EXPECT_EQ(c().keyboard().trap(trap::f1).state, TrapState::on);
}

TEST_F(Traps, HoldInsideTheHandlerEndsWithItButOffLasts) {
  struct Case {
    const char* name;
    bool continue_at_point;
    bool switch_off;
    TrapState after;
  };
  const Case cases[] = {
      {"hold, return", false, false, TrapState::on},
      {"hold, continue at a point", true, false, TrapState::on},
      {"off, return", false, true, TrapState::off},
      {"off, continue at a point", true, true, TrapState::off},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    HeadlessConsole h;
    Console& con = h.console();
    bool at_point = false;
    con.trap_on(trap::down);
    con.set_trap_handler(trap::down, points([&] {
                           if (k.switch_off)
                             con.trap_off(trap::down);
                           else
                             con.trap_hold(trap::down);
                           if (k.continue_at_point) continue_with(points([&] { at_point = true; }));
                         }));
    h.extended(scan::down);
    h.run([&] {
      for (int i = 0; i < 5 && !at_point; ++i)
        con.poll_key();
    });
    EXPECT_EQ(at_point, k.continue_at_point);
    EXPECT_EQ(con.keyboard().trap(trap::down).state, k.after);
  }
}

TEST_F(Traps, PressesDuringTheHandlerAreOneRememberedPressHandledAfterIt) {
  std::vector<int> runs_after_each_poll;
  arm(trap::f1, points([&] {
        ++runs;
        if (runs == 1) {
          EXPECT_EQ(c().wait_key(), 'x');  // two presses arrive meanwhile
        }
      }));
  hc.extended(scan::f1).at(0.2).extended(scan::f1).extended(scan::f1).at(0.4).key('x');
  hc.run([&] {
    for (int i = 0; i < 3; ++i) {
      c().poll_key();
      runs_after_each_poll.push_back(runs);
    }
  });
  EXPECT_EQ(runs_after_each_poll, (std::vector<int>{1, 2, 2}));
}

TEST_F(Traps, TwoDueTrapsRunOnePerServicePoint) {
  std::string order;
  arm(trap::f1, points([&] { order += "1"; }));
  arm(trap::f2, points([&] { order += "2"; }));
  hc.extended(scan::f1).extended(0x3C);  // F1, F2
  hc.run([&] {
    c().poll_key();
    EXPECT_EQ(order.size(), 1u);
    c().service_traps();
    EXPECT_EQ(order.size(), 2u);
    c().service_traps();
  });
  EXPECT_EQ(order, "12");
}

TEST_F(Traps, UntrappedCursorKeysArriveAsExtendedKeys) {
  std::vector<Key> keys;
  // Trap 11 OFF, trap 14 ON: keypad 2 is taken, the enhanced keys never are.
  arm(trap::down, points([&] { ++runs; }));
  hc.extended(scan::up).extended(scan::down).extended(scan::up, true).extended(scan::down, true);
  hc.run([&] {
    for (int i = 0; i < 4; ++i)
      keys.push_back(c().poll_key());
  });
  EXPECT_EQ(keys, (std::vector<Key>{Key::extended(0x48), Key::extended(0x48), Key::extended(0x50),
                                    Key()}));
  EXPECT_EQ(keys[0].text(), std::string("\0H", 2));
  EXPECT_EQ(runs, 1);
}

TEST_F(Traps, HoldingDownRunsAtMostOneHandlerPerServicePointAndQueuesNothing) {
  int most_per_poll = 0;
  arm(trap::down, points([&] { ++runs; }));
  // Auto-repeat for 2 s, three presses arriving between two service points each time.
  for (int i = 0; i < 60; ++i)
    hc.at(i / 30.0).extended(scan::down).extended(scan::down).extended(scan::down);
  hc.run([&] {
    while (now() < 2.5) {
      const int before = runs;
      EXPECT_TRUE(c().poll_key().empty());
      most_per_poll = std::max(most_per_poll, runs - before);
    }
  });
  EXPECT_EQ(most_per_poll, 1);
  EXPECT_EQ(runs, 60);
  EXPECT_EQ(c().keyboard().waiting(), 0u);
}

TEST_F(Traps, F1DuringWaitKeyDoesNotEndItAndItsHandlerRunsAfterTheKey) {
  hc.at(0.5).extended(scan::f1).at(1.0).key('s');
  Key got;
  int runs_at_return = -1;
  double returned_at = 0;
  hc.run([&] {
    arm(trap::f1, points([&] { ++runs; }));
    got = c().wait_key();
    runs_at_return = runs;
    returned_at = now();
    c().set_colour(7, 0);  // the next step's service point
  });
  EXPECT_EQ(got, 's');
  EXPECT_NEAR(returned_at, 1.0, 1e-6);
  EXPECT_EQ(runs_at_return, 0);
  EXPECT_EQ(runs, 1);
}

TEST_F(Traps, WaitSecondsOrKeyLasts36TicksWithoutAKey) {
  double elapsed = 0;
  hc.run(
      [&] {
        const auto start = hc.clock().now_cycles();
        c().wait_seconds_or_key(2);
        elapsed = static_cast<double>(hc.clock().now_cycles() - start);
      },
      5);
  EXPECT_EQ(elapsed, 36.0 * cycles_per_tick);
}

TEST_F(Traps, WaitSecondsOrKeyEndsAtOnceOnAnyKeyGoingDown) {
  struct Case {
    const char* name;
    KeyPress press;
    Key next_poll;
    int handler_runs_during_wait;
  };
  const Case cases[] = {
      {"letter stays queued", KeyPress::ordinary('A'), Key::character('A'), 0},
      {"Shift alone", KeyPress::modifier(), Key(), 0},
      {"trapped F1", KeyPress::extended(scan::f1), Key(), 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    HeadlessConsole h;
    Console& con = h.console();
    int f1_runs = 0, runs_during = -1;
    double returned_at = 0;
    Key next;
    h.at(1.0);
    if (k.press.text_less)
      h.modifier();
    else if (k.press.character)
      h.key(k.press.character);
    else
      h.extended(k.press.scan);
    h.run([&] {
      con.trap_on(trap::f1);
      con.set_trap_handler(trap::f1, points([&] { ++f1_runs; }));
      con.wait_seconds_or_key(2);
      runs_during = f1_runs;
      returned_at = h.clock().now_seconds();
      next = con.poll_key();
    });
    EXPECT_NEAR(returned_at, 1.0, 1e-6);
    EXPECT_EQ(runs_during, k.handler_runs_during_wait);
    EXPECT_EQ(next, k.next_poll);
    // A trapped press is handled at the next service point (the poll's).
    EXPECT_EQ(f1_runs, k.press.scan == scan::f1 ? 1 : 0);
  }
}

constexpr double tick_seconds = 65536.0 / 1193180;

TEST_F(Traps, AnIdlePollSleepsUntilWhatItShowsCanChange) {
  // The virtual clock starts at 09:00:00 on a whole second. The program
  // polls at 0.3 s (the first pass of its loop: it waits a tick), does what
  // the case says and polls again.
  struct Case {
    const char* name;
    void (*pass)(Console&);
    double wakes_at;  // seconds
  };
  const Case cases[] = {
      {"after the clock text: the next whole second", [](Console& c) { c.clock_text(); }, 1.0},
      {"after the time in ticks: the next tick", [](Console& c) { c.seconds_since_midnight(); },
       7 * tick_seconds},
      {"after nothing: the next whole second", [](Console&) {}, 1.0},
      {"after a pass that wrote on the screen: the next tick",
       [](Console& c) { c.write_text("x"); }, 7 * tick_seconds},
      {"after a pass that armed a trap: the next tick", [](Console& c) { c.trap_on(trap::f1); },
       7 * tick_seconds},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    HeadlessConsole h;
    double first = 0, woke = 0;
    h.run(
        [&] {
          h.clock().advance(cycles_from_seconds(0.3));
          h.console().poll_key();
          first = h.clock().now_seconds();
          k.pass(h.console());
          h.console().poll_key();
          woke = h.clock().now_seconds();
        },
        2);
    EXPECT_NEAR(first, 6 * tick_seconds, 1e-6);
    EXPECT_GE(woke, k.wakes_at);
    EXPECT_LT(woke, k.wakes_at + 0.002);
  }
}

// A menu's loop, the clock written and a poll: once at rest it wakes only
// when the second turns, for a key and for a trapped key, and never a tick
// after one of them to find that nothing changed.
TEST_F(Traps, AClockLoopAtRestWakesOnlyForTheClockAndKeys) {
  hc.at(2.3).key('a').at(3.5).extended(scan::f1);
  std::vector<double> woke;
  hc.run(
      [&] {
        arm(trap::f1, points([&] {
              c().place_cursor(3, 1);
              c().write_text("F1");
            }));
        for (double last = now();;) {
          c().place_cursor(1, 70);
          c().write_text(c().clock_text());
          const Key key = c().poll_key();
          if (!key.empty()) {
            c().place_cursor(2, 1);
            c().write_text(key.text());
          }
          if (now() != last) woke.push_back(last = now());
        }
      },
      2.0);
  const std::vector<double> expected = {tick_seconds, 1.0, 2.0, 2.3, 3.0, 3.5, 4.0, 5.0, 6.0};
  ASSERT_EQ(woke.size(), expected.size()) << ::testing::PrintToString(woke);
  for (std::size_t i = 0; i < woke.size(); ++i)
    EXPECT_NEAR(woke[i], expected[i], 0.002) << "wake-up " << i;
  EXPECT_EQ(hc.row(2).substr(0, 1), "a");
  EXPECT_EQ(hc.row(3).substr(0, 2), "F1");
}

TEST_F(Traps, AKeyEndsAnIdlePollAndADueHandlerSkipsIt) {
  hc.at(0.4).key('a').at(0.6).extended(scan::f1).extended(scan::f1 + 1);
  std::vector<double> returned;
  std::vector<int> runs_before;
  hc.run([&] {
    arm(trap::f1, points([&] { ++runs; }));
    arm(trap::f2, points([&] { ++runs; }));
    c().poll_key();  // the loop's first pass: a tick
    for (int i = 0; i < 4; ++i) {
      runs_before.push_back(runs);
      c().poll_key();
      returned.push_back(now());
    }
  });
  // 'a' ends a sleep at 0.4; F1 and F2 end one at 0.6; F1 runs and the poll
  // does not wait, F2 being due; F2 runs, and as the handlers changed
  // nothing the poll sleeps to the next second.
  EXPECT_EQ(runs_before, (std::vector<int>{0, 0, 0, 1}));
  EXPECT_EQ(runs, 2);
  ASSERT_EQ(returned.size(), 4u);
  EXPECT_NEAR(returned[0], 0.4, 1e-6);
  EXPECT_NEAR(returned[1], 0.6, 1e-6);
  EXPECT_NEAR(returned[2], 0.6, 1e-6);
  EXPECT_NEAR(returned[3], 1.0, 0.002);
}

TEST(TrapPresses, APressItsTrapRemembersAlreadyWouldBeDropped) {
  Keyboard k;
  const auto down = KeyPress::extended(scan::down);
  EXPECT_FALSE(k.would_drop(down));  // OFF: queued
  k.trap_on(trap::down);
  EXPECT_FALSE(k.would_drop(down));
  k.press(down);
  EXPECT_TRUE(k.would_drop(down));
  EXPECT_FALSE(k.would_drop(KeyPress::extended(scan::up)));
  EXPECT_FALSE(k.would_drop(KeyPress::ordinary('2')));
  k.trap_off(trap::down);
  EXPECT_FALSE(k.would_drop(down));
}

// Typing ahead is kept in order up to the queue's bound; a key typed while
// it is full is dropped, but Esc then replaces the newest waiting key, and a
// loop may drop what waits ahead of an Esc to read it next.
TEST(TypingAhead, IsBoundedInOrderAndEscIsNeverLost) {
  const auto letters = [](std::size_t n) {
    std::string typed;
    for (std::size_t i = 0; i < n; ++i)
      typed += static_cast<char>('a' + (i * 7) % 26);
    return typed;
  };
  const std::size_t full = Keyboard::queue_capacity;
  const std::string esc(1, code::esc);
  struct Case {
    const char* name;
    std::string typed;
    bool skip_to_esc;
    std::string read;
  };
  const Case cases[] = {
      {"forty, as the keyer's users type ahead", letters(40), false, letters(40)},
      {"a hundred: the first are kept", letters(100), false, letters(full)},
      {"Esc behind a full queue", letters(100) + esc, false, letters(full - 1) + esc},
      {"keys after an Esc at the bound", letters(full - 1) + esc + "xyz", false,
       letters(full - 1) + esc},
      {"skipping to an Esc drops what waits ahead of it", letters(10) + esc + "xy", true,
       esc + "xy"},
      {"skipping with no Esc waiting drops nothing", letters(10), true, letters(10)},
  };
  ASSERT_GE(full, 40u);
  ASSERT_LT(full, 100u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessConsole hc;
    for (const char k : c.typed)
      hc.key(static_cast<std::uint8_t>(k));
    std::string read;
    bool skipped = false;
    hc.run([&] {
      hc.console().wait_seconds_or_key(2);  // the keys arrive while the program is busy
      if (c.skip_to_esc) skipped = hc.console().skip_typed_ahead_to(code::esc);
      for (Key k = hc.console().poll_key(); !k.empty(); k = hc.console().poll_key())
        read += static_cast<char>(k.code());
    });
    EXPECT_EQ(read, c.read);
    EXPECT_EQ(skipped, c.skip_to_esc && c.read.starts_with(esc));
  }
}

TEST_F(Traps, NoHandlerRunsWhileTheErrorHandlerRunsButTrappedKeysAreConsumed) {
  hc.at(0.5).extended(scan::f1).at(0.7).key('k');
  std::vector<Key> polled;
  bool handler_reached = false;
  int number = 0;
  hc.run([&] {
    c().install_error_handler(points([&] {
      handler_reached = true;
      number = c().error_number();
      while (now() < 1.5) {
        if (Key k = c().poll_key(); !k.empty()) polled.push_back(k);
      }
      c().end_program();
    }));
    arm(trap::f1, points([&] { ++runs; }));
    c().set_colour(40, 0);
  });
  EXPECT_TRUE(handler_reached);
  EXPECT_EQ(number, error::illegal_argument);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(polled, std::vector<Key>{Key::character('k')});  // F1 was swallowed
  EXPECT_TRUE(hc.ended());
}

}  // namespace
}  // namespace radioexamen::console
