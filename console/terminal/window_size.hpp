#pragma once
// Asking the terminal for an 80x25 window before it is taken over: most
// terminals open at 80x24, one row short of the console. The request is
// xterm's window operation 8 (CSI 8 ; rows ; columns t), which VTE, Konsole,
// PuTTY, mintty and others honour where the user allows it. It is sent only
// when the window is too small and the terminal is likely to honour it;
// a multiplexer (tmux, screen) or the Linux console never is. Any terminal
// that parses control sequences drops one it does not know, so the request
// cannot garble the screen; what it cannot do the size message still says.

#include <string_view>

namespace radioexamen::console::terminal {

struct WindowSize {
  int rows = 0;
  int columns = 0;
};

// What the decision reads from the environment.
struct TerminalIdentity {
  std::string_view term;        // TERM
  bool in_multiplexer = false;  // TMUX or STY set
};

// Whether to ask a window of `size` for 80x25.
bool should_ask_for_window_size(WindowSize size, const TerminalIdentity& identity);

// The request itself: "\x1b[8;25;80t".
std::string_view window_size_request();

// Asks the terminal on stdout for 80x25 when should_ask_for_window_size
// says so, and waits a moment for the window to follow. Returns whether it
// asked. Call before the terminal is taken over.
bool ask_for_window_size();

}  // namespace radioexamen::console::terminal
