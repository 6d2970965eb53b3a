"""The city: the buildings in building order, each on its plot beside an avenue, with its bricks,
its spawn point and its city object; the green points with their unloading spots; the city's
controller, its "city complete" panel and the brick layer (a site tool for previews).

Plots: along each avenue, northwards from the main road, one on the east side then one on the
west, `plotsPerSide` deep. The first `firstStage` buildings fill the avenues seen from the camera's
first-stage area (slots left over there stay empty); the rest take the avenues further west, seen
once the camera's bounds widen.
"""

import math

from . import buildings as kinds
from .common import need, vec

SPOT_OUT = 5.5  # from the avenue's centre line to the unloading spots
HEADING_BEYOND = 2.0


def brick_count(d, index):
    t = index / (d["buildings"] - 1)
    return round(d["firstBricks"] + (d["lastBricks"] - d["firstBricks"]) * t ** d["growth"])


def check(d):
    need(isinstance(d["buildings"], int) and d["buildings"] >= 48,
         "city.buildings must be a whole number of 48 or more")
    need(0 < d["firstStage"] <= d["buildings"], "city.firstStage must be 1 to city.buildings")
    need(d["firstBricks"] >= 1 and d["lastBricks"] >= d["firstBricks"],
         "city.firstBricks must be 1 or more and city.lastBricks at least as many")
    need(set(d["names"]) >= set(kinds.LAYERS),
         "city.names must name every kind of building: " + ", ".join(sorted(kinds.LAYERS)))


def titles(d, entries):
    """What the player reads when a building is finished: its kind's name, numbered from the
    second of a kind on ("Greenhouse", "Greenhouse 2")."""
    seen, result = {}, []
    for entry in entries:
        seen[entry["kind"]] = seen.get(entry["kind"], 0) + 1
        number = seen[entry["kind"]]
        name = d["names"][entry["kind"]]
        result.append(name if number == 1 else "%s %d" % (name, number))
    return result


def plot_slots(d, road):
    per_avenue = 2 * d["plotsPerSide"]
    first_avenues = math.ceil(d["firstStage"] / per_avenue)
    slots = []
    for k, ax in enumerate(road.avenues):
        for row in range(d["plotsPerSide"]):
            for side in (1, -1):
                slots.append({"avenue": k, "x": ax + side * d["plotOffset"],
                              "z": d["firstPlotZ"] + row * d["plotSpacing"],
                              "firstStage": k < first_avenues})
    first = [s for s in slots if s["firstStage"]][:d["firstStage"]]
    later = [s for s in slots if not s["firstStage"]]
    need(len(later) >= d["buildings"] - len(first), "the road has too few plots for the city")
    return first + later[:d["buildings"] - len(first)]


def spots_for(n):
    return 2 if n < 400 else 3 if n < 900 else 4


class City:
    def __init__(self, d, road):
        check(d)
        self.d = d
        self.road = road
        self.plots = plot_slots(d, road)
        self.entries = []
        for i, plot in enumerate(self.plots):
            n = brick_count(d, i)
            kind = kinds.kind_for(i, n)
            cells, size = kinds.bricks(kind, n)
            self.entries.append({"index": i, "plot": plot, "bricks": n, "kind": kind,
                                 "cells": cells, "size": size})

    def building_path(self, i):
        return "City/Buildings/Building%02d" % i

    def green_point(self, entry):
        i, plot = entry["index"], entry["plot"]
        avenue, side, route = self.road.route_to(plot["x"], plot["z"])
        stop = route[-1]
        centre = (avenue + side * SPOT_OUT, 0, plot["z"])
        count = spots_for(entry["bricks"])
        spots = []
        for j in range(count):
            sx, sz = centre[0], plot["z"] + (j - (count - 1) / 2) * 3.5
            dx, dz = sx - stop[0], sz - stop[2]
            length = math.hypot(dx, dz)
            hx, hz = sx + dx / length * HEADING_BEYOND, sz + dz / length * HEADING_BEYOND
            obj = {"name": "Spot%d" % j, "position": vec(sx - centre[0], 0, sz - centre[2]),
                   "children": [{"name": "Heading",
                                 "position": vec(hx - sx, 0, hz - sz)}]}
            spots.append({"position": [sx, 0, sz], "heading": [hx, 0, hz], "object": obj,
                          "path": "CityPoints/Green%02d/Spot%d" % (i, j)})
        point = {"name": "Green%02d" % i, "position": vec(*centre),
                 "components": [{"type": "CarryBuildIndexPoint"}],
                 "children": [s["object"] for s in spots]}
        return point, spots, route

    def site_entries(self):
        """Per building, what the carrying routes need (see README.md)."""
        result = []
        for entry in self.entries:
            point, spots, route = self.green_point(entry)
            entry["greenObject"] = point
            plot = entry["plot"]
            result.append({
                "index": entry["index"], "kind": entry["kind"], "bricks": entry["bricks"],
                "plot": [plot["x"], 0, plot["z"]], "firstStage": plot["firstStage"],
                "buildingPath": self.building_path(entry["index"]),
                "greenPoint": [point["position"][0], 0, point["position"][2]],
                "greenPointPath": "CityPoints/" + point["name"],
                "roadRoute": route, "spots": spots})
        return result

    def objects(self):
        buildings, spawns, points, templates = [], [], [], []
        names = titles(self.d, self.entries)
        for entry in self.entries:
            i, plot = entry["index"], entry["plot"]
            template = "CityObject%02d" % i
            buildings.append({
                "name": "Building%02d" % i, "position": vec(plot["x"], 0, plot["z"]),
                "components": [
                    {"type": "GetChildBricksPosition"}, {"type": "EnablingBricks"},
                    {"type": "EnablerCityObject", "enablingBricks": self.building_path(i),
                     "instantiateObject": "@" + template,
                     "spawnPoint": "City/Spawns/Spawn%02d" % i},
                    {"type": "BuildingName", "title": names[i]}],
                "children": kinds.brick_objects(entry["cells"], i, self.d["brickColors"]),
                "dense": True})
            spawns.append({"name": "Spawn%02d" % i, "position": vec(plot["x"], 0, plot["z"])})
            points.append(entry["greenObject"])
            templates.append(kinds.city_object(template, entry["kind"], entry["size"], i))
        city = {"name": "City",
                "components": [{"type": "CityBuildingController",
                                "_child": [self.building_path(e["index"]) for e in self.entries]}],
                "children": [{"name": "Spawns", "children": spawns},
                             {"name": "Buildings", "children": buildings}]}
        green = {"name": "CityPoints", "components": [{"type": "CityPointParent"}],
                 "children": points}
        tools = {"name": "SiteTools",
                 "components": [{"type": "BrickLayer", "cityPointParent": "CityPoints"}]}
        return [city, green, tools, complete_panel()], templates


