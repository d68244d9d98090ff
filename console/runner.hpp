#pragma once
// The program runner: runs a program as a loop that dispatches on its next
// point, so that continuing with another screen never deepens the stack.
//
// A point is any callable. A step that "continues with" another point, and a
// trap handler that "returns to a point", throw a Continuation; the runner
// catches it at the bottom of the stack and calls the point. A ConsoleError
// goes to the program's error handler (install_error_handler); a second one
// while the handler is running ends the program after showing its number.

#include <functional>
#include <optional>

#include "console/console.hpp"

namespace radioexamen::console {

using Point = std::function<void()>;

struct Continuation {
  Point next;
};

[[noreturn]] inline void continue_with(Point next) { throw Continuation{std::move(next)}; }

struct RunResult {
  // The error number that ended the program, when a second error did.
  std::optional<int> fatal_error;
};

// Runs from `start` until a point returns or the program ends.
RunResult run_program(Console& console, Point start);

}  // namespace radioexamen::console
