# Sourced: the environment every Wine command of the build uses. WINEPREFIX must be set.
# Debian names Wine's commands wine-stable and wineserver-stable.
wine=$(command -v wine || command -v wine-stable || true)
wineserver=$(command -v wineserver || command -v wineserver-stable || true)
if [[ -z "$wine" || -z "$wineserver" ]]; then
  echo "Wine is not installed (scripts/deps.sh windows)" >&2
  return 1
fi
export WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installers, and a crash ends the process instead of waiting in winedbg.
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
