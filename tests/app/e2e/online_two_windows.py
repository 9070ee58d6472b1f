#!/usr/bin/env python3
"""Two real quorvane programs under one X server play each other online, driven by clicks.

A room server runs on a free loopback port (scripts/run-server). Each program has a home of
its own. alice creates a game with a clock, bob joins it by name, and they play a short game
to the end on the board; the win is counted in alice's online record. In a second game alice's
program is killed in the middle and started again: it comes back to its seat, the moves still
on the board, and the game goes on. Screenshots of the screen land in the folder given as the
third argument.

Usage: online_two_windows.py QUORVANE_BINARY RUN_SERVER SCREENSHOT_FOLDER   (run under xvfb-run)
"""

import json
import os
import re
import socket
import sqlite3
import subprocess
import sys
import tempfile
import time

BINARY, RUN_SERVER, SHOTS = sys.argv[1], sys.argv[2], sys.argv[3]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


PORT = free_port()
SERVER_URL = "ws://127.0.0.1:%d" % PORT


def screenshot(name):
    subprocess.run(["import", "-window", "root", os.path.join(SHOTS, "e2e_online_" + name + ".png")],
                   check=False)


def fail(message):
    screenshot("failure")
    for player in PLAYERS:
        with open(os.path.join(SHOTS, "e2e_online_failure_%s.json" % player.nick), "w") as f:
            json.dump(player.state(), f, indent=1)
    sys.exit("FAIL: " + message)


def square_number(label):
    return (8 - int(label[1])) * 8 + "abcdefgh".index(label[0])


class Player:
    def __init__(self, nick, x):
        self.nick, self.x = nick, x
        self.home = tempfile.mkdtemp(prefix="quorvane-online-%s-" % nick)
        self.probe = os.path.join(self.home, "scene.json")
        runtime = os.path.join(self.home, "runtime")
        os.mkdir(runtime, 0o700)
        self.env = dict(os.environ, HOME=self.home, XDG_DATA_HOME=os.path.join(self.home, "data"),
                        XDG_CONFIG_HOME=os.path.join(self.home, "config"), XDG_RUNTIME_DIR=runtime,
                        QUORVANE_REGION="US", QUORVANE_SCENE_PROBE=self.probe,
                        QUORVANE_SERVER_URL=SERVER_URL, QT_QPA_PLATFORM="xcb")
        self.program = None
        self.window = None

    def state(self):
        for _ in range(20):
            try:
                with open(self.probe, encoding="utf-8") as f:
                    return json.load(f)
            except (OSError, ValueError):
                time.sleep(0.05)
        return {"elements": [], "squares": []}

    def element(self, name, s=None):
        for e in (s or self.state())["elements"]:
            if e["name"] == name:
                return e
        return None

    def text(self, name, s=None):
        e = self.element(name, s)
        return e["text"] if e else None

    def wait_for(self, what, test, seconds=30):
        end = time.time() + seconds
        while time.time() < end:
            s = self.state()
            if test(s):
                return s
            time.sleep(0.05)
        fail("%s: timed out waiting for %s" % (self.nick, what))

    def start(self):
        if os.path.exists(self.probe):
            os.remove(self.probe)
        self.program = subprocess.Popen([BINARY], env=self.env)
        self.wait_for("the title page", lambda s: self.element("TitlePage", s) is not None
                      and self.element("LoadingPage", s) is None)
        self.window = subprocess.run(
            ["xdotool", "search", "--sync", "--all", "--pid", str(self.program.pid), "--name", "^Quorvane"],
            check=True, capture_output=True, text=True).stdout.split()[0]
        subprocess.run(["xdotool", "windowmove", "--sync", self.window, str(self.x), "0"], check=True)
        # The probe reports where things are on the screen; wait until it has seen the move.
        self.wait_for("the window in place", lambda s: self.element("TitlePage", s)["x"] > self.x)

    def focus(self):
        # No window manager runs here: the window gets the keyboard as a desktop would give it.
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window], check=True)

    def click_at(self, x, y):
        self.focus()
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)
        time.sleep(0.2)

    def click(self, name):
        s = self.wait_for(name, lambda s: self.element(name, s) is not None)
        e = self.element(name, s)
        self.click_at(e["x"], e["y"])

    def type_beside(self, caption, text):
        """Types into the text field to the right of a caption label."""
        e = self.wait_for(caption, lambda s: self.element(caption, s) is not None)
        e = self.element(caption, e)
        self.click_at(e["x"] + 160, e["y"])
        subprocess.run(["xdotool", "key", "ctrl+a", "BackSpace"], check=True)
        subprocess.run(["xdotool", "type", "--delay", "20", text], check=True)
        time.sleep(0.2)

    def squares(self, s=None):
        return {q["number"]: q["pawn"] for q in (s or self.state())["squares"]}

    def click_square(self, label):
        number = square_number(label)
        sq = next((q for q in self.state()["squares"] if q["number"] == number), None)
        if sq is None:
            fail("%s: square %s not shown" % (self.nick, label))
        self.click_at(sq["x"], sq["y"])

    def enter_lobby(self):
        self.click("Online")
        self.wait_for("the lobby ready", lambda s: self.text("Status", s) == "Connected")
        self.type_beside("userNameCaption", self.nick)

    def kill(self):
        self.program.kill()
        self.program.wait(timeout=10)

    def quit(self):
        self.focus()
        subprocess.run(["xdotool", "key", "ctrl+q"], check=True)
        try:
            self.program.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.program.kill()

    def settings(self):
        for folder, _, files in os.walk(self.env["XDG_DATA_HOME"]):
            if "settings.sqlite" in files:
                with sqlite3.connect(os.path.join(folder, "settings.sqlite")) as db:
                    return dict(db.execute("SELECT key, value FROM settings"))
        return {}


