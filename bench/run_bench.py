#!/usr/bin/env python3
"""Measures fsmgen on generated descriptions of growing size, beside the
cost of copying the same bytes with cat, and fsmgen-check, fsmgen-dot,
fsmgen-fmt, fsmgen-line-directives and a baseline build of fsmgen (when
given) beside fsmgen, all in one table.

    run_bench.py --fsmgen build/fsmgen --work build/bench

For each size it generates one description (kept in the work folder for
later runs), then alternates fsmgen runs and cat runs so that both see the
same load on the machine. The cat run copies the input and both output
files into one file: the bytes fsmgen reads and writes, moved by a program
that does nothing else. Under callgrind (when valgrind is installed) it
counts the instructions of one run of each size up to --callgrind-max, and
prints one table with them, then the instruction shares of the functions
that took most in the run of --callgrind-size.

Peak resident size comes from the kernel's account of each child. A child
starts that account at the size of the process that started it, so figures
below this driver's own size (about 15 MB) show the driver, not fsmgen.
"""
import argparse
import hashlib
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
# Whether a run is timed by its user and system time (--cpu-time) instead
# of the wall clock: on a machine that other work loads, the wall times
# grow with the load and the CPU times far less.
CPU_TIME = False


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


def timed(argv, cwd, stdin_path=None, stdout_path=None, allowed=(0,),
          stderr=None):
    """Runs argv; returns (wall seconds, peak resident bytes). An exit
    status outside allowed ends the benchmark."""
    stdin = open(stdin_path, "rb") if stdin_path else subprocess.DEVNULL
    stdout = open(stdout_path, "wb") if stdout_path else subprocess.DEVNULL
    try:
        start = time.perf_counter()
        child = subprocess.Popen(argv, cwd=cwd, stdin=stdin, stdout=stdout,
                                 stderr=stderr)
        _, status, usage = os.wait4(child.pid, 0)
        seconds = time.perf_counter() - start
        child.returncode = os.waitstatus_to_exitcode(status)
    finally:
        for f in (stdin, stdout):
            if f is not subprocess.DEVNULL:
                f.close()
    if child.returncode not in allowed:
        sys.exit("%s exited with status %d" % (argv[0], child.returncode))
    if CPU_TIME:
        seconds = usage.ru_utime + usage.ru_stime
    return seconds, usage.ru_maxrss * 1024


def written(scratch):
    """The digests of the two files fsmgen wrote, read a block at a time:
    this process's size is where each child's peak memory starts."""
    digests = []
    for name in OUTPUTS:
        digest = hashlib.sha256()
        with open(os.path.join(scratch, name), "rb") as f:
            for block in iter(lambda: f.read(1 << 20), b""):
                digest.update(block)
        digests.append(digest.hexdigest())
    return digests


def measure(fsmgen, tools, path, scratch, runs):
    """Medians of fsmgen, of cat and of each companion tool (name: argv
    builder, allowed statuses and, for some, a check of the product) over
    runs alternating runs. The baseline, another build of fsmgen, reads
    the description on its standard input and must write the same files."""
    os.makedirs(scratch, exist_ok=True)
    copy = os.path.join(scratch, "copy")
    fsm_times, cat_times, peak = [], [], 0
    tool_times = {name: [] for name in tools}
    tool_peaks = {name: 0 for name in tools}
    for _ in range(runs):
        seconds, rss = timed([fsmgen], scratch, stdin_path=path)
        products = written(scratch)
        fsm_times.append(seconds)
        peak = max(peak, rss)
        seconds, _ = timed(["cat", path] + list(OUTPUTS), scratch,
                           stdout_path=copy)
        cat_times.append(seconds)
        for name, (argv, allowed, *product_check) in tools.items():
            # The findings that fsmgen-dot prints beside its drawing are
            # not the benchmark's output.
            seconds, rss = timed(argv(path), scratch, allowed=allowed,
                                 stdout_path=copy, stderr=subprocess.DEVNULL,
                                 stdin_path=path if name == "baseline"
                                 else None)
            if name == "baseline" and written(scratch) != products:
                sys.exit("the baseline wrote other files than fsmgen")
            for check in product_check:
                check(copy)
            tool_times[name].append(seconds)
            tool_peaks[name] = max(tool_peaks[name], rss)
    out_bytes = sum(os.path.getsize(os.path.join(scratch, f)) for f in OUTPUTS)
    result = {
        "in": os.path.getsize(path),
        "out": out_bytes,
        "time": statistics.median(fsm_times),
        "cat": statistics.median(cat_times),
        "rss": peak,
    }
    for name in tools:
        result[name] = statistics.median(tool_times[name])
        result[name + "_rss"] = tool_peaks[name]
    return result


