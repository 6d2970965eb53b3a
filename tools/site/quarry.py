#!/usr/bin/env python3
"""The quarry: a pit cut into a mesa, one stepped terrace per ground layer, each lower than the one
before and further back (+Z), each holding a digging place of dig rows. The rows run across the pit
(X) and are driven in a serpentine, so that a row ends on the side where the next one starts, also
from one layer to the next; the last layer's eight rows go round the same way. The digging truck
starts on the ground in front, drives its approach route up a ramp onto the first terrace and digs
from there. Laid out in the quarry's own frame and placed in the world by the description's
"origin" (a translation: the quarry's roots carry it, the truck's start adds it).
"""

import math

from .common import block, effect, need, nitro, part, shade, vec, zoom_readable

WRAP_ROWS = 8  # the last two layers hand out eight rows over and over
ARRIVAL = 0.7  # the truck's arrival distance
# The truck's contact volume: 0.8 wide and 1.2 long, its centre 0.35 ahead of the truck's origin.
# Across X it covers at most TRUCK_SPAN (turned about 34 degrees); behind the origin 0.25 when it
# drives straight.
TRUCK_LENGTH = 1.2
TRUCK_VOLUME_AHEAD = 0.35
TRUCK_SPAN = 1.44
TRUCK_BACK = 0.25
# What one frame's drive step may cover at the highest speeds (about 25 units/s at 60 frames/s).
SPEED_MARGIN = 0.45
SIDE_THICKNESS = 0.2
SIDE_GAP = 0.3
FRONT_MARGIN = 2.5  # terrace 0 before its first row: room for the approach's end
BACK_MARGIN = 1.5  # after the last row: the lane the last layer goes round by
WALL = 1.5  # thickness of the mesa's walls around the pit
RAMP_SLOPE = math.radians(20)



def rows_per_place(d):
    """Every layer has rowsPerLayer rows but the last two, which have lastTwoRows."""
    return [d["rowsPerLayer"]] * (d["layers"] - 2) + list(d["lastTwoRows"])


def mix(a, b, t):
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5, 7)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5, 7)]
    return "#" + "".join("%02X" % round(x + (y - x) * t) for x, y in zip(ca, cb))


def check_description(d):
    layers = d["layers"]
    need(isinstance(layers, int) and layers >= 6, "quarry.layers must be a whole number of 6 or more")
    need(isinstance(d["rowsPerLayer"], int) and d["rowsPerLayer"] >= 1,
         "quarry.rowsPerLayer must be a whole number of 1 or more")
    need(len(d["lastTwoRows"]) == 2 and all(isinstance(r, int) and r >= 1
                                            for r in d["lastTwoRows"]),
         "quarry.lastTwoRows needs two whole numbers of 1 or more")
    need(len(d["origin"]) == 3, "quarry.origin is a point [x, y, z]")
    rows = rows_per_place(d)
    need(rows[-1] >= WRAP_ROWS,
         "the last place needs at least %d rows: it hands them out over and over" % WRAP_ROWS)
    need(rows[-2] < WRAP_ROWS,
         "the second-to-last place needs fewer than %d rows, or it never finishes and the last "
         "layer is never reached" % WRAP_ROWS)
    need(d["pointsPerRow"] >= 2, "pointsPerRow must be 2 or more (the row's two ends)")
    need(d["bricksPerRow"] >= 1, "bricksPerRow must be 1 or more")
    need(0 < d["brickSize"] <= d["brickSpacing"],
         "brickSize must be above 0 and at most brickSpacing, so bricks do not overlap")
    need(d["stepHeight"] > 0, "stepHeight must be above 0")
    need(d["terraceGap"] >= 1, "terraceGap must be 1 or more")
    need(len(d["groundColors"]) == 2,
         "quarry.groundColors needs two colours: the top layer's and the deepest's")


