#!/usr/bin/env bash
# Every level from the sixth on asks for more than aiming: the bot throws each thrower straight
# up the arena (in the solution's order) and the level must not be won.
#   check_straight.sh DARTLINE [FIRST_SLOT]
set -euo pipefail
DARTLINE="$1"
FIRST="${2:-5}"
SOURCE="$(dirname "$(cd "$(dirname "$0")" && pwd)")"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mapfile -t ORDER < <(sed -n '/SimpleLevels{/,/};/p' "$SOURCE/level/Chunks.h" | grep -o '"B[0-9]*"' | tr -d '"')
failed=0
checked=0
for ((slot = FIRST; slot < ${#ORDER[@]}; slot++)); do
  name="${ORDER[$slot]}"
  [ -f "$SOURCE/content/scenes/$name.json" ] || break
  line=$("$DARTLINE" --headless --straight --level "$slot" --autoplay 1 --data-dir "$WORK/d$slot" 2>/dev/null | grep "^Level" || true)
  checked=$((checked + 1))
  if [ -z "$line" ] || ! printf '%s' "$line" | grep -q "$name"; then echo "slot $slot: no result for $name: $line"; failed=1; continue; fi
  if printf '%s' "$line" | grep -q " won "; then echo "slot $slot ($name) is won by straight throws: $line"; failed=1; fi
done
if [ "$failed" -ne 0 ]; then exit 1; fi
echo "straight throws win none of the $checked levels from slot $FIRST on"
