# `cpack -G DEB` in the build folder: a Debian package of everything `cmake --install` puts
# in place, under /usr, with stripped programs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glowdock)
set(CPACK_PACKAGE_VENDOR "The Glowdock authors")
set(CPACK_PACKAGE_CONTACT ${GLOWDOCK_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "battery charge and lock keys as tray icons")
set(CPACK_PACKAGE_DESCRIPTION
    "Glowdock lives in the system tray of an X11 desktop. It draws the\n"
    "battery charge as a number or a bar into a tray icon, tells the\n"
    "remaining time or the charging state in the tooltip and warns once\n"
    "when the charge falls to a chosen level. It also shows Caps Lock,\n"
    "Num Lock and Scroll Lock as tray icons. The icons come from SVG\n"
    "themes and follow the panel's light or dark mode, the accent colour\n"
    "and the screen's pixel density.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_HOMEPAGE_URL ${GLOWDOCK_WEB_URL})
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The symbol glyphs and the narrow digits of the battery icon look right only with these
# fonts, and the settings window was laid out for Carlito's widths; the low-battery
# warning needs a notification daemon; UPower gives better battery figures than sysfs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-materialdesignicons-webfont, fonts-urw-base35, fonts-crosextra-carlito, dunst | notification-daemon")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "upower")
include(CPack)
