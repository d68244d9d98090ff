// The quiz's verdict tune as a real audio stream plays it: the tutor runs in
// real time on the SDL stream, with SDL's `disk` driver writing every sample
// to a file, through the quiz to its hundredth right answer; the tune is cut
// from the capture and measured note by note against its table.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "capture.hpp"
#include "console/audio/audio.hpp"
#include "console/console.hpp"
#include "console/runner.hpp"
#include "console/system.hpp"
#include "console/timing.hpp"
#include "tutor/quiz.hpp"
#include "tutor/tutor.hpp"

namespace radioexamen::console::audio {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// Every draw asks phrase 1, QRA.
class FirstPhrase final : public RandomSource {
 public:
  void seed(float) override {}
  float fraction() override { return 0; }
};

// The pitch over the middle of a note: upward zero crossings, placed between
// samples, over the time between the first and the last.
double pitch_hz(const Samples& s, const Run& note) {
  const std::int64_t margin = sample_rate_hz * 3 / 1000;
  std::vector<double> crossings;
  for (auto i = note.first + margin; i + 1 < note.first + note.length - margin; ++i) {
    const double a = s[static_cast<std::size_t>(i)], b = s[static_cast<std::size_t>(i + 1)];
    if (a < 0 && b >= 0) crossings.push_back(static_cast<double>(i) + a / (a - b));
  }
  if (crossings.size() < 2) return 0;
  return static_cast<double>(crossings.size() - 1) * sample_rate_hz /
         (crossings.back() - crossings.front());
}

TEST(TuneCapture, VerdictTuneNotesAndPausesHaveTheirPitchAndSteps) {
  const fs::path file =
      fs::temp_directory_path() / ("tutor-capture-" + std::to_string(getpid()) + ".raw");
  {
    DiskDevice device(file);
    SystemClock clock;
    Audio audio(clock);
    if (!audio.has_device()) GTEST_SKIP() << "this SDL has no disk audio driver";
    TimedKeys keys(clock);
    NoDisplay display;
    FirstPhrase random;
    Console console(Platform{&clock, &keys, &display, &audio, &random},
                    DataRoot(RADIOEXAMEN_DATA_DIR));
    // Entry 2, EJERCICIO, a hundred right answers; once the tune has
    // played, Esc, S and Enter end the tutor.
    double at = 0.3;
    keys.at(at, KeyPress::extended(scan::down));
    keys.at(at += 0.1, KeyPress::ordinary(code::enter));
    keys.at(at += 0.1, KeyPress::extended(scan::down));
    keys.at(at += 0.1, KeyPress::ordinary(code::enter));
    for (int i = 0; i < tutor::quiz::verdict_right_count; ++i)
      keys.at(at += 0.02, KeyPress::ordinary('A'));
    keys.at(at += 2.0, KeyPress::ordinary(code::esc));
    keys.at(at += 0.1, KeyPress::ordinary('S'));
    keys.at(at += 0.1, KeyPress::ordinary(code::enter));

    tutor::Tutor tutor(console);
    const auto result = run_program(console, {&tutor, &tutor::Tutor::start});
    EXPECT_FALSE(result.fatal_error);
    EXPECT_EQ(tutor.state().menu_index, tutor::exit_entry);
    testing::play_out(audio);
    audio.detach();
  }
  const Samples samples = read_capture(file);
  fs::remove(file);

  const auto& tune = tutor::quiz::verdict_tune;
  const auto runs = runs_of(samples);
  // Each note sounds, each pause is a silence; the last silence runs on.
  ASSERT_EQ(runs.size(), tune.size() + 1) << "runs of sound and silence";
  for (std::size_t i = 0; i < tune.size(); ++i) {
    SCOPED_TRACE("note " + std::to_string(i + 1) + ": " + std::to_string(tune[i].frequency_hz) +
                 " Hz, " + std::to_string(tune[i].duration_ticks) + " ticks");
    const auto& run = runs[i];
    ASSERT_EQ(run.sound, tune[i].frequency_hz != 0);
    const auto steps = *tone_length_steps(tune[i].duration_ticks);
    EXPECT_NEAR(static_cast<double>(run.length), static_cast<double>(steps) * samples_per_step,
                samples_per_step);
    if (run.sound) {
      EXPECT_NEAR(pitch_hz(samples, run), tune[i].frequency_hz, 2.0);
    }
  }
}

}  // namespace
}  // namespace radioexamen::console::audio
