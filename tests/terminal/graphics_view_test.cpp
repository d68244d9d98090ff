#include "console/terminal/graphics_view.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace radioexamen::console::terminal {
namespace {

// The choice from the environment: images only where the terminal is known
// to take them, never through a multiplexer, and the variable wins.
struct Choice {
  const char* name;
  TerminalHints hints;
  GraphicsView view;
  GraphicsView symbols;  // when an image cannot be shown after all
};

class GraphicsViewChoice : public ::testing::TestWithParam<Choice> {};

TEST_P(GraphicsViewChoice, FollowsTheTerminalsHints) {
  EXPECT_EQ(choose_graphics_view(GetParam().hints), GetParam().view);
  EXPECT_EQ(symbols_for_images_of(GetParam().hints), GetParam().symbols);
}

using enum GraphicsView;

INSTANTIATE_TEST_SUITE_P(
    Environment, GraphicsViewChoice,
    ::testing::Values(
        Choice{"NothingKnown", {}, braille, braille},
        Choice{"Xterm", {"xterm-256color", "", "", "", ""}, braille, braille},
        Choice{"LinuxConsole", {"linux", "", "", "", ""}, braille, braille},
        Choice{"Kitty", {"xterm-kitty", "", "1", "", ""}, kitty, sextants},
        Choice{"KittyWindowUnderAnotherTerm", {"xterm-256color", "", "3", "", ""}, kitty, sextants},
        Choice{"Ghostty", {"xterm-ghostty", "ghostty", "", "", ""}, kitty, sextants},
        Choice{"Foot", {"foot", "", "", "", ""}, sixel, sextants},
        Choice{"WezTerm", {"xterm-256color", "WezTerm", "", "", ""}, sixel, sextants},
        Choice{"KittyThroughTmux",
               {"tmux-256color", "tmux", "1", "/tmp/tmux-0/default,1,0", ""},
               braille,
               braille},
        Choice{"Screen", {"screen", "", "", "", ""}, braille, braille},
        Choice{"ForcedBrailleInKitty", {"xterm-kitty", "", "1", "", "braille"}, braille, sextants},
        Choice{"ForcedSixelInXterm", {"xterm", "", "", "", "sixel"}, sixel, braille},
        Choice{"ForcedKitty", {"xterm", "", "", "", "kitty"}, kitty, braille},
        Choice{"ForcedSextants", {"xterm", "", "", "", "sextants"}, sextants, braille},
        Choice{"ForcedQuadrants", {"xterm", "", "", "", "quadrants"}, quadrants, braille},
        Choice{"UnknownForceIsIgnored", {"xterm-kitty", "", "1", "", "png"}, kitty, sextants}),
    [](const auto& info) { return std::string(info.param.name); });

// A value of RADIOEXAMEN_GRAPHICS that names no view is said and forces
// nothing: it must not turn off the checks of the automatic choice.
TEST(GraphicsSetting, AnUnknownValueIsSaidAndForcesNothing) {
  struct Case {
    const char* value;
    bool said;
  };
  const Case cases[] = {{"", false},         {"kitty", false},     {"sixel", false},
                        {"sextants", false}, {"quadrants", false}, {"braille", false},
                        {"garbage", true},   {"Sixel", true},      {"sixel ", true},
                        {"\x1b[2J", true}};
  const char* before = std::getenv("RADIOEXAMEN_GRAPHICS");
  const std::string kept = before ? before : "";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string warning = graphics_setting_warning(c.value);
    EXPECT_EQ(!warning.empty(), c.said) << warning;
    if (c.said) {
      EXPECT_TRUE(warning.starts_with("RADIOEXAMEN_GRAPHICS: valor desconocido")) << warning;
      EXPECT_EQ(warning.find('\x1b'), std::string::npos) << "shown raw: " << warning;
    }
    ::setenv("RADIOEXAMEN_GRAPHICS", c.value, 1);
    EXPECT_EQ(terminal_hints_from_environment().forced, c.said ? "" : c.value);
  }
  if (before)
    ::setenv("RADIOEXAMEN_GRAPHICS", kept.c_str(), 1);
  else
    ::unsetenv("RADIOEXAMEN_GRAPHICS");
}

