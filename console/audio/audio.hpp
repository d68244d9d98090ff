#pragma once
// The audio front end: plays the tone engine on the default audio device
// through SDL2, 48 kHz mono signed 16-bit (SDL converts for devices that
// differ), 256 samples (5.3 ms) a buffer. Without a device the engine runs
// from the clock with the same timing, silently.
//
// The stream pauses after a few seconds in which nothing sounded and resumes
// as soon as a tone is queued. SDL is kept quiet (no log output, no signal
// handlers of its own). The clock is read on the stream's thread as well as
// the program's.

#include <atomic>
#include <cstdint>
#include <span>

#include "console/audio/tone_player.hpp"
#include "console/platform.hpp"
#include "console/system.hpp"

namespace radioexamen::console::audio {

class Audio final : public ToneOutput {
 public:
  static constexpr int buffer_samples = 256;

  // Opens the default device if it can; never throws for a missing one.
  explicit Audio(Clock& clock);
  ~Audio() override;
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  void attach(ToneEngine& engine) override;
  // Stops the stream's use of the engine. The stream runs on a thread of its
  // own: call this before the engine (the console that owns it) is destroyed,
  // since the console outlives no part of its platform.
  void detach();
  // With a device: takes the engine's steps up to the present (the stream
  // plays them a few milliseconds later). Without: ClockedToneOutput.
  void sync() override;
  void tone_queued() override;
  bool has_device() const { return device_ != 0; }
  // The stream is paused for being idle (always false without a device).
  bool paused() const { return paused_.load(); }

 private:
  static void callback(void* self, std::uint8_t* stream, int length_bytes);
  void fill(std::span<std::int16_t> out);
  void pause_while_idle();
  std::int64_t now_steps();

  Clock& clock_;
  ClockedToneOutput clocked_;
  std::uint32_t device_ = 0;  // SDL_AudioDeviceID; 0 for none
  TonePlayer player_;         // the callback's, but for attach and advance_to
  std::atomic<bool> paused_{false};
};

}  // namespace radioexamen::console::audio
