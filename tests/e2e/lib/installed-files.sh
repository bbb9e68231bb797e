# The files an installation holds, relative to its prefix, one per line: the programs,
# the shipped themes as the build made them, and what desktops and Debian tools read.
# installed_files BUILD_DIR APP_ID
installed_files() {
  (cd "$1" && find Themes -type f | sed 's|^|share/glowdock/|')
  (cd "$1" && find locale -name glowdock.mo | sed 's|^|share/|')
  printf '%s\n' bin/glowdock bin/glowdock-theme "share/applications/$2.desktop" \
    "share/icons/hicolor/scalable/apps/$2.svg" "share/metainfo/$2.metainfo.xml" \
    share/man/man1/glowdock.1.gz share/man/man1/glowdock-theme.1.gz share/doc/glowdock/LICENSE share/doc/glowdock/README.md \
    share/doc/glowdock/PRIVACY.md share/doc/glowdock/THIRD-PARTY.md share/doc/glowdock/copyright \
    share/doc/glowdock/changelog.gz
}

# build_info BUILD_DIR NAME: a value of the build's generated BuildInfo.h (AppId, Version).
build_info() { sed -n "s/.* $2\[\] = \"\(.*\)\";/\1/p" "$1/generated/BuildInfo.h"; }
