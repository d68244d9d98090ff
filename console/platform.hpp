#pragma once
// The small interfaces through which the console meets the machine: front
// ends (terminal, audio, a window, the headless console of the tests)
// implement them; the console includes no terminal, audio or window header.

#include <cstdint>

#include "console/keyboard.hpp"
#include "console/screen.hpp"
#include "console/tone.hpp"

namespace radioexamen::console {

// Threads: the console calls every interface below from the program's thread
// alone. A front end's own threads (an audio stream, its closer) may call
// Clock::now_cycles() as well, so that one must be safe from any thread and
// must not block; nothing else here is called from another thread.

// Tells the time.
class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic time in timer cycles (1193180 per second). Safe from any
  // thread, the audio stream's included: it never blocks.
  virtual std::int64_t now_cycles() = 0;
  // The local time of day in seconds since midnight.
  virtual double seconds_since_midnight() = 0;
};

// Where delivered key presses go (the console's keyboard and traps).
class KeySink {
 public:
  virtual ~KeySink() = default;
  virtual void press(const KeyPress& press) = 0;
  // Whether a press delivered now would count: not so for a press of a
  // trapped key whose trap already remembers one. A front end that has read
  // several presses at once (a paste, a burst from a slow link) delivers one
  // per service point, as a PC's keyboard hands over one key at a time, and
  // keeps back such a press for a later one (console/typed_ahead.hpp).
  virtual bool takes_now(const KeyPress& press) const = 0;
};

// Delivers key presses.
class KeyInput {
 public:
  virtual ~KeyInput() = default;
  // Delivers a press that has arrived (a front end may deliver one per call).
  // When none has and `max_wait_cycles` is positive, waits up to that long
  // for one (a press wakes it at once). With no wait it returns at once,
  // and need not look at the input device every time. May throw ProgramEnd
  // (Ctrl+C, a hang-up).
  virtual void deliver(KeySink& sink, std::int64_t max_wait_cycles) = 0;
};

// Shows the screen.
class Display {
 public:
  virtual ~Display() = default;
  // At every service point: draw what changed, at a rate of the display's own.
  virtual void show(const Screen& screen) = 0;
  // Before the program waits: draw what changed now.
  virtual void flush(const Screen& screen) = 0;
  // The console bell character.
  virtual void bell() = 0;
};

// Plays the engine's output. The engine belongs to the program's thread: an
// output steps it there, in sync(), and hands what it must play to a stream
// of its own without ever letting that stream touch the engine.
class ToneOutput {
 public:
  virtual ~ToneOutput() = default;
  // The console lends its engine once, when it is made...
  virtual void attach(ToneEngine& engine) = 0;
  // ...and takes it back when it is destroyed: from then on the output
  // touches the engine no more (what it has already taken may still play).
  virtual void detach() = 0;
  // Brings the engine up to the present.
  virtual void sync() = 0;
  // The tone that a call will queue once the one sounding is ending, handed
  // over as the call begins to wait for that: an output that plays behind
  // the clock places it now, so that a program thread the system wakes late
  // opens no gap. tone_queued() follows for it; a stop cuts it as it cuts
  // the tones queued.
  virtual void tone_coming(QueuedTone) {}
  // A tone has been queued, the newest one in the engine (a paused stream
  // resumes).
  virtual void tone_queued() = 0;
  // The engine has just been stopped at once: what has not played yet is cut.
  virtual void tones_stopped() = 0;
  // Whether the console bell sounds here, as a beep of the loudspeaker;
  // otherwise it is the display's bell character.
  virtual bool sounds_bell() = 0;
};

}  // namespace radioexamen::console
