#!/usr/bin/env bash
# Installs what the tests need, builds, and runs every test (unit, end-to-end, the Windows
# build's tests under Wine, short fuzzing), then the unit and end-to-end tests again under
# AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build test
scripts/build.sh
ctest --test-dir build --output-on-failure -j2 --timeout 600
# The built-in SVG renderer against the system's on a fixed sample of outside icons. The
# whole corpus (68,101 icons) matches at 99.9%; the sample fails below 97%, which a broken
# paint, path or transform rule would cross by far, and a font or library update would not.
scripts/svg-corpus.sh --sample 300 --min-match 97 --out build/svg-corpus
# The Windows build, cross-compiled, its tests under Wine.
scripts/build-windows.sh
tests/windows/run.sh build-windows
if [[ -x scripts/fuzz.sh ]]; then
  scripts/fuzz.sh 60
fi
scripts/sanitize.sh
