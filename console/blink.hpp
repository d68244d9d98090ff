#pragma once
// The PC's two blinks, as every display shows them: a blinking cell's
// foreground shows for the first half of each 32-frame period (about 1.9
// blinks a second), and the cursor for the first half of each 16-frame one.
// Phases are counted from time 0 of the console's monotonic clock.

#include <cstdint>

#include "console/palette.hpp"
#include "console/screen.hpp"
#include "console/timing.hpp"

namespace radioexamen::console {

inline constexpr std::int64_t blink_period_cycles = cycles_from_seconds(blink_period_seconds);
inline constexpr std::int64_t cursor_blink_period_cycles = blink_period_cycles / 2;

// Whether a phase of `period` is in its first (shown) half at `now`.
constexpr bool first_half_at(std::int64_t now_cycles, std::int64_t period_cycles) {
  return now_cycles % period_cycles < period_cycles / 2;
}
// The first moment after `now` at which the phase of `period` changes.
constexpr std::int64_t next_half_change(std::int64_t now_cycles, std::int64_t period_cycles) {
  const std::int64_t in_period = now_cycles % period_cycles;
  const std::int64_t start = now_cycles - in_period;
  return in_period < period_cycles / 2 ? start + period_cycles / 2 : start + period_cycles;
}

constexpr bool blink_visible_at(std::int64_t now_cycles) {
  return first_half_at(now_cycles, blink_period_cycles);
}
constexpr std::int64_t next_blink_change(std::int64_t now_cycles) {
  return next_half_change(now_cycles, blink_period_cycles);
}

// Whether any cell of `screen` blinks (text mode only).
inline bool has_blinking_cells(const Screen& screen) {
  if (screen.mode != DisplayMode::text) return false;
  for (std::size_t i = 1; i < text_page_bytes; i += 2)
    if (screen.memory[i] & 0x80) return true;
  return false;
}

}  // namespace radioexamen::console
