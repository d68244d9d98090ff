#pragma once
// The window front end: the console as a PC screen in a window of its own,
// with SDL2 (the audio front end's library), for users who start the kit from
// their desktop. Behind the same interfaces as the terminal front end.
//
// The screen is drawn with the pixel renderer the page tool uses (640 x 400:
// VGA 8x16 glyphs, CGA palette, the graphics page's lines doubled), blinking
// cells and the cursor at the PC's rates, and scaled by a whole factor to fit
// the window with the PC monitor's 4:3 kept (picture.hpp). F11 or Alt+Enter
// switch full screen.
//
// Idle costs little: the window sleeps until an event or the next change of
// a blink phase or flash, and a frame repaints only the cells it changes, in
// the window's own surface (SDL's, shared with the X server where it can be),
// and sends only those rectangles: no renderer, no GPU or software-GL threads.

// Closing the window (or Ctrl+C in it) ends the program as its own way out
// does: deliver throws ProgramEnd.

#include <cstdint>
#include <string>
#include <vector>

#include "console/pixels/pixels.hpp"
#include "console/platform.hpp"
#include "console/typed_ahead.hpp"
#include "console/window/picture.hpp"

union SDL_Event;
struct SDL_Window;
struct SDL_Surface;

namespace radioexamen::console::window {

struct SdlVideo;  // the SDL functions, loaded when a window is first opened

class Window final : public KeyInput, public Display {
 public:
  // Throws std::runtime_error, said in Spanish, when no window can be opened
  // (no display; SDL offscreen or dummy unless SDL_VIDEODRIVER asks for it).
  // The window opens at `initial_scale` times 640 x 480, or when 0 at twice
  // that if the display has room.
  Window(Clock& clock, const std::string& title, int initial_scale = 0);
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void deliver(KeySink& sink, std::int64_t max_wait_cycles) override;
  void show(const Screen& screen) override;
  void flush(const Screen& screen) override;
  // A window has no bell of its own: the screen flashes once.
  void bell() override;

  // The picture last presented, as the window's surface holds it (for tests).
  pixels::RgbImage read_output() const;
  // The whole factor the picture is shown at.
  int scale() const { return layout_.scale(); }
  // The window's rectangles the last frame painted and sent.
  const std::vector<PixelRect>& last_update() const { return updated_; }

 private:
  // Handles `first` (an event already taken from SDL's queue), then every
  // event waiting: one read of the input.
  void read_events(const SDL_Event* first);
  void handle(const SDL_Event& event);
  void toggle_full_screen();
  void draw(const Screen& screen, bool force);
  bool take_surface();
  bool same_as_drawn(const Screen& screen) const;
  bool unchanged_since_drawn(const Screen& screen) const {
    return &screen == drawn_screen_ && screen.version == drawn_version_;
  }

  Clock& clock_;
  const SdlVideo* sdl_;
  SDL_Window* window_ = nullptr;
  // The window's surface as last taken (SDL makes a new one when the window
  // is resized), and where the picture is painted: the surface itself when
  // its pixels are 32-bit, else a 32-bit one copied to it.
  SDL_Surface* surface_ = nullptr;
  void* surface_pixels_ = nullptr;
  SDL_Surface* shadow_ = nullptr;
  PixelFormat format_;
  Layout layout_;
  std::vector<PixelRect> updated_;

  TypedAhead presses_;  // read and not yet delivered
  bool swallow_text_ = false;
  bool closed_ = false;
  bool layout_changed_ = true;
  // The window's place and size before full screen.
  struct Placement {
    int x = 0, y = 0, w = 0, h = 0;
  } windowed_;
  bool full_screen_ = false;

  const Screen* last_screen_ = nullptr;
  pixels::RgbImage image_;  // the page as last drawn
  bool drawn_valid_ = false;
  std::uint64_t drawn_version_ = 0;
  const Screen* drawn_screen_ = nullptr;
  Shown drawn_;
  bool drawn_flash_ = false;
  std::int64_t last_draw_cycles_ = 0;
  // A change held back by the frame rate, to be drawn once a frame is due.
  bool pending_ = false;
  std::int64_t flash_until_cycles_ = -1;
};

}  // namespace radioexamen::console::window
