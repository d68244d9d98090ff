// UTF-8 decoding on any bytes: each character decoded is a Unicode scalar
// value whose shortest encoding is exactly the bytes consumed, and a whole
// text converts to code page 437 or is refused with std::invalid_argument.

#include <stdexcept>
#include <string>
#include <string_view>

#include "console/cp437.hpp"
#include "fuzz_target.hpp"

using namespace radioexamen::console;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  bool valid = true;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t at = pos;
    const auto cp = decode_utf8(text, pos);
    if (!cp) {
      FUZZ_CHECK(pos == at);
      valid = false;
      ++pos;  // go on after the bad byte
      continue;
    }
    FUZZ_CHECK(pos > at && pos - at <= 4);
    FUZZ_CHECK(*cp <= 0x10FFFF && (*cp < 0xD800 || *cp > 0xDFFF));
    std::string encoded;
    append_utf8(encoded, *cp);
    FUZZ_CHECK(encoded == text.substr(at, pos - at));
  }
  try {
    const std::string cp437 = cp437_from_utf8(text);
    FUZZ_CHECK(valid);
    FUZZ_CHECK(cp437_from_utf8(cp437_to_utf8(cp437)) == cp437 ||
               cp437.find('\0') != std::string::npos);
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
