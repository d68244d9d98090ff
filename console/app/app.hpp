#pragma once
// Runs a program of the kit in the user's terminal, with sound: the system
// clock, the terminal front end and the audio front end around one console.

#include <functional>
#include <string_view>

#include "console/console.hpp"
#include "console/runner.hpp"

namespace radioexamen::console::app {

// Picks the data root for `program_directory` (TEORIA, TRANSMIS), takes over
// the terminal, opens the audio device if there is one, runs `program` and
// restores the terminal on every way out. Returns the process exit status.
int run(std::string_view program_name, std::string_view program_directory,
        const std::function<RunResult(Console&)>& program);

}  // namespace radioexamen::console::app
