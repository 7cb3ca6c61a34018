#!/usr/bin/env bash
# The executable's command line and exit status: numbers out of range are refused with a message
# (exit 2), a run whose save data cannot be written fails (exit 1), the level counter stops at its
# largest value.
set -uo pipefail
DARTLINE="$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# arguments | expected exit status | text the error output must hold
while IFS='|' read -r args status text; do
  [ -z "$args" ] && continue
  # shellcheck disable=SC2086
  "$DARTLINE" --headless --data-dir "$WORK/refused" $args > "$WORK/out" 2> "$WORK/err"
  got=$?
  if [ "$got" -ne "$status" ]; then fail "$args: exit $got, expected $status"; cat "$WORK/err"; fi
  if ! grep -qF -- "$text" "$WORK/err"; then fail "$args: no \"$text\" in: $(cat "$WORK/err")"; fi
done <<'CASES'
--frames -1|2|--frames expects a whole number from 0 to
--frames 99999999999999999999|2|--frames expects a whole number
--level 4294967296|2|--level expects a whole number from 0 to 2147483647, not "4294967296"
--level -1|2|--level expects a whole number
--seed 99999999999|2|--seed expects a whole number from -2147483648 to 2147483647
--autoplay 2147483648|2|--autoplay expects a whole number
--autoplay 3x|2|--autoplay expects a whole number
--frames|2|--frames needs a value
--safe-area 90|2|--safe-area expects TOP,BOTTOM in pixels
--safe-area 90,-1|2|--safe-area expects TOP,BOTTOM
CASES
if [ -e "$WORK/refused/prefs.db" ]; then fail "a refused command line touched the save data"; fi

# The data folder's database name is taken by a folder: nothing can be saved, so neither run is
# a success, and both say so.
mkdir -p "$WORK/blocked/prefs.db"
for args in "--frames 5" "--autoplay 1"; do
  # shellcheck disable=SC2086
  "$DARTLINE" --headless --data-dir "$WORK/blocked" $args > "$WORK/out" 2> "$WORK/err"
  got=$?
  if [ "$got" -eq 0 ]; then fail "$args with an unwritable store exited 0"; fi
  if ! grep -qF "the save data could not be written" "$WORK/err"; then fail "$args: the lost save is not reported"; fi
done

# The last level index is played and the counter stays there instead of wrapping.
if ! "$DARTLINE" --headless --data-dir "$WORK/last" --level 2147483647 --autoplay 1 > "$WORK/out" 2> "$WORK/err"; then
  fail "--level 2147483647 --autoplay 1 failed"; cat "$WORK/out" "$WORK/err"
fi
grep -q "^Level 2147483648 .* won " "$WORK/out" || fail "the last level is not shown as 2147483648: $(cat "$WORK/out")"
record=$(sqlite3 "$WORK/last/prefs.db" "select value from prefs where key = 'BUCKET_GAMEPLAYSUBMODULE'")
table=$(printf '%s' "$record" | sed -n 's/.*"data":"\([^"]*\)".*/\1/p' | base64 -d | gunzip)
printf '%s' "$table" | grep -q '"progress_manager_level":2147483647\b' || fail "stored counter: $table"

if [ "$failures" -ne 0 ]; then echo "$failures failure(s)"; exit 1; fi
echo "command line: all cases behave"
