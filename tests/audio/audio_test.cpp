#include "console/audio/audio.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include <unistd.h>

#include "console/console.hpp"
#include "console/timing.hpp"
#include "sound_checks.hpp"

namespace radioexamen::console::audio {
namespace {

// Sets an environment variable for one test and puts back what was there.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnvironment() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class FakeClock : public Clock {
 public:
  std::int64_t now_cycles() override { return now; }
  double seconds_since_midnight() override { return 0; }
  std::int64_t now = 0;
};

TEST(Audio, WithoutADeviceTheEngineRunsFromTheClock) {
  ScopedEnvironment driver("SDL_AUDIODRIVER", "no-such-driver");
  FakeClock clock;
  clock.now = 5 * cycles_per_step + 100;
  Audio audio(clock);
  ASSERT_FALSE(audio.has_device());
  ToneEngine engine;
  audio.attach(engine);
  engine.enqueue({700, 10});
  audio.tone_queued();

  clock.now += 4 * cycles_per_step;
  audio.sync();
  EXPECT_EQ(engine.steps_until_idle(), 6);
  clock.now += 6 * cycles_per_step;
  audio.sync();
  EXPECT_FALSE(engine.running());
  EXPECT_FALSE(audio.paused());
}

// Real time: the one test of the SDL stream itself, on SDL's device that
// plays nothing. Waits are bounded polls, a few seconds in all.
bool within(std::chrono::seconds limit, const auto& done) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// What the process writes on stderr (file descriptor 2) while `body` runs.
template <typename Body>
std::string stderr_of(Body body) {
  std::fflush(stderr);
  char path[] = "/tmp/radioexamen-stderr-XXXXXX";
  const int file = mkstemp(path);
  const int saved = dup(STDERR_FILENO);
  dup2(file, STDERR_FILENO);
  body();
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  close(file);
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path);
  return text;
}

TEST(Audio, AlsaWithoutASoundCardSaysNothingOnStderr) {
  // Without a card ALSA writes "ALSA lib ... cannot find card" lines of its
  // own; with one it has nothing to say and the test proves nothing.
  ScopedEnvironment driver("SDL_AUDIODRIVER", "alsa");
  const std::string said = stderr_of([] {
    FakeClock clock;
    Audio audio(clock);
    (void)audio.has_device();
  });
  EXPECT_EQ(said.find("ALSA lib"), std::string::npos) << said;
}

TEST(Audio, TheStreamPlaysPausesGoesDownWhenIdleAndComesBackForATone) {
  ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
  SystemClock clock;
  Audio audio(clock, std::chrono::milliseconds(100));
  if (!audio.has_device()) GTEST_SKIP() << "this SDL has no dummy audio driver";
  ToneEngine engine;
  audio.attach(engine);
  const auto play_a_tone = [&] {
    engine.enqueue({700, 30});
    audio.tone_queued();
    EXPECT_FALSE(audio.paused());
    EXPECT_FALSE(audio.down());
    // The engine is the program's: it runs on as the program syncs it.
    EXPECT_TRUE(within(std::chrono::seconds(2), [&] {
      audio.sync();
      return !engine.running();
    }));
  };

  play_a_tone();
  EXPECT_TRUE(within(std::chrono::seconds(5), [&] { return audio.paused(); }));
  play_a_tone();  // resumes
  EXPECT_TRUE(within(std::chrono::seconds(5), [&] { return audio.down(); }));
  play_a_tone();   // brings SDL up again
  audio.detach();  // the engine goes first
}

// A console on the audio front end, with a display that counts its bells.
class BellCounter : public KeyInput, public Display {
 public:
  void deliver(KeySink&, std::int64_t max_wait_cycles) override {
    std::this_thread::sleep_for(std::chrono::microseconds(
        std::max<std::int64_t>(max_wait_cycles, 0) * 1'000'000 / timer_base_hz));
  }
  void show(const Screen&) override {}
  void flush(const Screen&) override {}
  void bell() override { ++bells; }
  int bells = 0;
};

TEST(Audio, WithADeviceTheBellIsABeepOfTheLoudspeaker) {
  const std::string file = ::testing::TempDir() + "bell.raw";
  std::remove(file.c_str());
  ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
  ScopedEnvironment output("SDL_DISKAUDIOFILE", file.c_str());
  SystemClock clock;
  BellCounter display;
  {
    Audio audio(clock);
    Console console({&clock, &display, &display, &audio}, DataRoot("."));
    if (!audio.has_device()) GTEST_SKIP() << "this SDL has no disk audio driver";
    console.tone(700, 2);
    console.bell();  // after the tone, which the next tone() waits for
    console.tone(0, 1);
    console.tone(0, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(display.bells, 0);
  // The disk device writes the stream as it plays it: 48 kHz mono 16-bit.
  std::ifstream in(file, std::ios::binary);
  testing::Samples s;
  for (std::int16_t v; in.read(reinterpret_cast<char*>(&v), sizeof v);)
    s.push_back(v);
  const auto first = std::find_if(s.begin(), s.end(), [](std::int16_t v) { return v != 0; });
  ASSERT_NE(first, s.end());
  const auto start = first - s.begin();
  // 2 ticks of 700 Hz (66 steps), then the beep once the tone has ended.
  const auto tone_end = start + step_start_sample(66);
  const auto beep_samples = step_start_sample(*tone_length_steps(bell_ticks));
  const auto after_tone =
      std::find_if(s.begin() + tone_end + 1, s.end(), [](std::int16_t v) { return v != 0; });
  ASSERT_NE(after_tone, s.end());
  const auto beep = after_tone - s.begin();
  // As soon as the program has seen the tone end (it may wake late).
  EXPECT_LT(beep - tone_end, sample_rate_hz / 10);
  ASSERT_GE(static_cast<std::int64_t>(s.size()), beep + beep_samples);
  EXPECT_GT(testing::amplitude_at(s, start + 480, 2400, 700), 4000);
  EXPECT_GT(testing::amplitude_at(s, beep + 480, beep_samples - 960, bell_hz), 4000);
  EXPECT_LT(testing::amplitude_at(s, beep + 480, beep_samples - 960, 700), 500);
  EXPECT_NE(testing::peak(s, beep + beep_samples - 100, beep + beep_samples), 0);
  EXPECT_TRUE(testing::all_zero(s, beep + beep_samples + 1, static_cast<std::int64_t>(s.size())));
  std::remove(file.c_str());
}

TEST(Audio, WithoutADeviceTheBellIsTheDisplays) {
  ScopedEnvironment driver("SDL_AUDIODRIVER", "no-such-driver");
  SystemClock clock;
  BellCounter display;
  Audio audio(clock);
  Console console({&clock, &display, &display, &audio}, DataRoot("."));
  console.bell();
  EXPECT_EQ(display.bells, 1);
}

}  // namespace
}  // namespace radioexamen::console::audio
