// terminal_demo: a small console program for the terminal's end-to-end tests.
// It loads nothing; it shows the 16 colours, code-page-437 glyphs, a blinking
// word and the clock, echoes every key it reads, reports traps 11 and 14,
// and ends on "q" (end_program) or Ctrl+C. "A" aborts, to test the crash path;
// "E" writes to stderr, which must not reach the screen.

#include <cstdlib>
#include <iostream>
#include <string>

#include "console/console.hpp"
#include "console/cp437.hpp"
#include "console/runner.hpp"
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

}  // namespace

int main() {
  SystemClock clock;
  terminal::Terminal term(clock);
  ClockedToneOutput tones(clock);
  Console console(Platform{&clock, &term, &term, &tones}, DataRoot("."));
  run_program(console, [&console] {
    draw(console);
    for (int trap : {trap::up, trap::down}) {
      console.set_trap_handler(trap, [&console, trap] {
        console.set_colour(14, 0);
        console.place_cursor(12, 1);
        console.write_text("TRAMPA " + std::to_string(trap));
      });
      console.trap_on(trap);
    }
    console.hide_cursor();
    for (;;) {
      console.set_colour(7, 0);
      console.place_cursor(2, 70);
      console.write_text(console.clock_text());
      const Key key = console.poll_key();
      if (key.empty()) continue;
      if (key == 'q') console.end_program();
      if (key == 'A') std::abort();
      if (key == 'E') std::cerr << "MENSAJE EN STDERR" << std::endl;
      console.set_colour(7, 0);
      console.place_cursor(10, 8);
      console.write_text(key_text(key) + "     ");
      if (!key.is_extended() && key.code() >= 32) {
        console.place_cursor(11, 1);
        console.write_text("ULTIMA: " + Console::char_of(key.code()));
      }
    }
  });
  term.restore();
  std::cerr << "demo: fin" << std::endl;
  return 0;
}
