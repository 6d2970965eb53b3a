#!/usr/bin/env python3
"""Generates the game scene's whole site from its short description.

    tools/generate_site.py [--description tools/site.json] [--output-dir assets/scenes/parts]

Writes one part file per piece of the site, all in one world (layout in tools/site/README.md):
SampleScene.quarry (the quarry, its approach and the digging truck; the rows of the layers
`quarry.rowFiles` names in SampleScene.quarry.layerK.rowsN), SampleScene.road (the road
from the quarry to the plots), SampleScene.city (the buildings with their bricks, green points and
unloading spots, the city objects, the city's controller and panel), SampleScene.carry (the
carrying trucks' routes and fleet, from tools/site/carry.py) and SampleScene.scenery (rocks and
mesas around the site). Output is deterministic: the same description gives the same bytes.
Uses only the Python standard library.
"""

import argparse
import importlib.util
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_DESCRIPTION = os.path.join(ROOT, "tools", "site.json")
DEFAULT_OUTPUT = os.path.join(ROOT, "assets", "scenes", "parts")
PACKAGE = os.path.join(ROOT, "tools", "site")


def load_package():
    # The folder is called "site", as Python's own start-up module is: load it under a name of its
    # own so that the two never meet.
    location = importlib.util.spec_from_file_location(
        "site_generator", os.path.join(PACKAGE, "__init__.py"),
        submodule_search_locations=[PACKAGE])
    package = importlib.util.module_from_spec(location)
    sys.modules["site_generator"] = package
    location.loader.exec_module(package)
    return importlib.import_module("site_generator.layout")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--description", default=DEFAULT_DESCRIPTION)
    parser.add_argument("--output-dir", default=DEFAULT_OUTPUT)
    args = parser.parse_args(argv)
    layout = load_package()
    with open(args.description, encoding="utf-8") as file:
        description = json.load(file)
    try:
        parts = layout.generate(description)
    except (layout.DescriptionError, KeyError, TypeError) as error:
        sys.stderr.write("%s: %s\n" % (args.description, error))
        return 1
    os.makedirs(args.output_dir, exist_ok=True)
    for name, text in parts:
        with open(os.path.join(args.output_dir, name + ".json"), "w", encoding="utf-8",
                  newline="\n") as file:
            file.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
