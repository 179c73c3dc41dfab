#!/usr/bin/env python3
"""Start-up rounds for bench/startup.sh.

Runs every command once per round, in a new shuffled order each round, so that the machine's
load falls on all of them alike; compares commands by the median of their per-round ratios. Each
run's wall time is taken from spawn to exit and its peak resident memory from wait4. Optionally
counts each command's instructions once under callgrind, which load does not change.
"""
import argparse
import os
import random
import statistics
import subprocess
import sys
import tempfile

# Name, command line (after the build folder is put in), LANG. The yardsticks come right after
# what they measure.
COMMANDS = [
    ("lumivo ja", ["{lumivo}", "{table}"], "ja_JP.UTF-8"),
    ("label ja", ["{label}"], "ja_JP.UTF-8"),
    ("empty ja", ["{empty}"], "ja_JP.UTF-8"),
    ("lumivo C", ["{lumivo}", "{table}"], "C.UTF-8"),
    ("label C", ["{label}"], "C.UTF-8"),
    ("empty C", ["{empty}"], "C.UTF-8"),
    ("days ja", ["{days}", "show", "1990/5/22", "--day", "1000"], "ja_JP.UTF-8"),
    ("date ja", ["{date}", "+%F"], "ja_JP.UTF-8"),
]

# What each program is measured against, and the goals for the ratios (time, memory).
COMPARISONS = [
    ("ja_JP.UTF-8", "lumivo ja", "label ja", (1.15, 1.08)),
    ("ja_JP.UTF-8", "lumivo ja", "empty ja", None),
    ("C.UTF-8", "lumivo C", "label C", (1.15, 1.08)),
    ("C.UTF-8", "lumivo C", "empty C", None),
    ("ja_JP.UTF-8", "days ja", "date ja", None),
]


def run_once(runner, argv, env):
    """Wall time in seconds and peak resident memory in KiB of one run, as run_measured takes
    them (wait4 in a small parent: a child keeps the peak memory of its parent's image)."""
    result = subprocess.run([runner] + argv, env=env, stdout=subprocess.PIPE, check=False)
    if result.returncode != 0:
        sys.exit(f"{' '.join(argv)} failed")
    elapsed_ns, peak_kib = result.stdout.split()
    return int(elapsed_ns) / 1e9, int(peak_kib)


def instructions(argv, env):
    """Instructions executed by one run under callgrind."""
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out] + argv,
                       env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(out) as profile:
            for line in profile:
                if line.startswith(("summary:", "totals:")):
                    return int(line.split()[1])
    return None


def median_ratio(samples, a, b, index):
    return statistics.median(x[index] / y[index] for x, y in zip(samples[a], samples[b]))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=101)
    parser.add_argument("--warmup", type=int, default=5)
    parser.add_argument("--callgrind", action="store_true")
    parser.add_argument("--programs", nargs=6, required=True,
                        metavar=("RUNNER", "LUMIVO", "LABEL", "EMPTY", "DAYS", "TABLE"))
    args = parser.parse_args()
    runner, lumivo, label, empty, days, table = args.programs
    names = {"lumivo": lumivo, "label": label, "empty": empty, "days": days, "table": table,
             "date": "/usr/bin/date"}

    commands = {}
    for name, argv, lang in COMMANDS:
        env = dict(os.environ, LANG=lang)
        commands[name] = ([part.format(**names) for part in argv], env)

    samples = {name: [] for name in commands}
    order = list(commands)
    for round_number in range(args.warmup + args.rounds):
        random.shuffle(order)
        for name in order:
            result = run_once(runner, *commands[name])
            if round_number >= args.warmup:
                samples[name].append(result)

    counts = {}
    if args.callgrind:
        counts = {name: instructions(*commands[name]) for name in commands}

    print(f"{args.rounds} rounds, commands shuffled in each; medians; peak memory from wait4")
    print(f"{'command':10} {'LANG':12} {'wall ms':>8} {'peak MiB':>9} {'instructions':>13}")
    for name, (argv, env) in commands.items():
        wall = statistics.median(s[0] for s in samples[name]) * 1000
        peak = statistics.median(s[1] for s in samples[name]) / 1024
        count = f"{counts[name] / 1e6:11.1f} M" if counts.get(name) else f"{'-':>13}"
        print(f"{name:10} {env['LANG']:12} {wall:8.2f} {peak:9.2f} {count}")

    print("\nmedian of per-round ratios")
    missed = False
    for lang, program, yardstick, goals in COMPARISONS:
        time_ratio = median_ratio(samples, program, yardstick, 0)
        memory_ratio = median_ratio(samples, program, yardstick, 1)
        line = f"{program:9} / {yardstick:9} time {time_ratio:5.2f}  memory {memory_ratio:5.2f}"
        if counts.get(program) and counts.get(yardstick):
            line += f"  instructions {counts[program] / counts[yardstick]:5.2f}"
        if goals:
            met = time_ratio <= goals[0] and memory_ratio <= goals[1]
            missed = missed or not met
            line += f"  (goals <= {goals[0]}, <= {goals[1]}: {'met' if met else 'MISSED'})"
        print(line)
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
