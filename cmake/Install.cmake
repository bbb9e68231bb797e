# What a desktop needs to find Glowdock once installed: the desktop entry, the icon, the
# AppStream data, the man pages and the documents. The programs and the shipped themes
# carry their install rules where they are built.

include(GNUInstallDirs)

set(GLOWDOCK_WEB_URL "https://glowdock.invalid" CACHE STRING
    "Web address where this project's repository is published (AppStream homepage and screenshots)")

set(GLOWDOCK_MAINTAINER "The Glowdock authors <glowdock@glowdock.invalid>" CACHE STRING
    "Name and mail address of whoever builds the package (Debian changelog and control)")

set(_data ${CMAKE_BINARY_DIR}/data)
set(_docdir ${CMAKE_INSTALL_DATADIR}/doc/glowdock)

configure_file(data/glowdock.desktop.in ${_data}/${GLOWDOCK_APP_ID}.desktop @ONLY)
configure_file(data/glowdock.metainfo.xml.in ${_data}/${GLOWDOCK_APP_ID}.metainfo.xml @ONLY)
include(cmake/Translations.cmake)
install(FILES ${GLOWDOCK_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${GLOWDOCK_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES data/logo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${GLOWDOCK_APP_ID}.svg)

# Man pages: scdoc source -> roff -> gzip. The page date is the release date, so that a
# rebuild gives the same bytes.
find_program(SCDOC scdoc REQUIRED)
find_program(GZIP gzip REQUIRED)
execute_process(COMMAND date -u -d "${GLOWDOCK_RELEASE_DATE}" +%s
                OUTPUT_VARIABLE _release_epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(_pages "")
foreach(_page glowdock.1 glowdock-theme.1)
  configure_file(docs/man/${_page}.scd.in ${_data}/${_page}.scd @ONLY)
  add_custom_command(OUTPUT ${_data}/${_page} ${_data}/${_page}.gz
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${_release_epoch}
            sh -c "'${SCDOC}' < '${_data}/${_page}.scd' > '${_data}/${_page}'"
    COMMAND sh -c "'${GZIP}' -9nc '${_data}/${_page}' > '${_data}/${_page}.gz'"
    DEPENDS ${_data}/${_page}.scd
    COMMENT "Writing the man page ${_page}" VERBATIM)
  list(APPEND _pages ${_data}/${_page}.gz)
endforeach()
add_custom_target(glowdock_man_pages ALL DEPENDS ${_pages})
install(FILES ${_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The licence, the notices and the privacy statement; copyright is the same licence in the
# machine-readable form that Debian tools read.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE _licence)
string(REGEX REPLACE "\n+$" "" _licence "${_licence}")
string(REGEX REPLACE "\n\n" "\n.\n" _licence "${_licence}")
string(REGEX REPLACE "\n" "\n " _licence "${_licence}")
configure_file(packaging/debian/copyright.in ${_data}/copyright @ONLY)
execute_process(COMMAND date -u -R -d "${GLOWDOCK_RELEASE_DATE}"
                OUTPUT_VARIABLE GLOWDOCK_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(packaging/debian/changelog.in ${_data}/changelog @ONLY)
add_custom_command(OUTPUT ${_data}/changelog.gz
  COMMAND sh -c "'${GZIP}' -9nc '${_data}/changelog' > '${_data}/changelog.gz'"
  DEPENDS ${_data}/changelog VERBATIM)
add_custom_target(glowdock_changelog ALL DEPENDS ${_data}/changelog.gz)
install(FILES LICENSE README.md docs/PRIVACY.md docs/THIRD-PARTY.md ${_data}/copyright ${_data}/changelog.gz
        DESTINATION ${_docdir})
