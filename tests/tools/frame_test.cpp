// The two frames whose cells the programs rely on: the tutor's main menu
// (TEORIA\TINICIAL.DN) and the keyer's sending screen (TRANSMIS\PTRANS.DN).
// Each test loads the compiled frame into a screen, writes over it what the
// program writes, and checks that the screen still shows the frame.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>

#include "console/cp437.hpp"
#include "console/screen.hpp"
#include "tools/page_source.hpp"

namespace radioexamen::tools {
namespace {

using console::screen_columns;
using console::screen_rows;

// The console as the programs drive it: colours, cursor, writing.
class Console {
 public:
  explicit Console(const console::Screen& frame) : screen(frame) {}

  void colours(int foreground, int background) {
    screen.foreground = foreground;
    screen.background = background;
  }
  void foreground(int colour) { screen.foreground = colour; }
  void at(int row, int column) {
    screen.cursor.row = row;
    screen.cursor.column = column;
  }
  void text(std::string_view utf8) { screen.write(console::cp437_from_utf8(utf8)); }
  void line(std::string_view utf8) {
    text(utf8);
    screen.line_end();
  }
  void blanks(int count) { text(std::string(count, ' ')); }

  console::Screen screen;
};

console::Screen frame(std::string_view source) {
  const auto data =
      compile_source_file(std::string(RADIOEXAMEN_PAGE_DATA_DIR) + "/" + std::string(source));
  console::Screen screen;
  screen.copy_to_memory(data);
  return screen;
}

bool is_blank(std::uint8_t character) {
  return character == ' ' || character == 0 || character == 0xFF;
}

enum class Match {
  exact,    // character and attribute
  visible,  // what a person sees: a blank's foreground does not show
};

// The cells of the area that differ, one line each; "" when they agree.
std::string differences(const console::Screen& frame, const console::Screen& now, Match match,
                        int first_row = 1, int last_row = screen_rows, int first_column = 1,
                        int last_column = screen_columns) {
  std::ostringstream out;
  for (int row = first_row; row <= last_row; ++row)
    for (int column = first_column; column <= last_column; ++column) {
      const auto c1 = frame.character_at(row, column), c2 = now.character_at(row, column);
      const auto a1 = frame.attribute_at(row, column), a2 = now.attribute_at(row, column);
      bool same = c1 == c2 && a1 == a2;
      if (match == Match::visible && c1 == c2 && is_blank(c1)) same = (a1 & 0x70) == (a2 & 0x70);
      if (same) continue;
      char attributes[16];
      std::snprintf(attributes, sizeof attributes, "%02X %02X", a1, a2);
      out << "row " << row << " column " << column << ": frame \"" << console::cp437_glyph_utf8(c1)
          << "\" " << std::string_view(attributes).substr(0, 2) << ", now \""
          << console::cp437_glyph_utf8(c2) << "\" " << std::string_view(attributes).substr(3)
          << "\n";
    }
  return out.str();
}

// ---------------------------------------------------------------------------
// The main menu.

constexpr std::string_view entries[13] = {
    " CODIGO MORSE................... ", " CODIGO Q....................... ",
    " CODIGO DE DELETREO............. ", " SISTEMA R-S-T.................. ",
    " ABREVIATURAS EN TELEGRAFIA..... ", " TITULOS........................ ",
    " DISTRITOS...................... ", " CUADRO DE CORRESPONDENCIAS..... ",
    " PLAN DE BANDAS Y OTROS......... ", " LEGISLACION.................... ",
    " EXENCIONES..................... ", " NOCIONES DE RADIOELECTRICIDAD.. ",
    " SALIDA DEL PROGRAMA............ ",
};

class MainMenu : public ::testing::Test {
 protected:
  static void clear_information_panel(Console& console) {
    console.colours(7, 0);
    for (int row = 21; row >= 6; --row) {
      console.at(row, 48);
      console.blanks(29);
    }
  }

  // What the program repaints from `column` to column 39 of a menu row: the
  // entry and the frame's edge, row 20 inside the frame, the bottom edge.
  static std::string menu_cells(int row, int column) {
    if (row >= 7 && row <= 19) return std::string(entries[row - 7].substr(column - 5)) + " │";
    if (row == 20) return std::string(38 - column + 1, ' ') + "│";
    std::string edge;
    for (int c = column; c <= 38; ++c)
      edge += "─";
    return edge + "┘";
  }

