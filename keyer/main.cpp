// keyer: the Morse sending trainer of the licence examination.
#include "console/app/app.hpp"
#include "keyer/keyer.hpp"

int main(int argc, char** argv) {
  using namespace radioexamen;
  return console::app::run(argc, argv, "keyer", "TRANSMIS", [](console::Console& c) {
    keyer::Keyer keyer(c);
    return console::run_program(c, {&keyer, &keyer::Keyer::start_keyer});
  });
}
