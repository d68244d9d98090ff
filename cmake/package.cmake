# The Debian package, built with CPack (`make deb`). Its dependencies are
# worked out by dpkg-shlibdeps from the shared libraries the programs
# actually link.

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
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# Directories the package does not own (/usr, /usr/share...) stay out of
# its file list, as in any Debian package.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
