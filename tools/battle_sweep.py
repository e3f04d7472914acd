#!/usr/bin/env python3
"""Plays the offline stages over a sweep of class sets, stages and seeds with the quor executable
(`quor --offline --stage N --class NAME:SET --seed S`, each run in a fresh data folder) and
prints one table row per run: class set, stage, seed, outcome, kills, time, hp low.

    python3 tools/battle_sweep.py [--quor build/app/quor] [--stages 2-4] [--seeds 1-5] [--jobs 4]
        [--digest-every N] [--out FILE]

With --digest-every the battle digests each run printed are written beside the table
(FILE.digests), so that two builds' sweeps can be compared line by line.
"""

import argparse
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

# The played classes, as tools/skill_rows.py lists them.
CLASSES = ["Sorcerer", "Warrior", "Archer", "Spellblade", "Warlord", "Conjurer", "Brawler", "Lancer",
           "Runecaster", "Reaver"]
SETS = ["A", "B"]
RESULT = re.compile(r"^quor: stage (\d+): (\w+)(?:, kills (\d+), time ([\d.]+) s, .*hp low (\d+) %)?")


def span(text):
    lo, _, hi = text.partition("-")
    return range(int(lo), int(hi or lo) + 1)


def play(quor, cls, kit, stage, seed, digest_every):
    with tempfile.TemporaryDirectory(prefix="quor-sweep-") as data:
        cmd = [quor, "--offline", "--stage", str(stage), "--class", f"{cls}:{kit}", "--seed", str(seed),
               "--data-dir", data]
        if digest_every:
            cmd += ["--digest-every", str(digest_every)]
        done = subprocess.run(cmd, capture_output=True, text=True, timeout=900)
    row = {"class": f"{cls}:{kit}", "stage": stage, "seed": seed, "outcome": f"exit {done.returncode}",
           "kills": "-", "time": "-", "hp": "-"}
    digests = []
    for line in done.stdout.splitlines():
        if (line.startswith("quor: frame ") and " battle " in line) or ", battle " in line:
            digests.append(line)
        m = RESULT.match(line)
        if m and int(m.group(1)) == stage:
            digests.append(line)
            row["outcome"] = m.group(2)
            if m.group(3) is not None:
                row.update(kills=m.group(3), time=m.group(4), hp=m.group(5))
    return row, digests


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--quor", default="build/app/quor")
    ap.add_argument("--stages", default="2-4")
    ap.add_argument("--seeds", default="1-5")
    ap.add_argument("--classes", default=",".join(CLASSES))
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--digest-every", type=int, default=0)
    ap.add_argument("--out", default="")
    args = ap.parse_args()
    quor = os.path.abspath(args.quor)
    runs = [(c, k, st, se) for c in args.classes.split(",") for k in SETS for st in span(args.stages)
            for se in span(args.seeds)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = list(pool.map(lambda r: play(quor, *r, args.digest_every), runs))
    lines = [f"{'class set':<14} {'stage':>5} {'seed':>4} {'outcome':<10} {'kills':>5} {'time':>8} {'hp low':>6}"]
    for row, _ in results:
        lines.append(f"{row['class']:<14} {row['stage']:>5} {row['seed']:>4} {row['outcome']:<10} "
                     f"{row['kills']:>5} {row['time']:>8} {row['hp']:>6}")
    counts = {}
    for row, _ in results:
        counts[row["outcome"]] = counts.get(row["outcome"], 0) + 1
    lines.append(", ".join(f"{n} {k}" for k, n in sorted(counts.items())) + f" of {len(results)} runs")
    text = "\n".join(lines) + "\n"
    if args.out:
        with open(args.out, "w") as f:
            f.write(text)
        if args.digest_every:
            with open(args.out + ".digests", "w") as f:
                for (row, digests) in results:
                    f.write(f"# {row['class']} stage {row['stage']} seed {row['seed']}\n")
                    f.write("".join(d + "\n" for d in digests))
    sys.stdout.write(text)


if __name__ == "__main__":
    main()
