#pragma once
// The console's own platform parts that need no front end: the system clock,
// and a tone player that advances the engine from a clock (used silently when
// no audio device opens, and with a virtual clock in tests).

#include <chrono>
#include <cstdint>
#include <functional>

#include "console/platform.hpp"
#include "console/tone.hpp"

namespace radioexamen::console {

class SystemClock : public Clock {
 public:
  SystemClock();
  std::int64_t now_cycles() override;
  double seconds_since_midnight() override;

 private:
  std::chrono::steady_clock::time_point start_;
};

class ClockedToneOutput : public ToneOutput {
 public:
  // Told of every step the engine plays; `steps` > 1 only for a run of steps
  // in which the engine was stopped.
  using Listener = std::function<void(const StepOutput& output, std::int64_t steps)>;

  explicit ClockedToneOutput(Clock& clock, Listener listener = {});
  void attach(ToneEngine& engine) override;
  void detach() override { engine_ = nullptr; }
  void sync() override;
  void tone_queued() override {}
  void tones_stopped() override {}
  bool sounds_bell() override { return false; }

 private:
  ToneEngine* engine_ = nullptr;
  Clock& clock_;
  Listener listener_;
  std::int64_t played_steps_ = 0;
};

}  // namespace radioexamen::console
