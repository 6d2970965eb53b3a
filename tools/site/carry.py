"""The carrying trucks' routes and fleet (the carrying side of the site).

build(site) returns the objects of the part "SampleScene.carry": the approach route, the loading
places and red routes per layer, the black and white route per building, and the fleet. It may
also add components to the unloading spots of the site's green points (site["buildings"][i]
["spots"][j]["object"]), which are written after it returns. See README.md for what `site` holds.
"""


def build(site):
    return []
