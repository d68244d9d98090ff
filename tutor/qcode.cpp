// The Q-code section: its sub-menu box over the main menu, with the
// section's information beside it, leading to the six reference pages of its
// row of the section table or to the quiz (quiz.cpp).
//
//   sub-menu --Enter on TABLA--> pages --Esc--> show_main_menu
//      |  \--Enter on EJERCICIO--> quiz --Esc, 70th failure--> redraw_main_menu
//      +--Esc--> redraw_main_menu (the box's cells repainted)

#include "console/cp437.hpp"
#include "console/runner.hpp"
#include "tutor/tutor.hpp"

namespace radioexamen::tutor {

using namespace console::literals;
using console::continue_with;
namespace trap = console::trap;
namespace code = console::code;

// clang-format off
const std::array<std::string_view, submenu_entry_count> submenu_labels = {
    " TABLA...... "_cp437,
    " EJERCICIO.. "_cp437,
};
// clang-format on

namespace {

using Colour = console::Colour;

// The sub-menu box, drawn in this order: rows 9 to 13, columns 28 to 45,
// its shadow in column 45 and on row 13.
struct BoxPiece {
  int row, column;
  std::string_view text;
  int foreground;
  int background;  // keep: the background is left as it is
};
constexpr int keep = -1;
constexpr BoxPiece submenu_box[] = {
    {9, 28, "┌───────────────┐"_cp437, Colour::black, Colour::cyan},
    {10, 28, "│ "_cp437, Colour::black, Colour::cyan},
    {10, 30, " TABLA...... "_cp437, Colour::yellow, Colour::blue},
    {10, 43, " │"_cp437, Colour::black, Colour::cyan},
    {10, 45, "█"_cp437, Colour::black, keep},
    {11, 28, "│  EJERCICIO..  │"_cp437, Colour::black, Colour::cyan},
    {11, 45, "█"_cp437, Colour::black, keep},
    {12, 28, "└───────────────┘"_cp437, Colour::black, Colour::cyan},
    {12, 45, "█"_cp437, Colour::black, keep},
    {13, 29, "▒▒▒▒▒▒▒▒▒▒▒"_cp437, Colour::blue, Colour::black},
    {13, 40, "      ", Colour::black, Colour::black},
};
constexpr int submenu_first_row = 9;  // entry i on row 9 + i
constexpr int submenu_label_column = 30;

// The main menu's cells under the box, bottom row first.
struct RestoredRow {
  int row;
  std::string_view menu_cells;  // from column 28 to the frame edge in column 39
};
constexpr int restore_column = 28;
constexpr RestoredRow submenu_restore[] = {
    {13, ".........  │"_cp437}, {12, ".........  │"_cp437}, {11, "AFIA.....  │"_cp437},
    {10, ".........  │"_cp437}, {9, ".........  │"_cp437},
};

}  // namespace

void Tutor::open_q_code_section() {
  clear_information_panel();
  submenu_index_ = 1;
  for (const auto& piece : submenu_box) {
    c_.place_cursor(piece.row, piece.column);
    if (piece.background == keep)
      c_.set_foreground(piece.foreground);
    else
      c_.set_colour(piece.foreground, piece.background);
    c_.write_text(piece.text);
  }
  if (state_.information_setting == "1") show_section_information(q_code_entry);
  arm_submenu();
}

void Tutor::write_submenu_label(int foreground, int background) {
  c_.place_cursor(submenu_first_row + submenu_index_, submenu_label_column);
  c_.set_colour(foreground, background, 0);
  c_.write_text(submenu_labels[static_cast<std::size_t>(submenu_index_ - 1)]);
}

void Tutor::arm_submenu() {
  c_.trap_on(trap::up);
  c_.set_trap_handler(trap::up, {this, &Tutor::submenu_up});
  c_.trap_on(trap::down);
  c_.set_trap_handler(trap::down, {this, &Tutor::submenu_down});
  write_submenu_label(Colour::yellow, Colour::blue);
  for (;;) {
    write_clock();
    const console::Key key = c_.poll_key();
    if (key.empty()) continue;
    if (key == code::space) submenu_down();
    if (key == code::esc) {
      state_.menu_index = q_code_entry;
      clear_information_panel();
      restore_submenu_rows();
      continue_with(this, &Tutor::redraw_main_menu);
    }
    if (key == code::enter) {
      c_.trap_off(trap::up);
      c_.trap_off(trap::down);
      c_.set_colour(Colour::light_grey, Colour::black);
      if (submenu_index_ == 1) continue_with(this, &Tutor::run_section_pages, q_code_entry);
      continue_with(this, &Tutor::run_q_code_quiz);
    }
    c_.bell();
  }
}

void Tutor::submenu_up() {
  write_submenu_label(Colour::black, Colour::cyan);
  if (--submenu_index_ == 0) submenu_index_ = submenu_entry_count;
  continue_with(this, &Tutor::arm_submenu);
}

void Tutor::submenu_down() {
  write_submenu_label(Colour::black, Colour::cyan);
  if (++submenu_index_ == submenu_entry_count + 1) submenu_index_ = 1;
  continue_with(this, &Tutor::arm_submenu);
}

void Tutor::restore_submenu_rows() {
  for (const auto& row : submenu_restore) {
    c_.place_cursor(row.row, restore_column);
    c_.set_colour(Colour::cyan, Colour::blue);
    c_.write_text(row.menu_cells);
    c_.place_cursor(row.row, 40);
    c_.set_colour(Colour::black, Colour::black);
    c_.write_text(" ");
    c_.place_cursor(row.row, 41);
    c_.set_colour(Colour::black, Colour::light_grey);
    c_.write_text(console::Console::spaces(6));
  }
}

}  // namespace radioexamen::tutor
