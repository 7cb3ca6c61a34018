#!/usr/bin/env bash
# The solution recorder used as an author uses it: the game in a window of its own X server with
# --level SLOT --record-solution, each stored solution path of SCENE dragged by a real pointer
# (xdotool: press on the thrower, move through the path's points, release), after a first throw
# that wins nothing. Until the win the scene file (in a copy of the content) stays as it was; then
# it is written once and holds the paths the pointer drew, each thrower's last, for the same
# throwers in the same order, and that recording wins again, started at the level and reached
# through every level before it. Skipped (77) without Xvfb and xdotool.
#   check_recorder_window.sh DARTLINE SLOT SCENE
set -euo pipefail
DARTLINE="$1"
SLOT="$2"
SCENE="$3"
for tool in Xvfb xdotool; do command -v "$tool" > /dev/null || { echo "needs $tool"; exit 77; }; done
SOURCE="$(dirname "$(cd "$(dirname "$0")" && pwd)")"
WORK="$(mktemp -d)"
XPID=""
GPID=""
cleanup() {
  if [ -n "$GPID" ]; then kill "$GPID" 2> /dev/null || true; fi
  if [ -n "$XPID" ]; then kill "$XPID" 2> /dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT
cp -r "$SOURCE/content" "$WORK/content"
export DARTLINE_CONTENT="$WORK/content"
cp "$WORK/content/scenes/$SCENE.json" "$WORK/before.json"

Xvfb -displayfd 3 -screen 0 1080x1920x24 -nolisten tcp 3> "$WORK/display" 2> /dev/null &
XPID=$!
for _ in $(seq 100); do grep -q . "$WORK/display" 2> /dev/null && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$WORK/display")"

# The stored paths as window pixels, through the main camera (fitted as the game fits it).
python3 - "$WORK/content" "$SCENE" 1080 1920 > "$WORK/paths.txt" <<'PY'
import json, math, sys
content, scene, W, H = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
main = json.load(open(f"{content}/scenes/Main.json"))
cam = [o for o in main["objects"] if o.get("name") == "Main Camera"][0]
eye, pitch = cam["position"], math.radians(cam["rotation"][0])
fov = [c for c in cam["components"] if c["type"] == "Camera"][0]["fieldOfView"]
t = math.tan(math.radians(fov) / 2)
DESIGN = 0.56097174  # a screen narrower than the design ratio shows a taller view
if W / H < DESIGN:
    t *= DESIGN / (W / H)
fwd, up = (0, -math.sin(pitch), math.cos(pitch)), (0, math.cos(pitch), math.sin(pitch))
def px(p):
    d = [p[i] - eye[i] for i in range(3)]
    z, y = sum(d[i] * fwd[i] for i in range(3)), sum(d[i] * up[i] for i in range(3))
    return round(W / 2 + d[0] / z / t * H / 2), round(H / 2 - y / z / t * H / 2)
root = json.load(open(f"{content}/scenes/{scene}.json"))["objects"][0]
throws = [c for c in root["components"] if c["type"] == "LevelSolution"][0]["m_throws"]
# First a short throw of the first thrower that wins nothing, towards the side wall: the
# recording must keep only that thrower's later path.
first = throws[0]["press"]
side = -1 if first[0] < 0 else 1
miss = [first, [first[0] + side * 1.2, 0, first[2] + 1.5], [first[0] + side * 2.0, 0, first[2] + 2.5]]
print("miss " + " ".join("%d,%d" % px(p) for p in miss))
for th in throws:
    print("throw " + " ".join("%d,%d" % px(p) for p in [th["press"]] + th["path"]))
PY

"$DARTLINE" --window 1080x1920 --level "$SLOT" --record-solution --data-dir "$WORK/data" > "$WORK/out.txt" 2> "$WORK/err.txt" &
GPID=$!
WIN=$(timeout 30 xdotool search --sync --onlyvisible --pid "$GPID" | head -1)
# The level is up a moment after the first frame.
for _ in $(seq 300); do grep -q "first frame shown" "$WORK/err.txt" && break; sleep 0.1; done
sleep 2
while read -r kind press rest; do
  x=${press%,*}; y=${press#*,}
  xdotool mousemove --window "$WIN" "$x" "$y"; sleep 0.2; xdotool mousedown 1; sleep 0.2
  for point in $rest; do
    nx=${point%,*}; ny=${point#*,}
    for step in 1 2 3 4; do
      xdotool mousemove --window "$WIN" $((x + (nx - x) * step / 4)) $((y + (ny - y) * step / 4)); sleep 0.03
    done
    sleep 0.15 # a frame sees every corner, however slow the machine
    x=$nx; y=$ny
  done
  xdotool mouseup 1
  sleep 4 # every dart flies its path again
  if [ "$kind" = miss ] && { grep -q "recorder:" "$WORK/err.txt" || ! cmp -s "$WORK/before.json" "$WORK/content/scenes/$SCENE.json"; }; then
    echo "a throw that won nothing wrote the scene file"; exit 1
  fi
done < "$WORK/paths.txt"
for _ in $(seq 100); do grep -q "recorder: the solution of $SCENE" "$WORK/err.txt" && break; sleep 0.1; done
kill -TERM "$GPID"; wait "$GPID" || true; GPID=""
written=$(grep -c "recorder: the solution of $SCENE" "$WORK/err.txt" || true)
if [ "$written" -gt 1 ]; then echo "the scene file was written $written times for one win"; exit 1; fi
grep -q "recorder: the solution of $SCENE" "$WORK/err.txt" || { echo "nothing was recorded"; cat "$WORK/out.txt"; grep -v "^analytics" "$WORK/err.txt" | tail; exit 1; }

python3 - "$WORK/before.json" "$WORK/content/scenes/$SCENE.json" <<'PY'
import json, sys
def throws(path):
    root = json.load(open(path))["objects"][0]
    return [c for c in root["components"] if c.get("type") == "LevelSolution"][0]["m_throws"]
old, new = throws(sys.argv[1]), throws(sys.argv[2])
assert [t["player"] for t in new] == [t["player"] for t in old], "the throwers or their order changed"
for a, b in zip(old, new):
    assert a["press"] == b["press"], f"the press moved: {a['press']} -> {b['press']}"
    assert len(b["path"]) > len(a["path"]), "the path holds fewer points than the pointer passed"
    # Drawn by hand through the same points: the recording ends where the stored path ends and
    # never strays far from it (a path at the wrong scale or place would).
    end = lambda t: t["path"][-1]
    assert abs(end(a)[0] - end(b)[0]) < 0.3 and abs(end(a)[2] - end(b)[2]) < 0.3, f"ends at {end(b)}, not {end(a)}"
    line = [a["press"]] + a["path"]
    def off(p):
        best = 1e9
        for q, r in zip(line, line[1:]):
            dx, dz = r[0] - q[0], r[2] - q[2]
            k = max(0, min(1, ((p[0] - q[0]) * dx + (p[2] - q[2]) * dz) / ((dx * dx + dz * dz) or 1)))
            best = min(best, ((p[0] - q[0] - k * dx) ** 2 + (p[2] - q[2] - k * dz) ** 2) ** 0.5)
        return best
    worst = max(b["path"], key=off)
    assert off(worst) < 0.5, f"recorded point {worst} is {off(worst):.2f} off the stored path"
PY
for how in "--level $SLOT --autoplay 1" "--autoplay $((SLOT + 1))"; do
  # shellcheck disable=SC2086
  "$DARTLINE" --headless $how --data-dir "$(mktemp -d -p "$WORK")" > "$WORK/replay.txt" 2> /dev/null || true
  tail -1 "$WORK/replay.txt" | grep -q "$SCENE  won" || { echo "the recording does not win ($how)"; tail -3 "$WORK/replay.txt"; exit 1; }
done
echo "recorder: $SCENE drawn by hand in a window, recorded, and won again with the recording"
