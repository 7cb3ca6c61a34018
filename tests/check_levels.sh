#!/usr/bin/env bash
# The level checker: the bot plays the shipped levels twice, each time on a fresh data folder.
# Every level must be won, both runs must print the same lines, and the level counter must be
# saved. With "all" (the default) every one of the 61 scenes of the play order must exist; it plays
# them and goes on through the loop that follows the last slot (levels 62 to 76), and checks that
# levels 1 to 61 name 61 different scenes and that the loop plays the last ten in order. With a
# number N it plays the first N levels.
#   check_levels.sh DARTLINE [all|N] [WIDTHxHEIGHT]
set -euo pipefail
DARTLINE="$1"
WANT="${2:-all}"
WINDOW="${3:-}"
HERE="$(cd "$(dirname "$0")" && pwd)"
SOURCE="$(dirname "$HERE")"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# The play order, as the scenario tables list it.
mapfile -t ORDER < <(sed -n '/SimpleLevels{/,/};/p' "$SOURCE/level/Chunks.h" | grep -o '"B[0-9]*"' | tr -d '"')
if [ "${#ORDER[@]}" -ne 61 ]; then echo "the play order lists ${#ORDER[@]} scenes, not 61"; exit 1; fi
present=0
for name in "${ORDER[@]}"; do
  if [ -f "$SOURCE/content/scenes/$name.json" ]; then present=$((present + 1)); else break; fi
done
missing=()
for name in "${ORDER[@]:$present}"; do
  if [ -f "$SOURCE/content/scenes/$name.json" ]; then
    echo "scene $name exists but an earlier slot's scene is missing: the order has a hole"; exit 1
  fi
  missing+=("$name")
done
if [ "$WANT" = "all" ]; then
  # Every scene of the play order ships: a missing one is a failure, not a fallback.
  if [ "$present" -lt 61 ]; then echo "scenes of the play order are missing: ${missing[*]}"; exit 1; fi
  LEVELS=76
else
  LEVELS="$WANT"
  if [ "$LEVELS" -gt "$present" ] && [ "$present" -lt 61 ]; then
    echo "asked for $LEVELS levels, but only the first $present scenes of the play order exist (missing: ${missing[*]})"; exit 1
  fi
fi

EXTRA=()
if [ -n "$WINDOW" ]; then EXTRA+=(--window "$WINDOW"); fi
for run in 1 2; do
  if ! "$DARTLINE" --headless "${EXTRA[@]}" --autoplay "$LEVELS" --data-dir "$WORK/data$run" > "$WORK/out$run.txt" 2> "$WORK/err$run.txt"; then
    echo "run $run: dartline exited non-zero"; cat "$WORK/out$run.txt"; grep -v "^analytics" "$WORK/err$run.txt" | tail -20; exit 1
  fi
done
cat "$WORK/out1.txt"
won=$(grep -c " won " "$WORK/out1.txt" || true)
if [ "$won" -ne "$LEVELS" ]; then echo "expected $LEVELS won levels, saw $won"; exit 1; fi
if ! diff "$WORK/out1.txt" "$WORK/out2.txt"; then echo "the two runs differ"; exit 1; fi

# Each level N of the first 61 plays slot N - 1's own scene; past them the loop of the last ten.
mapfile -t SCENES < <(awk '{print $3}' "$WORK/out1.txt")
for ((i = 0; i < LEVELS; i++)); do
  if [ "$i" -lt 61 ]; then slot=$i; else slot=$((51 + (i - 61) % 10)); fi
  if [ "$slot" -lt "$present" ] && [ "${SCENES[$i]}" != "${ORDER[$slot]}" ]; then
    echo "level $((i + 1)) played ${SCENES[$i]}, not ${ORDER[$slot]}"; exit 1
  fi
done
if [ "$LEVELS" -ge 61 ]; then
  distinct=$(printf '%s\n' "${SCENES[@]:0:61}" | sort -u | wc -l)
  if [ "$distinct" -ne 61 ]; then echo "levels 1 to 61 name $distinct different scenes, not 61"; exit 1; fi
fi

record=$(sqlite3 "$WORK/data1/prefs.db" "select value from prefs where key = 'BUCKET_GAMEPLAYSUBMODULE'")
data=$(printf '%s' "$record" | sed -n 's/.*"data":"\([^"]*\)".*/\1/p')
table=$(printf '%s' "$data" | base64 -d | gunzip)
echo "saved: $table"
if ! printf '%s' "$table" | grep -q "\"progress_manager_level\":$LEVELS\b"; then
  echo "the saved level counter is not $LEVELS"; exit 1
fi
if [ "${#missing[@]}" -gt 0 ]; then echo "not yet in the build: ${missing[*]}"; fi
echo "level checker: $LEVELS levels won, runs identical"
