#include "console/window/window.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "console/blink.hpp"
#include "console/errors.hpp"
#include "console/loaded_library.hpp"
#include "console/timing.hpp"
#include "console/window/keys.hpp"

namespace radioexamen::console::window {

// The SDL functions the window uses. SDL is loaded when a window is first
// opened, not when a program starts: a program in a terminal never loads SDL's
// tree of video libraries (only the audio loads it too, with its first tone).
#define RADIOEXAMEN_WINDOW_SDL_FUNCTIONS(X) \
  X(SDL_CreateRGBSurfaceWithFormat)         \
  X(SDL_CreateWindow)                       \
  X(SDL_DestroyWindow)                      \
  X(SDL_FreeSurface)                        \
  X(SDL_GetDisplayUsableBounds)             \
  X(SDL_GetCurrentVideoDriver)              \
  X(SDL_GetError)                           \
  X(SDL_GetDisplayBounds)                   \
  X(SDL_GetWindowDisplayIndex)              \
  X(SDL_GetWindowPosition)                  \
  X(SDL_GetWindowSize)                      \
  X(SDL_GetWindowSurface)                   \
  X(SDL_InitSubSystem)                      \
  X(SDL_PollEvent)                          \
  X(SDL_QuitSubSystem)                      \
  X(SDL_SetHint)                            \
  X(SDL_SetWindowFullscreen)                \
  X(SDL_RaiseWindow)                        \
  X(SDL_SetWindowBordered)                  \
  X(SDL_SetWindowMinimumSize)               \
  X(SDL_SetWindowPosition)                  \
  X(SDL_SetWindowSize)                      \
  X(SDL_StartTextInput)                     \
  X(SDL_UpdateWindowSurfaceRects)           \
  X(SDL_UpperBlit)                          \
  X(SDL_WaitEventTimeout)

struct SdlVideo {
  static constexpr const char* soname = "libSDL2-2.0.so.0";
  RADIOEXAMEN_LIBRARY_FUNCTIONS(RADIOEXAMEN_WINDOW_SDL_FUNCTIONS)
};

namespace {

using pixels::image_height;
using pixels::image_width;

// The PC monitor shows 640 x 400 at 4:3, each pixel a little taller than wide.
constexpr int shown_height_per_width_3 = 480;  // 640 x 480 is 4:3

constexpr std::int64_t frame_cycles = timer_base_hz / 60;
constexpr std::int64_t bell_flash_cycles = timer_base_hz / 10;

constexpr const char* no_window = "no se puede abrir una ventana";

std::runtime_error sdl_failure(const SdlVideo& sdl, const std::string& what) {
  // Ours in Spanish; SDL's own words after it, in parentheses.
  return std::runtime_error(what + " (" + sdl.SDL_GetError() + ")");
}

// SDL falls back to its offscreen or dummy driver when no display answers:
// a window there would be neither seen nor closed, and the program would
// run for ever. Those are taken only when SDL_VIDEODRIVER names them (the
// tests draw on offscreen).
bool draws_nowhere_unasked(const char* driver) {
  if (driver == nullptr) return true;
  const std::string name = driver;
  if (name != "offscreen" && name != "dummy") return false;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (asked == nullptr) return true;
  // A list of drivers to try, separated by commas.
  const std::string list = std::string(",") + asked + ",";
  return list.find("," + name + ",") == std::string::npos;
}

}  // namespace

Window::Window(Clock& clock, const std::string& title, int initial_scale)
    : clock_(clock), sdl_(loaded_library<SdlVideo>()) {
  if (sdl_ == nullptr)
    throw std::runtime_error(std::string(no_window) + ": SDL2 no está instalado");
  const bool x11 = std::getenv("DISPLAY") != nullptr;
  const bool wayland = std::getenv("WAYLAND_DISPLAY") != nullptr;
  const bool driver_asked = std::getenv("SDL_VIDEODRIVER") != nullptr;
  // With no display named there is nothing to try (and SDL's Wayland probe
  // would say so in English on stderr).
  if (!x11 && !wayland && !driver_asked)
    throw std::runtime_error(std::string(no_window) + ": no hay pantalla gráfica");
  sdl_->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The window's surface as SDL keeps it in memory (X11's shared memory
  // where it can), not behind a renderer: SDL's own choice on X11 is an
  // OpenGL texture, whose software rasterizer (no GPU) runs a pool of
  // threads that wake for every frame and draw the whole window each time.
  sdl_->SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // An X display alone: SDL's Wayland probe would only add its own English
  // line on stderr.
  if (x11 && !wayland && !driver_asked) sdl_->SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (sdl_->SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw sdl_failure(*sdl_, no_window);
  if (draws_nowhere_unasked(sdl_->SDL_GetCurrentVideoDriver())) {
    sdl_->SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error(std::string(no_window) + ": no hay pantalla gráfica");
  }
  int scale = initial_scale > 0 ? initial_scale : 2;
  SDL_Rect usable{};
  if (initial_scale <= 0 && sdl_->SDL_GetDisplayUsableBounds(0, &usable) == 0)
    scale = std::clamp(std::min(usable.w / image_width, usable.h / shown_height_per_width_3), 1, 2);
  window_ = sdl_->SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   image_width * scale, shown_height_per_width_3 * scale,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    sdl_->SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw sdl_failure(*sdl_, no_window);
  }
  sdl_->SDL_SetWindowMinimumSize(window_, image_width / 2, shown_height_per_width_3 / 2);
  if (sdl_->SDL_GetWindowSurface(window_) == nullptr) {
    const auto failure = sdl_failure(*sdl_, "la ventana no puede dibujar");
    sdl_->SDL_DestroyWindow(window_);
    sdl_->SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw failure;
  }
  sdl_->SDL_StartTextInput();
}

Window::~Window() {
  if (shadow_ != nullptr) sdl_->SDL_FreeSurface(shadow_);
  sdl_->SDL_DestroyWindow(window_);
  sdl_->SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The window's surface, anew after a resize: a new one is painted whole.
// False when there is none to paint on.
bool Window::take_surface() {
  SDL_Surface* surface = sdl_->SDL_GetWindowSurface(window_);
  if (surface == nullptr) return false;
  if (surface != surface_ || surface->pixels != surface_pixels_ || surface->w != layout_.width() ||
      surface->h != layout_.height())
    layout_changed_ = true;
  if (!layout_changed_) return true;
  surface_ = surface;
  surface_pixels_ = surface->pixels;
  layout_ = Layout(surface->w, surface->h);
  if (shadow_ != nullptr) sdl_->SDL_FreeSurface(shadow_);
  shadow_ = nullptr;
  const SDL_PixelFormat& f = *surface->format;
  if (f.BytesPerPixel != 4) {
    shadow_ = sdl_->SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32,
                                                   SDL_PIXELFORMAT_XRGB8888);
    if (shadow_ == nullptr) return false;
  }
  const SDL_PixelFormat& painted = shadow_ != nullptr ? *shadow_->format : f;
  format_ = {painted.Rshift, painted.Gshift, painted.Bshift, painted.Amask};
  return true;
}

void Window::draw(const Screen& screen, bool force) {
  last_screen_ = &screen;
  const std::int64_t now = clock_.now_cycles();
  pixels::Phase phase;
  // Phases that show nothing on this screen change nothing either.
  phase.blink_visible = !has_blinking_cells(screen) || blink_visible_at(now);
  phase.cursor_visible = screen.mode == DisplayMode::text && screen.cursor.visible &&
                         first_half_at(now, cursor_blink_period_cycles);
  const bool flash = flash_until_cycles_ > now;
  if (!take_surface()) return;
  const bool whole = !drawn_valid_ || layout_changed_ || flash != drawn_flash_;
  // A program that rewrites the same text (the clock, on every pass of a
  // menu) costs a comparison, not a picture.
  const bool same_screen = drawn_valid_ && (unchanged_since_drawn(screen) || same_as_drawn(screen));
  if (!whole && same_screen && phase.blink_visible == drawn_.phase.blink_visible &&
      phase.cursor_visible == drawn_.phase.cursor_visible) {
    drawn_version_ = screen.version;
    pending_ = false;
    return;
  }
  if (!force && now - last_draw_cycles_ < frame_cycles && drawn_valid_) {
    pending_ = true;
    return;
  }
  pending_ = false;
  last_draw_cycles_ = now;

  updated_.clear();
  if (whole) {
    pixels::draw_screen(screen, phase, image_);
    updated_.push_back(layout_.whole());
  } else {
    const std::vector<PixelRect> areas = changed_areas(drawn_, screen, phase);
    if (screen.mode == DisplayMode::graphics && !areas.empty())
      pixels::draw_graphics_page(screen.memory, image_);
    for (const PixelRect& area : areas) {
      if (screen.mode == DisplayMode::text)
        pixels::draw_text_area(screen, phase, cells_of(area), image_);
      if (const PixelRect shown = layout_.window_area(area); !shown.empty())
        updated_.push_back(shown);
    }
  }
  if (!updated_.empty()) {
    // The bell's flash: the picture brightened, as light added to it.
    const int brighten = flash ? 96 : 0;
    SDL_Surface* painted = shadow_ != nullptr ? shadow_ : surface_;
    std::vector<SDL_Rect> rects;
    rects.reserve(updated_.size());
    for (const PixelRect& r : updated_) {
      layout_.paint(image_, r, brighten, format_, static_cast<std::uint32_t*>(painted->pixels),
                    painted->pitch);
      rects.push_back({r.x, r.y, r.w, r.h});
      if (shadow_ != nullptr) sdl_->SDL_UpperBlit(shadow_, &rects.back(), surface_, &rects.back());
    }
    sdl_->SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
  }
  layout_changed_ = false;
  if (!flash) flash_until_cycles_ = -1;
  drawn_valid_ = true;
  drawn_version_ = screen.version;
  drawn_screen_ = &screen;
  drawn_ = shown_of(screen, phase);
  drawn_flash_ = flash;
}

bool Window::same_as_drawn(const Screen& screen) const {
  const Cursor& a = screen.cursor;
  const Cursor& b = drawn_.cursor;
  // A hidden cursor may go anywhere unseen.
  const bool same_cursor =
      a.visible == b.visible &&
      (!a.visible || (a.row == b.row && a.column == b.column && a.first_line == b.first_line &&
                      a.last_line == b.last_line));
  return screen.mode == drawn_.mode && same_cursor && screen.memory == drawn_.memory;
}

void Window::show(const Screen& screen) {
  draw(screen, false);
}

void Window::flush(const Screen& screen) {
  const bool changed = !drawn_valid_ || layout_changed_ ||
                       (!unchanged_since_drawn(screen) && !same_as_drawn(screen));
  draw(screen, changed);
}

void Window::bell() {
  flash_until_cycles_ = clock_.now_cycles() + bell_flash_cycles;
  if (last_screen_ != nullptr) draw(*last_screen_, true);
}

pixels::RgbImage Window::read_output() const {
  const SDL_Surface* painted = shadow_ != nullptr ? shadow_ : surface_;
  if (painted == nullptr) return {};
  pixels::RgbImage out{painted->w, painted->h,
                       std::vector<std::uint8_t>(static_cast<std::size_t>(painted->w) *
                                                 static_cast<std::size_t>(painted->h) * 3)};
  for (int y = 0; y < painted->h; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(painted->pixels) +
                                               static_cast<std::ptrdiff_t>(y) * painted->pitch);
    for (int x = 0; x < painted->w; ++x) {
      std::uint8_t* p = &out.pixels[(static_cast<std::size_t>(y) * out.width + x) * 3];
      p[0] = static_cast<std::uint8_t>(row[x] >> format_.r_shift);
      p[1] = static_cast<std::uint8_t>(row[x] >> format_.g_shift);
      p[2] = static_cast<std::uint8_t>(row[x] >> format_.b_shift);
    }
  }
  return out;
}

