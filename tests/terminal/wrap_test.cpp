// The terminal's own messages broken between words to fit narrow windows.
#include "console/terminal/wrap.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace radioexamen::console::terminal {
namespace {

using Lines = std::vector<std::string>;

constexpr const char* message = "Amplíe la ventana a 80x25 caracteres como mínimo.";

TEST(WrapWords, AWideWindowTakesTheMessageWhole) {
  EXPECT_EQ(wrap_words(message, 80), Lines{message});
  EXPECT_EQ(wrap_words(message, 49), Lines{message});  // 49 characters, 51 bytes
}

TEST(WrapWords, NarrowWindowsBreakBetweenWords) {
  struct Case {
    int columns;
    Lines lines;
  };
  const Case cases[] = {
      {48, {"Amplíe la ventana a 80x25 caracteres como", "mínimo."}},
      {20, {"Amplíe la ventana a", "80x25 caracteres", "como mínimo."}},
      {10, {"Amplíe la", "ventana a", "80x25", "caracteres", "como", "mínimo."}},
      // A word longer than the line is cut, counting characters, not bytes.
      {4,
       {"Ampl", "íe", "la", "vent", "ana", "a", "80x2", "5", "cara", "cter", "es", "como", "míni",
        "mo."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.columns);
    EXPECT_EQ(wrap_words(message, c.columns), c.lines);
  }
}

TEST(WrapWords, BlanksCollapseAndEmptyTextHasNoLines) {
  EXPECT_EQ(wrap_words("  uno   dos ", 7), Lines{"uno dos"});
  EXPECT_EQ(wrap_words("", 10), Lines{});
  EXPECT_EQ(wrap_words("ab", 0), (Lines{"a", "b"}));
}

}  // namespace
}  // namespace radioexamen::console::terminal
