"""The kinds of building: how each lays its bricks, ring by ring from the ground up, and the
finished model (the city object) that stands in its stead once its last brick is in.

A brick layout is a list of cell centres (x, y, z) in the building's own frame, one unit apart,
layer by layer from the ground, each layer going round the building; a building takes the first n.
A model is built from boxes, cylinders, spheres and wedges in the palette of the intro's city:
white and pale grey shells, grey steel, dark glass, red-orange beacons.
"""

import math

from .common import mesh, num, part, shade, vec

SHELL, SHELL_DARK, STEEL, GLASS = "#D6CFC3FF", "#CBC2B5FF", "#9A948CFF", "#2B3A44FF"
BEACON, LIGHT, PLANTS, PAD = "#FF5A3CFF", "#FFE3A8FF", "#5E8E4AFF", "#7A746CFF"

KINDS = ["dome", "workshop", "greenhouse", "pad", "tower", "apartment"]


def around(cells):
    """Cells of one layer in the order a builder goes round: by angle about the centre."""
    return sorted(cells, key=lambda c: (math.atan2(c[1], c[0]), c[0] * c[0] + c[1] * c[1]))


def rect_ring(w, d):
    cells = []
    for i in range(w):
        for j in range(d):
            if i in (0, w - 1) or j in (0, d - 1):
                cells.append((i - (w - 1) / 2, j - (d - 1) / 2))
    return around(cells)


def rect_fill(w, d):
    return around([(i - (w - 1) / 2, j - (d - 1) / 2) for i in range(w) for j in range(d)])


def disc_ring(r, thickness=1.0):
    cells = []
    reach = int(math.ceil(r)) + 1
    for i in range(-reach, reach + 1):
        for j in range(-reach, reach + 1):
            dist = math.hypot(i, j)
            if dist <= r and (dist > r - thickness or r < 1):
                cells.append((i, j))
    return around(cells)


def stack(layers):
    """Layer cell lists to (x, y, z) brick centres, bottom layer first."""
    return [(x, y + 0.5, z) for y, cells in enumerate(layers) for x, z in cells]


def count(layers):
    return sum(len(cells) for cells in layers)


def grow(base_layer, top_layers, n):
    """Enough repeats of the base layer under the top layers to hold n bricks."""
    repeats = max(1, math.ceil((n - count(top_layers)) / len(base_layer)))
    return [base_layer] * repeats + top_layers


# ---- kinds: bricks and size -------------------------------------------------------------------

def dome_layers(n):
    radius = 3.5 if n < 350 else 4.5 if n < 700 else 5.5 if n < 1100 else 6.5
    shell = [disc_ring(math.sqrt(max(radius * radius - y * y, 0.25)), 1.3)
             for y in range(int(radius) + 1)]
    layers = grow(disc_ring(radius, 1.0), shell, n)
    return layers, {"radius": radius}


def workshop_layers(n):
    w, d = (9, 7) if n < 350 else (11, 9) if n < 800 else (13, 11)
    ring, floor = rect_ring(w, d), rect_fill(w, d)
    layers = []
    while count(layers) < n:
        layers.append(floor if len(layers) % 5 == 4 else ring)
    return layers, {"w": w, "d": d}


def greenhouse_layers(n):
    radius = 4.5 if n < 500 else 5.5
    length = 13 if n >= 250 else 9
    layers = []
    for y in range(int(radius) + 1):
        half = math.sqrt(max(radius * radius - y * y, 0.25))
        cells = []
        for j in range(length):
            z = j - (length - 1) / 2
            for i in range(-int(radius) - 1, int(radius) + 2):
                inside = abs(i) <= half
                wall = abs(i) > half - 1.3 or j in (0, length - 1)
                if inside and wall:
                    cells.append((i, z))
        layers.append(around(cells))
    base = rect_ring(2 * int(radius) + 1, length)
    return grow(base, layers, n), {"radius": radius, "length": length}


def pad_layers(n):
    radius = 5.5
    disc = disc_ring(radius, 99)
    tower = around([(x + 3.5, z + 3.5) for x, z in rect_ring(4, 4)])
    layers = [disc, disc_ring(radius, 1.0)]
    while count(layers) < n:
        layers.append(tower)
    return layers, {"radius": radius}


def tower_layers(n):
    w = 5 if n < 300 else 7 if n < 800 else 9
    return grow(rect_ring(w, w), [], n), {"w": w}


def apartment_layers(n):
    w, d = (7, 5) if n < 400 else (9, 6) if n < 800 else (11, 7) if n < 1200 else (13, 8)
    ring, floor = rect_ring(w, d), rect_fill(w, d)
    layers = []
    while count(layers) < n:
        layers.append(floor if len(layers) % 4 == 3 else ring)
    return layers, {"w": w, "d": d}