void Window::read_events(const SDL_Event* first) {
  presses_.begin_read();
  if (first != nullptr) handle(*first);
  SDL_Event event;
  while (sdl_->SDL_PollEvent(&event))
    handle(event);
}

void Window::handle(const SDL_Event& event) {
  {
    switch (event.type) {
      case SDL_QUIT:
        closed_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_EXPOSED) {
          layout_changed_ = true;
          if (last_screen_ != nullptr) draw(*last_screen_, true);
        }
        break;
      case SDL_KEYDOWN: {
        const WindowKey key = map_key_down(event.key.keysym.sym, event.key.keysym.mod);
        swallow_text_ = key.swallows_text;
        switch (key.kind) {
          case WindowKey::Kind::press:
            presses_.add(key.press);
            break;
          case WindowKey::Kind::full_screen:
            toggle_full_screen();
            break;
          case WindowKey::Kind::interrupt:
            closed_ = true;
            break;
          case WindowKey::Kind::none:
            break;
        }
        break;
      }
      case SDL_TEXTINPUT:
        if (swallow_text_) {
          // The digit of a keypad key already taken as a cursor key.
          swallow_text_ = false;
          break;
        }
        for_each_text_press(event.text.text, [this](KeyPress p) { presses_.add(p); });
        break;
      default:
        break;
    }
    if (closed_) throw ProgramEnd{};
  }
}

