#!/usr/bin/env python3
"""Building blocks for writing level scenes (content/scenes/Bnn.json) from a short description.

A level description is Python: throwers, crates, enemies, walls, moving pieces and the solution
paths, in the level's own coordinates (root at the origin, floor x -5..5, z -7..11, throwers at
z = -4). `Level.write()` writes the scene file the game loads; the file is the content, this is
only a way to write it. Example:

    from level_blocks import Level, slide
    L = Level("B21")
    L.player("Green", 0)
    L.enemy("Green", 0, 5, mover=slide((-3, 0, 5), (3, 0, 5), 1.6))
    L.throw("Green", [(0, -2), (0, 5), (3, 5)])
    L.write()
"""
import json
import os

# The game reads its content from DARTLINE_CONTENT when that is set, as this does.
ROOT = os.path.join(os.environ.get("DARTLINE_CONTENT") or
                    os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"), "scenes")
COLOURS = ("Green", "Blue", "Red")
GUIDE_WIDTH = {"keys": [[0, 0.12], [1, 0.12]]}


def r(v):
    return round(float(v), 3)


def slide(start, end, duration, pingpong=True, offset=0.0, loops=-1, curve=None):
    """A back-and-forth slide between two local positions (the piece stands at its mover)."""
    m = {"type": "PatternMovement", "m_type": "POSITION", "m_initial": [r(x) for x in start],
         "m_end": [r(x) for x in end], "m_duration": duration, "m_loops": loops,
         "m_pingpong": pingpong, "m_playAtStart": True, "m_timeOffset": offset}
    if curve:
        m["m_curve"] = curve
    return {"components": [m], "start": start}


def spin(duration, start_angle=0.0, offset=0.0, clockwise=True):
    """A turn about the vertical axis, for ever."""
    end = start_angle + (360 if clockwise else -360)
    m = {"type": "PatternMovement", "m_type": "ROTATION", "m_initial": [0, r(start_angle), 0],
         "m_end": [0, r(end), 0], "m_duration": duration, "m_loops": -1, "m_playAtStart": True,
         "m_timeOffset": offset}
    return {"components": [m], "start": None, "rotation": [0, start_angle, 0]}


def sequence(steps, pingpong=False, offset=0.0):
    """Several movements played one after another by a Pattern: steps are
    ("move", start, end, duration) or ("wait", duration)."""
    comps = []
    start = None
    for s in steps:
        if s[0] == "wait":
            comps.append({"type": "PatternMovement", "m_type": "DELAY", "m_duration": s[1]})
        else:
            _, a, b, d = s
            start = start or a
            comps.append({"type": "PatternMovement", "m_type": "POSITION", "m_initial": [r(x) for x in a],
                          "m_end": [r(x) for x in b], "m_duration": d})
    comps.append({"type": "Pattern", "m_pingpong": pingpong, "m_timeOffset": offset})
    return {"components": comps, "start": start}


def track(points, duration, pingpong=True, offset=0.0, loop=False):
    """A ride along a spline through the given control points (anchor, handle, handle, anchor...),
    in the level's coordinates. The spline sits on the mover's parent (the level root)."""
    return {"spline": [[r(x) for x in p] for p in points], "duration": duration, "pingpong": pingpong,
            "offset": offset, "loop": loop, "start": points[0]}


class Level:
    def __init__(self, name, end_point=(0, 0, 14)):
        self.name = name
        self.children = [{"template": "Prefabs/Gameplay/Floor", "name": "Floor", "position": [0, 0, 2],
                          "scale": [10, 1, 18]}]
        self.throws = []
        self.end_point = list(end_point)
        self.names = set()
        self.players = {}

    def _unique(self, base):
        name, k = base, 2
        while name in self.names:
            name = f"{base}{k}"
            k += 1
        self.names.add(name)
        return name

    def _place(self, obj, mover, x, z):
        """Puts obj into the level, inside a moving parent when it has a mover."""
        if not mover:
            self.children.append(obj)
            return obj["name"]
        name = self._unique(obj["name"] + "Mover")
        if "spline" in mover:
            track_name = self._unique(obj["name"] + "Track")
            self.children.append({"name": track_name, "components": [
                {"type": "Spline", "m_points": mover["spline"], "m_distributedEvaluation": True,
                 "m_loop": mover["loop"]},
                {"type": "SplineDrawer", "m_spline": f"{self.name}/{track_name}", "m_lineMat": "Wall",
                 "m_lineCurve": GUIDE_WIDTH, "m_accuracy": 60}]})
            comps = [{"type": "PatternMovement", "m_type": "SPLINE", "m_spline": f"{self.name}/{track_name}",
                      "m_duration": mover["duration"], "m_loops": -1, "m_pingpong": mover["pingpong"],
                      "m_playAtStart": True, "m_timeOffset": mover["offset"]}]
            pos = mover["start"]
        else:
            comps = mover["components"]
            pos = mover["start"] if mover["start"] is not None else (x, 0, z)
        obj = dict(obj)
        obj["position"] = [0, 0, 0]
        holder = {"name": name, "position": [r(v) for v in pos], "components": comps, "children": [obj]}
        if mover.get("rotation") is not None:
            holder["rotation"] = mover["rotation"]
        self.children.append(holder)
        return f"{name}/{obj['name']}"

    def player(self, colour, x, z=-4):
        name = self._unique("Player" + colour)
        self.players[colour] = (name, x, z)
        self.children.append({
            "template": "Prefabs/Gameplay/Player", "name": name, "position": [r(x), 0, r(z)],
            "overrides": {"": {"components": {"Player": {"m_playerColour": colour}}},
                          "Body": {"components": {"MeshRenderer": {"m_material": "Player" + colour}}},
                          "Arm/Model": {"components": {"MeshRenderer": {"m_material": "Player" + colour}}}}})

    def crate(self, colour, x, z, enemy=None, mover=None, name=None):
        """A crate of colour; enemy is the colour of the enemy standing on it (None: an empty crate)."""
        obj = {"template": "Prefabs/Gameplay/Crate", "name": self._unique(name or ("Crate" + colour)),
               "position": [r(x), 0, r(z)],
               "overrides": {"": {"components": {"Crate": {"m_crateColour": colour,
                                                          "m_ragdollColour": enemy or "NONE"}}},
                             "Mesh": {"components": {"MeshRenderer": {"m_material": "Crate" + colour}}}}}
        return self._place(obj, mover, x, z)

    def enemy(self, colour, x, z, mover=None, name=None, facing=180):
        obj = {"template": "Prefabs/Gameplay/Enemy" + colour, "name": self._unique(name or ("Enemy" + colour)),
               "position": [r(x), 0, r(z)], "rotation": [0, facing, 0]}
        return self._place(obj, mover, x, z)

    def wall(self, x, z, length, depth=0.4, angle=0, mover=None, name=None, guide=False):
        """A wall of length along x (turned by angle about the vertical axis)."""
        obj = {"template": "Prefabs/Gameplay/Wall", "name": self._unique(name or "Wall"),
               "position": [r(x), 0, r(z)], "scale": [r(length), 2, r(depth)]}
        if angle:
            obj["rotation"] = [0, angle, 0]
        if mover and guide:
            mover = dict(mover)
            mover["components"] = mover["components"] + [{"type": "PatternDrawer", "m_lineMat": "Wall",
                                                          "m_lineCurve": GUIDE_WIDTH}]
        return self._place(obj, mover, x, z)

    def throw(self, colour, points, press=None):
        name, x, z = self.players[colour]
        t = {"player": f"{self.name}/{name}", "press": [r(x), 1.0, r(z)] if press is None else list(press),
             "path": [[r(p[0]), 0, r(p[1])] for p in points]}
        self.throws.append(t)

    def scene(self):
        root = {"name": self.name,
                "components": [{"type": "Chunk", "m_endPoint": self.end_point}, {"type": "Level"},
                               {"type": "LevelSolution", "m_throws": self.throws}],
                "children": self.children}
        return {"objects": [root]}

    def write(self, folder=ROOT):
        path = os.path.join(folder, self.name + ".json")
        with open(path, "w") as f:
            json.dump(self.scene(), f, indent=2)
            f.write("\n")
        return path
