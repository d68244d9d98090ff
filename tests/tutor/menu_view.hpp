#pragma once
// What the tutor's tests read of its main menu on a screen.

#include <cstdint>
#include <vector>

#include "console/headless/headless.hpp"
#include "tutor/sections.hpp"

namespace radioexamen::testing {

inline constexpr std::uint8_t highlight = 0x4F;  // 15 on 4

// The entries shown in the highlight colours, from their first to their last
// cell (entry k stands on row 6 + k, columns 5 to 37).
inline std::vector<int> highlighted_entries(const console::headless::ScreenView& screen) {
  std::vector<int> entries;
  for (int k = 1; k <= tutor::entry_count; ++k)
    if (screen.attribute(6 + k, 5) == highlight && screen.attribute(6 + k, 37) == highlight)
      entries.push_back(k);
  return entries;
}

}  // namespace radioexamen::testing
