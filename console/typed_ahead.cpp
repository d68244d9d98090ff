#include "console/typed_ahead.hpp"

#include <algorithm>

namespace radioexamen::console {

void TypedAhead::add(const KeyPress& press) {
  if (new_input_) {
    std::erase_if(presses_, [](const Read& r) { return r.kept_back; });
    new_input_ = false;
  }
  add_typed_ahead(presses_, Read{press, false}, press.character == code::esc);
}

bool TypedAhead::hand_over(KeySink& sink) {
  for (auto it = presses_.begin(); it != presses_.end(); ++it) {
    if (!sink.takes_now(it->press)) {
      it->kept_back = true;
      continue;
    }
    const KeyPress press = it->press;
    presses_.erase(it);
    sink.press(press);
    return true;
  }
  return false;
}

}  // namespace radioexamen::console
