#include "tools/render.hpp"

#include <png.h>

#include <stdexcept>

#include "console/cp437.hpp"
#include "console/glyphs.hpp"
#include "console/palette.hpp"
#include "console/screen.hpp"
#include "console/screen_image.hpp"
#include "tools/page_source.hpp"

namespace radioexamen::tools {

namespace {

using console::screen_columns;
using console::screen_rows;

constexpr int image_width = 640;
constexpr int image_height = 400;
constexpr int glyph_height = 16;

void require_text_page(std::span<const std::uint8_t> page) {
  if (page.size() != console::text_page_bytes)
    throw std::runtime_error("not a text page (" + std::to_string(page.size()) + " bytes)");
}

void put_pixel(RgbImage& image, int x, int y, console::Rgb colour) {
  std::uint8_t* p = &image.pixels[(y * image.width + x) * 3];
  p[0] = colour.r;
  p[1] = colour.g;
  p[2] = colour.b;
}

}  // namespace

std::vector<std::uint8_t> read_screen_image_data(const std::filesystem::path& path) {
  const std::string bytes = read_file_bytes(path);
  const std::string name = path.string();
  if (bytes.size() < console::screen_image_header_bytes)
    throw std::runtime_error(name + ": shorter than a screen image's 7-byte header");
  const std::size_t length = static_cast<std::uint8_t>(bytes[5]) |
                             static_cast<std::size_t>(static_cast<std::uint8_t>(bytes[6])) << 8;
  if (bytes.size() - console::screen_image_header_bytes < length)
    throw std::runtime_error(name + ": the header says " + std::to_string(length) +
                             " bytes, the file holds " +
                             std::to_string(bytes.size() - console::screen_image_header_bytes));
  if (length != console::text_page_bytes && length != console::screen_memory_bytes)
    throw std::runtime_error(name + ": " + std::to_string(length) +
                             " bytes are neither a text page (4000) nor a graphics page (16384)");
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  return {data + console::screen_image_header_bytes,
          data + console::screen_image_header_bytes + length};
}

bool is_graphics_page(std::span<const std::uint8_t> data) {
  return data.size() == console::screen_memory_bytes;
}

std::string text_rows(std::span<const std::uint8_t> page) {
  require_text_page(page);
  return console::text_page_rows(page);
}

std::string colour_rows(std::span<const std::uint8_t> page) {
  require_text_page(page);
  return console::text_page_colour_rows(page);
}

RgbImage render_page(std::span<const std::uint8_t> data) {
  RgbImage image{image_width, image_height,
                 std::vector<std::uint8_t>(image_width * image_height * 3)};
  if (is_graphics_page(data)) {
    const console::Rgb white = console::cga_palette[console::white];
    const console::Rgb black = console::cga_palette[console::black];
    for (int y = 0; y < console::graphics_height; ++y) {
      const std::size_t line = console::graphics_line_offset(y);
      for (int x = 0; x < console::graphics_width; ++x) {
        const bool set = data[line + x / 8] & (0x80 >> (x % 8));
        put_pixel(image, x, 2 * y, set ? white : black);
        put_pixel(image, x, 2 * y + 1, set ? white : black);
      }
    }
    return image;
  }
  require_text_page(data);
  for (int row = 0; row < screen_rows; ++row)
    for (int column = 0; column < screen_columns; ++column) {
      const std::size_t at = (row * screen_columns + column) * 2;
      const auto& glyph = console::vga_glyphs_8x16[data[at]];
      const std::uint8_t attribute = data[at + 1];
      const console::Rgb foreground = console::cga_palette[attribute & 0x0F];
      const console::Rgb background = console::cga_palette[(attribute >> 4) & 0x07];
      for (int y = 0; y < glyph_height; ++y)
        for (int x = 0; x < 8; ++x)
          put_pixel(image, column * 8 + x, row * glyph_height + y,
                    glyph[y] & (0x80 >> x) ? foreground : background);
    }
  return image;
}

void write_png(const RgbImage& image, const std::filesystem::path& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr)) {
    const std::string message = png.message;
    png_image_free(&png);
    throw std::runtime_error(path.string() + ": cannot write the PNG (" + message + ")");
  }
}

}  // namespace radioexamen::tools
