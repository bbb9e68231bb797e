#!/usr/bin/env bash
# glowdock-theme export of the theme documents that once took seconds and gigabytes to draw
# (a fine dash over a long line, doubled <use> levels, filtered rects, a path of 95 000
# segments, the same dashed): each must complete or refuse within 3 s of CPU time and
# 256 MB resident. CPU time and peak memory of the process, not the wall clock, so the
# figures hold on a busy machine. Prints one line per document; exit status 1 if any passes.
set -euo pipefail
src=${GLOWDOCK_SOURCE:-$(cd "$(dirname "$0")/.." && pwd)}
tool=${GLOWDOCK_BUILD:-$src/build}/glowdock-theme
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
svg() { printf '<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">%s</svg>' "$1"; }
theme() { mkdir -p "$work/Battery/$1" && cat >"$work/Battery/$1/normal.svg"; }

svg '<line x1="0" y1="8" x2="1000000" y2="8" stroke="#ffffff" stroke-dasharray="0.01"/>' | theme dash
mkdir -p "$work"/Battery/{uses,filters,segments,segments-dashed}
python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
head = '<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">'
def write(name, body):
    with open(f"{work}/Battery/{name}/normal.svg", "w") as f:
        f.write(head + body + "</svg>")
uses = '<defs><g id="a0"><rect width="1" height="1" fill="#ffffff"/></g>'
for i in range(1, 19):
    uses += f'<g id="a{i}"><use href="#a{i-1}"/><use href="#a{i-1}" x="0.5"/></g>'
write("uses", uses + '</defs><use href="#a18"/>')
write("filters", '<defs><filter id="f"><feTurbulence baseFrequency="0.9" numOctaves="10"/>'
      '<feGaussianBlur stdDeviation="4"/></filter></defs>'
      + '<rect width="16" height="16" fill="#ffffff" filter="url(#f)"/>' * 1990)
d = "M0 0" + "".join(" L%d %d" % ((i * 7) % 16, (i * 11) % 16) for i in range(95000))
write("segments", f'<path d="{d}" stroke="#ffffff" fill="none"/>')
write("segments-dashed", f'<path d="{d}" stroke="#ffffff" fill="none" stroke-dasharray="0.01"/>')
PY
status=0
for t in dash uses filters segments segments-dashed; do
  # A hard stop well past the limit, so that a regression ends the run instead of hanging it.
  /usr/bin/time -f '%U %S %M' -o "$work/time" bash -c 'ulimit -t 20; exec "$@"' _ \
    "$tool" export "$work/Battery/$t" "$work/$t.ico" --dpi 96 --percent 87 >"$work/out" 2>&1 || true
  read -r user sys rss_kb < <(tail -n 1 "$work/time")
  cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')
  result="$(grep -o 'too costly to draw: [^;)]*' "$work/out" | head -1 || true)"
  [[ -n $result ]] || result=$([[ -s $work/$t.ico ]] && echo "drawn" || echo "no icon")
  printf '%-16s %5s s CPU %7d kB  %s\n' "$t" "$cpu" "$rss_kb" "$result"
  if awk -v c="$cpu" 'BEGIN { exit !(c > 3) }' || ((rss_kb > 256 * 1024)); then status=1; fi
done
exit $status
