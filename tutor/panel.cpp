// The information panel beside the main menu (rows 6 to 21, columns 48 to
// 76) and the marks made on the menu: the information stage with its section
// box, the general help (F1), the quick-access letters (F2), the line of the
// information setting and the notice of a section still to come.
#include "console/cp437.hpp"
#include "console/runner.hpp"
#include "tutor/texts.hpp"
#include "tutor/tutor.hpp"

namespace radioexamen::tutor {

using namespace console::literals;
using console::continue_with;
using Colour = console::Colour;
namespace code = console::code;
using namespace layout;
using namespace texts;

namespace {

constexpr int panel_top = 6;
constexpr int panel_bottom = 21;
constexpr int panel_column = 48;
constexpr int panel_width = 29;

constexpr int notice_column = 49;

// The section box: a one-entry menu under the chosen entry, from column 28,
// with its shadow in column 45 and on the row below.
constexpr int box_column = 28;
constexpr std::string_view box_top = "┌───────────────┐"_cp437;
constexpr std::string_view box_side_left = "│ "_cp437;
constexpr std::string_view box_label = " TABLA...... "_cp437;
constexpr std::string_view box_side_right = " │"_cp437;
constexpr std::string_view box_bottom = "└───────────────┘"_cp437;
constexpr std::string_view box_shadow = "█"_cp437;
constexpr std::string_view box_shadow_row = "▒▒▒▒▒▒▒▒▒▒▒"_cp437;

// The menu image's cells under a box, up to column 39: the tail of an entry
// (columns up to 37), a blank and the frame's right edge; on row 20 the
// frame's empty row; on row 21 its bottom edge.
constexpr int frame_edge_column = 39;
constexpr int frame_empty_row = 20;
constexpr int frame_bottom_row = 21;
constexpr std::string_view frame_side = "│"_cp437;
constexpr std::string_view frame_line = "─"_cp437;
constexpr std::string_view frame_corner = "┘"_cp437;

std::string menu_cells(int row, int column) {
  const int entry = row - first_entry_row;
  std::string cells;
  if (entry >= 1 && entry <= entry_count) {
    cells = std::string(menu_entries[entry - 1].text).substr(column - entry_column) + " ";
    cells += frame_side;
  } else if (row == frame_empty_row) {
    cells = Console::spaces(frame_edge_column - column);
    cells += frame_side;
  } else if (row == frame_bottom_row) {
    for (int c = column; c < frame_edge_column; ++c)
      cells += frame_line;
    cells += frame_corner;
  }
  return cells;
}

}  // namespace

void Tutor::set_panel_colour(int foreground, int background) {
  if (c_.screen().mode == console::DisplayMode::text) c_.set_colour(foreground, background);
}

void Tutor::clear_information_panel() {
  set_panel_colour(Colour::light_grey, Colour::black);
  for (int row = panel_bottom; row >= panel_top; --row) {
    c_.place_cursor(row, panel_column);
    c_.write_text(Console::spaces(panel_width));
  }
}

void Tutor::show_section_box(int top_row) {
  clear_information_panel();
  c_.place_cursor(top_row, box_column);
  c_.set_colour(Colour::black, Colour::cyan);
  c_.write_line(box_top);

  c_.place_cursor(top_row + 1, box_column);
  c_.set_colour(Colour::black, Colour::cyan);
  c_.write_text(box_side_left);
  c_.set_colour(Colour::yellow, Colour::blue);
  c_.write_text(box_label);
  c_.set_colour(Colour::black, Colour::cyan);
  c_.write_text(box_side_right);
  c_.set_foreground(Colour::black);
  c_.write_line(box_shadow);

  c_.place_cursor(top_row + 2, box_column);
  c_.set_colour(Colour::black, Colour::cyan);
  c_.write_text(box_bottom);
  c_.set_foreground(Colour::black);
  c_.write_line(box_shadow);

  c_.place_cursor(top_row + 3, box_column + 1);
  c_.set_colour(Colour::blue, Colour::black);
  c_.write_text(box_shadow_row);
  c_.set_colour(Colour::black, Colour::black);
  c_.write_line(Console::spaces(6));
  c_.place_cursor(clock_row, clock_column);
}

void Tutor::show_section_information(int entry) {
  const Section* section = section_of(entry);
  if (section == nullptr) return;
  for (const auto& line : section->information) {
    c_.place_cursor(line.row, panel_column);
    c_.set_colour(Colour::light_grey, Colour::black);
    c_.write_line(line.text);
  }
  c_.place_cursor(clock_row, clock_column);
}

void Tutor::restore_menu_rows(int top_row) {
  for (int row = top_row + 3; row >= top_row; --row) {
    const int column = row == top_row + 3 ? box_column + 1 : box_column;
    c_.place_cursor(row, column);
    c_.set_colour(Colour::cyan, Colour::blue);
    c_.write_text(menu_cells(row, column));
    c_.set_colour(Colour::black, Colour::black);
    c_.write_text(" ");
    c_.set_colour(Colour::black, Colour::light_grey);
    c_.write_line(Console::spaces(6));
  }
}

void Tutor::run_information_stage(int entry) {
  if (state_.information_setting == "2") continue_with(this, &Tutor::run_section_pages, entry);
  const int top_row = section_box_top_row(entry);
  show_section_box(top_row);
  show_section_information(entry);
  for (;;) {
    state_.last_key = c_.poll_key();
    write_clock();
    if (state_.last_key == code::esc) break;
    // The box and the text stay until the first page covers them.
    if (state_.last_key == code::enter) continue_with(this, &Tutor::run_section_pages, entry);
  }
  clear_information_panel();
  restore_menu_rows(top_row);
  continue_with(this, &Tutor::redraw_main_menu);
}

void Tutor::show_not_available_notice() {
  c_.set_colour(Colour::white, Colour::black);
  for (const auto& line : not_available_notice) {
    c_.place_cursor(line.row, notice_column);
    c_.write_line(line.text);
  }
  c_.wait_key();
  clear_information_panel();
  state_.menu_index = not_available_entry;
  continue_with(this, &Tutor::redraw_main_menu);
}

void Tutor::show_general_help() {
  clear_information_panel();
  state_.hints_dismissed = 1;
  for (const auto& line : general_help) {
    c_.place_cursor(line.row, panel_column);
    set_panel_colour(Colour::white, Colour::black);
    c_.write_line(line.text);
  }
  c_.place_cursor(clock_row, clock_column);
}

void Tutor::show_quick_access_letters() {
  state_.letters_shown = 1;
  for (int entry = 1; entry <= entry_count; ++entry) {
    const auto& e = menu_entries[entry - 1];
    c_.place_cursor(first_entry_row + entry, e.letter_column);
    set_panel_colour(Colour::yellow, Colour::blue);
    c_.write_line(Console::char_of(static_cast<std::uint8_t>(e.letter)));
  }
  c_.place_cursor(clock_row, clock_column);
}

void Tutor::toggle_information_setting() {
  const bool on = state_.information_setting == "1";
  state_.information_setting.assign(1, on ? '2' : '1');
  c_.place_cursor(panel_bottom, panel_column);
  c_.set_colour(Colour::yellow, Colour::black);
  c_.write_line(on ? setting_line_off : setting_line_on);
}

}  // namespace radioexamen::tutor
