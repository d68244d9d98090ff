// pane_cells ROW COLUMN LENGTH: reads a `tmux capture-pane -p -e` capture on
// stdin and prints the text of the given cells (rows and columns from 1), then
// their colours as CGA numbers "foreground/background" (the CGA colour that
// the terminal front end sends for each colour it reads back), or "mixed"
// when the cells differ.

#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "console/cp437.hpp"
#include "console/terminal/colours.hpp"

using namespace radioexamen::console;
using namespace radioexamen::console::terminal;

namespace {

struct Style {
  std::string foreground = "default";
  std::string background = "default";
  bool bold = false;
  std::string text() const {
    std::string fg = foreground;
    // Eight-colour terminals show bright foregrounds as bold.
    if (bold && fg.size() <= 1 && !fg.empty() && fg[0] >= '0' && fg[0] <= '7')
      fg = std::to_string(std::stoi(fg) + 8);
    return fg + "/" + background;
  }
};

std::string cga_of(ColourDepth depth, int number) {
  for (int cga = 0; cga < 16; ++cga)
    if (terminal_colour(cga, depth).number == number) return std::to_string(cga);
  return "?" + std::to_string(number);
}

void apply_sgr(const std::string& parameters, Style& style) {
  std::vector<int> p;
  std::stringstream in(parameters);
  std::string item;
  while (std::getline(in, item, ';'))
    p.push_back(item.empty() ? 0 : std::atoi(item.c_str()));
  if (p.empty()) p.push_back(0);
  for (std::size_t i = 0; i < p.size(); ++i) {
    const int v = p[i];
    if (v == 0) {
      style = Style{};
    } else if (v == 1) {
      style.bold = true;
    } else if (v == 22) {
      style.bold = false;
    } else if ((v == 38 || v == 48) && i + 1 < p.size()) {
      std::string colour;
      if (p[i + 1] == 5 && i + 2 < p.size()) {
        colour = cga_of(ColourDepth::indexed256, p[i + 2]);
        i += 2;
      } else if (p[i + 1] == 2 && i + 4 < p.size()) {
        colour = cga_of(ColourDepth::direct, (p[i + 2] << 16) | (p[i + 3] << 8) | p[i + 4]);
        i += 4;
      }
      (v == 38 ? style.foreground : style.background) = colour;
    } else if (v >= 30 && v <= 37) {
      style.foreground = cga_of(ColourDepth::sixteen, v - 30);
    } else if (v >= 90 && v <= 97) {
      style.foreground = cga_of(ColourDepth::sixteen, v - 90 + 8);
    } else if (v >= 40 && v <= 47) {
      style.background = cga_of(ColourDepth::sixteen, v - 40);
    } else if (v == 39) {
      style.foreground = "default";
    } else if (v == 49) {
      style.background = "default";
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: pane_cells ROW COLUMN LENGTH < capture\n";
    return 2;
  }
  const int row = std::atoi(argv[1]), column = std::atoi(argv[2]), length = std::atoi(argv[3]);
  // capture-pane sends each colour change once: a row starts in the colours
  // the row above ended in.
  Style style;
  std::string line;
  for (int r = 1; r < row; ++r) {
    if (!std::getline(std::cin, line)) line.clear();
    for (std::size_t pos = 0; (pos = line.find("\033[", pos)) != std::string::npos;) {
      const std::size_t end = line.find_first_of("ABCDEFGHJKSTfmhl", pos + 2);
      if (end == std::string::npos) break;
      if (line[end] == 'm') apply_sgr(line.substr(pos + 2, end - pos - 2), style);
      pos = end + 1;
    }
  }
  if (!std::getline(std::cin, line)) line.clear();

  std::string text;
  std::optional<std::string> styles;
  bool mixed = false;
  int c = 1;
  for (std::size_t pos = 0; pos < line.size() && c < column + length;) {
    if (line[pos] == '\033' && pos + 1 < line.size() && line[pos + 1] == '[') {
      const std::size_t end = line.find_first_of("ABCDEFGHJKSTfmhl", pos + 2);
      if (end == std::string::npos) break;
      if (line[end] == 'm') apply_sgr(line.substr(pos + 2, end - pos - 2), style);
      pos = end + 1;
      continue;
    }
    const std::size_t start = pos;
    if (!decode_utf8(line, pos)) ++pos;
    if (c >= column) {
      text += line.substr(start, pos - start);
      if (!styles)
        styles = style.text();
      else if (*styles != style.text())
        mixed = true;
    }
    ++c;
  }
  // capture-pane leaves out trailing blanks.
  for (; c < column + length; ++c)
    text += ' ';
  std::cout << text << "\n" << (mixed ? "mixed" : styles.value_or("default/default")) << "\n";
  return 0;
}
