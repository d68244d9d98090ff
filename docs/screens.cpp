// screens: the tutor's main menu as a person first sees it, run on the
// headless console and written as a screen image, for the README's picture.
// Usage: screens DATA_ROOT OUT.DN
#include <fstream>
#include <iostream>
#include <span>

#include "console/headless/headless.hpp"
#include "console/screen_image.hpp"
#include "tutor/tutor.hpp"

int main(int argc, char** argv) {
  using namespace radioexamen;
  if (argc != 3) {
    std::cerr << "usage: screens DATA_ROOT OUT.DN\n";
    return 1;
  }
  // Half past nine on the clock, the menu settled, no key pressed.
  console::headless::HeadlessConsole hc(argv[1], 9.5 * 3600.0);
  tutor::Tutor tutor(hc.console());
  hc.wait(0.5).snapshot();
  hc.run({&tutor, &tutor::Tutor::start});
  const auto& memory = hc.console().screen().memory;
  const auto image =
      console::encode_screen_image(std::span(memory.data(), console::text_page_bytes));
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(image.data()),
            static_cast<std::streamsize>(image.size()));
  if (!out) {
    std::cerr << "screens: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
