#!/usr/bin/python3
"""The browser build in headless Chromium, driven over the DevTools protocol with real touch
events, on a phone-sized page: the intro draws, a touch on the contract's SIGN button reaches the
game scene, a two-finger pinch changes the camera's height, a reload keeps the money, a second
tab says the progress is open in another one and does not save, a damaged store is kept aside
with a notice on the page and a fresh start, once: the next load finds it kept; a page that asks
for reduced motion starts a new player with "Reduce motion" on, every sound (the mu-law music
among them) decodes in the page, the complete city of a grown store draws (its frames a second
are reported, not checked: speed is the benchmarks'), and with the server gone a reload plays
from the copy the service worker stored.

    tests/web/browser_test.py BUILD_WEB_DIR [--shots DIR]

Serves BUILD_WEB_DIR on a free local port, starts Chromium (WebGL through SwiftShader, its
software renderer) in a fresh profile, and prints one line per check and "N passed, N failed" at
the end; the exit code is 1 when a check failed. --shots keeps the screenshots in DIR.
Needs Chromium and python3-websocket (scripts/setup installs both).
"""

import argparse
import base64
import functools
import http.server
import json
import os
import re
import shutil
import socketserver
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request
import zlib

import websocket

PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 2, "mobile": True}
SIGN_BUTTON = "Canvas/Contract/Paper/SignButton"
GAME_SCENE = "SampleScene"


class Page:
    """One tab over the DevTools protocol: commands wait for their answer; events are dropped."""

    def __init__(self, url):
        self.socket = websocket.create_connection(url, timeout=60, suppress_origin=True)
        self.next_id = 0

    def send(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def probe(self):
        text = self.evaluate("typeof Module !== 'undefined' && Module.calledRun ? "
                             "Module.ccall('regolith_web_probe', 'string') : '{}'")
        return json.loads(text or "{}")

    def widget(self, path):
        return json.loads(self.evaluate(
            f"Module.ccall('regolith_web_widget', 'string', ['string'], [{json.dumps(path)}])"))

    def wait_for(self, what, condition, seconds):
        deadline = time.monotonic() + seconds
        state = {}
        while time.monotonic() < deadline:
            state = self.probe()
            if state and condition(state):
                return state
            time.sleep(0.1)
        raise AssertionError(f"{what} within {seconds} s; the game shows {state}")

    def touch(self, kind, points):
        self.send("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"x": x, "y": y, "id": finger, "radiusX": 4, "radiusY": 4,
                                "force": 1} for finger, (x, y) in points.items()])

    def tap(self, x, y):
        self.touch("touchStart", {0: (x, y)})
        time.sleep(0.15)
        self.touch("touchEnd", {})

    def screenshot(self, path):
        data = base64.b64decode(self.send("Page.captureScreenshot", format="png")["data"])
        if path:
            with open(path, "wb") as out:
                out.write(data)
        return data


