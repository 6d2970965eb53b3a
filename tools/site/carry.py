"""The carrying trucks' routes and fleet (the carrying side of the site).

build(site) returns the objects of the part "SampleScene.carry":
- CarryApproach: from the depot along the main road and up the spur to the quarry's entry.
- CarryLoading: one loading place per digging layer, each with red routes that run in along the
  approach ramp's inbound lane, down the pit's haul road to the layer's front lane, along its
  rows' end sides (the objects tagged "EndSideDigBrick", which fill the bed), and back up to the
  spur's outbound lane; the deeper the layer, the longer the way down. Every red route of every layer has the same number of points: a truck starts a
  new route at the place after its previous route's last point, so equal counts make it start at
  the first point.
- CarryBlack / CarryWhite: per building, in building order, the way from the quarry to the
  building's road stop (the last point, from which the building's heading points are laid out)
  and from the stop back to the quarry's entry, in the right-hand lanes.
- Fleet: forty vehicles in the order the garage rents them, a bulldozer at every fifth place from
  the first; each a full carrying truck (driver, bed of bricks, smoke and nitro, its own brick
  pool sized so that a truck at the farthest spot never waits for a brick), parked in staggered
  rows at the depot; only the first is active.
It also gives every unloading spot its CarryChildPoint.

Values may be given in site["carry"] (the description's "carry" key); DEFAULTS holds the rest.
"""

import math

from . import buildings as kinds
from .common import effect, need, nitro, part, vec, zoom_readable

DEFAULTS = {
    "vehicles": 40,
    "bulldozerEvery": 5,
    "redRoutes": 8,
    "bedBricks": 20,
    "arrival": 0.7,
    "depot": {"x": [-22, -2], "z": [-21, -25], "rows": 3},
    "readable": {"nearDistance": 45, "largest": 3},
}

BRICK_SPEED = 10.0  # a flying brick's speed
STAY = 0.3  # its stay on its place
SEND_INTERVAL = 0.1  # one brick every 0.1 s at most
RELEASE = (0, 1.25, -0.45)  # the release point on the bed, in the truck's frame
LANE_IN = 0.5  # the quarry ramps' two lanes: inbound and outbound either side of the ramp's axis
LOAD_LANE = [-0.28, 0.0, 0.28, -0.14, 0.14, -0.22, 0.22, 0.07]  # the red routes' offsets


def settings(site):
    values = dict(DEFAULTS)
    values.update(site.get("carry", {}))
    values["brickColors"] = site["brickColors"]  # the load looks like what it builds
    need(values["vehicles"] >= 1, "carry.vehicles must be 1 or more")
    need(values["redRoutes"] >= 8, "carry.redRoutes must be 8 or more: eight take turns")
    need(values["bedBricks"] >= 1, "carry.bedBricks must be 1 or more")
    return values


def right_of(direction):
    """The right-hand side of a direction on the ground (X right, Z forward, left-handed)."""
    dx, dz = direction
    length = math.hypot(dx, dz)
    return (dz / length, -dx / length)


def keep_right(points, offset):
    """A centre-line polyline moved to its right-hand lane, corners mitred."""
    result = []
    for i, p in enumerate(points):
        before = (p[0] - points[i - 1][0], p[2] - points[i - 1][2]) if i > 0 else None
        after = (points[i + 1][0] - p[0], points[i + 1][2] - p[2]) if i + 1 < len(points) else None
        sides = [right_of(d) for d in (before, after) if d and (d[0] or d[1])]
        sx = sum(s[0] for s in sides)
        sz = sum(s[1] for s in sides)
        if len(sides) == 2:
            scale = 1 + sides[0][0] * sides[1][0] + sides[0][1] * sides[1][1]
            sx, sz = sx / scale, sz / scale
        result.append((p[0] + sx * offset, p[1], p[2] + sz * offset))
    return result


def route_object(name, points, component):
    return {"name": name, "components": [component],
            "children": [{"name": "P%d" % i, "position": vec(*p)} for i, p in enumerate(points)]}


def split_to(points, count):
    """The polyline with its longest segments halved until it has `count` points."""
    points = list(points)
    while len(points) < count:
        longest = max(range(len(points) - 1),
                      key=lambda i: math.dist(points[i], points[i + 1]))
        a, b = points[longest], points[longest + 1]
        points.insert(longest + 1, tuple((x + y) / 2 for x, y in zip(a, b)))
    return points


# ---- the quarry: entry, exit and red routes --------------------------------------------------

