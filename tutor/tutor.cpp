/*
 * Runs the main menu: it keeps one entry highlighted, shows a clock and acts on keys. Control goes
 * from start through show_main_menu, redraw_main_menu and arm_and_wait into wait_loop, which does
 * not return. Steps that move the highlight or open an entry leave through continue_with and join
 * that chain again at arm_and_wait or redraw_main_menu, while the help, the letters and the
 * setting return normally. state_ carries the highlight and the settings between passes, and
 * redraw_main_menu must fill entry_list_ before an entry is written. An error enters at restart,
 * which rebuilds the state and joins the same chain.
 */
#include "tutor/tutor.hpp"

#include "console/cp437.hpp"
#include "console/runner.hpp"

namespace radioexamen::tutor {

using namespace console::literals;
using console::continue_with;
namespace trap = console::trap;
namespace code = console::code;

// clang-format off
const std::array<MenuEntry, entry_count> menu_entries = {{
    {" CODIGO MORSE................... ", 'M', 13},
    {" CODIGO Q....................... ", 'Q', 13},
    {" CODIGO DE DELETREO............. ", 'G', 10},
    {" SISTEMA R-S-T.................. ", 'R', 14},
    {" ABREVIATURAS EN TELEGRAFIA..... ", 'A', 6},
    {" TITULOS........................ ", 'T', 6},
    {" DISTRITOS...................... ", 'D', 6},
    {" CUADRO DE CORRESPONDENCIAS..... ", 'C', 6},
    {" PLAN DE BANDAS Y OTROS......... ", 'P', 6},
    {" LEGISLACION.................... ", 'L', 6},
    {" EXENCIONES..................... ", 'E', 6},
    {" NOCIONES DE RADIOELECTRICIDAD.. ", 'N', 6},
    {" SALIDA DEL PROGRAMA............ ", 'S', 6},
}};
// clang-format on

namespace {

// A base for numbers that count from 1, not a row with an entry: the thirteen entries stand on
// rows 7 to 19.
constexpr int first_entry_row = 6;  // entry k on row 6 + k
constexpr int entry_column = 5;
constexpr int clock_row = 2;
constexpr int clock_column = 70;
constexpr int panel_top = 6;
// Also the row of the information setting's line, so clearing the panel wipes that line too.
constexpr int panel_bottom = 21;
constexpr int panel_column = 48;
constexpr int panel_width = 29;

struct PanelLine {
  int row;
  std::string_view text;  // code page 437
};

constexpr PanelLine start_up_hints[] = {
    {6, "ATENCION, SIEMPRE ..."_cp437},        {8, "Con ENTER entra apartado."_cp437},
    {9, "Con SPC pasa página."_cp437},         {10, "Con Esc vuelta a menú."_cp437},
    {12, "Selección con el cursor del"_cp437}, {13, "teclado numérico o con SPC."_cp437},
};
constexpr int hints_column = 49;

constexpr PanelLine general_help[] = {
    {6, " .......AYUDA GENERAL......."_cp437},  {7, "                            "_cp437},
    {8, " May. + I....ON/OFF menús de"_cp437},  {9, "             información  en"_cp437},
    {10, "             pantalla.      "_cp437}, {11, "                            "_cp437},
    {12, " F2..........Acceso rápido. "_cp437}, {13, "         (en menú principal)"_cp437},
};

// The notice is written without clearing the panel, so its blank rows and the padding to 27
// characters are what wipes the start-up hints under it.
constexpr PanelLine not_available_notice[] = {
    {6, "                           "_cp437},  {7, "Disponible  en  próximas   "_cp437},
    {8, "versiones.                 "_cp437},  {9, "                           "_cp437},
    {10, "Ver apartado LEGISLACION.  "_cp437}, {12, "                           "_cp437},
    {13, "Pulsa una tecla            "_cp437},
};
constexpr int notice_column = 49;

constexpr std::string_view setting_line_off = "  Información apartado  OFF"_cp437;
// The blank at the end covers the last F of OFF.
constexpr std::string_view setting_line_on = "  Información apartado  ON "_cp437;

constexpr const char* menu_image = "TEORIA\\TINICIAL.DN";

}  // namespace

// Leaves menu_index at 0, which is no entry, and entry_list_ reset: initialise_menu_state and
// redraw_main_menu have to run before write_entry is used.
void Tutor::reset_state() {
  state_ = TutorState{};
  state_.information_setting.clear();
  state_.menu_index = 0;
  entry_list_ = {};
}

void Tutor::initialise_menu_state() {
  state_.information_setting = "1";
  state_.menu_index = 1;
  c_.hide_cursor();
  state_.letters_shown = 0;
}

void Tutor::start() {
  c_.clear_screen();
  reset_state();
  // Installed before the menu picture is loaded, so an error in that load already has a handler.
  c_.install_error_handler({this, &Tutor::restart});
  initialise_menu_state();
  show_main_menu();
}

void Tutor::show_main_menu() {
  c_.clear_screen();
  c_.set_colour(7, 0, 0);
  c_.load_screen_image(menu_image);
  // After a restart the menu is back: key traps may fire again. A failure of
  // the load above still ends the program as a second error.
  c_.restart_complete();
  redraw_main_menu();
}

// Loads no picture: it fills entry_list_ and leaves it to arm_and_wait to write the highlighted
// entry.
void Tutor::redraw_main_menu() {
  for (int k = 0; k < entry_count; ++k)
    entry_list_[k] = menu_entries[k].text;
  arm_and_wait();
}

// Takes an entry from 1 to 13: entry 5 goes to row 11 from element 4 of the list. The text also
// covers a quick-access letter drawn on that row.
void Tutor::write_entry(int entry, int foreground, int background) {
  c_.place_cursor(first_entry_row + entry, entry_column);
  c_.set_colour(foreground, background, 0);
  c_.write_text(entry_list_[entry - 1]);
}

// Entered again after each move. It turns the up and down traps back on after move_up or move_down
// held one, or wait_loop switched both off.
void Tutor::arm_and_wait() {
  c_.trap_on(trap::up);
  c_.set_trap_handler(trap::up, {this, &Tutor::move_up});
  c_.trap_on(trap::down);
  c_.set_trap_handler(trap::down, {this, &Tutor::move_down});
  c_.trap_on(trap::f1);
  c_.set_trap_handler(trap::f1, {this, &Tutor::show_general_help});
  c_.trap_on(trap::f2);
  c_.set_trap_handler(trap::f2, {this, &Tutor::show_quick_access_letters});
  // Letters first, highlight second: this puts back the letter of the entry just left, and
  // write_entry then paints the highlighted entry over its own letter.
  if (state_.letters_shown == 1) show_quick_access_letters();
  write_entry(state_.menu_index, 15, 4);
  if (state_.hints_dismissed != 1) {
    c_.set_colour(7, 0);
    for (const auto& hint : start_up_hints) {
      c_.place_cursor(hint.row, hints_column);
      c_.write_line(hint.text);
    }
  }
  wait_loop();
}

void Tutor::write_clock() {
  c_.place_cursor(clock_row, clock_column);
  c_.set_colour(4, 7);
  c_.write_line(c_.clock_text());
  c_.set_colour(7, 0);
}

// Polls for a key instead of waiting, so the clock is rewritten on each pass whether or not a key
// came.
void Tutor::wait_loop() {
  for (;;) {
    write_clock();
    state_.last_key = c_.poll_key();
    const Key& key = state_.last_key;
    if (key.empty()) continue;

    // move_down leaves through continue_with, so a space does not go on to the bell below.
    if (key == code::space) move_down();
    const Key upper = console::upper_case(key);

    for (int entry = 1; entry <= entry_count; ++entry) {
      if (!(upper == menu_entries[entry - 1].letter)) continue;
      // The old entry gets its normal colours back while menu_index still points to it.
      write_entry(state_.menu_index, 3, 9);
      state_.menu_index = entry;
      show_quick_access_letters();
      write_entry(state_.menu_index, 15, 4);
      if (entry == exit_entry) continue_with(this, &Tutor::redraw_main_menu);
      c_.trap_off(trap::up);
      c_.trap_off(trap::down);
      open_section();
    }

    if (upper == 'I') {
      toggle_information_setting();
    } else if (key == code::enter) {
      state_.hints_dismissed = 1;
      c_.trap_off(trap::up);
      c_.trap_off(trap::down);
      c_.set_colour(7, 0);
      if (state_.menu_index == exit_entry) {
        c_.clear_screen();
        c_.end_program();
      }
      open_section();
    } else {
      c_.bell();
    }
  }
}

void Tutor::move_up() {
  write_entry(state_.menu_index, 3, 9);
  c_.trap_hold(trap::up);
  // From entry 1 the index falls to 0 and wraps to 13.
  if (--state_.menu_index == 0) state_.menu_index = entry_count;
  continue_with(this, &Tutor::arm_and_wait);
}

// Serves both the trap of the down key and the space bar in wait_loop. From entry 13 the index
// reaches 14 and wraps to 1.
void Tutor::move_down() {
  write_entry(state_.menu_index, 3, 9);
  c_.trap_hold(trap::down);
  if (++state_.menu_index == entry_count + 1) state_.menu_index = 1;
  continue_with(this, &Tutor::arm_and_wait);
}

// Does not return, whichever entry is chosen, so the search loop in wait_loop is not resumed after
// it.
void Tutor::open_section() {
  if (state_.menu_index == not_available_entry) show_not_available_notice();
  // The sections' own screens are not part of the tutor yet: the menu comes
  // back with the entry highlighted.
  continue_with(this, &Tutor::redraw_main_menu);
}

void Tutor::clear_information_panel() {
  c_.set_colour(7, 0);
  for (int row = panel_bottom; row >= panel_top; --row) {
    c_.place_cursor(row, panel_column);
    c_.write_text(Console::spaces(panel_width));
  }
}

void Tutor::show_general_help() {
  clear_information_panel();
  // Without this the next pass through arm_and_wait would write the start-up hints over the help.
  state_.hints_dismissed = 1;
  for (const auto& line : general_help) {
    c_.place_cursor(line.row, panel_column);
    c_.set_colour(15, 0);
    c_.write_line(line.text);
  }
  c_.place_cursor(clock_row, clock_column);
}

void Tutor::show_quick_access_letters() {
  state_.letters_shown = 1;
  for (int entry = 1; entry <= entry_count; ++entry) {
    const auto& e = menu_entries[entry - 1];
    c_.place_cursor(first_entry_row + entry, e.letter_column);
    c_.set_colour(14, 1);
    c_.write_line(Console::char_of(static_cast<std::uint8_t>(e.letter)));
  }
  c_.place_cursor(clock_row, clock_column);
}

void Tutor::toggle_information_setting() {
  // The setting is a text, and a value other than 1 counts as OFF. This is the state before the
  // change, so the line written below is the opposite one.
  const bool on = state_.information_setting == "1";
  state_.information_setting = on ? "2" : "1";
  c_.place_cursor(panel_bottom, panel_column);
  c_.set_colour(14, 0);
  c_.write_line(on ? setting_line_off : setting_line_on);
}

void Tutor::show_not_available_notice() {
  c_.set_colour(15, 0);
  for (const auto& line : not_available_notice) {
    c_.place_cursor(line.row, notice_column);
    c_.write_line(line.text);
  }
  c_.wait_key();
  clear_information_panel();
  state_.menu_index = not_available_entry;
  continue_with(this, &Tutor::redraw_main_menu);
}

void Tutor::restart() {
  // Any error but a missing file: start over at the main menu, keeping the
  // handler.
  c_.clear_screen();
  // Earlier choices are lost: the highlight returns to entry 1 and the information setting to ON.
  reset_state();
  initialise_menu_state();
  show_main_menu();
}

}  // namespace radioexamen::tutor
