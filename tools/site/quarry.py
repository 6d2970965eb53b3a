#!/usr/bin/env python3
"""The quarry: a pit cut into a mesa that deepens one ground layer at a time. Every layer lies
under the one before, in its footprint less a lane at the front and at the back, so the pit's
front and back walls step down in benches while its side walls fall straight. The dig rows run
the pit's length (Z) and are driven in a serpentine across it (X): a row ends in the lane where
the next one starts, and a layer ends where the next one, one bench lower, starts. Each layer has
its own brick length, which sets how many bricks (how much money) a unit of drive gives. The last two layers are a narrow
sump at the haul road's side of the pit, since the second-to-last must finish with fewer than
eight rows and the last hands its eight out over and over.

The haul road runs down a cut along the left wall, a slope of one layer per bench, so that every
layer's front lane meets it at that layer's floor: the digging truck comes up the approach ramp
onto the rim and down the cut, and the carrying trucks load in the current layer's front lane.
Laid out in the quarry's own frame and placed in the world by the description's "origin".
"""

import math

from .common import block, effect, need, nitro, part, shade, vec, zoom_readable

WRAP_ROWS = 8  # the last two layers hand out eight rows over and over
ARRIVAL = 0.7  # the truck's arrival distance
# The truck's contact volume: 0.8 wide and 1.2 long, its centre 0.35 ahead of the truck's origin.
# Along a row it covers at most TRUCK_SPAN while it still turns in from the lane; behind the
# origin 0.25 when it drives straight.
TRUCK_LENGTH = 1.2
TRUCK_VOLUME_AHEAD = 0.35
TRUCK_SPAN = 1.44
TRUCK_BACK = 0.25
# What one frame's drive step may cover at the highest speeds (about 25 units/s at 60 frames/s).
SPEED_MARGIN = 0.45
SIDE_THICKNESS = 0.2
VISUAL_BLOCK = 1.6  # the length of ground one shown block of short dig bricks covers
SIDE_GAP = 0.3
SIDE_HEIGHT = 0.9  # below the next layer's floor, so a truck never meets another layer's sides
WALL = 1.5  # thickness of the mesa's side and back walls around the pit
FRONT_WALL = 3.0  # the front wall carries the approach onto the rim
CUT_WIDTH = 2.5  # the haul road's cut: two lanes
RAMP_SLOPE = math.radians(24)
# The row ends, measured out from a layer's bricks into its lane: the start side, the end side
# (further out, so that of the two met between rows the start side is left last on the way in and
# the end side last on the way out), then the lane the rows' first and last points lie in.
START_SIDE = TRUCK_SPAN + SPEED_MARGIN + SIDE_THICKNESS / 2
END_SIDE = START_SIDE + SIDE_THICKNESS + SIDE_GAP
ROW_END = math.ceil((END_SIDE + SIDE_THICKNESS / 2 + ARRIVAL + TRUCK_BACK + SPEED_MARGIN) * 10) / 10


def rows_per_place(d):
    """Every layer has rowsPerLayer rows but the last two, which have lastTwoRows."""
    return [d["rowsPerLayer"]] * (d["layers"] - 2) + list(d["lastTwoRows"])


def mix(a, b, t):
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5, 7)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5, 7)]
    return "#" + "".join("%02X" % round(x + (y - x) * t) for x, y in zip(ca, cb))


