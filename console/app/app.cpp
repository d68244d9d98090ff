#include "console/app/app.hpp"

#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "console/audio/audio.hpp"
#include "console/system.hpp"
#include "console/terminal/terminal.hpp"
#include "console/window/window.hpp"

namespace radioexamen::console::app {

namespace {

bool has_display() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return true;
  return false;
}

// The front end as the console sees it: keys in, screen out.
struct FrontEndPorts {
  KeyInput* input = nullptr;
  Display* display = nullptr;
};

}  // namespace

bool window_wanted(bool display, bool on_terminal) {
  return display && !on_terminal;
}

int run(std::string_view program_name, std::string_view program_directory,
        const std::function<RunResult(Console&)>& program, FrontEnd front_end) {
  SystemClock clock;
  auto data_root = DataRoot::choose(program_directory);
  if (front_end == FrontEnd::automatic)
    front_end = window_wanted(has_display(), isatty(STDIN_FILENO) && isatty(STDOUT_FILENO))
                    ? FrontEnd::window
                    : FrontEnd::terminal;

  std::optional<terminal::Terminal> term;
  std::optional<window::Window> win;
  FrontEndPorts ports;
  try {
    if (front_end == FrontEnd::window) {
      win.emplace(clock, std::string(program_name));
      ports = {&*win, &*win};
    } else {
      term.emplace(clock);
      ports = {&*term, &*term};
    }
  } catch (const std::exception& e) {
    std::cerr << program_name << ": " << e.what() << "\n";
    return 1;
  }
  RunResult result;
  {
    // Opened after the terminal is taken over: nothing the audio libraries
    // print may reach the screen.
    audio::Audio sound(clock);
    Console console(Platform{&clock, ports.input, ports.display, &sound}, std::move(data_root));
    // The stream's thread stops using the console's tone engine before the
    // console goes, on every way out of this block.
    struct Detach {
      audio::Audio& sound;
      ~Detach() { sound.detach(); }
    } detach{sound};
    result = program(console);
  }
  if (term) term->restore();
  win.reset();
  if (result.fatal_error) {
    std::cerr << program_name << ": error " << *result.fatal_error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace radioexamen::console::app
