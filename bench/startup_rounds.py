#!/usr/bin/env python3
"""Start-up rounds for bench/startup.sh.

Two rows. "offscreen": each command runs to its end on Qt's offscreen platform (the program with
a table file that is no ".csv" file, the yardsticks without --stay-open, both ending at the
first turn of their event loop). "first frame": each command runs on a private Xvfb (no window
manager) until its window is mapped, drawn, and no drawing has followed for a quiet period; then
it is killed. The program gets a ".csv" table there, so it stays open.

Every command runs once per round, in a new shuffled order each round, so that the machine's
load falls on all of them alike; commands are compared by the median of their per-round ratios.
CPU time (user + system) and peak resident memory come from wait4 in a small runner; the goals
are taken on CPU time, which waiting for a busy core does not lengthen, and only when the load
average stayed at most 0.5 per core before and after the rounds. Optionally counts each
offscreen command's instructions once under callgrind.

Each run gets its own runtime, configuration, data and state folders, so that no single-instance
lock or settings file of one run meets another; the program runs portable from a copy of itself
in a folder of its own, out of the build tree. HOME and the cache folder are shared by all runs,
so that caches (fontconfig's) are warm after the warm-up rounds as on a user's machine.
"""
import argparse
import ctypes
import datetime
import os
import random
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

# Row, name, command line (after the build folder is put in), LANG. The yardsticks come right
# after what they measure.
COMMANDS = [
    ("offscreen", "lumivo", ["{lumivo}", "{table_txt}"], "ja_JP.UTF-8"),
    ("offscreen", "label", ["{label}"], "ja_JP.UTF-8"),
    ("offscreen", "empty", ["{empty}"], "ja_JP.UTF-8"),
    ("offscreen", "lumivo", ["{lumivo}", "{table_txt}"], "C.UTF-8"),
    ("offscreen", "label", ["{label}"], "C.UTF-8"),
    ("offscreen", "empty", ["{empty}"], "C.UTF-8"),
    ("first frame", "lumivo", ["{lumivo}", "{table_csv}"], "ja_JP.UTF-8"),
    ("first frame", "label", ["{label}", "--stay-open"], "ja_JP.UTF-8"),
    ("first frame", "lumivo", ["{lumivo}", "{table_csv}"], "C.UTF-8"),
    ("first frame", "label", ["{label}", "--stay-open"], "C.UTF-8"),
    ("offscreen", "days", ["{days}", "show", "1990/5/22", "--day", "1000"], "ja_JP.UTF-8"),
    ("offscreen", "date", ["/usr/bin/date", "+%F"], "ja_JP.UTF-8"),
]

# Row, LANG, program, yardstick, goals on the ratios (CPU time, peak memory; None: no goal).
COMPARISONS = [
    ("offscreen", "ja_JP.UTF-8", "lumivo", "label", (1.15, 1.08)),
    ("offscreen", "ja_JP.UTF-8", "lumivo", "empty", None),
    ("offscreen", "C.UTF-8", "lumivo", "label", (1.15, 1.08)),
    ("offscreen", "C.UTF-8", "lumivo", "empty", None),
    ("first frame", "ja_JP.UTF-8", "lumivo", "label", (1.15, None)),
    ("first frame", "C.UTF-8", "lumivo", "label", (1.15, None)),
    ("offscreen", "ja_JP.UTF-8", "days", "date", (1.5, None)),
]

# Above this load average per core the machine is too busy for the goals to be judged.
LOAD_PER_CORE = 0.5
# No drawing for this long after the first frame: the event loop is idle.
QUIET_MS = 200
# The date the program shows, the one in the Japanese-label window's text.
TODAY = "2004-10-18"
# A small table in code page 932 (the header row and two persons).
TABLE = (b"\x96\xbc\x91\x4f,\x93\xc7\x82\xdd,\x92\x61\x90\xb6\x93\xfa,\x90\xaf\x8d\xc0\r\n"
         b"A,a,1990/5/22,\r\nB,b,2001/2/3,\r\n")

_PR_SET_PDEATHSIG = 1


def end_with_this_script():
    """The kernel ends the child (Xvfb) when this script ends, even when it is killed."""
    ctypes.CDLL(None).prctl(_PR_SET_PDEATHSIG, signal.SIGTERM)


