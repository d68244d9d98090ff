// quiz_answer LINE1 LINE2: prints the Q code whose quiz phrase shows these two
// lines (UTF-8, as a terminal shows rows 11 and 12 from column 48), read from
// the tutor's own phrase table; exits 1 if no phrase does.
#include <iostream>
#include <string>

#include "console/cp437.hpp"
#include "tutor/quiz.hpp"

int main(int argc, char** argv) {
  using namespace radioexamen;
  if (argc != 3) {
    std::cerr << "usage: quiz_answer LINE1 LINE2\n";
    return 2;
  }
  for (int q = 1; q <= tutor::quiz::phrase_count; ++q) {
    const auto& phrase = tutor::quiz::phrase_table[static_cast<std::size_t>(q - 1)];
    if (console::cp437_to_utf8(phrase.line_1) == argv[1] &&
        console::cp437_to_utf8(phrase.line_2) == argv[2]) {
      std::cout << tutor::quiz::answer_prefix(q) << phrase.answer << "\n";
      return 0;
    }
  }
  return 1;
}
