"""Rocks and mesas around the site, never on it: a fixed pseudo-random scatter kept clear of the
quarry, the road and the plots."""

from .common import vec

ROCK_COLORS = ["#7E3A22FF", "#86402AFF", "#733320FF", "#7A3822FF", "#823C24FF"]
MESA_COLORS = ["#9C4A2AFF", "#A3512FFF", "#974628FF", "#8E4426FF"]


class Scatter:
    """A small linear congruential generator: the same numbers on every machine."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) % 2147483648
        return self.state / 2147483648

    def between(self, low, high):
        return low + (high - low) * self.next()


def objects(clear_boxes):
    """clear_boxes: (x0, x1, z0, z1) areas to keep free, margins included."""
    def clear(x, z, r):
        return all(not (x0 - r < x < x1 + r and z0 - r < z < z1 + r)
                   for x0, x1, z0, z1 in clear_boxes)

    scatter = Scatter(20261223)
    rocks = []
    while len(rocks) < 70:
        x, z = scatter.between(-330, 110), scatter.between(-120, 240)
        w = scatter.between(1.2, 6)
        if not clear(x, z, w):
            continue
        color = ROCK_COLORS[len(rocks) % len(ROCK_COLORS)]
        rocks.append({"name": "Rock%02d" % len(rocks), "position": vec(x, 0.1 * w / 2, z),
                      "rotation": [0, round(scatter.between(0, 180)), 0],
                      "scale": vec(w, w * scatter.between(0.35, 0.55), w * 0.8),
                      "components": [{"type": "MeshRenderer", "mesh": "Sphere", "color": color}]})
    mesas = []
    for k, (x, z, w, h, d, turn) in enumerate([
            (-90, -150, 120, 22, 40, 8), (50, -130, 70, 16, 30, -12), (110, 60, 36, 12, 90, 4),
            (-330, 40, 40, 18, 120, -6), (-260, -150, 80, 26, 36, 15), (100, 200, 50, 10, 30, 30)]):
        mesas.append({"name": "Mesa%d" % k, "position": vec(x, h / 2, z), "rotation": [0, turn, 0],
                      "scale": vec(w, h, d),
                      "components": [{"type": "MeshRenderer", "mesh": "Box",
                                      "color": MESA_COLORS[k % len(MESA_COLORS)]}]})
        mesas.append({"name": "Mesa%dCap" % k, "position": vec(x, h + 1, z),
                      "rotation": [0, turn, 0], "scale": vec(w * 0.7, 2, d * 0.7),
                      "components": [{"type": "MeshRenderer", "mesh": "Box",
                                      "color": MESA_COLORS[(k + 1) % len(MESA_COLORS)]}]})
    return [{"name": "Rocks", "children": rocks}, {"name": "Mesas", "children": mesas}]