def load_average():
    with open("/proc/loadavg") as text:
        return float(text.read().split()[0])


class Bench:
    """The shared folders, the private display and one fresh set of folders per run."""

    def __init__(self, folder, lumivo):
        self.folder = folder
        self.program_folder = os.path.join(folder, "program")
        os.makedirs(self.program_folder)
        self.lumivo = os.path.join(self.program_folder, "lumivo")
        shutil.copy2(lumivo, self.lumivo)
        for name in ("x.txt", "x.csv"):
            with open(os.path.join(folder, name), "wb") as table:
                table.write(TABLE)
        home = os.path.join(folder, "home")
        os.makedirs(os.path.join(home, ".cache"), mode=0o700)
        # A session's runtime folder is a tmpfs (/run/user/UID); on a disk the lock file's sync
        # would be timed instead.
        shm = "/dev/shm"
        self.run_parent = shm if os.path.isdir(shm) and os.access(shm, os.W_OK) else folder
        self.base_env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home,
                         "XDG_CACHE_HOME": os.path.join(home, ".cache"), "LUMIVO_TODAY": TODAY}
        self.display = None
        self.xvfb = None

    def start_display(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten",
             "tcp", "-noreset"], pass_fds=(write_end,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, start_new_session=True, preexec_fn=end_with_this_script)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()  # written once the server accepts clients
        if not number:
            sys.exit("Xvfb did not start")
        self.display = ":" + number

    def stop_display(self):
        if self.xvfb and self.xvfb.poll() is None:
            self.xvfb.terminate()
            self.xvfb.wait()

    def env(self, row, lang, run_folder):
        env = dict(self.base_env, LANG=lang)
        for name in ("XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"):
            path = os.path.join(run_folder, name.lower())
            os.mkdir(path, 0o700)
            env[name] = path
        if row == "first frame":
            env.update(QT_QPA_PLATFORM="xcb", DISPLAY=self.display)
        else:
            env.update(QT_QPA_PLATFORM="offscreen")
        return env

    def run(self, runner, row, argv, lang):
        """Wall time in seconds, CPU time in seconds and peak resident memory in KiB of one run
        (wait4 in a small parent: a child keeps the peak memory of its parent's image)."""
        run_folder = tempfile.mkdtemp(prefix="lumivo-bench-", dir=self.run_parent)
        try:
            env = self.env(row, lang, run_folder)
            result = subprocess.run(runner + argv, env=env, stdout=subprocess.PIPE, check=False)
        finally:
            shutil.rmtree(run_folder)
        if result.returncode != 0:
            sys.exit(f"{row}: {' '.join(argv)} failed")
        wall_ns, cpu_ns, peak_kib = result.stdout.split()
        return int(wall_ns) / 1e9, int(cpu_ns) / 1e9, int(peak_kib)

    def instructions(self, argv, lang):
        """Instructions executed by one offscreen run under callgrind."""
        with tempfile.TemporaryDirectory(dir=self.run_parent) as run_folder:
            out = os.path.join(run_folder, "callgrind.out")
            subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out] + argv,
                           env=self.env("offscreen", lang, run_folder), check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            with open(out) as profile:
                for line in profile:
                    if line.startswith(("summary:", "totals:")):
                        return int(line.split()[1])
        return None

    def font_count(self):
        """Fonts the commands see (the system's: HOME and the configuration folder are the
        benchmark's own)."""
        with tempfile.TemporaryDirectory(dir=self.run_parent) as run_folder:
            listing = subprocess.run(["fc-list"], env=self.env("offscreen", "C.UTF-8", run_folder),
                                     stdout=subprocess.PIPE, text=True, check=True).stdout
        return len(listing.splitlines())


def median_ratio(samples, a, b, index):
    return statistics.median(x[index] / y[index] for x, y in zip(samples[a], samples[b]))


def print_figures(commands, samples, counts):
    print(f"{'row':11} {'command':7} {'LANG':12} {'wall ms':>8} {'CPU ms':>8} {'peak MiB':>9} "
          f"{'instructions':>13}")
    for key in commands:
        row, name, lang = key
        wall, cpu, peak = (statistics.median(s[i] for s in samples[key]) for i in range(3))
        count = f"{counts[key] / 1e6:11.1f} M" if counts.get(key) else f"{'-':>13}"
        print(f"{row:11} {name:7} {lang:12} {wall * 1000:8.2f} {cpu * 1000:8.2f} "
              f"{peak / 1024:9.2f} {count}")