  static void restore_menu_rows(Console& console, int top) {
    for (int row = top + 3; row >= top; --row) {
      const int column = row == top + 3 ? 29 : 28;
      console.at(row, column);
      console.colours(3, 1);
      console.text(menu_cells(row, column));
      console.colours(0, 0);
      console.blanks(1);
      console.colours(0, 7);
      console.line("      ");
    }
  }

  static void show_section_box(Console& console, int top) {
    clear_information_panel(console);
    console.at(top, 28);
    console.colours(0, 3);
    console.line("┌───────────────┐");
    console.at(top + 1, 28);
    console.colours(0, 3);
    console.text("│ ");
    console.colours(14, 1);
    console.text(" TABLA...... ");
    console.colours(0, 3);
    console.text(" │");
    console.foreground(0);
    console.line("█");
    console.at(top + 2, 28);
    console.colours(0, 3);
    console.text("└───────────────┘");
    console.foreground(0);
    console.line("█");
    console.at(top + 3, 29);
    console.colours(1, 0);
    console.text("▒▒▒▒▒▒▒▒▒▒▒");
    console.colours(0, 0);
    console.line("      ");
  }

  const console::Screen image_ = frame("TEORIA/TINICIAL.page");
};

TEST_F(MainMenu, EntriesStandWhereTheProgramRepaintsThem) {
  Console console(image_);
  for (int k = 1; k <= 13; ++k) {
    console.at(6 + k, 5);
    console.colours(15, 4);  // the highlight comes and goes
    console.text(entries[k - 1]);
    console.at(6 + k, 5);
    console.colours(3, 9);
    console.text(entries[k - 1]);
  }
  EXPECT_EQ(differences(image_, console.screen, Match::exact), "");
}

TEST_F(MainMenu, QuickAccessLettersFallOnTheirEntries) {
  const struct {
    char letter;
    int row, column;
  } letters[] = {{'M', 7, 13}, {'Q', 8, 13}, {'G', 9, 10}, {'R', 10, 14}, {'A', 11, 6},
                 {'T', 12, 6}, {'D', 13, 6}, {'C', 14, 6}, {'P', 15, 6},  {'L', 16, 6},
                 {'E', 17, 6}, {'N', 18, 6}, {'S', 19, 6}};
  for (const auto& l : letters)
    EXPECT_EQ(image_.character_at(l.row, l.column), l.letter) << "row " << l.row;
}

TEST_F(MainMenu, ClosingASectionBoxRestoresTheImage) {
  for (int top = 8; top <= 18; ++top) {
    SCOPED_TRACE("box top row " + std::to_string(top));
    Console console(image_);
    show_section_box(console, top);
    clear_information_panel(console);
    restore_menu_rows(console, top);
    EXPECT_EQ(differences(image_, console.screen, Match::exact), "");
  }
}

TEST_F(MainMenu, ClosingTheQCodeSubmenuRestoresTheImage) {
  Console console(image_);
  clear_information_panel(console);
  const std::pair<int, const char*> box[] = {{9, "┌───────────────┐"},
                                             {10, "│  TABLA......  │"},
                                             {11, "│  EJERCICIO..  │"},
                                             {12, "└───────────────┘"}};
  for (auto [row, text] : box) {
    console.at(row, 28);
    console.colours(0, 3);
    console.text(text);
    if (row > 9) {
      console.foreground(0);
      console.text("█");
    }
    console.screen.line_end();
  }
  console.at(13, 29);
  console.colours(1, 0);
  console.text("▒▒▒▒▒▒▒▒▒▒▒");
  console.colours(0, 0);
  console.line("      ");

  clear_information_panel(console);
  for (int row = 13; row >= 9; --row) {
    console.at(row, 28);
    console.colours(3, 1);
    console.text(row == 11 ? "AFIA.....  │" : ".........  │");
    console.colours(0, 0);
    console.blanks(1);
    console.colours(0, 7);
    console.line("      ");
  }
  EXPECT_EQ(differences(image_, console.screen, Match::exact), "");
}

TEST_F(MainMenu, InformationPanelIsBlankGreyOnBlack) {
  Console console(image_);
  clear_information_panel(console);
  EXPECT_EQ(differences(image_, console.screen, Match::exact), "");
}

TEST_F(MainMenu, ClockHasRoomOnRowTwo) {
  for (int column = 70; column <= 77; ++column)
    EXPECT_EQ(image_.character_at(2, column), ' ') << "column " << column;
}

// ---------------------------------------------------------------------------
// The keyer's sending screen.

class SendingScreen : public ::testing::Test {
 protected:
  const console::Screen image_ = frame("TRANSMIS/PTRANS.page");
};

TEST_F(SendingScreen, StatusLineAndEchoAreaAreBlankGreyOnBlack) {
  for (int row : {1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18})
    for (int column = 1; column <= screen_columns; ++column) {
      ASSERT_EQ(image_.character_at(row, column), ' ') << "row " << row << " column " << column;
      ASSERT_EQ(image_.attribute_at(row, column), 0x07) << "row " << row << " column " << column;
    }
}

TEST_F(SendingScreen, EnteringBlanksNothingThatShows) {
  Console console(image_);
  console.colours(7, 0);
  console.at(4, 1);
  console.blanks(80);
  for (int row = 10; row <= 19; ++row) {
    console.at(row, 29);
    console.blanks(25);
  }
  EXPECT_EQ(differences(image_, console.screen, Match::exact), "");
}

TEST_F(SendingScreen, PromptAndClockAreErasedToTheFrame) {
  Console console(image_);
  console.at(21, 5);
  console.colours(4, 3);
  console.line(" LONGITUD?  80 ");
  console.at(21, 5);
  console.colours(0, 1);
  console.line(std::string(15, ' '));
  console.at(21, 71);
  console.colours(14, 1);
  console.line("12:34:56");
  console.at(21, 71);
  console.colours(0, 1);
  console.blanks(9);
  EXPECT_EQ(differences(image_, console.screen, Match::visible), "");
}

TEST_F(SendingScreen, ClosingHelpRestoresTheLowerLeftCorner) {
  Console console(image_);
  // The help box.
  const auto piece = [&](int foreground, const char* text) {
    console.colours(foreground, 10);
    console.text(text);
  };
  console.at(18, 9);
  piece(0, "┌─────────┐");
  console.screen.line_end();
  console.at(19, 2);
  piece(0, "┌──────┘  ");
  piece(7, "AYUDA");
  piece(0, "  └──────┐");
  console.screen.line_end();
  for (auto [row, key, rest] : {std::tuple{20, "I", "......INFORMACION.  │"},
                                std::tuple{21, "C", "..........CAMBIOS.  │"}}) {
    console.at(row, 2);
    piece(0, "│  ");
    piece(15, key);
    piece(0, rest);
    piece(0, "█");
    console.screen.line_end();
  }
  console.at(22, 2);
  piece(0, "└───────────────────────┘");
  piece(0, "█");
  console.screen.line_end();
  console.at(23, 3);
  console.colours(0, 1);
  console.line("▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀");

  // The restore table, in its order.
  console.at(23, 2);
  console.colours(3, 1);
  console.line("──────────────────────────");
  console.at(22, 2);
  console.colours(0, 1);
  console.text("     ");
  console.colours(14, 1);
  console.text("F1....AYUDA");
  console.colours(7, 1);
  console.line("        *.");
  console.at(21, 2);
  console.colours(7, 1);
  console.line("                        /.");
  console.at(20, 2);
  console.colours(3, 1);
  console.line("──────────────────────────");
  console.at(19, 2);
  console.colours(0, 0);
  console.line(std::string(26, ' '));
  console.at(18, 2);
  console.line(std::string(80, ' '));
  console.at(17, 2);
  console.line(std::string(80, ' '));

  EXPECT_EQ(differences(image_, console.screen, Match::exact, 20, 23, 2, 27), "")
      << "rows 20 to 23 from column 2 must be the cells the program writes back";
  EXPECT_EQ(differences(image_, console.screen, Match::visible), "");
}

}  // namespace
}  // namespace radioexamen::tools
