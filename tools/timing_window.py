#!/usr/bin/env python3
"""Measures how much timing slack a level's stored solution has.

Every moving piece of the level is shifted in time by the same amount (its pattern starts that
many seconds further along, or earlier), and the bot plays the level with the stored solution
once per shift. A shift of +dt is what a player sees whose darts all arrive dt seconds later than
the solution's (a longer path: at the darts' speed of 50 to 80 units a second, 0.1 s is about 6
units of path). The window is the run of shifts around 0 that still win, one frame apart.

    timing_window.py DARTLINE SCENE... [--range SECONDS] [--direct]

--range: the largest shift tried each way (0.5 s). --direct starts the game at the level
(--level), otherwise the bot plays every level before it first, as a player gets there. Prints
one line per scene: the window around the solution and every run of winning shifts.
Exits 1 if a scene does not win unshifted.
"""
import copy
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
FRAME = 1.0 / 60.0


def play_order():
    text = open(os.path.join(SOURCE, "level", "Chunks.h")).read()
    block = re.search(r"SimpleLevels\{(.*?)\};", text, re.S).group(1)
    return re.findall(r'"(B\d+)"', block)


def shifted(scene, dt):
    """The scene with every movement that plays by itself, and every sequence, moved dt on."""
    scene = copy.deepcopy(scene)

    def walk(obj):
        comps = obj.get("components", [])
        sequence = [c for c in comps if c.get("type") == "Pattern"]
        if sequence:
            steps = [c for c in comps if c.get("type") == "PatternMovement"]
            cycle = sum(float(c.get("m_duration", 0)) for c in steps)
            if cycle > 0:
                p = sequence[0]
                if p.get("m_pingpong"):
                    cycle *= 2
                p["m_timeOffset"] = (float(p.get("m_timeOffset", 0)) + dt) % cycle
        else:
            for c in comps:
                if c.get("type") != "PatternMovement" or not c.get("m_playAtStart"):
                    continue
                d = float(c.get("m_duration", 0))
                if d <= 0:
                    continue
                if c.get("m_pingpong"):
                    # Past the far end a ping-pong runs back: the same as starting reversed.
                    o = (float(c.get("m_timeOffset", 0)) + dt) % (2 * d)
                    if o >= d:
                        o -= d
                        c["m_reversed"] = not c.get("m_reversed", False)
                    c["m_timeOffset"] = o
                else:
                    c["m_timeOffset"] = (float(c.get("m_timeOffset", 0)) + dt) % d
        for child in obj.get("children", []):
            walk(child)

    for o in scene["objects"]:
        walk(o)
    return scene


def wins(dartline, content, slot, scene_name, direct, work):
    data = tempfile.mkdtemp(dir=work)
    env = dict(os.environ, DARTLINE_CONTENT=content)
    args = [dartline, "--headless", "--data-dir", data]
    args += ["--level", str(slot), "--autoplay", "1"] if direct else ["--autoplay", str(slot + 1)]
    out = subprocess.run(args, env=env, capture_output=True, text=True).stdout
    shutil.rmtree(data, ignore_errors=True)
    lines = [l for l in out.splitlines() if l.startswith("Level ")]
    return bool(lines) and lines[-1].split()[2] == scene_name and " won " in lines[-1]


def runs_of(won):
    """The runs of consecutive winning shifts, as (first, last) frame pairs."""
    out = []
    for k in sorted(won):
        if not won[k]:
            continue
        if out and out[-1][1] == k - 1:
            out[-1][1] = k
        else:
            out.append([k, k])
    return out


def measure(dartline, name, slot, reach, direct, work):
    """Whether each shift (in frames, -reach..reach) wins, four plays at a time."""
    original = json.load(open(os.path.join(SOURCE, "content", "scenes", name + ".json")))
    frames = int(round(reach / FRAME))

    def one(k):
        content = os.path.join(work, f"content{k}")
        shutil.copytree(os.path.join(SOURCE, "content"), content)
        with open(os.path.join(content, "scenes", name + ".json"), "w") as f:
            json.dump(shifted(original, k * FRAME), f)
        result = wins(dartline, content, slot, name, direct, work)
        shutil.rmtree(content, ignore_errors=True)
        return k, result

    with ThreadPoolExecutor(max_workers=4) as pool:
        return dict(pool.map(one, range(-frames, frames + 1)))


def main(argv):
    direct = "--direct" in argv
    argv = [a for a in argv if a != "--direct"]
    reach = 0.5
    if "--range" in argv:
        i = argv.index("--range")
        reach = float(argv[i + 1])
        del argv[i:i + 2]
    if len(argv) < 2:
        print(__doc__)
        return 2
    dartline, names = os.path.abspath(argv[0]), argv[1:]
    order = play_order()
    work = tempfile.mkdtemp()
    bad = 0
    try:
        for name in names:
            slot = order.index(name)
            won = measure(dartline, name, slot, reach, direct, work)
            runs = runs_of(won)
            text = ", ".join(f"{a * FRAME:+.3f}..{b * FRAME:+.3f} s" for a, b in runs) or "none"
            at_zero = [r for r in runs if r[0] <= 0 <= r[1]]
            if at_zero:
                a, b = at_zero[0]
                head = f"a window of {(b - a + 1) * FRAME:.3f} s ({b - a + 1} frames) around the solution"
            else:
                head = "the stored solution does not win unshifted"
                bad += 1
            print(f"{name} (slot {slot}): {head}; winning shifts {text}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
