#pragma once
// Measures on rendered samples shared by the audio tests.

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "console/audio/tone_synth.hpp"

namespace radioexamen::console::audio::testing {

using Samples = std::vector<std::int16_t>;

inline int peak(const Samples& s, std::int64_t from, std::int64_t to) {
  int p = 0;
  for (auto i = from; i < to; ++i)
    p = std::max(p, std::abs(int{s[static_cast<std::size_t>(i)]}));
  return p;
}

// The largest change from one sample to the next.
inline int largest_jump(const Samples& s, std::int64_t from, std::int64_t to) {
  int j = 0;
  for (auto i = from; i + 1 < to; ++i)
    j = std::max(j, std::abs(s[static_cast<std::size_t>(i + 1)] - s[static_cast<std::size_t>(i)]));
  return j;
}

inline bool all_zero(const Samples& s, std::int64_t from, std::int64_t to) {
  return std::all_of(s.begin() + from, s.begin() + to, [](std::int16_t v) { return v == 0; });
}

// The smallest peak over any window of `window` samples in [from, to): a gap
// or a dip in level shows as a low value.
inline int weakest_window(const Samples& s, std::int64_t from, std::int64_t to,
                          std::int64_t window) {
  int weakest = ToneSynth::peak_level * 2;
  for (auto i = from; i + window <= to; i += window / 4)
    weakest = std::min(weakest, peak(s, i, i + window));
  return weakest;
}

// The amplitude of the component at `frequency_hz` over [from, from + n).
inline double amplitude_at(const Samples& s, std::int64_t from, std::int64_t n,
                           double frequency_hz) {
  std::complex<double> sum;
  for (std::int64_t i = 0; i < n; ++i) {
    const double angle =
        -2 * std::numbers::pi * frequency_hz * static_cast<double>(i) / sample_rate_hz;
    sum += static_cast<double>(s[static_cast<std::size_t>(from + i)]) * std::polar(1.0, angle);
  }
  return 2 * std::abs(sum) / static_cast<double>(n);
}

}  // namespace radioexamen::console::audio::testing
