#pragma once
// Every time unit of the console in one place.
//
// The PC's timer runs at 1193180 Hz. The clock tick is 65536 timer cycles
// (18.2 per second); the tone engine counts steps of 2048 cycles (1/582.6 s),
// so one tick is 32 steps. Monotonic time is kept in whole timer cycles so
// that ticks and steps derived from it never drift.

#include <cstdint>

namespace radioexamen::console {

inline constexpr std::int64_t timer_base_hz = 1193180;
inline constexpr std::int64_t cycles_per_step = 2048;
inline constexpr std::int64_t cycles_per_tick = 65536;
inline constexpr std::int64_t steps_per_tick = cycles_per_tick / cycles_per_step;  // 32

// A tone of n = round(22 x ticks) is played for n + n/2 steps (33 steps per tick).
inline constexpr int tone_units_per_tick = 22;
inline constexpr int max_tone_length_steps = 65535;

inline constexpr std::int64_t cycles_from_seconds(double seconds) {
  return static_cast<std::int64_t>(seconds * static_cast<double>(timer_base_hz));
}
inline constexpr double seconds_from_cycles(std::int64_t cycles) {
  return static_cast<double>(cycles) / static_cast<double>(timer_base_hz);
}
inline constexpr std::int64_t steps_from_cycles(std::int64_t cycles) {
  return cycles / cycles_per_step;
}
inline constexpr std::int64_t ticks_from_cycles(std::int64_t cycles) {
  return cycles / cycles_per_tick;
}

// Timed waits of n seconds last 18 x n + round(n / 5) ticks (2 s = 36 ticks).
std::int64_t wait_duration_ticks(double seconds);

}  // namespace radioexamen::console
