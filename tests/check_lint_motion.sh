#!/usr/bin/env bash
# The level linter watches moving pieces over the time a level is played, not only where they
# start. Each case stands in for a shipped scene (B21) in a copy of the content and is clean where
# it starts: a walker that slides out of view, one that stops in front of a crate for 3 s (both
# must fail, naming that piece and when), and one that stops there for 0.6 s (a pass by: clean).
#   check_lint_motion.sh LEVEL_LINT
set -euo pipefail
LINT="$1"
SOURCE="$(dirname "$(cd "$(dirname "$0")" && pwd)")"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
cp -r "$SOURCE/content" "$WORK/content"
export DARTLINE_CONTENT="$WORK/content"

write() {
  python3 - "$SOURCE/tools" "$1" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from level_blocks import Level, slide, sequence
case = sys.argv[2]
L = Level("B21")
L.player("Green", 0)
L.crate("Blue", 0, 8)
if case == "leaves":
    L.enemy("Green", 0, 5, mover=slide((0, 0, 5), (9, 0, 5), 1.5))
else:
    stop = {"parks": 3.0, "passes": 0.6}[case]
    L.enemy("Green", -3, 7, mover=sequence([("move", (-3, 0, 7), (0, 0, 7), 0.5), ("wait", stop),
                                            ("move", (0, 0, 7), (-3, 0, 7), 0.5), ("wait", 1.0)]))
L.throw("Green", [(0, -2), (0, 8)])
L.write()
PY
}

# case | linter exit | a line the output must hold | problems expected
fail=0
while IFS='|' read -r case code want count; do
  write "$case"
  set +e
  "$LINT" B21 > "$WORK/out.txt" 2>&1
  got=$?
  set -e
  problems=$(grep -c '^B21 ' "$WORK/out.txt" || true)
  if [ "$got" -ne "$code" ] || ! grep -qE "$want" "$WORK/out.txt" || [ "$problems" -ne "$count" ]; then
    echo "case $case: expected exit $code, $count problems and /$want/, got exit $got:"; cat "$WORK/out.txt"; fail=1
  fi
done <<'CASES'
leaves|1|enemy Green EnemyGreen is out of view or under the HUD at 9:16 .* at 0\.[0-9]+ s|4
parks|1|crate CrateBlue is hidden behind enemy Green EnemyGreen from the camera from 0\.[0-9]+ s on|1
passes|0|0 with problems|0
CASES
exit $fail