// Full screen as a borderless window over the whole display, the window's
// own size and place kept to come back to. SDL's desktop full screen asks the
// window manager, and with none (a kiosk, Xvfb) the window kept its size
// while SDL drew for the display's: the picture ended offset and cut.
void Window::toggle_full_screen() {
  if (!full_screen_) {
    SDL_Rect display{};
    const int index = sdl_->SDL_GetWindowDisplayIndex(window_);
    if (index < 0 || sdl_->SDL_GetDisplayBounds(index, &display) != 0) return;
    sdl_->SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    sdl_->SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    sdl_->SDL_SetWindowBordered(window_, SDL_FALSE);
    sdl_->SDL_SetWindowPosition(window_, display.x, display.y);
    sdl_->SDL_SetWindowSize(window_, display.w, display.h);
    sdl_->SDL_RaiseWindow(window_);
  } else {
    sdl_->SDL_SetWindowBordered(window_, SDL_TRUE);
    sdl_->SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    sdl_->SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
  full_screen_ = !full_screen_;
  layout_changed_ = true;
  if (last_screen_ != nullptr) draw(*last_screen_, true);
}

void Window::deliver(KeySink& sink, std::int64_t max_wait_cycles) {
  if (closed_) throw ProgramEnd{};
  // One press per call, as a PC's keyboard hands them over: a burst of
  // events reaches the program one service point at a time, and a press its
  // trap would not count yet waits for a later one. The events are read
  // when nothing read before is left to hand over, as the terminal reads:
  // new input would drop a press kept back that can go over now.
  if (presses_.hand_over(sink)) return;
  read_events(nullptr);
  if (presses_.hand_over(sink) || max_wait_cycles <= 0) return;

  const std::int64_t deadline = clock_.now_cycles() + max_wait_cycles;
  for (;;) {
    const std::int64_t now = clock_.now_cycles();
    if (now >= deadline) return;
    std::int64_t until = deadline;
    // A wait does not stop the blinks or a flash.
    if (last_screen_ != nullptr) {
      if (has_blinking_cells(*last_screen_)) until = std::min(until, next_blink_change(now));
      if (last_screen_->mode == DisplayMode::text && last_screen_->cursor.visible)
        until = std::min(until, next_half_change(now, cursor_blink_period_cycles));
    }
    if (flash_until_cycles_ >= 0) until = std::min(until, flash_until_cycles_);
    // A change the frame rate held back is drawn once a frame is due.
    if (pending_) until = std::min(until, last_draw_cycles_ + frame_cycles);
    const auto wait_ms =
        std::max<std::int64_t>(1, ((until - now) * 1000 + timer_base_hz - 1) / timer_base_hz);
    SDL_Event event;
    if (sdl_->SDL_WaitEventTimeout(&event, static_cast<int>(wait_ms)) == 1) {
      read_events(&event);
      if (presses_.hand_over(sink)) return;
    }
    if (last_screen_ != nullptr) draw(*last_screen_, false);
  }
}

}  // namespace radioexamen::console::window
