#!/usr/bin/env python3
"""The real quorvane program under an X server, driven by mouse clicks and keys (xdotool).

It plays a whole game against the easy computer, starts a second game and quits in the middle
of it with Ctrl+Q, then starts the program again and checks that the finished game was counted
and that the unfinished one comes back on Resume, square for square. Screenshots of the screen
land in the folder given as the second argument.

Usage: play_and_restart.py QUORVANE_BINARY SCREENSHOT_FOLDER   (run under xvfb-run)
"""

import json
import os
import sqlite3
import subprocess
import sys
import tempfile
import time

BINARY, SHOTS = sys.argv[1], sys.argv[2]
HOME = tempfile.mkdtemp(prefix="quorvane-e2e-")
PROBE = os.path.join(HOME, "scene.json")
RUNTIME = os.path.join(HOME, "runtime")
os.mkdir(RUNTIME, 0o700)
ENV = dict(os.environ, HOME=HOME, XDG_DATA_HOME=os.path.join(HOME, "data"),
           XDG_CONFIG_HOME=os.path.join(HOME, "config"), XDG_RUNTIME_DIR=RUNTIME,
           QUORVANE_REGION="US", QUORVANE_SCENE_PROBE=PROBE, QT_QPA_PLATFORM="xcb")


def fail(message):
    screenshot("failure")
    with open(os.path.join(SHOTS, "e2e_failure.json"), "w", encoding="utf-8") as f:
        json.dump(state(), f, indent=1)
    sys.exit("FAIL: " + message)


def state():
    for _ in range(20):
        try:
            with open(PROBE, encoding="utf-8") as f:
                return json.load(f)
        except (OSError, ValueError):
            time.sleep(0.05)
    return {"elements": [], "squares": []}


def element(name, s=None):
    for e in (s or state())["elements"]:
        if e["name"] == name:
            return e
    return None


def wait_for(what, test, seconds=30):
    end = time.time() + seconds
    while time.time() < end:
        s = state()
        if test(s):
            return s
        time.sleep(0.05)
    fail("timed out waiting for " + what)


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, env=ENV)


def click(name):
    e = wait_for(name, lambda s: element(name, s) is not None)
    e = element(name, e)
    xdotool("mousemove", str(e["x"]), str(e["y"]), "click", "1")
    time.sleep(0.2)


def click_square(number):
    sq = next(q for q in state()["squares"] if q["number"] == number)
    xdotool("mousemove", str(sq["x"]), str(sq["y"]), "click", "1")
    time.sleep(0.1)


def key(name):
    xdotool("key", name)
    time.sleep(0.3)


def screenshot(name):
    subprocess.run(["import", "-window", "root", os.path.join(SHOTS, "e2e_" + name + ".png")],
                   env=ENV, check=False)


def board():
    return squares(state())


def white_move(pawns):
    """A legal move of White on the board shown: a capture when there is one."""
    pushes, captures = [], []
    for n, pawn in pawns.items():
        if pawn != "w":
            continue
        row, col = divmod(n, 8)
        if pawns.get(n - 8) == "":
            pushes.append((n, n - 8))
            if row == 6 and pawns.get(n - 16) == "":
                pushes.append((n, n - 16))
        for target, ok in ((n - 9, col > 0), (n - 7, col < 7)):
            if ok and pawns.get(target) == "b":
                captures.append((n, target))
    moves = captures + pushes
    if not moves:
        fail("White has no plain move on the board shown")
    return moves[0]


def text(name, s=None):
    e = element(name, s)
    return e["text"] if e else None


def users_turn(s):
    return element("Continue", s) is not None or text("DownStatus", s) == "White's turn"


def squares(s):
    return {q["number"]: q["pawn"] for q in s["squares"]}


def play_turn():
    before = board()
    start, target = white_move(before)
    click_square(start)
    click_square(target)
    after_mine = dict(before)
    after_mine[start], after_mine[target] = "", "w"
    # Done when the game is over, or when the computer's move is on the board too.
    return wait_for("the computer's reply", lambda s: element("Continue", s) is not None or (
        users_turn(s) and squares(s) not in (before, after_mine)), 60)


def start_program():
    if os.path.exists(PROBE):
        os.remove(PROBE)
    program = subprocess.Popen([BINARY], env=ENV)
    wait_for("the title page", lambda s: element("TitlePage", s) is not None
             and element("LoadingPage", s) is None)
    # No window manager runs here: give the window the keyboard as a desktop would.
    window = subprocess.run(["xdotool", "search", "--sync", "--name", "^Quorvane$"], env=ENV,
                            check=True, capture_output=True, text=True).stdout.split()[0]
    xdotool("windowfocus", "--sync", window)
    return program


def quit_program(program):
    key("ctrl+q")
    try:
        code = program.wait(timeout=20)
    except subprocess.TimeoutExpired:
        program.kill()
        fail("Ctrl+Q did not end the program")
    if code != 0:
        fail("the program ended with code %d" % code)


def stored_settings():
    for folder, _, files in os.walk(ENV["XDG_DATA_HOME"]):
        if "settings.sqlite" in files:
            with sqlite3.connect(os.path.join(folder, "settings.sqlite")) as db:
                return dict(db.execute("SELECT key, value FROM settings"))
    fail("no settings database was written")


# First run: a whole game, then a second one left in the middle.
program = start_program()
screenshot("title_first_run")
click("NewGame")
click("Easy")
click("Start")
wait_for("the game page", lambda s: text("DownColor", s) == "You (White)")
for turn in range(200):
    if element("Continue") is not None:
        break
    play_turn()
screenshot("game_finished")
result = text("UpColor")
if result not in ("You won!", "You lost!", "Game Drawn!"):
    fail("unexpected result caption %r" % result)
click("Continue")
end = time.time() + 3
while time.time() < end and element("CloseAdvertisement") is None:
    time.sleep(0.1)
if element("CloseAdvertisement") is not None:  # the full-window advert, when one was loaded
    screenshot("interstitial")
    click("CloseAdvertisement")
wait_for("the title page again", lambda s: element("TitlePage", s) is not None)
click("NewGame")
click("Start")
wait_for("the second game", lambda s: text("DownStatus", s) == "" or users_turn(s))
play_turn()
play_turn()
left_behind = board()
screenshot("game_left_running")
quit_program(program)

settings = stored_settings()
if settings.get("stats_finished_easy") != 1:
    fail("the finished game was not counted: %r" % settings.get("stats_finished_easy"))
if not str(settings.get("resume_game", "")).count(" ") == 3:
    fail("the unfinished game was not kept: %r" % settings.get("resume_game"))

# Second run: the counters and the unfinished game are back.
program = start_program()
wait_for("Resume on the title page", lambda s: element("Resume", s) is not None)
screenshot("title_with_resume")
click("Statistics")
totals = wait_for("the statistics", lambda s: element("Totals", s) is not None)
if not text("Totals", totals).startswith("Games finished: 1 "):
    fail("statistics show %r" % text("Totals", totals))
screenshot("statistics")
key("Escape")
click("Resume")
wait_for("the resumed game", lambda s: text("DownStatus", s) == "White's turn")
if board() != left_behind:
    fail("the resumed board differs from the one left behind")
screenshot("game_resumed")
play_turn()
quit_program(program)
print("PASS: a whole game counted, an unfinished game resumed after a restart")
