#!/usr/bin/env python3
"""Plays number lines headless with a bot and prints how much faster than real time it runs.

    scripts/bot-speed.py [--moves 2000] [--binary build/release/brickyard] [--data-dir DIR]

Each move reads `state`, taps a random brick and then a random empty cell, and settles;
a lost game is started afresh from the game-over panel. The ratio is the game time the
driver advanced (frames at 1/60 s) over the wall time of the whole run. Keep --data-dir
to play on from an existing history (the undo history grows by one point a move).
"""
import argparse, json, random, subprocess, sys, tempfile, time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--moves", type=int, default=2000)
    parser.add_argument("--binary", default="build/release/brickyard")
    parser.add_argument("--data-dir")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    data_dir = args.data_dir or tempfile.mkdtemp(prefix="brickyard-bot-")
    rng = random.Random(args.seed)
    started = time.monotonic()
    driver = subprocess.Popen(
        [args.binary, "--data-dir", data_dir, "--seed", str(args.seed), "--game", "NumberLines", "--headless"],
        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

    def ask(command):
        driver.stdin.write(json.dumps(command) + "\n")
        return json.loads(driver.stdout.readline())

    frames = 0
    games = 0
    for _ in range(args.moves):
        state = ask({"cmd": "state"})
        if state.get("isGameOver"):
            ask({"cmd": "tapObject", "path": "Canvas/GameOver/NewGame"})
            frames += ask({"cmd": "settle"}).get("frames", 0)
            games += 1
            continue
        board = state["board"]
        rows = len(board)
        bricks = [(x, rows - 1 - r) for r, row in enumerate(board) for x, cell in enumerate(row) if cell is not None]
        empty = [(x, rows - 1 - r) for r, row in enumerate(board) for x, cell in enumerate(row) if cell is None]
        if not bricks or not empty:
            frames += ask({"cmd": "settle"}).get("frames", 0)
            continue
        (bx, by), (ex, ey) = rng.choice(bricks), rng.choice(empty)
        ask({"cmd": "tapCell", "x": bx, "y": by})
        ask({"cmd": "tapCell", "x": ex, "y": ey})
        answer = ask({"cmd": "settle"})
        frames += answer.get("frames", 0)
    driver.stdin.close()
    code = driver.wait()
    wall = time.monotonic() - started
    game_seconds = frames / 60.0
    print(f"{args.moves} moves, {games} new games, {game_seconds:.0f} s of game time in {wall:.2f} s: "
          f"{game_seconds / wall:.0f}x real time (exit code {code})")
    return 0 if code == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
