# Message catalogs: po/<language>.po -> <build>/locale/<language>/LC_MESSAGES/glowdock.mo
# (found there by the programs in the build folder) and installed under the locale folder;
# the desktop entry and AppStream data get their translated names and summaries from the
# same catalogs.

find_program(MSGFMT msgfmt REQUIRED)
file(READ ${CMAKE_SOURCE_DIR}/po/LINGUAS GLOWDOCK_LANGUAGES)
string(STRIP "${GLOWDOCK_LANGUAGES}" GLOWDOCK_LANGUAGES)
string(REPLACE " " ";" GLOWDOCK_LANGUAGES "${GLOWDOCK_LANGUAGES}")

set(_catalogs "")
set(_po_files "")
foreach(_lang ${GLOWDOCK_LANGUAGES})
  set(_po ${CMAKE_SOURCE_DIR}/po/${_lang}.po)
  set(_mo ${CMAKE_BINARY_DIR}/locale/${_lang}/LC_MESSAGES/glowdock.mo)
  add_custom_command(OUTPUT ${_mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/locale/${_lang}/LC_MESSAGES
    COMMAND ${MSGFMT} --check -o ${_mo} ${_po}
    DEPENDS ${_po}
    COMMENT "Compiling the ${_lang} message catalog" VERBATIM)
  install(FILES ${_mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${_lang}/LC_MESSAGES)
  list(APPEND _catalogs ${_mo})
  list(APPEND _po_files ${_po})
endforeach()

set(_l10n ${CMAKE_BINARY_DIR}/data/l10n)
set(GLOWDOCK_DESKTOP_FILE ${_l10n}/${GLOWDOCK_APP_ID}.desktop)
set(GLOWDOCK_METAINFO_FILE ${_l10n}/${GLOWDOCK_APP_ID}.metainfo.xml)
add_custom_command(OUTPUT ${GLOWDOCK_DESKTOP_FILE} ${GLOWDOCK_METAINFO_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_l10n}
  COMMAND ${MSGFMT} --desktop -d ${CMAKE_SOURCE_DIR}/po
          --template=${CMAKE_BINARY_DIR}/data/${GLOWDOCK_APP_ID}.desktop -o ${GLOWDOCK_DESKTOP_FILE}
  COMMAND ${MSGFMT} --xml -d ${CMAKE_SOURCE_DIR}/po
          --template=${CMAKE_BINARY_DIR}/data/${GLOWDOCK_APP_ID}.metainfo.xml -o ${GLOWDOCK_METAINFO_FILE}
  DEPENDS ${_po_files} ${CMAKE_SOURCE_DIR}/po/LINGUAS
          ${CMAKE_BINARY_DIR}/data/${GLOWDOCK_APP_ID}.desktop ${CMAKE_BINARY_DIR}/data/${GLOWDOCK_APP_ID}.metainfo.xml
  COMMENT "Translating the desktop entry and the AppStream data" VERBATIM)
add_custom_target(glowdock_translations ALL DEPENDS ${_catalogs} ${GLOWDOCK_DESKTOP_FILE} ${GLOWDOCK_METAINFO_FILE})
