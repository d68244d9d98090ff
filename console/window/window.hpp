#pragma once
// The window front end: the console as a PC screen in a window of its own,
// with SDL2 (the audio front end's library), for users who start the kit from
// their desktop. Behind the same interfaces as the terminal front end.
//
// The screen is drawn with the pixel renderer the page tool uses (640 x 400:
// VGA 8x16 glyphs, CGA palette, the graphics page's lines doubled), blinking
// cells and the cursor at the PC's rates, and scaled by a whole factor to fit
// the window with the PC monitor's 4:3 kept: each pixel is first repeated a
// whole number of times across and down, then the picture is brought to its
// exact height by a slight linear scaling (so it stays sharp). F11 or
// Alt+Enter switch full screen. The window sleeps until an event or the next
// change of a blink phase; only a changed picture is drawn again.
//
// Closing the window (or Ctrl+C in it) ends the program as its own way out
// does: deliver throws ProgramEnd.

#include <array>
#include <cstdint>
#include <string>

#include "console/pixels/pixels.hpp"
#include "console/platform.hpp"
#include "console/typed_ahead.hpp"

union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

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

  // The picture last presented, as the renderer holds it (for tests).
  pixels::RgbImage read_output();
  // The whole factor the picture is shown at.
  int scale() const { return scale_; }

 private:
  // Handles `first` (an event already taken from SDL's queue), then every
  // event waiting: one read of the input.
  void read_events(const SDL_Event* first);
  void handle(const SDL_Event& event);
  void toggle_full_screen();
  void draw(const Screen& screen, bool force);
  void present();
  void layout();
  bool same_as_drawn(const Screen& screen) const;
  bool unchanged_since_drawn(const Screen& screen) const {
    return &screen == drawn_screen_ && screen.version == drawn_version_;
  }

  Clock& clock_;
  const SdlVideo* sdl_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* page_ = nullptr;      // 640 x 400, the renderer's picture
  SDL_Texture* repeated_ = nullptr;  // the page with whole repeats, then scaled to fit
  int repeated_width_ = 0, repeated_height_ = 0;
  int scale_ = 1;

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
  pixels::RgbImage image_;
  bool drawn_valid_ = false;
  std::uint64_t drawn_version_ = 0;
  const Screen* drawn_screen_ = nullptr;
  pixels::Phase drawn_phase_;
  std::array<std::uint8_t, screen_memory_bytes> drawn_memory_{};
  DisplayMode drawn_mode_ = DisplayMode::text;
  Cursor drawn_cursor_;
  std::int64_t last_draw_cycles_ = 0;
  std::int64_t flash_until_cycles_ = -1;
};

}  // namespace radioexamen::console::window
