#!/usr/bin/env bash
# Runs every fuzzer on a copy of its seed corpus (fuzz/corpus/NAME) for a fixed number of inputs
# each (FUZZ_RUNS=0: for SECONDS seconds each).
#   fuzz/run.sh [BUILD_DIR [SECONDS]]     (default build-sanitize, 30)
# Build them first: CC=clang CXX=clang++ BUILD_DIR=build-sanitize SANITIZE=address,undefined FUZZ=1 scripts/build
# A crash stops the run; its input is kept as BUILD_DIR/fuzz/crash-NAME-* to replay with
# BUILD_DIR/fuzz/fuzz_NAME FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${1:-build-sanitize}"
SECONDS_EACH="${2:-30}"
# Each fuzzer runs in its own process at the same time as the others (they use one core each).
run_one() {
  local name="$1" corpus="fuzz/corpus/$1/" target="$BUILD/fuzz/fuzz_$1" work runs usual cap limit
  work=$(mktemp -d)
  cp "$corpus"* "$work/"
  # A fixed seed and a fixed number of inputs: the same build tries the same inputs on every run,
  # so CI does not pass or fail by the luck of the draw. The counts take about `usual` seconds
  # on one loaded core here; three times that (or SECONDS) is only a cap for slow machines. The
  # font reader gets the longest run: its inputs reach the most code we did not write.
  # FUZZ_RUNS=0 (no count), a longer time or another FUZZ_SEED searches further.
  case "$name" in
    font) runs=100000 usual=110 ;;
    scene) runs=60000 usual=30 ;;
    *) runs=1000000 usual=30 ;;
  esac
  runs="${FUZZ_RUNS:-$runs}"
  limit=(-max_total_time="$SECONDS_EACH")
  cap=$(( (usual > SECONDS_EACH ? usual : SECONDS_EACH) * 3 ))
  if [ "$runs" != 0 ]; then limit=(-runs="$runs" -max_total_time="$cap"); fi
  local status=0
  "$target" -seed="${FUZZ_SEED:-1}" "${limit[@]}" -timeout=20 -rss_limit_mb=3072 -print_final_stats=1 \
    -artifact_prefix="$BUILD/fuzz/crash-$name-" "$work" 2> "$BUILD/fuzz/$name.log" || status=$?
  rm -rf "$work"
  return "$status"
}

names=()
pids=()
for corpus in fuzz/corpus/*/; do
  name=$(basename "$corpus")
  if [ ! -x "$BUILD/fuzz/fuzz_$name" ]; then echo "fuzz: $BUILD/fuzz/fuzz_$name is not built"; exit 1; fi
  run_one "$name" &
  names+=("$name")
  pids+=($!)
done
failed=0
for i in "${!names[@]}"; do
  name=${names[$i]}
  if wait "${pids[$i]}"; then
    echo "fuzz: $name"
    grep -E "stat::number_of_executed_units|cov:" "$BUILD/fuzz/$name.log" | tail -2
  else
    tail -60 "$BUILD/fuzz/$name.log"
    echo "fuzz: $name failed; the input is in $BUILD/fuzz/crash-$name-*"
    failed=1
  fi
done
exit "$failed"
