#!/usr/bin/env python3
"""Kill trials: the headless driver plays random moves on a data directory and is killed
with SIGKILL at a random moment; a new process then opens the same data and the trial
checks what it finds:

- no lost move: every move whose result an answer showed is in the stored undo history
  (a move still in flight may be stored or not, but whole: the stored record is the one
  before the move or the one a replay of the same commands in a process that is not
  killed stores at the move's end; a board left without a move may lack its lost mark
  when the next process finds it lost, and a Make-10 turn stored between two merges or a
  Get-11 turn stored between its merge and its refill must be finished by the next process
  as the replay finished it, the refill's new bricks aside);
- no coin without its board: the coins stored are those of the stored board;
- no stuck game: the resumed game is lost, or it takes a move.

    scripts/kill-trial.py [--trials 100] [--games NumberLines,Block1010,...] [--seed 1]
                          [--binary build/release/brickyard]

Half the kills fall inside a move's animations: once the move's commands have been
answered, a random part of the time its settle took before. Prints one line per game with
the figures and exits non-zero if any trial failed.
"""

import argparse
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


GAMES = {
    "NumberLines": Game(lines_move(square_neighbours), crowded=crowded_lines_board(9, 9)),
    "NumberLinesHex": Game(lines_move(hex_neighbours), crowded=crowded_lines_board(7, 8)),
    "Block1010": Game(figure_move, moves=20),
    # A merge is stored with its board, holes and all, before the fall and refill: the
    # resumed game falls and refills afresh, so only the merge's score and point must match.
    "Get11": Game(get11_move, finished=("score", "topScore", "fieldSaves")),
    "Merged": Game(merged_move, moves=15),
    "Make10": Game(figure_move, moves=12, owned=True,
                   finished=("field", "score", "fieldSaves", "isGameOver")),
    # The falling brick's place changes with every frame of its fall.
    "Bricks2048": Game(bricks2048_move, owned=True, volatile=("currentBrickCoordsCoords",)),
    "Rings": Game(rings_move),
}


def moved(before, after):
    """Whether a move was played: it always changes the board or the score."""
    return before["board"] != after["board"] or before.get("score") != after.get("score")


def decoded(value):
    try:
        return json.loads(value) if isinstance(value, str) else value
    except ValueError:
        return value


def snapshot(prefs, game):
    """The game's record (less what moves by itself) and the coins, from a `prefs` answer."""
    record = decoded(prefs.get(game)) or {}
    for member in GAMES[game].volatile:
        record.pop(member, None)
    coins = (decoded(prefs.get("UserProgress")) or {}).get("coins", 0)
    return record, coins


def differing(one, other):
    """The members in which two snapshots differ."""
    keys = sorted(set(one[0]) | set(other[0]))
    return ", ".join([k for k in keys if one[0].get(k) != other[0].get(k)]
                     + (["coins"] if one[1] != other[1] else [])) or "nothing"


def without_lost_mark(snap):
    record = dict(snap[0])
    record.pop("isGameOver", None)
    return record, snap[1]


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


def replay(binary, game, seed, planted, commands):
    """The record a process that is not killed stores after the same commands."""
    with tempfile.TemporaryDirectory(prefix="kill-trial-replay-") as data:
        for key, value in planted:
            plant(binary, data, key, value)
        driver = Driver(binary, data, game, seed)
        for command in commands:
            driver.ask(command)
        prefs = driver.ask({"cmd": "prefs"})["prefs"]
        driver.close()
        return snapshot(prefs, game)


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


def trial(binary, game, seed, tally):
    rng = random.Random(seed)
    rules = GAMES[game]
    with tempfile.TemporaryDirectory(prefix="kill-trial-") as data:
        planted = []
        if rules.owned:
            planted.append(("UserProgress", {"coins": 0, "purchasedItems": [game]}))
        if rules.crowded and rng.random() < 0.5:
            planted.append((game, rules.crowded(rng)))
            tally["started on a crowded board"] += 1
        for key, value in planted:
            plant(binary, data, key, value)
        driver = Driver(binary, data, game, seed)
        last = driver.ask({"cmd": "state"})
        played, settle_time = 0, 0.005
        # Moves whose result has been seen, then one more cut short by the kill.
        for _ in range(rng.randrange(0, rules.moves)):
            commands = rules.move(last, rng, driver)
            if commands is None or last.get("isGameOver"):
                break
            settle_time = max(settle_time, driver.play(commands))
            state = driver.ask({"cmd": "state"})
            if moved(last, state):
                played += 1
            last = state
        before = snapshot(driver.ask({"cmd": "prefs"})["prefs"], game)
        commands = rules.move(last, rng, driver) if not last.get("isGameOver") else None
        if commands:
            if rng.random() < 0.5:
                # Inside the move's animations: its commands answered, the settle not yet.
                for command in commands:
                    driver.ask(command)
                driver.send({"cmd": "settle"})
                time.sleep(rng.uniform(0.0, settle_time))
            else:
                for command in commands + [{"cmd": "settle"}]:
                    driver.send(command)
                time.sleep(rng.choice([0.0, rng.uniform(0.0, 0.002), rng.uniform(0.0, 0.02)]))
        unread = driver.kill()
        if commands and unread == 0:
            tally["killed after the settle"] += 1

        failures = []
        if history(before[0]) < played and not before[0].get("isGameOver"):
            failures.append("lost move: %d seen, %d stored" % (played, history(before[0])))
        now = snapshot(stored(binary, data, game), game)
        again = Driver(binary, data, game, seed + 1)
        resumed = again.ask({"cmd": "state"})
        after = replay(binary, game, seed, planted, driver.sent) if commands else before
        if now == before:
            tally["in flight lost whole" if commands else "nothing in flight"] += 1
        elif commands and (now == after or (resumed.get("isGameOver")
                                            and without_lost_mark(now) == without_lost_mark(after))):
            # A board left without a move may be stored before its lost mark: the next
            # process finds it lost all the same.
            tally["in flight stored whole"] += 1
            if now[1] > before[1]:
                tally["of them with a coin"] += 1
        elif commands and rules.finished and finished_alike(again, game, after, rules.finished):
            tally["in flight stored mid-turn, finished on resume"] += 1
            resumed = again.ask({"cmd": "state"})
        elif now[0] == before[0]:
            failures.append("coin without its board: %d stored, %d before the move"
                            % (now[1], before[1]))
        else:
            failures.append("torn move: the stored record is neither the one before the move "
                            "nor the one at its end (history %d, before %d; unlike before: %s; "
                            "unlike its end: %s)" % (history(now[0]), history(before[0]),
                                                     differing(now, before), differing(now, after)))

        if not resumed.get("isGameOver") and not takes_move(again, game, resumed, rng):
            failures.append("stuck: the resumed game takes no move")
        again.close()
        return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--trials", type=int, default=100)
    parser.add_argument("--games", default=",".join(GAMES))
    parser.add_argument("--seed", type=int, default=1)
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
        for i in range(args.trials):
            failures = trial(args.binary, game, args.seed * 100003 + i, tally)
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
