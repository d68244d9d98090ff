#pragma once
// Keyboard input: the key texts the programs read, the key presses that front
// ends deliver, the first-in first-out queue between them, and the key traps.
//
// Trap states (one pending press remembered at most):
//
//        trap_on            trap_hold
//   OFF ---------> ON <-------------> HELD
//    ^              |  (trap_on)        |
//    +--trap_off----+----trap_off-------+      trap_off clears pending
//
// A press of a trap key is consumed and remembered while its trap is ON or
// HELD, and queued like any other key while it is OFF. A remembered press is
// due when the trap is ON and a handler is bound.

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "console/point.hpp"

namespace radioexamen::console {

// Scan codes of the keys the console knows by name.
namespace scan {
inline constexpr std::uint8_t f1 = 0x3B;
inline constexpr std::uint8_t f10 = 0x44;
inline constexpr std::uint8_t home = 0x47;
inline constexpr std::uint8_t up = 0x48;
inline constexpr std::uint8_t page_up = 0x49;
inline constexpr std::uint8_t left = 0x4B;
inline constexpr std::uint8_t right = 0x4D;
inline constexpr std::uint8_t end = 0x4F;
inline constexpr std::uint8_t down = 0x50;
inline constexpr std::uint8_t page_down = 0x51;
inline constexpr std::uint8_t insert = 0x52;
inline constexpr std::uint8_t del = 0x53;
inline constexpr std::uint8_t f11 = 0x85;
inline constexpr std::uint8_t f12 = 0x86;
}  // namespace scan

// Character codes the programs compare.
namespace code {
inline constexpr char backspace = 8;
inline constexpr char tab = 9;
inline constexpr char enter = 13;
inline constexpr char esc = 27;
inline constexpr char space = ' ';
}  // namespace code

// What a keyboard read returns: empty, one code-page-437 character, or NUL
// followed by the scan code of an extended key.
class Key {
 public:
  Key() = default;
  static Key character(std::uint8_t code) { return Key(std::string(1, static_cast<char>(code))); }
  static Key extended(std::uint8_t scan_code) {
    return Key(std::string{'\0', static_cast<char>(scan_code)});
  }

  bool empty() const { return text_.empty(); }
  bool is_extended() const { return text_.size() == 2; }
  // The character of a one-character key; 0 otherwise.
  std::uint8_t code() const { return text_.size() == 1 ? static_cast<std::uint8_t>(text_[0]) : 0; }
  std::uint8_t scan_code() const { return is_extended() ? static_cast<std::uint8_t>(text_[1]) : 0; }
  const std::string& text() const { return text_; }

  bool operator==(char c) const { return text_.size() == 1 && text_[0] == c; }
  bool operator==(const Key&) const = default;

 private:
  explicit Key(std::string text) : text_(std::move(text)) {}
  std::string text_;
};

// Letters a..z to A..Z; every other character, accented ones included, unchanged.
Key upper_case(const Key& key);
std::string upper_case(std::string_view text);

// One physical key going down, as a front end reports it.
struct KeyPress {
  std::uint8_t character = 0;  // code-page-437 code; 0 for an extended key
  std::uint8_t scan = 0;       // scan code of an extended key
  // The separate cursor keys of an enhanced keyboard never match traps 11..14.
  bool enhanced = false;
  // A key that gives no text (Shift alone): it only ends timed waits.
  bool text_less = false;

  static KeyPress ordinary(std::uint8_t c) { return {c, 0, false, false}; }
  static KeyPress extended(std::uint8_t scan_code, bool enhanced = false) {
    return {0, scan_code, enhanced, false};
  }
  static KeyPress modifier() { return {0, 0, false, true}; }
  bool operator==(const KeyPress&) const = default;
};

inline constexpr int trap_count = 14;
namespace trap {
inline constexpr int f1 = 1;
inline constexpr int f2 = 2;
inline constexpr int f3 = 3;
inline constexpr int up = 11;
inline constexpr int left = 12;
inline constexpr int right = 13;
inline constexpr int down = 14;
}  // namespace trap

// The trap number (1..14) that a press matches, or 0.
int trap_for_press(const KeyPress& press);

enum class TrapState { off, on, held };

using TrapHandler = Point;

struct Trap {
  TrapState state = TrapState::off;
  bool pending = false;
  TrapHandler handler;
};

// How many typed-ahead keys a buffer holds: the console's queue, and each
// front end's presses read and not yet handed over. 64 is more than the forty
// characters a keyer user types ahead in one go (about a minute of Morse at
// the beginner's speed; a PC held 15), and keeps a held key or a long paste
// from filling memory or putting the way out hours behind.
inline constexpr std::size_t type_ahead_capacity = 64;

// Adds a typed key to a buffer of at most type_ahead_capacity: a key typed
// while it is full is dropped, but Esc takes the place of the newest key
// waiting, so that the way out of a program is never lost behind keys typed
// ahead.
template <typename Buffer, typename Item>
void add_typed_ahead(Buffer& buffer, Item item, bool esc) {
  if (buffer.size() < type_ahead_capacity)
    buffer.push_back(std::move(item));
  else if (esc)
    buffer.back() = std::move(item);
}

class Keyboard {
 public:
  static constexpr std::size_t queue_capacity = type_ahead_capacity;

  void press(const KeyPress& press);

  bool has_key() const { return !queue_.empty(); }
  Key take();  // oldest waiting key, or empty
  std::size_t waiting() const { return queue_.size(); }
  // Drops the keys waiting ahead of the first `c`; whether one waits.
  bool skip_to(char c);
  // Counts every key going down, trapped and text-less ones included.
  std::uint64_t presses() const { return presses_; }

  void trap_on(int n);
  void trap_off(int n);
  void trap_hold(int n);
  void set_trap_handler(int n, TrapHandler handler);
  const Trap& trap(int n) const { return traps_.at(n - 1); }

  // A press of a trap that already remembers one: it would change nothing.
  bool would_drop(const KeyPress& press) const;
  // The lowest-numbered trap with a due press, or 0.
  int due_trap() const;
  // Takes the press of a due trap: clears pending, puts it in HELD.
  void begin_handler(int n);
  // A handler ended (either way): back to ON unless switched off meanwhile.
  void end_handler(int n);

  void clear();

 private:
  Trap& slot(int n);
  std::deque<Key> queue_;
  std::array<Trap, trap_count> traps_{};
  std::uint64_t presses_ = 0;
};

}  // namespace radioexamen::console
