#pragma once
// Small helpers shared by the console's tests.

#include <deque>
#include <functional>

#include "console/errors.hpp"
#include "console/point.hpp"

namespace radioexamen::console::testing {

// The number of the ConsoleError that `operation` raises, or 0 when it raises none.
inline int error_of(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const ConsoleError& e) {
    return e.number();
  }
  return 0;
}

// A test's trap handlers and continuations: each body is kept here, in an
// object that outlives the run, and the point made for it is bound to it as a
// program's member points are bound to the program.
class TestPoints {
 public:
  Point operator()(std::function<void()> body) {
    return Point(&bodies_.emplace_back(Body{std::move(body)}), &Body::run);
  }

 private:
  struct Body {
    std::function<void()> body;
    void run() { body(); }
  };
  std::deque<Body> bodies_;  // never moves what it holds
};

}  // namespace radioexamen::console::testing
