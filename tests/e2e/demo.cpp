// terminal_demo: a small console program for the terminal's end-to-end tests.
// It loads nothing; it shows the 16 colours, code-page-437 glyphs, a blinking
// word and the clock, echoes every key it reads, reports traps 11 and 14,
// and ends on "q" (end_program) or Ctrl+C. "A" aborts, to test the crash path;
// "E" writes to stderr, which must not reach the screen; "g" shows a graphics
// page with a line of text on it until the next key; "c" shows the cursor at
// the end of a full row.

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "console/console.hpp"
#include "console/cp437.hpp"
#include "console/runner.hpp"
#include "console/screen_image.hpp"
#include "console/system.hpp"
#include "console/terminal/terminal.hpp"

using namespace radioexamen::console;
using namespace radioexamen::console::literals;

namespace {

std::string key_text(const Key& key) {
  if (key.is_extended()) return "EXT " + std::to_string(key.scan_code()) + " ";
  return "CHR " + std::to_string(key.code()) + " ";
}

void draw(Console& console) {
  console.set_colour(15, 1);
  console.clear_screen();
  console.write_text("DEMO DEL TERMINAL"_cp437);
  console.place_cursor(3, 1);
  for (int colour = 0; colour < 16; ++colour) {
    console.set_colour(colour, 0);
    console.write_text("##");
  }
  console.place_cursor(4, 1);
  for (int colour = 0; colour < 8; ++colour) {
    console.set_colour(15, colour);
    console.write_text("[]");
  }
  console.set_colour(7, 0);
  console.place_cursor(5, 1);
  std::string glyphs;
  for (int code = 1; code < 32; ++code)
    glyphs.push_back(static_cast<char>(code));
  glyphs += "\x7F\xB0\xB1\xB2\xC9\xCD\xBB\xA4\xA5";
  console.write_text(glyphs);
  console.set_colour(16 + 14, 1);
  console.place_cursor(6, 1);
  console.write_text("PARPADEO");
  console.set_colour(7, 0);
  console.place_cursor(10, 1);
  console.write_text("TECLA:");
}

// DEMO\MAPA.DN in the current directory: a graphics page whose top left
// 16x8 pixels are set, and a line along scan line 100.
void write_map_image() {
  std::array<std::uint8_t, screen_memory_bytes> page{};
  for (int y = 0; y < 8; ++y)
    for (int b = 0; b < 2; ++b)
      page[graphics_line_offset(y) + static_cast<std::size_t>(b)] = 0xFF;
  for (std::size_t b = 0; b < graphics_bytes_per_line; ++b)
    page[graphics_line_offset(100) + b] = 0xFF;
  std::filesystem::create_directories("DEMO");
  const auto bytes = encode_screen_image(page);
  std::ofstream("DEMO/MAPA.DN", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// The demo as a program: its points are members, as the kit's programs' are.
struct Demo {
  Console& console;

  void report_trap(int trap) {
    console.set_colour(14, 0);
    console.place_cursor(12, 1);
    console.write_text("TRAMPA " + std::to_string(trap));
  }

  void run() {
    draw(console);
    for (int trap : {trap::up, trap::down}) {
      console.set_trap_handler(trap, {this, &Demo::report_trap, trap});
      console.trap_on(trap);
    }
    console.hide_cursor();
    bool cursor_shown = false;
    for (;;) {
      console.set_colour(7, 0);
      console.place_cursor(2, 70);
      console.write_text(console.clock_text());
      if (cursor_shown) {
        // A full row: the cursor stands at column 81, shown on column 80.
        console.place_cursor(14, 79, true, 6, 7);
        console.write_text("ZZ");
      }
      const Key key = console.poll_key();
      if (key.empty()) continue;
      if (key == 'q') console.end_program();
      if (key == 'A') std::abort();
      if (key == 'E') std::cerr << "MENSAJE EN STDERR" << std::endl;
      if (key == 'c') cursor_shown = true;
      if (key == 'g') {
        console.enter_graphics_mode();
        console.load_screen_image("DEMO\\MAPA.DN");
        // Text on the graphics page, as the missing-disk notice writes it.
        console.place_cursor(21, 3);
        console.write_text("Pulse una tecla");
        console.wait_key();
        console.enter_text_mode();
        draw(console);
        continue;
      }
      console.set_colour(7, 0);
      console.place_cursor(10, 8);
      console.write_text(key_text(key) + "     ");
      if (!key.is_extended() && key.code() >= 32) {
        console.place_cursor(11, 1);
        console.write_text("ULTIMA: " + Console::char_of(key.code()));
      }
    }
  }
};

}  // namespace

int main() {
  write_map_image();
  SystemClock clock;
  std::optional<terminal::Terminal> maybe_term;
  try {
    maybe_term.emplace(clock);
  } catch (const std::exception& e) {
    std::cerr << "terminal_demo: " << e.what() << std::endl;
    return 1;
  }
  terminal::Terminal& term = *maybe_term;
  ClockedToneOutput tones(clock);
  Console console(Platform{&clock, &term, &term, &tones}, DataRoot("."));
  Demo demo{console};
  run_program(console, {&demo, &Demo::run});
  term.restore();
  std::cerr << "demo: fin" << std::endl;
  return 0;
}
