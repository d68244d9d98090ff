// The screen model: attributes, the writing rules, modes, graphics text and
// the number and clock texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/cp437.hpp"
#include "console/glyphs.hpp"
#include "console/headless/headless.hpp"
#include "console/screen.hpp"
#include "console_test_support.hpp"

namespace radioexamen::console {
namespace {

using headless::HeadlessConsole;
using testing::error_of;
using namespace literals;

TEST(Attribute, FollowsTheAttributeRule) {
  struct Case {
    int foreground, background;
    std::uint8_t attribute;
  };
  // Bit 7 is the blink (16 in the foreground), bits 4 to 6 are the background modulo 8 and bits 0
  // to 3 the foreground's low four bits. For 20 on 0, 20 = 16 + 4 gives 0x80 + 0x04 = 0x84. For 16
  // on 8, the background becomes 0 and only the blink remains, 0x80.
  const Case cases[] = {
      {7, 0, 0x07},   {15, 4, 0x4F}, {3, 9, 0x13},  // background 9 acts as 1 (blue)
      {20, 0, 0x84},                                // 20: red (4) blinking
      {31, 15, 0xFF}, {16, 8, 0x80}, {0, 7, 0x70},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.foreground) + " on " + std::to_string(c.background));
    EXPECT_EQ(make_attribute(c.foreground, c.background), c.attribute);
  }
}

// A screen whose every byte is distinct from what writing puts there, so
// that any stray change shows.
class Writing : public ::testing::Test {
 protected:
  Writing() {
    // The values run from 0x80 to 0xE0. The tests write plain ASCII with attribute 0x1E, both
    // below 0x80, so writing a cell changes both of its bytes.
    for (std::size_t i = 0; i < screen.memory.size(); ++i)
      screen.memory[i] = static_cast<std::uint8_t>(0x80 | (i % 97));
    // Taken after the fill and before any writing: changed_cells() compares against this copy.
    before = screen.memory;
    // Yellow on blue, which makes the attribute 0x1E that the tests below expect.
    screen.foreground = 14;
    screen.background = 1;
  }
  // Sets the fields directly, so a test can start at column 81, the state left behind by a full
  // row.
  void at(int row, int column) { screen.cursor.row = row, screen.cursor.column = column; }
  // The cells whose bytes changed, as (row, column).
  std::vector<std::pair<int, int>> changed_cells() const {
    // Scans all of screen memory, not just the visible page, so a stray write past byte 3999 is
    // reported as row 26 or later. Byte 482, for example, is row 482 / 160 + 1 = 4 and column 2 /
    // 2 + 1 = 2.
    std::vector<std::pair<int, int>> cells;
    for (std::size_t i = 0; i < screen.memory.size(); i += 2)
      if (screen.memory[i] != before[i] || screen.memory[i + 1] != before[i + 1])
        cells.emplace_back(static_cast<int>(i / 160) + 1, static_cast<int>(i % 160) / 2 + 1);
    return cells;
  }
  // The cells of one row from first to last inclusive, in the ascending order that changed_cells()
  // produces, so the two lists compare directly.
  static std::vector<std::pair<int, int>> run(int row, int first, int last) {
    std::vector<std::pair<int, int>> cells;
    for (int c = first; c <= last; ++c)
      cells.emplace_back(row, c);
    return cells;
  }

  Screen screen;
  std::array<std::uint8_t, screen_memory_bytes> before{};
};