class QuarryWay:
    def __init__(self, site):
        q = site["quarry"]
        self.q = q
        self.road = site["road"]
        lane = self.road["laneOffset"]
        foot = q["approach"][1]
        top = q["approach"][2]
        spur_x = self.road["spur"][0][0]
        self.ramp_x = foot[0]
        # In along the ramp's right-hand (east) lane, out along its west lane.
        self.entry = (self.ramp_x + LANE_IN, 0, q["approach"][0][2])
        self.way_in = [self.entry, (self.ramp_x + LANE_IN, 0, foot[2]),
                       (self.ramp_x + LANE_IN, top[1], top[2])]
        self.way_out = [(self.ramp_x - LANE_IN, top[1], top[2]),
                        (self.ramp_x - LANE_IN, 0, foot[2])]
        self.exit = (spur_x - lane, 0, q["approach"][0][2])
        self.spur_in = (spur_x + lane, 0, q["approach"][0][2] - 3)

    def haul_road(self, z, side):
        """A point of the haul road down the pit's cut at z, on the inbound (+1) or outbound (-1)
        lane."""
        h = self.q["haulRoad"]
        y = h["rimY"] - max(0.0, z - h["topZ"]) * h["dropPerUnit"]
        return (h["x"] + side * LANE_IN, max(self.q["layers"][-1]["floorY"], y), z)

    def red_route(self, layer, variant):
        """Onto the rim, down the haul road to the layer's front lane, out along the line of its
        end sides past every row that ends there (each variant turns in a different place near
        the far wall), back along the lane nearer the bench and up the haul road again."""
        d = self.q["layers"][layer]
        h = self.q["haulRoad"]
        road = h["x"]
        ends = sorted((r for r in d["rows"] if r["endsAtFront"]), key=lambda r: abs(r["x"] - road))
        need(len(ends) >= 2, "layer %d has fewer than two rows ending at the front" % layer)
        far = ends[-1]["x"]
        turn_x = far - math.copysign(0.4 * (variant % 4), far - road)
        y = d["floorY"]
        load_z = d["loadZ"] + LOAD_LANE[variant % len(LOAD_LANE)] * 0.3
        back_z = d["loadZ"] - 1.7
        top = h["topZ"]
        loading = [self.haul_road(load_z, 1), (turn_x, y, load_z), (turn_x, y, back_z),
                   self.haul_road(back_z, -1)]
        return (self.way_in + [self.haul_road(top, 1)] + loading + [self.haul_road(top, -1)] +
                self.way_out + [self.exit])


# ---- the building site: black and white routes -----------------------------------------------

def black_route(way, building, lane):
    road = building["roadRoute"]
    driven = keep_right(road, lane)
    return [way.exit] + driven[1:-1] + [tuple(road[-1])]


def white_route(way, building, lane):
    road = building["roadRoute"]
    avenue_x = road[-2][0]
    back = [(avenue_x, 0, road[-1][2])] + [tuple(p) for p in reversed(road[:-1])]
    driven = keep_right(back, lane)
    return driven[:-1] + [way.spur_in, way.entry]


# ---- the fleet -------------------------------------------------------------------------------

def farthest_flight(site):
    """The longest way from an unloading spot's release point to a brick place of its building."""
    far = 0.0
    for b in site["buildings"]:
        cells, _ = kinds.bricks(b["kind"], b["bricks"])
        px, _, pz = b["plot"]
        for spot in b["spots"]:
            sx, _, sz = spot["position"]
            rx, ry, rz = sx + RELEASE[0], RELEASE[1], sz + RELEASE[2]
            for cx, cy, cz in cells:
                far = max(far, math.dist((rx, ry, rz), (px + cx, cy, pz + cz)))
    return far


def pool_size(site):
    in_air = farthest_flight(site) / BRICK_SPEED + STAY + 3 / 60
    return math.ceil(in_air / SEND_INTERVAL) + 2


TRUCK_COLORS = ["#E8871EFF", "#D9532BFF", "#3C8DBCFF", "#5FA35AFF", "#C9B037FF", "#8E5FB5FF"]


def hauler_model(color):
    """A tipper facing +Z: cab in front, the bed behind it, six wheels."""
    dark, glass, chrome = "#2E2B28FF", "#2B3A44FF", "#9A948CFF"
    parts = [
        part("Chassis", (0, 0.32, 0), (0.8, 0.16, 1.7), "Box", dark),
        part("Cab", (0, 0.72, 0.55), (0.8, 0.62, 0.5), "Box", color),
        part("Windscreen", (0, 0.85, 0.81), (0.66, 0.26, 0.02), "Box", glass),
        part("Bumper", (0, 0.32, 0.88), (0.84, 0.14, 0.06), "Box", chrome),
        part("Lamp", (0.28, 0.46, 0.88), (0.1, 0.08, 0.03), "Box", "#FFE3A8FF", emissive=1),
        part("LampLeft", (-0.28, 0.46, 0.88), (0.1, 0.08, 0.03), "Box", "#FFE3A8FF", emissive=1),
        part("Exhaust", (0.36, 1.0, 0.3), (0.06, 0.4, 0.06), "Cylinder", "#333333FF"),
    ]
    for side, x in (("Left", -0.42), ("Right", 0.42)):
        for end, z in (("Front", 0.55), ("Mid", -0.25), ("Back", -0.6)):
            parts.append(part("Wheel" + side + end, (x, 0.2, z), (0.38, 0.16, 0.38), "Cylinder",
                              "#1F1D1BFF", [0, 0, 90]))
    return {"name": "Model", "children": parts}


