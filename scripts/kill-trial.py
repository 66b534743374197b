#!/usr/bin/env python3
"""Kill trials: the headless driver plays random moves on a data directory and is killed
with SIGKILL at a random moment; a new process then opens the same data and the trial
checks what it finds:

- no lost move: every move whose result an answer showed is in the stored undo history
  (a move still in flight may be stored or not, but whole);
- no coin without its board: when the move in flight did not reach the store, neither
  did its coins, its score or its board;
- no stuck game: the resumed game is lost, or it takes a move (1010: it has a figure).

    scripts/kill-trial.py [--trials 100] [--games NumberLines,Block1010] [--seed 1]
                          [--binary build/release/brickyard]

Prints one line per game with the figures and exits non-zero if any trial failed.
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
    """One headless process, answering one JSON line per command."""

    def __init__(self, binary, data, game, seed):
        services = os.path.join(data, "trial-services.json")
        with open(services, "w") as out:
            json.dump(QUIET_SERVICES, out)
        self.proc = subprocess.Popen(
            [binary, "--data-dir", data, "--services", services, "--seed", str(seed), "--game", game,
             "--headless"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
            text=True, bufsize=1)

    def send(self, command):
        self.proc.stdin.write(json.dumps(command) + "\n")
        self.proc.stdin.flush()

    def ask(self, command):
        self.send(command)
        line = self.proc.stdout.readline()
        if not line:
            raise RuntimeError("the driver ended while answering %s" % command)
        return json.loads(line)

    def kill(self):
        self.proc.send_signal(signal.SIGKILL)
        self.proc.wait()

    def close(self):
        self.proc.stdin.close()
        self.proc.wait()


def cell(board, x, y):
    """A state board lists rows top first."""
    return board[len(board) - 1 - y][x]


def lines_move(state, rng):
    """A random brick and an empty cell it can walk to; mostly one where it merges, so
    that turns with chains and coins are common."""
    board = state["board"]
    height, width = len(board), len(board[0])

    def neighbours(c):
        x, y = c
        for n in ((x, y + 1), (x, y - 1), (x - 1, y), (x + 1, y)):
            if 0 <= n[0] < width and 0 <= n[1] < height:
                yield n

    def group(at, number, without):
        seen, queue = {at}, deque([at])
        while queue:
            for n in neighbours(queue.popleft()):
                if n not in seen and n != without and cell(board, *n) == number:
                    seen.add(n)
                    queue.append(n)
        return len(seen)

    moves, merging = [], []
    for start in ((x, y) for x in range(width) for y in range(height)):
        number = cell(board, *start)
        if number is None:
            continue
        seen, queue = {start}, deque([start])
        while queue:
            for n in neighbours(queue.popleft()):
                if n not in seen and cell(board, *n) is None:
                    seen.add(n)
                    queue.append(n)
        for to in seen - {start}:
            moves.append((start, to))
            if group(to, number, start) >= 4:
                merging.append((start, to))
    if not moves:
        return None
    start, to = rng.choice(merging if merging and rng.random() < 0.8 else moves)
    return [{"cmd": "tapCell", "x": start[0], "y": start[1]},
            {"cmd": "tapCell", "x": to[0], "y": to[1]}]


def block_move(state, rng):
    """A waiting figure dragged to a random cell (it may not fit)."""
    figures = [f for f in state.get("figures", []) if f]
    if not figures:
        return None
    figure = rng.choice(figures)
    board = state["board"]
    return [{"cmd": "dragToCell", "object": figure["path"],
             "x": rng.randrange(len(board[0])), "y": rng.randrange(len(board))}]


MOVES = {"NumberLines": lines_move, "Block1010": block_move}


def crowded_lines_board(binary, data, rng):
    """Half the number-lines trials start on a crowded stored board, where moves merge
    and chain often (and so win coins mid-turn)."""
    field = [0 if rng.random() < 0.45 else rng.choice([2, 8, 32, 128]) for _ in range(81)]
    record = {"score": 0, "topScore": 0, "field": field, "nextBricks": [2, 8, 2],
              "fieldSaves": [], "isGameOver": False, "themeId": ""}
    subprocess.run([binary, "--data-dir", data, "prefs", "set", "NumberLines", json.dumps(record)],
                   check=True, capture_output=True)


def moved(before, after):
    """Whether a move was played: it always changes the board or the score."""
    return before["board"] != after["board"] or before.get("score") != after.get("score")


def stored_record(binary, data, game):
    out = subprocess.run([binary, "--data-dir", data, "prefs", "get", game],
                         capture_output=True, text=True)
    return json.loads(out.stdout) if out.returncode == 0 and out.stdout.strip() else None


def trial(binary, game, seed, tally):
    rng = random.Random(seed)
    with tempfile.TemporaryDirectory(prefix="kill-trial-") as data:
        if game == "NumberLines" and rng.random() < 0.5:
            crowded_lines_board(binary, data, rng)
            tally["started on a crowded board"] += 1
        driver = Driver(binary, data, game, seed)
        last = driver.ask({"cmd": "state"})
        played = 0
        # Moves whose result has been seen, then one more cut short by the kill.
        for _ in range(rng.randrange(0, 40)):
            commands = MOVES[game](last, rng)
            if commands is None or last.get("isGameOver"):
                break
            for command in commands:
                driver.ask(command)
            driver.ask({"cmd": "settle"})
            state = driver.ask({"cmd": "state"})
            if moved(last, state):
                played += 1
            last = state
        commands = MOVES[game](last, rng) if not last.get("isGameOver") else None
        if commands:
            for command in commands + [{"cmd": "settle"}]:
                driver.send(command)
        # A turn takes the driver a few milliseconds: kill anywhere in it, or after it.
        time.sleep(rng.choice([0.0, rng.uniform(0.0, 0.002), rng.uniform(0.0, 0.02)]))
        driver.kill()

        record = stored_record(binary, data, game)
        history = len(record.get("fieldSaves", [])) if record else 0
        failures = []
        if history < played:
            failures.append("lost move: %d seen, %d stored" % (played, history))
        elif history > played + 1:
            failures.append("more moves stored (%d) than played (%d)" % (history, played + 1))

        again = Driver(binary, data, game, seed + 1)
        resumed = again.ask({"cmd": "state"})
        if history == played:
            tally["in flight lost whole" if commands else "nothing in flight"] += 1
            if resumed.get("coins") != last.get("coins"):
                failures.append("coin without its board: %s stored, %s before the move"
                                % (resumed.get("coins"), last.get("coins")))
            # A lost game begins afresh when it is shown again.
            if not last.get("isGameOver") and (resumed["board"] != last["board"]
                                               or resumed.get("score") != last.get("score")):
                failures.append("board or score of a move not in the history")
        elif history == played + 1:
            tally["in flight stored whole"] += 1
            if resumed.get("coins", 0) < last.get("coins", 0):
                failures.append("coins went down")
            elif resumed.get("coins", 0) > last.get("coins", 0):
                tally["of them with a coin"] += 1

        if not resumed.get("isGameOver"):
            if game == "Block1010" and not any(resumed.get("figures", [])):
                failures.append("stuck: resumed with no figure to place")
            else:
                commands = MOVES[game](resumed, rng)
                if commands is None:
                    failures.append("stuck: no move on a game that is not lost")
                elif game == "NumberLines":
                    for command in commands:
                        again.ask(command)
                    again.ask({"cmd": "settle"})
                    if not moved(resumed, again.ask({"cmd": "state"})):
                        failures.append("stuck: the resumed board takes no move")
        again.close()
        return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--trials", type=int, default=100)
    parser.add_argument("--games", default="NumberLines,Block1010")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--binary", default=os.path.join(ROOT, "build/release/brickyard"))
    args = parser.parse_args()
    if not os.access(args.binary, os.X_OK):
        sys.exit("no binary at %s (build it: cmake -S . -B build/release -G Ninja "
                 "-DCMAKE_BUILD_TYPE=Release && cmake --build build/release)" % args.binary)
    failed = 0
    for game in args.games.split(","):
        tally, kinds = Counter(), Counter()
        for i in range(args.trials):
            failures = trial(args.binary, game, args.seed * 100003 + i, tally)
            for failure in failures:
                kinds[failure.split(":")[0]] += 1
            if failures:
                tally["failed"] += 1
                print("  %s trial %d: %s" % (game, i, "; ".join(failures)))
        failed += tally["failed"]
        print("%s: %d trials, %d failed (%s)%s" % (
            game, args.trials, tally["failed"],
            ", ".join("%s %d" % kv for kv in sorted(tally.items()) if kv[0] != "failed"),
            "; " + ", ".join("%s %d" % kv for kv in sorted(kinds.items())) if kinds else ""))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