class Quarry:
    def __init__(self, d):
        self.d = d
        self.layers = d["layers"]
        self.rows = rows_per_place(d)
        self.origin = d["origin"]
        top, deep = d["groundColors"]
        # Every other layer a shade darker, so that two layers side by side never blend.
        self.colors = [shade(mix(top, deep, k / (self.layers - 1)), d["layerBanding"] if k % 2 else 1)
                       for k in range(self.layers)]
        self.wall_color, self.ramp_color = d["wallColor"], d["rampColor"]
        self.spacing = d["brickSpacing"]
        self.half_row = d["bricksPerRow"] * self.spacing / 2
        # Across the pit from its middle: the bricks; a row's start side, which the truck must have
        # left before it touches the row's first brick; a row's end side, further out, so that
        # of the two sides met between two rows the start side is always left last on the way in
        # and the end side last on the way out; then the lane with the rows' first and last
        # points, reached only after the end side has been left.
        brick_edge = self.half_row - (self.spacing - d["brickSize"]) / 2
        start_inner = brick_edge + TRUCK_SPAN + SPEED_MARGIN
        self.start_x = start_inner + SIDE_THICKNESS / 2
        end_inner = start_inner + SIDE_THICKNESS + SIDE_GAP
        self.end_x = end_inner + SIDE_THICKNESS / 2
        end_outer = end_inner + SIDE_THICKNESS
        self.lane_x = math.ceil((end_outer + ARRIVAL + TRUCK_BACK + SPEED_MARGIN) * 10) / 10
        self.inner_x = self.lane_x + 1
        # Row z positions, one list per layer; each layer starts a gap after the one before.
        self.row_z = []
        z = 0.0
        for k in range(self.layers):
            self.row_z.append([z + r * self.spacing for r in range(self.rows[k])])
            z += self.rows[k] * self.spacing + d["terraceGap"]
        self.first_row_of_layer = [sum(self.rows[:k]) for k in range(self.layers)]
        self.z_front = -self.spacing / 2 - FRONT_MARGIN
        self.z_back = self.row_z[-1][-1] + self.spacing / 2 + BACK_MARGIN
        self.rim_y = self.floor_y(0) + d["stepHeight"]

    def floor_y(self, layer):
        return (self.layers - layer) * self.d["stepHeight"]

    def entry_sign(self, layer, row):
        """-1 when the row is driven from left to right, +1 the other way."""
        return -1 if (self.first_row_of_layer[layer] + row) % 2 == 0 else 1

    def terrace_z(self, layer):
        start = self.z_front if layer == 0 else self.row_z[layer - 1][-1] + self.spacing / 2
        end = (self.z_back if layer == self.layers - 1
               else self.row_z[layer][-1] + self.spacing / 2)
        return start, end

    # ---- the pit ---------------------------------------------------------------------------

    def pit(self):
        children = []
        for k in range(self.layers):
            z0, z1 = self.terrace_z(k)
            floor = shade(self.colors[k], 0.7)
            children.append(block("Terrace%d" % k, -self.inner_x, self.inner_x, 0,
                                  self.floor_y(k), z0, z1, floor))
        for k in range(self.layers - 1):
            x = self.entry_sign(k + 1, 0) * self.lane_x
            z0 = self.row_z[k][-1] + self.spacing / 2
            z1 = self.row_z[k + 1][0] - self.spacing / 2
            children.append(block("Ramp%d" % k, x - 1, x + 1, self.floor_y(k + 1),
                                  self.floor_y(k), z0, z1, shade(self.ramp_color, 1.05 - 0.05 * k),
                                  "Wedge", [0, 180, 0]))
        outer = self.inner_x + WALL
        front = self.z_front - WALL
        children.append(block("WallLeft", -outer, -self.inner_x, 0, self.rim_y, front,
                              self.z_back + WALL, self.wall_color))
        children.append(block("WallRight", self.inner_x, outer, 0, self.rim_y, front,
                              self.z_back + WALL, self.wall_color))
        children.append(block("WallBack", -self.inner_x, self.inner_x, 0, self.rim_y, self.z_back,
                              self.z_back + WALL, self.wall_color))
        # The front wall leaves a cut for the approach ramp in the first row's entry lane.
        ramp_x = self.entry_sign(0, 0) * self.lane_x
        cut = (ramp_x - 1, ramp_x + 1)
        if cut[0] > -self.inner_x:
            children.append(block("WallFrontLeft", -self.inner_x, cut[0], 0, self.rim_y, front,
                                  self.z_front, self.wall_color))
        if cut[1] < self.inner_x:
            children.append(block("WallFrontRight", cut[1], self.inner_x, 0, self.rim_y, front,
                                  self.z_front, self.wall_color))
        top = self.floor_y(0)
        children.append(block("ApproachRamp", cut[0], cut[1], 0, top, self.ramp_foot_z(),
                              self.z_front, self.ramp_color, "Wedge"))
        return {"name": "Pit", "children": children}

    def ramp_foot_z(self):
        return self.z_front - self.floor_y(0) / math.tan(RAMP_SLOPE)

    # ---- ground layers: bricks and the tagged ends of the rows -----------------------------

    def ground_layers(self):
        layers = []
        size = self.d["brickSize"]
        for k in range(self.layers):
            color = self.colors[k]
            rows = []
            for r, z in enumerate(self.row_z[k]):
                global_row = self.first_row_of_layer[k] + r
                bricks = []
                for b in range(self.d["bricksPerRow"]):
                    x = -self.half_row + self.spacing * (b + 0.5)
                    tint = color if (b + global_row) % 2 == 0 else shade(color, 0.9)
                    bricks.append({
                        "name": "Brick%02d" % b,
                        "position": vec(x, size / 2, 0),
                        "scale": vec(size, size, size),
                        "components": [{"type": "DisbaledDigBricks"}, {"type": "ContactVolume"},
                                       {"type": "MeshRenderer", "color": tint}]})
                sign = self.entry_sign(k, r)
                for name, tag, x in (("StartSide", "StartSideDigBrick", sign * self.start_x),
                                     ("EndSide", "EndSideDigBrick", -sign * self.end_x)):
                    bricks.append({
                        "name": name, "tag": tag, "position": vec(x, 0.5, 0),
                        "components": [{"type": "ContactVolume",
                                        "size": vec(SIDE_THICKNESS, 1, 0.8)}]})
                rows.append({"name": "Row%02d" % r, "position": vec(0, self.floor_y(k), z),
                             "children": bricks, "dense": True})
            # Hidden at load: the layer controller shows the current layer and the next, then one
            # more at each change, so that the deeper ground appears as the digging reaches it.
            layers.append({"name": "Layer%d" % k, "active": False, "children": rows})
        return {
            "name": "GroundLayers",
            "components": [{
                "type": "LayerController",
                "generalDigging": "Quarry/DiggingPlaces",
                "_childObject": ["Quarry/GroundLayers/Layer%d" % k for k in range(self.layers)]}],
            "children": layers}

    # ---- digging places: the dig rows and their points -------------------------------------

    def digging_places(self):
        places = []
        points = self.d["pointsPerRow"]
        for k in range(self.layers):
            rows = []
            for r, z in enumerate(self.row_z[k]):
                start = self.entry_sign(k, r) * self.lane_x
                row_points = []
                for p in range(points):
                    x = start - 2 * start * p / (points - 1)
                    row_points.append({"name": "P%d" % p,
                                       "position": vec(x, self.floor_y(k), z)})
                rows.append({"name": "Row%02d" % r,
                             "components": [{"type": "DiggingPlaceChildPoint"}],
                             "children": row_points})
            places.append({"name": "Place%d" % k,
                           "components": [{"type": "DiggingPlaceParentWayPoints",
                                           "generalDiggingParent": "Quarry/DiggingPlaces"}],
                           "children": rows})
        return {
            "name": "DiggingPlaces",
            "components": [{
                "type": "GeneralDiggingParent",
                "child": ["Quarry/DiggingPlaces/Place%d" % k for k in range(self.layers)]}],
            "children": places}

    # ---- the approach route and the digging truck ------------------------------------------

    def approach_points(self):
        x = self.entry_sign(0, 0) * self.lane_x
        top = self.floor_y(0)
        foot = self.ramp_foot_z()
        return [(x, 0, foot - 3), (x, 0, foot), (x, top, self.z_front),
                (x, top, self.row_z[0][0] - 1.5)]

    def approach(self):
        points = self.approach_points()
        return {
            "name": "DigApproach",
            "components": [{"type": "DigFirstChildPoint",
                            "_child": ["DigApproach/A%d" % i for i in range(len(points))]}],
            "children": [{"name": "A%d" % i, "position": vec(*p)} for i, p in enumerate(points)]}

    def truck(self):
        x, _, z = self.approach_points()[0]
        return {
            "name": "DigTruck",
            "tag": "DigTruck",
            "position": vec(x + self.origin[0], self.origin[1], z - 3 + self.origin[2]),
            "components": [
                {"type": "ContactVolume", "shape": "Box",
                 "center": vec(0, 0.45, TRUCK_VOLUME_AHEAD), "size": vec(0.8, 0.8, TRUCK_LENGTH)},
                {"type": "TruckDigParticles",
                 "_diggingParticle": "DigTruck/Effects/Digging",
                 "_stayOnGroundParticle": "DigTruck/Effects/GroundDust",
                 "_nitroParticleFirst": "DigTruck/Effects/NitroLeft",
                 "_nitroParticleSecond": "DigTruck/Effects/NitroRight",
                 "smokeFirst": "DigTruck/Effects/SmokeExhaust",
                 "smokeSecond": "DigTruck/Effects/SmokeHaze",
                 "_coinParticle": "DigTruck/Effects/Coins"},
                {"type": "TruckDigStateManager", "_waypoints": "DigTruck",
                 "generalDigging": "Quarry/DiggingPlaces", "distanceThreeShold": ARRIVAL,
                 "startSecondState": False},
                {"type": "WayPoints", "_child": "DigApproach"},
                {"type": "TruckDigPrefs"},
                zoom_readable(["DigTruck/Model", "DigTruck/Effects"], self.d["readable"])],
            "children": [truck_model(), truck_effects()]}

    def objects(self):
        approach = self.approach()
        approach["position"] = vec(*self.origin)
        approach = {"name": approach["name"], "position": approach.pop("position"), **approach}
        return [
            {"name": "Quarry", "position": vec(*self.origin),
             "children": [self.pit(), self.ground_layers(), self.digging_places()]},
            approach,
            self.truck()]

    def world(self, x, y, z):
        return (x + self.origin[0], y + self.origin[1], z + self.origin[2])

    def geometry(self):
        """The quarry as the carrying routes need it, in world coordinates."""
        ox, oy, oz = self.origin
        layers = []
        for k in range(self.layers):
            rows = []
            for r, z in enumerate(self.row_z[k]):
                sign = self.entry_sign(k, r)
                rows.append({
                    "path": "Quarry/GroundLayers/Layer%d/Row%02d" % (k, r),
                    "z": z + oz,
                    "startSideX": sign * self.start_x + ox,
                    "endSideX": -sign * self.end_x + ox,
                    "endSidePath": "Quarry/GroundLayers/Layer%d/Row%02d/EndSide" % (k, r)})
            z0, z1 = self.terrace_z(k)
            layers.append({"floorY": self.floor_y(k) + oy, "terraceZ": [z0 + oz, z1 + oz],
                           "rows": rows})
        ramps = []
        for k in range(self.layers - 1):
            ramps.append({"x": self.entry_sign(k + 1, 0) * self.lane_x + ox,
                          "fromZ": self.row_z[k][-1] + self.spacing / 2 + oz,
                          "toZ": self.row_z[k + 1][0] - self.spacing / 2 + oz,
                          "fromY": self.floor_y(k) + oy, "toY": self.floor_y(k + 1) + oy})
        return {
            "origin": list(self.origin),
            "laneX": [ox - self.lane_x, ox + self.lane_x],
            "innerX": [ox - self.inner_x, ox + self.inner_x],
            "outerX": [ox - self.inner_x - WALL, ox + self.inner_x + WALL],
            "frontZ": self.z_front + oz - WALL,
            "backZ": self.z_back + oz + WALL,
            "rimY": self.rim_y + oy,
            "approach": [list(self.world(*p)) for p in self.approach_points()],
            "rampFootZ": self.ramp_foot_z() + oz,
            "layers": layers,
            "terraceRamps": ramps,
            "digging": "Quarry/DiggingPlaces",
        }


