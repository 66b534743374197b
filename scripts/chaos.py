#!/usr/bin/env python3
"""Chaos run of the headless driver: random actions, many of them mid-animation, in every game.

    scripts/chaos.py [--actions 3000] [--seeds 1] [--seed 1] [--binary build/release/brickyard]
                     [--data-dir DIR] [--keep]

Per seed it plants a fresh data directory with every game owned (`UserProgress` with
`purchasedItems` ["Make10","Bricks2048"], through `brickyard prefs set`) and starts the
driver with quiet services (no launch cover, no app-open or interstitial fill). For each
action it reads `scene` and `state` (no frame passes), so it only taps what is shown,
and then sends one random action: an arrow flip, a move of the shown game (number lines:
tap a brick, then a cell; Get-11: tap a cell; 1010, Make-10, the merged game, rings:
drag a waiting figure onto a cell, the merged game also turns its group; 2048 bricks:
arrow keys, column taps and drags), a booster tap (arm, or the purchase panel when
empty), a cell tap while armed, a tap on the blocker (cancel), the theme panel (toggle,
previews, Play, Close), the options (Help, Close, Restart), the game-over panel (last
chance watch or skip, an ad's Close, Restart) or a tap anywhere. Between actions it
advances a random few frames, mostly 0 to 3, so that actions land mid-animation, and now
and then settles (not while a panel has stopped the game: what it holds up would wait for
ever). In the frame of a restart no game is shown yet; it then advances one frame.

After every answer it checks that the process is alive and the answer is a JSON object
without "error" (it taps only active paths, so no command may be refused), and that
standard error has no `[error]` line other than the simulated ad network's failures
(`AdsManager: <format> failed to load|open: <reason>`). Every 50 actions it reads
`prefs`: every stored record parses as JSON, no `.damaged` key exists and the stored
`currentGameId` is the shown game. At the end it settles, flips through the eight games
noting each one's board and score, closes standard input and expects exit code 0; a
second process on the same data then flips through all eight: each game resumes as it
was left, and still no `.damaged` key (a 2048-bricks brick resting on the board may land
before or after the restart, so that game is not compared then).

Prints one line per seed and exits non-zero when any seed failed; a failure names the
seed, the action number and the last commands sent, and keeps the data directory.
"""
import argparse
import collections
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import threading

# Every game of the carousel, as its presets name them.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets",
                       "GamePresetsList.json"), encoding="utf-8") as presets:
    GAMES = [preset["name"] for preset in json.load(presets)["presets"]]
QUIET_SERVICES = {"loadingPanelSeconds": 0,
                  "simulation": {"formats": {name: {"fill": 0} for name in ("appOpen", "interstitial")}}}
# The simulated ad network's own failures (no fill, an open that fails) are logged as errors.
AD_FAILURE = re.compile(r"^\[error\] AdsManager: [a-z-]+ failed to (load|open): "
                        r"(no fill|no advertisement is loaded|the advertisement failed to open)$")
AD_FORMATS = ["Banner", "Interstitial", "Rewarded", "AppOpen", "Native", "MRec"]
RECORD_KEYS = set(GAMES) | {"UserProgress"}


class Failure(Exception):
    pass


