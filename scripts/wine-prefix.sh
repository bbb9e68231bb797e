#!/usr/bin/env bash
# wine-prefix.sh PREFIX
# Makes the 64-bit Wine prefix the Windows tests run in (once; a finished prefix is kept):
# Tahoma from fonts-wine for DirectWrite's fallback, "Segoe UI" drawn with DejaVu Sans,
# and no debugger on a crash. Leaves no Wine process behind.
set -euo pipefail
prefix=$(realpath -m "${1:?usage: wine-prefix.sh PREFIX}")
export WINEPREFIX=$prefix
. "$(dirname "$0")/wine-env.sh"
stamp="$prefix/.glowdock-prefix"
[[ -f "$stamp" ]] && exit 0
mkdir -p "$prefix"
"$wine" wineboot -i >"$prefix/../wineboot.log" 2>&1 || { cat "$prefix/../wineboot.log" >&2; exit 1; }
fonts="$prefix/drive_c/windows/Fonts"
mkdir -p "$fonts"
cp /usr/share/wine/fonts/tahoma*.ttf "$fonts/"
reg="$prefix/drive_c/glowdock-prefix.reg"
cat >"$reg" <<'REG'
Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\Fonts]
"Tahoma (TrueType)"="tahoma.ttf"
"Tahoma Bold (TrueType)"="tahomabd.ttf"

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Segoe UI"="DejaVu Sans"

[HKEY_CURRENT_USER\Software\Wine\DllOverrides]
"winedbg.exe"=""
REG
"$wine" regedit /S 'C:\glowdock-prefix.reg'
"$wineserver" -w
rm -f "$reg"
touch "$stamp"
