#!/usr/bin/env python3
"""Plays number lines headless with a bot and prints how much faster than real time it runs.

    scripts/bot-speed.py [--moves 2000] [--binary build/release/brickyard] [--data-dir DIR]
                         [--history N]

Each move taps a random brick and then a random empty cell, settles, and reads `state`
for the next move, the four commands written at once (a script driving the game need
not wait for an answer it does not use); a lost game is started afresh from the
game-over panel. The ratio is the game time the driver advanced (frames at 1/60 s) over
the wall time of the whole run, process start included. Keep --data-dir to play on from
an existing history (the undo history grows by one point a move); --history N first
stores a game with N undo points there and plays one move on it without counting it.
"""
import argparse, json, os, random, subprocess, sys, tempfile, time

# No launch cover and no full-screen advertisement over the board: the bot taps from its
# first frame, and every tap reaches the game.
QUIET_SERVICES = {"loadingPanelSeconds": 0,
                  "simulation": {"formats": {name: {"fill": 0} for name in ("appOpen", "interstitial")}}}


def play(binary, data_dir, moves, seed):
    """Plays `moves` moves; returns (frames, new games, wall seconds, exit code)."""
    rng = random.Random(seed)
    services = os.path.join(data_dir, "bot-services.json")
    with open(services, "w") as out:
        json.dump(QUIET_SERVICES, out)
    started = time.monotonic()
    driver = subprocess.Popen(
        [binary, "--data-dir", data_dir, "--services", services, "--seed", str(seed), "--game", "NumberLines",
         "--headless"],
        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)

    def ask(*commands):
        driver.stdin.write("".join(json.dumps(command) + "\n" for command in commands))
        driver.stdin.flush()
        return [json.loads(driver.stdout.readline()) for _ in commands]

    frames = 0
    games = 0
    state = ask({"cmd": "state"})[0]
    for _ in range(moves):
        if state.get("isGameOver"):
            _, settled, state = ask({"cmd": "tapObject", "path": "Canvas/GameOver/Restart"},
                                    {"cmd": "settle"}, {"cmd": "state"})
            frames += settled.get("frames", 0)
            games += 1
            continue
        board = state["board"]
        rows = len(board)
        bricks = [(x, rows - 1 - r) for r, row in enumerate(board) for x, cell in enumerate(row) if cell is not None]
        empty = [(x, rows - 1 - r) for r, row in enumerate(board) for x, cell in enumerate(row) if cell is None]
        if not bricks or not empty:
            settled, state = ask({"cmd": "settle"}, {"cmd": "state"})
            frames += settled.get("frames", 0)
            continue
        (bx, by), (ex, ey) = rng.choice(bricks), rng.choice(empty)
        _, _, settled, state = ask({"cmd": "tapCell", "x": bx, "y": by}, {"cmd": "tapCell", "x": ex, "y": ey},
                                   {"cmd": "settle"}, {"cmd": "state"})
        frames += settled.get("frames", 0)
    driver.stdin.close()
    code = driver.wait()
    return frames, games, time.monotonic() - started, code


def plant_history(binary, data_dir, points):
    """Stores a number-lines game with `points` undo points (a lost game's restart would
    clear a history that the bot played itself), through standard input as it is long."""
    field = [(2 << ((x * 3 + y) % 10)) if (x + y) % 2 == 0 else 0 for x in range(9) for y in range(9)]
    saves = [{"score": i, "field": field[i % 81:] + field[:i % 81], "nextBricks": [2, 4, 8]} for i in range(points)]
    record = {"score": points, "topScore": points, "field": field, "nextBricks": [2, 4, 8], "fieldSaves": saves,
              "isGameOver": False, "themeId": ""}
    subprocess.run([binary, "--data-dir", data_dir, "prefs", "set", "NumberLines", "-"],
                   input=json.dumps(record, separators=(",", ":")), text=True, check=True,
                   stderr=subprocess.DEVNULL)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--moves", type=int, default=2000)
    parser.add_argument("--binary", default="build/release/brickyard")
    parser.add_argument("--data-dir")
    parser.add_argument("--history", type=int, default=0)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    data_dir = args.data_dir or tempfile.mkdtemp(prefix="brickyard-bot-")
    if args.history:
        plant_history(args.binary, data_dir, args.history)
        play(args.binary, data_dir, 1, args.seed + 1)
    frames, games, wall, code = play(args.binary, data_dir, args.moves, args.seed)
    game_seconds = frames / 60.0
    print(f"{args.moves} moves, {games} new games, {game_seconds:.0f} s of game time in {wall:.2f} s: "
          f"{game_seconds / wall:.0f}x real time (exit code {code})")
    return 0 if code == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
