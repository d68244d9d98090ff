// The page viewer: a section's pages, each a screen image read from disk
// every time it is shown, turned with the space bar and left with Esc.
//
//   first page --Space (ring)--> next page ... last page --Space--> first page
//        |                                       |
//        +---------------Esc: show_main_menu-----+  (the entry highlighted)
//
// Every other key is ignored; no clock is written over a page. F1 and F2 stay
// armed and draw over the page, which then goes on waiting.
#include "console/runner.hpp"
#include "tutor/tutor.hpp"

namespace radioexamen::tutor {

using console::continue_with;
namespace code = console::code;

void Tutor::run_section_pages(int entry) {
  show_section_page(entry, 0);
}

void Tutor::show_section_page(int entry, int page) {
  const Section& section = *section_of(entry);
  // A text page goes straight over what is on the screen: cells the image
  // does not cover keep what was there. A map goes on a cleared graphics
  // page.
  if (section.display == Display::graphics) c_.enter_graphics_mode();
  c_.load_screen_image(section.pages[static_cast<std::size_t>(page)]);
  for (;;) {
    state_.last_key = c_.poll_key();
    if (state_.last_key == code::esc) break;
    if (state_.last_key == code::space && section.turning == Turning::ring) {
      const int next = (page + 1) % static_cast<int>(section.pages.size());
      continue_with(this, &Tutor::show_section_page, entry, next);
    }
  }
  state_.menu_index = entry;
  if (section.display == Display::graphics) c_.enter_text_mode();
  continue_with(this, &Tutor::show_main_menu);
}

}  // namespace radioexamen::tutor
