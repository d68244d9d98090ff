#include "console/audio/audio.hpp"

#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "console/loaded_library.hpp"
#include "console/timing.hpp"

namespace radioexamen::console::audio {

namespace {

// The few SDL functions used, from the library loaded at run time and kept
// for the rest of the process (the callback lives as long as SDL may call it).
struct SdlApi {
  static constexpr const char* soname = "libSDL2-2.0.so.0";
  decltype(&SDL_SetHint) set_hint = nullptr;
  decltype(&SDL_LogSetOutputFunction) log_set_output_function = nullptr;
  decltype(&SDL_InitSubSystem) init_subsystem = nullptr;
  decltype(&SDL_QuitSubSystem) quit_subsystem = nullptr;
  decltype(&SDL_OpenAudioDevice) open_audio_device = nullptr;
  decltype(&SDL_PauseAudioDevice) pause_audio_device = nullptr;
  decltype(&SDL_CloseAudioDevice) close_audio_device = nullptr;
  decltype(&SDL_TLSCleanup) tls_cleanup = nullptr;

  template <typename Bind>
  void bind_each(Bind&& bind) {
    bind("SDL_SetHint", set_hint);
    bind("SDL_LogSetOutputFunction", log_set_output_function);
    bind("SDL_InitSubSystem", init_subsystem);
    bind("SDL_QuitSubSystem", quit_subsystem);
    bind("SDL_OpenAudioDevice", open_audio_device);
    bind("SDL_PauseAudioDevice", pause_audio_device);
    bind("SDL_CloseAudioDevice", close_audio_device);
    bind("SDL_TLSCleanup", tls_cleanup);
  }
};

// nullptr without the library.
const SdlApi* sdl() {
  return loaded_library<SdlApi>();
}

void discard_log(void*, int, SDL_LogPriority, const char*) {}

// ALSA's own error lines ("ALSA lib confmisc.c:...: cannot find card '0'")
// go to stderr unless a handler takes them: SDL's ALSA driver tries every
// card when there is no sound server, and a window's user would see them.
void discard_alsa_error(const char*, int, const char*, int, const char*, ...) {}

// The one ALSA function used: ALSA's headers are not needed to call it.
struct Alsa {
  static constexpr const char* soname = "libasound.so.2";
  using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
  int (*snd_lib_error_set_handler)(ErrorHandler) = nullptr;

  template <typename Bind>
  void bind_each(Bind&& bind) {
    bind("snd_lib_error_set_handler", snd_lib_error_set_handler);
  }
};

void quiet_alsa() {
  static const bool done = [] {
    if (const Alsa* alsa = loaded_library<Alsa>())
      alsa->snd_lib_error_set_handler(discard_alsa_error);
    return true;
  }();
  (void)done;
}

// Before SDL's audio comes up. SDL would otherwise catch SIGINT and SIGTERM,
// which the terminal front end handles, and may log on the terminal the
// screen is using.
void prepare(const SdlApi& api) {
  api.set_hint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  api.set_hint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "radioexamen");
  api.log_set_output_function(discard_log, nullptr);
  quiet_alsa();
}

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
  sem_init(&wake_keeper_, 0, 0);
  // Read by the sound server's client library when SDL connects. Set here,
  // on the program's thread before the keeper runs, as the environment is
  // no place to write while other threads may read it.
  setenv("PULSE_LATENCY_MSEC", std::to_string(server_latency_ms).c_str(), 0);
}

Audio::~Audio() {
  if (keeper_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      quitting_ = true;
    }
    sem_post(&wake_keeper_);
    keeper_.join();
  }
  if (state_ == State::playing || state_ == State::paused) sdl()->close_audio_device(device_);
  const bool audio_up =
      with_window_ ? audio_kept_up_ : state_ == State::playing || state_ == State::paused;
  if (audio_up && !end_with_process_) sdl()->quit_subsystem(SDL_INIT_AUDIO);
  sem_destroy(&wake_keeper_);
}

void Audio::start_with_window() {
  with_window_ = true;
  const SdlApi* api = sdl();
  if (api == nullptr) return;
  prepare(*api);
  audio_kept_up_ = api->init_subsystem(SDL_INIT_AUDIO) == 0;
}

std::int64_t Audio::now_steps() {
  return steps_from_cycles(clock_.now_cycles());
}

void Audio::attach(ToneEngine& engine) {
  engine_ = &engine;
  player_.attach(engine, now_steps());
}

void Audio::detach() {
  // Both touch the engine on the program's thread only; the stream goes on
  // with what it has been handed.
  engine_ = nullptr;
  player_.detach();
  clocked_.detach();
}

bool Audio::silent() {
  if (on_clock_) return true;
  if (!unavailable_.load(std::memory_order_acquire)) return false;
  // No device after all: on from the clock, silently.
  on_clock_ = true;
  player_.detach();
  if (engine_) clocked_.attach(*engine_);
  return true;
}

void Audio::sync() {
  if (silent())
    clocked_.sync();
  else
    player_.advance_to(now_steps());
}

