#include "console/app/app.hpp"

#include <exception>
#include <iostream>
#include <optional>

#include "console/audio/audio.hpp"
#include "console/system.hpp"
#include "console/terminal/terminal.hpp"

namespace radioexamen::console::app {

int run(std::string_view program_name, std::string_view program_directory,
        const std::function<RunResult(Console&)>& program) {
  SystemClock clock;
  auto data_root = DataRoot::choose(program_directory);
  std::optional<terminal::Terminal> term;
  try {
    term.emplace(clock);
  } catch (const std::exception& e) {
    std::cerr << program_name << ": " << e.what() << "\n";
    return 1;
  }
  RunResult result;
  {
    // Opened after the terminal is taken over: nothing the audio libraries
    // print may reach the screen.
    audio::Audio sound(clock);
    Console console(Platform{&clock, &*term, &*term, &sound}, std::move(data_root));
    // The stream's thread stops using the console's tone engine before the
    // console goes, on every way out of this block.
    struct Detach {
      audio::Audio& sound;
      ~Detach() { sound.detach(); }
    } detach{sound};
    result = program(console);
  }
  term->restore();
  if (result.fatal_error) {
    std::cerr << program_name << ": error " << *result.fatal_error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace radioexamen::console::app