class Driver:
    """One headless process; every answer and every standard-error line is checked."""

    def __init__(self, binary, data, seed):
        services = os.path.join(data, "chaos-services.json")
        with open(services, "w") as out:
            json.dump(QUIET_SERVICES, out)
        self.proc = subprocess.Popen(
            [binary, "--data-dir", data, "--services", services, "--seed", str(seed), "--headless"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, bufsize=1)
        self.sent = collections.deque(maxlen=12)
        self.errors = []
        self.stderr_tail = collections.deque(maxlen=20)
        self.reader = threading.Thread(target=self._read_stderr, daemon=True)
        self.reader.start()

    def _read_stderr(self):
        for line in self.proc.stderr:
            line = line.rstrip("\n")
            self.stderr_tail.append(line)
            if line.startswith("[error]") and not AD_FAILURE.match(line):
                self.errors.append(line)
            elif not line.startswith(("[error]", "[warning]", "[info]", "[debug]")):
                self.errors.append(line)  # a sanitizer report or a crash message

    def ask(self, command):
        self.sent.append(json.dumps(command))
        try:
            self.proc.stdin.write(self.sent[-1] + "\n")
            self.proc.stdin.flush()
        except BrokenPipeError:
            raise Failure(f"the driver is gone (exit code {self.proc.wait()})")
        line = self.proc.stdout.readline()
        if not line:
            raise Failure(f"the driver ended without an answer (exit code {self.proc.wait()})")
        try:
            answer = json.loads(line)
        except json.JSONDecodeError:
            raise Failure(f"the answer is not JSON: {line[:200]!r}")
        if not isinstance(answer, dict):
            raise Failure(f"the answer is not an object: {line[:200]!r}")
        if "error" in answer:
            raise Failure(f"refused: {answer['error']}")
        self.check_log()
        return answer

    def check_log(self):
        if self.errors:
            raise Failure(f"standard error: {self.errors[0]}")

    def close(self):
        self.proc.stdin.close()
        code = self.proc.wait(timeout=60)
        self.reader.join(timeout=10)
        self.check_log()
        if code != 0:
            raise Failure(f"exit code {code}")

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()  # only after a failure, to free the data directory
            self.proc.wait()


def active_paths(scene):
    found = set()
    stack = list(scene["scene"])
    while stack:
        node = stack.pop()
        if node["active"]:
            found.add(node["path"])
            stack.extend(node.get("children", []))
    return found


def rects(scene):
    found = {}
    stack = list(scene["scene"])
    while stack:
        node = stack.pop()
        found[node["path"]] = node["rect"]
        stack.extend(node.get("children", []))
    return found


class Chaos:
    def __init__(self, driver, rng):
        self.d = driver
        self.rng = rng
        self.counts = collections.Counter()
        self.no_board = False

    def frames(self):
        """Mostly 0 to 3 frames, so the next action lands mid-animation; now and then more."""
        roll = self.rng.random()
        if roll < 0.75:
            return self.rng.randint(0, 3)
        if roll < 0.95:
            return self.rng.randint(4, 30)
        return self.rng.randint(31, 240)

    def tap(self, path):
        self.counts["tap " + path.split("/")[1] if path.count("/") else path] += 1
        return self.d.ask({"cmd": "tapObject", "path": path})

    def cell(self, state):
        board = state["board"]
        return self.rng.randrange(len(board[0])), self.rng.randrange(len(board))

    def tap_cell(self, state, want=None):
        """A random cell; `want` picks among cells whose content passes it, when there are any."""
        board = state["board"]
        cells = [(x, len(board) - 1 - r) for r, row in enumerate(board) for x, v in enumerate(row)
                 if want is None or want(v)]
        x, y = self.rng.choice(cells) if cells else self.cell(state)
        self.counts["tapCell"] += 1
        self.d.ask({"cmd": "tapCell", "x": x, "y": y})

    def move(self, state, active, where):
        game = state["game"]
        self.counts["move " + game] += 1
        figures = [f for f in state.get("figures", []) if f and f.get("path") in active]
        if game in ("NumberLines", "NumberLinesHex"):
            self.tap_cell(state, lambda v: v is not None)
            for _ in range(self.rng.choice([0, 0, 1, 2, 5])):
                self.d.ask({"cmd": "frames", "n": 1})
            self.tap_cell(state, lambda v: v is None)
        elif game == "Get11":
            self.tap_cell(state)
        elif game == "Bricks2048":
            roll = self.rng.random()
            if roll < 0.5:
                self.d.ask({"cmd": "key", "key": self.rng.choice(["left", "right", "down", "down"])})
            elif roll < 0.8:
                self.tap_cell(state)
            else:
                x, y, w, h = where["Canvas/Game"]
                point = lambda: [round(x + self.rng.random() * w, 1), round(y + self.rng.random() * h, 1)]
                self.d.ask({"cmd": "drag", "from": point(), "to": point(), "steps": self.rng.randint(1, 12)})
        elif figures:
            figure = self.rng.choice(figures)
            if game == "Merged" and self.rng.random() < 0.3:
                self.tap(figure["path"])
            else:
                x, y = self.cell(state)
                self.d.ask({"cmd": "dragToCell", "object": figure["path"], "x": x, "y": y})
        else:
            self.counts["no figure"] += 1

    def act(self):
        scene = self.d.ask({"cmd": "scene"})
        active = active_paths(scene)
        state = self.d.ask({"cmd": "state"})
        if "game" not in state:
            # A restart reloads the scene at the end of its frame; the board builds in the next.
            if self.no_board:
                raise Failure(f"no game is shown a frame after the last action: {state}")
            self.no_board = True
            return self.d.ask({"cmd": "frames", "n": 1})
        self.no_board = False
        rng = self.rng
        shown = lambda *paths: [p for p in paths if p in active]

        # Full-screen advertisements: mostly wait them out, sometimes close early.
        ads = shown(*(f"AdNetwork/{f}/Close" for f in AD_FORMATS))
        if ads and rng.random() < 0.3:
            return self.tap(rng.choice(ads))
        if "Canvas/Themes/Content" in active:
            choice = rng.random()
            previews = sorted(p for p in active if re.fullmatch(r"Canvas/Themes/Content/Previews/\d+", p))
            if choice < 0.5 and previews:
                return self.tap(rng.choice(previews))
            if choice < 0.6:
                return self.tap_any(shown("Canvas/Themes/Content/Play", "Canvas/Themes/Content/Close"))
            if choice < 0.8:
                return self.tap_any(shown("Canvas/Themes/Content/Close"))
        if "Canvas/BoostersPanel/Content" in active and rng.random() < 0.6:
            return self.tap_any(shown("Canvas/BoostersPanel/Content/Close"))
        if "Canvas/Help/Content" in active and rng.random() < 0.6:
            return self.tap_any(shown("Canvas/Help/Content/Close", "Canvas/Help/Content/Next",
                                      "Canvas/Help/Content/Previous"))
        if "Canvas/Options/Content" in active:
            # Only its own controls: a tap elsewhere could land on Quit, which ends the run.
            roll = rng.random()
            if roll < 0.1:
                return self.tap_any(shown("Canvas/Options/Content/Restart"))
            if roll < 0.3:
                return self.tap_any(shown("Canvas/Options/Content/Help"))
            return self.tap_any(shown("Canvas/Options/Content/Close"))
        over = shown("Canvas/GameOver/LastChance/Watch", "Canvas/GameOver/LastChance/Skip",
                     "Canvas/GameOver/Restart")
        if over and rng.random() < 0.7:
            return self.tap(rng.choice(over))

        roll = rng.random()
        if roll < 0.10:
            return self.tap_any(shown("Canvas/Navigation/Next", "Canvas/Navigation/Previous"))
        if roll < 0.18:
            boosters = sorted(p for p in active if re.fullmatch(r"Canvas/Boosters/\d+", p))
            return self.tap_any(boosters)
        if roll < 0.21:
            return self.tap_any(shown("Canvas/BoostersBlocker"))
        if roll < 0.24:
            return self.tap_any(shown("Canvas/ThemesToggle"))
        if roll < 0.25:
            return self.tap_any(shown("Canvas/OptionsToggle"))
        if roll < 0.27:
            self.counts["tap"] += 1
            return self.d.ask({"cmd": "tap", "x": rng.randint(0, 720), "y": rng.randint(0, 1280)})
        if state.get("armed") and rng.random() < 0.5:
            figures = [f for f in state.get("figures", []) if f and f.get("path") in active]
            if figures and rng.random() < 0.3:
                return self.tap(rng.choice(figures)["path"])  # a booster that takes a figure
            return self.tap_cell(state)
        return self.move(state, active, rects(scene))

    def tap_any(self, paths):
        if paths:
            self.tap(self.rng.choice(paths))

    def settle(self):
        """Settles unless a panel stops the game: what it holds up would wait for ever."""
        state = self.d.ask({"cmd": "state"})
        if state["timeScale"] != 0:
            self.counts["settle"] += 1
            self.d.ask({"cmd": "settle"})

    def check_prefs(self):
        prefs = self.d.ask({"cmd": "prefs"})["prefs"]
        check_prefs(prefs)
        state = self.d.ask({"cmd": "state"})
        stored = json.loads(prefs["UserProgress"]).get("currentGameId")
        # Between a restart and the frame that builds its board no game is shown.
        if "game" in state and stored != state["game"]:
            raise Failure(f"the stored current game is {stored}, the shown one {state.get('game')}")

    def run(self, actions):
        for number in range(actions):
            self.action = number
            self.act()
            frames = self.frames()
            if frames:
                self.d.ask({"cmd": "frames", "n": frames})
            if self.rng.random() < 0.03:
                self.settle()
            if number % 50 == 49:
                self.check_prefs()
        self.check_prefs()


def check_prefs(prefs):
    damaged = [key for key in prefs if key.endswith(".damaged")]
    if damaged:
        raise Failure(f"damaged records: {damaged}")
    for key, value in prefs.items():
        if key in RECORD_KEYS:
            try:
                json.loads(value)
            except (TypeError, json.JSONDecodeError) as e:
                raise Failure(f"the stored {key} is not JSON ({e}): {str(value)[:200]}")


def tour(driver):
    """Settles and flips through every game: its board, score and lost flag, by game id."""
    seen = {}
    for _ in GAMES:
        driver.ask({"cmd": "settle"})
        state = driver.ask({"cmd": "state"})
        game = state.get("game")
        if game in seen:
            raise Failure(f"{game} came twice in one round of flips")
        seen[game] = {k: state.get(k) for k in ("board", "score", "topScore", "isGameOver")}
        if about_to_land(state):
            seen[game] = None  # its landing (and merges) may come before or after the restart
        for panel in ("Themes", "Options", "Help", "BoostersPanel"):
            if panel in state["panels"]:
                raise Failure(f"{panel} still open when flipping: {state['panels']}")
        if state.get("armed"):
            driver.ask({"cmd": "tapObject", "path": "Canvas/BoostersBlocker"})
        driver.ask({"cmd": "tapObject", "path": "Canvas/Navigation/Next"})
    if sorted(seen) != sorted(GAMES):
        raise Failure(f"the flips showed {sorted(seen)}")
    return seen


def about_to_land(state):
    """Whether the falling brick of 2048 bricks rests on a brick or the floor: the steady fall,
    which `settle` does not wait for, lands it at its next step."""
    falling = state.get("falling")
    if not falling:
        return False
    board = state["board"]
    below = falling["y"] - 1
    return below < 0 or board[len(board) - 1 - below][falling["x"]] is not None


def close_panels(driver):
    """Closes what the chaos left open, so that the arrows take the flips of the tour."""
    for _ in range(20):
        active = active_paths(driver.ask({"cmd": "scene"}))
        for path in ("Canvas/Help/Content/Close", "Canvas/Options/Content/Close",
                     "Canvas/Themes/Content/Close", "Canvas/BoostersPanel/Content/Close",
                     "Canvas/BoostersBlocker", *(f"AdNetwork/{f}/Close" for f in AD_FORMATS)):
            if path in active:
                driver.ask({"cmd": "tapObject", "path": path})
                driver.ask({"cmd": "settle"})
                break
        else:
            return
    raise Failure("panels keep opening")


def plant(binary, data):
    progress = {"coins": 0, "purchasedItems": ["Make10", "Bricks2048"], "purchaseInProgress": [],
                "currentGameId": "NumberLines"}
    subprocess.run([binary, "--data-dir", data, "prefs", "set", "UserProgress", json.dumps(progress)],
                   check=True, capture_output=True)


def one_seed(binary, data, seed, actions):
    plant(binary, data)
    rng = random.Random(seed)
    driver = Driver(binary, data, seed)
    chaos = Chaos(driver, rng)
    chaos.action = -1
    try:
        chaos.run(actions)
        chaos.action = "end"
        close_panels(driver)
        left = tour(driver)
        driver.close()
        chaos.action = "resume"
        driver = Driver(binary, data, seed + 1)
        close_panels(driver)
        resumed = tour(driver)
        check_prefs(driver.ask({"cmd": "prefs"})["prefs"])
        driver.close()
        for game in GAMES:
            if left[game] is not None and resumed[game] is not None and left[game] != resumed[game]:
                raise Failure(f"{game} resumed otherwise: left {left[game]}, resumed {resumed[game]}")
        return chaos.counts
    except Failure as failure:
        driver.stop()
        raise Failure(f"seed {seed}, action {chaos.action}: {failure}\n  last sent: " +
                      "\n             ".join(driver.sent) + "\n  stderr tail: " +
                      "\n               ".join(driver.stderr_tail))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--actions", type=int, default=3000)
    parser.add_argument("--seeds", type=int, default=1, help="how many seeds, from --seed on")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--binary", default="build/release/brickyard")
    parser.add_argument("--data-dir", help="parent of the per-seed data directories (default: a temporary one)")
    parser.add_argument("--keep", action="store_true", help="keep the data directories of passing seeds")
    args = parser.parse_args()
    parent = args.data_dir or tempfile.mkdtemp(prefix="brickyard-chaos-")
    failed = 0
    for seed in range(args.seed, args.seed + args.seeds):
        data = os.path.join(parent, f"seed-{seed}")
        shutil.rmtree(data, ignore_errors=True)
        os.makedirs(data)
        os.chmod(data, 0o700)  # the game refuses a data directory others may write
        try:
            counts = one_seed(args.binary, data, seed, args.actions)
        except Failure as failure:
            failed += 1
            print(f"FAIL {failure}\n  data: {data}", flush=True)
            continue
        moves = sum(v for k, v in counts.items() if k.startswith("move "))
        print(f"seed {seed}: {args.actions} actions passed ({moves} moves, {counts['tap Navigation']} arrow taps, "
              f"{counts['tap Boosters']} booster taps, {counts['tap Themes']} theme-panel taps, "
              f"{counts['tap GameOver']} game-over taps, {counts['settle']} settles)", flush=True)
        if not args.keep:
            shutil.rmtree(data, ignore_errors=True)
    if not args.data_dir and not failed and not args.keep:
        shutil.rmtree(parent, ignore_errors=True)
    print(f"{args.seeds - failed} of {args.seeds} seeds passed", flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
