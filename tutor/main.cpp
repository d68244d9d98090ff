// tutor: the theory tutor of the licence examination.
#include "console/app/app.hpp"
#include "tutor/tutor.hpp"

int main(int argc, char** argv) {
  using namespace radioexamen;
  return console::app::run(argc, argv, "tutor", "TEORIA", [](console::Console& c) {
    tutor::Tutor tutor(c);
    return console::run_program(c, {&tutor, &tutor::Tutor::start});
  });
}