def check_description(d):
    layers = d["layers"]
    need(isinstance(layers, int) and layers >= 4 and layers % 2 == 0,
         "quarry.layers must be an even whole number of 4 or more: the sump then lies on the "
         "haul road's side")
    need(isinstance(d["rowsPerLayer"], int) and d["rowsPerLayer"] >= 8 and
         d["rowsPerLayer"] % 2 == 0,
         "quarry.rowsPerLayer must be an even whole number of 8 or more")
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
    need(rows[-2] >= 2, "the second-to-last place needs 2 rows or more")
    need(d["pointsPerRow"] >= 2, "pointsPerRow must be 2 or more (the row's two ends)")
    need(len(d["brickLengths"]) == layers and all(b >= 0.25 for b in d["brickLengths"]),
         "quarry.brickLengths needs one length of 0.25 or more per layer")
    need(d["lane"] > ROW_END + 1.5, "quarry.lane must leave the row ends room: above %.1f"
         % (ROW_END + 1.5))
    need(d["length"] - 2 * layers * d["lane"] >= 2 * max(d["brickLengths"]),
         "quarry.length must hold the deepest layer's bricks")
    need(d["stepHeight"] >= 1, "stepHeight must be 1 or more: a truck is 0.85 tall")
    files = d.get("rowFiles", [])
    need(isinstance(files, list) and len(files) <= layers and
         all(isinstance(f, int) and 0 <= f <= min(9, d["rowsPerLayer"]) for f in files),
         "quarry.rowFiles gives, for the first layers, how many files of their own their rows "
         "take (0 to 9, no more than the rows)")
    need(len(d["groundColors"]) == 2,
         "quarry.groundColors needs two colours: the top layer's and the deepest's")


