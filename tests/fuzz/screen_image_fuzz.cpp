// The screen image loader on any file: it fails only with the numbers the
// programs' handlers know, copies exactly the bytes the header gives (as
// many as there are, at most the screen memory), and leaves no file open.

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "console/errors.hpp"
#include "console/screen.hpp"
#include "console/screen_image.hpp"
#include "fuzz_target.hpp"

using namespace radioexamen::console;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One in-memory file for the whole run, rewritten for each input.
  static const int file = ::memfd_create("screen-image", MFD_CLOEXEC);
  FUZZ_CHECK(file >= 0);
  FUZZ_CHECK(::ftruncate(file, 0) == 0);
  FUZZ_CHECK(::pwrite(file, data, size, 0) == static_cast<ssize_t>(size));
  const std::string path = "/proc/self/fd/" + std::to_string(file);

  Screen screen;
  screen.memory.fill(0xA5);
  int number = 0;
  try {
    load_screen_image_file(screen, path);
  } catch (const ConsoleError& e) {
    number = e.number();
  }
  if (size < screen_image_header_bytes) {
    FUZZ_CHECK(number == error::bad_file_length);
    FUZZ_CHECK(std::all_of(screen.memory.begin(), screen.memory.end(),
                           [](std::uint8_t b) { return b == 0xA5; }));
    return 0;
  }
  const std::size_t length = data[5] | (data[6] << 8);
  const std::size_t held = size - screen_image_header_bytes;
  FUZZ_CHECK(number == (held < length ? error::bad_file_length : 0));
  const std::size_t copied = std::min({length, held, screen_memory_bytes});
  FUZZ_CHECK(std::equal(screen.memory.begin(), screen.memory.begin() + copied,
                        data + screen_image_header_bytes));
  FUZZ_CHECK(std::all_of(screen.memory.begin() + copied, screen.memory.end(),
                         [](std::uint8_t b) { return b == 0xA5; }));
  return 0;
}
