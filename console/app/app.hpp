#pragma once
// Runs a program of the kit for its user, with sound: the system clock, a
// front end (the user's terminal, or a window of its own) and the audio front
// end around one console.

#include <functional>
#include <string_view>

#include "console/app/options.hpp"
#include "console/console.hpp"
#include "console/runner.hpp"

namespace radioexamen::console::app {

// Whether the automatic choice is the window: a display (X11 or Wayland) and
// standard input or output not a terminal.
bool window_wanted(bool has_display, bool on_terminal);

// Answers the command line (`argc` and `argv` as main() has them: --help,
// --version, --data DIR, --window, --terminal; options.hpp),
// picks the data root for `program_directory` (TEORIA, TRANSMIS), takes over
// the terminal or opens the window, runs `program` (with sound from its first
// tone on, if there is a device) and gives the terminal back on every way
// out. Returns the process exit status: 0, 1 when the program could not
// start, ended by a run-time error or let a std::exception escape (told on
// stderr once the terminal is back, an exception as "name: what"), 2 for a
// refused command line, 128 + the signal after SIGINT (and Ctrl+C), SIGTERM or
// SIGHUP in the terminal.
int run(int argc, char** argv, std::string_view program_name, std::string_view program_directory,
        const std::function<RunResult(Console&)>& program);

}  // namespace radioexamen::console::app
