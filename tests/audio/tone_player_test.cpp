#include "console/audio/tone_player.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "console/console.hpp"
#include "console/system.hpp"
#include "console/timing.hpp"
#include "sound_checks.hpp"

namespace radioexamen::console::audio {
namespace {

using testing::all_zero;
using testing::peak;
using testing::Samples;
using testing::weakest_window;

constexpr int full_level = ToneSynth::peak_level * 8 / 10;

class FakeClock : public Clock {
 public:
  std::int64_t now_cycles() override { return now; }
  double seconds_since_midnight() override { return seconds_from_cycles(now); }
  std::int64_t now = 0;
};

// How the audio device and the program's wake-ups fall in time.
struct Timing {
  const char* name;
  std::int64_t first_buffer_cycles = 0;  // when the stream asks for its first buffer
  std::int64_t wake_delay_cycles = 0;    // how late the program wakes from a wait
  double stream_rate = 1.0;              // the device's clock against the system's
  int buffer_samples = 256;
  std::int64_t resume_delay_cycles = 0;  // from tone_queued() to the paused stream's next buffer
  std::int64_t sleep_delay_cycles = 0;   // how much later still from a wait that sleeps
};

// The program's console on a simulated device, in virtual time: while the
// program waits, the clock moves on and the stream asks for its buffers when
// they fall due, as a device's thread does.
class SimulatedDevice : public ToneOutput, public KeyInput, public Display {
 public:
  explicit SimulatedDevice(Timing timing)
      : timing_(timing),
        run_start_(timing.first_buffer_cycles),
        console_({&clock_, this, this, this}, DataRoot(".")) {}

  Console& console() { return console_; }
  const Samples& samples() const { return samples_; }
  bool paused() const { return paused_; }
  // Moves time on with the program idle.
  void idle_for(double seconds) { run_until(clock_.now + cycles_from_seconds(seconds)); }
  void open_stream() { player_.stream_opened(); }

  void attach(ToneEngine& engine) override { player_.attach(engine, now_steps()); }
  void detach() override { player_.detach(); }
  void sync() override { player_.advance_to(now_steps()); }
  void tones_stopped() override { player_.tones_stopped(); }
  bool sounds_bell() override { return false; }
  void tone_coming(QueuedTone tone) override { player_.tone_coming(tone, now_steps()); }
  void tone_queued() override {
    player_.tone_queued(now_steps());
    if (!paused_) return;
    paused_ = false;
    run_start_ = clock_.now + timing_.resume_delay_cycles;
    run_buffers_ = 0;
  }
  void deliver(KeySink&, std::int64_t max_wait_cycles) override {
    const auto late = max_wait_cycles > 0 ? timing_.sleep_delay_cycles : 0;
    run_until(clock_.now + max_wait_cycles + timing_.wake_delay_cycles + late);
  }
  void show(const Screen&) override {}
  void flush(const Screen&) override {}
  void bell() override {}

 private:
  std::int64_t now_steps() const { return steps_from_cycles(clock_.now); }
  std::int64_t next_buffer_cycles() const {
    const double seconds = static_cast<double>(run_buffers_ * timing_.buffer_samples) /
                           sample_rate_hz / timing_.stream_rate;
    return run_start_ + cycles_from_seconds(seconds);
  }
  void run_until(std::int64_t cycles) {
    for (auto due = next_buffer_cycles(); !paused_ && due <= cycles; due = next_buffer_cycles()) {
      clock_.now = std::max(clock_.now, due);
      const auto at = samples_.size();
      samples_.resize(at + static_cast<std::size_t>(timing_.buffer_samples));
      paused_ = player_.render(std::span(samples_).subspan(at), now_steps());
      ++run_buffers_;
    }
    clock_.now = std::max(clock_.now, cycles);
  }