void Audio::start_locked() {
  state_ = State::starting;
  if (!keeper_.joinable()) keeper_ = std::thread([this] { keep(); });
  sem_post(&wake_keeper_);
}

void Audio::tone_coming(QueuedTone tone) {
  if (!silent()) player_.tone_coming(tone, now_steps());
}

void Audio::tone_queued() {
  if (silent()) return;
  // Handed over first: a stream that pauses meanwhile sees it (keep()).
  player_.tone_queued(now_steps());
  std::lock_guard lock(mutex_);
  switch (state_) {
    case State::down:
    case State::stopping:  // the keeper brings it up again when done
      start_locked();
      break;
    case State::paused:
      sdl()->pause_audio_device(device_, 0);
      state_ = State::playing;
      break;
    case State::starting:
    case State::playing:
    case State::unavailable:
      break;
  }
}

void Audio::tones_stopped() {
  if (!silent()) player_.tones_stopped();
}

bool Audio::sounds_bell() {
  return has_device();
}

bool Audio::has_device() {
  std::unique_lock lock(mutex_);
  if (state_ == State::down || state_ == State::stopping) start_locked();
  settled_.wait(lock, [this] { return state_ != State::starting; });
  return state_ != State::unavailable;
}

bool Audio::paused() const {
  std::lock_guard lock(mutex_);
  return state_ == State::paused;
}

bool Audio::down() const {
  std::lock_guard lock(mutex_);
  return state_ == State::down;
}

void Audio::callback(void* self, std::uint8_t* stream, int length_bytes) {
  // Mono signed 16-bit: the buffer SDL hands over is aligned for its format.
  auto* samples = reinterpret_cast<std::int16_t*>(stream);
  auto& audio = *static_cast<Audio*>(self);
  const auto out =
      std::span(samples, static_cast<std::size_t>(length_bytes) / sizeof(std::int16_t));
  // No lock, no SDL call: the keeper pauses the stream.
  if (audio.player_.render(out, audio.now_steps())) {
    audio.idle_reports_.fetch_add(1, std::memory_order_release);
    sem_post(&audio.wake_keeper_);
  }
}

bool Audio::bring_up() {
  const SdlApi* api = sdl();
  if (api == nullptr) return false;
  if (with_window_) {
    if (!audio_kept_up_) return false;
  } else {
    prepare(*api);
    if (api->init_subsystem(SDL_INIT_AUDIO) != 0) return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = sample_rate_hz;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = buffer_samples;
  wanted.callback = &Audio::callback;
  wanted.userdata = this;
  // No changes allowed: SDL converts to whatever the device takes. The
  // device opens paused.
  device_ = api->open_audio_device(nullptr, 0, &wanted, nullptr, 0);
  if (device_ == 0) {
    if (!with_window_) api->quit_subsystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

void Audio::take_down() {
  sdl()->close_audio_device(device_);
  device_ = 0;
  if (!with_window_) sdl()->quit_subsystem(SDL_INIT_AUDIO);
}

void Audio::keep() {
  std::uint32_t seen = idle_reports_.load();
  std::unique_lock lock(mutex_);
  while (!quitting_) {
    if (state_ == State::starting) {
      lock.unlock();
      const bool up = bring_up();
      lock.lock();
      if (up) {
        // Plays silence until the tones handed over meanwhile come up.
        player_.stream_opened();
        sdl()->pause_audio_device(device_, 0);
        state_ = State::playing;
      } else {
        state_ = State::unavailable;
        unavailable_ = true;
      }
      settled_.notify_all();
      continue;
    }
    const auto reports = idle_reports_.load(std::memory_order_acquire);
    if (reports != seen && state_ == State::playing) {
      // Paused, the callback is not running (SDL waits for it to return)
      // and will not run until resumed. A tone handed over before the pause
      // is seen here; one handed over after it finds the stream paused and
      // resumes it, as it waits for this lock.
      sdl()->pause_audio_device(device_, 1);
      if (player_.idle()) {
        state_ = State::paused;
        paused_at_ = std::chrono::steady_clock::now();
      } else {
        sdl()->pause_audio_device(device_, 0);
      }
    }
    seen = reports;
    if (state_ == State::paused && std::chrono::steady_clock::now() >= paused_at_ + close_after_) {
      // SDL's hardware thread takes up to a tenth of a second to stop: the
      // program goes on meanwhile, and a tone it queues brings SDL up again.
      state_ = State::stopping;
      lock.unlock();
      take_down();
      lock.lock();
      if (state_ == State::stopping) state_ = State::down;
      continue;
    }
    std::optional<std::chrono::steady_clock::time_point> deadline;
    if (state_ == State::paused) deadline = paused_at_ + close_after_;
    lock.unlock();
    wait_on(wake_keeper_, deadline);
    lock.lock();
  }
  // SDL frees its thread-local data (its error text) itself only for the
  // threads it made: this thread's goes with it.
  if (const SdlApi* api = sdl()) api->tls_cleanup();
}

}  // namespace radioexamen::console::audio
