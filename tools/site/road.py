"""The road: from the foot of the quarry's approach ramp a short spur down to the main road, which
runs west along the front of the site; avenues branch off it to the north, one per twelve plots,
with the plots on both sides. Trucks keep right: northbound on an avenue's east lane. South of
the main road a bypass gives each avenue after the first a ring of its own, further out the
further the avenue, which its trucks drive round both ways."""

import math

from .common import block, need, vec



class Road:
    def __init__(self, d, quarry, buildings, plots_per_avenue):
        need(d["width"] >= 4, "road.width must be 4 or more: two lanes")
        self.d = d
        self.z = d["z"]
        self.half = d["width"] / 2
        self.lane = d["width"] / 4
        self.spur_x = quarry["approach"][0][0]
        self.avenues = [d["firstAvenueX"] - k * d["avenueSpacing"]
                        for k in range(math.ceil(buildings / plots_per_avenue))]
        self.end_z = d["avenueEndZ"]
        self.west_x = self.avenues[-1] - self.half
        self.spur_end_z = quarry["approach"][0][2]
        # The bypass: a road south from the main road between the first two avenues, and from it
        # one ring per avenue, each further south, back north up that avenue's southern end. The
        # trucks for the avenues further out drive round it, so the later buildings' trips grow
        # longer while the first avenue's stay quick.
        bypass = d.get("bypass", {"x": 0, "depths": []})
        self.bypass_x = bypass["x"]
        depths = bypass["depths"] + [0] * len(self.avenues)
        self.ring_z = [self.z - depth if depth > 0 else None
                       for depth in depths[:len(self.avenues)]]
        need(all(z is None or self.bypass_x > x for z, x in zip(self.ring_z, self.avenues)),
             "road.bypass.x must lie east of every avenue that it serves")
        self.south_z = min([z for z in self.ring_z if z is not None], default=self.z)

    def polyline(self):
        """The road's centre lines: the spur, the main road, the avenues (each from the main road)."""
        return {
            "spur": [[self.spur_x, 0, self.spur_end_z], [self.spur_x, 0, self.z]],
            "main": [[self.spur_x, 0, self.z], [self.west_x, 0, self.z]],
            "avenues": [[[x, 0, self.z], [x, 0, self.end_z]] for x in self.avenues],
            "laneOffset": self.lane,
            "width": self.d["width"],
        }

    def objects(self, plots):
        h = self.half
        colors = self.d["colors"]
        asphalt, edge, mark, plot = (colors[k] for k in ("asphalt", "edge", "marking", "plot"))
        pieces = [
            block("Spur", self.spur_x - h, self.spur_x + h, 0, 0.04, self.z - h, self.spur_end_z,
                  asphalt),
            block("Main", self.west_x, self.spur_x + h, 0, 0.04, self.z - h, self.z + h, asphalt),
            block("MainEdgeSouth", self.west_x, self.spur_x + h, 0, 0.05, self.z - h - 0.4,
                  self.z - h, edge),
        ]
        for k, x in enumerate(self.avenues):
            pieces.append(block("Avenue%d" % k, x - h, x + h, 0, 0.04, self.z + h, self.end_z,
                                asphalt))
        if self.south_z < self.z:
            pieces.append(block("Bypass", self.bypass_x - h, self.bypass_x + h, 0, 0.04,
                                self.south_z - h, self.z - h, asphalt))
        for k, (x, z) in enumerate(zip(self.avenues, self.ring_z)):
            if z is None:
                continue
            pieces.append(block("Ring%d" % k, x - h, self.bypass_x - h, 0, 0.04, z - h, z + h,
                                asphalt))
            pieces.append(block("AvenueSouth%d" % k, x - h, x + h, 0, 0.04, z + h, self.z - h,
                                asphalt))
        marks = []
        x = self.spur_x - 4
        while x > self.west_x + 2:
            marks.append(block("Dash", x - 1.2, x + 1.2, 0.04, 0.06, self.z - 0.12, self.z + 0.12,
                               mark))
            x -= 5
        for ax in self.avenues:
            z = self.z + h + 3
            while z < self.end_z - 2:
                marks.append(block("Dash", ax - 0.12, ax + 0.12, 0.04, 0.06, z - 1.2, z + 1.2,
                                   mark))
                z += 5
        pads = [block("Plot%02d" % i, p["x"] - 7.5, p["x"] + 7.5, 0, 0.06, p["z"] - 7.5,
                      p["z"] + 7.5, plot) for i, p in enumerate(plots)]
        return [{"name": "Road", "children": pieces},
                {"name": "RoadMarks", "children": marks, "dense": True},
                {"name": "Plots", "children": pads}]

    def route_to(self, x, z):
        """Road points from the quarry's spur to the avenue beside a plot at (x, z)."""
        avenue = min(self.avenues, key=lambda a: abs(a - x))
        side = 1 if x > avenue else -1
        ring_z = self.ring_z[self.avenues.index(avenue)]
        ring = [] if ring_z is None else [[self.bypass_x, 0, self.z], [self.bypass_x, 0, ring_z],
                                          [avenue, 0, ring_z]]
        return avenue, side, (
            [[self.spur_x, 0, self.spur_end_z], [self.spur_x, 0, self.z]] + ring +
            [[avenue, 0, self.z], [avenue + side * self.lane, 0, z]])