TEST(GraphicsView, ImagesLeaveTheCellsBlank) {
  EXPECT_EQ(cell_symbols_of(kitty), CellSymbols::blank);
  EXPECT_EQ(cell_symbols_of(sixel), CellSymbols::blank);
  EXPECT_EQ(cell_symbols_of(sextants), CellSymbols::sextants);
  EXPECT_EQ(cell_symbols_of(quadrants), CellSymbols::quadrants);
  EXPECT_EQ(cell_symbols_of(braille), CellSymbols::braille);
  EXPECT_TRUE(is_image(kitty));
  EXPECT_FALSE(is_image(sextants));
}

Screen page_with_a_cross() {
  Screen screen;
  screen.enter_mode(DisplayMode::graphics);
  for (int x = 0; x < graphics_width; ++x)
    screen.memory[graphics_line_offset(100) + static_cast<std::size_t>(x / 8)] = 0xFF;
  for (int y = 0; y < graphics_height; ++y)
    screen.memory[graphics_line_offset(y) + 40] |= 0x80;  // x = 320
  return screen;
}

std::vector<std::uint8_t> from_base64(const std::string& text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::vector<std::uint8_t> out;
  unsigned bits = 0;
  int count = 0;
  for (char c : text) {
    const int v = value(c);
    if (v < 0) continue;
    bits = bits << 6 | static_cast<unsigned>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<std::uint8_t>(bits >> count & 0xFF));
    }
  }
  return out;
}

using Rgb = std::array<std::uint8_t, 3>;

// A PNG read back as a terminal would: the signature, every chunk's CRC,
// the header first and the end last, the rows unfiltered and each pixel
// looked up in the palette (palette images only). `error` says what is wrong.
struct Png {
  std::uint32_t width = 0, height = 0;
  std::vector<Rgb> pixels;
  std::string error;
};