  Timing timing_;
  FakeClock clock_;
  TonePlayer player_;
  std::int64_t run_start_;  // when the stream asked for the first buffer since it last resumed
  std::int64_t run_buffers_ = 0;
  bool paused_ = false;
  Console console_;
  Samples samples_;
};

// Where each step of a run starting at stream step `first_step` begins.
struct Grid {
  std::int64_t first_step;
  std::int64_t at(std::int64_t step) const { return step_start_sample(first_step + step); }
};

// A run starts on a step boundary with a sample of exactly 0 (the wave's
// rising zero crossing): its step is the one that starts just before the
// first sound.
Grid grid_of_first_sound(const Samples& s, std::int64_t from = 0) {
  const auto it = std::find_if(s.begin() + from, s.end(), [](std::int16_t v) { return v != 0; });
  const auto first = it - s.begin();
  std::int64_t step = first * step_samples_denominator / step_samples_numerator;
  while (step_start_sample(step + 1) < first)
    ++step;
  return {step};
}

constexpr std::int64_t ms = timer_base_hz / 1000;
constexpr std::int64_t samples(std::int64_t n) {
  return n * timer_base_hz / sample_rate_hz;
}
const std::array<Timing, 8> timings{{
    {"buffers on the clock's steps"},
    {"buffers between steps, program wakes 1 ms late", samples(100), 1 * ms},
    {"program wakes 3 ms late", samples(200), 3 * ms},
    {"program wakes 5 ms late", samples(30), 5 * ms},
    // Later than the stream plays behind the clock, as a busy machine wakes
    // it: the tone to come is handed over before the wait.
    {"program wakes 15 ms late from a sleep", samples(70), 0, 1.0, 256, 0, 15 * ms},
    {"program wakes 25 ms late from a sleep, 512-sample buffers", samples(10), 1 * ms, 1.0, 512, 0,
     25 * ms},
    {"device clock 0.1 % fast", samples(50), 0, 1.001},
    {"device clock 0.1 % slow, 512-sample buffers", samples(50), 0, 0.999, 512},
}};

// 700 Hz for 2 ticks, silence for 2, 700 Hz for 6, from the console.
void play_tone_silence_tone(SimulatedDevice& device) {
  device.console().tone(700, 2);  // 66 steps
  device.console().tone(0, 2);    // 66
  device.console().tone(700, 6);  // 198
  device.console().bell();
  device.idle_for(0.2);
}

// 66 steps of sound, 66 of exact silence, 198 of sound, then silence.
void expect_tone_silence_tone(const Samples& s, Grid grid) {
  const int period = sample_rate_hz / 700 + 1;
  EXPECT_GE(weakest_window(s, grid.at(0) + ToneSynth::rise_samples, grid.at(66) - 100, period),
            full_level);
  EXPECT_NE(peak(s, grid.at(66) - 3, grid.at(66)), 0);
  EXPECT_TRUE(all_zero(s, grid.at(66), grid.at(132)));
  EXPECT_NE(peak(s, grid.at(132), grid.at(132) + 3), 0);
  EXPECT_GE(weakest_window(s, grid.at(132) + ToneSynth::rise_samples, grid.at(330) - 100, period),
            full_level);
  EXPECT_NE(peak(s, grid.at(330) - 3, grid.at(330)), 0);
  EXPECT_TRUE(all_zero(s, grid.at(330), static_cast<std::int64_t>(s.size())));
}

TEST(TonePlayer, ToneSilenceToneFromTheConsoleWithoutGaps) {
  for (const auto& timing : timings) {
    SCOPED_TRACE(timing.name);
    SimulatedDevice device(timing);
    device.idle_for(0.05);
    play_tone_silence_tone(device);
    const auto grid = grid_of_first_sound(device.samples());
    EXPECT_TRUE(all_zero(device.samples(), 0, grid.at(0)));
    expect_tone_silence_tone(device.samples(), grid);
  }
}

TEST(TonePlayer, ATonePlaysAtOnceAndExactlyWhenTheStreamResumes) {
  for (const auto resume_delay : {0 * ms, 5 * ms, 20 * ms}) {
    SCOPED_TRACE("stream resumes after " + std::to_string(resume_delay / ms) + " ms");
    Timing timing = timings[1];
    timing.resume_delay_cycles = resume_delay;
    SimulatedDevice device(timing);
    device.console().tone(700, 1);
    device.idle_for(4);
    ASSERT_TRUE(device.paused());
    const auto resumed_at = static_cast<std::int64_t>(device.samples().size());
    play_tone_silence_tone(device);
    const auto grid = grid_of_first_sound(device.samples(), resumed_at);
    EXPECT_LE(grid.at(0), resumed_at + step_start_sample(StepFeed::lag_steps + 4));
    expect_tone_silence_tone(device.samples(), grid);
  }
}

TEST(TonePlayer, AStreamJustOpenedLeadsInWithSilenceAndPlaysTheTonesWhole) {
  // The first key of a session opens the device, which asks for its first
  // buffer once the tone should have begun.
  for (const auto buffer_samples : {256, 512}) {
    SCOPED_TRACE(std::to_string(buffer_samples) + "-sample buffers");
    Timing timing{"device opened late", 30 * ms};
    timing.buffer_samples = buffer_samples;
    SimulatedDevice device(timing);
    device.open_stream();
    play_tone_silence_tone(device);
    const auto& s = device.samples();
    const auto grid = grid_of_first_sound(s);
    EXPECT_TRUE(all_zero(s, 0, step_start_sample(StepFeed::lead_in_steps)));
    EXPECT_LE(grid.at(0), step_start_sample(StepFeed::lead_in_steps + StepFeed::lag_steps));
    expect_tone_silence_tone(s, grid);
  }
}

// Elements and gaps of half a tick to 3 ticks, as the keyer sends them,
// four times over: 800 Hz, then silence, and so on.
const std::array<float, 8> morse_ticks{1, 1, 3, 1, 0.5f, 1.5f, 3, 3};

// Sends the elements from `console`; their lengths in steps.
std::vector<std::int64_t> send_morse(Console& console) {
  std::vector<std::int64_t> lengths;
  for (int repeat = 0; repeat < 4; ++repeat) {
    for (std::size_t i = 0; i < morse_ticks.size(); ++i) {
      console.tone(i % 2 == 0 ? 800 : 0, morse_ticks[i]);
      lengths.push_back(*tone_length_steps(morse_ticks[i]));
    }
  }
  console.bell();
  return lengths;
}

// Every sounding run and every silence lasts exactly its steps.
void expect_morse(const Samples& s, const std::vector<std::int64_t>& lengths) {
  const auto grid = grid_of_first_sound(s);
  std::int64_t step = 0;
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    SCOPED_TRACE("element " + std::to_string(i));
    const auto from = grid.at(step);
    const auto to = grid.at(step + lengths[i]);
    if (i % 2 == 0) {
      EXPECT_NE(peak(s, from, from + 3), 0);
      EXPECT_NE(peak(s, to - 3, to), 0);
      EXPECT_GE(weakest_window(s, from + ToneSynth::rise_samples, to - 100, 61), full_level);
    } else {
      EXPECT_TRUE(all_zero(s, from, to));
    }
    step += lengths[i];
  }
  EXPECT_TRUE(all_zero(s, grid.at(step), static_cast<std::int64_t>(s.size())));
}

TEST(TonePlayer, MorseAtSpeedKeepsEveryElementsLength) {
  for (const auto& timing : timings) {
    SCOPED_TRACE(timing.name);
    SimulatedDevice device(timing);
    device.idle_for(0.05);
    const auto lengths = send_morse(device.console());
    device.idle_for(0.2);
    expect_morse(device.samples(), lengths);
  }
}

// A program that never rests: while it waits on the engine it syncs it over
// and over, so its side of the feed is busy all the time.
class BusyProgram : public ToneOutput, public KeyInput, public Display {
 public:
  BusyProgram(Clock& clock, TonePlayer& player) : clock_(clock), player_(player) {}
  void attach(ToneEngine& engine) override { player_.attach(engine, now_steps()); }
  void detach() override { player_.detach(); }
  void sync() override {
    const auto now = clock_.now_cycles();
    if (last_sync_ != 0) longest_pause_ = std::max(longest_pause_, now - last_sync_);
    last_sync_ = now;
    player_.advance_to(steps_from_cycles(now));
  }
  void tone_coming(QueuedTone tone) override { player_.tone_coming(tone, now_steps()); }
  void tone_queued() override { player_.tone_queued(now_steps()); }
  void tones_stopped() override { player_.tones_stopped(); }
  bool sounds_bell() override { return false; }
  void deliver(KeySink&, std::int64_t max_wait_cycles) override {
    const auto end = clock_.now_cycles() + max_wait_cycles;
    while (clock_.now_cycles() < end)
      sync();
  }
  void show(const Screen&) override {}
  void flush(const Screen&) override {}
  void bell() override {}
  // The longest the program thread went without syncing (it was descheduled).
  std::int64_t longest_pause_cycles() const { return longest_pause_; }

