#!/usr/bin/env python3
"""Kill trials: the headless driver plays random actions on a data directory and is
killed with SIGKILL at a random moment; a new process then opens the same data and the
trial checks what it finds. The actions are mixed: moves mostly, and boosters (armed and
used, or cancelled), purchases in the booster panel (coins or advertisements, the bought
booster then used or cancelled), flips to the next game and back, and restarts.

- no lost move: every move whose result an answer showed is in the stored undo history
  once `prefs` has answered (it waits for the commits in flight; counted from the history
  stored after the last action that was not a move);
- the action in flight stored whole or not at all: the stored record, coins, booster
  counts and advertisement progress are those before it or those a replay of the same
  commands in a process that is not killed stores at its end (a board left without a
  move may lack its lost mark when the next process finds it lost, and a Make-10 turn
  stored between two merges must be finished by the next process as the replay finished
  it);
- no booster spent apart from its effect, and no effect without its booster spent;
- no coin without its board: the coins stored are those of the stored board;
- no stuck game: the resumed game is lost, or it takes a move.

    scripts/kill-trial.py [--trials 100] [--games NumberLines,Block1010,...] [--seed 1]
                          [--binary build/release/brickyard] [--jobs 1]

The last action's commands are sent and the process is killed 0 to 150 ms later (mostly
within the first 20 ms), none of them necessarily answered yet. Prints one line per game with the figures and exits
non-zero if any trial failed.
"""

import argparse
import concurrent.futures
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import time
from collections import Counter, deque

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


# No launch cover and no full-screen advertisement: a resumed board takes taps at once.
QUIET_SERVICES = {"loadingPanelSeconds": 0,
                  "simulation": {"formats": {name: {"fill": 0} for name in ("appOpen", "interstitial")}}}


