#!/usr/bin/env python3
"""The browser build in a real browser: Debian's Chromium, headless with software WebGL, at a
phone's 19.5:9 (844x390 CSS pixels, 3 device pixels each, touch), driven through its DevTools
protocol.

    python3 web/browser_test.py BUILD_DIR     (scripts/web --test)

1. A fresh profile opens the page: the first menu frame comes (its time is reported) and the
   menu is drawn (pixels of the screenshot checked: the sky, the green START button); held
   upright the page asks to turn the phone, and a new size resizes the canvas.
2. A touch on START opens the level carousel; a touch on the play button of the board in its
   middle (Level 1 on a fresh profile) opens the level, which plays; hiding the page saves
   into the browser's storage at once, and showing it again finds the pause screen open;
   resumed, then held upright and turned back, the level is paused again.
3. ?autoplay&level=1&seed=1: the built-in player plays Level 1 and its summary line reaches
   the console; the frames per second in the level are measured; the save reaches the
   browser's storage.
4. After a reload, ?progress shows Level 1's result as the summary said.
5. With the server stopped, the page starts the game again from the service worker's copy.

Screenshots go to BUILD_DIR/test/. Exit status 0 when every step passed.
"""

import functools
import http.server
import os
import re
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
from make_icons import read_png  # noqa: E402

WIDTH, HEIGHT, SCALE = 844, 390, 3
LOGICAL = (1280, 720)


