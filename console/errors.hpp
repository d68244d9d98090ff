#pragma once
// Run-time errors: a failing console operation throws ConsoleError with the
// number the programs' handlers expect; the program runner delivers it.

#include <stdexcept>
#include <string>

namespace radioexamen::console {

namespace error {
inline constexpr int illegal_argument = 5;  // an argument out of range
inline constexpr int bad_file_name = 52;    // bad file name or number
inline constexpr int file_not_found = 53;   // the file does not exist
inline constexpr int bad_file_length = 54;  // shorter than its header, or than the length it gives
inline constexpr int permission_denied = 70;  // access refused
inline constexpr int path_access = 75;        // access refused on the path
inline constexpr int path_not_found = 76;     // a directory of the path does not exist
}  // namespace error

class ConsoleError : public std::runtime_error {
 public:
  explicit ConsoleError(int number)
      : std::runtime_error("console error " + std::to_string(number)), number_(number) {}
  int number() const { return number_; }

 private:
  int number_;
};

// Thrown by end_program (and by a front end on Ctrl+C) to leave the program.
struct ProgramEnd {};

}  // namespace radioexamen::console
