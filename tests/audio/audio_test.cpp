#include "console/audio/audio.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "console/timing.hpp"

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

TEST(Audio, TheStreamPlaysPausesClosesWhenIdleAndComesBackForATone) {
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
    EXPECT_FALSE(audio.closed());
    // The engine is the program's: it runs on as the program syncs it.
    EXPECT_TRUE(within(std::chrono::seconds(2), [&] {
      audio.sync();
      return !engine.running();
    }));
  };

  play_a_tone();
  EXPECT_TRUE(within(std::chrono::seconds(5), [&] { return audio.paused(); }));
  play_a_tone();  // resumes
  EXPECT_TRUE(within(std::chrono::seconds(5), [&] { return audio.closed(); }));
  play_a_tone();   // opens the device again
  audio.detach();  // the engine goes first
}

}  // namespace
}  // namespace radioexamen::console::audio