def dozer_model(color):
    """A tracked bulldozer with a blade in front and a hopper behind its cab."""
    dark, steel, glass = "#2E2B28FF", "#5E5A55FF", "#2B3A44FF"
    parts = [
        part("TrackLeft", (-0.4, 0.2, 0), (0.26, 0.4, 1.5), "Box", dark),
        part("TrackRight", (0.4, 0.2, 0), (0.26, 0.4, 1.5), "Box", dark),
        part("Body", (0, 0.5, 0.1), (0.72, 0.3, 1.2), "Box", color),
        part("Cab", (0, 0.85, 0.35), (0.55, 0.45, 0.45), "Box", color),
        part("Window", (0, 0.92, 0.58), (0.45, 0.2, 0.02), "Box", glass),
        part("Blade", (0, 0.35, 0.92), (1.2, 0.5, 0.1), "Box", steel, [-12, 0, 0]),
        part("Arm", (0, 0.45, 0.72), (0.9, 0.08, 0.35), "Box", steel),
        part("Exhaust", (0.25, 1.15, 0.15), (0.06, 0.35, 0.06), "Cylinder", "#333333FF"),
    ]
    return {"name": "Model", "children": parts}


def bed(count, bulldozer, colors):
    """The bed: the load's bricks (hidden until the truck passes a row end) and the tray last."""
    tray = "#6B4A38FF" if bulldozer else "#8A7F73FF"
    bricks = []
    for i in range(count):
        layer, cell = divmod(i, 8)
        x = -0.2 + 0.4 * (cell % 2)
        z = -0.75 + 0.3 * (cell // 2)
        color = colors[(i + layer) % len(colors)] + "FF"
        bricks.append({"name": "Load%02d" % i, "active": False,
                       "position": vec(x, 0.78 + 0.26 * layer, z + 0.1 * (layer % 2)),
                       "scale": vec(0.36, 0.24, 0.27),
                       "components": [{"type": "MeshRenderer", "mesh": "Box", "color": color}]})
    bricks.append(part("Tray", (0, 0.6, -0.35), (0.84, 0.12, 1.15), "Box", tray))
    return {"name": "Bed", "children": bricks}


def vehicle_effects():
    up, back = [-90, 0, 0], [0, 180, 0]
    return {"name": "Effects", "children": [
        effect("Smoke", (0.36, 1.25, 0.3), up, rate=8, lifetime=1.2, speed=1, spread=15,
               size=0.12, sizeEnd=0.5, color="#4A4540B0", colorEnd="#6A625800", gravity=-0.3,
               maxParticles=16),
        effect("Haze", (0.36, 1.3, 0.3), [-80, 0, 0], rate=4, lifetime=1.8, speed=0.5,
               spread=30, size=0.2, sizeEnd=0.8, color="#8A7F73A0", colorEnd="#9A8F8300",
               gravity=-0.2, maxParticles=10),
        nitro("NitroLeft", (-0.25, 0.35, -0.9), back, 40),
        nitro("NitroRight", (0.25, 0.35, -0.9), back, 40),
    ]}


def vehicle(index, values, position, pool):
    bulldozer = index % values["bulldozerEvery"] == 0
    name = "Vehicle%02d" % index
    path = "Fleet/" + name
    color = TRUCK_COLORS[index % len(TRUCK_COLORS)]
    load = ["%s/Bed/Load%02d" % (path, i) for i in range(values["bedBricks"])]
    effects = path + "/Effects/"
    result = {
        "name": name,
        "active": index == 0,
        "position": vec(*position),
        "components": [
            {"type": "ContactVolume", "shape": "Box", "center": vec(0, 0.5, 0),
             "size": vec(1.2, 1, 1.8)},
            {"type": "TruckCarryStateManager", "_firstMoving": "CarryApproach",
             "_cityPointParent": "CityPoints", "_blackFirstMoving": "CarryBlack",
             "_whiteTurnBack": "CarryWhite", "_generalDigging": "CarryLoading",
             "_distanceThreeShold": values["arrival"], "isCanMove": True,
             "_disableAndEnableeTransportBrricks": path, "_pooler": path},
            {"type": "DisableAndEnableTrransporttingBricks", "transportBricksParent": path + "/Bed",
             "_transformBricksChilds": load},
            {"type": "TruckCarryParticless", "nitroOne": effects + "NitroLeft",
             "nitroTwo": effects + "NitroRight", "smokeParticleFirst": effects + "Smoke",
             "smokeParticleSecond": effects + "Haze"},
            {"type": "ObjectPooler", "carryStateManager": path,
             "_pooledObject": "Fleet/FlyingBrick", "_brickPoolingPoint": path + "/Release",
             "_pooledAmount": pool},
            zoom_readable([path + "/Model", path + "/Bed", path + "/Effects"],
                          values["readable"])],
        "children": [dozer_model(color) if bulldozer else hauler_model(color),
                     bed(values["bedBricks"], bulldozer, values["brickColors"]), vehicle_effects(),
                     {"name": "Release", "position": vec(*RELEASE)}]}
    return result


def flying_brick(color):
    """The flying brick the pools clone: hidden, so that the clones start in the pool."""
    return {"name": "FlyingBrick", "active": False, "scale": vec(0.9, 0.9, 0.9),
            "components": [{"type": "MeshRenderer", "mesh": "Box", "color": color + "FF"},
                           {"type": "PollingBrick", "smoke": "Fleet/FlyingBrick/Smoke"}],
            "children": [effect("Smoke", (0, -0.4, 0), [-90, 0, 0], rate=30, lifetime=0.5,
                                speed=1.2, spread=70, size=0.3, sizeEnd=0.8,
                                color="#D9B48AC0", colorEnd="#D9B48A00", maxParticles=8)]}


def depot_slots(values):
    d = values["depot"]
    per_row = math.ceil(values["vehicles"] / d["rows"])
    slots = []
    for i in range(values["vehicles"]):
        row, place = divmod(i, per_row)
        t = place / max(1, per_row - 1)
        x = d["x"][1] + (d["x"][0] - d["x"][1]) * t + (0.8 if row % 2 else 0)
        z = d["z"][0] + (d["z"][1] - d["z"][0]) * row / max(1, d["rows"] - 1)
        slots.append((x, 0, z))
    return slots


def build(site):
    values = settings(site)
    way = QuarryWay(site)
    lane = site["road"]["laneOffset"]
    main_z = site["road"]["main"][0][2]
    spur_x = site["road"]["spur"][0][0]

    # The approach: from the depot onto the main road's eastbound lane, up the spur's northbound
    # lane, and into the quarry; the trucks leave it at its fourth point.
    approach = [((values["depot"]["x"][0] + values["depot"]["x"][1]) / 2, 0, main_z - lane),
                (spur_x + lane, 0, main_z - lane), way.spur_in, way.entry]

    layers = len(site["quarry"]["layers"])
    red = [[way.red_route(k, r) for r in range(values["redRoutes"])] for k in range(layers)]
    points = max(len(route) for place in red for route in place)
    places = []
    for k, routes in enumerate(red):
        places.append({"name": "Place%02d" % k,
                       "components": [{"type": "CarryParentPoint", "isIndexEqual": 8}],
                       "children": [route_object("Red%d" % r, split_to(route, points),
                                                 {"type": "RedChildPoint"})
                                    for r, route in enumerate(routes)]})

    black, white = [], []
    for b in site["buildings"]:
        i = b["index"]
        black.append(route_object("Black%02d" % i, black_route(way, b, lane),
                                  {"type": "CarryChildPoint", "blacBody": True}))
        white.append(route_object("White%02d" % i, white_route(way, b, lane),
                                  {"type": "CarryChildPoint", "whiteBody": True}))
        for spot in b["spots"]:
            spot["object"].setdefault("components", []).append({"type": "CarryChildPoint"})

    pool = pool_size(site)
    fleet = [vehicle(i, values, slot, pool) for i, slot in enumerate(depot_slots(values))]
    return [
        route_object("CarryApproach", approach, {"type": "TruckCarryFirstMoving"}),
        {"name": "CarryLoading",
         "components": [{"type": "CarryGeneralDiggingPoint",
                         "_generalDigging": site["paths"]["generalDigging"],
                         "child": ["CarryLoading/Place%02d" % k for k in range(layers)]}],
         "children": places},
        {"name": "CarryBlack",
         "components": [{"type": "BlackFirstMovingPoints",
                         "pointParent": site["paths"]["cityPointParent"]}],
         "children": black},
        {"name": "CarryWhite",
         "components": [{"type": "WhitePointTurnBack",
                         "pointParent": site["paths"]["cityPointParent"]}],
         "children": white},
        {"name": "Fleet", "children": [flying_brick(values["brickColors"][1])] + fleet},
    ]