def print_ratios(samples, counts, judged):
    """Prints the ratios; True when every goal is met (or, not judged, nothing is missed)."""
    print("\nmedian of per-round ratios")
    all_met = True
    for row, lang, program, yardstick, goals in COMPARISONS:
        a, b = (row, program, lang), (row, yardstick, lang)
        cpu, wall, memory = (median_ratio(samples, a, b, i) for i in (1, 0, 2))
        line = (f"{row:11} {lang:12} {program:6} / {yardstick:5}  CPU {cpu:5.2f}  wall {wall:5.2f}"
                f"  memory {memory:5.2f}")
        if counts.get(a) and counts.get(b):
            line += f"  instructions {counts[a] / counts[b]:5.2f}"
        if goals:
            cpu_goal, memory_goal = goals
            wanted = f"CPU <= {cpu_goal}" + (f", memory <= {memory_goal}" if memory_goal else "")
            met = cpu <= cpu_goal and (memory_goal is None or memory <= memory_goal)
            all_met = all_met and met
            verdict = ("met" if met else "MISSED") if judged else "not judged"
            line += f"  (goals {wanted}: {verdict})"
        print(line)
    return all_met


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=101)
    parser.add_argument("--warmup", type=int, default=5)
    parser.add_argument("--callgrind", action="store_true")
    parser.add_argument("--programs", nargs=6, required=True,
                        metavar=("RUNNER", "FRAME_RUNNER", "LUMIVO", "LABEL", "EMPTY", "DAYS"))
    args = parser.parse_args()
    runner, frame_runner, lumivo, label, empty, days = args.programs
    runners = {"offscreen": [runner], "first frame": [frame_runner, str(QUIET_MS)]}

    with tempfile.TemporaryDirectory(prefix="lumivo-bench-") as folder:
        os.chmod(folder, 0o700)
        bench = Bench(folder, lumivo)
        names = {"lumivo": bench.lumivo, "label": label, "empty": empty, "days": days,
                 "table_txt": os.path.join(folder, "x.txt"),
                 "table_csv": os.path.join(folder, "x.csv")}
        commands = {(row, name, lang): [part.format(**names) for part in argv]
                    for row, name, argv, lang in COMMANDS}
        cores = os.cpu_count() or 1
        print(f"{datetime.date.today()}: {cores} cores, {bench.font_count()} fonts installed")
        bench.start_display()
        try:
            load_before = load_average()
            started = time.monotonic()
            samples = {key: [] for key in commands}
            cpu_used = 0.0
            order = list(commands)
            for round_number in range(args.warmup + args.rounds):
                random.shuffle(order)
                for key in order:
                    result = bench.run(runners[key[0]], key[0], commands[key], key[2])
                    cpu_used += result[1]
                    if round_number >= args.warmup:
                        samples[key].append(result)
            elapsed = time.monotonic() - started
            load_after = load_average()
        finally:
            bench.stop_display()

        counts = {}
        if args.callgrind:
            counts = {key: bench.instructions(argv, key[2]) for key, argv in commands.items()
                      if key[0] == "offscreen"}

    busy = max(load_before, load_after) / cores
    judged = busy <= LOAD_PER_CORE
    own = cpu_used / elapsed
    print(f"load average before {load_before:.2f}, after {load_after:.2f} "
          f"(the measured commands themselves kept {own:.2f} cores busy on average)")
    print(f"{args.rounds} rounds after {args.warmup} warm-up rounds, commands shuffled in each; "
          f"medians; CPU time and peak memory from wait4; first frame: {QUIET_MS} ms quiet")
    print_figures(commands, samples, counts)
    all_met = print_ratios(samples, counts, judged)
    if not judged:
        print(f"\nNOT JUDGED: load average {max(load_before, load_after):.2f} is above "
              f"{LOAD_PER_CORE} per core on {cores} cores; measure on an idle machine")
        return 2
    return 0 if all_met else 1


if __name__ == "__main__":
    sys.exit(main())