TEST_F(Writing, FitRuleMovesATextThatDoesNotFitToTheNextRow) {
  struct Case {
    const char* name;
    int column, length;
    int first_row, first_column;  // where the text starts
    int cursor_row, cursor_column;
  };
  // A text fits when column + length - 1 is at most 80: six characters at 75 end at 80, seven
  // would end at 81 and move whole to the next row. A text already at column 1 gains nothing by
  // moving, so 81 characters stay and only the last one wraps.
  const Case cases[] = {
      {"ten at 75 move", 75, 10, 4, 1, 4, 11},
      {"six at 75 fit", 75, 6, 3, 75, 3, 81},
      {"seven at 75 move", 75, 7, 4, 1, 4, 8},
      {"80 at column 1 fit", 1, 80, 3, 1, 3, 81},
      {"81 at column 1 wraps only its last", 1, 81, 3, 1, 4, 2},
      {"empty at 81 stays", 81, 0, 3, 81, 3, 81},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from the untouched pattern, otherwise the cells of the case before would
    // be counted as changed.
    screen.memory = before;
    at(3, c.column);
    const std::string text(static_cast<std::size_t>(c.length), 'x');
    screen.write(text);
    EXPECT_EQ(screen.cursor.row, c.cursor_row);
    EXPECT_EQ(screen.cursor.column, c.cursor_column);
    // An empty text has no first cell to look at. It must leave even the pending wrap at column 81
    // alone.
    if (c.length == 0) {
      EXPECT_TRUE(changed_cells().empty());
      continue;
    }
    EXPECT_EQ(screen.character_at(c.first_row, c.first_column), 'x');
    EXPECT_EQ(screen.attribute_at(c.first_row, c.first_column), 0x1E);
    // Exactly as many cells as characters: when a text moves down, the rest of the row it left is
    // not blanked.
    EXPECT_EQ(changed_cells().size(), static_cast<std::size_t>(c.length));
  }
}

TEST_F(Writing, TenCharactersAtColumn75ChangeOnlyTheirCells) {
  at(3, 75);
  screen.write("0123456789");
  // Columns 75 to 80 of row 3 must keep their old bytes, so only row 4 may appear in the list.
  EXPECT_EQ(changed_cells(), run(4, 1, 10));
  EXPECT_EQ(screen.row_text(4).substr(0, 10), "0123456789");
}

TEST_F(Writing, ColumnEightyOneWrapsOnlyWhenTheNextCharacterIsWritten) {
  at(5, 1);
  screen.write(std::string(80, '#'));
  EXPECT_EQ(screen.cursor.row, 5);
  EXPECT_EQ(screen.cursor.column, 81);
  EXPECT_EQ(changed_cells(), run(5, 1, 80));  // row 6 not touched yet

  // The postponed wrap happens now: Z goes to (6, 1) and the cursor stops behind it.
  screen.write("Z");
  EXPECT_EQ(screen.character_at(6, 1), 'Z');
  EXPECT_EQ(screen.cursor.row, 6);
  EXPECT_EQ(screen.cursor.column, 2);
}

TEST_F(Writing, EightyCharactersThenALineEndAdvanceOneRow) {
  at(5, 1);
  screen.write(std::string(80, '#'));
  // The cursor stands at column 81 of row 5. The line end must use up the pending wrap and not add
  // to it, or a blank row would follow every full one and the cursor would be on row 7.
  screen.line_end();
  EXPECT_EQ(screen.cursor.row, 6);
  EXPECT_EQ(screen.cursor.column, 1);
  screen.write("next");
  EXPECT_EQ(screen.row_text(6).substr(0, 4), "next");
  // Row 5 comes before row 6 because changed_cells() lists cells in memory order.
  auto expected = run(5, 1, 80);
  const auto second = run(6, 1, 4);
  expected.insert(expected.end(), second.begin(), second.end());
  EXPECT_EQ(changed_cells(), expected);
}

TEST_F(Writing, LineEndMovesToColumnOneOfTheNextRowAndWritesNothing) {
  at(7, 40);
  screen.line_end();
  EXPECT_EQ(screen.cursor.row, 8);
  EXPECT_EQ(screen.cursor.column, 1);
  EXPECT_TRUE(changed_cells().empty());
}

TEST_F(Writing, ClearFillsTheTextPageWithBlanksInTheCurrentAttribute) {
  at(9, 9);
  screen.clear();
  for (int r = 1; r <= screen_rows; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(screen.row_text(r), std::string(80, ' '));
    for (int c = 1; c <= screen_columns; ++c)
      ASSERT_EQ(screen.attribute_at(r, c), 0x1E);
  }
  EXPECT_EQ(screen.cursor.row, 1);
  EXPECT_EQ(screen.cursor.column, 1);
  // Memory the text page does not show is left alone.
  EXPECT_TRUE(std::equal(screen.memory.begin() + text_page_bytes, screen.memory.end(),
                         before.begin() + text_page_bytes));
}

