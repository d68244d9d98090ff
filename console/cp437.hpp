#pragma once
// Code page 437: the character set of every text on the console.
//
// The console keeps its own 256-entry table. The graphic forms of 0x01..0x1F
// and 0x7F are part of it: the host's converters map those codes to control
// characters, which would lose the smileys, arrows and the house.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace radioexamen::console {

// Unicode code point of each code (0x00 maps to U+0000, 0xFF to U+00A0).
extern const std::array<char32_t, 256> cp437_to_unicode;

// The code whose glyph is `cp`, if code page 437 has it.
std::optional<std::uint8_t> unicode_to_cp437(char32_t cp);

// UTF-8 encoding of one code's glyph; NUL shows as a blank.
std::string cp437_glyph_utf8(std::uint8_t code);

// Whole texts. from_utf8 throws std::invalid_argument naming the first
// character outside code page 437 (or an invalid UTF-8 sequence).
std::string cp437_from_utf8(std::string_view utf8);
std::string cp437_to_utf8(std::string_view cp437);

// Decodes one UTF-8 character from `text` at `pos`, advancing `pos`;
// nullopt for a malformed sequence.
std::optional<char32_t> decode_utf8(std::string_view text, std::size_t& pos);
void append_utf8(std::string& out, char32_t cp);

// "Con SPC pasa página."_cp437: the programs' Spanish literals, written in
// UTF-8 in the source, as code-page-437 bytes.
inline namespace literals {
inline std::string operator""_cp437(const char* text, std::size_t length) {
  return cp437_from_utf8(std::string_view(text, length));
}
}  // namespace literals

}  // namespace radioexamen::console
