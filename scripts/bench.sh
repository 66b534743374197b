#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs them all, or those whose name matches $1, then
# prints the goal table (goal beside measure) of what ran, with the headless bot figure
# from scripts/bot-speed.py when every benchmark ran. BRICKYARD_BENCH_REPETITIONS=5 takes
# medians of five runs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build=${BRICKYARD_BENCH_BUILD:-build/bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRICKYARD_TESTS=OFF -DBRICKYARD_BENCH=ON > /dev/null
cmake --build "$build" -j "$(nproc)"
# The save benchmarks sync every write: flush what the build left unwritten first, so
# that the first of them does not wait for it.
sync
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
repetitions=${BRICKYARD_BENCH_REPETITIONS:-1}
for bench in "$build"/bench/*Bench; do
  name=$(basename "$bench")
  case "$name" in *${1:-}*)
    echo "== $name"
    "$bench" --benchmark_repetitions="$repetitions" --benchmark_out="$results/$name.json" \
      --benchmark_out_format=json ;;
  esac
done
if [ -z "${1:-}" ] && [ -x "$build/brickyard" ]; then
  python3 scripts/bot-speed.py --binary "$build/brickyard" > "$results/bot-empty.txt"
  python3 scripts/bot-speed.py --binary "$build/brickyard" --history 10000 > "$results/bot-history.txt"
fi

python3 - "$results" <<'EOF'
import glob, json, os, re, sys

results = sys.argv[1]
runs = {}
for path in glob.glob(os.path.join(results, "*.json")):
    for run in json.load(open(path))["benchmarks"]:
        # With repetitions the median stands for the run; without, the run itself.
        name = run.get("run_name", run["name"])
        if run.get("aggregate_name") == "median" or (run.get("run_type") == "iteration" and name not in runs):
            runs[name] = run

UNITS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}

def ms(name):
    run = runs.get(name)
    return run["real_time"] * UNITS[run["time_unit"]] if run else None

def fmt(value, digits=3):
    return "not run" if value is None else f"{value:.{digits}g} ms"

rows = []
for points, factor in ((0, None), (1000, 50), (10000, None), (50000, None)):
    save, naive = ms(f"BM_SaveTurn/{points}"), ms(f"BM_NaiveSaveTurn/{points}")
    goal = "≤ 0.1 ms on the frame thread" + (f" and ≥ {factor}× the naive save" if factor else "")
    measure = fmt(save)
    if save and naive:
        measure += f" ({naive / save:.0f}× the naive save: {fmt(naive)})"
    rows.append((f"save after a turn, {points:,} undo points", goal, measure))
empty, full = ms("BM_Launch/0"), ms("BM_Launch/10000")
measure = fmt(full)
if full is not None and empty is not None:
    heap = runs["BM_Launch/10000"].get("heap_MB", 0) - runs["BM_Launch/0"].get("heap_MB", 0)
    measure += f" (empty: {fmt(empty)}); {heap:+.2f} MB heap against empty"
rows.append(("launch with a 10,000-point history, to the first answer", "≤ 25 ms, ≤ 5 MB more than empty", measure))
copy = ms("BM_FullScreenCopy")
def against_copy(names):
    times = [(name, ms(name)) for name in names if ms(name) is not None]
    if not times or copy is None:
        return "not run"
    worst = max(times, key=lambda t: t[1])
    return f"worst {worst[1] / copy:.1f}× ({worst[0]}: {fmt(worst[1])} against {fmt(copy)})"
screens = sorted(name for name in runs if name.startswith(("BM_AlmostFull/", "BM_LostUnderPanel/")))
blinking = sorted(name for name in runs if name.startswith("BM_AlmostFullBlinking/"))
rows.append(("software render of every game's almost-full board and of it lost under the game-over panel",
             "≤ 3× one full-screen texture copy, same run", against_copy(screens)))
rows.append(("the same boards with one brick blinking", "—", against_copy(blinking)))
rows.append(("software render of the number-lines frame, 720 × 1280", "≤ 3× one full-screen copy",
             against_copy(["BM_FrameSoftwareRender", "BM_FrameOneBrickBlinking"])))
rows.append(("whole frame (update, draw list, hit test, render)", "—", fmt(ms("BM_WholeFrame"))))
for label, file in (("headless bot, 2,000 moves with `settle` after each", "bot-empty.txt"),
                    ("the same from a 10,000-point history", "bot-history.txt")):
    path = os.path.join(results, file)
    found = re.search(r"(\d+)x real time", open(path).read()) if os.path.exists(path) else None
    rows.append((label, "≥ 2,000× real time", f"{found.group(1)}× real time" if found else "not run"))

print("\n| what | goal | measured |\n|---|---|---|")
for row in rows:
    print("| " + " | ".join(row) + " |")
EOF
