#!/usr/bin/python3
"""The browser build in headless Chromium: the page loads to the title, a tap starts the game, a
click on an answer brings the next question, screenshots of the canvas show the game drawn, and
the save store is still there after the page is loaded again. Also measures the time to the
title and the frame timings of a 300-frame run (?frame-stats&frames=300).

  page_test.py --page build/web [--shots DIR] [--figures FILE]

Exits 77 (ctest's skip) with the reason when chromium, chromedriver, python3-selenium or the
built page is missing; `make web` builds the page and `scripts/bootstrap --web` installs the rest.
"""
import argparse
import functools
import http.server
import io
import json
import os
import shutil
import socketserver
import sys
import tempfile
import threading
import time

SKIP = 77


def skip(reason):
    print("web page test skipped: " + reason)
    sys.exit(SKIP)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def wait_for(driver, script, timeout, what):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = driver.execute_script(script)
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError("timed out after %d s waiting for %s" % (timeout, what))


def console_lines(driver):
    return [entry["message"] for entry in driver.get_log("browser")]


def printed(lines):
    """What the program printed: Chromium quotes each console.log line as a JSON string after
    the script's address."""
    out = []
    for line in lines:
        start = line.find('"')
        if start < 0:
            continue
        try:
            out.append(json.loads(line[start:]))
        except ValueError:
            pass
    return out


def store_keys(lines):
    keys = []
    for text in printed(lines):
        try:
            row = json.loads(text)
        except ValueError:
            continue
        if isinstance(row, dict) and "key" in row:
            keys.append(row["key"])
    return keys


def question(canvas):
    """The question bubble at the top of the canvas, as pixels."""
    from PIL import Image
    image = Image.open(io.BytesIO(canvas.screenshot_as_png)).convert("RGB")
    w, h = image.size
    return image.crop((int(w * 0.1), int(h * 0.05), int(w * 0.9), int(h * 0.17))).tobytes()


def shot(name, canvas, folder):
    png = canvas.screenshot_as_png
    assert len(png) > 1000, "the canvas screenshot is empty"
    if folder:
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "web_%s.png" % name), "wb") as f:
            f.write(png)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--page", required=True, help="folder with index.html, cribsheet.js, .wasm and .data")
    ap.add_argument("--shots", default=None, help="folder for the canvas screenshot")
    ap.add_argument("--figures", default=None, help="write the measured figures here as JSON")
    args = ap.parse_args()

    try:
        import PIL.Image  # noqa: F401 (python3-pil, which python3-matplotlib brings)
        from selenium import webdriver
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.by import By
        from selenium.webdriver.chrome.service import Service as ChromeService
    except ImportError as e:
        skip("%s: python3-selenium or python3-pil is not installed (scripts/bootstrap --web installs them)" % e)
    chromium = shutil.which("chromium")
    driver_path = shutil.which("chromedriver")
    if not chromium or not driver_path:
        skip("chromium or chromium-driver is not installed (scripts/bootstrap --web installs them)")
    for name in ("index.html", "cribsheet.js", "cribsheet.wasm", "cribsheet.data"):
        if not os.path.isfile(os.path.join(args.page, name)):
            skip("%s has no %s: run make web first" % (args.page, name))

    server = serve(args.page)
    base = "http://127.0.0.1:%d/" % server.server_address[1]
    profile = tempfile.mkdtemp(prefix="cribsheet-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = chromium
    for flag in ("--headless=new", "--no-sandbox", "--window-size=540,960", "--user-data-dir=" + profile,
                 "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--autoplay-policy=user-gesture-required"):
        options.add_argument(flag)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=ChromeService(executable_path=driver_path), options=options)
    figures = {}
    try:
        # A new profile: the store starts empty.
        driver.get(base + "?dump-store")
        wait_for(driver, "return window.cribsheetExited", 60, "the store dump of a new profile")
        before = store_keys(console_lines(driver))

        start = time.monotonic()
        driver.get(base)
        wait_for(driver, "return Module.cribsheetScene === 'MainGame'", 90, "the title's scene (MainGame)")
        wait_for(driver, "return Module.cribsheetInteractive === true", 30, "the title taking a tap")
        figures["load_to_title_s"] = round(time.monotonic() - start, 2)
        # A few frames of the title drawn, then a tap starts the game and a click answers.
        frames = driver.execute_script("return Module.cribsheetFrames")
        wait_for(driver, "return Module.cribsheetFrames >= %d" % (frames + 30), 30, "frames after the title")
        canvas = driver.find_element(By.ID, "canvas")
        shot("title", canvas, args.shots)
        ActionChains(driver).move_to_element(canvas).click().perform()
        time.sleep(2.0)
        # The question bubble holds still while a question stands; a new question changes it.
        asked = question(canvas)
        time.sleep(0.5)
        assert question(canvas) == asked, "the question bubble changes while the question stands"
        shot("question", canvas, args.shots)
        w, h = canvas.size["width"], canvas.size["height"]
        # The left answer button, as a player clicks it (its centre in the portrait layout).
        ActionChains(driver).move_to_element_with_offset(canvas, int(-w * 0.21), int(h * 0.385)).click().perform()
        time.sleep(2.5)
        assert question(canvas) != asked, "clicking an answer did not bring the next question"
        shot("next_question", canvas, args.shots)
        errors = [l for l in console_lines(driver) if "SEVERE" in l or "error" in l.lower()]
        saves = wait_for(driver, "return Module.cribsheetSaves", 20, "a flush of the save store to IndexedDB")
        figures["store_copies_to_indexeddb"] = saves

        # Loaded again: the store comes back from IndexedDB.
        driver.get(base + "?dump-store")
        wait_for(driver, "return window.cribsheetExited", 30, "the store dump after the reload")
        after = store_keys(console_lines(driver))
        assert not before, "a new profile already had a store: %s" % before[:3]
        assert after, "the save store was empty after the reload"
        figures["store_keys_after_reload"] = len(after)

        # Frame timings of a measured run, as the desktop's --frame-stats prints them.
        driver.get(base + "?frame-stats&frames=300")
        wait_for(driver, "return window.cribsheetExited", 120, "the frame-stats run")
        stats = [t for t in printed(console_lines(driver)) if t.startswith("{") and '"frames"' in t]
        assert stats, "the frame-stats run printed no timings"
        figures["frame_stats"] = json.loads(stats[-1])
        for line in errors:
            print("web page test: console: " + line)
    except AssertionError:
        # What the page said is the first thing to read when it did not get there.
        for line in console_lines(driver)[-40:]:
            print("web page test: console: " + line)
        raise
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    print("web page test: " + json.dumps(figures))
    if args.figures:
        with open(args.figures, "w") as f:
            json.dump(figures, f, indent=2)
    return 0


if __name__ == "__main__":
    sys.exit(main())
