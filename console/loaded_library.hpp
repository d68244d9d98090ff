#pragma once
// Shared libraries that front ends load when they first need them (SDL for
// sound and the window, libchafa for sixel images), so that a program starts
// with none of their trees of libraries. A library once loaded is kept for
// the rest of the process.

#include <dlfcn.h>

namespace radioexamen::console {

// The library by its soname, or nullptr when it cannot be loaded.
inline void* load_library(const char* soname) {
  return dlopen(soname, RTLD_NOW | RTLD_LOCAL);
}

// Points `function` at `name` in `library`; false when it has no such symbol.
template <typename F>
bool bind_function(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(dlsym(library, name));
  return function != nullptr;
}

}  // namespace radioexamen::console
