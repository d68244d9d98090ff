// The window's picture on SDL's offscreen video driver: the same pixels as
// the renderer the page tool uses, repeated by the window's whole factor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "console/blink.hpp"
#include "console/headless/headless.hpp"
#include "console/pixels/pixels.hpp"
#include "console/screen_image.hpp"
#include "console/timing.hpp"
#include "console/window/window.hpp"

// SDL's video drivers leave what they allocate in libraries they unload at
// exit, where the leak checker can name nothing: leaks are not checked here.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() {
  return "detect_leaks=0";
}
#endif

namespace radioexamen::console::window {
namespace {

// At five times 640 x 480 each pixel is repeated exactly 5 times across and
// 6 times down: no scaling is left to blur it.
constexpr int exact_scale = 5;
constexpr int rows_per_pixel = 6;

class WindowFrame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
  void SetUp() override {
    try {
      window = std::make_unique<Window>(clock, "prueba", exact_scale);
    } catch (const std::exception& e) {
      GTEST_SKIP() << "no offscreen window: " << e.what();
    }
  }

  Screen page(const std::string& name) {
    Screen screen;
    load_screen_image_file(screen, std::filesystem::path(RADIOEXAMEN_DATA_DIR) / name);
    return screen;
  }

  // Every pixel of the window against the renderer's picture, each channel
  // raised by `brighten` (the bell's flash).
  ::testing::AssertionResult shows(const Screen& screen, pixels::Phase phase, int brighten = 0) {
    window->flush(screen);
    const pixels::RgbImage out = window->read_output();
    pixels::RgbImage want;
    pixels::draw_screen(screen, phase, want);
    for (std::uint8_t& channel : want.pixels)
      channel = static_cast<std::uint8_t>(std::min(channel + brighten, 255));
    if (out.width != 640 * exact_scale || out.height != 480 * exact_scale)
      return ::testing::AssertionFailure() << "output " << out.width << "x" << out.height;
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x) {
        const std::uint8_t* got = out.at(x, y);
        const std::uint8_t* expected = want.at(x / exact_scale, y / rows_per_pixel);
        if (got[0] != expected[0] || got[1] != expected[1] || got[2] != expected[2])
          return ::testing::AssertionFailure()
                 << "pixel " << x << "," << y << " is " << int(got[0]) << "," << int(got[1]) << ","
                 << int(got[2]) << ", the renderer's " << int(expected[0]) << ","
                 << int(expected[1]) << "," << int(expected[2]);
      }
    return ::testing::AssertionSuccess();
  }

  headless::VirtualClock clock{0};
  std::unique_ptr<Window> window;
};

TEST_F(WindowFrame, TheMenuAndAPageAreTheRenderersPixels) {
  Screen menu = page("TEORIA/TINICIAL.DN");
  menu.cursor.visible = false;
  EXPECT_TRUE(shows(menu, {true, false}));
  EXPECT_EQ(window->scale(), exact_scale);
  Screen rst = page("TEORIA/RST1.DN");
  rst.cursor.visible = false;
  EXPECT_TRUE(shows(rst, {true, false}));
}

TEST_F(WindowFrame, TheGraphicsPageHasItsLinesDoubled) {
  Screen screen;
  screen.enter_mode(DisplayMode::graphics);
  for (std::size_t i = 0; i < screen_memory_bytes; ++i)
    screen.memory[i] = static_cast<std::uint8_t>((i * 37) ^ (i >> 3));
  EXPECT_TRUE(shows(screen, {true, false}));
}

TEST_F(WindowFrame, BlinkAndCursorFollowThePcsPhases) {
  Screen screen = page("TEORIA/TINICIAL.DN");
  for (int column = 1; column <= 20; ++column)
    screen.put_cell(12, column, 'X', 0x9E);  // blinking yellow on blue
  screen.cursor = {12, 30, true, 6, 7};
  // At 0 both are in their shown half; a quarter blink period on, the cursor
  // has gone and the cells still show; past half a period both are hidden.
  EXPECT_TRUE(shows(screen, {true, true}));
  clock.advance_to(blink_period_cycles / 4 + 1);
  EXPECT_TRUE(shows(screen, {true, false}));
  clock.advance_to(blink_period_cycles / 2 + 1);
  EXPECT_TRUE(shows(screen, {false, true}));
}

// The window's pixels a frame sent, all told.
int sent_area(const Window& window) {
  int area = 0;
  for (const PixelRect& r : window.last_update())
    area += r.w * r.h;
  return area;
}

constexpr int cell_area = 8 * exact_scale * 16 * rows_per_pixel;

// A frame sends what it changed: a clock's digit, a cursor's blink, the
// blinking cells, not the whole window; and the picture stays whole.
TEST_F(WindowFrame, AFrameSendsOnlyTheCellsItChanges) {
  Screen screen = page("TEORIA/TINICIAL.DN");
  screen.cursor = {12, 30, true, 6, 7};
  ASSERT_TRUE(shows(screen, {true, true}));
  EXPECT_EQ(sent_area(*window), 640 * exact_scale * 480 * exact_scale);

  screen.put_cell(2, 78, '7', screen.attribute_at(2, 78));
  ASSERT_TRUE(shows(screen, {true, true}));
  ASSERT_EQ(window->last_update().size(), 1u);
  EXPECT_EQ(window->last_update()[0], (PixelRect{77 * 8 * exact_scale, 16 * rows_per_pixel,
                                                 8 * exact_scale, 16 * rows_per_pixel}));

  clock.advance_to(cursor_blink_period_cycles / 2 + 1);
  ASSERT_TRUE(shows(screen, {true, false}));
  EXPECT_EQ(sent_area(*window), cell_area);

  for (int column = 1; column <= 20; ++column)
    screen.put_cell(20, column, 'X', 0x9E);  // blinking yellow on blue
  ASSERT_TRUE(shows(screen, {true, false}));
  EXPECT_EQ(sent_area(*window), 20 * cell_area);
  // The blink and the cursor turn together: those cells and the cursor's.
  clock.advance_to(blink_period_cycles / 2 + 1);
  ASSERT_TRUE(shows(screen, {false, true}));
  EXPECT_EQ(sent_area(*window), 21 * cell_area);

  // The same screen again sends nothing.
  ASSERT_TRUE(shows(screen, {false, true}));
  EXPECT_EQ(sent_area(*window), 21 * cell_area) << "a frame was drawn for no change";
}

TEST_F(WindowFrame, TheBellFlashesThePictureOnce) {
  Screen screen = page("TEORIA/TINICIAL.DN");
  screen.cursor.visible = false;
  ASSERT_TRUE(shows(screen, {true, false}));
  window->bell();
  EXPECT_TRUE(shows(screen, {true, false}, 96));
  clock.advance_to(timer_base_hz / 5);
  EXPECT_TRUE(shows(screen, {true, false}));
}

}  // namespace
}  // namespace radioexamen::console::window
