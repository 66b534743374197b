#!/usr/bin/env python3
"""Records one driver run of the game for a before-and-after comparison.

Plays a driver script (tests/runs/<name>.jsonl: one command per line, '#' lines are
comments) in a fresh data directory and writes, into OUT: answers.jsonl (every answer,
the 'log' answers left out, since their lines name times and paths), prefs.txt (the
store at the end, `brickyard prefs list`) and each screenshot the script asks for (a
screenshot's "path" is a bare file name, written into OUT).

    scripts/record-run.py --binary build/asan/brickyard --out /tmp/before tests/runs/get11.jsonl
    ... change the code, rebuild ...
    scripts/record-run.py --binary build/asan/brickyard --out /tmp/after tests/runs/get11.jsonl
    diff -r /tmp/before /tmp/after

The first line of a script may be a header {"game": ID, "seed": N} naming the game shown
first and the seed (default: the carousel's first game, seed 1). The header may also plant
stored records before the run, "prefs": {KEY: VALUE} (a JSON value other than a string is
stored as its compact text, as `brickyard prefs set` would take it), and lay service
settings over the shipped ones, "services": {...} (as --services takes them).
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("script")
    args = parser.parse_args()

    os.makedirs(args.out, exist_ok=True)
    out = os.path.abspath(args.out)
    header = {}
    commands = []
    with open(args.script, encoding="utf-8") as lines:
        for line in lines:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            command = json.loads(line)
            if "cmd" not in command and not commands and not header:
                header = command
                continue
            commands.append(command)

    with tempfile.TemporaryDirectory() as data, tempfile.TemporaryDirectory() as settings_dir:
        os.chmod(data, 0o700)
        for key, value in header.get("prefs", {}).items():
            text = value if isinstance(value, str) else json.dumps(value, separators=(",", ":"))
            subprocess.run([args.binary, "--data-dir", data, "prefs", "set", key, text],
                           check=True, capture_output=True, timeout=60)
        run = [args.binary, "--headless", "--quiet", "--data-dir", data,
               "--seed", str(header.get("seed", 1))]
        if "services" in header:
            services = os.path.join(settings_dir, "services.json")
            with open(services, "w", encoding="utf-8") as settings:
                json.dump(header["services"], settings)
            run += ["--services", services]
        if "game" in header:
            run += ["--game", header["game"]]
        def sent(command):
            if command.get("cmd") == "screenshot":
                command = dict(command, path=os.path.join(out, os.path.basename(command["path"])))
            return json.dumps(command) + "\n"
        text = "".join(sent(c) for c in commands)
        played = subprocess.run(run, input=text, capture_output=True, text=True, timeout=600)
        answers = played.stdout.splitlines()
        with open(os.path.join(out, "answers.jsonl"), "w", encoding="utf-8") as kept:
            for command, answer in zip(commands, answers):
                if command.get("cmd") != "log":
                    kept.write(json.dumps(command) + " -> " + answer + "\n")
            kept.write("exit %d, %d commands, %d answers\n"
                       % (played.returncode, len(commands), len(answers)))
        prefs = subprocess.run([args.binary, "--data-dir", data, "prefs", "list"],
                               capture_output=True, text=True, timeout=60)
        with open(os.path.join(out, "prefs.txt"), "w", encoding="utf-8") as kept:
            kept.write(prefs.stdout)
    print("recorded %d commands into %s" % (len(commands), out), file=sys.stderr)


if __name__ == "__main__":
    main()
