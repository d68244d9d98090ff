#pragma once
// The window's picture, apart from SDL: which parts of the 640 x 400 page a
// frame changes, and the page laid on a window of a given size in pixels.
//
// The PC monitor shows 640 x 400 at 4:3, each pixel a little taller than
// wide. The page is shown at the largest whole factor k of 640 x 480 that
// fits: each pixel repeated k times across and, down, the whole number of
// times that reaches the 4:3 height (ceil(480k / 400)); that picture is then
// brought to its exact height, 480k, by linear scaling, so that only where
// one page row meets the next are two rows blended. A window smaller than
// 640 x 480 gets the largest 4:3 picture that fits, scaled linearly both
// ways. Only the changed parts of a frame are painted, a few cells for a
// clock's second or a cursor's blink.

#include <array>
#include <cstdint>
#include <vector>

#include "console/pixels/pixels.hpp"
#include "console/screen.hpp"

namespace radioexamen::console::window {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  bool operator==(const PixelRect&) const = default;
};

// What a frame showed, kept to compare the next one with.
struct Shown {
  DisplayMode mode = DisplayMode::text;
  std::array<std::uint8_t, screen_memory_bytes> memory{};
  Cursor cursor;
  pixels::Phase phase;
};

Shown shown_of(const Screen& screen, pixels::Phase phase);

// The parts of the page, in page pixels, where `screen` in `phase` differs
// from `before`. In text mode whole cells: changed characters or attributes,
// blinking cells when the blink phase turns, the cursor's cell where it was
// and where it is when it moves, changes shape or blinks; one rectangle for
// each run of rows whose changed cells span the same columns. The graphics
// page gives the one rectangle around its changed bytes; a change of mode,
// the whole page.
std::vector<PixelRect> changed_areas(const Shown& before, const Screen& screen,
                                     pixels::Phase phase);

// The text cells an area of page pixels covers.
pixels::CellArea cells_of(PixelRect page_area);

// A 32-bit pixel with 8-bit channels at these shifts, `opaque` or-ed in
// (the alpha channel's bits, if the format has one).
struct PixelFormat {
  int r_shift = 16, g_shift = 8, b_shift = 0;
  std::uint32_t opaque = 0;
};

// The page laid on a window of width x height pixels.
class Layout {
 public:
  Layout() = default;
  Layout(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  // The whole factor k of 640 x 480 (1 in a smaller window).
  int scale() const { return scale_; }
  // Where the picture is, centred; black around it.
  PixelRect picture() const { return picture_; }
  PixelRect whole() const { return {0, 0, width_, height_}; }
  // The window's pixels that show something of the page's `page_area`.
  PixelRect window_area(PixelRect page_area) const;
  // Paints `area` of the window (`pixels`, rows `pitch_bytes` apart): the
  // page, each channel raised by `brighten` (at most to full), and black
  // around it.
  void paint(const pixels::RgbImage& page, PixelRect area, int brighten, PixelFormat format,
             std::uint32_t* pixels, int pitch_bytes) const;

 private:
  // One window column or row: the two page columns or rows it blends, and
  // the second one's weight in 256ths.
  struct Tap {
    int first = 0, second = 0;
    int weight = 0;
  };
  static std::vector<Tap> taps(int shown, int repeated, int repeat);

  int width_ = 0, height_ = 0;
  int scale_ = 1;
  PixelRect picture_;
  std::vector<Tap> columns_, rows_;
  bool whole_across_ = true;  // no column blends two page columns
};

}  // namespace radioexamen::console::window
