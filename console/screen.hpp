#pragma once
// The screen model: 16384 bytes of screen memory in the PC's own layout,
// shown either as the 80x25 colour text page or as the 640x200 one-bit
// graphics page, plus the cursor and the current colours.
//
// Text cell (row r, column c), both from 1, is byte (r-1)*160 + (c-1)*2
// (character, code page 437) followed by its attribute:
//   bit 7 blink | bits 6-4 background | bits 3-0 foreground
// Graphics scan line 2k lies at byte 80k, line 2k+1 at 8192 + 80k; bit 7 of
// a byte is its leftmost pixel.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace radioexamen::console {

inline constexpr int screen_rows = 25;
inline constexpr int screen_columns = 80;
inline constexpr std::size_t screen_memory_bytes = 16384;
inline constexpr std::size_t text_page_bytes = screen_rows * screen_columns * 2;  // 4000
inline constexpr int graphics_width = 640;
inline constexpr int graphics_height = 200;
inline constexpr std::size_t graphics_bytes_per_line = graphics_width / 8;
inline constexpr std::size_t graphics_odd_bank = 8192;

enum class DisplayMode { text, graphics };

// The 16 CGA colours, in palette order.
// clang-format off
enum Colour : int {
  black, blue, green, cyan, red, magenta, brown, light_grey,
  dark_grey, light_blue, light_green, light_cyan, light_red, light_magenta, yellow, white,
};
// clang-format on

struct Cursor {
  int row = 1;
  int column = 1;  // 81: the row is full, the next character wraps first
  bool visible = true;
  int first_line = 6;
  int last_line = 7;
  // The program chose the cursor's scan lines: until then a front end that
  // draws a cursor of the user's own (a terminal) keeps the user's shape.
  bool shape_set = false;
};

// The attribute rule: blink when foreground >= 16, background taken AND 7.
std::uint8_t make_attribute(int foreground, int background);

// Byte offset of a graphics pixel row.
std::size_t graphics_line_offset(int y);

class Screen {
 public:
  std::array<std::uint8_t, screen_memory_bytes> memory{};
  DisplayMode mode = DisplayMode::text;
  Cursor cursor;
  int foreground = 7;
  int background = 0;
  int border = 0;

  // Bumped by every change a display would show; displays compare it.
  std::uint64_t version = 0;
  void touch() { ++version; }

  std::uint8_t attribute() const { return make_attribute(foreground, background); }

  std::uint8_t character_at(int row, int column) const;
  std::uint8_t attribute_at(int row, int column) const;
  void put_cell(int row, int column, std::uint8_t character, std::uint8_t attribute);
  // The 80 characters of a text row, in code page 437.
  std::string row_text(int row) const;
  bool pixel(int x, int y) const;

  // The writing rules: fit rule, column 81, line end. `text` is code page 437.
  void write(std::string_view text);
  void line_end();
  // Blanks in the current attribute (graphics: all black), cursor to 1,1.
  void clear();
  // Switches the display; clears the memory the new mode shows.
  void enter_mode(DisplayMode new_mode);
  // Copies bytes to screen memory from byte 0; bytes past 16384 are dropped.
  void copy_to_memory(std::span<const std::uint8_t> bytes);

 private:
  void put_character(std::uint8_t character);
};

// " 700 ", " .5 ", "-3 ": sign position, digits, one trailing blank.
std::string number_text(float value);
// "09:05:03" for a time of day in whole seconds since midnight.
std::string clock_text_of(long seconds_since_midnight);

}  // namespace radioexamen::console