def png_colours(data):
    """The number of distinct colours of an 8-bit RGB or RGBA PNG, every fourth pixel."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    offset, idat, width, height, channels = 8, b"", 0, 0, 0
    while offset < len(data):
        length, kind = struct.unpack(">I4s", data[offset:offset + 8])
        body = data[offset + 8:offset + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "an 8-bit RGB or RGBA PNG"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        offset += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    previous = bytearray(stride)
    colours = set()
    for row in range(height):
        start = row * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else
                                      up if pb <= pc else corner)) & 255
        if row % 4 == 0:
            for x in range(0, width, 4):
                colours.add(bytes(line[x * channels:x * channels + 3]))
        previous = line
    return len(colours)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def start_chromium(profile):
    browser = shutil.which("chromium") or shutil.which("chromium-browser")
    if not browser:
        raise SystemExit("browser_test: no chromium; scripts/setup installs it")
    process = subprocess.Popen(
        [browser, "--headless=new", "--no-sandbox", "--no-first-run", "--mute-audio",
         "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
         "--remote-debugging-port=0", "--remote-debugging-address=127.0.0.1",
         f"--user-data-dir={profile}", "--window-size=390,844", "about:blank"],
        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        line = process.stderr.readline()
        found = re.search(r"DevTools listening on ws://127\.0\.0\.1:(\d+)/", line)
        if found:
            threading.Thread(target=process.stderr.read, daemon=True).start()
            return process, int(found.group(1))
    process.kill()
    raise SystemExit("browser_test: chromium did not open its DevTools port")


def open_page(port):
    with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list") as answer:
        targets = json.load(answer)
    target = next(t for t in targets if t["type"] == "page")
    page = Page(target["webSocketDebuggerUrl"])
    page.send("Emulation.setDeviceMetricsOverride", **PHONE)
    page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    return page


def open_second_tab(port, url):
    request = urllib.request.Request(f"http://127.0.0.1:{port}/json/new?{url}", method="PUT")
    with urllib.request.urlopen(request) as answer:
        target = json.load(answer)
    page = Page(target["webSocketDebuggerUrl"])
    page.send("Emulation.setDeviceMetricsOverride", **PHONE)
    return page, target["id"]


def notice_on(page):
    return page.evaluate("document.getElementById('notice').hidden ? '' : "
                         "document.getElementById('notice').textContent")


def grown_store(ints, floats):
    """A store file as the browser build writes it (src/web/file_stored_settings.cpp)."""
    body = json.dumps({"floats": {k: struct.unpack("<I", struct.pack("<f", v))[0]
                                  for k, v in floats.items()},
                       "format": "regolith settings 1", "ints": ints},
                      separators=(",", ":"), sort_keys=True) + "\n"
    return body + f"crc32 {zlib.crc32(body.encode()):08x}\n"


def seed_browser_store(page, origin, text):
    """Puts a store file into the page's IndexedDB folder from another page of the same origin,
    so that no running game saves over it."""
    page.send("Page.navigate", url=origin + "/no-game-here")
    time.sleep(1)
    page.evaluate("""new Promise((done, failed) => {
        const open = indexedDB.open('/data', 21);
        open.onerror = failed;
        open.onsuccess = () => {
            const files = open.result.transaction('FILE_DATA', 'readwrite');
            files.objectStore('FILE_DATA').put({timestamp: new Date(), mode: 33188,
                contents: new TextEncoder().encode(%s)}, '/data/settings.json');
            files.oncomplete = () => done(true);
            files.onerror = failed;
        };
    })""" % json.dumps(text))


def complete_city(page, origin, shot):
    """The complete city from a grown store, drawn until its frames are counted: what the page
    shows of it, and how fast."""
    # Every building standing (an index past the last reads as the last) and the whole fleet of
    # 40 rented, as a late game leaves the store.
    seed_browser_store(page, origin,
                       grown_store({"scene": 1, "generalIndex": 10000, "truckCount": 39,
                                    "Buldozer": 8, "Truck": 32},
                                   {"score": 250000}))
    page.send("Page.navigate", url=origin + "/index.html")
    # 30 frames to warm up, then 60 counted: three minutes is a frame every two seconds.
    state = page.wait_for("the complete city's counted frames",
                          lambda s: s.get("scene") == GAME_SCENE and s.get("timedFrames", 0) > 60,
                          180)
    colours = png_colours(page.screenshot(shot("city.png")))
    assert colours > 20, f"the city's screenshot is blank ({colours} colours)"
    return state


def city_pinch_shot(page, shot):
    """The complete city after a pinch: for looking at, no check."""
    cx, cy = PHONE["width"] / 2, PHONE["height"] / 2
    page.touch("touchStart", {0: (cx - 60, cy), 1: (cx + 60, cy)})
    for step in range(1, 6):
        time.sleep(0.05)
        page.touch("touchMove", {0: (cx - 60 + 6 * step, cy), 1: (cx + 60 - 6 * step, cy)})
    page.touch("touchEnd", {})
    time.sleep(1)
    page.screenshot(shot("city-pinch.png"))


def show_page(page):
    """The page back in front, as after hide_page."""
    page.evaluate("""
        Object.defineProperty(document, 'visibilityState', {value: 'visible', configurable: true});
        Object.defineProperty(document, 'hidden', {value: false, configurable: true});
        document.dispatchEvent(new Event('visibilitychange'));""")


def hide_page(page):
    """The page as a phone's app switch leaves it: hidden, with the visibilitychange event."""
    page.evaluate("""
        Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
        Object.defineProperty(document, 'hidden', {value: true, configurable: true});
        document.dispatchEvent(new Event('visibilitychange'));""")