Png read_png(const std::vector<std::uint8_t>& file) {
  Png png;
  const auto u32 = [&file](std::size_t at) {
    return std::uint32_t{file[at]} << 24 | std::uint32_t{file[at + 1]} << 16 |
           std::uint32_t{file[at + 2]} << 8 | file[at + 3];
  };
  const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (file.size() < 8 || !std::equal(signature, signature + 8, file.begin()))
    return png.error = "no PNG signature", png;
  std::vector<std::string> types;
  std::vector<std::uint8_t> header, palette, packed;
  std::size_t at = 8;
  while (at < file.size()) {
    if (file.size() - at < 12) return png.error = "a chunk cut short", png;
    const std::uint32_t length = u32(at);
    if (file.size() - at - 12 < length) return png.error = "a chunk longer than the file", png;
    const std::string type(file.begin() + static_cast<long>(at) + 4,
                           file.begin() + static_cast<long>(at) + 8);
    const std::uint8_t* data = &file[at + 8];
    if (crc32(0, &file[at + 4], length + 4) != u32(at + 8 + length))
      return png.error = "bad CRC in " + type, png;
    types.push_back(type);
    std::vector<std::uint8_t>& into = type == "IHDR" ? header : type == "PLTE" ? palette : packed;
    if (type == "IHDR" || type == "PLTE" || type == "IDAT")
      into.insert(into.end(), data, data + length);
    at += 12 + length;
  }
  if (types.empty() || types.front() != "IHDR" || types.back() != "IEND" || header.size() != 13)
    return png.error = "no header first or no end last", png;
  png.width = u32(8 + 8);
  png.height = u32(8 + 12);
  const int depth = header[8];
  if ((depth != 1 && depth != 2 && depth != 4 && depth != 8) || header[9] != 3 || header[10] != 0 ||
      header[11] != 0 || header[12] != 0)
    return png.error = "not a plain palette image", png;
  if (palette.empty() || palette.size() % 3 != 0 || palette.size() / 3 > (1u << depth))
    return png.error = "bad palette", png;
  const std::size_t stride = (png.width * static_cast<std::size_t>(depth) + 7) / 8;
  std::vector<std::uint8_t> rows(png.height * (1 + stride) + 1);  // one more: nothing left over
  uLongf size = static_cast<uLongf>(rows.size());
  if (uncompress(rows.data(), &size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
      size != rows.size() - 1)
    return png.error = "the pixel data does not inflate to the image's rows", png;
  std::vector<std::uint8_t> previous(stride, 0), line(stride);
  for (std::uint32_t y = 0; y < png.height; ++y) {
    const std::uint8_t* row = &rows[y * (1 + stride)];
    for (std::size_t i = 0; i < stride; ++i) {
      const int a = i > 0 ? line[i - 1] : 0, b = previous[i], c = i > 0 ? previous[i - 1] : 0;
      const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
      const int paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      const int predicted[] = {0, a, b, (a + b) / 2, paeth};
      if (row[0] > 4) return png.error = "unknown filter", png;
      line[i] = static_cast<std::uint8_t>(row[1 + i] + predicted[row[0]]);
    }
    for (std::uint32_t x = 0; x < png.width; ++x) {
      const std::size_t bit = x * static_cast<std::size_t>(depth);
      const unsigned index = line[bit / 8] >> (8 - depth - bit % 8) & ((1u << depth) - 1);
      if (3 * index >= palette.size()) return png.error = "an index past the palette", png;
      png.pixels.push_back({palette[3 * index], palette[3 * index + 1], palette[3 * index + 2]});
    }
    previous = line;
  }
  return png;
}

// The kitty protocol: the old image deleted, then the page in chunks of at
// most 4096 characters; the first says what it is and asks for no reply and
// no cursor movement; the data is a PNG of the page's pixels, exactly, in
// black and white.
TEST(KittyImage, CarriesThePageQuietlyAndInChunks) {
  const Screen screen = page_with_a_cross();
  const std::string out = kitty_page_image(screen, 80, 25);
  ASSERT_EQ(out.rfind(kitty_delete_page_image(), 0), 0u);

  std::vector<std::string> controls;
  std::string payload;
  std::size_t at = kitty_delete_page_image().size();
  while (at < out.size()) {
    ASSERT_EQ(out.compare(at, 3, "\x1b_G"), 0) << "at " << at;
    const std::size_t end = out.find("\x1b\\", at);
    ASSERT_NE(end, std::string::npos);
    const std::string command = out.substr(at + 3, end - at - 3);
    const std::size_t semicolon = command.find(';');
    ASSERT_NE(semicolon, std::string::npos);
    controls.push_back(command.substr(0, semicolon));
    const std::string chunk = command.substr(semicolon + 1);
    EXPECT_LE(chunk.size(), 4096u);
    payload += chunk;
    at = end + 2;
  }
  ASSERT_GE(controls.size(), 1u);
  EXPECT_EQ(controls.front(),
            "a=T,f=100,c=80,r=25,i=1,q=2,C=1,m=" + std::string(controls.size() == 1 ? "0" : "1"));
  EXPECT_EQ(controls.back().substr(controls.back().size() - 3), "m=0");
  for (std::size_t i = 1; i + 1 < controls.size(); ++i)
    EXPECT_EQ(controls[i], "m=1");

  const Png png = read_png(from_base64(payload));
  ASSERT_EQ(png.error, "");
  ASSERT_EQ(png.width, static_cast<std::uint32_t>(graphics_width));
  ASSERT_EQ(png.height, static_cast<std::uint32_t>(graphics_height));
  int wrong = 0;
  for (int y = 0; y < graphics_height; ++y)
    for (int x = 0; x < graphics_width; ++x) {
      const Rgb want = screen.pixel(x, y) ? Rgb{0xFF, 0xFF, 0xFF} : Rgb{0, 0, 0};
      wrong += png.pixels[static_cast<std::size_t>(y * graphics_width + x)] != want;
    }
  EXPECT_EQ(wrong, 0);
}

TEST(SixelImage, IsOneSixelSequenceOfTheCellsSize) {
  if (!sixel_available()) GTEST_SKIP() << "built without libchafa";
  const std::string out = sixel_page_image(page_with_a_cross(), 80, 24, 10, 20);
  ASSERT_GT(out.size(), 10u);
  EXPECT_EQ(out.rfind("\x1bP", 0), 0u);
  EXPECT_EQ(out.substr(out.size() - 2), "\x1b\\");
  EXPECT_EQ(out.find("\x1bP", 1), std::string::npos) << "one image";
  // Raster attributes: 800 pixels wide, at most 24 rows of 20.
  const std::size_t raster = out.find("\"1;1;800;");
  ASSERT_NE(raster, std::string::npos);
  EXPECT_LE(std::stoi(out.substr(raster + 9)), 480);
  EXPECT_GT(std::stoi(out.substr(raster + 9)), 470);
}

}  // namespace
}  // namespace radioexamen::console::terminal
