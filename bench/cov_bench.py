#!/usr/bin/env python3
"""fsmgen-cov on a trace of EVENTS events (10,000,000) of a description of
TRANSITIONS transitions (10,000), from bench/generate.py: its time and peak
memory, and the peak memory on a tenth of the trace, which must be the same
within 25 % (the allocator's own variation): memory does not grow with the trace's length.

usage: cov_bench.py <fsmgen-cov> <fsmgen-trace> <work folder>
                    [--transitions N] [--events N]
"""
import argparse
import json
import os
import random
import re
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def write_trace(path, head, moves, start, events, rng):
    """A walk of events steps from start, each a transition of the state
    it is in."""
    state = start
    with open(path, "w") as out:
        out.write(json.dumps(head) + "\n")
        lines = []
        for seq in range(1, events + 1):
            event, target = moves[state][rng.randrange(len(moves[state]))]
            lines.append(f'{{"seq":{seq},"event":"{event}","from":"{state}",'
                         f'"to":"{target}"}}\n')
            state = target
            if len(lines) == 100000:
                out.write("".join(lines))
                lines = []
        out.write("".join(lines))


def measure(cov, description, trace):
    """(seconds, peak kB, JSON report) of one run of fsmgen-cov."""
    start = time.monotonic()
    with open(os.path.join(os.path.dirname(trace), "report.json"), "w+") as out:
        child = subprocess.Popen([cov, "--format=json", description, trace],
                                 stdout=out)
        _, status, usage = os.wait4(child.pid, 0)
        seconds = time.monotonic() - start
        child.returncode = status
        if status != 0:
            sys.exit(f"fsmgen-cov: status {status}")
        out.seek(0)
        return seconds, usage.ru_maxrss, json.load(out)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("cov")
    parser.add_argument("trace_tool")
    parser.add_argument("work")
    parser.add_argument("--transitions", type=int, default=10000)
    parser.add_argument("--events", type=int, default=10000000)
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    description = os.path.join(args.work, "cov_bench.fsm")
    subprocess.run([sys.executable, os.path.join(HERE, "generate.py"),
                    "--transitions", str(args.transitions),
                    "--distinct-events", "--output", description], check=True)
    subprocess.run([args.trace_tool, description], cwd=args.work, check=True)
    header = [n for n in os.listdir(args.work) if n.endswith("Trace.h")][0]
    with open(os.path.join(args.work, header)) as f:
        text = f.read()
    machine, digest = re.search(
        r'machine = \{\s*"(\w+)", "([0-9a-f]+)"', text).groups()
    head = {"fsmgen-trace": 1, "machine": machine, "digest": digest}
    empty = os.path.join(args.work, "empty.jsonl")
    with open(empty, "w") as f:
        f.write(json.dumps(head) + "\n")
    _, _, model = measure(args.cov, description, empty)
    moves = {s["name"]: [(t["event"], t["target"]) for t in s["transitions"]]
             for s in model["states"] if s["transitions"]}
    start = next(iter(moves))
    rng = random.Random(1)
    figures = []
    for events in (args.events // 10, args.events):
        trace = os.path.join(args.work, f"trace-{events}.jsonl")
        write_trace(trace, head, moves, start, events, rng)
        seconds, peak, report = measure(args.cov, description, trace)
        os.remove(trace)
        figures.append((events, seconds, peak))
        print(f"fsmgen-cov: {events} events, {report['takeable']} "
              f"transitions: {seconds:.2f} s, peak {peak / 1024:.1f} MB")
    (_, _, small), (_, seconds, large) = figures
    if seconds > 2 or large > small * 1.25:
        print("fsmgen-cov: over 2 s, or memory grows with the trace")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
