#pragma once
// The fixed texts the tutor writes beside its menu: the start-up hints, the
// general help, the notice of a section still to come and the line of the
// information setting. The information texts of the sections are in the
// section table (sections.hpp).

#include <string_view>

#include "console/cp437.hpp"
#include "tutor/sections.hpp"

namespace radioexamen::tutor::texts {

using namespace console::literals;

// From column 49, until the first Enter or F1.
inline constexpr PanelLine start_up_hints[] = {
    {6, "ATENCION, SIEMPRE ..."_cp437},        {8, "Con ENTER entra apartado."_cp437},
    {9, "Con SPC pasa página."_cp437},         {10, "Con Esc vuelta a menú."_cp437},
    {12, "Selección con el cursor del"_cp437}, {13, "teclado numérico o con SPC."_cp437},
};

// From column 48.
inline constexpr PanelLine general_help[] = {
    {6, " .......AYUDA GENERAL......."_cp437},  {7, "                            "_cp437},
    {8, " May. + I....ON/OFF menús de"_cp437},  {9, "             información  en"_cp437},
    {10, "             pantalla.      "_cp437}, {11, "                            "_cp437},
    {12, " F2..........Acceso rápido. "_cp437}, {13, "         (en menú principal)"_cp437},
};

// From column 49; row 11 is not written.
inline constexpr PanelLine not_available_notice[] = {
    {6, "                           "_cp437},  {7, "Disponible  en  próximas   "_cp437},
    {8, "versiones.                 "_cp437},  {9, "                           "_cp437},
    {10, "Ver apartado LEGISLACION.  "_cp437}, {12, "                           "_cp437},
    {13, "Pulsa una tecla            "_cp437},
};

// Row 21, column 48: the setting's new state.
inline constexpr std::string_view setting_line_off = "  Información apartado  OFF"_cp437;
inline constexpr std::string_view setting_line_on = "  Información apartado  ON "_cp437;

}  // namespace radioexamen::tutor::texts
