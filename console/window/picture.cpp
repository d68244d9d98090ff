#include "console/window/picture.hpp"

#include <algorithm>

namespace radioexamen::console::window {

namespace {

using pixels::glyph_height;
using pixels::image_height;
using pixels::image_width;

constexpr int cell_width = 8;
constexpr int shown_height_per_width_3 = 480;  // 640 x 480 is 4:3

// Whether the frame draws the cursor (pixels::draw_screen's rule).
bool cursor_drawn(const Cursor& c, const pixels::Phase& phase) {
  return phase.cursor_visible && c.visible && c.first_line <= c.last_line;
}

int cursor_column(const Cursor& c) {
  return std::min(c.column, screen_columns);  // column 81 shows on 80
}

std::vector<PixelRect> changed_text(const Shown& before, const Screen& screen,
                                    pixels::Phase phase) {
  std::array<int, screen_rows> first;
  std::array<int, screen_rows> last;
  first.fill(screen_columns);
  last.fill(-1);
  const auto mark = [&](int row, int column) {
    first[static_cast<std::size_t>(row)] = std::min(first[static_cast<std::size_t>(row)], column);
    last[static_cast<std::size_t>(row)] = std::max(last[static_cast<std::size_t>(row)], column);
  };
  const bool blink_turned = before.phase.blink_visible != phase.blink_visible;
  for (int row = 0; row < screen_rows; ++row)
    for (int column = 0; column < screen_columns; ++column) {
      const auto at = static_cast<std::size_t>(row * screen_columns + column) * 2;
      if (screen.memory[at] != before.memory[at] ||
          screen.memory[at + 1] != before.memory[at + 1] ||
          (blink_turned && (screen.memory[at + 1] & 0x80) != 0))
        mark(row, column);
    }
  const Cursor& was = before.cursor;
  const Cursor& is = screen.cursor;
  const bool was_drawn = cursor_drawn(was, before.phase);
  const bool is_drawn = cursor_drawn(is, phase);
  const bool same_place = was.row == is.row && cursor_column(was) == cursor_column(is) &&
                          was.first_line == is.first_line && was.last_line == is.last_line;
  if (was_drawn != is_drawn || (is_drawn && !same_place)) {
    if (was_drawn) mark(was.row - 1, cursor_column(was) - 1);
    if (is_drawn) mark(is.row - 1, cursor_column(is) - 1);
  }

  std::vector<PixelRect> areas;
  for (int row = 0; row < screen_rows; ++row) {
    const auto r = static_cast<std::size_t>(row);
    if (last[r] < 0) continue;
    const PixelRect cells{first[r] * cell_width, row * glyph_height,
                          (last[r] - first[r] + 1) * cell_width, glyph_height};
    // A run of rows with the same columns (a block of blinking cells) is
    // one rectangle.
    if (!areas.empty() && areas.back().x == cells.x && areas.back().w == cells.w &&
        areas.back().y + areas.back().h == cells.y)
      areas.back().h += glyph_height;
    else
      areas.push_back(cells);
  }
  return areas;
}

std::vector<PixelRect> changed_graphics(const Shown& before, const Screen& screen) {
  int first_line = graphics_height, last_line = -1;
  int first_byte = static_cast<int>(graphics_bytes_per_line), last_byte = -1;
  for (int y = 0; y < graphics_height; ++y) {
    const std::size_t line = graphics_line_offset(y);
    for (int i = 0; i < static_cast<int>(graphics_bytes_per_line); ++i) {
      const std::size_t at = line + static_cast<std::size_t>(i);
      if (screen.memory[at] == before.memory[at]) continue;
      first_line = std::min(first_line, y);
      last_line = y;
      first_byte = std::min(first_byte, i);
      last_byte = std::max(last_byte, i);
    }
  }
  if (last_line < 0) return {};
  // Each of the page's lines is two rows of pixels.
  return {{first_byte * 8, first_line * 2, (last_byte - first_byte + 1) * 8,
           (last_line - first_line + 1) * 2}};
}

}  // namespace

Shown shown_of(const Screen& screen, pixels::Phase phase) {
  return {screen.mode, screen.memory, screen.cursor, phase};
}

std::vector<PixelRect> changed_areas(const Shown& before, const Screen& screen,
                                     pixels::Phase phase) {
  if (before.mode != screen.mode) return {{0, 0, image_width, image_height}};
  if (screen.mode == DisplayMode::graphics) return changed_graphics(before, screen);
  return changed_text(before, screen, phase);
}

pixels::CellArea cells_of(PixelRect page_area) {
  return {page_area.y / glyph_height, (page_area.y + page_area.h - 1) / glyph_height,
          page_area.x / cell_width, (page_area.x + page_area.w - 1) / cell_width};
}

// Window pixel i samples the repeated picture at (i + 1/2) * repeated /
// shown - 1/2, as a linear filter does: between two of its pixels, the
// second weighted by the fraction. Repeated pixel j is page pixel j / repeat.
std::vector<Layout::Tap> Layout::taps(int shown, int repeated, int repeat) {
  std::vector<Tap> out(static_cast<std::size_t>(std::max(shown, 0)));
  const std::int64_t denominator = 2 * static_cast<std::int64_t>(shown);
  for (int i = 0; i < shown; ++i) {
    const std::int64_t numerator =
        std::max<std::int64_t>(0, (2 * static_cast<std::int64_t>(i) + 1) * repeated - shown);
    int first = static_cast<int>(numerator / denominator);
    int weight =
        static_cast<int>(((numerator % denominator) * 256 + denominator / 2) / denominator);
    if (weight == 256) {
      ++first;
      weight = 0;
    }
    first = std::min(first, repeated - 1);
    const int second = std::min(first + 1, repeated - 1);
    Tap& tap = out[static_cast<std::size_t>(i)];
    tap.first = first / repeat;
    tap.second = second / repeat;
    tap.weight = tap.first == tap.second ? 0 : weight;
    if (tap.weight == 0) tap.second = tap.first;
  }
  return out;
}

Layout::Layout(int width, int height) : width_(std::max(width, 0)), height_(std::max(height, 0)) {
  scale_ = std::max(1, std::min(width_ / image_width, height_ / shown_height_per_width_3));
  picture_ = {0, 0, image_width * scale_, shown_height_per_width_3 * scale_};
  if (picture_.w > width_ || picture_.h > height_) {
    picture_.w = std::min(width_, height_ * 4 / 3);
    picture_.h = picture_.w * 3 / 4;
  }
  picture_.x = (width_ - picture_.w) / 2;
  picture_.y = (height_ - picture_.h) / 2;
  // Repeats down: the whole number that reaches the 4:3 height.
  const int repeat_down = (shown_height_per_width_3 * scale_ + image_height - 1) / image_height;
  columns_ = taps(picture_.w, image_width * scale_, scale_);
  whole_across_ =
      std::all_of(columns_.begin(), columns_.end(), [](const Tap& t) { return t.weight == 0; });
  rows_ = taps(picture_.h, image_height * repeat_down, repeat_down);
}

PixelRect Layout::window_area(PixelRect page_area) const {
  if (page_area.empty() || picture_.empty()) return {};
  const auto span = [](const std::vector<Tap>& taps, int from, int to, int offset) {
    // The taps are in order: the first that reaches `from`, the last that
    // starts at or before `to`.
    const auto begin = std::partition_point(taps.begin(), taps.end(),
                                            [&](const Tap& t) { return t.second < from; });
    const auto end =
        std::partition_point(begin, taps.end(), [&](const Tap& t) { return t.first <= to; });
    return std::pair<int, int>(offset + static_cast<int>(begin - taps.begin()),
                               static_cast<int>(end - begin));
  };
  const auto [x, w] = span(columns_, page_area.x, page_area.x + page_area.w - 1, picture_.x);
  const auto [y, h] = span(rows_, page_area.y, page_area.y + page_area.h - 1, picture_.y);
  return {x, y, w, h};
}

void Layout::paint(const pixels::RgbImage& page, PixelRect area, int brighten, PixelFormat format,
                   std::uint32_t* pixels, int pitch_bytes) const {
  const int x0 = std::max(area.x, 0), x1 = std::min(area.x + area.w, width_);
  const int y0 = std::max(area.y, 0), y1 = std::min(area.y + area.h, height_);
  if (x0 >= x1 || y0 >= y1) return;
  const auto pack = [&](int r, int g, int b) {
    return static_cast<std::uint32_t>(std::min(r + brighten, 255)) << format.r_shift |
           static_cast<std::uint32_t>(std::min(g + brighten, 255)) << format.g_shift |
           static_cast<std::uint32_t>(std::min(b + brighten, 255)) << format.b_shift |
           format.opaque;
  };
  const std::uint32_t black = format.opaque;
  const auto blend = [](int a, int b, int weight) {
    return (a * (256 - weight) + b * weight + 128) >> 8;
  };
  const auto row_at = [&](int y) {
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(pixels) +
                                            static_cast<std::ptrdiff_t>(y) * pitch_bytes);
  };
  // The picture's columns in the area, and the page columns they read.
  const int in0 = std::clamp(x0, picture_.x, picture_.x + picture_.w);
  const int in1 = std::clamp(x1, picture_.x, picture_.x + picture_.w);
  const int page0 = in0 < in1 ? columns_[static_cast<std::size_t>(in0 - picture_.x)].first : 0;
  const int page1 =
      in0 < in1 ? columns_[static_cast<std::size_t>(in1 - 1 - picture_.x)].second : -1;
  std::array<std::uint32_t, image_width> packed{};  // a page row, packed
  const Tap* above = nullptr;                       // the tap of the row painted last
  for (int y = y0; y < y1; ++y) {
    std::uint32_t* out = row_at(y);
    const int row = y - picture_.y;
    if (row < 0 || row >= picture_.h) {
      std::fill(out + x0, out + x1, black);
      above = nullptr;
      continue;
    }
    const Tap& down = rows_[static_cast<std::size_t>(row)];
    // A page row repeated: the row above again.
    if (above != nullptr && above->first == down.first && above->second == down.second &&
        above->weight == down.weight) {
      std::copy(row_at(y - 1) + x0, row_at(y - 1) + x1, out + x0);
      continue;
    }
    above = &down;
    std::fill(out + x0, out + in0, black);
    std::fill(out + in1, out + x1, black);
    if (whole_across_) {
      // Each page pixel repeated across: the page row, blended down, once.
      for (int c = page0; c <= page1; ++c) {
        const std::uint8_t* a = page.at(c, down.first);
        const std::uint8_t* b = page.at(c, down.second);
        packed[static_cast<std::size_t>(c)] =
            pack(blend(a[0], b[0], down.weight), blend(a[1], b[1], down.weight),
                 blend(a[2], b[2], down.weight));
      }
      for (int x = in0; x < in1; ++x)
        out[x] = packed[static_cast<std::size_t>(
            columns_[static_cast<std::size_t>(x - picture_.x)].first)];
      continue;
    }
    for (int x = in0; x < in1; ++x) {
      const Tap& across = columns_[static_cast<std::size_t>(x - picture_.x)];
      const std::uint8_t* a = page.at(across.first, down.first);
      const std::uint8_t* b = page.at(across.second, down.first);
      const std::uint8_t* c = page.at(across.first, down.second);
      const std::uint8_t* d = page.at(across.second, down.second);
      int channel[3];
      for (int i = 0; i < 3; ++i)
        channel[i] =
            blend(blend(a[i], b[i], across.weight), blend(c[i], d[i], across.weight), down.weight);
      out[x] = pack(channel[0], channel[1], channel[2]);
    }
  }
}

}  // namespace radioexamen::console::window
