// The page compiler on any source: the first byte chooses a text page
// (even) or a graphics page (odd), the rest is the source. Every fault in a
// source is a SourceError naming a place within it; nothing else escapes.

#include <string_view>

#include "fuzz_target.hpp"
#include "tools/page_source.hpp"

using namespace radioexamen::tools;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view source(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    if (data[0] % 2 == 0)
      compile_page_source(source, "fuzz.page");
    else
      compile_pbm(source, "fuzz.pbm");
  } catch (const SourceError& e) {
    FUZZ_CHECK(e.row() >= 1 && e.column() >= 1);
    FUZZ_CHECK(std::string_view(e.what()).substr(0, 5) == "fuzz.");
  }
  return 0;
}
