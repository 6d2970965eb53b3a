"""Shared pieces of the site generator: numbers and vectors as the scene file writes them, colours,
mesh parts and boxes, and the writer that lays a part file out (objects with children open up, one
child per line; everything else on one line)."""

import json


class DescriptionError(Exception):
    pass


def need(condition, what):
    if not condition:
        raise DescriptionError(what)


def num(value):
    """A number as the scene file writes it: at most four decimals, whole numbers without."""
    rounded = round(value, 4)
    if rounded == int(rounded):
        return int(rounded)
    return rounded


def vec(x, y, z):
    return [num(x), num(y), num(z)]


def shade(color, factor):
    """A colour "#RRGGBB[AA]" made darker (factor < 1) or lighter (factor > 1)."""
    channels = [int(color[i:i + 2], 16) for i in (1, 3, 5)]
    scaled = [max(0, min(255, round(c * factor))) for c in channels]
    return "#" + "".join("%02X" % c for c in scaled) + color[7:9]


def mesh(kind, color, emissive=None):
    component = {"type": "MeshRenderer", "mesh": kind, "color": color}
    if emissive is not None:
        component["emissive"] = emissive
    return component


def block(name, x0, x1, y0, y1, z0, z1, color, kind="Box", rotation=None):
    """A box (or wedge) filling the given bounds."""
    result = {"name": name, "position": vec((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2)}
    if rotation:
        result["rotation"] = rotation
    result["scale"] = vec(x1 - x0, y1 - y0, z1 - z0)
    result["components"] = [mesh(kind, color)]
    return result


def part(name, position, scale, kind, color, rotation=None, emissive=None):
    result = {"name": name, "position": vec(*position)}
    if rotation:
        result["rotation"] = rotation
    result["scale"] = vec(*scale)
    result["components"] = [mesh(kind, color, emissive)]
    return result


def zoom_readable(parts, readable):
    """A vehicle's visual parts grow with the camera's distance, so it reads at every zoom."""
    return {"type": "ZoomReadable", "_parts": parts,
            "nearDistance": readable["nearDistance"], "largest": readable["largest"]}


def nitro(name, position, rotation, particles):
    """The touch boost's flame: big and bright enough to read on a phone at the first view."""
    return effect(name, position, rotation, looping=False, duration=0.3, rate=90, lifetime=0.4,
                  speed=5, spread=10, size=0.34, sizeEnd=0.06, color="#C8F0FFFF",
                  colorEnd="#2E6BFF00", additive=True, maxParticles=particles)


def effect(name, position, rotation, **fields):
    component = {"type": "ParticleEffect", "playOnAwake": False}
    component.update(fields)
    return {"name": name, "position": vec(*position), "rotation": rotation,
            "components": [component]}


# ---- writing -----------------------------------------------------------------------------------

def compact(value):
    return json.dumps(value, separators=(", ", ": "))


def dense(value):
    return json.dumps(value, separators=(",", ":"))


def write_value(value, indent, out):
    pad = "  " * indent
    if isinstance(value, dict) and value.get("children") and not value.get("dense"):
        out.append("{\n")
        keys = list(value)
        for i, key in enumerate(keys):
            out.append(pad + "  " + json.dumps(key) + ": ")
            if key == "children":
                write_list(value[key], indent + 1, out)
            else:
                out.append(compact(value[key]))
            out.append(",\n" if i + 1 < len(keys) else "\n")
        out.append(pad + "}")
    elif isinstance(value, dict) and value.get("dense"):
        # Thousands of bricks: the object and its children on one line each, without spaces.
        body = {k: v for k, v in value.items() if k not in ("dense", "children")}
        text = dense(body)
        if "children" in value:
            children = ",\n".join(pad + "  " + dense(c) for c in value["children"])
            text = text[:-1] + ',"children":[\n' + children + "\n" + pad + "]}"
        out.append(text)
    else:
        out.append(compact(value))


def write_list(values, indent, out):
    if not values:
        out.append("[]")
        return
    pad = "  " * indent
    out.append("[\n")
    for i, value in enumerate(values):
        out.append(pad + "  ")
        write_value(value, indent + 1, out)
        out.append(",\n" if i + 1 < len(values) else "\n")
    out.append(pad + "]")


def render(objects, templates, parent=None):
    """A part file; with `parent`, its objects are made that object's children."""
    out = ["{\n"]
    if parent is not None:
        out.append('  "parent": %s,\n' % json.dumps(parent))
    out.append('  "objects": ')
    write_list(objects, 1, out)
    out.append(',\n  "templates": ')
    write_list(templates, 1, out)
    out.append("\n}\n")
    return "".join(out)
