#include "console/screen.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "console/glyphs.hpp"

namespace radioexamen::console {

std::uint8_t make_attribute(int foreground, int background) {
  const int blink = foreground >= 16 ? 0x80 : 0;
  return static_cast<std::uint8_t>(blink | ((background & 7) << 4) | (foreground & 15));
}

std::size_t graphics_line_offset(int y) {
  return (y % 2 == 0 ? 0 : graphics_odd_bank) +
         static_cast<std::size_t>(y / 2) * graphics_bytes_per_line;
}

namespace {
std::size_t cell_offset(int row, int column) {
  return static_cast<std::size_t>(row - 1) * screen_columns * 2 +
         static_cast<std::size_t>(column - 1) * 2;
}
}  // namespace

std::uint8_t Screen::character_at(int row, int column) const {
  return memory[cell_offset(row, column)];
}

std::uint8_t Screen::attribute_at(int row, int column) const {
  return memory[cell_offset(row, column) + 1];
}

void Screen::put_cell(int row, int column, std::uint8_t character, std::uint8_t attribute) {
  const auto at = cell_offset(row, column);
  memory[at] = character;
  memory[at + 1] = attribute;
  touch();
}

std::string Screen::row_text(int row) const {
  std::string text(screen_columns, ' ');
  for (int c = 1; c <= screen_columns; ++c)
    text[c - 1] = static_cast<char>(character_at(row, c));
  return text;
}

bool Screen::pixel(int x, int y) const {
  const auto byte = memory[graphics_line_offset(y) + static_cast<std::size_t>(x / 8)];
  return (byte >> (7 - x % 8)) & 1;
}

void Screen::put_character(std::uint8_t character) {
  if (cursor.column > screen_columns) line_end();
  if (mode == DisplayMode::text) {
    const auto at = cell_offset(cursor.row, cursor.column);
    memory[at] = character;
    memory[at + 1] = attribute();
  } else {
    // 8x8 CGA shapes on the character grid, set pixels white on black.
    const auto& glyph = cga_glyphs_8x8[character];
    for (int line = 0; line < 8; ++line) {
      const int y = (cursor.row - 1) * 8 + line;
      memory[graphics_line_offset(y) + static_cast<std::size_t>(cursor.column - 1)] = glyph[line];
    }
  }
  ++cursor.column;
  touch();
}

void Screen::write(std::string_view text) {
  const int room = screen_columns + 1 - cursor.column;
  if (static_cast<int>(text.size()) > room && cursor.column != 1) line_end();
  for (char c : text)
    put_character(static_cast<std::uint8_t>(c));
}

void Screen::line_end() {
  // The programs never end a line on the last row; the cursor stays there.
  cursor.column = 1;
  if (cursor.row < screen_rows) ++cursor.row;
  touch();
}

void Screen::clear() {
  if (mode == DisplayMode::text) {
    const auto attr = attribute();
    for (std::size_t i = 0; i < text_page_bytes; i += 2) {
      memory[i] = ' ';
      memory[i + 1] = attr;
    }
  } else {
    std::fill(memory.begin(), memory.end(), 0);
  }
  cursor.row = 1;
  cursor.column = 1;
  touch();
}

void Screen::enter_mode(DisplayMode new_mode) {
  mode = new_mode;
  if (mode == DisplayMode::text) {
    for (std::size_t i = 0; i < text_page_bytes; i += 2) {
      memory[i] = ' ';
      memory[i + 1] = make_attribute(7, 0);
    }
  } else {
    std::fill(memory.begin(), memory.end(), 0);
  }
  cursor.row = 1;
  cursor.column = 1;
  touch();
}

void Screen::copy_to_memory(std::span<const std::uint8_t> bytes) {
  const auto n = std::min(bytes.size(), memory.size());
  std::copy_n(bytes.begin(), n, memory.begin());
  touch();
}

std::string number_text(float value) {
  const std::string sign = value < 0 ? "-" : " ";
  const double magnitude = std::fabs(static_cast<double>(value));
  if (magnitude == 0) return " 0 ";
  // Seven significant digits: mantissa d.dddddd and a decimal exponent.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6e", magnitude);
  std::string mantissa(buffer, 8);  // "d.dddddd"
  const int exponent = std::atoi(buffer + 9);
  std::string digits = mantissa.substr(0, 1) + mantissa.substr(2);
  while (digits.size() > 1 && digits.back() == '0')
    digits.pop_back();
  const int significant = static_cast<int>(digits.size());

  std::string body;
  if (exponent >= 0 && exponent < 7 && significant <= 7) {
    if (significant <= exponent + 1) {
      body = digits + std::string(exponent + 1 - significant, '0');
    } else {
      body = digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
    }
  } else if (exponent < 0 && -exponent - 1 + significant <= 7) {
    body = "." + std::string(-exponent - 1, '0') + digits;
  } else {
    body = digits.substr(0, 1);
    if (significant > 1) body += "." + digits.substr(1);
    char exp_text[16];
    std::snprintf(exp_text, sizeof exp_text, "E%c%02d", exponent < 0 ? '-' : '+',
                  std::abs(exponent));
    body += exp_text;
  }
  return sign + body + " ";
}

std::string clock_text_of(long seconds_since_midnight) {
  const long s = ((seconds_since_midnight % 86400) + 86400) % 86400;
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  return buffer;
}

}  // namespace radioexamen::console
