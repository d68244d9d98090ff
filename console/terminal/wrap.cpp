#include "console/terminal/wrap.hpp"

#include <algorithm>

namespace radioexamen::console::terminal {

namespace {

bool starts_character(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

std::size_t characters(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), starts_character));
}

// The bytes of the first `n` characters of `text`.
std::size_t prefix_bytes(std::string_view text, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t seen = 0; i < text.size(); ++i) {
    if (starts_character(text[i]) && seen++ == n) break;
  }
  return i;
}

}  // namespace

std::vector<std::string> wrap_words(std::string_view text, int columns) {
  const std::size_t width = static_cast<std::size_t>(std::max(columns, 1));
  std::vector<std::string> lines;
  std::string line;
  std::size_t line_width = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == ' ') {
      ++pos;
      continue;
    }
    const std::size_t end = std::min(text.find(' ', pos), text.size());
    std::string_view word = text.substr(pos, end - pos);
    pos = end;
    std::size_t word_width = characters(word);
    if (line_width > 0 && line_width + 1 + word_width > width) {
      lines.push_back(line);
      line.clear();
      line_width = 0;
    }
    while (word_width > width) {
      const std::size_t cut = prefix_bytes(word, width - line_width);
      line.append(word.substr(0, cut));
      lines.push_back(line);
      line.clear();
      line_width = 0;
      word.remove_prefix(cut);
      word_width = characters(word);
    }
    if (word.empty()) continue;
    if (line_width > 0) {
      line += ' ';
      ++line_width;
    }
    line.append(word);
    line_width += word_width;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace radioexamen::console::terminal
