// When the terminal is asked for an 80x25 window.
#include <gtest/gtest.h>

#include <string>

#include "console/terminal/window_size.hpp"

namespace radioexamen::console::terminal {
namespace {

struct AskCase {
  const char* name;
  WindowSize size;
  const char* term;
  bool in_multiplexer;
  bool asks;
};

void PrintTo(const AskCase& c, std::ostream* os) {
  *os << c.name;
}

class AskForWindowSize : public ::testing::TestWithParam<AskCase> {};

TEST_P(AskForWindowSize, OnlyWhenTooSmallAndLikelyHonoured) {
  const auto& c = GetParam();
  EXPECT_EQ(should_ask_for_window_size(c.size, {c.term, c.in_multiplexer}), c.asks);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, AskForWindowSize,
    ::testing::Values(AskCase{"xterm_at_80x24", {24, 80}, "xterm-256color", false, true},
                      AskCase{"vte_narrow", {25, 60}, "xterm-256color", false, true},
                      AskCase{"konsole", {24, 80}, "konsole-256color", false, true},
                      AskCase{"rxvt", {24, 80}, "rxvt-unicode-256color", false, true},
                      AskCase{"putty", {24, 80}, "putty", false, true},
                      AskCase{"already_80x25", {25, 80}, "xterm-256color", false, false},
                      AskCase{"bigger", {50, 132}, "xterm", false, false},
                      AskCase{"tmux_by_term", {24, 80}, "tmux-256color", false, false},
                      AskCase{"screen_by_term", {24, 80}, "screen", false, false},
                      AskCase{"xterm_inside_tmux", {24, 80}, "xterm-256color", true, false},
                      AskCase{"linux_console", {24, 80}, "linux", false, false},
                      AskCase{"dumb", {24, 80}, "dumb", false, false},
                      AskCase{"no_term", {24, 80}, "", false, false},
                      AskCase{"size_unknown", {0, 0}, "xterm", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowSizeRequest, IsWindowOperationEightForTwentyFiveByEighty) {
  EXPECT_EQ(window_size_request(), "\x1b[8;25;80t");
}

}  // namespace
}  // namespace radioexamen::console::terminal
