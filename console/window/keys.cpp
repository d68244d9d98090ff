#include "console/window/keys.hpp"

namespace radioexamen::console::window {

bool WindowKey::operator==(const WindowKey& other) const {
  return kind == other.kind && swallows_text == other.swallows_text &&
         press.character == other.press.character && press.scan == other.press.scan &&
         press.enhanced == other.press.enhanced && press.text_less == other.press.text_less;
}

namespace {

WindowKey pressing(KeyPress press, bool swallows_text = false) {
  return {WindowKey::Kind::press, press, swallows_text};
}

std::optional<std::uint8_t> keypad_scan(SDL_Keycode key) {
  switch (key) {
    case SDLK_KP_8:
      return scan::up;
    case SDLK_KP_2:
      return scan::down;
    case SDLK_KP_4:
      return scan::left;
    case SDLK_KP_6:
      return scan::right;
    case SDLK_KP_7:
      return scan::home;
    case SDLK_KP_9:
      return scan::page_up;
    case SDLK_KP_1:
      return scan::end;
    case SDLK_KP_3:
      return scan::page_down;
    case SDLK_KP_0:
      return scan::insert;
    case SDLK_KP_PERIOD:
      return scan::del;
    default:
      return std::nullopt;
  }
}

std::optional<std::uint8_t> grey_scan(SDL_Keycode key) {
  switch (key) {
    case SDLK_UP:
      return scan::up;
    case SDLK_DOWN:
      return scan::down;
    case SDLK_LEFT:
      return scan::left;
    case SDLK_RIGHT:
      return scan::right;
    case SDLK_HOME:
      return scan::home;
    case SDLK_PAGEUP:
      return scan::page_up;
    case SDLK_END:
      return scan::end;
    case SDLK_PAGEDOWN:
      return scan::page_down;
    case SDLK_INSERT:
      return scan::insert;
    case SDLK_DELETE:
      return scan::del;
    default:
      return std::nullopt;
  }
}

}  // namespace

WindowKey map_key_down(SDL_Keycode key, std::uint16_t modifiers) {
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool alt = (modifiers & KMOD_ALT) != 0;
  if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)))
    return {WindowKey::Kind::full_screen};
  if (key >= SDLK_F1 && key <= SDLK_F10)
    return pressing(KeyPress::extended(static_cast<std::uint8_t>(scan::f1 + (key - SDLK_F1))));
  if (key == SDLK_F12) return pressing(KeyPress::extended(scan::f12));
  if (const auto s = keypad_scan(key)) return pressing(KeyPress::extended(*s), true);
  if (key == SDLK_KP_5) return {WindowKey::Kind::none, {}, true};
  if (const auto s = grey_scan(key)) return pressing(KeyPress::extended(*s, true));
  switch (key) {
    case SDLK_ESCAPE:
      return pressing(KeyPress::ordinary(code::esc));
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return pressing(KeyPress::ordinary(code::enter));
    case SDLK_BACKSPACE:
      return pressing(KeyPress::ordinary(code::backspace));
    case SDLK_TAB:
      return pressing(KeyPress::ordinary(code::tab));
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
      return pressing(KeyPress::modifier());
    default:
      break;
  }
  if (ctrl && !alt && key >= SDLK_a && key <= SDLK_z) {
    if (key == SDLK_c) return {WindowKey::Kind::interrupt};
    return pressing(KeyPress::ordinary(static_cast<std::uint8_t>(key - SDLK_a + 1)));
  }
  return {};
}

}  // namespace radioexamen::console::window