def truck_model():
    """A tracked digger facing +Z: tracks and wheels, deck, cab, engine, boom, stick, bucket."""
    track, wheel = "#2E2B28FF", "#4A4540FF"
    yellow, cab, roof = "#F2B21BFF", "#F5C02AFF", "#E0A012FF"
    orange, stick = "#E8871EFF", "#D9741AFF"
    steel, teeth, glass = "#5E5A55FF", "#8D8780FF", "#2B3A44FF"
    parts = []
    for side, x in (("Left", -0.38), ("Right", 0.38)):
        parts.append(part("Track" + side, (x, 0.18, 0), (0.24, 0.36, 1.3), "Box", track))
        for end, z in (("Front", 0.5), ("Back", -0.5)):
            parts.append(part("Wheel" + side + end, (x, 0.18, z), (0.34, 0.26, 0.34), "Cylinder",
                              wheel, [0, 0, 90]))
    parts += [
        part("Deck", (0, 0.45, -0.05), (0.9, 0.2, 1.1), "Box", yellow),
        part("Cab", (-0.22, 0.8, -0.1), (0.46, 0.5, 0.55), "Box", cab),
        part("Window", (-0.22, 0.88, 0.18), (0.38, 0.24, 0.02), "Box", glass),
        part("Roof", (-0.22, 1.07, -0.1), (0.5, 0.05, 0.6), "Box", roof),
        part("Beacon", (-0.22, 1.13, -0.28), (0.09, 0.09, 0.09), "Sphere", "#FF7A00FF",
             emissive=1),
        part("Engine", (0.2, 0.7, -0.4), (0.4, 0.3, 0.4), "Box", orange),
        part("Exhaust", (0.3, 1.0, -0.5), (0.07, 0.35, 0.07), "Cylinder", "#333333FF"),
        part("Boom", (0.12, 0.93, 0.45), (0.14, 0.14, 0.82), "Box", orange, [-42, 0, 0]),
        part("Stick", (0.12, 0.875, 0.9), (0.12, 0.12, 0.72), "Box", stick, [65, 0, 0]),
        part("Bucket", (0, 0.3, 1.05), (0.8, 0.34, 0.32), "Box", steel),
        part("Teeth", (0, 0.13, 1.23), (0.78, 0.06, 0.08), "Box", teeth),
    ]
    return {"name": "Model", "children": parts}


