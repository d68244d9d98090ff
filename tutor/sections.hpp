#pragma once
// The tutor's tables: the thirteen entries of the main menu, and the section
// table, the one list of what each entry opens: its information text, the
// pages it loads and how they turn. The program draws from these tables and
// the tests read them; nothing else lists an entry's pages.

#include <array>
#include <span>
#include <string_view>

namespace radioexamen::tutor {

inline constexpr int entry_count = 13;
inline constexpr int exit_entry = 13;
inline constexpr int not_available_entry = 12;
inline constexpr int q_code_entry = 2;

// What choosing an entry does.
enum class Opening {
  stage_then_pages,  // the information stage (while the setting is ON), then the pages
  q_code_section,    // the Q-code sub-menu: its pages or the quiz (its text beside it)
  not_available,     // the notice of a section still to come
  exit,              // Enter ends the program; the letter only moves the highlight
};

struct MenuEntry {
  const char* text;   // 33 characters, written from column 5
  char letter;        // quick-access letter
  int letter_column;  // where the letter stands in the entry's name
  Opening opening;
};

// The thirteen entries; entry k stands on row 6 + k.
extern const std::array<MenuEntry, entry_count> menu_entries;

// A line of text at a row of the information panel, from its first column.
struct PanelLine {
  int row;
  std::string_view text;  // code page 437
};

enum class Display {
  text,      // each page loaded over the text screen as it is
  graphics,  // each page on a cleared graphics page
};

// What the space bar does on a section's pages.
enum class Turning {
  ring,    // the next page; after the last, the first again
  single,  // nothing: the section has one page
};

struct Section {
  int entry;
  std::span<const PanelLine> information;   // empty: the panel stays blank
  std::span<const std::string_view> pages;  // program paths, "TEORIA\RST1.DN"
  Display display;
  Turning turning;
};

// Every entry that opens pages, in entry order (entries 1 to 11).
extern const std::span<const Section> sections;

// The row of `entry`; nullptr for the entries that open no pages (12, 13).
const Section* section_of(int entry);

// The top row of the section box drawn under entry k: one row below it.
constexpr int section_box_top_row(int entry) {
  return 7 + entry;
}

}  // namespace radioexamen::tutor
