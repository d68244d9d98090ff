#include "console/runner.hpp"

#include <string>

namespace radioexamen::console {

RunResult run_program(Console& console, Point start) {
  // The report of an error that the handler could not take: its number on
  // the last row, left on the screen as the program ends.
  const auto show_fatal_error = [&console](int number) {
    try {
      console.begin_error_handling(number);
      if (console.screen().mode == DisplayMode::text) console.set_colour(7, 0);
      console.place_cursor(25, 1);
      console.write_text("Error " + std::to_string(number));
      console.flush_display();
    } catch (...) {
      // The screen could not take the report: the number is still returned.
    }
  };

  Point next = std::move(start);
  for (;;) {
    try {
      next();
      return {};
    } catch (Continuation& c) {
      next = std::move(c.next);
    } catch (const ConsoleError& e) {
      if (console.handling_error() || !console.has_error_handler()) {
        show_fatal_error(e.number());
        return {e.number(), std::nullopt};
      }
      console.begin_error_handling(e.number());
      next = Point(&console, &Console::handle_error);
    } catch (const ProgramEnd&) {
      if (console.handling_error()) return {std::nullopt, console.error_number()};
      return {};
    }
  }
}

}  // namespace radioexamen::console
