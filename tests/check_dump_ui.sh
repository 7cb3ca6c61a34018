#!/usr/bin/env bash
# --dump-ui: the headless game writes its interface when its frames are done and when SIGTERM
# stops it, with the gear where a tool must press it; a dump that cannot be written fails the run.
#   check_dump_ui.sh DARTLINE
set -euo pipefail
DARTLINE="$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# One reachable gear, 150 pixels square at 48, 140 from the top left of the 1080 x 1920 screen.
check() {
  jq -e '[.[] | select(.path | endswith("/SettingsButton"))]
         | length == 1 and .[0].interactable and .[0].reachable and .[0].takesPresses
           and .[0].rect == {"x": 48, "y": 140, "width": 150, "height": 150}' "$1" > /dev/null ||
    { echo "$1 has no reachable gear at 48,140:"; jq -c '.[] | select(.path | endswith("SettingsButton"))' "$1"; exit 1; }
}

"$DARTLINE" --headless --frames 30 --data-dir "$WORK/a" --dump-ui "$WORK/frames.json" > "$WORK/a.log" 2>&1
check "$WORK/frames.json"

"$DARTLINE" --headless --data-dir "$WORK/b" --dump-ui "$WORK/term.json" > "$WORK/b.log" 2>&1 &
pid=$!
for _ in $(seq 300); do grep -q "START SESSION" "$WORK/b.log" && break; sleep 0.1; done
sleep 0.5
kill -TERM "$pid"
wait "$pid"
check "$WORK/term.json"

if "$DARTLINE" --headless --frames 1 --data-dir "$WORK/c" --dump-ui "$WORK/missing/ui.json" > "$WORK/c.log" 2>&1; then
  echo "a dump that could not be written was reported as a success"; exit 1
fi
grep -q -- "--dump-ui: cannot write" "$WORK/c.log" || { echo "no reason given:"; cat "$WORK/c.log"; exit 1; }
echo "dump-ui: written after --frames and at SIGTERM; an unwritable file fails the run"