def truck_effects():
    up = [-90, 0, 0]
    back = [0, 180, 0]
    return {"name": "Effects", "children": [
        effect("SmokeExhaust", (0.3, 1.2, -0.5), up, rate=10, lifetime=1.4, speed=1, spread=15,
               size=0.12, sizeEnd=0.55, color="#4A4540B0", colorEnd="#6A625800", gravity=-0.3,
               maxParticles=24),
        effect("SmokeHaze", (0.3, 1.25, -0.5), [-80, 0, 0], rate=5, lifetime=2, speed=0.6,
               spread=30, size=0.2, sizeEnd=0.9, color="#8A7F73A0", colorEnd="#9A8F8300",
               gravity=-0.2, maxParticles=16),
        effect("Digging", (0, 0.35, 1.3), [-50, 0, 0], rate=30, lifetime=0.6, speed=2.2,
               spread=35, size=0.12, sizeEnd=0.04, color="#C47536FF", colorEnd="#A9512A00",
               gravity=6, maxParticles=32),
        effect("GroundDust", (0, 0.08, -0.7), [-20, 180, 0], rate=18, lifetime=0.9, speed=0.8,
               spread=40, size=0.2, sizeEnd=0.7, color="#C08458A0", colorEnd="#C0845800",
               gravity=-0.2, maxParticles=24),
        effect("Coins", (0, 1.4, 0.3), up, rate=4, lifetime=0.9, speed=2.2, spread=20, size=0.18,
               sizeEnd=0.14, color="#FFD23AFF", colorEnd="#FFB20000", gravity=4, additive=True,
               maxParticles=8),
        nitro("NitroLeft", (-0.3, 0.45, -0.65), back, 40),
        nitro("NitroRight", (0.3, 0.45, -0.65), back, 40),
    ]}
