// What a frame repaints and where the page lands in the window, without SDL:
// a frame must repaint every window pixel it changes, and little else.
#include "console/window/picture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace radioexamen::console::window {
namespace {

constexpr pixels::Phase cursor_shown{true, true};
constexpr pixels::Phase cursor_hidden{true, false};

struct ChangeCase {
  std::string name;
  std::function<void(Screen&)> before;  // the screen as drawn, also changed after
  pixels::Phase before_phase;
  std::function<void(Screen&)> change;
  pixels::Phase phase;
  std::vector<PixelRect> areas;
};

Screen blank_text() {
  Screen screen;
  screen.cursor = {5, 10, false, 6, 7};
  return screen;
}

class ChangedAreas : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangedAreas, AreTheCellsThatLookDifferent) {
  const ChangeCase& c = GetParam();
  Screen screen = blank_text();
  c.before(screen);
  const Shown before = shown_of(screen, c.before_phase);
  c.change(screen);
  EXPECT_EQ(changed_areas(before, screen, c.phase), c.areas);
}

const auto nothing = [](Screen&) {};

INSTANTIATE_TEST_SUITE_P(
    Frames, ChangedAreas,
    ::testing::Values(ChangeCase{"nothing", nothing, cursor_hidden, nothing, cursor_hidden, {}},
                      // The clock's last digit: row 2, column 78.
                      ChangeCase{"one_character",
                                 nothing,
                                 cursor_hidden,
                                 [](Screen& s) { s.put_cell(2, 78, '7', 0x1E); },
                                 cursor_hidden,
                                 {{77 * 8, 16, 8, 16}}},
                      ChangeCase{"two_cells_in_a_row",
                                 nothing,
                                 cursor_hidden,
                                 [](Screen& s) {
                                   s.put_cell(3, 2, 'a', 0x07);
                                   s.put_cell(3, 6, 'b', 0x07);
                                 },
                                 cursor_hidden,
                                 {{8, 32, 5 * 8, 16}}},
                      // Two blocks of blinking cells, the same columns on rows 4 and 5,
                      // others on row 20: the blink turning repaints those alone.
                      ChangeCase{"blink_turns",
                                 [](Screen& s) {
                                   for (int column = 10; column <= 12; ++column) {
                                     s.put_cell(4, column, 'X', 0x9E);
                                     s.put_cell(5, column, 'X', 0x9E);
                                   }
                                   s.put_cell(20, 1, 'Y', 0x8F);
                                   s.put_cell(21, 1, 'Z', 0x0F);
                                 },
                                 {true, false},
                                 nothing,
                                 {false, false},
                                 {{9 * 8, 3 * 16, 3 * 8, 2 * 16}, {0, 19 * 16, 8, 16}}},
                      ChangeCase{"cursor_blinks",
                                 [](Screen& s) { s.cursor.visible = true; },
                                 cursor_shown,
                                 nothing,
                                 cursor_hidden,
                                 {{9 * 8, 4 * 16, 8, 16}}},
                      ChangeCase{"cursor_moves",
                                 [](Screen& s) { s.cursor.visible = true; },
                                 cursor_shown,
                                 [](Screen& s) { s.cursor.row = 7; },
                                 cursor_shown,
                                 {{9 * 8, 4 * 16, 8, 16}, {9 * 8, 6 * 16, 8, 16}}},
                      ChangeCase{"cursor_changes_shape",
                                 [](Screen& s) { s.cursor.visible = true; },
                                 cursor_shown,
                                 [](Screen& s) { s.cursor.first_line = 0; },
                                 cursor_shown,
                                 {{9 * 8, 4 * 16, 8, 16}}},
                      // Past the last column it is drawn on the last one.
                      ChangeCase{"cursor_past_the_row",
                                 nothing,
                                 cursor_hidden,
                                 [](Screen& s) {
                                   s.cursor = {9, 81, true, 6, 7};
                                 },
                                 cursor_shown,
                                 {{79 * 8, 8 * 16, 8, 16}}},
                      ChangeCase{"hidden_cursor_moves",
                                 nothing,
                                 cursor_hidden,
                                 [](Screen& s) { s.cursor.row = 7; },
                                 cursor_hidden,
                                 {}},
                      ChangeCase{"graphics_bytes",
                                 [](Screen& s) { s.enter_mode(DisplayMode::graphics); },
                                 cursor_hidden,
                                 [](Screen& s) {
                                   s.memory[graphics_line_offset(10) + 3] = 0x80;
                                   s.memory[graphics_line_offset(11) + 5] = 0x01;
                                 },
                                 cursor_hidden,
                                 {{3 * 8, 20, 3 * 8, 4}}},
                      ChangeCase{"mode_changes",
                                 nothing,
                                 cursor_hidden,
                                 [](Screen& s) { s.enter_mode(DisplayMode::graphics); },
                                 cursor_hidden,
                                 {{0, 0, 640, 400}}}),
    [](const auto& info) { return info.param.name; });

