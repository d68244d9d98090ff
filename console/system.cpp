#include "console/system.hpp"

#include <ctime>

#include "console/timing.hpp"

namespace radioexamen::console {

SystemClock::SystemClock() : start_(std::chrono::steady_clock::now()) {}

std::int64_t SystemClock::now_cycles() {
  const auto elapsed = std::chrono::steady_clock::now() - start_;
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count();
  // Whole seconds and the rest apart, so the product never overflows.
  constexpr std::int64_t ns_per_second = 1'000'000'000;
  return ns / ns_per_second * timer_base_hz + ns % ns_per_second * timer_base_hz / ns_per_second;
}

double SystemClock::seconds_since_midnight() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const auto fraction =
      std::chrono::duration<double>(now.time_since_epoch()).count() - static_cast<double>(t);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

ClockedToneOutput::ClockedToneOutput(Clock& clock, Listener listener)
    : clock_(clock), listener_(std::move(listener)) {}

void ClockedToneOutput::attach(ToneEngine& engine) {
  engine_ = &engine;
  played_steps_ = steps_from_cycles(clock_.now_cycles());
}

void ClockedToneOutput::sync() {
  if (!engine_) return;
  const auto now_steps = steps_from_cycles(clock_.now_cycles());
  while (played_steps_ < now_steps) {
    if (!engine_->running()) {
      if (listener_) listener_(StepOutput{}, now_steps - played_steps_);
      played_steps_ = now_steps;
      return;
    }
    const auto out = engine_->step();
    if (listener_) listener_(out, 1);
    ++played_steps_;
  }
}

}  // namespace radioexamen::console
