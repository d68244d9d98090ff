#include <cstdio>
#include <cstdlib>

#include "fuzz_target.hpp"

void fuzz_failure(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}
