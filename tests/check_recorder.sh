#!/usr/bin/env bash
# The solution recorder: a level played with --record-solution (here by the bot, through the same
# finger input a player gives) gets the drawn paths as its LevelSolution when it is won, and that
# recorded solution wins the level again. Works on a copy of the content.
#   check_recorder.sh DARTLINE SLOT SCENE
set -euo pipefail
DARTLINE="$1"
SLOT="$2"
SCENE="$3"
SOURCE="$(dirname "$(cd "$(dirname "$0")" && pwd)")"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
cp -r "$SOURCE/content" "$WORK/content"
export DARTLINE_CONTENT="$WORK/content"
before=$(sha1sum < "$WORK/content/scenes/$SCENE.json")
DARTLINE_CONTENT="$WORK/content" "$DARTLINE" --headless --level "$SLOT" --autoplay 1 --record-solution --data-dir "$WORK/d1" > "$WORK/out1.txt" 2> "$WORK/err1.txt"
grep -q "$SCENE  won" "$WORK/out1.txt" || { echo "the recorded play was not won"; cat "$WORK/out1.txt"; exit 1; }
grep -q "recorder: the solution of $SCENE" "$WORK/err1.txt" || { echo "nothing was recorded"; grep -v "^analytics" "$WORK/err1.txt" | tail; exit 1; }
after=$(sha1sum < "$WORK/content/scenes/$SCENE.json")
if [ "$before" = "$after" ]; then echo "the scene file did not change"; exit 1; fi
# The recorded paths are the points the finger fixed, not the bot's own list.
python3 - "$SOURCE/content/scenes/$SCENE.json" "$WORK/content/scenes/$SCENE.json" <<'PY'
import json, sys
def throws(path):
    root = json.load(open(path))["objects"][0]
    return [c for c in root["components"] if c.get("type") == "LevelSolution"][0]["m_throws"]
old, new = throws(sys.argv[1]), throws(sys.argv[2])
assert [t["player"] for t in new] == [t["player"] for t in old], "the throwers or their order changed"
assert any(len(a["path"]) != len(b["path"]) for a, b in zip(old, new)), "the paths were copied, not recorded"
PY
DARTLINE_CONTENT="$WORK/content" "$DARTLINE" --headless --level "$SLOT" --autoplay 1 --data-dir "$WORK/d2" > "$WORK/out2.txt" 2>/dev/null || true
grep -q "$SCENE  won" "$WORK/out2.txt" || { echo "the recorded solution does not win"; cat "$WORK/out2.txt"; exit 1; }
echo "recorder: $SCENE recorded and won again with the recorded paths"
