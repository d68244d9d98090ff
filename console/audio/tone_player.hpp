#pragma once
// What an audio stream needs to play the tone engine with the engine's own
// timing, without an audio library: the engine's tones laid out on a line of
// steps and handed to the stream, and the synthesiser.
//
// The engine belongs to the program's thread. The stream's thread never
// touches it and never waits for the program: the program hands over each
// tone as it queues it, already placed on the engine's line of steps (where
// it will start and for how long it sounds), and each stop, through a
// single-producer single-consumer ring that neither side blocks on. The
// stream plays the tones it has been handed on that line, and says back how
// far it has played.
//
// Why the engine keeps the clock's time rather than the stream's: a stream
// asks for a buffer of samples at a time (256 samples, about 3 steps). The
// program queues its next tone when the one sounding has at most one step
// left, and it must see that step on the clock. So the program takes the
// engine's steps up to the present whenever it waits on the engine (stopping
// at the step after which it may queue, if it comes to one while it is late,
// so that a late wake-up shifts the line rather than opening a gap), and the
// stream plays each step `lag_steps` after the clock reached it.
//
//   clock at step c:   the program takes the engine's steps up to c,
//                      the stream plays step c - 5
//
// The program is free to wake late all the same: a call hands its tone over
// as it begins to wait (ToneOutput::tone_coming), placed where the tone
// before it ends, so the stream has each tone a whole tone ahead of hearing
// it, and a program held off for longer than the lag leaves no gap.
//
// A step the stream has played is taken by the program at its next wait,
// whatever it was doing meanwhile: the engine is never behind what was heard.
// The stream's sample clock and the system clock drift apart by a few parts
// in 10^5; the stream realigns to `now - lag_steps` while nothing sounds.

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>

#include "console/audio/tone_synth.hpp"
#include "console/tone.hpp"

namespace radioexamen::console::audio {

// A queue of fixed capacity between one producer thread and one consumer
// thread; neither ever waits. push() fails when full, pop() when empty.
template <typename T, std::size_t N>
class SpscRing {
  static_assert((N & (N - 1)) == 0, "a power of two");

 public:
  bool push(const T& value) {
    const auto head = head_.load(std::memory_order_relaxed);
    if (head - tail_.load(std::memory_order_acquire) == N) return false;
    slots_[head % N] = value;
    head_.store(head + 1, std::memory_order_release);
    return true;
  }
  bool pop(T& value) {
    const auto tail = tail_.load(std::memory_order_relaxed);
    if (tail == head_.load(std::memory_order_acquire)) return false;
    value = slots_[tail % N];
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }
  // True when the consumer has taken everything pushed so far.
  bool drained() const {
    return tail_.load(std::memory_order_acquire) == head_.load(std::memory_order_acquire);
  }

 private:
  std::array<T, N> slots_{};
  std::atomic<std::size_t> head_{0};
  std::atomic<std::size_t> tail_{0};
};

// The engine's tones on its line of steps, handed from the program to the
// stream.
class StepFeed final : public StepSource {
 public:
  // 8.6 ms: a buffer of 256 samples (3.1 steps) and two steps to spare, so
  // a tone queued while all is quiet starts on its own step. The program's
  // late wake-ups need no room here: each tone is handed over a tone ahead.
  static constexpr std::int64_t lag_steps = 5;
  // Tones handed over and not yet played (the program stays about one tone
  // ahead of what is heard, so this fills only if the stream stalls).
  static constexpr std::size_t capacity = 512;
  // A stream just opened plays this much silence before anything else: a
  // sound server starting a stream may drop its first milliseconds (with
  // every core busy, up to 2.5 steps of a tone that began at once). 6.9 ms,
  // more than a buffer; the tones follow it whole.
  static constexpr int lead_in_steps = 4;

  // Program side. The feed plays nothing until attached; after detach() it
  // plays what it was handed and touches the engine no more.
  void attach(ToneEngine& engine, std::int64_t now_steps);
  void detach() { engine_ = nullptr; }
  // Takes the engine's steps up to clock step `now_steps`.
  void advance_to(std::int64_t now_steps);
  // The tone the program will queue once the one sounding is ending: placed
  // now, after what was handed over, so the stream has it in time however
  // late the program wakes to queue it.
  void tone_coming(QueuedTone tone, std::int64_t now_steps);
  // The engine's newest tone has just been queued.
  void tone_queued(std::int64_t now_steps);
  // The engine has just been stopped.
  void tones_stopped();

  // Stream side, before each buffer: where the clock is, and whether the
  // stream has just been opened.
  void begin_buffer(std::int64_t now_steps, bool opened = false);
  // The step that plays next on the stream.
  StepOutput next_step() override;
  // Nothing handed over is left to play.
  bool idle() const { return pending_count_ == 0 && ring_.drained(); }

 private:
  // One tone on the engine's line of steps, or a stop (length 0) at `start`.
  struct Placed {
    std::int64_t start = 0;
    int frequency_hz = 0;
    int length_steps = 0;
  };
  void advance_engine(std::int64_t to_step, bool stop_when_accepting);
  std::int64_t hand_over(QueuedTone tone, std::int64_t now_steps);  // its place
  void take_handed_over();
  void cut_at(std::int64_t step);
  const Placed& pending(std::size_t i) const { return pending_[(pending_first_ + i) % capacity]; }

  SpscRing<Placed, capacity> ring_;
  // The stream's position, published for the program: steps before it have
  // been played (or passed over in silence).
  std::atomic<std::int64_t> played_{0};

  // Program's thread only.
  ToneEngine* engine_ = nullptr;
  std::int64_t next_to_take_ = 0;       // the engine's next step on its line
  std::int64_t handed_end_ = 0;         // where what was handed over ends
  std::optional<std::int64_t> coming_;  // the place of the tone handed over to come

  // Stream's thread only.
  std::array<Placed, capacity> pending_{};
  std::size_t pending_first_ = 0;
  std::size_t pending_count_ = 0;
  int played_of_first_ = 0;        // steps of the first pending tone already played
  std::int64_t next_to_play_ = 0;  // on the engine's line
  int lead_in_left_ = 0;           // silent steps still to play before it
  bool started_ = false;
};

// A stream's whole work: tones in, samples out.
class TonePlayer {
 public:
  // An idle stream may pause after this long with nothing sounding.
  static constexpr std::int64_t pause_after_samples = 1 * sample_rate_hz;

  // Program side.
  void attach(ToneEngine& engine, std::int64_t now_steps) { feed_.attach(engine, now_steps); }
  void detach() { feed_.detach(); }
  void advance_to(std::int64_t now_steps) { feed_.advance_to(now_steps); }
  void tone_coming(QueuedTone tone, std::int64_t now_steps) { feed_.tone_coming(tone, now_steps); }
  void tone_queued(std::int64_t now_steps) { feed_.tone_queued(now_steps); }
  void tones_stopped() { feed_.tones_stopped(); }

  // A stream has just been opened (any thread, before its first buffer):
  // it begins with the feed's lead-in.
  void stream_opened() { opened_.store(true, std::memory_order_release); }

  // Stream side: fills `out` (zeros until a tone is handed over). True when
  // the stream has been idle for pause_after_samples; the count starts again
  // after that.
  bool render(std::span<std::int16_t> out, std::int64_t now_steps);
  // Nothing is sounding nor waiting to (stream side, or while it is stopped).
  bool idle() const { return feed_.idle() && synth_.quiet(); }

 private:
  StepFeed feed_;
  ToneSynth synth_;
  std::int64_t idle_samples_ = 0;
  std::atomic<bool> opened_{false};
};

}  // namespace radioexamen::console::audio
