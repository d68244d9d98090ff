#pragma once
// Small helpers shared by the console's tests.

#include <functional>

#include "console/errors.hpp"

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

}  // namespace radioexamen::console::testing
