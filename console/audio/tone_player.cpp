#include "console/audio/tone_player.hpp"

#include <algorithm>

namespace radioexamen::console::audio {

void StepFeed::attach(ToneEngine& engine, std::int64_t now_steps) {
  engine_ = &engine;
  next_to_take_ = handed_end_ = now_steps;
}

void StepFeed::advance_to(std::int64_t now_steps) {
  if (!engine_) return;
  // Steps the stream has played were heard: the engine takes them whatever
  // the program was doing meanwhile.
  advance_engine(played_.load(std::memory_order_acquire), false);
  // A program that wakes late would otherwise take the step after which it
  // may queue its next tone and the last one at once, and the engine would
  // stop before it queues. So the catch-up stops where the program may queue;
  // the steps it leaves have not played yet, and the next tone follows them.
  advance_engine(now_steps, !engine_->can_accept());
}

void StepFeed::advance_engine(std::int64_t to_step, bool stop_when_accepting) {
  while (next_to_take_ < to_step) {
    if (!engine_->running()) {
      next_to_take_ = to_step;
      return;
    }
    engine_->step();
    ++next_to_take_;
    if (stop_when_accepting && engine_->can_accept()) return;
  }
}

std::int64_t StepFeed::hand_over(QueuedTone tone, std::int64_t now_steps) {
  if (handed_end_ <= next_to_take_) {
    // The engine had nothing else to play: the tone starts now.
    next_to_take_ = std::max(next_to_take_, now_steps);
    handed_end_ = next_to_take_;
  }
  const auto start = handed_end_;
  // Full only if the stream has stalled for seconds; it then misses the tone.
  ring_.push({start, tone.frequency_hz, tone.length_steps});
  handed_end_ += tone.length_steps;
  return start;
}

void StepFeed::tone_coming(QueuedTone tone, std::int64_t now_steps) {
  if (!engine_) return;
  coming_ = hand_over(tone, now_steps);
}

void StepFeed::tone_queued(std::int64_t now_steps) {
  if (!engine_) return;
  const auto tone = engine_->last_tone();
  if (!tone) return;
  if (!coming_) {
    hand_over(*tone, now_steps);
    return;
  }
  const auto start = *coming_;
  coming_.reset();
  // Handed over already. A program that woke after the stream had played
  // the tone before it found the engine stopped, and the tone now starts
  // there: the engine takes the steps of it the stream has played since its
  // place, and the two lines stay one.
  if (engine_->steps_until_idle() == tone->length_steps) {
    for (auto step = start; step < next_to_take_ && engine_->running(); ++step)
      engine_->step();
  }
}

void StepFeed::tones_stopped() {
  if (!engine_) return;
  ring_.push({next_to_take_, 0, 0});
  handed_end_ = next_to_take_;
  coming_.reset();
}

void StepFeed::take_handed_over() {
  Placed placed;
  while (ring_.pop(placed)) {
    if (placed.length_steps == 0) {
      cut_at(placed.start);
    } else if (pending_count_ < capacity) {
      pending_[(pending_first_ + pending_count_++) % capacity] = placed;
    }
  }
}

void StepFeed::cut_at(std::int64_t step) {
  // Tones are in order on the line: only the last ones can reach the cut.
  while (pending_count_ > 0) {
    Placed& last = pending_[(pending_first_ + pending_count_ - 1) % capacity];
    const int played = pending_count_ == 1 ? played_of_first_ : 0;
    const auto kept = std::clamp<std::int64_t>(step - last.start, played, last.length_steps);
    if (kept == last.length_steps) break;
    if (kept > 0) {
      last.length_steps = static_cast<int>(kept);
      break;
    }
    --pending_count_;
  }
  if (pending_count_ > 0 && played_of_first_ > 0 && pending(0).length_steps == played_of_first_) {
    // Cut within the tone sounding: the rest of it is gone.
    pending_first_ = (pending_first_ + 1) % capacity;
    --pending_count_;
    played_of_first_ = 0;
  }
}

void StepFeed::begin_buffer(std::int64_t now_steps, bool opened) {
  take_handed_over();
  if (opened) lead_in_left_ = lead_in_steps;
  const auto target = now_steps - lag_steps;
  if (!started_ || pending_count_ == 0) {
    // All quiet: realign either way. A tone handed over next starts from
    // here at the earliest, not from whenever the stream last played.
    started_ = true;
    next_to_play_ = target;
  } else {
    // Behind (a stream that resumed, or runs slow): skip forwards over steps
    // in which nothing sounds, up to the first one that does. Steps that
    // sound are played late rather than lost.
    const auto first_unplayed = pending(0).start + played_of_first_;
    next_to_play_ = std::max(next_to_play_, std::min(target, first_unplayed));
  }
  played_.store(next_to_play_, std::memory_order_release);
}

StepOutput StepFeed::next_step() {
  take_handed_over();
  if (lead_in_left_ > 0) {
    // The line waits: what sounds next plays after the lead-in, late by it.
    --lead_in_left_;
    return {};
  }
  const auto step = next_to_play_++;
  StepOutput out;
  // A tone that starts later, or none: this step is quiet. A tone handed
  // over after its place (the stream ran ahead) still plays, in order: late
  // rather than lost.
  if (pending_count_ > 0 && pending(0).start + played_of_first_ <= step) {
    const Placed tone = pending(0);
    out.sounding = true;
    out.frequency_hz = tone.frequency_hz;
    out.tone_started = played_of_first_ == 0;
    ++played_of_first_;
    out.steps_left = tone.length_steps - played_of_first_;
    const bool another = pending_count_ > 1;
    if (out.steps_left > 0) {
      if (another) out.next_frequency_hz = pending(1).frequency_hz;
    } else {
      // The next tone follows without a pause only if it was queued before
      // this one ended.
      if (another && pending(1).start == tone.start + tone.length_steps)
        out.next_frequency_hz = pending(1).frequency_hz;
      pending_first_ = (pending_first_ + 1) % capacity;
      --pending_count_;
      played_of_first_ = 0;
    }
  }
  played_.store(next_to_play_, std::memory_order_release);
  return out;
}

bool TonePlayer::render(std::span<std::int16_t> out, std::int64_t now_steps) {
  feed_.begin_buffer(now_steps, opened_.exchange(false, std::memory_order_acq_rel));
  synth_.render(out, feed_);
  if (!idle()) {
    idle_samples_ = 0;
    return false;
  }
  idle_samples_ += static_cast<std::int64_t>(out.size());
  if (idle_samples_ < pause_after_samples) return false;
  idle_samples_ = 0;
  return true;
}

}  // namespace radioexamen::console::audio