class Driver:
    """One headless process, answering one JSON line per command; every command sent is
    logged, so that another process can replay them."""

    def __init__(self, binary, data, game, seed):
        services = os.path.join(data, "trial-services.json")
        with open(services, "w") as out:
            json.dump(QUIET_SERVICES, out)
        self.sent = []
        self.proc = subprocess.Popen(
            [binary, "--data-dir", data, "--services", services, "--seed", str(seed), "--game", game,
             "--headless"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
            text=True, bufsize=1)

    def send(self, command):
        self.sent.append(command)
        self.proc.stdin.write(json.dumps(command) + "\n")
        self.proc.stdin.flush()

    def answer(self):
        line = self.proc.stdout.readline()
        if not line:
            raise RuntimeError("the driver ended while answering")
        return json.loads(line)

    def ask(self, command):
        self.send(command)
        return self.answer()

    def play(self, commands):
        """Sends a move's commands and settles; the settle's wall time in seconds."""
        for command in commands:
            self.ask(command)
        began = time.monotonic()
        self.ask({"cmd": "settle"})
        return time.monotonic() - began

    def kill(self):
        """Kills the process; the number of answers that were still unread."""
        self.proc.send_signal(signal.SIGKILL)
        self.proc.wait()
        return len(self.proc.stdout.read().splitlines())

    def close(self):
        self.proc.stdin.close()
        self.proc.wait()


def cell(board, x, y):
    """A state board lists rows top first."""
    return board[len(board) - 1 - y][x]


def square_neighbours(c, width, height):
    x, y = c
    for n in ((x, y + 1), (x, y - 1), (x - 1, y), (x + 1, y)):
        if 0 <= n[0] < width and 0 <= n[1] < height:
            yield n


def hex_neighbours(c, width, height):
    """The four edge cells and, as columns are staggered, two diagonal ones."""
    yield from square_neighbours(c, width, height)
    x, y = c
    dy = -1 if x % 2 == 0 else 1
    for n in ((x - 1, y + dy), (x + 1, y + dy)):
        if 0 <= n[0] < width and 0 <= n[1] < height:
            yield n


def cells(board):
    return [(x, y) for x in range(len(board[0])) for y in range(len(board))]


def group_size(board, at, number, neighbours, without=None):
    width, height = len(board[0]), len(board)
    seen, queue = {at}, deque([at])
    while queue:
        for n in neighbours(queue.popleft(), width, height):
            if n not in seen and n != without and cell(board, *n) == number:
                seen.add(n)
                queue.append(n)
    return len(seen)


def lines_move(neighbours):
    """A random brick and an empty cell it can walk to; mostly one where it merges, so
    that turns with chains and coins are common."""

    def move(state, rng, driver=None):
        board = state["board"]
        width, height = len(board[0]), len(board)
        moves, merging = [], []
        for start in cells(board):
            number = cell(board, *start)
            if number is None:
                continue
            seen, queue = {start}, deque([start])
            while queue:
                for n in neighbours(queue.popleft(), width, height):
                    if n not in seen and cell(board, *n) is None:
                        seen.add(n)
                        queue.append(n)
            for to in seen - {start}:
                moves.append((start, to))
                if group_size(board, to, number, neighbours, start) >= 4:
                    merging.append((start, to))
        if not moves:
            return None
        start, to = rng.choice(merging if merging and rng.random() < 0.8 else moves)
        return [{"cmd": "tapCell", "x": start[0], "y": start[1]},
                {"cmd": "tapCell", "x": to[0], "y": to[1]}]

    return move


def figure_cells(driver, path):
    """The cells a figure's bricks cover relative to its first brick, from the scene."""

    def find(nodes):
        for node in nodes:
            if node.get("path") == path:
                return node
            found = find(node.get("children", []))
            if found:
                return found
        return None

    figure = find(driver.ask({"cmd": "scene"})["scene"])
    rects = [child["rect"] for child in (figure or {}).get("children", []) if child.get("active")]
    if not rects:
        return [(0, 0)]
    size = rects[0][2]
    return [(round((r[0] - rects[0][0]) / size), round((r[1] - rects[0][1]) / size)) for r in rects]


def figure_move(state, rng, driver):
    """A waiting figure dragged to a cell: mostly one where it fits, else any cell."""
    figures = [f for f in state.get("figures", []) if f]
    if not figures:
        return None
    board = state["board"]
    width, height = len(board[0]), len(board)
    figure = rng.choice(figures)
    at = (rng.randrange(width), rng.randrange(height))
    if rng.random() < 0.8:
        shape = figure_cells(driver, figure["path"])
        fits = [(x, y) for x, y in cells(board)
                if all(0 <= x + dx < width and 0 <= y + dy < height
                       and cell(board, x + dx, y + dy) is None for dx, dy in shape)]
        at = rng.choice(fits) if fits else at
    return [{"cmd": "dragToCell", "object": figure["path"], "x": at[0], "y": at[1]}]


def get11_move(state, rng, driver=None):
    """Mostly a brick with an equal neighbour; now and then any brick (it merges nothing)."""
    board = state["board"]
    taken = [c for c in cells(board) if cell(board, *c) is not None]
    pairs = [c for c in taken if group_size(board, c, cell(board, *c), square_neighbours) > 1]
    if not taken:
        return None
    at = rng.choice(pairs if pairs and rng.random() < 0.9 else taken)
    return [{"cmd": "tapCell", "x": at[0], "y": at[1]}]


def merged_move(state, rng, driver=None):
    """The waiting group turned a random number of times (each quarter turn settled: a
    group mid-turn is not dropped) and dropped, mostly where all its bricks land on free
    cells."""
    figures = [f for f in state.get("figures", []) if f]
    if not figures:
        return None
    board = state["board"]
    free = [c for c in cells(board) if cell(board, *c) is None]
    if not free:
        return None
    path = figures[0]["path"]
    at = rng.choice(free)
    if driver and rng.random() < 0.8:
        for _ in range(rng.randrange(4)):
            driver.ask({"cmd": "tapObject", "path": path})
            driver.ask({"cmd": "settle"})
        width, height = len(board[0]), len(board)
        shape = figure_cells(driver, path)
        fits = [(x, y) for x, y in free
                if all(0 <= x + dx < width and 0 <= y + dy < height
                       and cell(board, x + dx, y + dy) is None for dx, dy in shape)]
        at = rng.choice(fits) if fits else at
    return [{"cmd": "dragToCell", "object": path, "x": at[0], "y": at[1]}]


def bricks2048_move(state, rng, driver=None):
    """The falling brick taken to a random column, by a tap on its stripe or by arrow
    keys and a fast drop."""
    falling = state.get("falling")
    if not falling:
        return None
    board = state["board"]
    column = rng.randrange(len(board[0]))
    if rng.random() < 0.5:
        return [{"cmd": "tapCell", "x": column, "y": rng.randrange(len(board))}]
    side = "right" if column > falling["x"] else "left"
    return ([{"cmd": "key", "key": side}] * abs(column - falling["x"])
            + [{"cmd": "key", "key": "down"}])


def rings_move(state, rng, driver=None):
    """The waiting set dragged onto a cell whose slots for its rings are free."""
    figures = [f for f in state.get("figures", []) if f]
    waiting = state.get("next")
    if not figures or not waiting:
        return None
    board = state["board"]
    fits = [c for c in cells(board)
            if all(ring is None or cell(board, *c)[i] is None for i, ring in enumerate(waiting))]
    if not fits:
        return None
    at = rng.choice(fits)
    return [{"cmd": "dragToCell", "object": figures[0]["path"], "x": at[0], "y": at[1]}]


def crowded_lines_board(width, height):
    """A crowded stored board, where moves merge and chain often (and so win coins
    mid-turn)."""

    def plant(rng):
        field = [0 if rng.random() < 0.45 else rng.choice([2, 8, 32, 128])
                 for _ in range(width * height)]
        return {"score": 0, "topScore": 0, "field": field, "nextBricks": [2, 8, 2],
                "fieldSaves": [], "isGameOver": False, "themeId": ""}

    return plant


class Game:
    """How a trial plays one game: its move maker, the most moves played before the one the
    kill cuts short (fewer for games that are soon lost, so that most trials kill a move),
    the stored board it may start on (half the trials), whether it must be bought and the
    record members that move by themselves, left out of comparisons."""

    def __init__(self, move, moves=40, crowded=None, owned=False, volatile=(), finished=()):
        self.move, self.moves, self.crowded = move, moves, crowded
        self.owned, self.volatile = owned, volatile
        # A game that stores a turn between its steps and finishes it on resume: the
        # record members that the finished turn must then share with the replay's end
        # (the rest, a deal, is drawn afresh).
        self.finished = finished


# How each game is played where it needs more than a tap on a random cell: its move maker
# and tuning. A game without an entry here (a new one) is played by taps.
TUNED = {
    "NumberLines": Game(lines_move(square_neighbours), crowded=crowded_lines_board(9, 9)),
    "NumberLinesHex": Game(lines_move(hex_neighbours), crowded=crowded_lines_board(7, 8)),
    "Block1010": Game(figure_move, moves=20),
    "Get11": Game(get11_move),
    "Merged": Game(merged_move, moves=15),
    "Make10": Game(figure_move, moves=12, owned=True,
                   finished=("field", "score", "fieldSaves", "isGameOver")),
    # The falling brick's place changes with every frame of its fall.
    "Bricks2048": Game(bricks2048_move, owned=True, volatile=("currentBrickCoordsCoords",)),
    "Rings": Game(rings_move),
}


def tap_move(state, rng, driver=None):
    """A tap on a random cell of the board."""
    board = state.get("board") or []
    if not board:
        return None
    x, y = rng.randrange(len(board[0])), rng.randrange(len(board))
    return [{"cmd": "tapCell", "x": x, "y": y}]


def carousel_games():
    """Every game of the carousel, as its presets name them, in their order."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets",
                        "GamePresetsList.json")
    with open(path, encoding="utf-8") as presets:
        return [p["name"] for p in json.load(presets)["presets"]]


GAMES = {game: TUNED.get(game) or Game(tap_move, owned=True) for game in carousel_games()}


# The booster presets: price and kind of each, as the purchase panel offers them.
BOOSTERS = {}
for _name in os.listdir(os.path.join(ROOT, "assets", "Boosters")):
    if _name.endswith(".json"):
        with open(os.path.join(ROOT, "assets", "Boosters", _name)) as _file:
            BOOSTERS[_name[:-len(".json")]] = json.load(_file)


def occupied(board):
    """The cells that hold something (a rings cell: any ring)."""
    def holds(value):
        return any(v is not None for v in value) if isinstance(value, list) else value is not None
    return [c for c in cells(board) if holds(cell(board, *c))]


def booster_target(state, rng, booster):
    """The tap that aims an armed booster: a waiting figure for RemoveFigure, an arrow key
    for the 2048-bricks undo, else mostly an occupied cell."""
    board = state["board"]
    figures = [f for f in state.get("figures", []) if f]
    if booster == "RemoveFigure" and figures:
        return {"cmd": "tapObject", "path": rng.choice(figures)["path"]}
    if booster == "Undo" and state.get("game") == "Bricks2048":
        return {"cmd": "key", "key": "down"}
    taken = occupied(board)
    at = rng.choice(taken) if taken and rng.random() < 0.9 else rng.choice(cells(board))
    return {"cmd": "tapCell", "x": at[0], "y": at[1]}


# The blocker above the board, where no lifted target covers it (its centre may be a cell).
BLOCKER = {"cmd": "tap", "x": 360, "y": 1200}


def button(state, booster):
    return {"cmd": "tapObject", "path": "Canvas/Boosters/%d" % list(state["boosters"]).index(booster)}


def booster_action(state, rng, driver=None):
    """A held booster armed and aimed, now and then cancelled on the blocker instead; a
    booster that finds nothing to act on stays armed and is cancelled."""
    held = [b for b, count in state.get("boosters", {}).items() if count > 0]
    if not held:
        return None
    booster = rng.choice(held)
    aim = booster_target(state, rng, booster) if rng.random() < 0.85 else BLOCKER
    return [button(state, booster), aim, {"cmd": "frames", "n": 1}, "cancel if armed"]


def purchase_action(state, rng, driver=None):
    """An empty booster bought in its panel (with coins, or by watching advertisements),
    or the panel closed; the booster bought is armed, then used or cancelled."""
    empty = [b for b, count in state.get("boosters", {}).items() if count == 0]
    if not empty:
        return None
    booster = rng.choice(empty)
    price = BOOSTERS[booster]["Price"]
    panel = "Canvas/BoostersPanel/Content/"
    commands = [button(state, booster), {"cmd": "advance", "seconds": 2.1}]
    if rng.random() < 0.15:
        return commands + [{"cmd": "tapObject", "path": panel + "Close"}]
    if price["type"] == 1:
        commands += [{"cmd": "tapObject", "path": panel + "Monetize/WatchAds"},
                     {"cmd": "advance", "seconds": 1.5}]
    elif state.get("coins", 0) >= price["value"]:
        commands.append({"cmd": "tapObject", "path": panel + "Monetize/Buy"})
    else:
        commands += [{"cmd": "tapObject", "path": panel + "Monetize/GetCoins"},
                     {"cmd": "advance", "seconds": 2.5}]
    aim = booster_target(state, rng, booster) if rng.random() < 0.7 else BLOCKER
    return commands + ["close if open", aim, {"cmd": "frames", "n": 1}, "cancel if armed"]


def flip_action(state, rng, driver=None):
    """To the next or previous game and back."""
    there, back = ("Next", "Previous") if rng.random() < 0.5 else ("Previous", "Next")
    return [{"cmd": "tapObject", "path": "Canvas/Navigation/" + there},
            {"cmd": "frames", "n": rng.randrange(1, 30)},
            {"cmd": "tapObject", "path": "Canvas/Navigation/" + back},
            {"cmd": "frames", "n": 2}]


def restart_action(state, rng, driver=None):
    """A new game from the options."""
    return [{"cmd": "tapObject", "path": "Canvas/OptionsToggle"}, {"cmd": "frames", "n": 1},
            {"cmd": "tapObject", "path": "Canvas/Options/Content/Restart"},
            {"cmd": "frames", "n": 2}]


# Each action's share of a trial's actions, and the kind the checks know it by.
ACTIONS = [("move", None, 0.62), ("booster", booster_action, 0.16),
           ("purchase", purchase_action, 0.1), ("flip", flip_action, 0.07),
           ("restart", restart_action, 0.05)]


# The action the kill cuts short leans to boosters and purchases, whose spending the
# checks are most about.
LAST_ACTIONS = [("move", None, 0.4), ("booster", booster_action, 0.3),
                ("purchase", purchase_action, 0.15), ("flip", flip_action, 0.05),
                ("restart", restart_action, 0.1)]


def next_action(rules, state, rng, driver, actions=ACTIONS):
    """(kind, commands) of a random action, a move when the chosen kind has none to offer;
    (None, None) when not even a move is left."""
    draw, kind, make = rng.random(), "move", None
    for name, maker, share in actions:
        if draw < share:
            kind, make = name, maker
            break
        draw -= share
    commands = make(state, rng, driver) if make and not state.get("isGameOver") else None
    if commands is None:
        kind, commands = "move", (rules.move(state, rng, driver) if not state.get("isGameOver") else None)
    return (kind, commands) if commands else (None, None)


def resolved(driver, command):
    """A command that depends on the screen at its turn: a panel left open is closed, a
    booster left armed cancelled; None when there is nothing to do."""
    if command == "close if open":
        return ({"cmd": "tapObject", "path": "Canvas/BoostersPanel/Content/Close"}
                if "BoostersPanel" in driver.ask({"cmd": "state"}).get("panels", []) else None)
    if command == "cancel if armed":
        return BLOCKER if driver.ask({"cmd": "state"}).get("armed") else None
    return command


def played_out(driver, commands):
    """The commands answered one by one, those that depend on the screen resolved; the
    commands as sent (a replay sends the same)."""
    sent = []
    for command in commands:
        command = resolved(driver, command)
        if command is not None:
            driver.ask(command)
            sent.append(command)
    return sent


def moved(before, after):
    """Whether a move was played: it always changes the board or the score."""
    return before["board"] != after["board"] or before.get("score") != after.get("score")


def decoded(value):
    try:
        return json.loads(value) if isinstance(value, str) else value
    except ValueError:
        return value


def snapshot(prefs, game):
    """The game's record (less what moves by itself), the coins and the game's boosters
    (counts and advertisement progress), from a `prefs` answer."""
    record = decoded(prefs.get(game)) or {}
    for member in GAMES[game].volatile:
        record.pop(member, None)
    progress = decoded(prefs.get("UserProgress")) or {}
    boosters = {}
    for item in progress.get("purchasedItems", []):
        if item.startswith(game) and item[len(game):] in BOOSTERS:
            boosters[item[len(game):]] = boosters.get(item[len(game):], 0) + 1
    for entry in progress.get("purchaseInProgress", []):
        item = entry.get("item", "")
        if item.startswith(game) and item[len(game):] in BOOSTERS:
            boosters["ads " + item[len(game):]] = entry.get("value", 0)
    return record, progress.get("coins", 0), boosters


def differing(one, other):
    """The members in which two snapshots differ."""
    keys = sorted(set(one[0]) | set(other[0]))
    return ", ".join([k for k in keys if one[0].get(k) != other[0].get(k)]
                     + (["coins"] if one[1] != other[1] else [])
                     + (["boosters"] if one[2] != other[2] else [])) or "nothing"


def without_lost_mark(snap):
    record = dict(snap[0])
    record.pop("isGameOver", None)
    return record, snap[1], snap[2]


def finished_alike(driver, game, end, members):
    """Whether the resumed game, once settled, stores what the replay's end stores."""
    driver.ask({"cmd": "settle"})
    finished = snapshot(driver.ask({"cmd": "prefs"})["prefs"], game)[0]
    return all(finished.get(m) == end[0].get(m) for m in members)


def history(record):
    return len(record.get("fieldSaves", []))


def plant(binary, data, key, value):
    subprocess.run([binary, "--data-dir", data, "prefs", "set", key, "-"], input=json.dumps(value),
                   check=True, capture_output=True, text=True)


def stored(binary, data, game):
    """The game's record and the progress as the next process reads them."""
    prefs = {}
    for key in (game, "UserProgress"):
        out = subprocess.run([binary, "--data-dir", data, "prefs", "get", key],
                             capture_output=True, text=True)
        if out.returncode == 0 and out.stdout.strip():
            prefs[key] = out.stdout
    return prefs


def replay(binary, game, seed, planted, commands, flight):
    """What a process that is not killed stores after the same commands: the snapshot
    after each of the last `flight` commands (those of the action the kill cut short)."""
    with tempfile.TemporaryDirectory(prefix="kill-trial-replay-") as data:
        for key, value in planted:
            plant(binary, data, key, value)
        driver = Driver(binary, data, game, seed)
        for command in commands[:len(commands) - flight]:
            driver.ask(command)
        steps = []
        for command in commands[len(commands) - flight:]:
            driver.ask(command)
            steps.append(snapshot(driver.ask({"cmd": "prefs"})["prefs"], game))
        driver.close()
        return steps


def takes_move(driver, game, state, rng):
    """Whether one of a few random moves changes the resumed game."""
    for _ in range(20):
        commands = GAMES[game].move(state, rng, driver)
        if commands is None:
            return False
        driver.play(commands)
        if moved(state, driver.ask({"cmd": "state"})):
            return True
    return False


def trial(binary, game, seed):
    """One trial; (failures, tally)."""
    rng, tally = random.Random(seed), Counter()
    rules = GAMES[game]
    with tempfile.TemporaryDirectory(prefix="kill-trial-") as data:
        planted = []
        # Coins to buy boosters with, now and then.
        coins = rng.choice([0, 0, 45, 200])
        planted.append(("UserProgress", {"coins": coins, "purchasedItems": [game] if rules.owned else []}))
        if rules.crowded and rng.random() < 0.5:
            planted.append((game, rules.crowded(rng)))
            tally["started on a crowded board"] += 1
        for key, value in planted:
            plant(binary, data, key, value)
        driver = Driver(binary, data, game, seed)
        last = driver.ask({"cmd": "state"})
        # Moves whose result has been seen since the history `base` was stored after the
        # last action that was not a move; then one more action cut short by the kill.
        base, played = 0, 0
        for _ in range(rng.randrange(0, rules.moves)):
            kind, commands = next_action(rules, last, rng, driver)
            if commands is None:
                break
            played_out(driver, commands)
            driver.ask({"cmd": "settle"})
            state = driver.ask({"cmd": "state"})
            tally["actions: " + kind] += 1
            spent = sum(last.get("boosters", {}).values()) - sum(state.get("boosters", {}).values())
            if spent > 0:
                tally["boosters used"] += spent
            elif spent < 0:
                tally["boosters bought or granted"] -= spent
            if kind == "move":
                played += 1 if moved(last, state) else 0
            else:
                base, played = history(snapshot(driver.ask({"cmd": "prefs"})["prefs"], game)[0]), 0
            last = state
        before = snapshot(driver.ask({"cmd": "prefs"})["prefs"], game)
        kind, commands = next_action(rules, last, rng, driver, LAST_ACTIONS)
        flight = [c for c in commands if isinstance(c, dict)] + [{"cmd": "settle"}] if commands else []
        if commands:
            tally["in flight: " + kind] += 1
            # Sent unanswered: what depends on the screen is left out.
            for command in flight:
                driver.send(command)
            # Mostly early, so that many kills fall inside the action's frames.
            time.sleep(rng.choice([rng.uniform(0.0, 0.002), rng.uniform(0.0, 0.02),
                                   rng.uniform(0.0, 0.150)]))
        unread = driver.kill()
        if commands and unread == 0:
            tally["killed after the settle"] += 1

        failures = []
        if history(before[0]) < base + played and not before[0].get("isGameOver"):
            failures.append("lost move: %d seen, %d stored" % (base + played, history(before[0])))
        now = snapshot(stored(binary, data, game), game)
        again = Driver(binary, data, game, seed + 1)
        resumed = again.ask({"cmd": "state"})
        # The action stores its steps as it goes (an advertisement's coins, a purchase, the
        # bought booster's use): each state an uninterrupted run stored after one of its
        # commands is whole.
        steps = replay(binary, game, seed, planted, driver.sent, len(flight)) if commands else [before]
        after = steps[-1]
        if now == before:
            tally["in flight lost whole" if commands else "nothing in flight"] += 1
        elif commands and (now in steps or (resumed.get("isGameOver") and without_lost_mark(now)
                                            in [without_lost_mark(step) for step in steps])):
            # A board left without a move may be stored before its lost mark: the next
            # process finds it lost all the same.
            tally["in flight stored whole"] += 1
            if now[1] > before[1]:
                tally["of them with a coin"] += 1
            if now[2] != before[2]:
                tally["of them with boosters changed"] += 1
        elif (commands and rules.finished and now[2] == after[2]
              and finished_alike(again, game, after, rules.finished)):
            tally["in flight stored mid-turn, finished on resume"] += 1
            resumed = again.ask({"cmd": "state"})
        elif now[0] == before[0] and now[2] != before[2]:
            failures.append("booster spent apart from its effect: %s stored, %s before"
                            % (now[2], before[2]))
        elif now[0] != before[0] and now[2] == before[2] and after[2] != before[2]:
            failures.append("booster effect without its spending: %s stored, %s at its end"
                            % (now[2], after[2]))
        elif now[0] == before[0]:
            failures.append("coin without its board: %d stored, %d before the action"
                            % (now[1], before[1]))
        else:
            failures.append("torn %s: the stored record is neither the one before it nor the "
                            "one at its end (history %d, before %d; unlike before: %s; unlike "
                            "its end: %s)" % (kind, history(now[0]), history(before[0]),
                                              differing(now, before), differing(now, after)))

        if not resumed.get("isGameOver") and not takes_move(again, game, resumed, rng):
            failures.append("stuck: the resumed game takes no move")
        again.close()
        return failures, tally


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--trials", type=int, default=100)
    parser.add_argument("--games", default=",".join(GAMES))
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=1, help="trials run at once")
    parser.add_argument("--binary", default=os.path.join(ROOT, "build/release/brickyard"))
    args = parser.parse_args()
    if not os.access(args.binary, os.X_OK):
        sys.exit("no binary at %s (build it: cmake -S . -B build/release -G Ninja "
                 "-DCMAKE_BUILD_TYPE=Release && cmake --build build/release)" % args.binary)
    failed = 0
    for game in args.games.split(","):
        if game not in GAMES:
            sys.exit("no game %s (games: %s)" % (game, ", ".join(GAMES)))
        tally, kinds = Counter(), Counter()
        seeds = [args.seed * 100003 + i for i in range(args.trials)]
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(args.jobs, 1)) as pool:
            results = pool.map(lambda s: trial(args.binary, game, s), seeds)
            for i, (failures, counts) in enumerate(results):
                tally.update(counts)
                for failure in failures:
                    kinds[failure.split(":")[0]] += 1
                if failures:
                    tally["failed"] += 1
                    print("  %s trial %d: %s" % (game, i, "; ".join(failures)), flush=True)
        failed += tally["failed"]
        print("%s: %d trials, %d failed (%s)%s" % (
            game, args.trials, tally["failed"],
            ", ".join("%s %d" % kv for kv in sorted(tally.items()) if kv[0] != "failed"),
            "; " + ", ".join("%s %d" % kv for kv in sorted(kinds.items())) if kinds else ""),
            flush=True)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
