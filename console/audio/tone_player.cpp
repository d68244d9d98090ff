#include "console/audio/tone_player.hpp"

#include <algorithm>

namespace radioexamen::console::audio {

StepFeed::StepFeed(ToneEngine& engine, std::int64_t now_steps)
    : engine_(engine), next_to_take_(now_steps), next_to_play_(now_steps - lag_steps) {}

void StepFeed::advance_to(std::int64_t now_steps) {
  std::lock_guard lock(mutex_);
  advance_locked(now_steps);
}

void StepFeed::advance_locked(std::int64_t to_step) {
  while (next_to_take_ < to_step) {
    if (!engine_.running()) {
      next_to_take_ = to_step;
      return;
    }
    if (count_ == capacity) return;
    const auto output = engine_.step();
    if (output.sounding) taken_[(first_ + count_++) % capacity] = {next_to_take_, output};
    ++next_to_take_;
  }
}

void StepFeed::begin_buffer(std::int64_t now_steps) {
  std::lock_guard lock(mutex_);
  const auto target = now_steps - lag_steps;
  // Realign only across steps in which nothing sounds: forwards when the
  // stream has fallen behind, either way when all is quiet.
  const bool nothing_before_target = count_ == 0 || taken_[first_].step >= target;
  if (nothing_before_target && (next_to_play_ < target || idle_locked())) next_to_play_ = target;
}

StepOutput StepFeed::next_step() {
  std::lock_guard lock(mutex_);
  const auto step = next_to_play_++;
  // Not taken yet: the program has not waited on the engine lately.
  if (count_ == 0 && next_to_take_ <= step) advance_locked(step + 1);
  // A step taken earlier than it plays (after the stream ran ahead) still
  // plays, in order: late rather than lost.
  if (count_ > 0 && taken_[first_].step <= step) {
    const auto output = taken_[first_].output;
    first_ = (first_ + 1) % capacity;
    --count_;
    return output;
  }
  return {};
}

bool StepFeed::idle() const {
  std::lock_guard lock(mutex_);
  return idle_locked();
}

void TonePlayer::advance_to(std::int64_t now_steps) {
  if (feed_) feed_->advance_to(now_steps);
}

bool TonePlayer::render(std::span<std::int16_t> out, std::int64_t now_steps) {
  if (!feed_) {
    std::fill(out.begin(), out.end(), std::int16_t{0});
    return false;
  }
  feed_->begin_buffer(now_steps);
  synth_.render(out, *feed_);
  if (!idle()) {
    idle_samples_ = 0;
    return false;
  }
  idle_samples_ += static_cast<std::int64_t>(out.size());
  if (idle_samples_ < pause_after_samples) return false;
  idle_samples_ = 0;
  return true;
}

bool TonePlayer::idle() const { return !feed_ || (feed_->idle() && synth_.quiet()); }

}  // namespace radioexamen::console::audio