def directed(copy):
    """Ends the benchmark unless the copy has the directives: a copy of the
    .cpp as it stands would time the wrong work."""
    with open(copy, "rb") as f:
        if b"\n#line " not in f.read():
            sys.exit("fsmgen-line-directives wrote no directives")


def callgrind_instructions(fsmgen, path, scratch, n):
    log = os.path.join(scratch, "callgrind-%d.log" % n)
    profile = os.path.join(scratch, "callgrind-%d.out" % n)
    with open(path, "rb") as stdin, open(log, "wb") as err:
        subprocess.run(["valgrind", "--tool=callgrind",
                        "--callgrind-out-file=" + profile, fsmgen],
                       cwd=scratch, stdin=stdin, stdout=subprocess.DEVNULL,
                       stderr=err, check=True)
    with open(log) as f:
        found = re.search(r"Collected : (\d+)", f.read())
    return int(found.group(1)) if found else None, profile


def callgrind_functions(profile, top):
    """The functions that took most instructions, with their counts."""
    listing = subprocess.run(["callgrind_annotate", "--inclusive=no", "--auto=no",
                              profile], capture_output=True, text=True,
                             check=True).stdout
    found = []
    for line in listing.splitlines():
        m = re.match(r"\s*([\d,]+) \(\s*[\d.]+%\)\s+(\S.*?)( \[.*\])?$",
                     line)
        if m and "PROGRAM TOTALS" not in line:
            found.append((int(m.group(1).replace(",", "")), m.group(2)))
    return found[:top]


def print_table(rows):
    head = ("transitions", "in MB", "out MB", "median s", "MB/s in",
            "peak RSS MB", "RSS limit", "cat s", "x cat", "x prev",
            "instr/trans")
    print(" ".join("%12s" % h for h in head))
    previous = None
    for n, r in rows:
        limit = 2 * r["in"] + 10 * 2**20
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
            "%.0f" % (r["instructions"] / n) if r.get("instructions")
            else "-",
        )
        print(" ".join("%12s" % c for c in cells))
        previous = r["time"]
    sys.stdout.flush()


# What each companion tool is held to, against fsmgen's time.
TOOL_TARGETS = {"check": 1, "dot": None, "fmt": 2, "lines": 3,
                "baseline": None}


