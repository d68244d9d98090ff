#include "console/audio/audio.hpp"

#include <SDL.h>

#include "console/timing.hpp"

namespace radioexamen::console::audio {

namespace {

void discard_log(void*, int, SDL_LogPriority, const char*) {}

}  // namespace

Audio::Audio(Clock& clock, std::chrono::milliseconds close_after)
    : clock_(clock), clocked_(clock), close_after_(close_after) {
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
    resumed_.notify_all();
    ++pauses_;
    pauses_.notify_all();
    closer_.join();
  }
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (sdl_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Audio::open_device() {
  SDL_AudioSpec wanted{};
  wanted.freq = sample_rate_hz;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = buffer_samples;
  wanted.callback = &Audio::callback;
  wanted.userdata = this;
  // No changes allowed: SDL converts to whatever the device takes. The
  // device opens paused.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  return device_ != 0;
}

std::int64_t Audio::now_steps() {
  return steps_from_cycles(clock_.now_cycles());
}

void Audio::attach(ToneEngine& engine) {
  engine_ = &engine;
  if (!has_device_) {
    clocked_.attach(engine);
    return;
  }
  std::lock_guard lock(mutex_);
  SDL_LockAudioDevice(device_);
  player_.attach(engine, now_steps());
  SDL_UnlockAudioDevice(device_);
  paused_ = false;
  SDL_PauseAudioDevice(device_, 0);
}

void Audio::detach() {
  engine_ = nullptr;
  std::lock_guard lock(mutex_);
  if (device_ != 0) SDL_LockAudioDevice(device_);
  player_.detach();
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

void Audio::sync() {
  if (has_device_)
    player_.advance_to(now_steps());
  else
    clocked_.sync();
}

void Audio::tone_queued() {
  if (!has_device_) return;
  {
    std::lock_guard lock(mutex_);
    if (device_ == 0) {
      if (!open_device()) {
        // The device has gone: on from the clock, silently.
        has_device_ = false;
        if (engine_) clocked_.attach(*engine_);
        return;
      }
      paused_ = true;
    }
    if (paused_.exchange(false)) SDL_PauseAudioDevice(device_, 0);
  }
  resumed_.notify_all();
}

bool Audio::closed() const {
  std::lock_guard lock(mutex_);
  return has_device_ && device_ == 0;
}

void Audio::callback(void* self, std::uint8_t* stream, int length_bytes) {
  // Mono signed 16-bit: the buffer SDL hands over is aligned for its format.
  auto* samples = reinterpret_cast<std::int16_t*>(stream);
  static_cast<Audio*>(self)->fill(
      std::span(samples, static_cast<std::size_t>(length_bytes) / sizeof(std::int16_t)));
}

void Audio::fill(std::span<std::int16_t> out) {
  if (player_.render(out, now_steps())) pause_while_idle();
}

void Audio::pause_while_idle() {
  // Runs on the stream's thread, inside the callback (SDL holds the device
  // lock, which it takes again without waiting on this thread). A tone queued
  // meanwhile is seen either here or by tone_queued(), which resumes: the
  // stream never stays paused with the engine running.
  SDL_PauseAudioDevice(device_, 1);
  paused_ = true;
  if (!player_.idle() && paused_.exchange(false)) {
    SDL_PauseAudioDevice(device_, 0);
    return;
  }
  ++pauses_;
  pauses_.notify_one();
}

void Audio::close_when_idle() {
  std::uint32_t seen = 0;
  for (;;) {
    pauses_.wait(seen);
    seen = pauses_.load();
    std::unique_lock lock(mutex_);
    if (resumed_.wait_for(lock, close_after_, [&] { return quitting_ || !paused_; })) {
      if (quitting_) return;
      continue;
    }
    if (device_ == 0) continue;
    // Still paused and quiet? The callback is not running while the device
    // is locked, and a tone queued from now on waits for this lock and then
    // opens the device again.
    SDL_LockAudioDevice(device_);
    const bool quiet = paused_ && player_.idle();
    SDL_UnlockAudioDevice(device_);
    if (!quiet) continue;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
}

}  // namespace radioexamen::console::audio
