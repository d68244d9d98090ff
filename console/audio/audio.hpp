#pragma once
// The audio front end: plays the tone engine on the default audio device
// through SDL2, 48 kHz mono signed 16-bit (SDL converts for devices that
// differ), 256 samples (5.3 ms) a buffer. Without a device the engine runs
// from the clock with the same timing, silently.
//
// Threads: the program's thread owns the engine and hands its tones to the
// stream (tone_player.hpp); SDL's stream thread runs the callback, which
// takes no lock, makes no SDL call and only reports that it has gone idle;
// a closer thread of ours pauses and closes the device.
//
// Idle: after 3 s in which nothing sounded the stream pauses, and the next
// tone resumes it at once. A paused SDL stream still wakes once a buffer to
// write silence to the device, so after a longer quiet the device is closed
// as well (no wake-ups at all), and opened again for the next tone, which
// then starts a few milliseconds later than it would have.
//
//   playing --3 s quiet--> paused --close_after more--> closed
//      ^                     |                            |
//      +------- tone --------+----------- tone -----------+
//
// SDL is kept quiet (no log output, no signal handlers of its own). The
// clock is read on the stream's thread and the closer's as well as the
// program's.

#include <semaphore.h>

#include <atomic>
#include <chrono>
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
  static constexpr std::chrono::milliseconds default_close_after{10'000};

  // Opens the default device if it can; never throws for a missing one.
  explicit Audio(Clock& clock, std::chrono::milliseconds close_after = default_close_after);
  ~Audio() override;
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  void attach(ToneEngine& engine) override;
  void detach() override;
  // With a device: takes the engine's steps up to the present (the stream
  // plays them a few milliseconds later). Without: ClockedToneOutput.
  void sync() override;
  // Hands the tone to the stream; resumes a paused stream, or opens the
  // device again.
  void tone_queued() override;
  void tones_stopped() override;

  // A device opened at start (and may be closed for being idle).
  bool has_device() const { return has_device_; }
  // For being idle: the stream is paused; the device is closed.
  bool paused() const;
  bool closed() const;

 private:
  enum class Stream { playing, paused, closed };
  static void callback(void* self, std::uint8_t* stream, int length_bytes);
  bool open_device();  // with mutex_ held
  void close_when_idle();
  std::int64_t now_steps();

  Clock& clock_;
  ClockedToneOutput clocked_;
  const std::chrono::milliseconds close_after_;
  bool sdl_started_ = false;
  bool has_device_ = false;  // else the engine runs from clocked_
  ToneEngine* engine_ = nullptr;
  TonePlayer player_;  // its stream side is the callback's alone

  // The callback's only word to the other threads: it has gone idle.
  std::atomic<std::uint32_t> idle_reports_{0};
  sem_t wake_closer_{};  // posted by the callback (never blocks) and the program

  mutable std::mutex mutex_;  // the device and the stream's state
  std::uint32_t device_ = 0;  // SDL_AudioDeviceID; 0 while closed
  Stream stream_ = Stream::closed;
  std::chrono::steady_clock::time_point paused_at_;
  bool quitting_ = false;
  std::thread closer_;
};

}  // namespace radioexamen::console::audio
