#include "console/terminal/graphics_view.hpp"

#include <zlib.h>

#ifdef RADIOEXAMEN_HAVE_CHAFA
#include <chafa.h>

#include "console/loaded_library.hpp"
#endif

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "console/cp437.hpp"

namespace radioexamen::console::terminal {

namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

#ifdef RADIOEXAMEN_HAVE_CHAFA
// The libchafa functions the sixel image uses. The library (and GLib under
// it) is loaded the first time a sixel image is drawn, not when a program
// starts: most terminals never need it.
#define RADIOEXAMEN_CHAFA_FUNCTIONS(X)     \
  X(chafa_term_db_get_default)             \
  X(chafa_term_db_get_fallback_info)       \
  X(chafa_canvas_config_new)               \
  X(chafa_canvas_config_set_pixel_mode)    \
  X(chafa_canvas_config_set_geometry)      \
  X(chafa_canvas_config_set_cell_geometry) \
  X(chafa_canvas_new)                      \
  X(chafa_canvas_draw_all_pixels)          \
  X(chafa_canvas_print)                    \
  X(chafa_canvas_unref)                    \
  X(chafa_canvas_config_unref)             \
  X(chafa_term_info_unref)                 \
  X(g_string_free)

struct Chafa {
  static constexpr const char* soname = "libchafa.so.0";
  RADIOEXAMEN_LIBRARY_FUNCTIONS(RADIOEXAMEN_CHAFA_FUNCTIONS)
};

// The page as 8-bit RGBA, white where a bit is set.
std::vector<std::uint8_t> page_rgba(const Screen& screen) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(graphics_width * graphics_height * 4),
                                   0xFF);
  std::size_t at = 0;
  for (int y = 0; y < graphics_height; ++y)
    for (int x = 0; x < graphics_width; ++x, at += 4)
      if (!screen.pixel(x, y)) pixels[at] = pixels[at + 1] = pixels[at + 2] = 0x00;
  return pixels;
}
#endif

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool is_kitty_like(const TerminalHints& h) {
  return !h.kitty_window_id.empty() || h.term == "xterm-kitty" || h.term == "xterm-ghostty" ||
         h.term_program == "ghostty";
}

bool is_sixel_terminal(const TerminalHints& h) {
  return h.term_program == "WezTerm" || starts_with(h.term, "foot") ||
         starts_with(h.term, "mlterm");
}

// tmux and screen pass neither images nor, reliably, the newer symbols on.
bool in_multiplexer(const TerminalHints& h) {
  return !h.tmux.empty() || starts_with(h.term, "screen") || starts_with(h.term, "tmux");
}

void append_u32(std::vector<std::uint8_t>& bytes, std::uint32_t n) {
  for (int shift = 24; shift >= 0; shift -= 8)
    bytes.push_back(static_cast<std::uint8_t>(n >> shift));
}

// A PNG chunk: its length, its type, its data and the CRC of type and data.
void append_png_chunk(std::vector<std::uint8_t>& png, const char (&type)[5],
                      const std::vector<std::uint8_t>& data) {
  append_u32(png, static_cast<std::uint32_t>(data.size()));
  const std::size_t typed = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  append_u32(png, static_cast<std::uint32_t>(
                      crc32(0, png.data() + typed, static_cast<uInt>(png.size() - typed))));
}

// The page as a PNG of one bit a pixel on a palette of black and white: its
// rows are the screen memory's own (bit 7 the leftmost pixel), each after
// filter byte 0: 16 KB to deflate where 8-bit RGB would be 384 KB.
std::vector<std::uint8_t> page_png(const Screen& screen) {
  std::vector<std::uint8_t> rows;
  rows.reserve(graphics_height * (1 + graphics_bytes_per_line));
  for (int y = 0; y < graphics_height; ++y) {
    rows.push_back(0);
    const auto line = screen.memory.begin() + static_cast<std::ptrdiff_t>(graphics_line_offset(y));
    rows.insert(rows.end(), line, line + graphics_bytes_per_line);
  }
  // What a page repeats is nearly all runs of one byte (blank stretches,
  // long lines): deflate looking for runs alone packs it within 3 % of its
  // best, some fifty times faster.
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK) return {};
  std::vector<std::uint8_t> packed(deflateBound(&stream, static_cast<uLong>(rows.size())));
  stream.next_in = rows.data();
  stream.avail_in = static_cast<uInt>(rows.size());
  stream.next_out = packed.data();
  stream.avail_out = static_cast<uInt>(packed.size());
  const bool packed_all = deflate(&stream, Z_FINISH) == Z_STREAM_END;
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  if (!packed_all) return {};

  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  append_u32(header, graphics_width);
  append_u32(header, graphics_height);
  // One bit a pixel, palette colours; deflate, a filter per row, no interlace.
  header.insert(header.end(), {1, 3, 0, 0, 0});
  append_png_chunk(png, "IHDR", header);
  append_png_chunk(png, "PLTE", {0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF});  // bit clear, bit set
  append_png_chunk(png, "IDAT", packed);
  append_png_chunk(png, "IEND", {});
  return png;
}

std::string base64(const std::vector<std::uint8_t>& bytes) {
  static constexpr char digits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const unsigned a = bytes[i];
    const unsigned b = i + 1 < bytes.size() ? bytes[i + 1] : 0;
    const unsigned c = i + 2 < bytes.size() ? bytes[i + 2] : 0;
    const unsigned n = a << 16 | b << 8 | c;
    out.push_back(digits[n >> 18 & 63]);
    out.push_back(digits[n >> 12 & 63]);
    out.push_back(i + 1 < bytes.size() ? digits[n >> 6 & 63] : '=');
    out.push_back(i + 2 < bytes.size() ? digits[n & 63] : '=');
  }
  return out;
}

