/*
 * Checks how the sixteen CGA colours turn into terminal colour numbers. One table of cases drives
 * the 256-colour and 16-colour mappings, and separate tests cover exact RGB, eight colours with
 * bold, and the choice of depth from a colour count. The tests share no state, so their order is
 * free.
 */
#include "console/terminal/colours.hpp"

#include <gtest/gtest.h>

#include "console/screen.hpp"

namespace radioexamen::console::terminal {
namespace {

struct ColourCase {
  const char* name;
  int cga;
  int xterm256;  // nearest cube or grey entry
  // ANSI swaps the red and blue bits of CGA, so CGA blue 1 becomes 4; bright colours keep their
  // extra 8.
  int ansi;
};

// GoogleTest finds this by argument-dependent lookup and names the case in failure messages
// instead of dumping its bytes.
void PrintTo(const ColourCase& c, std::ostream* os) {
  *os << c.name;
}

class ColourTable : public testing::TestWithParam<ColourCase> {};

TEST_P(ColourTable, MapsToNearestIndexAndAnsiName) {
  const ColourCase& c = GetParam();
  EXPECT_EQ(xterm256_index(cga_palette[c.cga]), c.xterm256);
  // The general entry point must agree with the helper checked just before it.
  EXPECT_EQ(terminal_colour(c.cga, ColourDepth::indexed256).number, c.xterm256);
  EXPECT_EQ(ansi_colour(c.cga), c.ansi);
  EXPECT_EQ(terminal_colour(c.cga, ColourDepth::sixteen).number, c.ansi);
}

// 0xAA is nearest cube level 175 (index 3), 0x55 level 95 (index 1); the
// greys fall on the grey ramp (8 + 10k) where it is nearer than the cube.
INSTANTIATE_TEST_SUITE_P(
    Cga, ColourTable,
    testing::Values(
        ColourCase{"black", black, 16, 0}, ColourCase{"blue", blue, 19, 4},
        ColourCase{"green", green, 34, 2}, ColourCase{"cyan", cyan, 37, 6},
        ColourCase{"red", red, 124, 1}, ColourCase{"magenta", magenta, 127, 5},
        ColourCase{"brown", brown, 130, 3}, ColourCase{"light_grey", light_grey, 248, 7},
        ColourCase{"dark_grey", dark_grey, 240, 8}, ColourCase{"light_blue", light_blue, 63, 12},
        ColourCase{"light_green", light_green, 83, 10},
        ColourCase{"light_cyan", light_cyan, 87, 14}, ColourCase{"light_red", light_red, 203, 9},
        ColourCase{"light_magenta", light_magenta, 207, 13}, ColourCase{"yellow", yellow, 227, 11},
        ColourCase{"white", white, 231, 15}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalColour, DirectColourIsExactRgbAndKeepsBlackOutOfTheAnsiRange) {
  EXPECT_EQ(terminal_colour(brown, ColourDepth::direct).number, 0xAA5500);
  EXPECT_EQ(terminal_colour(light_blue, ColourDepth::direct).number, 0x5555FF);
  // Numbers below 8 are ANSI colours on *-direct terminals.
  EXPECT_GE(terminal_colour(black, ColourDepth::direct).number, 8);
  // The mask allows each channel at most 15, so the substitute for black stays nearly black.
  EXPECT_EQ(terminal_colour(black, ColourDepth::direct).number & 0xF0F0F0, 0);
}

TEST(TerminalColour, EightColoursShowBrightForegroundsAsBold) {
  const TerminalColour yellow8 = terminal_colour(yellow, ColourDepth::eight);
  // Brown and yellow share ANSI number 3 here; only the bold flag tells them apart.
  EXPECT_EQ(yellow8.number, 3);
  EXPECT_TRUE(yellow8.bold);
  EXPECT_FALSE(terminal_colour(brown, ColourDepth::eight).bold);
}

TEST(TerminalColour, DepthFollowsTheColourCount) {
  EXPECT_EQ(depth_for_colour_count(0), ColourDepth::none);
  EXPECT_EQ(depth_for_colour_count(8), ColourDepth::eight);
  EXPECT_EQ(depth_for_colour_count(16), ColourDepth::sixteen);
  EXPECT_EQ(depth_for_colour_count(256), ColourDepth::indexed256);
  EXPECT_EQ(depth_for_colour_count(0x1000000), ColourDepth::direct);
}

}  // namespace
}  // namespace radioexamen::console::terminal
