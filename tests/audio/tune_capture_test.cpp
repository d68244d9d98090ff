// The quiz's verdict tune as the loudspeaker plays it: the tutor runs on the
// real console with the SDL audio front end, whose `disk` device writes
// every sample to a file; the tune is read back from the file and measured
// note by note.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "console/audio/audio.hpp"
#include "console/console.hpp"
#include "console/runner.hpp"
#include "console/system.hpp"
#include "console/timing.hpp"
#include "sound_checks.hpp"
#include "tutor/quiz.hpp"
#include "tutor/tutor.hpp"

namespace radioexamen::console::audio {
namespace {

using testing::Samples;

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

// Keys typed in real time, one every 20 ms from 0.3 s after the start (the
// menu has armed its traps by then); the program ends when it waits with the
// script done and `settle` gone by.
class TypedKeys : public KeyInput {
 public:
  TypedKeys(Clock& clock, std::deque<KeyPress> keys, double settle_seconds)
      : clock_(clock), keys_(std::move(keys)), settle_(cycles_from_seconds(settle_seconds)) {}

  void deliver(KeySink& sink, std::int64_t max_wait_cycles) override {
    const auto now = clock_.now_cycles();
    if (next_ == 0) next_ = now + cycles_from_seconds(0.3);
    if (!keys_.empty() && now >= next_) {
      sink.press(keys_.front());
      keys_.pop_front();
      next_ = now + cycles_from_seconds(0.02);
      last_ = now;
      return;
    }
    if (max_wait_cycles <= 0) return;
    if (keys_.empty() && now - last_ > settle_) throw ProgramEnd{};
    const auto wait = std::min(max_wait_cycles, cycles_from_seconds(0.002));
    std::this_thread::sleep_for(std::chrono::nanoseconds(wait * 1'000'000'000 / timer_base_hz));
  }

 private:
  Clock& clock_;
  std::deque<KeyPress> keys_;
  std::int64_t settle_;
  std::int64_t next_ = 0;
  std::int64_t last_ = 0;
};

class NoDisplay : public Display {
 public:
  void show(const Screen&) override {}
  void flush(const Screen&) override {}
  void bell() override {}
};

// Every draw asks phrase 1, QRA.
class FirstPhrase : public RandomSource {
 public:
  void seed(float) override {}
  float fraction() override { return 0; }
};

Samples read_samples(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
  Samples samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                           static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8);
  return samples;
}

// A stretch of the capture: sounding (a note) or all zeros (a pause).
struct Stretch {
  bool sounding;
  std::int64_t from, to;  // samples
};

// Notes and pauses; zeros shorter than a millisecond lie inside a note (a
// wave may pass through 0).
std::vector<Stretch> runs_of(const Samples& s) {
  constexpr std::int64_t shortest_pause = sample_rate_hz / 1000;
  std::vector<Stretch> runs;
  std::int64_t i = 0;
  const auto n = static_cast<std::int64_t>(s.size());
  while (i < n) {
    std::int64_t j = i;
    if (s[static_cast<std::size_t>(i)] == 0) {
      while (j < n && s[static_cast<std::size_t>(j)] == 0)
        ++j;
      if (j - i < shortest_pause && !runs.empty() && runs.back().sounding && j < n) {
        runs.back().to = j;  // a zero inside the note
      } else {
        runs.push_back({false, i, j});
      }
    } else {
      while (j < n && s[static_cast<std::size_t>(j)] != 0)
        ++j;
      if (!runs.empty() && runs.back().sounding)
        runs.back().to = j;
      else
        runs.push_back({true, i, j});
    }
    i = j;
  }
  return runs;
}

// The pitch over the middle of a note: upward zero crossings, placed between
// samples, over the time between the first and the last.
double pitch_hz(const Samples& s, const Stretch& note) {
  const std::int64_t margin = sample_rate_hz * 3 / 1000;
  std::vector<double> crossings;
  for (auto i = note.from + margin; i + 1 < note.to - margin; ++i) {
    const double a = s[static_cast<std::size_t>(i)], b = s[static_cast<std::size_t>(i + 1)];
    if (a < 0 && b >= 0) crossings.push_back(static_cast<double>(i) + a / (a - b));
  }
  if (crossings.size() < 2) return 0;
  return static_cast<double>(crossings.size() - 1) * sample_rate_hz /
         (crossings.back() - crossings.front());
}

TEST(VerdictTune, CapturedFromTheAudioDeviceEveryNoteAndPauseHasItsPitchAndLength) {
  const auto capture = std::filesystem::temp_directory_path() /
                       ("radioexamen-verdict-" + std::to_string(getpid()) + ".raw");
  {
    ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
    ScopedEnvironment file("SDL_DISKAUDIOFILE", capture.c_str());
    // The disk device writes a buffer of 5.3 ms every 6 ms: it never runs
    // ahead of the clock, which keeps the engine's time as a device does.
    ScopedEnvironment delay("SDL_DISKAUDIODELAY", "6");
    SystemClock clock;
    Audio audio(clock);
    if (!audio.has_device()) GTEST_SKIP() << "this SDL has no disk audio driver";

    // Into the quiz (entry 2, EJERCICIO) and a hundred right answers.
    std::deque<KeyPress> keys = {KeyPress::extended(scan::down), KeyPress::ordinary(13),
                                 KeyPress::extended(scan::down), KeyPress::ordinary(13)};
    for (int i = 0; i < tutor::quiz::verdict_right_count; ++i)
      keys.push_back(KeyPress::ordinary('A'));
    TypedKeys input(clock, std::move(keys), 2.5);
    NoDisplay display;
    FirstPhrase random;
    {
      Console console({&clock, &input, &display, &audio, &random}, DataRoot(RADIOEXAMEN_DATA_DIR));
      tutor::Tutor tutor(console);
      run_program(console, {&tutor, &tutor::Tutor::start});
      EXPECT_EQ(tutor.quiz_state().right_count, tutor::quiz::verdict_right_count);

      audio.detach();
    }
  }
  const Samples samples = read_samples(capture);
  std::filesystem::remove(capture);

  auto runs = runs_of(samples);
  // The capture begins and ends in silence: drop the ends.
  ASSERT_GE(runs.size(), 2u);
  ASSERT_FALSE(runs.front().sounding);
  ASSERT_FALSE(runs.back().sounding);
  runs.erase(runs.begin());
  runs.pop_back();

  const auto& tune = tutor::quiz::verdict_tune;
  ASSERT_EQ(runs.size(), tune.size()) << "the notes and pauses of the tune";
  const double samples_per_step =
      static_cast<double>(step_samples_numerator) / static_cast<double>(step_samples_denominator);
  for (std::size_t i = 0; i < tune.size(); ++i) {
    SCOPED_TRACE("note " + std::to_string(i + 1) + ": " + std::to_string(tune[i].frequency_hz) +
                 " Hz, " + std::to_string(tune[i].duration_ticks) + " ticks");
    const Stretch& stretch = runs[i];
    EXPECT_EQ(stretch.sounding, tune[i].frequency_hz != 0);
    const double steps = static_cast<double>(stretch.to - stretch.from) / samples_per_step;
    EXPECT_NEAR(steps, *tone_length_steps(tune[i].duration_ticks), 1.0);
    if (stretch.sounding) {
      EXPECT_NEAR(pitch_hz(samples, stretch), tune[i].frequency_hz, 2.0);
    }
  }
}

}  // namespace
}  // namespace radioexamen::console::audio