def print_programs_table(rows, tools):
    """One table of every program on every size: its median time, beside
    cat's and fsmgen's, its growth from the size before, its peak memory
    and that memory per byte of the description."""
    head = ("transitions", "program", "s", "x cat", "x fsmgen", "x prev",
            "peak RSS MB", "RSS/input")
    print(" ".join("%12s" % h for h in head))
    previous = None
    for n, r in rows:
        times = {"cat": r["cat"], "fsmgen": r["time"]}
        peaks = {"cat": None, "fsmgen": r["rss"]}
        for name in tools:
            times[name], peaks[name] = r[name], r[name + "_rss"]
        for name, seconds in times.items():
            cells = (
                "%d" % n, name, "%.3f" % seconds,
                "%.2f" % (seconds / r["cat"]),
                "%.2f" % (seconds / r["time"]),
                "%.2f" % (seconds / previous[name]) if previous else "-",
                "%.1f" % (peaks[name] / MB) if peaks[name] else "-",
                "%.2f" % (peaks[name] / r["in"]) if peaks[name] else "-",
            )
            print(" ".join("%12s" % c for c in cells))
        previous = times
    targets = ["x prev <= 2.1 per doubling of the size (4.4 per 4x)",
               "companion tools RSS/input <= 3 beyond a fixed base"]
    targets += ["%s x fsmgen <= %g" % (name, target)
                for name, target in TOOL_TARGETS.items()
                if target and name in tools]
    print("targets: " + "; ".join(targets))
    sys.stdout.flush()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--fsmgen", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--check", help="fsmgen-check, timed beside fsmgen")
    parser.add_argument("--dot", help="fsmgen-dot, timed beside fsmgen")
    parser.add_argument("--fmt", help="fsmgen-fmt, timed beside fsmgen")
    parser.add_argument("--lines", help="fsmgen-line-directives, timed "
                        "beside fsmgen on the .cpp fsmgen wrote")
    parser.add_argument("--baseline", help="another build of fsmgen (the one "
                        "before a change), timed beside fsmgen; its files "
                        "must be the same")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--sizes", type=int, nargs="+",
                        default=[100000, 400000, 1600000])
    parser.add_argument("--callgrind-size", type=int, default=400000,
                        help="the size whose profile is printed")
    parser.add_argument("--callgrind-max", type=int, default=400000,
                        help="no callgrind run above this size")
    parser.add_argument("--top", type=int, default=15,
                        help="functions listed from the profile")
    parser.add_argument("--cpu-time", action="store_true",
                        help="time each run by its user and system time, "
                        "not by the wall clock")
    args = parser.parse_args()
    global CPU_TIME
    CPU_TIME = args.cpu_time

    fsmgen = os.path.abspath(args.fsmgen)
    tools = {}
    if args.check:
        # Findings (status 1) are no failure of the checker.
        check = os.path.abspath(args.check)
        tools["check"] = (lambda path: [check, path], (0, 1))
    if args.dot:
        dot = os.path.abspath(args.dot)
        tools["dot"] = (lambda path: [dot, path], (0,))
    if args.fmt:
        fmt = os.path.abspath(args.fmt)
        tools["fmt"] = (lambda path: [fmt, path], (0,))
    if args.baseline:
        baseline = os.path.abspath(args.baseline)
        tools["baseline"] = (lambda path: [baseline], (0,))
    work = os.path.abspath(args.work)
    scratch = os.path.join(work, "run")
    if args.lines:
        # Run after fsmgen in the same folder: the copy of its .cpp with
        # the directives, as fsmgen_generate makes it.
        lines = os.path.abspath(args.lines)
        tools["lines"] = (lambda path: [lines, path, OUTPUTS[1], "copy.cpp"],
                          (0,), directed)
    os.makedirs(work, exist_ok=True)
    print("fsmgen benchmark: seed %d, %d runs per size, medians of %s" %
          (args.seed, args.runs,
           "user + system time" if CPU_TIME else "wall time"))
    rows = []
    for n in args.sizes:
        path = description(work, args.seed, n)
        rows.append((n, measure(fsmgen, tools, path, scratch, args.runs)))
    profiles = {}
    if shutil.which("valgrind"):
        for n, r in rows:
            if n <= args.callgrind_max or n == args.callgrind_size:
                r["instructions"], profiles[n] = callgrind_instructions(
                    fsmgen, description(work, args.seed, n), scratch, n)
    else:
        print("valgrind not installed: no instruction counts")
    print_table(rows)
    print("targets: x cat <= 3, x prev <= 2.1 per doubling, peak RSS <= RSS limit "
          "(2 x input + 10 MB), instr/trans <= 2000 at 400000")
    print_programs_table(rows, tools)
    if args.callgrind_size in profiles:
        profile = profiles[args.callgrind_size]
        print("callgrind, %d transitions, instructions by function "
              "(profile: %s):" % (args.callgrind_size, profile))
        for count, function in callgrind_functions(profile, args.top):
            print("%14d %8.0f per transition  %s" %
                  (count, count / args.callgrind_size, function))
    for f in OUTPUTS + ("copy",):
        if os.path.exists(os.path.join(scratch, f)):
            os.remove(os.path.join(scratch, f))


if __name__ == "__main__":
    main()
