#pragma once
// What an audio stream needs to play the tone engine with the engine's own
// timing, without an audio library: the steps taken on the clock and handed to
// the stream, and the synthesiser.
//
// Why not let the stream step the engine itself: a stream asks for a buffer
// of samples at a time (256 samples, about 3 steps) and would take all of its
// steps at once. The program queues its next tone when the one sounding has
// at most one step left; if that step and the last are taken in one burst,
// the program never sees it, the engine stops and the next tone comes late.
// So the engine keeps the clock's time, as it does without a device: the
// program takes its steps up to the present whenever it waits on the engine
// (up to the step after which it may queue, if it comes to one), and the
// stream plays each step `lag_steps` after the clock reached it, taking it
// itself if the program has not (the program is busy elsewhere).
//
//   clock at step c:   the program takes the engine's steps up to c,
//                      the stream plays step c - 6 (taking it if none has)
//
// The stream's sample clock and the system clock drift apart by a few parts
// in 10^5; the stream realigns to `now - lag_steps` while nothing sounds.

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>

#include "console/audio/tone_synth.hpp"
#include "console/tone.hpp"

namespace radioexamen::console::audio {

// The engine's steps on the clock, in order, for the stream to play.
class StepFeed final : public StepSource {
 public:
  // 10.3 ms: a buffer of 256 samples (3.1 steps) plus three steps for the
  // program to wake and queue its next tone.
  static constexpr std::int64_t lag_steps = 6;
  // 3.5 s of steps taken ahead of the stream (it has stalled): past that the
  // program stops taking them and leaves them to the stream.
  static constexpr std::size_t capacity = 2048;

  StepFeed(ToneEngine& engine, std::int64_t now_steps);

  // Program side: takes the engine's steps up to clock step `now_steps`.
  void advance_to(std::int64_t now_steps);

  // Stream side, before each buffer: where the clock is.
  void begin_buffer(std::int64_t now_steps);
  // The step that plays next on the stream.
  StepOutput next_step() override;
  // Nothing taken is left to play and the engine is stopped.
  bool idle() const;

 private:
  struct Taken {
    std::int64_t step = 0;
    StepOutput output;
  };
  void advance_locked(std::int64_t to_step, bool stop_when_accepting);
  bool idle_locked() const { return count_ == 0 && !engine_.running(); }

  ToneEngine& engine_;
  mutable std::mutex mutex_;
  // Only the steps in which the loudspeaker is driven; the rest were stopped.
  std::array<Taken, capacity> taken_{};
  std::size_t first_ = 0;
  std::size_t count_ = 0;
  std::int64_t next_to_take_ = 0;  // clock step
  std::int64_t next_to_play_ = 0;  // clock step
};

// A stream's whole work: steps in, samples out.
class TonePlayer {
 public:
  // An idle stream may pause after this long with nothing sounding.
  static constexpr std::int64_t pause_after_samples = 3 * sample_rate_hz;

  void attach(ToneEngine& engine, std::int64_t now_steps) { feed_.emplace(engine, now_steps); }
  void detach() { feed_.reset(); }

  // Program side.
  void advance_to(std::int64_t now_steps);
  // Stream side: fills `out` (zeros before attach). True when the stream has
  // been idle for pause_after_samples; the count starts again after that.
  bool render(std::span<std::int16_t> out, std::int64_t now_steps);
  // Nothing is sounding nor waiting to.
  bool idle() const;

 private:
  std::optional<StepFeed> feed_;
  ToneSynth synth_;
  std::int64_t idle_samples_ = 0;
};

}  // namespace radioexamen::console::audio