TEST_F(Writing, ClearInGraphicsModeMakesEveryPixelBlack) {
  // The mode is set directly, without the clearing that Console does on a mode change, so memory
  // still holds the pattern. Each of its bytes has a bit set and would show as a white pixel if
  // clear() missed it.
  screen.mode = DisplayMode::graphics;
  screen.clear();
  for (int y = 0; y < graphics_height; ++y)
    for (int x = 0; x < graphics_width; ++x)
      ASSERT_FALSE(screen.pixel(x, y)) << x << "," << y;
}

// The 8x8 block of pixels at a character position, '#' for white.
std::vector<std::string> block(const Screen& screen, int row, int column) {
  // Reads through pixel(), so the result does not depend on how the lines are laid out in memory.
  // Row 2, column 3 covers x 16 to 23 and y 8 to 15.
  std::vector<std::string> lines;
  for (int line = 0; line < 8; ++line) {
    std::string text;
    for (int bit = 0; bit < 8; ++bit)
      text += screen.pixel((column - 1) * 8 + bit, (row - 1) * 8 + line) ? '#' : '.';
    lines.push_back(text);
  }
  return lines;
}

TEST(GraphicsText, IsDrawnInTheCgaShapesOnTheInterleavedPage) {
  HeadlessConsole hc;
  Console& c = hc.console();
  c.enter_graphics_mode();
  c.place_cursor(2, 3);
  c.write_text("AB");
  const Screen& s = c.screen();
  EXPECT_EQ(block(s, 2, 3), (std::vector<std::string>{
                                "..##....",
                                ".####...",
                                "##..##..",
                                "##..##..",
                                "######..",
                                "##..##..",
                                "##..##..",
                                "........",
                            }));
  // Character row 2 covers scan lines 8..15: even ones in the first bank
  // (line 2k at 80k), odd ones at 8192 + 80k; column 3 is byte 2 of a line.
  const std::size_t even = 80 * 4 + 2, odd = 8192 + 80 * 4 + 2;
  EXPECT_EQ(s.memory[even], cga_glyphs_8x8['A'][0]);
  EXPECT_EQ(s.memory[odd], cga_glyphs_8x8['A'][1]);
  EXPECT_EQ(s.memory[even + 1], cga_glyphs_8x8['B'][0]);
  for (int line = 0; line < 8; ++line) {
    SCOPED_TRACE(line);
    // B stands in column 4, which is byte 3 of each line. This goes over all eight lines, in both
    // banks, through the offset function.
    EXPECT_EQ(s.memory[graphics_line_offset(8 + line) + 3], cga_glyphs_8x8['B'][line]);
  }
  // Nothing else was drawn.
  const auto set = std::count_if(s.memory.begin(), s.memory.end(), [](auto b) { return b != 0; });
  // Glyph lines that are zero cannot be told from cleared memory, so only the non-zero ones are
  // counted on both sides. Any extra byte drawn elsewhere makes the totals differ.
  int glyph_bytes = 0;
  for (int line = 0; line < 8; ++line)
    glyph_bytes += (cga_glyphs_8x8['A'][line] != 0) + (cga_glyphs_8x8['B'][line] != 0);
  EXPECT_EQ(set, glyph_bytes);
  EXPECT_EQ(s.cursor.column, 5);
}

TEST(GraphicsText, BlockAndLineShapesReachTheEdgesOfTheirCell) {
  const auto& full = cga_glyphs_8x8[0xDB];     // █
  const auto& across = cga_glyphs_8x8[0xC4];   // ─
  const auto& upright = cga_glyphs_8x8[0xB3];  // │
  const auto& lower = cga_glyphs_8x8[0xDC];    // ▄
  for (int line = 0; line < 8; ++line) {
    SCOPED_TRACE(line);
    EXPECT_EQ(full[line], 0xFF);
    // The same bits in all eight lines let stacked cells join into an unbroken vertical line.
    EXPECT_EQ(upright[line], upright[0]);
    EXPECT_EQ(lower[line], line < 4 ? 0x00 : 0xFF);
  }
  // Without this, a shape that is blank throughout would pass the comparison above.
  EXPECT_NE(upright[0], 0);
  // One line set across its full width and seven empty ones: neighbouring cells join, and the line
  // is a single pixel thick.
  EXPECT_EQ(std::count(across.begin(), across.end(), 0xFF), 1);
  EXPECT_EQ(std::count(across.begin(), across.end(), 0x00), 7);
  EXPECT_TRUE(std::all_of(cga_glyphs_8x8[' '].begin(), cga_glyphs_8x8[' '].end(),
                          [](auto b) { return b == 0; }));
}

