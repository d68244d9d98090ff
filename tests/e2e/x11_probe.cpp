// x11_probe: what the window end-to-end tests need of an X server that xdotool
// does not give.
//
//   x11_probe find NAME SECONDS   the id of the window titled NAME, once shown
//   x11_probe size ID             its width and height
//   x11_probe pixel ID X Y        the colour of one of its pixels, as RRGGBB
//   x11_probe close ID            asks it to close, as a window manager's
//                                 close button does (WM_DELETE_WINDOW)
//
// Exits 1 with a line on stderr when it cannot.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

Window find_named(Display* display, Window under, const std::string& name) {
  char* title = nullptr;
  if (XFetchName(display, under, &title) && title != nullptr) {
    const bool match = name == title;
    XFree(title);
    XWindowAttributes attributes;
    if (match && XGetWindowAttributes(display, under, &attributes) &&
        attributes.map_state == IsViewable)
      return under;
  }
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i)
    found = find_named(display, children[i], name);
  if (children != nullptr) XFree(children);
  return found;
}

int fail(const char* what) {
  std::fprintf(stderr, "x11_probe: %s\n", what);
  return 1;
}

}  // namespace

int run(Display* display, int argc, char** argv) {
  const std::string command = argv[1];
  if (command == "find" && argc == 4) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[3]));
    while (std::chrono::steady_clock::now() < until) {
      if (const Window w = find_named(display, DefaultRootWindow(display), argv[2])) {
        std::printf("%lu\n", w);
        return 0;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return fail("no such window");
  }
  const Window window = std::strtoul(argv[2], nullptr, 10);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return fail("no such window");
  if (command == "size") {
    std::printf("%d %d\n", attributes.width, attributes.height);
    return 0;
  }
  if (command == "pixel" && argc == 5) {
    XImage* image = XGetImage(display, window, std::atoi(argv[3]), std::atoi(argv[4]), 1, 1,
                              AllPlanes, ZPixmap);
    if (image == nullptr) return fail("cannot read the pixel");
    const unsigned long value = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    std::printf("%06lX\n", value & 0xFFFFFF);
    return 0;
  }
  if (command == "close") {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    return 0;
  }
  return fail("unknown command");
}

int main(int argc, char** argv) {
  if (argc < 3) return fail("usage: find NAME SECONDS | size ID | pixel ID X Y | close ID");
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return fail("no display");
  const int status = run(display, argc, argv);
  XCloseDisplay(display);
  return status;
}