def play(mover, others, source, target):
    """The mover taps the move; done when every board shows it (the source square empty)."""
    mover.click_square(source)
    mover.click_square(target)
    for player in [mover] + others:
        player.wait_for("the move %s%s on the board" % (source, target),
                        lambda s: player.squares(s).get(square_number(source)) == "")
    time.sleep(0.3)


def game_between(creator, joiner, clock):
    creator.click("Create Game")
    creator.click("White")
    creator.click(clock)
    creator.click("Start")
    s = creator.wait_for("the created room", lambda s: (creator.text("ErrorCause", s) or "")
                         .startswith("Game created with name "))
    room = re.match(r"Game created with name (\S+)\. ", creator.text("ErrorCause", s)).group(1)
    joiner.click("Join Game")
    joiner.type_beside("gameNameCaption", room)
    joiner.click("Start")
    for player in (creator, joiner):
        player.wait_for("the game page", lambda s: player.element("OpponentCaption", s) is not None)


server = subprocess.Popen([RUN_SERVER, "--port", str(PORT)], stdout=subprocess.PIPE, text=True)
PLAYERS = [Player("alice", 0), Player("bob", 640)]
alice, bob = PLAYERS
try:
    line = server.stdout.readline()
    if "listening" not in line:
        fail("the server did not start: %r" % line)
    for player in PLAYERS:
        player.start()
        player.enter_lobby()
    screenshot("lobbies")

    # A game to the end: White's a-pawn runs through to b8.
    game_between(alice, bob, "Clock5Plus3")
    if alice.text("OpponentCaption") != "bob (Black)" or bob.text("OpponentCaption") != "alice (White)":
        fail("captions %r / %r" % (alice.text("OpponentCaption"), bob.text("OpponentCaption")))
    plies = [(alice, "a2", "a4"), (bob, "h7", "h6"), (alice, "a4", "a5"), (bob, "h6", "h5"),
             (alice, "a5", "a6"), (bob, "h5", "h4"), (alice, "a6", "b7"), (bob, "h4", "h3")]
    for mover, source, target in plies:
        play(mover, [p for p in PLAYERS if p is not mover], source, target)
        if (mover, source) == (alice, "a6"):
            screenshot("mid_game")
    alice.click_square("b7")
    alice.click_square("b8")
    alice.wait_for("alice's result", lambda s: alice.text("ResultTitle", s) == "You won!")
    bob.wait_for("bob's result", lambda s: bob.text("ResultTitle", s) == "You lost.")
    screenshot("result")
    if alice.settings().get("stats_online_won") != 1:
        fail("alice's win was not counted: %r" % alice.settings().get("stats_online_won"))
    if alice.settings().get("stats_finished_easy", 0) != 0:
        fail("the online game was counted as a game against the computer")
    alice.click("Continue")
    bob.click("Continue")
    for player in PLAYERS:
        player.wait_for("the lobby again", lambda s: player.text("Text", s) == "Start" and
                        player.element("Create Game", s) is not None)

    # A second game; alice's program is killed in the middle and comes back to it.
    game_between(alice, bob, "NoClock")
    play(alice, [bob], "e2", "e4")
    play(bob, [alice], "d7", "d5")
    left_behind = alice.squares()
    alice.kill()
    bob.wait_for("bob told alice is away",
                 lambda s: (bob.text("Status", s) or "").startswith("alice lost the connection"))
    screenshot("opponent_away")
    alice.start()
    alice.wait_for("alice back in her game", lambda s: alice.element("OpponentCaption", s) is not None)
    if alice.squares() != left_behind:
        fail("the board after the restart differs from the one left behind")
    bob.wait_for("bob sees alice back", lambda s: bob.text("Status", s) == "alice to move")
    play(alice, [bob], "e4", "d5")
    screenshot("resumed")
    for player in PLAYERS:
        player.quit()
    print("PASS: two windows played online to the end; a killed window came back to its game")
finally:
    for player in PLAYERS:
        if player.program and player.program.poll() is None:
            player.program.kill()
    server.terminate()
    server.wait(timeout=10)
