// The picture of a page: the PC glyph tables it is drawn with, the colours of
// its cells, and the PNG file that dntool writes.

#include "tools/render.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/glyphs.hpp"
#include "console/palette.hpp"
#include "tools/page_source.hpp"

namespace radioexamen::tools {
namespace {

using console::cga_palette;

// A glyph as rows of '#' (set) and '.' (clear), leftmost pixel first.
template <std::size_t Height>
std::vector<std::string> picture(const std::array<std::uint8_t, Height>& glyph) {
  std::vector<std::string> rows;
  for (std::uint8_t bits : glyph) {
    std::string row;
    // The mask 0x80 >> x walks from bit 7 down to bit 0, so a byte of 0x30 gives "..##....". The &
    // binds tighter than ?:, so the masked bit is the condition.
    for (int x = 0; x < 8; ++x)
      row += bits & (0x80 >> x) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

TEST(Glyphs, CgaShapesAreTheIbmOnes) {
  EXPECT_EQ(picture(console::cga_glyphs_8x8['A']),
            (std::vector<std::string>{"..##....", ".####...", "##..##..", "##..##..", "######..",
                                      "##..##..", "##..##..", "........"}));
  EXPECT_EQ(picture(console::cga_glyphs_8x8[0x01]),  // ☺
            (std::vector<std::string>{".######.", "#......#", "#.#..#.#", "#......#", "#.####.#",
                                      "#..##..#", "#......#", ".######."}));
}

TEST(Glyphs, VgaShapesAreTheIbmOnes) {
  EXPECT_EQ(picture(console::vga_glyphs_8x16['A']),
            (std::vector<std::string>{"........", "........", "...#....", "..###...", ".##.##..",
                                      "##...##.", "##...##.", "#######.", "##...##.", "##...##.",
                                      "##...##.", "##...##.", "........", "........", "........",
                                      "........"}));
  // ┌ reaches the right and bottom edges of its cell, so frames join up.
  EXPECT_EQ(picture(console::vga_glyphs_8x16[0xDA]),
            (std::vector<std::string>{"........", "........", "........", "........", "........",
                                      "........", "........", "...#####", "...##...", "...##...",
                                      "...##...", "...##...", "...##...", "...##...", "...##...",
                                      "...##..."}));
  EXPECT_EQ(picture(console::vga_glyphs_8x16[0x01]),  // ☺
            (std::vector<std::string>{"........", "........", ".######.", "#......#", "#.#..#.#",
                                      "#......#", "#......#", "#.####.#", "#..##..#", "#......#",
                                      "#......#", ".######.", "........", "........", "........",
                                      "........"}));
  // The parentheses matter: they build sixteen equal rows. One clear row or pixel would show as a
  // gap between neighbouring blocks.
  EXPECT_EQ(picture(console::vga_glyphs_8x16[0xDB]),  // █ fills its cell
            std::vector<std::string>(16, "########"));
}

// The pointer must lead to three readable bytes in the order red, green, blue.
bool same(const std::uint8_t* pixel, console::Rgb colour) {
  return pixel[0] == colour.r && pixel[1] == colour.g && pixel[2] == colour.b;
}

// Row 3: "A" yellow on blue at column 5, a blinking "█" red on cyan at column 6.
TextPage sample_page() {
  // The two empty lines after each section heading are rows 1 and 2, so the line that follows is
  // row 3, and its four spaces put the next two characters in columns 5 and 6. The colour section
  // lines up with the text section: y stands under "A" and b under "█".
  std::string source = "legend . 7 0\nlegend y 14 1\nlegend b 4 3 blink\ndefault .\n=== text\n\n\n";
  source += "    A█\n=== colour\n\n\n    yb\n";
  return compile_page_source(source, "sample.page");
}

// Checks the 8 x 16 pixels of cell (row, column) against its glyph.
void expect_cell(const RgbImage& image, int row, int column, std::uint8_t code,
                 console::Rgb foreground, console::Rgb background) {
  // Rows and columns count from 1, pixels from 0. Cell (3, 5) therefore starts at x = 4 * 8 = 32
  // and y = 2 * 16 = 32.
  const auto& glyph = console::vga_glyphs_8x16[code];
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool set = glyph[y] & (0x80 >> x);
      // A failed ASSERT returns from this helper, not from the test. One wrong cell reports its
      // first bad pixel, and the caller goes on to the next cell.
      ASSERT_TRUE(
          same(image.at((column - 1) * 8 + x, (row - 1) * 16 + y), set ? foreground : background))
          << "cell " << row << "," << column << " pixel " << x << "," << y;
    }
}

TEST(Render, TextCellsShowTheirGlyphInTheirColours) {
  const TextPage page = sample_page();
  const RgbImage image = render_page(page);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  expect_cell(image, 3, 5, 'A', cga_palette[console::yellow], cga_palette[console::blue]);
  // A blinking cell is drawn with its foreground shown.
  expect_cell(image, 3, 6, 0xDB, cga_palette[console::red], cga_palette[console::cyan]);
  // The last cell covers x 632 to 639 and y 384 to 399, the far corner of the image. The source
  // gives no text or colour for it, so it must show the default entry, 7 on 0.
  expect_cell(image, 25, 80, ' ', cga_palette[console::light_grey], cga_palette[console::black]);
}

TEST(Render, GraphicsLinesAreDoubled) {
  GraphicsPage page{};
  // Odd lines start at byte 8192. Byte 1 of a line holds x 8 to 15, and 0x40 is the second bit
  // from the left, so x = 8 + 1 = 9.
  page[8192 + 1] = 0x40;  // pixel (9, 1)
  const RgbImage image = render_page(page);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  const auto white = cga_palette[console::white];
  const auto black = cga_palette[console::black];
  EXPECT_TRUE(same(image.at(9, 2), white));
  EXPECT_TRUE(same(image.at(9, 3), white));
  EXPECT_TRUE(same(image.at(9, 1), black));
  EXPECT_TRUE(same(image.at(9, 4), black));
  EXPECT_TRUE(same(image.at(8, 2), black));
  EXPECT_TRUE(same(image.at(10, 3), black));
}

TEST(Render, ColourLayerIsTheAttributeBytesInHex) {
  const std::string colours = colour_rows(sample_page());
  // Eighty cells of two hex digits take 160 characters, and one more ends the row. Row 3 thus
  // starts at 2 * 161 = 322.
  ASSERT_EQ(colours.size(), 25u * 161u);
  // 1E is 14 on 1. B4 is the blink bit 80, plus 3 * 16 for the background, plus 4 for the
  // foreground.
  EXPECT_EQ(colours.substr(2 * 161, 16), "070707071EB40707");  // row 3, columns 1 to 8
}

TEST(Render, PngHoldsThePicture) {
  const auto path = std::filesystem::path(::testing::TempDir()) / "render_test_sample.png";
  write_png(render_page(sample_page()), path);

  png_image png{};
  // libpng checks the version before it reads, so it must be set in the zeroed structure first.
  png.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&png, path.c_str())) << png.message;
  // The format is chosen between the two read calls: the first one fills it in from the file, and
  // PNG_IMAGE_SIZE depends on it. With RGB the buffer needs 640 * 400 * 3 = 768000 bytes.
  png.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(png));
  ASSERT_TRUE(png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) << png.message;
  // The pixels are in memory by now, so the file can go before the size checks, which may leave
  // the test early.
  std::filesystem::remove(path);
  ASSERT_EQ(png.width, 640u);
  ASSERT_EQ(png.height, 400u);
  const RgbImage read{640, 400, pixels};
  // Cell (3, 5) is "A": its top rows are background, the apex pixel (3, 2) foreground.
  EXPECT_TRUE(same(read.at(4 * 8, 2 * 16), cga_palette[console::blue]));
  EXPECT_TRUE(same(read.at(4 * 8 + 3, 2 * 16 + 2), cga_palette[console::yellow]));
  EXPECT_TRUE(same(read.at(0, 0), cga_palette[console::black]));
}

TEST(Render, RefusesPagesOfOtherSizes) {
  // One byte short of a text page, which takes 80 * 25 * 2 = 4000. A near miss must be refused
  // like any other wrong size.
  const std::vector<std::uint8_t> odd(3999);
  EXPECT_THROW(render_page(odd), std::runtime_error);
  EXPECT_THROW(text_rows(odd), std::runtime_error);
}

}  // namespace
}  // namespace radioexamen::tools
