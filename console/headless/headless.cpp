#include "console/headless/headless.hpp"

#include <algorithm>
#include <sstream>

#include "console/cp437.hpp"
#include "console/screen_image.hpp"

namespace radioexamen::console::headless {

double VirtualClock::seconds_since_midnight() {
  return start_time_of_day_ + seconds_from_cycles(now_);
}

void ScriptedKeys::press_at(std::int64_t at_cycles, KeyPress press) {
  auto it = std::upper_bound(script_.begin(), script_.end(), at_cycles,
                             [](std::int64_t at, const Scheduled& s) { return at < s.at; });
  script_.insert(it, Scheduled{at_cycles, press, {}});
}

void ScriptedKeys::snapshot_at(std::int64_t at_cycles, std::function<void()> take) {
  auto it = std::upper_bound(script_.begin(), script_.end(), at_cycles,
                             [](std::int64_t at, const Scheduled& s) { return at < s.at; });
  script_.insert(it, Scheduled{at_cycles, {}, std::move(take)});
}

std::int64_t ScriptedKeys::last_press_cycles() const {
  return script_.empty() ? 0 : script_.back().at;
}

void ScriptedKeys::deliver(KeySink& sink, std::int64_t max_wait_cycles) {
  const auto deliver_due = [&] {
    bool any = false;
    while (!script_.empty() && script_.front().at <= clock_.now_cycles()) {
      auto event = std::move(script_.front());
      script_.pop_front();
      if (event.snapshot) {
        event.snapshot();
        continue;
      }
      sink.press(event.press);
      any = true;
    }
    return any;
  };
  if (deliver_due() || max_wait_cycles <= 0) return;
  if (script_.empty() && clock_.now_cycles() >= end_cycles_) throw ScriptEnd{};
  auto until = clock_.now_cycles() + max_wait_cycles;
  if (!script_.empty()) until = std::min(until, script_.front().at);
  clock_.advance_to(until);
  deliver_due();
}

void HeadlessDisplay::show(const Screen&) {
  if (fail_at_ >= 0 && clock_.now_cycles() >= fail_at_) {
    fail_at_ = -1;
    throw ConsoleError(fail_number_);
  }
}

void HeadlessDisplay::fail_at(std::int64_t at_cycles, int error_number) {
  fail_at_ = at_cycles;
  fail_number_ = error_number;
}

void ScriptedRandom::seed(float value) {
  generator_.seed(value);
  calls_.push_back({Call::seed, value});
}

float ScriptedRandom::fraction() {
  float value = 0;
  if (scripted_.empty()) {
    value = generator_.fraction();
  } else {
    value = scripted_.front();
    scripted_.pop_front();
  }
  calls_.push_back({Call::draw, value});
  return value;
}

std::string describe(const std::vector<Sound>& sounds) {
  std::ostringstream out;
  for (const auto& s : sounds) {
    if (s.off)
      out << "off";
    else
      out << s.frequency_hz << "Hz";
    out << "x" << s.steps << " ";
  }
  return out.str();
}

HeadlessConsole::HeadlessConsole(std::string data_root, double start_time_of_day)
    : clock_(start_time_of_day),
      keys_(clock_),
      display_(clock_),
      tones_(clock_, [this](const StepOutput& out, std::int64_t steps) { record(out, steps); }),
      console_(Platform{&clock_, &keys_, &display_, &tones_, &random_},
               DataRoot(std::move(data_root))) {}

void HeadlessConsole::record(const StepOutput& out, std::int64_t steps) {
  const Sound sound{out.sounding ? out.frequency_hz : 0, steps, !out.sounding};
  // A new queued tone starts a new entry even at the same frequency.
  if (!sounds_.empty() && !out.tone_started && sounds_.back().off == sound.off &&
      sounds_.back().frequency_hz == sound.frequency_hz) {
    sounds_.back().steps += steps;
  } else {
    sounds_.push_back(sound);
  }
}

HeadlessConsole& HeadlessConsole::key(std::uint8_t character) {
  keys_.press_at(script_time_, KeyPress::ordinary(character));
  return *this;
}

HeadlessConsole& HeadlessConsole::type(std::string_view utf8) {
  for (char c : cp437_from_utf8(utf8))
    key(static_cast<std::uint8_t>(c));
  return *this;
}

HeadlessConsole& HeadlessConsole::extended(std::uint8_t scan, bool enhanced) {
  keys_.press_at(script_time_, KeyPress::extended(scan, enhanced));
  return *this;
}

HeadlessConsole& HeadlessConsole::modifier() {
  keys_.press_at(script_time_, KeyPress::modifier());
  return *this;
}

HeadlessConsole& HeadlessConsole::press(const KeyPress& press) {
  keys_.press_at(script_time_, press);
  return *this;
}

HeadlessConsole& HeadlessConsole::wait(double seconds) {
  script_time_ += cycles_from_seconds(seconds);
  return *this;
}

HeadlessConsole& HeadlessConsole::at(double seconds) {
  script_time_ = cycles_from_seconds(seconds);
  return *this;
}

HeadlessConsole& HeadlessConsole::draw(float fraction) {
  random_.script(fraction);
  return *this;
}

HeadlessConsole& HeadlessConsole::fail(int error_number) {
  display_.fail_at(script_time_, error_number);
  // A program waiting then wakes to reach its next operation.
  keys_.snapshot_at(script_time_, [] {});
  return *this;
}

RunResult HeadlessConsole::run(Point start, double settle_seconds) {
  keys_.set_end(std::max(keys_.last_press_cycles(), clock_.now_cycles()) +
                cycles_from_seconds(settle_seconds));
  try {
    auto result = run_program(console_, std::move(start));
    ended_ = true;
    tones_.sync();
    return result;
  } catch (const ScriptEnd&) {
    tones_.sync();
    return {};
  }
}

RunResult HeadlessConsole::run(std::function<void()> steps, double settle_seconds) {
  steps_ = std::move(steps);
  return run(Point(this, &HeadlessConsole::run_steps), settle_seconds);
}

std::string ScreenView::row(int r) const {
  return text(r, 1, screen_columns);
}

std::string ScreenView::text(int r, int c, int length) const {
  std::string cp;
  for (int i = 0; i < length && c + i <= screen_columns; ++i)
    cp += static_cast<char>(screen_->character_at(r, c + i));
  return cp437_to_utf8(cp);
}

std::uint8_t ScreenView::attribute(int r, int c) const {
  return screen_->attribute_at(r, c);
}

std::string ScreenView::screen_text() const {
  std::string out;
  for (int r = 1; r <= screen_rows; ++r)
    out += row(r) + "\n";
  return out;
}

std::string ScreenView::golden() const {
  return text_page_rows(screen_->memory) + "=== colour\n" + text_page_colour_rows(screen_->memory);
}

HeadlessConsole& HeadlessConsole::snapshot() {
  keys_.snapshot_at(script_time_, [this] { snapshots_.push_back(console_.screen()); });
  return *this;
}

std::vector<Sound> HeadlessConsole::played() const {
  auto first = std::find_if(sounds_.begin(), sounds_.end(), [](const Sound& s) { return !s.off; });
  auto last = std::find_if(sounds_.rbegin(), sounds_.rend(), [](const Sound& s) { return !s.off; });
  if (first == sounds_.end()) return {};
  return std::vector<Sound>(first, last.base());
}

}  // namespace radioexamen::console::headless