 private:
  std::int64_t now_steps() { return steps_from_cycles(clock_.now_cycles()); }
  Clock& clock_;
  TonePlayer& player_;
  std::int64_t last_sync_ = 0;
  std::int64_t longest_pause_ = 0;
};

TEST(TonePlayer, TheStreamLosesNoStepToABusyProgramThread) {
  // Real threads and time: the stream's thread asks for a buffer every
  // 5.3 ms, as a device's does, while the program thread sends Morse. On a
  // busy machine the system holds the program thread off for milliseconds
  // at a time; each tone to come is handed over before the program waits, so
  // the stream has it in time all the same.
  SystemClock clock;
  TonePlayer player;
  BusyProgram program(clock, player);
  Samples samples;
  std::atomic<bool> done{false};
  std::thread stream([&] {
    constexpr auto buffer = std::chrono::microseconds(256'000'000 / sample_rate_hz);
    auto next = std::chrono::steady_clock::now();
    Samples out(256);
    while (!done.load()) {
      player.render(out, steps_from_cycles(clock.now_cycles()));
      samples.insert(samples.end(), out.begin(), out.end());
      next += buffer;
      std::this_thread::sleep_until(next);
    }
  });
  std::vector<std::int64_t> lengths;
  {
    Console console({&clock, &program, &program, &program}, DataRoot("."));
    lengths = send_morse(console);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  done = true;
  stream.join();
  SCOPED_TRACE("the program thread was held off for up to " +
               std::to_string(program.longest_pause_cycles() / ms) + " ms");
  expect_morse(samples, lengths);
}

TEST(TonePlayer, AStopCutsTheToneWithinAFewMilliseconds) {
  SimulatedDevice device(timings[1]);
  device.idle_for(0.05);
  device.console().tone(700, 100);
  device.idle_for(0.2);
  const auto cut_at = static_cast<std::int64_t>(device.samples().size());
  device.console().tone(700, 0);
  device.idle_for(0.1);
  const auto& s = device.samples();
  // Steps taken before the stop still play (at most the lag and a buffer),
  // then a 2 ms fall.
  const auto silent_from =
      cut_at + step_start_sample(StepFeed::lag_steps + 4) + ToneSynth::rise_samples;
  EXPECT_GE(peak(s, cut_at - 200, cut_at), full_level);
  EXPECT_TRUE(all_zero(s, silent_from, static_cast<std::int64_t>(s.size())));
}

TEST(TonePlayer, AsksToPauseAfterAQuietSecondAndNotWhileSounding) {
  ToneEngine engine;
  TonePlayer player;
  player.attach(engine, 0);
  Samples buffer(256);
  std::int64_t samples = 0;
  const auto render = [&] {
    const auto now_steps = steps_from_cycles(samples * timer_base_hz / sample_rate_hz);
    const bool pause = player.render(buffer, now_steps);
    samples += 256;
    return pause;
  };
  const auto samples_until_pause = [&] {
    const auto from = samples;
    while (!render())
      if (samples - from > 10 * sample_rate_hz) return std::int64_t{-1};
    return samples - from;
  };
  // Counted in whole buffers.
  const auto quiet = samples_until_pause();
  EXPECT_GE(quiet, TonePlayer::pause_after_samples);
  EXPECT_LT(quiet, TonePlayer::pause_after_samples + 256);
  engine.enqueue({700, 1165});  // 2 s
  player.tone_queued(steps_from_cycles(samples * timer_base_hz / sample_rate_hz));
  const auto with_tone = samples_until_pause();
  const auto sounding = step_start_sample(1165);
  EXPECT_GE(with_tone, sounding + TonePlayer::pause_after_samples);
  EXPECT_LT(with_tone, sounding + step_start_sample(StepFeed::lag_steps) +
                           TonePlayer::pause_after_samples + 512);
}

}  // namespace
}  // namespace radioexamen::console::audio
