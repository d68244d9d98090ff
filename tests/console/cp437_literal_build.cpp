// Compiled by the tests, not linked: a literal of the programs converts to
// code page 437 when the program is built, and one that code page 437 cannot
// hold fails the build.
#include <string_view>

#include "console/cp437.hpp"

using namespace radioexamen::console::literals;

#if defined(LITERAL_ACCEPTED)
static_assert("Información apartado"_cp437 == std::string_view("Informaci\xA2n apartado"));
static_assert("┌─ñ█"_cp437 == std::string_view("\xDA\xC4\xA4\xDB"));
static_assert(""_cp437.empty());
#elif defined(LITERAL_OUTSIDE_CODE_PAGE)
constexpr auto text = "Precio: 5 €"_cp437;
#elif defined(LITERAL_INVALID_UTF8)
constexpr auto text = "Se\xF1al"_cp437;
#endif

int main() {}
