#!/usr/bin/env python3
"""The cost of fsmgen-test: its run beside fsmgen's on a description of
100,000 transitions, and the compile of the suite it writes for one of
10,000 beside the compile of the machine's own .cpp (g++ -O0). Both on
descriptions of bench/generate.py with --distinct-events, whose code
compiles (the checker passes them; fsmgen-test refuses any other).

    suite_bench.py --fsmgen build/fsmgen --fsmgen-test build/fsmgen-test
                   --work build/bench [--runs 3]

Medians of the processor seconds (user and system) of each program, which
other work on the machine disturbs less than the wall clock; each target is
a ratio of two medians measured in the same run.
"""
import argparse
import os
import resource
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def description(work, transitions):
    path = os.path.join(work, "suite-%d.fsm" % transitions)
    if not os.path.exists(path):
        subprocess.run([sys.executable, os.path.join(HERE, "generate.py"),
                        "--seed", "1", "--transitions", str(transitions),
                        "--distinct-events", "--output", path], check=True)
    return path


def processor_seconds():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def seconds(argv, runs, cwd, stdin=None):
    times = []
    for _ in range(runs):
        source = open(stdin, "rb") if stdin else subprocess.DEVNULL
        start = processor_seconds()
        subprocess.run(argv, cwd=cwd, stdin=source, stdout=subprocess.DEVNULL,
                       check=True)
        times.append(processor_seconds() - start)
    return statistics.median(times)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--fsmgen", required=True)
    parser.add_argument("--fsmgen-test", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    fsmgen, tool = os.path.abspath(args.fsmgen), os.path.abspath(args.fsmgen_test)
    work = os.path.abspath(args.work)
    scratch = os.path.join(work, "suite")
    os.makedirs(scratch, exist_ok=True)

    big = description(work, 100000)
    generate = seconds([fsmgen], args.runs, scratch, big)
    suite = seconds([tool, "-o", scratch, big], args.runs, scratch)
    print("fsmgen-test, 100000 transitions: %.3f s, fsmgen %.3f s, "
          "x fsmgen %.2f (target <= 2)" % (suite, generate, suite / generate))

    small = description(work, 10000)
    subprocess.run([fsmgen], cwd=scratch, stdin=open(small, "rb"), check=True)
    subprocess.run([tool, "-o", scratch, small], check=True)
    compile_flags = ["g++", "-O0", "-std=c++17", "-c", "-w", "-I", scratch,
                     "-o", os.devnull]
    machine = seconds(compile_flags + ["benchFsm.cpp"], args.runs, scratch)
    tests = seconds(compile_flags + ["BenchFsm_test.cpp"], args.runs, scratch)
    print("suite of 10000 transitions, g++ -O0: %.2f s, the machine's .cpp "
          "%.2f s, x machine %.2f (target <= 2)" % (tests, machine,
                                                    tests / machine))


if __name__ == "__main__":
    main()