constexpr std::size_t kitty_chunk = 4096;

}  // namespace

namespace {

constexpr std::string_view view_names[] = {"kitty", "sixel", "sextants", "quadrants", "braille"};

bool names_a_view(std::string_view value) {
  return std::find(std::begin(view_names), std::end(view_names), value) != std::end(view_names);
}

}  // namespace

TerminalHints terminal_hints_from_environment() {
  std::string forced = environment("RADIOEXAMEN_GRAPHICS");
  // An unknown value forces nothing: it must not turn off the checks of an
  // automatic choice (the cells' size in pixels for sixels).
  if (!names_a_view(forced)) forced.clear();
  return {environment("TERM"), environment("TERM_PROGRAM"), environment("KITTY_WINDOW_ID"),
          environment("TMUX"), forced};
}

std::string graphics_setting_warning(std::string_view value) {
  if (value.empty() || names_a_view(value)) return {};
  return "RADIOEXAMEN_GRAPHICS: valor desconocido \"" + escape_controls(value) +
         "\" (se admiten kitty, sixel, sextants, quadrants y braille); se ignora";
}

GraphicsView choose_graphics_view(const TerminalHints& h) {
  if (h.forced == "kitty") return GraphicsView::kitty;
  if (h.forced == "sixel") return GraphicsView::sixel;
  if (h.forced == "sextants") return GraphicsView::sextants;
  if (h.forced == "quadrants") return GraphicsView::quadrants;
  if (h.forced == "braille") return GraphicsView::braille;
  if (in_multiplexer(h)) return GraphicsView::braille;
  if (is_kitty_like(h)) return GraphicsView::kitty;
  if (is_sixel_terminal(h)) return GraphicsView::sixel;
  return GraphicsView::braille;
}

bool is_image(GraphicsView view) {
  return view == GraphicsView::sixel || view == GraphicsView::kitty;
}

CellSymbols cell_symbols_of(GraphicsView view) {
  switch (view) {
    case GraphicsView::sextants:
      return CellSymbols::sextants;
    case GraphicsView::quadrants:
      return CellSymbols::quadrants;
    case GraphicsView::braille:
      return CellSymbols::braille;
    case GraphicsView::sixel:
    case GraphicsView::kitty:
      break;
  }
  return CellSymbols::blank;
}

GraphicsView symbols_for_images_of(const TerminalHints& h) {
  if (!in_multiplexer(h) && (is_kitty_like(h) || is_sixel_terminal(h)))
    return GraphicsView::sextants;
  return GraphicsView::braille;
}

std::string kitty_page_image(const Screen& screen, int columns, int rows) {
  const std::vector<std::uint8_t> png = page_png(screen);
  if (png.empty()) return {};
  const std::string data = base64(png);

  std::string out = kitty_delete_page_image();
  for (std::size_t at = 0; at < data.size(); at += kitty_chunk) {
    const bool last = at + kitty_chunk >= data.size();
    out += "\x1b_G";
    if (at == 0)
      out +=
          "a=T,f=100,c=" + std::to_string(columns) + ",r=" + std::to_string(rows) + ",i=1,q=2,C=1,";
    out += last ? "m=0;" : "m=1;";
    out.append(data, at, kitty_chunk);
    out += "\x1b\\";
  }
  return out;
}

std::string kitty_delete_page_image() {
  return "\x1b_Ga=d,d=I,i=1,q=2\x1b\\";
}

bool sixel_available() {
#ifdef RADIOEXAMEN_HAVE_CHAFA
  return loaded_library<Chafa>() != nullptr;
#else
  return false;
#endif
}

std::string sixel_page_image(const Screen& screen, int columns, int rows, int cell_width,
                             int cell_height) {
#ifndef RADIOEXAMEN_HAVE_CHAFA
  (void)screen, (void)columns, (void)rows, (void)cell_width, (void)cell_height;
  return {};
#else
  const Chafa* chafa = loaded_library<Chafa>();
  if (chafa == nullptr) return {};
  const std::vector<std::uint8_t> rgba = page_rgba(screen);
  ChafaTermDb* database = chafa->chafa_term_db_get_default();
  // The fallback knows every sequence chafa can emit, sixels among them.
  ChafaTermInfo* info = chafa->chafa_term_db_get_fallback_info(database);
  ChafaCanvasConfig* config = chafa->chafa_canvas_config_new();
  chafa->chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SIXELS);
  chafa->chafa_canvas_config_set_geometry(config, columns, rows);
  chafa->chafa_canvas_config_set_cell_geometry(config, cell_width, cell_height);
  ChafaCanvas* canvas = chafa->chafa_canvas_new(config);
  chafa->chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(),
                                      graphics_width, graphics_height, graphics_width * 4);
  GString* printed = chafa->chafa_canvas_print(canvas, info);
  std::string out(printed->str, printed->len);
  // Parenthesised: newer GLib also defines g_string_free as a macro.
  (chafa->g_string_free)(printed, TRUE);
  chafa->chafa_canvas_unref(canvas);
  chafa->chafa_canvas_config_unref(config);
  chafa->chafa_term_info_unref(info);
  return out;
#endif
}

}  // namespace radioexamen::console::terminal
