#!/usr/bin/env python3
"""Plays number lines headless with a bot and prints how much faster than real time it runs.

    scripts/bot-speed.py [--moves 2000] [--binary build/release/brickyard] [--data-dir DIR]
                         [--history N] [--busy-disk]

Every counted move is a real turn. From the last `state` the bot finds the board's
regions of empty cells (breadth-first, each cell's neighbours being the four beside it,
as number lines walks a brick), picks a random brick beside at least one region and a
random empty cell of those regions, so the brick can walk there; it taps both, settles
and reads `state` for the next move, the four commands written at once (a script driving
the game need not wait for an answer it does not use). A lost game is started afresh
from the game-over panel (tap, settle, state), which is not a move. The ratio is the game
time that the moves' and restarts' `settle` commands advanced (frames at 1/60 s; the one
frame of each tap is not counted) over the wall time of the whole run, process start
included. Keep --data-dir to play on from an existing history (the undo history grows by
one point a move); --history N first stores a game with N undo points there and plays one
move on it without counting it; as a restart after a loss clears the undo history, it
also prints the figure of the moves played before the first restart, on that history.
--busy-disk plays the moves twice in one run, on fresh data directories: with the disk
quiet, then with another process beside the game writing and syncing in a loop on the
same file system (as a build or a backup would), and prints both figures and their ratio.
"""
import argparse, json, os, random, subprocess, sys, tempfile, time

# No launch cover and no full-screen advertisement over the board: the bot taps from its
# first frame, and every tap reaches the game.
QUIET_SERVICES = {"loadingPanelSeconds": 0,
                  "simulation": {"formats": {name: {"fill": 0} for name in ("appOpen", "interstitial")}}}


def neighbours(rows, columns):
    """Per cell index (row * columns + x, top row first), the indices of the four cells beside it."""
    return [tuple(nr * columns + nx for nx, nr in ((x + 1, r), (x - 1, r), (x, r + 1), (x, r - 1))
                  if 0 <= nx < columns and 0 <= nr < rows)
            for r in range(rows) for x in range(columns)]


NEIGHBOURS = {}  # (rows, columns) -> neighbours(rows, columns)


def pick_move(board, rng):
    """A random brick and a random empty cell it can walk to, as board cells (x, y with y
    counted from the bottom), or None when no brick can move. `board` is `state`'s board:
    rows, top row first, None for an empty cell."""
    rows, columns = len(board), len(board[0]) if board else 0
    beside = NEIGHBOURS.get((rows, columns)) or NEIGHBOURS.setdefault((rows, columns), neighbours(rows, columns))
    empty = [cell is None for row in board for cell in row]
    region = [-1] * len(empty)  # per empty cell, the number of its region of empty cells
    members = []  # per region, its cells
    movable = [False] * len(empty)  # bricks beside an empty cell
    for start, free in enumerate(empty):
        if not free or region[start] >= 0:
            continue
        region[start] = len(members)
        found, stack = [], [start]
        while stack:
            cell = stack.pop()
            found.append(cell)
            for n in beside[cell]:
                if not empty[n]:
                    movable[n] = True
                elif region[n] < 0:
                    region[n] = region[start]
                    stack.append(n)
        members.append(found)
    bricks = [cell for cell, can in enumerate(movable) if can]
    if not bricks:
        return None
    brick = rng.choice(bricks)
    targets = [cell for number in {region[n] for n in beside[brick] if empty[n]} for cell in members[number]]
    target = rng.choice(targets)
    return tuple((cell % columns, rows - 1 - cell // columns) for cell in (brick, target))


def play(binary, data_dir, moves, seed):
    """Plays `moves` moves; returns (frames, new games, wall seconds, exit code, first game),
    the last being (moves, frames, wall seconds from the first answer) of the moves before the
    first restart."""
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
    played = 0
    first_game = None
    state = ask({"cmd": "state"})[0]
    answered = time.monotonic()
    while played < moves:
        if state.get("isGameOver"):
            if first_game is None:
                first_game = (played, frames, time.monotonic() - answered)
            _, settled, state = ask({"cmd": "tapObject", "path": "Canvas/GameOver/Restart"},
                                    {"cmd": "settle"}, {"cmd": "state"})
            frames += settled.get("frames", 0)
            games += 1
            continue
        move = pick_move(state["board"], rng)
        if move is None:
            # Nothing can walk on a board that is not lost: once settled it must have changed.
            settled, state = ask({"cmd": "settle"}, {"cmd": "state"})
            frames += settled.get("frames", 0)
            if not state.get("isGameOver") and pick_move(state["board"], rng) is None:
                sys.exit(f"no brick can move on a board that is not lost: {state}")
            continue
        (bx, by), (ex, ey) = move
        _, _, settled, state = ask({"cmd": "tapCell", "x": bx, "y": by}, {"cmd": "tapCell", "x": ex, "y": ey},
                                   {"cmd": "settle"}, {"cmd": "state"})
        frames += settled.get("frames", 0)
        played += 1
    driver.stdin.close()
    code = driver.wait()
    wall = time.monotonic() - started
    return frames, games, wall, code, first_game or (played, frames, time.monotonic() - answered)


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


# Writes a megabyte and syncs it, over and over, until killed: the disk stays busy.
SYNC_LOOP = """
import os, sys
fd = os.open(sys.argv[1], os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
block = os.urandom(1 << 20)
while True:
    os.lseek(fd, 0, os.SEEK_SET)
    os.write(fd, block)
    os.fdatasync(fd)
"""


def busy_disk_ratio(args):
    """The bot's figure with the disk quiet and busy, each on a fresh data directory."""
    figures = []
    for busy in (False, True):
        data_dir = tempfile.mkdtemp(prefix="brickyard-bot-")
        syncer = None
        if busy:
            syncer = subprocess.Popen([sys.executable, "-c", SYNC_LOOP, os.path.join(data_dir, "busy.bin")])
        try:
            frames, _, wall, code, _ = play(args.binary, data_dir, args.moves, args.seed)
        finally:
            if syncer:
                syncer.kill()
                syncer.wait()
        if code != 0:
            sys.exit(f"the game ended with exit code {code}")
        figures.append(frames / 60.0 / wall)
        print(f"{args.moves} moves with the disk {'busy' if busy else 'quiet'}: {figures[-1]:.0f}x real time")
    print(f"busy / quiet: {figures[1] / figures[0]:.2f}")
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--moves", type=int, default=2000)
    parser.add_argument("--binary", default="build/release/brickyard")
    parser.add_argument("--data-dir")
    parser.add_argument("--history", type=int, default=0)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--busy-disk", action="store_true")
    args = parser.parse_args()
    if args.busy_disk:
        return busy_disk_ratio(args)
    data_dir = args.data_dir or tempfile.mkdtemp(prefix="brickyard-bot-")
    if args.history:
        plant_history(args.binary, data_dir, args.history)
        play(args.binary, data_dir, 1, args.seed + 1)
    frames, games, wall, code, (first_moves, first_frames, first_wall) = play(
        args.binary, data_dir, args.moves, args.seed)
    game_seconds = frames / 60.0
    print(f"{args.moves} moves, {games} new games, {game_seconds:.0f} s of game time in {wall:.2f} s: "
          f"{game_seconds / wall:.0f}x real time (exit code {code})")
    if args.history:
        # A restart after a loss starts without an undo history: only the first game plays on
        # the planted one, so its own figure is the one that shows what the history costs.
        print(f"the first {first_moves} moves, on the {args.history}-point history until the first restart: "
              f"{first_frames / 60.0 / first_wall:.0f}x real time (from the first answer)")
    return 0 if code == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