TEST(Modes, EachClearsTheMemoryItShowsAndHomesTheCursor) {
  HeadlessConsole hc;
  Console& c = hc.console();
  c.set_colour(14, 1);
  c.place_cursor(10, 10);
  // Puts non-zero bytes in memory first, so the check for an empty graphics page has something to
  // detect.
  c.write_text("texto");
  c.enter_graphics_mode();
  EXPECT_EQ(c.screen().mode, DisplayMode::graphics);
  EXPECT_TRUE(std::all_of(c.screen().memory.begin(), c.screen().memory.end(),
                          [](auto b) { return b == 0; }));
  EXPECT_EQ(c.screen().cursor.row, 1);
  EXPECT_EQ(c.screen().cursor.column, 1);

  c.place_cursor(20, 70);
  // The drawn pixels share their memory with the text page and would appear there as characters if
  // the return to text mode did not clear it.
  c.write_text("mapa");
  c.enter_text_mode();
  EXPECT_EQ(c.screen().mode, DisplayMode::text);
  std::string blank_page;
  for (int r = 0; r < screen_rows; ++r)
    blank_page += std::string(80, ' ') + "\n";
  EXPECT_EQ(hc.screen_text(), blank_page);
  // The blanks carry 7 on 0, not the 14 on 1 set at the start: the change of mode brings the
  // colours back to that pair.
  EXPECT_EQ(hc.attribute(20, 70), 0x07);
  EXPECT_EQ(c.screen().cursor.row, 1);
  EXPECT_EQ(c.screen().cursor.column, 1);
}

TEST(PlaceCursor, KeepsWhatIsOmitted) {
  HeadlessConsole hc;
  Console& c = hc.console();
  // A reference to the live cursor, so the checks below see each later change without fetching it
  // again.
  const Cursor& cursor = c.screen().cursor;
  c.place_cursor(21, 71, true, 6, 7);
  c.hide_cursor();
  EXPECT_EQ(cursor.row, 21);
  EXPECT_EQ(cursor.column, 71);
  EXPECT_FALSE(cursor.visible);
  c.place_cursor(3);
  EXPECT_EQ(cursor.row, 3);
  EXPECT_EQ(cursor.column, 71);
  EXPECT_FALSE(cursor.visible);
  EXPECT_EQ(cursor.first_line, 6);
  EXPECT_EQ(cursor.last_line, 7);
}

