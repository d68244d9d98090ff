#include "console/terminal/window_size.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "console/screen.hpp"

namespace radioexamen::console::terminal {

namespace {

// TERM families whose terminals carry out window operation 8 (those that
// refuse it by setting, as xterm does out of the box, drop it silently).
constexpr std::array<std::string_view, 8> resizable_families = {
    "xterm", "vte", "gnome", "konsole", "rxvt", "putty", "mintty", "iterm"};

// How long the window may take to follow, and how often it is looked at.
constexpr auto resize_wait = std::chrono::milliseconds(300);
constexpr auto resize_poll = std::chrono::milliseconds(10);

bool current_size(WindowSize& size) {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0) return false;
  size = {ws.ws_row, ws.ws_col};
  return true;
}

bool big_enough(WindowSize size) {
  return size.rows >= screen_rows && size.columns >= screen_columns;
}

}  // namespace

bool should_ask_for_window_size(WindowSize size, const TerminalIdentity& identity) {
  if (size.rows <= 0 || size.columns <= 0 || big_enough(size)) return false;
  if (identity.in_multiplexer) return false;
  for (const auto family : resizable_families)
    if (identity.term.starts_with(family)) return true;
  return false;
}

std::string_view window_size_request() {
  return "\x1b[8;25;80t";
}

bool ask_for_window_size() {
  // Only for a terminal the front end can take over, which needs both.
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return false;
  WindowSize size;
  if (!current_size(size)) return false;
  const char* term = std::getenv("TERM");
  const TerminalIdentity identity{term != nullptr ? term : "",
                                  std::getenv("TMUX") != nullptr || std::getenv("STY") != nullptr};
  if (!should_ask_for_window_size(size, identity)) return false;
  const auto request = window_size_request();
  if (write(STDOUT_FILENO, request.data(), request.size()) != static_cast<ssize_t>(request.size()))
    return false;
  // The window grows asynchronously; the terminal front end reads the size
  // once when it starts, so give the window a moment to follow.
  const auto deadline = std::chrono::steady_clock::now() + resize_wait;
  while (std::chrono::steady_clock::now() < deadline) {
    if (current_size(size) && big_enough(size)) break;
    std::this_thread::sleep_for(resize_poll);
  }
  return true;
}

}  // namespace radioexamen::console::terminal