class Quarry:
    def __init__(self, d):
        self.d = d
        self.layers = d["layers"]
        self.rows = rows_per_place(d)
        self.origin = d["origin"]
        top, deep = d["groundColors"]
        # Every other layer a shade darker, so that two layers one above the other never blend.
        self.colors = [shade(mix(top, deep, k / (self.layers - 1)), d["layerBanding"] if k % 2 else 1)
                       for k in range(self.layers)]
        self.wall_color, self.ramp_color = d["wallColor"], d["rampColor"]
        self.step = d["stepHeight"]
        self.lane = d["lane"]
        self.spacing = d["rowSpacing"]
        self.rim_y = self.layers * self.step
        # Across the pit (X): the cut along the left wall, then the rows; the pit's middle at 0.
        full = d["rowsPerLayer"]
        width = CUT_WIDTH + 0.5 + full * self.spacing + 0.5
        self.inner_x = width / 2
        self.cut_x = (-self.inner_x, -self.inner_x + CUT_WIDTH)
        grid = [self.cut_x[1] + 0.5 + self.spacing * (i + 0.5) for i in range(full)]
        self.z_front, self.z_back = 0.0, d["length"]
        # Each layer's rows: x positions in driving order, and whether row 0 starts at the front.
        self.row_x, self.front_start, self.row_width = [], [], []
        at_left, at_front = True, True
        for k in range(self.layers):
            n = self.rows[k]
            if k < self.layers - 2:
                xs, w = list(grid), self.spacing
            else:
                # The sump: the second-to-last layer's rows on the grid from the cut; the last
                # layer's eight spread over the same width.
                first = grid[:self.rows[-2]]
                if k == self.layers - 1 and n > 1:
                    gap = (first[-1] - first[0]) / (n - 1)
                    xs, w = [first[0] + gap * i for i in range(n)], min(self.spacing, gap)
                else:
                    xs, w = first, self.spacing
            if not at_left:
                xs = list(reversed(xs))
            self.row_x.append(xs)
            self.row_width.append(w)
            self.front_start.append(at_front)
            at_left = not at_left
            at_front = at_front if n % 2 == 0 else not at_front
        need(self.row_x[-2][0] < self.row_x[-2][-1],
             "the sump must start at the haul road's side: quarry.layers must be even")
        self.sump_x = (self.cut_x[1], grid[self.rows[-2] - 1] + self.spacing / 2 + 0.5)

    # ---- where things lie ------------------------------------------------------------------

    def floor_y(self, layer):
        return (self.layers - 1 - layer) * self.step

    def footprint_z(self, layer):
        """A layer's ground from front to back, its lanes included."""
        return self.z_front + layer * self.lane, self.z_back - layer * self.lane

    def bricks_z(self, layer):
        z0, z1 = self.footprint_z(layer)
        return z0 + self.lane, z1 - self.lane

    def brick_length(self, layer):
        z0, z1 = self.bricks_z(layer)
        count = max(1, int((z1 - z0) / self.d["brickLengths"][layer]))
        return (z1 - z0) / count, count

    def forward(self, layer, row):
        """True when the row is driven from the front to the back (+Z)."""
        return self.front_start[layer] == (row % 2 == 0)

    def row_ends(self, layer, row):
        """The row's start-side, end-side and first/last point z, in driving order."""
        z0, z1 = self.bricks_z(layer)
        if self.forward(layer, row):
            return (z0 - START_SIDE, z1 + END_SIDE, z0 - ROW_END, z1 + ROW_END)
        return (z1 + START_SIDE, z0 - END_SIDE, z1 + ROW_END, z0 - ROW_END)

    def cut_y(self, z):
        """The haul road's height: every layer's floor on its front lane's load line."""
        y = self.floor_y(0) - (z - self.load_z(0)) * self.step / self.lane
        return min(self.rim_y, max(self.floor_y(self.layers - 1), y))

    def load_z(self, layer):
        """The line of a layer's front end sides, where the carrying trucks fill their beds."""
        return self.bricks_z(layer)[0] - END_SIDE

    def lane_z(self, layer):
        """The line of a layer's front row ends, where the digging truck turns."""
        return self.bricks_z(layer)[0] - ROW_END

    def cut_end_z(self):
        return self.load_z(self.layers - 1) + 2

    def cut_start_z(self):
        return self.load_z(0) - self.lane

    # ---- the pit ---------------------------------------------------------------------------

    def pit(self):
        children = []
        x0, x1 = self.cut_x[1], self.inner_x
        last = self.layers - 1
        for k in range(self.layers):
            z0, z1 = self.footprint_z(k)
            floor = shade(self.colors[k], 0.7)
            # The benches: each layer's front and back lanes, the ground the next layer leaves.
            children.append(block("BenchFront%d" % k, x0, x1, 0, self.floor_y(k), z0, z0 + self.lane,
                                  floor))
            children.append(block("BenchBack%d" % k, x0, x1, 0, self.floor_y(k), z1 - self.lane, z1,
                                  floor))
        z0, z1 = self.bricks_z(last)
        children.append(block("Floor", x0, x1, 0, self.floor_y(last), z0, z1,
                              shade(self.colors[last], 0.6)))
        # Beside the sump the ground stays at the floor of the layer above it.
        sz0, sz1 = self.footprint_z(last - 1)
        children.append(block("SumpSide", self.sump_x[1], x1, 0, self.floor_y(last - 2), sz0, sz1,
                              shade(self.colors[last - 2], 0.7)))
        # The haul road: down the cut from the rim to the sump's front lane; the cut behind it
        # is filled to the rim.
        cz0, cz1 = self.cut_start_z(), self.cut_end_z()
        bottom = self.cut_y(cz1)
        children.append(block("HaulRoad", self.cut_x[0], self.cut_x[1], bottom, self.rim_y, cz0,
                              cz1, self.ramp_color, "Wedge", [0, 180, 0]))
        children.append(block("HaulRoadBed", self.cut_x[0], self.cut_x[1], 0, bottom, cz0, cz1,
                              self.wall_color))
        children.append(block("CutFill", self.cut_x[0], self.cut_x[1], 0, self.rim_y, cz1,
                              self.z_back, self.wall_color))
        outer = self.inner_x + WALL
        front = self.z_front - FRONT_WALL
        children.append(block("WallLeft", -outer, -self.inner_x, 0, self.rim_y, front,
                              self.z_back + WALL, self.wall_color))
        children.append(block("WallRight", self.inner_x, outer, 0, self.rim_y, front,
                              self.z_back + WALL, self.wall_color))
        children.append(block("WallBack", -self.inner_x, self.inner_x, 0, self.rim_y, self.z_back,
                              self.z_back + WALL, self.wall_color))
        children.append(block("WallFront", self.cut_x[1], self.inner_x, 0, self.rim_y, front,
                              self.z_front, self.wall_color))
        children.append(block("CutTop", self.cut_x[0], self.cut_x[1], 0, self.rim_y, front, cz0,
                              self.ramp_color))
        children.append(block("ApproachRamp", self.cut_x[0], self.cut_x[1], 0, self.rim_y,
                              self.ramp_foot_z(), front, self.ramp_color, "Wedge"))
        return {"name": "Pit", "children": children}

    def road_x(self):
        return (self.cut_x[0] + self.cut_x[1]) / 2

    def ramp_foot_z(self):
        return self.z_front - FRONT_WALL - self.rim_y / math.tan(RAMP_SLOPE)

    # ---- ground layers: bricks and the tagged ends of the rows -----------------------------

    @staticmethod
    def visual_group(length):
        """How many dig bricks one shown block covers. Short bricks give the money; a block per
        brick would cost a renderer each for a sliver no one tells apart, so a run of them shares
        one block about VISUAL_BLOCK long, drawn by the run's first brick in driving order: it
        goes as the truck reaches the run, which the others then follow unseen."""
        return max(1, int(VISUAL_BLOCK / length + 0.5))

    def dig_brick(self, k, r, b, count, length, group, height, width, z0, color):
        first = b - b % group
        members = min(group, count - first)
        forward = self.forward(k, r)
        leader = first if forward else first + members - 1
        z = z0 + length * (b + 0.5)
        brick = {"name": "Brick%02d" % b, "position": vec(0, height / 2, z),
                 "scale": vec(width, height, length - 0.1),
                 "components": [{"type": "DisbaledDigBricks"}, {"type": "ContactVolume"}]}
        if b != leader:
            return brick
        tint = color if (first // group + r + k) % 2 == 0 else shade(color, 0.9)
        if members == 1:
            brick["components"].append({"type": "MeshRenderer", "color": tint})
            return brick
        # The leader stands in the run's middle at the run's length; its contact volume keeps
        # its own brick's place and size, given in the stretched frame.
        block_length = length * members - 0.1
        middle = z0 + length * (first + members / 2)
        brick["position"] = vec(0, height / 2, middle)
        brick["scale"] = vec(width, height, block_length)
        brick["components"][1] = {"type": "ContactVolume",
                                  "center": vec(0, 0, (z - middle) / block_length),
                                  "size": vec(1, 1, (length - 0.1) / block_length)}
        brick["components"].append({"type": "MeshRenderer", "color": tint})
        return brick

    def row_files(self, layer):
        files = self.d.get("rowFiles", [])
        return files[layer] if layer < len(files) else 0

    @staticmethod
    def row_part_name(layer, index):
        return "SampleScene.quarry.layer%d.rows%d" % (layer, index + 1)

    def row_parts(self):
        """(part name, parent path, rows) for every layer whose rows lie in files of their own:
        the loader lets each file's parse go once its objects exist, and a layer of tens of
        thousands of bricks parsed whole set the start's peak of memory."""
        parts = []
        for k, rows in enumerate(self.layer_rows):
            files = self.row_files(k)
            for i in range(files):
                share = rows[len(rows) * i // files:len(rows) * (i + 1) // files]
                parts.append((self.row_part_name(k, i), "Quarry/GroundLayers/Layer%d" % k, share))
        return parts

    def ground_layers(self):
        layers = []
        self.layer_rows = []
        height = self.step - 0.05
        for k in range(self.layers):
            color = self.colors[k]
            length, count = self.brick_length(k)
            z0, _ = self.bricks_z(k)
            width = 0.9 * self.row_width[k]
            rows = []
            group = self.visual_group(length)
            for r, x in enumerate(self.row_x[k]):
                bricks = [self.dig_brick(k, r, b, count, length, group, height, width, z0, color)
                          for b in range(count)]
                start_z, end_z, _, _ = self.row_ends(k, r)
                for name, tag, z in (("StartSide", "StartSideDigBrick", start_z),
                                     ("EndSide", "EndSideDigBrick", end_z)):
                    bricks.append({
                        "name": name, "tag": tag, "position": vec(0, SIDE_HEIGHT / 2, z),
                        "components": [{"type": "ContactVolume",
                                        "size": vec(0.8, SIDE_HEIGHT, SIDE_THICKNESS)}]})
                rows.append({"name": "Row%02d" % r, "position": vec(x, self.floor_y(k), 0),
                             "children": bricks, "dense": True})
            # Hidden at load: the layer controller shows the current layer and the next, then one
            # more at each change, so that the deeper ground appears as the digging reaches it.
            self.layer_rows.append(rows)
            layer = {"name": "Layer%d" % k, "active": False}
            if not self.row_files(k):
                layer["children"] = rows
            layers.append(layer)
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
            for r, x in enumerate(self.row_x[k]):
                _, _, first, last = self.row_ends(k, r)
                row_points = [{"name": "P%d" % p,
                               "position": vec(x, self.floor_y(k),
                                               first + (last - first) * p / (points - 1))}
                              for p in range(points)]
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
        x = self.road_x()
        foot = self.ramp_foot_z()
        lane_z = self.lane_z(0)
        return [(x, 0, foot - 3), (x, 0, foot), (x, self.rim_y, self.z_front - FRONT_WALL),
                (x, self.cut_y(lane_z), lane_z), (self.row_x[0][0], self.floor_y(0), lane_z)]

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
            for r, x in enumerate(self.row_x[k]):
                start_z, end_z, _, _ = self.row_ends(k, r)
                rows.append({
                    "path": "Quarry/GroundLayers/Layer%d/Row%02d" % (k, r),
                    "x": x + ox,
                    "startSideZ": start_z + oz,
                    "endSideZ": end_z + oz,
                    "endsAtFront": not self.forward(k, r),
                    "endSidePath": "Quarry/GroundLayers/Layer%d/Row%02d/EndSide" % (k, r)})
            z0, z1 = self.footprint_z(k)
            layers.append({"floorY": self.floor_y(k) + oy, "footprintZ": [z0 + oz, z1 + oz],
                           "loadZ": self.load_z(k) + oz, "rows": rows})
        road_x = self.road_x() + ox
        return {
            "origin": list(self.origin),
            "innerX": [ox - self.inner_x, ox + self.inner_x],
            "outerX": [ox - self.inner_x - WALL, ox + self.inner_x + WALL],
            "frontZ": self.z_front + oz - FRONT_WALL,
            "backZ": self.z_back + oz + WALL,
            "rimY": self.rim_y + oy,
            "approach": [list(self.world(*p)) for p in self.approach_points()],
            "rampFootZ": self.ramp_foot_z() + oz,
            "haulRoad": {"x": road_x, "width": CUT_WIDTH, "topZ": self.cut_start_z() + oz,
                         "rimY": self.rim_y + oy, "dropPerUnit": self.step / self.lane,
                         "layerZ": [self.load_z(k) + oz for k in range(self.layers)]},
            "layers": layers,
            "digging": "Quarry/DiggingPlaces",
        }

    def counts(self):
        """Dig bricks per layer and the digging truck's drive along the rows, for the report."""
        result = []
        for k in range(self.layers):
            _, count = self.brick_length(k)
            _, _, first, last = self.row_ends(k, 0)
            result.append({"rows": self.rows[k], "bricks": self.rows[k] * count,
                           "drive": self.rows[k] * (abs(last - first) + self.row_width[k])})
        return result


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
