// tone_runs FILE: the sounding runs of a raw recording of SDL's disk audio
// driver (signed 16-bit mono, 48 kHz), one a line as "START_MS LENGTH_MS".
// A run ends where the signal stays at zero for 2 ms or more.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tone_runs FILE\n");
    return 1;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "tone_runs: cannot read %s\n", argv[1]);
    return 1;
  }
  constexpr double rate_hz = 48000;
  constexpr long gap_samples = 96;  // 2 ms
  std::vector<std::int16_t> samples;
  for (std::int16_t s; in.read(reinterpret_cast<char*>(&s), sizeof s);)
    samples.push_back(s);
  long start = -1, last_sounding = -1;
  for (long i = 0; i < static_cast<long>(samples.size()); ++i) {
    if (samples[static_cast<std::size_t>(i)] == 0) {
      if (start >= 0 && i - last_sounding > gap_samples) {
        std::printf("%.1f %.1f\n", start * 1000 / rate_hz,
                    (last_sounding + 1 - start) * 1000 / rate_hz);
        start = -1;
      }
      continue;
    }
    if (start < 0) start = i;
    last_sounding = i;
  }
  if (start >= 0)
    std::printf("%.1f %.1f\n", start * 1000 / rate_hz,
                (last_sounding + 1 - start) * 1000 / rate_hz);
  return 0;
}