TEST(Colours, OutOfRangeValuesAreError5AndChangeNothing) {
  HeadlessConsole hc;
  Console& c = hc.console();
  // A known starting state that every refused call below must leave in place.
  c.set_colour(7, 0, 0);
  struct Case {
    const char* name;
    std::function<void()> call;
  };
  // Each call breaks one limit by a single step: the foreground runs from 0 to 31, the background
  // and the border from 0 to 15.
  const Case cases[] = {
      {"foreground 32", [&] { c.set_colour(32, 0); }},
      {"foreground -1", [&] { c.set_colour(-1, 0); }},
      {"background 16", [&] { c.set_colour(7, 16); }},
      {"background -1", [&] { c.set_colour(7, -1); }},
      {"border 16", [&] { c.set_colour(7, 0, 16); }},
      {"set_foreground 32", [&] { c.set_foreground(32); }},
      {"set_foreground -1", [&] { c.set_foreground(-1); }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(error_of(k.call), error::illegal_argument);
    EXPECT_EQ(c.screen().foreground, 7);
    EXPECT_EQ(c.screen().background, 0);
    EXPECT_EQ(c.screen().border, 0);
  }
  // The highest values allowed are accepted, so the limits are neither too wide nor too narrow.
  EXPECT_EQ(error_of([&] { c.set_colour(31, 15, 15); }), 0);
  EXPECT_EQ(error_of([&] { c.set_foreground(0); }), 0);
  // The foreground is now 0 and so no longer blinks. Background 15 counts as 15 % 8 = 7, which
  // gives 0x70.
  EXPECT_EQ(c.screen().attribute(), 0x70);
}

TEST(Colours, AreRefusedInGraphicsModeWhateverTheValues) {
  HeadlessConsole hc;
  Console& c = hc.console();
  c.enter_graphics_mode();
  // These values are valid in text mode, so the mode alone is the reason for the refusal. Going
  // back to text mode lifts it.
  EXPECT_EQ(error_of([&] { c.set_colour(7, 0); }), error::illegal_argument);
  EXPECT_EQ(error_of([&] { c.set_foreground(15); }), error::illegal_argument);
  c.enter_text_mode();
  EXPECT_EQ(error_of([&] { c.set_colour(7, 0); }), 0);
}

TEST(Colours, WritingUsesTheCurrentPairAndLeavesTheCursorBehindTheText) {
  HeadlessConsole hc;
  Console& c = hc.console();
  c.set_colour(20, 9);
  c.place_cursor(12, 30);
  // The literal is converted to one byte per character, so ñ takes a single cell and the five
  // letters move the cursor from column 30 to 35.
  c.write_text("Señal"_cp437);
  EXPECT_EQ(hc.text(12, 30, 5), "Señal");
  EXPECT_EQ(hc.attribute(12, 30), 0x94);  // red blinking on blue
  EXPECT_EQ(c.screen().cursor.column, 35);
}

TEST(NumberText, PrintsSignDigitsAndOneTrailingBlank) {
  struct Case {
    float value;
    const char* text;
  };
  // A number that is not negative has a blank where the minus sign would stand, and a zero before
  // the point is dropped. Up to seven digits are printed plainly: 1234567 stays as it is, while
  // 12345678 has eight and is rounded to 1.234568E+07.
  const Case cases[] = {
      {0.5f, " .5 "},
      {-3.0f, "-3 "},
      {700.0f, " 700 "},
      {0.0f, " 0 "},
      {3.25f, " 3.25 "},
      {1.75f, " 1.75 "},
      {0.25f, " .25 "},
      {10000.0f, " 10000 "},
      {1234567.0f, " 1234567 "},
      {-0.5f, "-.5 "},
      {-1.75f, "-1.75 "},
      {-0.125f, "-.125 "},
      {0.1f, " .1 "},  // 7 significant digits hide the binary fraction
      {1.0f / 3.0f, " .3333333 "},
      {123.4567f, " 123.4567 "},
      {12345678.0f, " 1.234568E+07 "},
      {-1e10f, "-1E+10 "},
      {1e-10f, " 1E-10 "},
      {2.5e-12f, " 2.5E-12 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(number_text(c.value), c.text);
  }
}

TEST(NumberText, WriteNumberFollowsTheWritingRules) {
  HeadlessConsole hc;
  Console& c = hc.console();
  // Columns 78 to 80 are free. The blank for the sign, three digits and the trailing blank need
  // five, so the number moves to row 5 and leaves the cursor at column 6.
  c.place_cursor(4, 78);
  c.write_number(700);  // five characters do not fit in three columns
  EXPECT_EQ(hc.text(5, 1, 5), " 700 ");
  // Continues right behind the trailing blank of 700, then ends the line, which puts the cursor at
  // the start of row 6.
  c.write_number_line(-3);
  EXPECT_EQ(hc.text(5, 6, 3), "-3 ");
  EXPECT_EQ(c.screen().cursor.row, 6);
  EXPECT_EQ(c.screen().cursor.column, 1);
}

TEST(ClockText, IsEightCharactersWithLeadingZeros) {
  EXPECT_EQ(clock_text_of(9 * 3600 + 5 * 60 + 3), "09:05:03");
  EXPECT_EQ(clock_text_of(0), "00:00:00");
  EXPECT_EQ(clock_text_of(23 * 3600 + 59 * 60 + 59), "23:59:59");

  // The clock starts at 3.9 seconds past the minute. The fraction is cut off, since rounding would
  // show 09:05:04.
  HeadlessConsole hc("", 9 * 3600 + 5 * 60 + 3.9);
  EXPECT_EQ(hc.console().clock_text(), "09:05:03");
}

}  // namespace
}  // namespace radioexamen::console
