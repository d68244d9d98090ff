#pragma once
// The presses a front end has read and not yet handed over to the console,
// oldest first. A paste, or a burst from a slow link, arrives in one read;
// the console takes one press per service point, as a PC's keyboard hands
// over one key at a time.
//
// A press that the console would not count now (a trapped key whose trap
// already remembers one) is kept back, and the next press is handed over in
// its place; it goes over at a later service point, once the trap has taken
// its press. When more input comes first, the kept-back presses are dropped,
// as a held key's repeats would be: a burst of F1 does not open help again
// and again after the user has moved on.
//
//   read:      begin_read(), then add() for each press decoded
//   service:   hand_over(sink), at most one press

#include <cstddef>
#include <deque>

#include "console/platform.hpp"

namespace radioexamen::console {

class TypedAhead {
 public:
  // A read of the input starts: the first press added after it is new input.
  void begin_read() { new_input_ = true; }
  // A press read, kept within type_ahead_capacity (Esc takes the place of
  // the newest one when full). The first of a read drops the kept-back ones.
  void add(const KeyPress& press);
  // Hands the oldest press that the sink takes now over to it, keeping back
  // those before it that it does not take; whether one went over.
  bool hand_over(KeySink& sink);

  bool empty() const { return presses_.empty(); }
  std::size_t size() const { return presses_.size(); }

 private:
  struct Read {
    KeyPress press;
    bool kept_back = false;  // the sink would not take it at a service point
  };
  std::deque<Read> presses_;
  bool new_input_ = false;
};

}  // namespace radioexamen::console
