// Code page 437: the table behind every text on the console.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "console/cp437.hpp"

namespace radioexamen::console {
namespace {

// Checks the code page table in both directions, then the text conversions that rest on it, then
// the UTF-8 decoder itself. Fixed glyphs pin single table entries, and a round trip covers the
// rest of the range. Refusal takes two forms: cp437_from_utf8 throws std::invalid_argument, while
// decode_utf8 returns nullopt and leaves the position where it was. The tests share no state and
// can run in any order.
TEST(Cp437, KnownCodesHaveTheirGlyphs) {
  struct Case {
    std::uint8_t code;
    char32_t glyph;
  };
  const Case cases[] = {
      {0x41, U'A'}, {0x81, U'ü'}, {0x82, U'é'}, {0xA0, U'á'}, {0xA1, U'í'}, {0xA2, U'ó'},
      {0xA3, U'ú'}, {0xA4, U'ñ'}, {0xA5, U'Ñ'}, {0xA8, U'¿'}, {0xAD, U'¡'}, {0xA7, U'º'},
      {0xA6, U'ª'}, {0xF8, U'°'}, {0xE6, U'µ'}, {0xE1, U'ß'}, {0xB0, U'░'}, {0xB1, U'▒'},
      {0xB2, U'▓'}, {0xDB, U'█'}, {0xDC, U'▄'}, {0xDF, U'▀'}, {0xB3, U'│'}, {0xC4, U'─'},
      {0xDA, U'┌'}, {0xC9, U'╔'}, {0xCD, U'═'}, {0xBB, U'╗'}, {0xBA, U'║'}, {0xC8, U'╚'},
      {0xBC, U'╝'}, {0xFE, U'■'}, {0x01, U'☺'}, {0x10, U'►'}, {0x1E, U'▲'}, {0x7F, U'⌂'},
      {0xFA, U'·'}, {0xF9, U'∙'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    EXPECT_EQ(cp437_to_unicode[c.code], c.glyph);
    EXPECT_EQ(unicode_to_cp437(c.glyph), c.code);
  }
}

TEST(Cp437, EveryCodeRoundTripsThroughUtf8) {
  std::set<char32_t> glyphs(cp437_to_unicode.begin(), cp437_to_unicode.end());
  EXPECT_EQ(glyphs.size(), 256u);  // no two codes share a glyph
  std::string all;
  // Code 0 is left out, so the round trip covers codes 1 to 255 only.
  for (int c = 1; c < 256; ++c)
    all += static_cast<char>(c);
  EXPECT_EQ(cp437_from_utf8(cp437_to_utf8(all)), all);
  // The expected text is split after \xA4 because a hex escape swallows every hex digit that
  // follows: the "a" of "al" would become part of the number.
  EXPECT_EQ(cp437_from_utf8("Señal ¿QRZ?"),
            "Se\xA4"
            "al \xA8QRZ?");
}

TEST(Cp437, TextOutsideTheCodePageIsRefused) {
  // Well-formed UTF-8, refused because the euro sign has no code in the table.
  EXPECT_THROW(cp437_from_utf8("5 €"), std::invalid_argument);
  EXPECT_THROW(cp437_from_utf8("\xC3"), std::invalid_argument);  // cut sequence
  EXPECT_THROW(cp437_from_utf8("\xFF"), std::invalid_argument);
}

TEST(Utf8, DecodesEachCharacterAndRefusesMalformedSequences) {
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<char32_t> decoded;  // nullopt: refused, `pos` left alone
  };
  const Case cases[] = {
      {"ascii", "A", U'A'},
      {"two_bytes", "\xC3\xB1", U'ñ'},
      {"three_bytes", "\xE2\x94\x8C", U'┌'},
      {"four_bytes", "\xF0\x9F\x98\x80", char32_t{0x1F600}},
      {"last_before_surrogates", "\xED\x9F\xBF", char32_t{0xD7FF}},
      {"first_after_surrogates", "\xEE\x80\x80", char32_t{0xE000}},
      {"last_code_point", "\xF4\x8F\xBF\xBF", char32_t{0x10FFFF}},
      {"high_surrogate", "\xED\xA0\x80", std::nullopt},
      {"low_surrogate", "\xED\xBF\xBF", std::nullopt},
      {"overlong_nul", "\xC0\x80", std::nullopt},
      {"overlong_three", "\xE0\x80\xAF", std::nullopt},
      {"beyond_unicode", "\xF4\x90\x80\x80", std::nullopt},
      {"lone_continuation", "\x80", std::nullopt},
      {"cut_short", "\xE2\x94", std::nullopt},
      {"bad_continuation", "\xC3\x41", std::nullopt},
      {"five_byte_lead", "\xF8\x88\x80\x80\x80", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t pos = 0;
    EXPECT_EQ(decode_utf8(c.bytes, pos), c.decoded);
    // Success moves `pos` past the whole sequence, 3 for "\xE2\x94\x8C"; refusal leaves it at 0.
    EXPECT_EQ(pos, c.decoded ? c.bytes.size() : 0u);
  }
  // A valid first character does not save the text: the surrogate after it refuses the whole
  // conversion.
  EXPECT_THROW(cp437_from_utf8("a\xED\xA0\x80"), std::invalid_argument);
}

}  // namespace
}  // namespace radioexamen::console
