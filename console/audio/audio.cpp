#include "console/audio/audio.hpp"

#include <SDL.h>

#include "console/timing.hpp"

namespace radioexamen::console::audio {

namespace {

void discard_log(void*, int, SDL_LogPriority, const char*) {}

}  // namespace

Audio::Audio(Clock& clock) : clock_(clock), clocked_(clock) {
  // SDL would otherwise catch SIGINT and SIGTERM, which the terminal front
  // end handles, and may log on the terminal the screen is using.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "radioexamen");
  SDL_LogSetOutputFunction(discard_log, nullptr);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;

  SDL_AudioSpec wanted{};
  wanted.freq = sample_rate_hz;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = buffer_samples;
  wanted.callback = &Audio::callback;
  wanted.userdata = this;
  // No changes allowed: SDL converts to whatever the device takes. The
  // device opens paused; attach() starts it.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device_ == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Audio::~Audio() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::int64_t Audio::now_steps() {
  return steps_from_cycles(clock_.now_cycles());
}

void Audio::attach(ToneEngine& engine) {
  if (device_ == 0) {
    clocked_.attach(engine);
    return;
  }
  SDL_LockAudioDevice(device_);
  player_.attach(engine, now_steps());
  SDL_UnlockAudioDevice(device_);
  paused_ = false;
  SDL_PauseAudioDevice(device_, 0);
}

void Audio::detach() {
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  player_.detach();
  SDL_UnlockAudioDevice(device_);
}

void Audio::sync() {
  if (device_ == 0)
    clocked_.sync();
  else
    player_.advance_to(now_steps());
}

void Audio::tone_queued() {
  if (device_ != 0 && paused_.exchange(false)) SDL_PauseAudioDevice(device_, 0);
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
  if (!player_.idle() && paused_.exchange(false)) SDL_PauseAudioDevice(device_, 0);
}

}  // namespace radioexamen::console::audio