LAYERS = {"dome": dome_layers, "workshop": workshop_layers, "greenhouse": greenhouse_layers,
          "pad": pad_layers, "tower": tower_layers, "apartment": apartment_layers}


def kind_for(index, n):
    """Small buildings first go round domes, workshops, greenhouses and pads; bigger ones add
    towers and apartment blocks; a landing pad stays small."""
    if n < 450:
        return ["dome", "workshop", "greenhouse", "pad"][index % 4]
    return ["dome", "tower", "greenhouse", "apartment", "workshop", "tower"][index % 6]


def bricks(kind, n):
    """The first n brick centres of a building of this kind, and the sizes of its shape."""
    layers, size = LAYERS[kind](n)
    cells = stack(layers)[:n]
    size["height"] = max(y for _, y, _ in cells) + 0.5
    return cells, size


def brick_objects(cells, index, colors):
    objects = []
    for b, (x, y, z) in enumerate(cells):
        color = colors[(int(y) + index + (b % 2)) % len(colors)]
        objects.append({"name": "Brick", "active": False, "position": vec(x, y, z),
                        # A box is the renderer's default mesh: thousands of bricks leave it out.
                        "components": [{"type": "MeshRenderer", "color": color}]})
    return objects


# ---- kinds: finished models (Y up, centred on the plot, standing on the ground) ----------------

def beacon(x, y, z, size=0.5):
    return part("Beacon", (x, y, z), (size, size, size), "Sphere", BEACON, emissive=1)


def dome_model(size, accent):
    r, h = size["radius"] + 0.5, size["height"]
    drum = max(h - size["radius"], 0.5)
    parts = [part("Drum", (0, drum / 2, 0), (2 * r, drum, 2 * r), "Cylinder", SHELL_DARK),
             part("Windows", (0, drum * 0.6, 0), (2 * r + 0.1, 0.6, 2 * r + 0.1), "Cylinder",
                  GLASS),
             part("Dome", (0, drum, 0), (2 * r, 2 * (h - drum) + 0.5, 2 * r), "Sphere", SHELL),
             part("Band", (0, drum + 0.1, 0), (2 * r + 0.2, 0.3, 2 * r + 0.2), "Cylinder", accent),
             part("Airlock", (0, 1, -r), (2, 2, 2.4), "Box", SHELL_DARK),
             part("AirlockDoor", (0, 0.9, -r - 1.21), (1.2, 1.6, 0.05), "Box", GLASS),
             part("Mast", (r * 0.5, h + 1.2, 0), (0.2, 3, 0.2), "Cylinder", STEEL),
             beacon(r * 0.5, h + 2.8, 0)]
    return parts


def workshop_model(size, accent):
    w, d, h = size["w"], size["d"], size["height"]
    return [part("Hall", (0, h / 2, 0), (w, h, d), "Box", SHELL_DARK),
            part("Roof", (0, h + 0.6, 0), (w + 0.4, 1.2, d + 0.4), "Wedge", STEEL),
            part("Door", (0, min(h, 4) / 2, -d / 2 - 0.03), (w * 0.5, min(h, 4) * 0.8, 0.1), "Box",
                 GLASS),
            part("Stripe", (0, h * 0.8, -d / 2 - 0.05), (w, 0.4, 0.1), "Box", accent),
            part("Chimney", (w / 2 - 1, h + 2, d / 2 - 1), (0.8, 3, 0.8), "Cylinder", STEEL),
            part("Lamp", (w / 2 - 0.5, min(h, 4), -d / 2 - 0.2), (0.4, 0.4, 0.4), "Sphere", LIGHT,
                 emissive=1)]


def greenhouse_model(size, accent):
    r, length, h = size["radius"] + 0.5, size["length"], size["height"]
    base = max(h - size["radius"] - 0.5, 0)
    parts = [part("Vault", (0, base, 0), (2 * r, length, 2 * r), "Cylinder", "#A8D5B5FF",
                  [90, 0, 0]),
             part("Plants", (0, base + 0.3, 0), (2 * r - 1.5, length - 1, 1.6), "Box", PLANTS)]
    if base > 0:
        parts.append(part("Base", (0, base / 2, 0), (2 * r, base, length), "Box", SHELL_DARK))
    for k in range(3):
        z = (k - 1) * (length / 3)
        parts.append(part("Rib%d" % k, (0, base, z), (2 * r + 0.2, 0.3, 2 * r + 0.2), "Cylinder",
                          SHELL, [90, 0, 0]))
    parts += [part("EndFront", (0, base + 1.2, -length / 2), (2.2, 2.4, 0.6), "Box", accent),
              beacon(0, base + r + 0.4, 0, 0.4)]
    return parts


