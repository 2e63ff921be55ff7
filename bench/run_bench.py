#!/usr/bin/env python3
"""Measures fsmgen on generated descriptions of doubling size, beside the
cost of copying the same bytes with cat.

    run_bench.py --fsmgen build/fsmgen --work build/bench

For each size it generates one description (kept in the work folder for
later runs), then alternates fsmgen runs and cat runs so that both see the
same load on the machine. The cat run copies the input and both output
files into one file: the bytes fsmgen reads and writes, moved by a program
that does nothing else. It prints one table, then the instruction count of
one mid-size run under callgrind when valgrind is installed.

Peak resident size comes from the kernel's account of each child. A child
starts that account at the size of the process that started it, so figures
below this driver's own size (about 15 MB) show the driver, not fsmgen.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))

OUTPUTS = ("benchFsm.h", "benchFsm.cpp")
MB = 1e6


def description(work, seed, transitions):
    path = os.path.join(work, "bench-%d-%d.fsm" % (seed, transitions))
    if not os.path.exists(path):
        # A child process, so that this one stays small: a child's peak
        # resident size starts from that of the process that started it.
        partial = path + ".partial"
        subprocess.run([sys.executable, os.path.join(HERE, "generate.py"),
                        "--seed", str(seed), "--transitions", str(transitions),
                        "--output", partial], check=True)
        os.replace(partial, path)
    return path


def timed(argv, cwd, stdin_path=None, stdout_path=None):
    """Runs argv; returns (wall seconds, peak resident bytes)."""
    stdin = open(stdin_path, "rb") if stdin_path else subprocess.DEVNULL
    stdout = open(stdout_path, "wb") if stdout_path else subprocess.DEVNULL
    try:
        start = time.perf_counter()
        child = subprocess.Popen(argv, cwd=cwd, stdin=stdin, stdout=stdout)
        _, status, usage = os.wait4(child.pid, 0)
        seconds = time.perf_counter() - start
        child.returncode = os.waitstatus_to_exitcode(status)
    finally:
        for f in (stdin, stdout):
            if f is not subprocess.DEVNULL:
                f.close()
    if child.returncode != 0:
        sys.exit("%s exited with status %d" % (argv[0], child.returncode))
    return seconds, usage.ru_maxrss * 1024


def measure(fsmgen, path, scratch, runs):
    os.makedirs(scratch, exist_ok=True)
    copy = os.path.join(scratch, "copy")
    fsm_times, cat_times, peak = [], [], 0
    for _ in range(runs):
        seconds, rss = timed([fsmgen], scratch, stdin_path=path)
        fsm_times.append(seconds)
        peak = max(peak, rss)
        seconds, _ = timed(["cat", path] + list(OUTPUTS), scratch,
                           stdout_path=copy)
        cat_times.append(seconds)
    out_bytes = sum(os.path.getsize(os.path.join(scratch, f)) for f in OUTPUTS)
    return {
        "in": os.path.getsize(path),
        "out": out_bytes,
        "time": statistics.median(fsm_times),
        "cat": statistics.median(cat_times),
        "rss": peak,
    }


def callgrind_instructions(fsmgen, path, scratch):
    log = os.path.join(scratch, "callgrind.log")
    profile = os.path.join(scratch, "callgrind.out")
    with open(path, "rb") as stdin, open(log, "wb") as err:
        subprocess.run(["valgrind", "--tool=callgrind",
                        "--callgrind-out-file=" + profile, fsmgen],
                       cwd=scratch, stdin=stdin, stdout=subprocess.DEVNULL,
                       stderr=err, check=True)
    with open(log) as f:
        found = re.search(r"Collected : (\d+)", f.read())
    return int(found.group(1)) if found else None, profile


def print_table(rows):
    head = ("transitions", "in MB", "out MB", "median s", "MB/s in",
            "peak RSS MB", "RSS limit", "cat s", "x cat", "x prev")
    print(" ".join("%12s" % h for h in head))
    previous = None
    for n, r in rows:
        limit = 4 * r["in"] + 10 * 2**20
        cells = (
            "%d" % n,
            "%.1f" % (r["in"] / MB),
            "%.1f" % (r["out"] / MB),
            "%.3f" % r["time"],
            "%.1f" % (r["in"] / MB / r["time"]),
            "%.1f" % (r["rss"] / MB),
            "%.1f" % (limit / MB),
            "%.3f" % r["cat"],
            "%.2f" % (r["time"] / r["cat"]),
            "%.2f" % (r["time"] / previous) if previous else "-",
        )
        print(" ".join("%12s" % c for c in cells))
        previous = r["time"]
    sys.stdout.flush()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--fsmgen", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--sizes", type=int, nargs="+",
                        default=[100000, 200000, 400000, 800000, 1600000])
    parser.add_argument("--callgrind-size", type=int, default=400000)
    args = parser.parse_args()

    fsmgen = os.path.abspath(args.fsmgen)
    work = os.path.abspath(args.work)
    scratch = os.path.join(work, "run")
    os.makedirs(work, exist_ok=True)
    print("fsmgen benchmark: seed %d, %d runs per size, medians" %
          (args.seed, args.runs))
    rows = []
    for n in args.sizes:
        path = description(work, args.seed, n)
        rows.append((n, measure(fsmgen, path, scratch, args.runs)))
    print_table(rows)
    print("targets: x prev <= 2.2, x cat <= 5, peak RSS <= RSS limit "
          "(4 x input + 10 MB)")

    if shutil.which("valgrind"):
        path = description(work, args.seed, args.callgrind_size)
        count, profile = callgrind_instructions(fsmgen, path, scratch)
        print("callgrind, %d transitions: %s instructions (profile: %s)" %
              (args.callgrind_size, count, profile))
    else:
        print("valgrind not installed: no instruction count")
    for f in OUTPUTS + ("copy",):
        if os.path.exists(os.path.join(scratch, f)):
            os.remove(os.path.join(scratch, f))


if __name__ == "__main__":
    main()
