#include "console/audio/audio.hpp"

#include <SDL.h>

#include <cerrno>
#include <ctime>
#include <optional>

#include "console/timing.hpp"

namespace radioexamen::console::audio {

namespace {

void discard_log(void*, int, SDL_LogPriority, const char*) {}

// Waits on `semaphore` until posted or until `deadline` (none: for ever).
void wait_on(sem_t& semaphore, std::optional<std::chrono::steady_clock::time_point> deadline) {
  if (!deadline) {
    while (sem_wait(&semaphore) != 0 && errno == EINTR) {
    }
    return;
  }
  const auto ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(deadline->time_since_epoch()).count();
  timespec until{};
  until.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
  until.tv_nsec = static_cast<long>(ns % 1'000'000'000);
  // steady_clock is CLOCK_MONOTONIC on Linux.
  while (sem_clockwait(&semaphore, CLOCK_MONOTONIC, &until) != 0 && errno == EINTR) {
  }
}

}  // namespace

Audio::Audio(Clock& clock, std::chrono::milliseconds close_after)
    : clock_(clock), clocked_(clock), close_after_(close_after) {
  sem_init(&wake_closer_, 0, 0);
  // SDL would otherwise catch SIGINT and SIGTERM, which the terminal front
  // end handles, and may log on the terminal the screen is using.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "radioexamen");
  SDL_LogSetOutputFunction(discard_log, nullptr);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  sdl_started_ = true;
  {
    std::lock_guard lock(mutex_);
    has_device_ = open_device();
  }
  if (has_device_) closer_ = std::thread([this] { close_when_idle(); });
}

Audio::~Audio() {
  if (closer_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      quitting_ = true;
    }
    sem_post(&wake_closer_);
    closer_.join();
  }
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (sdl_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  sem_destroy(&wake_closer_);
}

bool Audio::open_device() {
  SDL_AudioSpec wanted{};
  wanted.freq = sample_rate_hz;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = buffer_samples;
  wanted.callback = &Audio::callback;
  wanted.userdata = this;
  // No changes allowed: SDL converts to whatever the device takes.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device_ == 0) return false;
  // The device opens paused; it plays (silence, until a tone is handed
  // over) until it has been quiet for a while.
  SDL_PauseAudioDevice(device_, 0);
  stream_ = Stream::playing;
  return true;
}

std::int64_t Audio::now_steps() {
  return steps_from_cycles(clock_.now_cycles());
}

void Audio::attach(ToneEngine& engine) {
  engine_ = &engine;
  if (has_device_)
    player_.attach(engine, now_steps());
  else
    clocked_.attach(engine);
}

void Audio::detach() {
  // Both touch the engine on the program's thread only; the stream goes on
  // with what it has been handed.
  engine_ = nullptr;
  player_.detach();
  clocked_.detach();
}

void Audio::sync() {
  if (has_device_)
    player_.advance_to(now_steps());
  else
    clocked_.sync();
}

void Audio::tone_queued() {
  if (!has_device_) return;
  // Handed over first: a stream that pauses meanwhile sees it (below).
  player_.tone_queued(now_steps());
  std::lock_guard lock(mutex_);
  switch (stream_) {
    case Stream::playing:
      break;
    case Stream::paused:
      SDL_PauseAudioDevice(device_, 0);
      stream_ = Stream::playing;
      break;
    case Stream::closed:
      if (!open_device()) {
        // The device has gone: on from the clock, silently.
        has_device_ = false;
        player_.detach();
        if (engine_) clocked_.attach(*engine_);
      }
      break;
  }
}

void Audio::tones_stopped() {
  if (has_device_) player_.tones_stopped();
}

bool Audio::paused() const {
  std::lock_guard lock(mutex_);
  return stream_ == Stream::paused;
}

bool Audio::closed() const {
  std::lock_guard lock(mutex_);
  return has_device_ && stream_ == Stream::closed;
}

void Audio::callback(void* self, std::uint8_t* stream, int length_bytes) {
  // Mono signed 16-bit: the buffer SDL hands over is aligned for its format.
  auto* samples = reinterpret_cast<std::int16_t*>(stream);
  auto& audio = *static_cast<Audio*>(self);
  const auto out =
      std::span(samples, static_cast<std::size_t>(length_bytes) / sizeof(std::int16_t));
  // No lock, no SDL call: the closer pauses the stream.
  if (audio.player_.render(out, audio.now_steps())) {
    audio.idle_reports_.fetch_add(1, std::memory_order_release);
    sem_post(&audio.wake_closer_);
  }
}

void Audio::close_when_idle() {
  std::uint32_t seen = 0;
  std::unique_lock lock(mutex_);
  for (;;) {
    std::optional<std::chrono::steady_clock::time_point> deadline;
    if (stream_ == Stream::paused) deadline = paused_at_ + close_after_;
    lock.unlock();
    wait_on(wake_closer_, deadline);
    lock.lock();
    if (quitting_) return;
    const auto reports = idle_reports_.load(std::memory_order_acquire);
    if (reports != seen && stream_ == Stream::playing) {
      // Paused, the callback is not running (SDL waits for it to return)
      // and will not run until resumed. A tone handed over before the pause
      // is seen here; one handed over after it finds the stream paused and
      // resumes it, as it waits for this lock.
      SDL_PauseAudioDevice(device_, 1);
      if (player_.idle()) {
        stream_ = Stream::paused;
        paused_at_ = std::chrono::steady_clock::now();
      } else {
        SDL_PauseAudioDevice(device_, 0);
      }
    }
    seen = reports;
    if (stream_ == Stream::paused &&
        std::chrono::steady_clock::now() >= paused_at_ + close_after_) {
      SDL_CloseAudioDevice(device_);
      device_ = 0;
      stream_ = Stream::closed;
    }
  }
}

}  // namespace radioexamen::console::audio
