#pragma once
// Text the terminal front end writes itself (not the console's screen), laid
// out to fit a window of any width.

#include <string>
#include <string_view>
#include <vector>

namespace radioexamen::console::terminal {

// `text` (UTF-8, one column a character) in lines of at most `columns`
// characters, broken between words; a word longer than a line is cut.
std::vector<std::string> wrap_words(std::string_view text, int columns);

}  // namespace radioexamen::console::terminal
