#pragma once
// The audio front end: plays the tone engine on the default audio device
// through SDL2, 48 kHz mono signed 16-bit (SDL converts for devices that
// differ), 256 samples (5.3 ms) a buffer. Without a device the engine runs
// from the clock with the same timing, silently.
//
// A sound server (PulseAudio, or PipeWire as one) is asked to hold
// `server_latency_ms` of the stream, unless the user's PULSE_LATENCY_MSEC
// says otherwise. SDL refills it a whole buffer at a time, so the stream
// thread may be late by that less a buffer (18.7 ms) before a hole opens: a
// busy machine wakes a thread up to 19 ms late. A tone is heard about 33 ms
// after it is queued: the lag behind the clock (tone_player.hpp) and this;
// the first tone after the device opens, later by the opening and the
// stream's lead-in of silence (6.9 ms).

// Threads: the program's thread owns the engine and hands its tones to the
// stream (tone_player.hpp); SDL's stream thread runs the callback, which
// takes no lock, makes no SDL call and only reports that it has gone idle;
// a thread of ours, the keeper, brings SDL up and down (in a window, only
// opens and closes the device: start_with_window()), and pauses and closes
// the device.
//
// SDL costs nothing until it is needed: it is loaded (dlopen) and its audio
// started behind the program, on the keeper, when the first tone is queued
// or the bell rings, and the tones queued meanwhile play as soon as the
// device is open (late, never short). Idle, it costs nothing again:
//
//   playing --1 s quiet--> paused --close_after more--> down
//      ^                     |                            |
//      +------- tone --------+------- tone (SDL up) ------+
//
// A paused SDL stream still wakes once a buffer, and SDL's audio keeps a
// thread of its own that rescans the hardware ten times a second, so once
// down the device is closed and SDL's audio shut down altogether. Opening
// the device again takes about 2 ms through a sound server, so by default
// the stream goes down as soon as it pauses.
//
// SDL is kept quiet (no log output, no signal handlers of its own). The
// clock is read on the stream's thread and the keeper's as well as the
// program's.

#include <semaphore.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <thread>

#include "console/audio/tone_player.hpp"
#include "console/platform.hpp"
#include "console/system.hpp"

namespace radioexamen::console::audio {

class Audio final : public ToneOutput {
 public:
  static constexpr int buffer_samples = 256;
  static constexpr int server_latency_ms = 24;
  static constexpr std::chrono::milliseconds default_close_after{0};

  // Loads nothing yet; never throws for a missing library or device.
  explicit Audio(Clock& clock, std::chrono::milliseconds close_after = default_close_after);
  // Closes the device. SDL's audio is shut down too, unless end_with_process()
  // was called: its hardware thread sleeps up to a tenth of a second and is
  // not worth waiting for when the process ends anyway.
  ~Audio() override;
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;
  void end_with_process() { end_with_process_ = true; }
  // With a window: SDL's audio comes up now, on the calling thread (the one
  // that runs SDL's video), and stays up until this Audio ends, there too.
  // The keeper then only opens, pauses and closes the device: SDL's init,
  // quit and hint calls are not safe while another thread is inside SDL.
  // Call before the first tone.
  void start_with_window();

  void attach(ToneEngine& engine) override;
  void detach() override;
  // With a device: takes the engine's steps up to the present (the stream
  // plays them a few milliseconds later). Without: ClockedToneOutput.
  void sync() override;
  // Hands the tone to the stream; resumes a paused stream, or has the
  // keeper bring SDL up.
  void tone_coming(QueuedTone tone) override;
  void tone_queued() override;
  void tones_stopped() override;
  // Whether a device plays: has_device().
  bool sounds_bell() override;

  // Whether a device plays; brings SDL up to find out if it is down, and
  // waits while it comes up.
  bool has_device();
  // For being idle: the stream is paused; SDL's audio is down.
  bool paused() const;
  bool down() const;

 private:
  enum class State { down, starting, playing, paused, stopping, unavailable };
  static void callback(void* self, std::uint8_t* stream, int length_bytes);
  void keep();
  bool bring_up();   // on the keeper, without mutex_
  void take_down();  // on the keeper, without mutex_
  void start_locked();
  bool silent();  // program's thread: no device; the engine runs from clocked_
  std::int64_t now_steps();

  Clock& clock_;
  ClockedToneOutput clocked_;
  const std::chrono::milliseconds close_after_;
  ToneEngine* engine_ = nullptr;
  bool on_clock_ = false;  // program's thread: clocked_ has the engine
  bool end_with_process_ = false;
  bool with_window_ = false;    // set before the keeper starts
  bool audio_kept_up_ = false;  // SDL's audio, brought up by start_with_window()
  TonePlayer player_;           // its stream side is the callback's alone

  // The callback's only word to the other threads: it has gone idle.
  std::atomic<std::uint32_t> idle_reports_{0};
  sem_t wake_keeper_{};  // posted by the callback (never blocks) and the program
  std::atomic<bool> unavailable_{false};

  mutable std::mutex mutex_;         // the state and the device
  std::condition_variable settled_;  // the state has left `starting`
  State state_ = State::down;
  std::uint32_t device_ = 0;  // SDL_AudioDeviceID while playing or paused
  std::chrono::steady_clock::time_point paused_at_;
  bool quitting_ = false;
  std::thread keeper_;
};

}  // namespace radioexamen::console::audio
