#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) in build-fuzz and runs each for
# SECONDS (default 60) over a copy of its seed corpus in fuzz/corpus; fails on a crash.
# Longer runs: scripts/fuzz.sh 3600. Crash inputs are kept as build-fuzz/fuzz/<target>-crash-*.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build-fuzz
# The PNG target measures its coverage inside libspng too when its source can be fetched;
# without it (offline) the system library is linked and only our own code is counted.
spng=$(scripts/spng-source.sh "$build/src") ||
  { spng=; echo "fuzz: libspng source not fetched; the png target counts only our own code" >&2; }
cmake -S . -B "$build" -G Ninja -DGLOWDOCK_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DGLOWDOCK_SPNG_SOURCE="$spng" >/dev/null
targets=(ico png ini theme svg)
# fontconfig keeps its configuration for the life of the process: the theme target and the
# build's own sanitized tools (theme previews, artwork) would report it as a leak.
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
cmake --build "$build" --target "${targets[@]/%/_fuzz}" -j2
# Per input: a theme must draw within the budget a battery change gets (a slow or greedy
# document counts as a finding, as a crash does); the sanitizers make every input slower
# and larger than in the program, hence the margin over the 3 s and 256 MB it is held to.
declare -A timeout=([ico]=10 [png]=10 [ini]=10 [theme]=5 [svg]=10)
declare -A rss_mb=([ico]=2048 [png]=2048 [ini]=2048 [theme]=768 [svg]=2048)
status=0
for target in "${targets[@]}"; do
  work=$(mktemp -d)
  cp fuzz/corpus/"$target"/* "$work"/
  echo "fuzzing $target for ${seconds}s"
  if ! "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout="${timeout[$target]}" \
      -rss_limit_mb="${rss_mb[$target]}" -malloc_limit_mb="${rss_mb[$target]}" -print_final_stats=1 \
      -artifact_prefix="$build/fuzz/${target}-" "$work" 2>"$build/fuzz/${target}.log"; then
    tail -n 60 "$build/fuzz/${target}.log" >&2
    echo "fuzzing $target found a crash, a slow input or one using too much memory; see $build/fuzz/${target}-*" >&2
    status=1
  else
    # Executions, peak memory and the edges covered at the end.
    grep -E "^stat::(number_of_executed_units|peak_rss_mb)" "$build/fuzz/${target}.log" || true
    grep -E "^#[0-9]+[[:space:]]+DONE" "$build/fuzz/${target}.log" | sed -E 's/.*(cov: [0-9]+).*/\1 edges/' || true
  fi
  rm -rf "$work"
done
exit $status