// A page with something in every cell and pixel, to tell neighbours apart.
pixels::RgbImage busy_page(std::uint8_t salt) {
  pixels::RgbImage page{640, 400, std::vector<std::uint8_t>(640 * 400 * 3)};
  for (std::size_t i = 0; i < page.pixels.size(); ++i)
    page.pixels[i] = static_cast<std::uint8_t>((i * 7 + salt) ^ (i / 1920));
  return page;
}

std::vector<std::uint32_t> painted(const Layout& layout, const pixels::RgbImage& page) {
  std::vector<std::uint32_t> out(
      static_cast<std::size_t>(layout.width()) * static_cast<std::size_t>(layout.height()),
      0xDEADBEEF);
  layout.paint(page, layout.whole(), 0, {}, out.data(), layout.width() * 4);
  return out;
}

bool inside(PixelRect r, int x, int y) {
  return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

struct LayoutCase {
  std::string name;
  int width, height;
  int scale;
  PixelRect picture;
};

class Layouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layouts, PlaceThePictureAt4To3) {
  const LayoutCase& c = GetParam();
  const Layout layout(c.width, c.height);
  EXPECT_EQ(layout.scale(), c.scale);
  EXPECT_EQ(layout.picture(), c.picture);
}

// Every window pixel a change of the page alters lies in the window area of
// the changed part: a frame that sends that area leaves nothing stale.
TEST_P(Layouts, ACellsWindowAreaHoldsAllItChanges) {
  const LayoutCase& c = GetParam();
  const Layout layout(c.width, c.height);
  const pixels::RgbImage page = busy_page(0);
  const std::vector<std::uint32_t> before = painted(layout, page);
  for (const PixelRect cell : {PixelRect{0, 0, 8, 16}, PixelRect{77 * 8, 16, 8, 16},
                               PixelRect{40 * 8, 12 * 16, 2 * 8, 3 * 16},
                               PixelRect{79 * 8, 24 * 16, 8, 16}, PixelRect{100, 201, 8, 2}}) {
    SCOPED_TRACE(testing::Message() << "cell at " << cell.x << "," << cell.y);
    pixels::RgbImage changed = page;
    for (int y = cell.y; y < cell.y + cell.h; ++y)
      for (int x = cell.x; x < cell.x + cell.w; ++x)
        for (int i = 0; i < 3; ++i)
          changed.pixels[static_cast<std::size_t>((y * 640 + x) * 3 + i)] ^= 0xFF;
    const std::vector<std::uint32_t> after = painted(layout, changed);
    const PixelRect area = layout.window_area(cell);
    int outside = 0, inside_changed = 0;
    for (int y = 0; y < layout.height(); ++y)
      for (int x = 0; x < layout.width(); ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * layout.width() + x;
        if (before[i] == after[i]) continue;
        if (inside(area, x, y))
          ++inside_changed;
        else
          ++outside;
      }
    EXPECT_EQ(outside, 0);
    // And the area is about the cell's own size, a row or column of
    // blending aside.
    EXPECT_GT(inside_changed, 0);
    const double across = static_cast<double>(layout.picture().w) / 640;
    const double down = static_cast<double>(layout.picture().h) / 400;
    EXPECT_LE(area.w, cell.w * across + 2);
    EXPECT_LE(area.h, cell.h * down + 2);
  }
}

TEST_P(Layouts, PaintBlackAroundThePicture) {
  const LayoutCase& c = GetParam();
  const Layout layout(c.width, c.height);
  pixels::RgbImage white{640, 400, std::vector<std::uint8_t>(640 * 400 * 3, 0xFF)};
  const std::vector<std::uint32_t> out = painted(layout, white);
  for (int y = 0; y < layout.height(); ++y)
    for (int x = 0; x < layout.width(); ++x) {
      const std::uint32_t want = inside(layout.picture(), x, y) ? 0xFFFFFF : 0;
      ASSERT_EQ(out[static_cast<std::size_t>(y) * layout.width() + x], want)
          << "pixel " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, Layouts,
                         ::testing::Values(
                             // Twice 640 x 480: rows repeated 3 times (1200), scaled to 960.
                             LayoutCase{"twice", 1280, 960, 2, {0, 0, 1280, 960}},
                             LayoutCase{"full_screen", 1600, 1200, 2, {160, 120, 1280, 960}},
                             LayoutCase{"five_times_exact", 3200, 2400, 5, {0, 0, 3200, 2400}},
                             LayoutCase{"tall", 700, 900, 1, {30, 210, 640, 480}},
                             // Smaller than 640 x 480: scaled both ways.
                             LayoutCase{"small", 400, 300, 1, {0, 0, 400, 300}},
                             LayoutCase{"small_wide", 500, 300, 1, {50, 0, 400, 300}}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace radioexamen::console::window
