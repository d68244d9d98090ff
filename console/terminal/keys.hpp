#pragma once
// Key decoding: what ncurses reads (a character, or a key code of its own)
// becomes the PC key press the console expects.
//
// Characters arrive as Unicode (the terminal's UTF-8 decoded by ncursesw) and
// go on as code-page-437 codes; those outside code page 437 are dropped.
// Function, cursor and editing keys become extended keys with their PC scan
// codes. A terminal cannot tell the keypad's cursor keys from the separate
// ones, so both arrive as keypad keys and fire traps 11 to 14.

#include <cstdint>
#include <string_view>
#include <vector>

#include "console/keyboard.hpp"

namespace radioexamen::console::terminal {

struct DecodedKey {
  enum class Kind { none, press, interrupt, resize };
  Kind kind = Kind::none;
  KeyPress press;
};

// `key_code`: ncurses returned a key code (KEY_CODE_YES); otherwise `value`
// is a character.
DecodedKey decode_key(bool key_code, std::uint32_t value);

// Keypad sequences that terminfo often leaves undecoded (tmux and xterm send
// the keypad in application mode as ESC O p .. ESC O y), each with the key
// code to give it with define_key. decode_key knows these codes.
struct KeypadSequence {
  std::string_view sequence;
  int key_code;
};
const std::vector<KeypadSequence>& keypad_sequences();

}  // namespace radioexamen::console::terminal
