/*
 * Holds the fixed data behind the main menu and its sections, and the lookup that joins the two.
 * An entry's number, counted from 1, goes to section_of, which finds the row of section_table with
 * the information text, the page paths in reading order, the way the pages are displayed and what
 * the space bar does. The rows hold spans over constant arrays defined beside them, so texts and
 * paths are not copied and stay valid as long as the program runs.
 */
#include "tutor/sections.hpp"

#include "console/cp437.hpp"

namespace radioexamen::tutor {

using namespace console::literals;

// clang-format off
const std::array<MenuEntry, entry_count> menu_entries = {{
    {" CODIGO MORSE................... ", 'M', 13, Opening::stage_then_pages},
    {" CODIGO Q....................... ", 'Q', 13, Opening::q_code_section},
    {" CODIGO DE DELETREO............. ", 'G', 10, Opening::stage_then_pages},
    {" SISTEMA R-S-T.................. ", 'R', 14, Opening::stage_then_pages},
    {" ABREVIATURAS EN TELEGRAFIA..... ", 'A', 6, Opening::stage_then_pages},
    {" TITULOS........................ ", 'T', 6, Opening::stage_then_pages},
    {" DISTRITOS...................... ", 'D', 6, Opening::stage_then_pages},
    {" CUADRO DE CORRESPONDENCIAS..... ", 'C', 6, Opening::stage_then_pages},
    {" PLAN DE BANDAS Y OTROS......... ", 'P', 6, Opening::stage_then_pages},
    {" LEGISLACION.................... ", 'L', 6, Opening::stage_then_pages},
    {" EXENCIONES..................... ", 'E', 6, Opening::stage_then_pages},
    {" NOCIONES DE RADIOELECTRICIDAD.. ", 'N', 6, Opening::not_available},
    {" SALIDA DEL PROGRAMA............ ", 'S', 6, Opening::exit},
}};
// clang-format on

namespace {

// The information texts, written from column 48 of the panel.

constexpr PanelLine morse_code_text[] = {
    {6, "   Código que permite la co-"_cp437},  {7, " municación entre un  número"_cp437},
    {8, " indeterminado de personas y"_cp437},  {9, " que como ya sabrás, se basa"_cp437},
    {10, " en dar una cierta duración,"_cp437}, {11, " (corta o larga)  a  señales"_cp437},
    {12, " acústicas, luminosas, etc. "_cp437}, {14, "   A tu disposición está el "_cp437},
    {15, " programa Morse, con el cual"_cp437}, {16, " lo podrás  aprender  de una"_cp437},
    {17, " forma sencilla y amena."_cp437},
};

// Lines are justified to 28 columns with extra blanks, and words are broken across rows, as in
// codifica-ción on rows 6 and 7, so a change to one line often means resetting the next. Short
// lines such as row 10 are not padded and would leave the end of older text showing, so the panel
// has to be blank beforehand.
constexpr PanelLine q_code_text[] = {
    {6, "   Consiste en la  codifica-"_cp437},
    {7, " ción de una  frase  entera;"_cp437},
    {8, " por ello, es fácil entablar"_cp437},
    {9, " una conversación  empleando"_cp437},
    {10, " 'sólo' este código."_cp437},
    {11, " El código es internacional,"_cp437},
    {12, " esto  implica  que  podemos"_cp437},
    {13, " entendernos  con  cualquier"_cp437},
    {14, " parte del Mundo."_cp437},
};

// The longest text here, on rows 6 to 20. It cannot grow further without meeting row 21, the last
// of the panel, where the line of the information setting is written.
constexpr PanelLine phonetic_alphabet_text[] = {
    {6, "   Código  utilizado  cuando"_cp437},
    {7, " se  desea   transmitir  una"_cp437},
    {8, " palabra que deseamos que se"_cp437},
    {9, " entienda completamente."_cp437},
    {10, "   UTILIZADO EN FONIA. "_cp437},
    {11, "   Consiste   en  transmitir"_cp437},
    {12, " una palabra para  identifi-"_cp437},
    {13, " car una letra; esto resulta"_cp437},
    {14, " de mucha  utilidad, ya  que"_cp437},
    {15, " muchas  veces  es   difícil"_cp437},
    {16, " entender lo que nos  dicen."_cp437},
    {17, "   Se  suele  utilizar  para"_cp437},
    {18, " identificarse (para  trans."_cp437},
    {19, " la clase y número de licen-"_cp437},
    {20, " cia. "_cp437},
};

// Row numbers are written out, not counted, so a line inserted in the middle needs each later row
// raised by one.
constexpr PanelLine rst_text[] = {
    {6, "   Sistema por el cual indi-"_cp437}, {7, " camos a la otra estación la"_cp437},
    {8, " calidad de sus señales:  si"_cp437}, {9, " estas   tienen  interferen-"_cp437},
    {10, " cias, intensidad, etc."_cp437},
};

// Three blanks open the paragraph and one blank opens the lines after it, which keeps the words
// off the panel's left edge.
constexpr PanelLine abbreviations_text[] = {
    {6, "   Abreviaturas   utilizadas"_cp437},  {7, " en telegrafía. Al igual que"_cp437},
    {8, " el  código Q,  sirven  para"_cp437},  {9, " reducir el tiempo de  comu-"_cp437},
    {10, " nicación; con ello,  podre-"_cp437}, {11, " mos realizar más  contactos"_cp437},
    {12, " al reducirse la información"_cp437}, {13, " que se transmite."_cp437},
};

constexpr PanelLine qualifications_text[] = {
    {6, "   Pequeña   introducción  a"_cp437},
    {7, " los tipos  de  titulaciones"_cp437},
    {8, " existentes en España.      "_cp437},
};

constexpr PanelLine districts_text[] = {
    {6, "   Distritos en los  que  se"_cp437},  {7, " encuentra dividida  España."_cp437},
    {8, " Con ayuda de este  apartado"_cp437},  {9, " se podrá identificar el lu-"_cp437},
    {10, " gar  (distrito)   desde  el"_cp437}, {11, " que transmite una  estación"_cp437},
    {12, " de radioaficionado."_cp437},
};

constexpr PanelLine foreign_prefixes_text[] = {
    {6, "   En  la  siguiente  tabla "_cp437},  {7, " se encuentran los prefijos "_cp437},
    {8, " de llamada que se  otorgan "_cp437},  {9, " en otros países y  el tipo "_cp437},
    {10, " de licencia al que corres- "_cp437}, {11, " ponden."_cp437},
};

constexpr PanelLine band_plan_text[] = {
    {6, "   Lugares asignados para la"_cp437}, {7, " transmisión dependiendo del"_cp437},
    {8, " tipo de licencia, método de"_cp437}, {9, " transmisión  utilizado,  la"_cp437},
    {10, " potencia utilizada, etc."_cp437},
};

constexpr PanelLine exemptions_text[] = {
    {6, "   Personas que quedan exen-"_cp437}, {7, " tas de realizar alguna   de"_cp437},
    {8, " las pruebas que se  hacen a"_cp437}, {9, " la hora de presentarse para"_cp437},
    {10, " obtener una licencia."_cp437},
};

// The pages, in the order the space bar turns them.

constexpr std::string_view morse_code_pages[] = {"TELEGRAF\\P8.DN"};
// The doubled backslash is one character in the path. Array order is reading order: with
// Turning::ring the space bar goes from Q6 back to Q1.
constexpr std::string_view q_code_pages[] = {
    "TEORIA\\Q1.DN", "TEORIA\\Q2.DN", "TEORIA\\Q3.DN",
    "TEORIA\\Q4.DN", "TEORIA\\Q5.DN", "TEORIA\\Q6.DN",
};
// One page, so its row in section_table says Turning::single; a second page here would call for
// Turning::ring there.
constexpr std::string_view phonetic_alphabet_pages[] = {"TEORIA\\CODDEL.DN"};
// With two pages the ring alternates: RST1, RST2, RST1.
constexpr std::string_view rst_pages[] = {"TEORIA\\RST1.DN", "TEORIA\\RST2.DN"};
// Another page takes just a new path here, because the span in section_table picks up the array's
// length.
constexpr std::string_view abbreviations_pages[] = {
    "TEORIA\\ABR1.DN", "TEORIA\\ABR2.DN", "TEORIA\\ABR3.DN", "TEORIA\\ABR4.DN",
    "TEORIA\\ABR5.DN", "TEORIA\\ABR6.DN", "TEORIA\\ABR7.DN",
};
constexpr std::string_view qualifications_pages[] = {"TEORIA\\TITUL0.DN", "TEORIA\\TITUL1.DN",
                                                     "TEORIA\\TITUL2.DN"};
// The map of the whole country, then one map per district.
constexpr std::string_view districts_pages[] = {
    "TEORIA\\ESPANA.DN",  "TEORIA\\ESPANA1.DN", "TEORIA\\ESPANA2.DN", "TEORIA\\ESPANA3.DN",
    "TEORIA\\ESPANA4.DN", "TEORIA\\ESPANA5.DN", "TEORIA\\ESPANA6.DN", "TEORIA\\ESPANA7.DN",
    "TEORIA\\ESPANA8.DN", "TEORIA\\ESPANA9.DN",
};
constexpr std::string_view foreign_prefixes_pages[] = {"TEORIA\\CORRES0.DN", "TEORIA\\CORRES1.DN",
                                                       "TEORIA\\CORRES2.DN"};
constexpr std::string_view band_plan_pages[] = {
    "TEORIA\\PL1.DN", "TEORIA\\PL2.DN", "TEORIA\\PL3.DN", "TEORIA\\PL4.DN", "TEORIA\\PL5.DN",
    "TEORIA\\PL6.DN", "TEORIA\\PL7.DN", "TEORIA\\PL8.DN", "TEORIA\\PL9.DN",
};
constexpr std::string_view legislation_pages[] = {"TEORIA\\LEGIS0.DN"};
constexpr std::string_view exemptions_pages[] = {"TEORIA\\EXENC0.DN", "TEORIA\\EXENC1.DN"};

// The entry number is all that links a row to menu_entries, so it must match the entry's position
// there, counted from 1. Turning follows the number of pages: entries 1, 3 and 10 have one and are
// single, the others form rings. The districts are the one graphics section, their pages being
// maps, and entry 10 has no information text, hence the empty braces.
constexpr Section section_table[] = {
    {1, morse_code_text, morse_code_pages, Display::text, Turning::single},
    {2, q_code_text, q_code_pages, Display::text, Turning::ring},
    {3, phonetic_alphabet_text, phonetic_alphabet_pages, Display::text, Turning::single},
    {4, rst_text, rst_pages, Display::text, Turning::ring},
    {5, abbreviations_text, abbreviations_pages, Display::text, Turning::ring},
    {6, qualifications_text, qualifications_pages, Display::text, Turning::ring},
    {7, districts_text, districts_pages, Display::graphics, Turning::ring},
    {8, foreign_prefixes_text, foreign_prefixes_pages, Display::text, Turning::ring},
    {9, band_plan_text, band_plan_pages, Display::text, Turning::ring},
    {10, {}, legislation_pages, Display::text, Turning::single},
    {11, exemptions_text, exemptions_pages, Display::text, Turning::ring},
};

}  // namespace

// A pointer and a length over the table, which itself has internal linkage; its static storage
// keeps the view valid.
const std::span<const Section> sections = section_table;

// Compares the entry field instead of indexing, so the result does not depend on row order or on
// gaps in the numbering. Entry 10 passes nine rows and gets the legislation row. The pointer leads
// into the static table, so the caller does not own it.
const Section* section_of(int entry) {
  for (const auto& section : sections)
    if (section.entry == entry) return &section;
  // Entries 12 and 13 end here, as does any number outside 1 to 13, so a caller must test the
  // result before using it.
  return nullptr;
}

}  // namespace radioexamen::tutor
