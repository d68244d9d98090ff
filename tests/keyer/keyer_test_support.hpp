#pragma once
// A keyer run whole on the headless console, and the sounds of Morse in
// steps of the tone engine.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/headless/headless.hpp"
#include "keyer/keyer.hpp"

namespace radioexamen::keyer::testing {

using console::headless::HeadlessConsole;
using console::headless::Sound;
namespace scan = console::scan;

// Attributes as the screen holds them: background << 4 | foreground.
constexpr std::uint8_t plain_text = 0x07;
constexpr std::uint8_t box_colours = 0x30;         // 0 on 3
constexpr std::uint8_t highlight = 0x5F;           // 15 on 5
constexpr std::uint8_t warning = 0x0E;             // 14 on 0
constexpr std::uint8_t prompt = 0x34;              // 4 on 3
constexpr std::uint8_t reminder = 0x74;            // 4 on 15, shown on 7
constexpr std::uint8_t clock_attribute = 0x1E;     // 14 on 1
constexpr std::uint8_t frame_blank = 0x10;         // 0 on 1
constexpr std::uint8_t help_box_attribute = 0x20;  // 0 on 10, shown on 2

constexpr int enter = 13;
constexpr int esc = 27;

inline Sound tone(std::int64_t steps, int hz = 700) {
  return {hz, steps, false};
}
inline Sound gap(std::int64_t steps) {
  return {0, steps, false};
}

constexpr std::uint8_t f3 = 0x3D;  // scan code

// Public, so that the script helpers chain (choose(1).press("NN")).
class KeyerTest : public ::testing::Test {
 public:
  console::RunResult run(double settle_seconds = 1.0) {
    return hc.run({&keyer, &Keyer::start_keyer}, settle_seconds);
  }
  // Chooses `level` in the menu (with F3 when `doubled`) and takes the Caps
  // Lock reminder away with a key.
  KeyerTest& choose(int level, bool doubled = false) {
    hc.wait(0.3);
    for (int i = 1; i < level; ++i)
      hc.extended(scan::down).wait(0.1);
    if (doubled) hc.extended(f3).wait(0.1);
    hc.key(enter).wait(0.3).key('x').wait(0.3);
    return *this;
  }
  // One key after another, `gap_seconds` apart.
  KeyerTest& press(std::string_view keys, double gap_seconds = 0.1) {
    for (char k : keys)
      hc.key(static_cast<std::uint8_t>(k)).wait(gap_seconds);
    return *this;
  }
  KeyerTest& press_times(char k, int times, double gap_seconds = 0.02) {
    for (int i = 0; i < times; ++i)
      hc.key(static_cast<std::uint8_t>(k)).wait(gap_seconds);
    return *this;
  }

  HeadlessConsole hc{RADIOEXAMEN_DATA_DIR};
  Keyer keyer{hc.console()};
};

}  // namespace radioexamen::keyer::testing
