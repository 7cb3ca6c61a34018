#!/usr/bin/env bash
# How forgiving the first levels are: the bot draws every stored solution path of each of the
# first slots shifted over the ground by a finger's width (0.3 world units, about 28-30 px on a
# 1080x1920 screen where the throwers and enemies stand) to each side on x and on z, and the
# table says which shifts still win.
# Exits non-zero when any shift of any of those slots loses.
#   forgiving_levels.sh DARTLINE [LAST_SLOT] [SHIFT] [WIDTHxHEIGHT]
set -euo pipefail
DARTLINE="$1"
LAST="${2:-10}"
SHIFT="${3:-0.3}"
WINDOW="${4:-}"
HERE="$(cd "$(dirname "$0")" && pwd)"
SOURCE="$(dirname "$HERE")"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mapfile -t ORDER < <(sed -n '/SimpleLevels{/,/};/p' "$SOURCE/level/Chunks.h" | grep -o '"B[0-9]*"' | tr -d '"')
OFFSETS=("0,0" "-$SHIFT,0" "$SHIFT,0" "0,-$SHIFT" "0,$SHIFT")
window=()
if [ -n "$WINDOW" ]; then window=(--window "$WINDOW"); fi
printf '%-5s %-5s' slot scene
for o in "${OFFSETS[@]}"; do printf ' %-10s' "$o"; done
printf '\n'
lost=0
for slot in $(seq 0 "$LAST"); do
  printf '%-5s %-5s' "$slot" "${ORDER[$slot]}"
  for o in "${OFFSETS[@]}"; do
    dir="$WORK/$slot-$o"; mkdir -p "$dir"
    line="$("$DARTLINE" --headless --autoplay 1 --level "$slot" --offset "$o" --data-dir "$dir" "${window[@]}" 2>&1 | grep -E '^Level [0-9]+ ' || true)"
    if [[ "$line" == *" ${ORDER[$slot]} "*" won "* ]]; then printf ' %-10s' won
    else printf ' %-10s' LOST; lost=$((lost + 1)); fi
  done
  printf '\n'
done
echo "$lost lost of $(( (LAST + 1) * ${#OFFSETS[@]} )) (shift $SHIFT)"
[ "$lost" -eq 0 ]
