# The Debian package, built with CPack (`make deb`). dpkg-shlibdeps works out
# the dependencies on the shared libraries the programs link; the ones they
# load when first needed (dlopen) it cannot see, so they are named here by
# the package that holds their soname on the building system.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME radioexamen)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Who the package names as maintainer: DEBFULLNAME and DEBEMAIL, as for
# Debian's own tools, when they are set.
if(DEFINED ENV{DEBEMAIL})
  set(maintainer_name "$ENV{DEBFULLNAME}")
  if(maintainer_name STREQUAL "")
    set(maintainer_name "radioexamen developers")
  endif()
  set(CPACK_PACKAGE_CONTACT "${maintainer_name} <$ENV{DEBEMAIL}>")
else()
  set(CPACK_PACKAGE_CONTACT "radioexamen developers <radioexamen@localhost>")
endif()
set(RADIOEXAMEN_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "study kit for the amateur-radio licence examination")
# CPack puts the summary first, indents every line and writes the blank
# lines as " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "A Spanish-language study kit for the amateur-radio licence examination,
in two full-screen terminal programs on an emulated PC text console.

tutor teaches the theory: Morse code, Q code with a quiz, the phonetic
alphabet, RST, CW abbreviations, licences, call districts, foreign
prefixes, the band plan, legislation and exemptions.

keyer trains Morse sending: every key typed is echoed and sounded as
Morse, with editable tone and timings.")
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# radioexamen_package_of(SONAME VAR): the installed package that holds SONAME
# (libsdl2-2.0-0 for libSDL2-2.0.so.0), or SONAME's fallback when dpkg
# knows none.
function(radioexamen_package_of soname fallback var)
  execute_process(COMMAND dpkg-query -S "*/${soname}" OUTPUT_VARIABLE owners ERROR_QUIET)
  string(REGEX MATCH "^[^:,]+" owner "${owners}")
  if(owner STREQUAL "")
    set(owner ${fallback})
  endif()
  set(${var} ${owner} PARENT_SCOPE)
endfunction()
# Sound and the window are what the programs are for: SDL is a dependency.
# The sixel pictures have block-symbol fallbacks: libchafa is recommended.
# libasound is loaded only to keep ALSA's own messages off the screen.
radioexamen_package_of(libSDL2-2.0.so.0 libsdl2-2.0-0 sdl_package)
radioexamen_package_of(libasound.so.2 libasound2 alsa_package)
radioexamen_package_of(libchafa.so.0 libchafa0 chafa_package)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${sdl_package}, ${alsa_package}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "${chafa_package}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# Directories the package does not own (/usr, /usr/share...) stay out of
# its file list, as in any Debian package.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