class Checks:
    def __init__(self):
        self.passed = self.failed = 0

    def run(self, name, check):
        started = time.monotonic()
        try:
            detail = check()
            self.passed += 1
            print(f"ok    {name} ({time.monotonic() - started:.1f} s){': ' + detail if detail else ''}")
            return True
        except Exception as error:  # every failure is reported, the next checks still run
            self.failed += 1
            print(f"FAIL  {name}: {error}")
            return False


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--shots")
    args = parser.parse_args()
    if not os.path.exists(os.path.join(args.folder, "index.html")):
        raise SystemExit(f"browser_test: no index.html in {args.folder}; run scripts/web")
    shots = args.shots
    if shots:
        os.makedirs(shots, exist_ok=True)

    def shot(name):
        return os.path.join(shots, name) if shots else None

    server = serve(args.folder)
    origin = f"http://127.0.0.1:{server.server_address[1]}"
    url = origin + "/index.html"
    profile = tempfile.mkdtemp(prefix="regolith-chromium-")
    browser, port = start_chromium(profile)
    checks = Checks()
    try:
        page = open_page(port)
        page.send("Page.navigate", url=url)
        state = {}

        def intro_draws():
            nonlocal state
            state = page.wait_for("the intro drawing frames",
                                  lambda s: s.get("frames", 0) > 30 and s.get("scene") == "Velkor",
                                  60)
            colours = png_colours(page.screenshot(shot("intro.png")))
            assert colours > 20, f"the intro's screenshot is blank ({colours} colours)"
            return (f"{colours} colours, canvas {state['width']}x{state['height']}, first frame "
                    f"{state['firstFrameMs']:.0f} ms after the page began")

        def every_sound_decodes():
            if not page.evaluate("!!Module.regolithAudio"):
                return "no Web Audio in this browser: the game plays silent"
            deadline = time.monotonic() + 30
            decoded = []
            while time.monotonic() < deadline and len(decoded) < 10:
                decoded = page.evaluate("Object.keys(Module.regolithAudio.buffers).sort()")
                time.sleep(0.2)
            assert "music" in decoded and len(decoded) == 10, f"decoded only {decoded}"
            seconds = page.evaluate("Module.regolithAudio.buffers.music.duration")
            assert seconds >= 180, f"the music lasts {seconds} s"
            return f"{len(decoded)} sounds, the music {seconds:.0f} s"

        def sign_reaches_game():
            deadline = time.monotonic() + 60
            sign = {}
            while time.monotonic() < deadline and not sign.get("touchable"):
                sign = page.widget(SIGN_BUTTON)
                time.sleep(0.2)
            assert sign.get("touchable"), f"no SIGN button to touch ({sign})"
            page.screenshot(shot("contract.png"))
            page.tap(sign["x"], sign["y"])
            page.wait_for("the game scene", lambda s: s.get("scene") == GAME_SCENE and
                          s.get("frames", 0) > 0, 60)
            return f"SIGN at ({sign['x']:.0f}, {sign['y']:.0f})"

        def pinch_changes_height():
            time.sleep(3)  # the trucks get going, the camera settles
            before = page.probe()["cameraHeight"]
            page.screenshot(shot("game.png"))
            cx, cy = PHONE["width"] / 2, PHONE["height"] / 2
            page.touch("touchStart", {0: (cx - 30, cy), 1: (cx + 30, cy)})
            for step in range(1, 11):
                time.sleep(0.05)
                page.touch("touchMove", {0: (cx - 30 - 3 * step, cy), 1: (cx + 30 + 3 * step, cy)})
            time.sleep(0.1)
            page.touch("touchEnd", {})
            time.sleep(0.5)
            after = page.probe()["cameraHeight"]
            page.screenshot(shot("pinch.png"))
            assert abs(after - before) > 1, f"camera height {before:.2f} -> {after:.2f}"
            return f"camera height {before:.2f} -> {after:.2f}"

        def reload_keeps_money():
            page.wait_for("some money", lambda s: s.get("liveScore", 0) > 0, 60)
            copies = page.evaluate("Module.regolithStorage.copies")
            hide_page(page)
            page.wait_for("the pause saved", lambda s: s.get("paused"), 10)
            deadline = time.monotonic() + 20
            while page.evaluate("Module.regolithStorage.copies") <= copies:
                assert time.monotonic() < deadline, "the store was never copied to the browser"
                time.sleep(0.1)
            saved = page.probe()["score"]
            assert saved > 0, f"the pause saved no money ({saved})"
            page.send("Page.reload", ignoreCache=True)
            time.sleep(0.5)
            # A later start skips the intro: the loading screen, then the game.
            state_after = page.wait_for("the game after the reload",
                                        lambda s: s.get("scene") in (GAME_SCENE, "Velkor"), 60)
            assert state_after["scene"] == GAME_SCENE, "the reload started the intro again"
            assert abs(state_after["score"] - saved) < 1e-3, \
                f"money {saved} before the reload, {state_after['score']} after"
            page.screenshot(shot("reloaded.png"))
            return f"money {saved:.0f} kept"

        def second_tab_does_not_save():
            second, target = open_second_tab(port, url)
            try:
                second.wait_for("the second tab's game", lambda s: s.get("frames", 0) > 5, 60)
                notice = notice_on(second)
                assert "already open on this progress (in another tab)" in notice, \
                    f"the second tab says {notice!r}"
                hide_page(second)
                second.wait_for("the second tab paused", lambda s: s.get("paused"), 10)
                time.sleep(1)
                copies = second.evaluate("Module.regolithStorage.copies")
                assert copies == 0, f"the second tab copied its store {copies} times"
            finally:
                urllib.request.urlopen(f"http://127.0.0.1:{port}/json/close/{target}").close()
            return "notice: " + notice[:60] + "..."

        def hidden_page_counts_as_away():
            # More than a minute of play, so that the game has a pace to store as the page hides.
            began = page.wait_for("the game", lambda s: s.get("scene") == GAME_SCENE, 60)["steps"]
            page.wait_for("a minute of play", lambda s: s.get("steps", 0) > began + 65 * 60, 240)
            hide_page(page)
            page.wait_for("the pause", lambda s: s.get("paused"), 10)
            # Two hours pass on the page's clock while it is hidden.
            page.evaluate("(() => { const real = Date.now.bind(Date); "
                          "Date.now = () => real() + 2 * 3600 * 1000; })()")
            show_page(page)
            deadline = time.monotonic() + 20
            collect = page.widget("HUD/AwayPanel/Shade/Card/Collect")
            while not collect.get("touchable"):
                assert time.monotonic() < deadline, "no 'While you were away' panel"
                time.sleep(0.1)
                collect = page.widget("HUD/AwayPanel/Shade/Card/Collect")
            page.screenshot(shot("away.png"))
            before = page.probe()["liveScore"]
            page.tap(collect["x"], collect["y"])
            deadline = time.monotonic() + 20
            while page.widget("HUD/AwayPanel/Shade/Card/Collect"):
                assert time.monotonic() < deadline, "the panel stayed after Collect"
                time.sleep(0.1)
            after = page.probe()["liveScore"]
            # Two hours at a minute's pace is far more than the bricks of a few frames.
            assert after > before + 10000, f"money {before:.0f} -> {after:.0f}"
            return f"money {before:.0f} -> {after:.0f}"

        def damaged_store_kept_aside():
            seed_browser_store(page, origin, grown_store({"scene": 1}, {"score": 500})[:-3])
            page.send("Page.navigate", url=origin + "/index.html")
            state_after = page.wait_for("a fresh start", lambda s: s.get("frames", 0) > 5, 60)
            assert state_after["scene"] == "Velkor", f"started in {state_after['scene']}"
            notice = notice_on(page)
            assert notice.startswith("Your saved progress could not be read. It was kept aside "
                                     "as settings.json.unreadable-1"), \
                f"not the game's own notice on the page ({notice!r})"
            files = page.evaluate("FS.readdir('/data')")
            assert "settings.json.unreadable-1" in files, f"the data folder holds {files}"
            deadline = time.monotonic() + 20
            while page.evaluate("Module.regolithStorage.copies") == 0:
                assert time.monotonic() < deadline, "what was kept aside never reached the browser"
                time.sleep(0.1)
            page.send("Page.navigate", url=origin + "/index.html")
            page.wait_for("the next load", lambda s: s.get("frames", 0) > 5, 60)
            assert notice_on(page) == "", "the next load found the damaged store again"
            files = page.evaluate("FS.readdir('/data')")
            assert "settings.json.unreadable-1" in files, f"the next load's folder holds {files}"
            return "notice: " + notice[:60] + "..."

        def reduced_motion_preferred():
            assert state.get("reduceMotion") == 0, f"the first start had it on ({state})"
            page.send("Emulation.setEmulatedMedia",
                      features=[{"name": "prefers-reduced-motion", "value": "reduce"}])
            seed_browser_store(page, origin, grown_store({"scene": 1}, {}))
            page.send("Page.navigate", url=origin + "/index.html")
            state_after = page.wait_for("a start asking for less motion",
                                        lambda s: s.get("frames", 0) > 5, 60)
            page.send("Emulation.setEmulatedMedia", features=[])
            assert state_after["reduceMotion"] == 1, f"reduceMotion {state_after['reduceMotion']}"
            return "stored reduceMotion 1"

        def complete_city_draws():
            city = complete_city(page, origin, shot)
            if shots:
                city_pinch_shot(page, shot)
            figures = {k: city.get(k) for k in ("timedFrames", "stepMs", "drawMs",
                                                "framesPerSecond", "softwareRasteriser")}
            print("complete city frames: " + json.dumps(figures))
            return (f"{city['framesPerSecond']:.1f} frames a second at {city['width']}x"
                    f"{city['height']} over {city['timedFrames']} frames"
                    f"{' (software rasteriser)' if city.get('softwareRasteriser') else ''}")

        def offline_reload_plays():
            page.send("Page.navigate", url=url)
            deadline = time.monotonic() + 60
            while not page.evaluate("!!navigator.serviceWorker.controller"):
                assert time.monotonic() < deadline, "no service worker took the page over"
                time.sleep(0.2)
            stored = page.evaluate("caches.keys().then(names => Promise.all(names.map(name => "
                                   "caches.open(name).then(c => c.keys()))))"
                                   ".then(lists => lists.flat().length)")
            # The server goes away for good, and the browser's own HTTP cache is off: whatever the
            # reload gets comes from the service worker's store.
            server.shutdown()
            server.server_close()
            page.send("Network.enable")
            page.send("Network.setCacheDisabled", cacheDisabled=True)
            page.send("Page.reload", ignoreCache=False)
            time.sleep(0.5)
            state_after = page.wait_for("the game without a network",
                                        lambda s: s.get("frames", 0) > 5, 60)
            page.screenshot(shot("offline.png"))
            return f"{stored} files stored; offline in '{state_after['scene']}'"

        intro_ok = checks.run("the page loads and draws the intro", intro_draws)
        if intro_ok:
            checks.run("every sound decodes, the music too", every_sound_decodes)
            if checks.run("a touch on SIGN reaches the game scene", sign_reaches_game):
                checks.run("a two-finger pinch changes the camera's height", pinch_changes_height)
                if checks.run("a reload keeps the money", reload_keeps_money):
                    checks.run("a hidden page counts as time away", hidden_page_counts_as_away)
                checks.run("a second tab says so and does not save", second_tab_does_not_save)
                checks.run("a damaged store is kept aside with a notice and a fresh start",
                           damaged_store_kept_aside)
                checks.run("a page asking for reduced motion starts with it on",
                           reduced_motion_preferred)
        if intro_ok:
            checks.run("the complete city draws", complete_city_draws)
        if intro_ok:  # last: it stops the server
            checks.run("an offline reload plays from the page's stored copy", offline_reload_plays)
    finally:
        browser.terminate()
        try:
            browser.wait(10)
        except subprocess.TimeoutExpired:
            browser.kill()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    print(f"browser: {checks.passed} passed, {checks.failed} failed")
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main())
