#pragma once
// Runs a program of the kit for its user, with sound: the system clock, a
// front end (the user's terminal, or a window of its own) and the audio front
// end around one console.

#include <functional>
#include <string_view>

#include "console/console.hpp"
#include "console/runner.hpp"

namespace radioexamen::console::app {

enum class FrontEnd {
  // The window when there is a display and no terminal (a start from the
  // desktop's menu), else the terminal.
  automatic,
  terminal,
  window,
};

// Whether the automatic choice is the window: a display (X11 or Wayland) and
// standard input or output not a terminal.
bool window_wanted(bool has_display, bool on_terminal);

// Answers the command line (--help, --version, --data DIR; options.hpp),
// picks the data root for `program_directory` (TEORIA, TRANSMIS), takes over
// the terminal or opens the window, opens the audio device if there is one,
// runs `program` and gives the terminal back on every way out. Returns the
// process exit status: 0, 1 when the program could not start or ended by a
// run-time error (told on stderr once the terminal is back), 2 for a refused
// command line.
int run(std::string_view program_name, std::string_view program_directory,
        const std::function<RunResult(Console&)>& program,
        FrontEnd front_end = FrontEnd::automatic);

}  // namespace radioexamen::console::app
