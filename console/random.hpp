#pragma once
// The console's random numbers: uniform fractions in [0, 1) from a generator
// that a seed value starts again. The console draws from its own SeededRandom
// unless its platform gives another source (the headless console scripts the
// draws a test needs and records every seed and draw).

#include <bit>
#include <cstdint>
#include <random>

namespace radioexamen::console {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void seed(float value) = 0;
  // Uniform in [0, 1).
  virtual float fraction() = 0;
};

class SeededRandom final : public RandomSource {
 public:
  void seed(float value) override {
    generator_.seed(std::bit_cast<std::uint32_t>(value) * 2654435761u + 0x9e3779b9u);
  }
  // 24 random bits: every value is exact in single precision and below 1.
  float fraction() override { return static_cast<float>(generator_() >> 8) / 16777216.0f; }

 private:
  std::mt19937 generator_{0x5eed};
};

}  // namespace radioexamen::console
