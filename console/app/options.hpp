#pragma once
// The programs' command line: --help, --version, --data DIR, --window and
// --terminal, the texts
// they print, and what the programs say on stderr when they end for want of
// their data. Pure, apart from the check that --data names a directory.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "console/data_root.hpp"

namespace radioexamen::console::app {

// Exit status of a refused command line, as the shells' own tools use it.
inline constexpr int usage_status = 2;

enum class FrontEnd {
  // The window when there is a display and no terminal (a start from the
  // desktop's menu), else the terminal.
  automatic,
  terminal,
  window,
};

struct Options {
  enum class Action { run, help, version, refuse };
  Action action = Action::run;
  // --data DIR: the data root, instead of looking for one.
  std::optional<std::filesystem::path> data_directory;
  // --window or --terminal.
  FrontEnd front_end = FrontEnd::automatic;
  // Action::refuse: why, in one line without the program's name.
  std::string refusal;
};

// `arguments` without the program's own name (argv[1] on).
Options parse_options(const std::vector<std::string>& arguments);

// What --help and --version print for `program_name` ("tutor", "keyer").
std::string help_text(std::string_view program_name);
std::string version_text(std::string_view program_name);

// Prints what --help, --version or a refused command line ask for and
// returns the exit status; nothing when the program is to run.
std::optional<int> answer_options(std::string_view program_name, const Options& options,
                                  std::ostream& out, std::ostream& err);

// The data root the program runs with: --data's, or the first place of the
// search path that holds `program_directory`.
DataRoot choose_data_root(std::string_view program_directory, const Options& options);

// The lines printed on stderr, after the terminal is back, when the program
// ended by a run-time error `error_number` with the data root `root`: the
// number, and, when the root does not hold the program's directory, which
// directory was looked for and where (`searched`, the search path; empty
// when --data named the root).
std::string ending_report(std::string_view program_name, std::string_view program_directory,
                          int error_number, const DataRoot& root,
                          const std::vector<std::filesystem::path>& searched);

}  // namespace radioexamen::console::app