def complete_panel():
    """Shown over the site once the last building stands; the site plays on behind it. It offers
    the next contract and can be closed, a button on the HUD then opening it again; the contract
    under way is shown beside the gear."""
    def rect(anchor_min, anchor_max, position, size, pivot=(0.5, 0.5)):
        return {"type": "UiRect", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
                "pivot": list(pivot), "anchoredPosition": list(position), "sizeDelta": list(size)}

    def label(name, text, size, color, position, box, bold=True):
        return {"name": name, "components": [
            rect((0.5, 0.5), (0.5, 0.5), position, box),
            {"type": "UiLabel", "text": text, "fontSize": size, "color": color,
             "alignment": "Center", "bold": bold}]}

    def caption(text):
        return {"name": "Label", "components": [
            rect((0, 0), (1, 1), (0, 0), (0, 0)),
            {"type": "UiLabel", "text": text, "fontSize": 44, "color": "#FFFFFFFF",
             "alignment": "Center", "bold": True}]}

    def button(name, text, color, position, size, operation):
        return {"name": name,
                "components": [rect((0.5, 0.5), (0.5, 0.5), position, size),
                               {"type": "UiImage", "color": color, "cornerRadius": 40},
                               {"type": "UiWidget", "onClick": "CityComplete:" + operation}],
                "children": [caption(text)]}

    number = {"name": "ContractNumber", "components": [
        rect((1, 1), (1, 1), (-32, -296), (300, 56), pivot=(1, 1)),
        {"type": "UiLabel", "text": "Contract 1", "fontSize": 38, "color": "#FFE7C2FF",
         "alignment": "Right", "bold": True},
        {"type": "ContractNumber", "_label": "CityComplete/ContractNumber"}]}
    offer = {"name": "Offer", "active": False,
             "components": [rect((0.5, 1), (0.5, 1), (0, -500), (400, 96), pivot=(0.5, 1)),
                            {"type": "UiImage", "color": "#C0703EF0", "cornerRadius": 48,
                             "outlineColor": "#FFC933FF", "outlineWidth": 4},
                            {"type": "UiWidget",
                             "onClick": "CityComplete:CityCompletePanel.ReopenPanel"}],
             "children": [caption("New contract")]}
    # The buttons sit above the middle of the screen, where a tap for the trucks' boost lands.
    panel = {"name": "Panel", "active": False,
             "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 340), (860, 480)),
                            {"type": "UiImage", "color": "#3B1F14D0", "cornerRadius": 48,
                             "outlineColor": "#FFC933FF", "outlineWidth": 6}],
             "children": [label("Title", "CITY COMPLETE", 84, "#FFC933FF", (0, 140), (800, 110)),
                          label("Line", "Every building on Mars stands.", 44, "#F5E6D0FF",
                                (0, 40), (800, 70)),
                          label("Offer", "Your fleet comes along; every brick pays more.", 32,
                                "#F5E6D0FF", (0, -30), (800, 60), bold=False),
                          button("NewContract", "Sign new contract", "#C0703EFF", (-130, -150),
                                 (460, 120), "NewContract.SignNewContract"),
                          button("Close", "Close", "#8A6A4AFF", (240, -150), (220, 120),
                                 "CityCompletePanel.ClosePanel")]}
    return {"name": "CityComplete",
            "components": [{"type": "UiCanvas", "referenceResolution": [1080, 1200],
                            "screenMatchMode": "Expand"},
                           {"type": "CityCompletePanel", "cityPointParent": "CityPoints",
                            "panel": "CityComplete/Panel", "offer": "CityComplete/Offer"},
                           {"type": "NewContract", "cityPointParent": "CityPoints"}],
            "children": [number, offer, panel]}
