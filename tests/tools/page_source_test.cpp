// The page compiler: sources that must fail name file, row and column; good
// sources put characters and colours in the cells of screen memory.

#include "tools/page_source.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "console/cp437.hpp"
#include "tools/render.hpp"

namespace radioexamen::tools {
namespace {

using console::screen_columns;

// A source from its parts, one line each.
std::string page_source(const std::vector<std::string>& header,
                        const std::vector<std::string>& text,
                        const std::vector<std::string>& colour) {
  std::string source;
  for (const auto& line : header)
    source += line + "\n";
  source += "=== text\n";
  for (const auto& line : text)
    source += line + "\n";
  source += "=== colour\n";
  for (const auto& line : colour)
    source += line + "\n";
  return source;
}

// Its four lines are counted in the rows of the bad sources below; a line more or less here shifts
// them all.
const std::vector<std::string> plain_header = {"# a page", "legend . 7 0", "legend a 14 1",
                                               "default ."};

// Rows and columns count from 1. A cell is two bytes, the character and then its attribute, so row
// 25, column 80 has its character at byte 3998 and its attribute at 3999.
std::uint8_t character(const TextPage& page, int row, int column) {
  return page[(row - 1) * screen_columns * 2 + (column - 1) * 2];
}
std::uint8_t attribute(const TextPage& page, int row, int column) {
  return page[(row - 1) * screen_columns * 2 + (column - 1) * 2 + 1];
}

// The row is a line of the whole source, header included, and the column counts characters from 1,
// not bytes.
struct BadSource {
  const char* name;
  std::string source;
  int row;
  int column;
  const char* what;  // part of the message
};

// GoogleTest finds this by its name and argument type. Without it a failure would print the bytes
// of the structure instead of the name of the case.
void PrintTo(const BadSource& bad, std::ostream* out) {
  *out << bad.name;
}

// Each source has one mistake, and its row and column are where the message must point. In
// accents_count_once 79 letters and two ñ make 81 characters but 83 bytes, so column 81 shows that
// characters are counted. A missing section is reported on the line after the last one.
std::vector<BadSource> bad_sources() {
  const std::string eighty(80, 'x');
  const std::vector<std::string> many(26, "a");
  return {
      {"euro_sign", page_source(plain_header, {"ok", "price 5€"}, {}), 7, 8,
       "U+20AC \"€\" is not in code page 437"},
      {"tab_in_text", page_source(plain_header, {"a\tb"}, {}), 6, 2, "a tab"},
      {"text_row_of_81", page_source(plain_header, {eighty + "y"}, {}), 6, 81,
       "longer than 80 characters"},
      {"accents_count_once", page_source(plain_header, {std::string(79, 'x') + "ññ"}, {}), 6, 81,
       "longer than 80"},
      {"invalid_utf8", page_source(plain_header, {"ab\xC3"}, {}), 6, 3, "invalid UTF-8"},
      {"undefined_letter", page_source(plain_header, {"hola"}, {"", "..aZ"}), 9, 4,
       "legend 'Z' is not defined"},
      {"colour_row_of_81", page_source(plain_header, {}, {std::string(81, 'a')}), 7, 81,
       "longer than 80 letters"},
      {"tab_in_colour", page_source(plain_header, {}, {"a\ta"}), 7, 2, "a tab"},
      {"legend_twice", page_source({"legend a 1 2", "legend a 3 4", "default a"}, {}, {}), 2, 8,
       "already defined on line 1"},
      {"foreground_16", page_source({"legend a 16 0", "default a"}, {}, {}), 1, 10,
       "bad foreground colour \"16\""},
      {"background_8", page_source({"legend a 7 8", "default a"}, {}, {}), 1, 12,
       "bad background colour \"8\""},
      {"colour_not_a_number", page_source({"legend a x7 0", "default a"}, {}, {}), 1, 10,
       "bad foreground"},
      {"not_blink", page_source({"legend a 7 0 bright", "default a"}, {}, {}), 1, 14,
       "expected \"blink\""},
      {"blank_as_letter", page_source({"legend   7 0", "default a"}, {}, {}), 1, 1,
       "a legend line is"},
      {"hash_as_letter", page_source({"legend # 7 0", "default #"}, {}, {}), 1, 8,
       "a legend letter is"},
      {"no_default", page_source({"legend a 7 0"}, {}, {}), 2, 1, "no default legend"},
      {"default_undefined", page_source({"legend a 7 0", "default b"}, {}, {}), 2, 9,
       "default legend 'b' is not defined"},
      {"default_twice", page_source({"legend a 7 0", "default a", "default a"}, {}, {}), 3, 1,
       "a second default line"},
      {"unknown_header_line", page_source({"legend a 7 0", "colour a", "default a"}, {}, {}), 2, 1,
       "unknown header line"},
      {"no_text_section", "legend a 7 0\ndefault a\n", 3, 1, "missing \"=== text\""},
      {"no_colour_section", "legend a 7 0\ndefault a\n=== text\nhola\n", 5, 1,
       "missing \"=== colour\""},
      {"26_text_rows", page_source(plain_header, many, {}), 31, 1, "more than 25 text rows"},
      {"26_colour_rows", page_source(plain_header, {}, many), 32, 1, "more than 25 colour rows"},
  };
}

class BadPageSource : public ::testing::TestWithParam<BadSource> {};

TEST_P(BadPageSource, NamesFileRowAndColumn) {
  const BadSource& bad = GetParam();
  try {
    compile_page_source(bad.source, "data/BAD.page");
    // Reached only when the source compiles. An exception of another type is not caught below, and
    // GoogleTest reports it as a failure.
    FAIL() << "compiled";
  } catch (const SourceError& error) {
    const std::string where =
        "data/BAD.page:" + std::to_string(bad.row) + ":" + std::to_string(bad.column) + ": ";
    EXPECT_EQ(std::string(error.what()).substr(0, where.size()), where) << error.what();
    // The place must open the message exactly, but the wording may stand anywhere in it, so a case
    // needs to give only the part that matters.
    EXPECT_NE(std::string(error.what()).find(bad.what), std::string::npos) << error.what();
  }
}

// The names become parts of test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BadPageSource, ::testing::ValuesIn(bad_sources()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PageSource, ColoursAndBlinkLandInTheAttributeBytes) {
  // The default K gives 0x70 and the dot gives 0x07, so the checks can tell a cell with a dot from
  // one that no letter covers. An attribute is the foreground plus 16 times the background, plus
  // 0x80 for blink: legend b is 14 + 64 + 128 = 0xCE.
  const auto page = compile_page_source(
      page_source(
          {"legend . 7 0", "legend T 15 1", "legend b 14 4 blink", "legend K 0 7", "default K"},
          {"TITLE", "", "blink"}, {"TTTTT...", "", "bb b"}),
      "colours.page");
  EXPECT_EQ(attribute(page, 1, 1), 0x1F);  // white on blue
  EXPECT_EQ(attribute(page, 1, 6), 0x07);  // a dot past the text: grey on black
  EXPECT_EQ(attribute(page, 1, 9), 0x70);  // past the colour row: the default
  EXPECT_EQ(attribute(page, 3, 1), 0xCE);  // blink, red background, yellow
  EXPECT_EQ(attribute(page, 3, 3), 0x70);  // a blank in the colour row: the default
  EXPECT_EQ(attribute(page, 3, 4), 0xCE);
  EXPECT_EQ(attribute(page, 25, 80), 0x70);  // a missing row
  EXPECT_EQ(character(page, 1, 5), 'E');
  EXPECT_EQ(character(page, 1, 6), ' ');  // short rows are padded with blanks
  EXPECT_EQ(character(page, 2, 1), ' ');
  EXPECT_EQ(character(page, 25, 80), ' ');
}

TEST(PageSource, HeaderToleratesCommentsBlankLinesAndCarriageReturns) {
  const auto page = compile_page_source(
      "# comment\r\n\r\nlegend   a  3 1\r\ndefault a\r\n=== text\r\n# not a comment\r\n=== "
      "colour\r\n",
      "crlf.page");
  // After "=== text" a line that starts with # is a row of the page, no longer a comment.
  EXPECT_EQ(character(page, 1, 1), '#');
  // The row has 15 characters, so a carriage return that had been kept would show up in column 16.
  EXPECT_EQ(character(page, 1, 16), ' ');
  EXPECT_EQ(attribute(page, 1, 1), 0x13);
}

TEST(PageSource, TextRowsGiveBackTheSourceCharacters) {
  const std::vector<std::string> text = {
      "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼ ⌂",
      "┌─┬─┐ ╔═╦═╗ ╓─╖ ╒═╕ █▀▄▌▐ ░▒▓ ■ ·√ⁿ²",
      "página señal Ñ ¿qué? ¡sí! «µΩ±≥≤÷≈°»",
      std::string(80, 'x'),
  };
  const auto page =
      compile_page_source(page_source({"legend . 7 0", "default ."}, text, {}), "round.page");
  const std::string rows = text_rows(page);
  std::size_t start = 0;
  for (std::size_t row = 0; row < 25; ++row) {
    SCOPED_TRACE("row " + std::to_string(row + 1));
    const std::size_t end = rows.find('\n', start);
    ASSERT_NE(end, std::string::npos);
    std::string expected = row < text.size() ? text[row] : "";
    // In code page 437 each character is one byte, so the converted size is the number of cells.
    // The UTF-8 size would be too large: ┌ alone takes three bytes there.
    const std::size_t characters = console::cp437_from_utf8(expected).size();
    expected += std::string(80 - characters, ' ');
    EXPECT_EQ(rows.substr(start, end - start), expected);
    start = end + 1;
  }
  // Nothing may follow the newline of row 25.
  EXPECT_EQ(start, rows.size());
  EXPECT_EQ(character(page, 1, 1), 0x01);   // ☺
  EXPECT_EQ(character(page, 1, 33), 0x7F);  // ⌂
  EXPECT_EQ(character(page, 2, 1), 0xDA);   // ┌
}

// Sources damaged at random bytes either compile or fail with a located
// message: the compiler never reads outside its input (the sanitizers watch).
std::string damaged(std::string source, std::mt19937& random) {
  const int edits = 1 + static_cast<int>(random() % 4);
  // Erasing can empty the source, and the loop must stop then: the remainder by a size of zero is
  // undefined.
  for (int e = 0; e < edits && !source.empty(); ++e) {
    const std::size_t at = random() % source.size();
    const char byte = static_cast<char>(random() % 256);
    switch (random() % 3) {
      case 0:
        source[at] = byte;
        break;
      case 1:
        // A count that runs past the end is cut short by erase, so any position will do.
        source.erase(at, 1 + random() % 8);
        break;
      default:
        source.insert(at, 1, byte);
        break;
    }
  }
  return source;
}

// Compiling is a pass and so is a SourceError whose message begins with the file name; any other
// exception leaves the function and fails the test. The name that `compile` passes on must
// therefore begin with "damaged".
template <typename Compile>
void expect_compiles_or_fails_cleanly(const std::string& good, int rounds, Compile compile) {
  // The seed is fixed, so every run makes the same edits and a round named in a failure can be
  // repeated.
  std::mt19937 random(437);
  for (int round = 0; round < rounds; ++round) {
    // Each round damages a new copy of the good source, so edits do not pile up from one round to
    // the next.
    const std::string source = damaged(good, random);
    try {
      compile(source);
    } catch (const SourceError& error) {
      ASSERT_EQ(std::string(error.what()).substr(0, 7), "damaged") << "round " << round;
    }
  }
}

TEST(PageSource, DamagedSourcesCompileOrFailCleanly) {
  const std::string good = page_source(
      {"# menu", "legend . 7 0", "legend m 3 1", "legend b 14 4 blink", "default ."},
      {"┌──────┐ página ☺ ⌂", "│ ñÑ áé │", "└──────┘"}, {"mmmmmmmm", "m....bbm", "mmmmmmmm"});
  expect_compiles_or_fails_cleanly(
      good, 2000, [](const std::string& source) { compile_page_source(source, "damaged.page"); });
}

// ---------------------------------------------------------------------------
// Graphics pages.

// A 640 x 200 PBM, black (1) but for the listed pixels, which are white (0):
// on the screen those are the lit ones.
std::string plain_pbm(const std::vector<std::pair<int, int>>& white) {
  std::string bits(640 * 200, '1');
  for (auto [x, y] : white)
    bits[y * 640 + x] = '0';
  std::string source = "P1\n# a map\n640 200\n";
  for (int y = 0; y < 200; ++y)
    source += bits.substr(y * 640, 640) + "\n";
  return source;
}

std::string raw_pbm(const std::vector<std::pair<int, int>>& white) {
  std::string raster(80 * 200, '\xFF');
  // Eight pixels share a byte, the leftmost in the highest bit. Pixel (9, 1) is in byte 80 + 1 =
  // 81, and 0x80 >> 1 gives the mask 0x40 that is cleared.
  for (auto [x, y] : white)
    raster[y * 80 + x / 8] &= static_cast<char>(~(0x80 >> (x % 8)));
  // A single newline parts the height from the raster; the byte after it is already pixels.
  return "P4 640 200\n" + raster;
}

TEST(Pbm, LinesAreInterleavedWithTheLeftmostPixelInBitSeven) {
  // The four pixels fall in four different bytes and take in both line parities, the first and
  // last corners and both ends of a byte.
  const std::vector<std::pair<int, int>> white = {{0, 0}, {9, 1}, {639, 199}, {7, 2}};
  for (const std::string& source : {plain_pbm(white), raw_pbm(white)}) {
    SCOPED_TRACE(source.substr(0, 2));
    const auto page = compile_pbm(source, "map.pbm");
    EXPECT_EQ(page[0], 0x80);                    // (0, 0): even line 0 at byte 0
    EXPECT_EQ(page[8192 + 1], 0x40);             // (9, 1): odd line 1 at 8192
    EXPECT_EQ(page[80], 0x01);                   // (7, 2): even line 2 at 80
    EXPECT_EQ(page[8192 + 80 * 99 + 79], 0x01);  // (639, 199): the last odd line
    // Black pixels must give zero bits, and the bytes that belong to no line must be zero too, so
    // only the four bytes checked above may be set.
    int set_bytes = 0;
    for (auto byte : page)
      set_bytes += byte != 0;
    EXPECT_EQ(set_bytes, 4);
  }
}

TEST(Pbm, BadImagesNameTheirPlace) {
  struct Case {
    const char* name;
    std::string source;
    const char* where;
    const char* what;
  };
  std::string short_plain = plain_pbm({});
  // The cut takes the last row of 641 bytes and 59 bytes of the row before it, so the raster ends
  // in the middle of a row.
  short_plain.resize(short_plain.size() - 700);
  std::string bad_pixel = plain_pbm({});
  bad_pixel[std::string("P1\n# a map\n640 200\n").size() + 641 + 5] = '2';
  const Case cases[] = {
      {"not_a_pbm", "P3\n640 200\n", "map.pbm:1:1: ", "not a PBM"},
      {"wrong_size", "P1\n# map\n320 200\n", "map.pbm:3:1: ", "is 320 x 200"},
      {"no_height", "P4 640\n", "map.pbm:2:1: ", "height"},
      {"short_plain", short_plain, "map.pbm:", "the raster ends after"},
      {"bad_pixel", bad_pixel, "map.pbm:5:6: ", "'2' is not a pixel"},
      {"short_raw", "P4 640 200\n" + std::string(15999, '\0'),
       "map.pbm:2:1: ", "holds 15999 of 16000 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      compile_pbm(c.source, "map.pbm");
      // Unlike FAIL this does not return, so the cases that follow still run.
      ADD_FAILURE() << "compiled";
    } catch (const SourceError& error) {
      const std::string message = error.what();
      EXPECT_EQ(message.substr(0, std::string(c.where).size()), c.where) << message;
      EXPECT_NE(message.find(c.what), std::string::npos) << message;
    }
  }
}

TEST(Pbm, DamagedImagesCompileOrFailCleanly) {
  const auto compile = [](const std::string& source) { compile_pbm(source, "damaged.pbm"); };
  expect_compiles_or_fails_cleanly(raw_pbm({{3, 4}}), 500, compile);
  // The plain form spends a byte on each pixel and is about eight times as long as the raw one, so
  // a round costs more and there are fewer of them.
  expect_compiles_or_fails_cleanly(plain_pbm({{3, 4}}), 20, compile);
}

}  // namespace
}  // namespace radioexamen::tools
