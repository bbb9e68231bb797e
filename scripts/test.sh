#!/usr/bin/env bash
# Installs what the tests need, builds, and runs every test (unit, end-to-end, short fuzzing).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build test
scripts/build.sh
ctest --test-dir build --output-on-failure -j2 --timeout 600
if [[ -x scripts/fuzz.sh ]]; then
  scripts/fuzz.sh 60
fi