class Failed(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failed(what)
    print("  ok: " + what, flush=True)


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json"}

    def log_message(self, *args):
        pass


def serve(folder):
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(Quiet, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def to_css(x, y):
    """A point of the game's logical screen (origin top left) in CSS pixels of the page: the
    interface keeps its height, so the vertical scale is the page's height over 720, and the
    screen is centred across the page's width."""
    s = HEIGHT / LOGICAL[1]
    return WIDTH / 2 + (x - LOGICAL[0] / 2) * s, y * s


def small_shot(browser):
    """The page in CSS pixels (one sample per CSS pixel), as RGBA rows."""
    data = browser.call("Page.captureScreenshot", format="png",
                        clip={"x": 0, "y": 0, "width": WIDTH, "height": HEIGHT,
                              "scale": 1 / SCALE})["data"]
    import base64
    return read_png(data=base64.b64decode(data))


def pixel(shot, x, y):
    w, h, rows = shot
    x, y = min(w - 1, max(0, int(x))), min(h - 1, max(0, int(y)))
    return tuple(rows[y][x * 4:x * 4 + 3])


def colours(shot):
    w, h, rows = shot
    seen = set()
    for y in range(0, h, 3):
        row = rows[y]
        for x in range(0, w, 3):
            seen.add(bytes(row[x * 4:x * 4 + 3]))
    return len(seen)


def difference(a, b):
    """Share of sampled pixels that differ clearly between two shots."""
    w, h, ra = a
    rb = b[2]
    diff = total = 0
    for y in range(0, h, 4):
        for x in range(0, w, 4):
            pa, pb = ra[y][x * 4:x * 4 + 3], rb[y][x * 4:x * 4 + 3]
            total += 1
            if sum(abs(pa[i] - pb[i]) for i in range(3)) > 60:
                diff += 1
    return diff / total


def wait_for(browser, value, accept, timeout=20):
    """Pumps the page until accept(value()) holds, for up to timeout seconds (a slow machine
    draws fewer frames a second, so checks wait for what they look for, not for a time); the
    last value either way."""
    deadline = time.time() + timeout
    while True:
        v = value()
        if accept(v) or time.time() > deadline:
            return v
        browser.pump(0.25)


def wait_still(browser, timeout=20):
    """A shot once two in a row, a quarter of a second apart, are the same (an animation has
    ended)."""
    last = small_shot(browser)
    deadline = time.time() + timeout
    while True:
        browser.pump(0.25)
        shot = small_shot(browser)
        if difference(last, shot) < 0.002 or time.time() > deadline:
            return shot
        last = shot


def is_green(rgb):
    r, g, b = rgb
    return g > r + 40 and g > b + 40


def is_cream(rgb):
    r, g, b = rgb
    return r > 220 and g > 200 and b > 160 and r - b < 80


def save_shot(browser, folder, name):
    path = os.path.join(folder, name)
    with open(path, "wb") as f:
        f.write(browser.screenshot())
    print("  screenshot " + path, flush=True)


FRAME_COUNTER = """
window.__frames = 0;
(function tick() { window.__frames++; requestAnimationFrame(tick); })();
"""


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-web")
    shots = os.path.join(build, "test")
    os.makedirs(shots, exist_ok=True)
    server = serve(build)
    base = f"http://127.0.0.1:{server.server_port}/index.html"
    browser = cdp.Browser(WIDTH, HEIGHT, SCALE)
    results = {}
    try:
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=FRAME_COUNTER)

        print("web test: the menu", flush=True)
        browser.navigate(base)
        first = browser.wait_console(lambda t: t.startswith("runner: first frame at"), 60)
        check(first is not None, "the first frame is drawn")
        results["first frame ms"] = float(re.search(r"at (\d+)", first[2]).group(1))
        browser.wait_console(lambda t: t == 'runner: scene "Menu Game"', 30)
        sx, sy = to_css(640, 720 - 130)
        wait_for(browser, lambda: small_shot(browser),
                 lambda shot: colours(shot) > 200 and is_green(pixel(shot, sx, sy - 12)))
        menu = wait_still(browser)
        save_shot(browser, shots, "menu.png")
        check(colours(menu) > 200, "the menu is drawn (%d colours)" % colours(menu))
        r, g, b = pixel(menu, sx, sy - 12)
        check(is_green((r, g, b)), "START is the green button (%d, %d, %d)" % (r, g, b))
        # Beside the banner, which covers the top of the middle.
        r, g, b = pixel(menu, WIDTH * 0.2, 8)
        check(b > r + 60, "the sky is above (%d, %d, %d)" % (r, g, b))
        check(browser.evaluate("Module.canvas.width") == WIDTH * SCALE,
              "the canvas is as sharp as the screen (%d device pixels wide)" % (WIDTH * SCALE))

        # Turning the phone: upright the page asks to turn it; sideways again the canvas
        # follows the new size at the screen's density.
        browser.call("Emulation.setDeviceMetricsOverride", width=HEIGHT, height=WIDTH,
                     deviceScaleFactor=SCALE, mobile=True)
        turn = "getComputedStyle(document.getElementById('turn')).display"
        check(wait_for(browser, lambda: browser.evaluate(turn), lambda d: d == "flex") == "flex",
              "held upright, the page asks to turn the phone")
        browser.call("Emulation.setDeviceMetricsOverride", width=740, height=360,
                     deviceScaleFactor=SCALE, mobile=True)
        size = wait_for(browser,
                        lambda: browser.evaluate("[Module.canvas.width, Module.canvas.height]"),
                        lambda v: v == [740 * SCALE, 360 * SCALE])
        check(size == [740 * SCALE, 360 * SCALE], "resized, the canvas follows (%s)" % size)
        browser.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT,
                     deviceScaleFactor=SCALE, mobile=True)
        check(wait_for(browser, lambda: browser.evaluate(turn), lambda d: d == "none") == "none",
              "sideways, the game shows")
        # The canvas back at the page's size before the next touches aim at it.
        wait_for(browser, lambda: browser.evaluate("Module.canvas.width"),
                 lambda w: w == WIDTH * SCALE)
        wait_still(browser)

        print("web test: touches open the carousel and a level", flush=True)
        mark = len(browser.console)
        browser.touch(sx, sy)
        wait_for(browser, lambda: small_shot(browser), lambda shot: difference(menu, shot) > 0.05)
        carousel = wait_still(browser)
        save_shot(browser, shots, "carousel.png")
        check(difference(menu, carousel) > 0.05, "a touch on START opens the carousel")
        # The board in the middle is the first level without a result; its play button is
        # below it.
        cx, cy = to_css(640, 578)
        browser.touch(cx, cy)
        level = browser.wait_console(lambda t: t == 'runner: scene "Level 1"', 30, mark)
        check(level is not None, "a touch on the middle board's play button opens Level 1")
        browser.pump(3.0)
        save_shot(browser, shots, "level.png")
        frames = browser.evaluate("window.__frames")
        stored = browser.evaluate("Module.runnerStorage.stored")
        browser.evaluate("Object.defineProperty(document, 'visibilityState', "
                         "{value: 'hidden', configurable: true});"
                         "document.dispatchEvent(new Event('visibilitychange'))")
        # The app's pause comes at once, without waiting for a frame, and stores the save.
        check(wait_for(browser, lambda: browser.evaluate("Module.runnerStorage.stored"),
                       lambda n: n > stored) > stored,
              "hiding the page saves into the browser's storage")
        browser.evaluate("Object.defineProperty(document, 'visibilityState', "
                         "{value: 'visible', configurable: true});"
                         "document.dispatchEvent(new Event('visibilitychange'))")
        # The pause panel's cream between its Home and Restart buttons, once it has faded in.
        back = wait_for(browser, lambda: small_shot(browser),
                        lambda shot: is_cream(pixel(shot, WIDTH / 2, 204)))
        save_shot(browser, shots, "level-back.png")
        r, g, b = pixel(back, WIDTH / 2, 204)
        check(is_cream((r, g, b)),
              "back on the page, the pause screen is open (%d, %d, %d)" % (r, g, b))
        check(wait_for(browser, lambda: browser.evaluate("window.__frames"),
                       lambda n: n > frames + 10) > frames + 10,
              "the page hidden and shown again keeps running")
        # Resumed, then the phone turned upright: the turn hint hides the level, which pauses.
        browser.touch(*to_css(640 - 240, 378))
        resumed = wait_for(browser, lambda: small_shot(browser),
                           lambda shot: not is_cream(pixel(shot, WIDTH / 2, 204)))
        r, g, b = pixel(resumed, WIDTH / 2, 204)
        check(not is_cream((r, g, b)), "Resume closes the pause screen (%d, %d, %d)" % (r, g, b))
        browser.call("Emulation.setDeviceMetricsOverride", width=HEIGHT, height=WIDTH,
                     deviceScaleFactor=SCALE, mobile=True)
        wait_for(browser, lambda: browser.evaluate(turn), lambda d: d == "flex")
        # The style answers at once, but the query's change event comes with the page's next
        # frame: turned back before that, the page never saw the phone upright.
        check(wait_for(browser, lambda: browser.evaluate("Module.runnerAway()"),
                       lambda a: a) is True,
              "held upright, the game is told it is away")
        browser.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT,
                     deviceScaleFactor=SCALE, mobile=True)
        wait_for(browser, lambda: browser.evaluate(turn), lambda d: d == "none")
        check(wait_for(browser, lambda: browser.evaluate("Module.runnerAway()"),
                       lambda a: not a) is False,
              "turned back, the game is told it is back")
        turned = wait_for(browser, lambda: small_shot(browser),
                          lambda shot: is_cream(pixel(shot, WIDTH / 2, 204)))
        save_shot(browser, shots, "level-turned-back.png")
        r, g, b = pixel(turned, WIDTH / 2, 204)
        check(is_cream((r, g, b)),
              "held upright during play and turned back, the pause screen is open "
              "(%d, %d, %d)" % (r, g, b))
        errors = [t for _, kind, t in browser.console if kind in ("exception", "error")]
        check(not errors, "no errors in the console" + (": " + errors[0] if errors else ""))

        print("web test: the built-in player plays Level 1", flush=True)
        mark = len(browser.console)
        browser.navigate(base + "?autoplay&level=1&seed=1")
        started = browser.wait_console(lambda t: t == 'runner: scene "Level 1"', 60, mark)
        check(started is not None, "the built-in player opens Level 1")
        f0, t0 = browser.evaluate("window.__frames"), time.time()
        summary = browser.wait_console(lambda t: t.startswith('level "Level 1": '), 400, mark)
        f1, t1 = browser.evaluate("window.__frames"), time.time()
        check(summary is not None, "the summary reaches the console: " +
              (summary[2] if summary else "none"))
        results["level fps"] = (f1 - f0) / (t1 - t0)
        done = browser.wait_console(lambda t: t.startswith("runner: finished with status"), 30,
                                    mark)
        check(done is not None and done[2].endswith(" 0"), "the run ends with status 0")
        # The level's own log line (stars and points) is an ordinary console line, not an error.
        tally = [(kind, t) for _, kind, t in browser.console[mark:] if "____" in t]
        check(tally and all(kind == "log" for kind, _ in tally),
              "the level's log lines reach the console as log lines: %s" % tally[:2])
        deadline = time.time() + 20
        while not browser.evaluate("Module.runnerStorage.idle()") and time.time() < deadline:
            browser.pump(0.1)
        stored = browser.evaluate("Module.runnerStorage.stored")
        check(browser.evaluate("Module.runnerStorage.idle()") and stored > 0,
              "the save reached the browser's storage (%d syncs)" % stored)
        m = re.search(r"(\d+) stars?, (\d+) points?", summary[2])
        stars, points = int(m.group(1)), int(m.group(2))

        print("web test: the progress after a reload", flush=True)
        mark = len(browser.console)
        browser.navigate(base + "?progress")
        line = browser.wait_console(lambda t: t.startswith("level 1 point"), 30, mark)
        check(line is not None, "the progress is read after the reload")
        expected = "level 1 point %d star %d" % (points, stars)
        check(line[2] == expected, "Level 1's result is kept: %s" % line[2])

        print("web test: no network", flush=True)
        check(browser.evaluate("!!navigator.serviceWorker.controller"),
              "the page runs under its service worker")
        server.shutdown()
        server.server_close()
        mark = len(browser.console)
        browser.navigate(base)
        first = browser.wait_console(lambda t: t.startswith("runner: first frame at"), 60, mark)
        check(first is not None, "with the server gone the game starts from its offline copy")
    except Failed as e:
        print("web test: FAILED: " + str(e), flush=True)
        for t, kind, text in browser.console[-30:]:
            print("  console %s: %s" % (kind, text[:300]))
        return 1
    finally:
        browser.close()
        server.shutdown()
        server.server_close()
    print("web test: passed; first menu frame %.0f ms after opening the page; %.1f frames a "
          "second in Level 1 (software WebGL)" % (results["first frame ms"],
                                                  results["level fps"]), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
