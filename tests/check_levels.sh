#!/usr/bin/env bash
# The level checker: the bot plays the first levels twice on fresh data folders. Every level
# must be won, both runs must print the same lines, and the level counter must be saved.
# A third argument WIDTHxHEIGHT plays on a screen of that shape.
set -euo pipefail
DARTLINE="$1"
LEVELS="${2:-5}"
SHAPE=()
if [ -n "${3:-}" ]; then SHAPE=(--window "$3"); fi
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

for run in 1 2; do
  if ! "$DARTLINE" --headless "${SHAPE[@]}" --autoplay "$LEVELS" --data-dir "$WORK/data$run" > "$WORK/out$run.txt" 2> "$WORK/err$run.txt"; then
    echo "run $run: dartline exited non-zero"; cat "$WORK/out$run.txt" "$WORK/err$run.txt"; exit 1
  fi
done
cat "$WORK/out1.txt"
won=$(grep -c " won " "$WORK/out1.txt" || true)
if [ "$won" -ne "$LEVELS" ]; then echo "expected $LEVELS won levels, saw $won"; exit 1; fi
if ! diff "$WORK/out1.txt" "$WORK/out2.txt"; then echo "the two runs differ"; exit 1; fi

record=$(sqlite3 "$WORK/data1/prefs.db" "select value from prefs where key = 'BUCKET_GAMEPLAYSUBMODULE'")
data=$(printf '%s' "$record" | sed -n 's/.*"data":"\([^"]*\)".*/\1/p')
table=$(printf '%s' "$data" | base64 -d | gunzip)
echo "saved: $table"
if ! printf '%s' "$table" | grep -q "\"progress_manager_level\":$LEVELS\b"; then
  echo "the saved level counter is not $LEVELS"; exit 1
fi
echo "level checker: $LEVELS levels won, runs identical"
