#pragma once
// The theory tutor: its state, the main menu (the hub every section returns
// to), the information panel's help, letters and setting line, and the
// run-time error handler.
//
// Screens are points of the program runner: a step that "continues with"
// show_main_menu or redraw_main_menu throws a continuation to it, so going
// round the menu never deepens the stack.

#include <array>
#include <string>

#include "console/console.hpp"
#include "console/keyboard.hpp"

namespace radioexamen::tutor {

using console::Console;
using console::Key;

inline constexpr int entry_count = 13;
inline constexpr int exit_entry = 13;
inline constexpr int not_available_entry = 12;

struct MenuEntry {
  const char* text;   // 33 characters, written from column 5
  char letter;        // quick-access letter
  int letter_column;  // where the letter stands in the entry's name
};

// The thirteen entries; entry k stands on row 6 + k.
extern const std::array<MenuEntry, entry_count> menu_entries;

struct TutorState {
  int menu_index = 1;
  std::string information_setting = "1";  // "1" ON, "2" OFF
  int letters_shown = 0;
  int hints_dismissed = 0;
  Key last_key;
};

class Tutor {
 public:
  explicit Tutor(Console& console) : c_(console) {}

  // The program's first point: start-up, then the main menu.
  void start();

  // The main menu's two continuations.
  [[noreturn]] void show_main_menu();
  [[noreturn]] void redraw_main_menu();

  // The information panel (rows 6 to 21, columns 48 to 76).
  void clear_information_panel();
  void show_general_help();
  void show_quick_access_letters();
  void toggle_information_setting();
  [[noreturn]] void show_not_available_notice();

  const TutorState& state() const { return state_; }

 private:
  void reset_state();
  void initialise_menu_state();
  [[noreturn]] void arm_and_wait();
  [[noreturn]] void wait_loop();
  [[noreturn]] void move_up();
  [[noreturn]] void move_down();
  [[noreturn]] void open_section();
  [[noreturn]] void restart();
  void write_entry(int entry, int foreground, int background);
  void write_clock();

  Console& c_;
  TutorState state_;
  std::array<std::string, entry_count> entry_list_;
};

}  // namespace radioexamen::tutor