def pad_model(size, accent):
    r = size["radius"] + 0.5
    h = size["height"]
    return [part("Pad", (0, 0.25, 0), (2 * r, 0.5, 2 * r), "Cylinder", PAD),
            part("Ring", (0, 0.52, 0), (2 * r - 1.4, 0.04, 2 * r - 1.4), "Cylinder", LIGHT,
                 emissive=0.6),
            part("Inner", (0, 0.55, 0), (2 * r - 2.2, 0.04, 2 * r - 2.2), "Cylinder", PAD),
            part("HLeft", (-1.2, 0.6, 0), (0.5, 0.04, 3.2), "Box", accent, emissive=0.5),
            part("HRight", (1.2, 0.6, 0), (0.5, 0.04, 3.2), "Box", accent, emissive=0.5),
            part("HBar", (0, 0.6, 0), (2.4, 0.04, 0.5), "Box", accent, emissive=0.5),
            part("Rim", (0, 0.75, 0), (2 * r, 0.5, 2 * r), "Cylinder", SHELL_DARK),
            part("RimInner", (0, 0.76, 0), (2 * r - 2, 0.52, 2 * r - 2), "Cylinder", PAD),
            part("Tower", (3.5, h / 2, 3.5), (4, h, 4), "Box", SHELL_DARK),
            part("ControlRoom", (3.5, h + 0.7, 3.5), (4.6, 1.4, 4.6), "Box", GLASS),
            part("TowerRoof", (3.5, h + 1.5, 3.5), (4.8, 0.25, 4.8), "Box", SHELL),
            beacon(3.5, h + 2, 3.5),
            part("Lander", (-1, 2.6, -0.5), (1.4, 4, 1.4), "Cylinder", SHELL),
            part("LanderTip", (-1, 4.8, -0.5), (1.4, 1.4, 1.4), "Sphere", accent),
            part("LegA", (-1.9, 0.8, -0.5), (0.2, 1.6, 0.2), "Box", STEEL, [0, 0, -20]),
            part("LegB", (-0.1, 0.8, -0.5), (0.2, 1.6, 0.2), "Box", STEEL, [0, 0, 20])]


def tower_model(size, accent):
    w, h = size["w"], size["height"]
    parts = [part("Shaft", (0, h / 2, 0), (w, h, w), "Box", SHELL)]
    for k in range(int(h // 4)):
        y = 2 + 4 * k
        parts.append(part("Windows%d" % k, (0, y, 0), (w + 0.06, 1.0, w + 0.06), "Box", GLASS))
    parts += [part("Crown", (0, h + 0.5, 0), (w + 0.6, 1, w + 0.6), "Box", accent),
              part("Antenna", (0, h + 3.5, 0), (0.25, 5, 0.25), "Cylinder", STEEL),
              beacon(0, h + 6.1, 0, 0.6)]
    return parts


def apartment_model(size, accent):
    w, d, h = size["w"], size["d"], size["height"]
    parts = [part("Block", (0, h / 2, 0), (w, h, d), "Box", SHELL_DARK)]
    for k in range(int(h // 4)):
        y = 2.2 + 4 * k
        parts.append(part("Floor%d" % k, (0, y, -d / 2 - 0.35), (w - 1, 0.25, 0.7), "Box", SHELL))
        parts.append(part("Glass%d" % k, (0, y + 1, -d / 2 - 0.02), (w - 1.5, 1.2, 0.05), "Box",
                          GLASS))
    parts += [part("RoofUnit", (w / 4, h + 0.8, 0), (w / 3, 1.6, d / 2), "Box", STEEL),
              part("Tank", (-w / 4, h + 1, 0), (1.6, 2, 1.6), "Cylinder", accent),
              beacon(-w / 4, h + 2.3, 0, 0.4)]
    return parts


MODELS = {"dome": dome_model, "workshop": workshop_model, "greenhouse": greenhouse_model,
          "pad": pad_model, "tower": tower_model, "apartment": apartment_model}
ACCENTS = ["#C0703EFF", "#FF7A00FF", "#8A3C22FF", "#E0A012FF", "#4A7FA8FF"]


def city_object(name, kind, size, index):
    """The city object template: the model turned a quarter about X, as cloning turns it back, and
    its opening effect pointing up once placed."""
    accent = ACCENTS[index % len(ACCENTS)]
    top = size["height"]
    return {
        "name": name,
        "components": [{"type": "CityOpenParticle", "_spawnPartcile": "~/Opening"}],
        "children": [
            {"name": "Model", "rotation": [90, 0, 0], "children": MODELS[kind](size, accent)},
            {"name": "Opening", "position": vec(0, 0, num(top * 0.4)),
             "components": [{"type": "ParticleEffect", "playOnAwake": False, "looping": False,
                             "duration": 1.2, "rate": 90, "lifetime": 1.6, "speed": 7,
                             "spread": 55, "size": 1.1, "sizeEnd": 0.15,
                             "color": "#FFE7A0FF", "colorEnd": shade(accent, 1.2)[:7] + "00",
                             "gravity": 4, "additive": True, "maxParticles": 160}]}]}
