#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan and
# runs the unit and end-to-end tests under them. Leaks are checked; only the caches that
# fontconfig, Pango, cairo and GLib keep for the life of the process are suppressed
# (tests/lsan.supp). Any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-asan
# -O1: a sanitized build spends most of its time compiling; the tests need no more.
cmake -S . -B "$build" -G Ninja -DGLOWDOCK_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 \
  -DCMAKE_C_FLAGS=-O1 >/dev/null
# Set before the build too: it runs sanitized tools (theme previews, artwork).
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
cmake --build "$build"
# The end-to-end tests allow a sanitized program more time and memory.
export GLOWDOCK_SANITIZED=1
ctest --test-dir "$build" --output-on-failure -j2 --timeout 900
