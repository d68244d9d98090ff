#pragma once
// The program runner: runs a program as a loop that dispatches on its next
// point, so that continuing with another screen never deepens the stack.
//
// A step that "continues with" another point, and a trap handler that
// "returns to a point", throw a Continuation; the runner catches it at the
// bottom of the stack and calls the point. Points are members of the program
// bound to its object, their arguments copied in (point.hpp): nothing a point
// uses lives in the frames the throw unwinds.
//
// A ConsoleError goes to the console's error handler; a second one while that
// handler's work is running ends the program after showing its number.

#include <optional>
#include <utility>

#include "console/console.hpp"
#include "console/point.hpp"

namespace radioexamen::console {

struct Continuation {
  Point next;
};

[[noreturn]] inline void continue_with(Point next) {
  throw Continuation{std::move(next)};
}

template <class Program, class... Params, class... Args>
[[noreturn]] void continue_with(Program* program, void (Program::*member)(Params...),
                                Args&&... args) {
  continue_with(Point(program, member, std::forward<Args>(args)...));
}

struct RunResult {
  // The error number that ended the program, when a second error did.
  std::optional<int> fatal_error;
  // The error whose handling ended it (the missing-disk notice, the keyer's
  // quiet end).
  std::optional<int> ended_by_error;
};

// Runs from `start` until a point returns or the program ends.
RunResult run_program(Console& console, Point start);

}  // namespace radioexamen::console
