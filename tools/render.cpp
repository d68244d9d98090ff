/*
 * Turns the bytes of a saved screen image into rows of text, rows of colours or an RGB picture,
 * and writes such a picture as a PNG. Data passes from the file reader, which strips the header,
 * to the text or picture functions, and a picture goes on to the PNG writer. No state is kept
 * between calls: the span's size alone tells the two kinds of page apart.
 */
#include "tools/render.hpp"

#include <png.h>

#include <stdexcept>

#include "console/cp437.hpp"
#include "console/pixels/pixels.hpp"
#include "console/screen.hpp"
#include "console/screen_image.hpp"
#include "tools/page_source.hpp"

namespace radioexamen::tools {

namespace {

using console::screen_columns;
using console::screen_rows;

void require_text_page(std::span<const std::uint8_t> page) {
  if (page.size() != console::text_page_bytes)
    throw std::runtime_error("not a text page (" + std::to_string(page.size()) + " bytes)");
}

}  // namespace

std::vector<std::uint8_t> read_screen_image_data(const std::filesystem::path& path) {
  const std::string bytes = read_file_bytes(path);
  const std::string name = path.string();
  if (bytes.size() < console::screen_image_header_bytes)
    throw std::runtime_error(name + ": shorter than a screen image's 7-byte header");
  // The length is little-endian: bytes A0 0F give 0x0FA0, 4000. The casts to unsigned keep a byte
  // such as A0 from being sign-extended where char is signed.
  const std::size_t length = static_cast<std::uint8_t>(bytes[5]) |
                             static_cast<std::size_t>(static_cast<std::uint8_t>(bytes[6])) << 8;
  // The subtraction cannot wrap, because shorter files were rejected above. Bytes beyond the
  // stated length are accepted and left out of the result.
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
  RgbImage image;
  if (is_graphics_page(data)) {
    console::pixels::draw_graphics_page(data, image);
  } else {
    // Data of any size but the two page sizes ends here with an exception.
    require_text_page(data);
    console::pixels::draw_text_page(data, true, image);
  }
  return image;
}

void write_png(const RgbImage& image, const std::filesystem::path& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  // A row stride of 0 tells libpng that the rows are tightly packed.
  if (!png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr)) {
    const std::string message = png.message;
    png_image_free(&png);
    throw std::runtime_error(path.string() + ": cannot write the PNG (" + message + ")");
  }
}

}  // namespace radioexamen::tools
