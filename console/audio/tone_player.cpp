#include "console/audio/tone_player.hpp"

#include <algorithm>

namespace radioexamen::console::audio {

StepFeed::StepFeed(ToneEngine& engine, std::int64_t now_steps)
    : engine_(engine), next_to_take_(now_steps), next_to_play_(now_steps - lag_steps) {}

void StepFeed::advance_to(std::int64_t now_steps) {
  std::lock_guard lock(mutex_);
  // A program that wakes late would otherwise take the step after which it
  // may queue its next tone and the last one at once, and the engine would
  // stop before it queues. So the catch-up stops where the program may queue;
  // the steps it leaves have not played yet and keep their places.
  advance_locked(now_steps, !engine_.can_accept());
}

void StepFeed::advance_locked(std::int64_t to_step, bool stop_when_accepting) {
  while (next_to_take_ < to_step) {
    if (!engine_.running()) {
      next_to_take_ = to_step;
      return;
    }
    if (count_ == capacity) return;
    const auto output = engine_.step();
    if (output.sounding) taken_[(first_ + count_++) % capacity] = {next_to_take_, output};
    ++next_to_take_;
    if (stop_when_accepting && engine_.can_accept()) return;
  }
}

void StepFeed::begin_buffer(std::int64_t now_steps) {
  std::lock_guard lock(mutex_);
  const auto target = now_steps - lag_steps;
  if (idle_locked()) {
    // All quiet: realign either way. A tone queued next starts from here at
    // the earliest, not from whenever the engine last ran.
    next_to_take_ = std::max(next_to_take_, target);
    next_to_play_ = target;
    return;
  }
  // Behind (a stream that resumed, or runs slow): skip forwards over steps
  // taken in which nothing sounded, up to the first one that did. Steps that
  // sounded are played late rather than lost.
  const auto first_unplayed = count_ > 0 ? taken_[first_].step : next_to_take_;
  next_to_play_ = std::max(next_to_play_, std::min(target, first_unplayed));
}

StepOutput StepFeed::next_step() {
  std::lock_guard lock(mutex_);
  const auto step = next_to_play_++;
  // Not taken yet: the program has not waited on the engine lately.
  if (count_ == 0 && next_to_take_ <= step) advance_locked(step + 1, false);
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
  if (feed_) {
    feed_->begin_buffer(now_steps);
    synth_.render(out, *feed_);
  } else {
    std::fill(out.begin(), out.end(), std::int16_t{0});
  }
  if (!idle()) {
    idle_samples_ = 0;
    return false;
  }
  idle_samples_ += static_cast<std::int64_t>(out.size());
  if (idle_samples_ < pause_after_samples) return false;
  idle_samples_ = 0;
  return true;
}

bool TonePlayer::idle() const {
  return !feed_ || (feed_->idle() && synth_.quiet());
}

}  // namespace radioexamen::console::audio
