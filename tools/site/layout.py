"""The site in one world: the quarry, the road, the city and its green points, the carrying routes
and the scenery, as part files of the game scene, and the `site` structure handed to carry.py."""

from . import carry, scenery
from .city import City
from .common import DescriptionError, render
from .quarry import Quarry, check_description
from .road import Road

__all__ = ["DescriptionError", "generate", "site_of"]


def site_of(description):
    """The whole layout, before anything is written: (site, quarry, road, city)."""
    quarry_d = description["quarry"]
    check_description(quarry_d)
    quarry = Quarry(quarry_d)
    geometry = quarry.geometry()
    city_d = description["city"]
    road = Road(description["road"], geometry, city_d["buildings"], 2 * city_d["plotsPerSide"])
    city = City(city_d, road)
    site = {
        "quarry": geometry,
        "road": road.polyline(),
        "buildings": city.site_entries(),
        "paths": {"cityPointParent": "CityPoints", "cityController": "City",
                  "generalDigging": "Quarry/DiggingPlaces"},
        # The description's own values for the carrying routes and fleet, read by carry.py.
        "carry": description.get("carry", {}),
        "brickColors": city_d["brickColors"],
    }
    return site, quarry, road, city


def generate(description):
    site, quarry, road, city = site_of(description)
    carried = carry.build(site)
    city_objects, templates = city.objects()
    plots = [e["plot"] for e in city.entries]
    q = site["quarry"]
    clear = [(q["outerX"][0] - 4, q["outerX"][1] + 4, q["rampFootZ"] - 12, q["backZ"] + 4),
             (road.west_x - 12, road.spur_x + 8, road.south_z - 10, road.end_z + 14)]
    quarry_objects = quarry.objects()
    rows = [(name, render(children, [], parent)) for name, parent, children in quarry.row_parts()]
    return [
        ("SampleScene.quarry", render(quarry_objects, [])),
        *rows,
        ("SampleScene.road", render(road.objects(plots), [])),
        ("SampleScene.city", render(city_objects, templates)),
        ("SampleScene.carry", render(carried, [])),
        ("SampleScene.scenery", render(scenery.objects(clear), [])),
    ]
