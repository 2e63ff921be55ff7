#!/usr/bin/env python3
"""The counts of fsmgen-cov's lcov tracefile against a count of this test's
own, line by line, on 300 generated machines with random runs: plain
states at the top and in superstates, transitions inherited from a
superstate unless the state has its own on the event, stays, events a
state ignores. Each run is written as a trace (its head's digest taken
from the wrapper that fsmgen-trace writes).

usage: lcov_property_test.py <fsmgen-cov> <fsmgen-trace>
"""
import json
import os
import random
import subprocess
import sys
import tempfile

MACHINES = 300


def machine(rng):
    """A description's text, and per plain state the line and target of
    what it takes for each event (its own, else its superstate's)."""
    events = [f"E{i}" for i in range(rng.randint(1, 5))]
    supers = [f"S{i}" for i in range(rng.randint(0, 2))]
    plains = [f"P{i}" for i in range(rng.randint(1, 6))]
    parent = {p: rng.choice(supers + [None]) for p in plains}
    lines = ["FSMName M", "Context C", f"Initial {plains[0]}", "{"]
    own = {}  # record -> {event: (line, target)}

    def transitions(record):
        own[record] = {}
        for event in rng.sample(events, rng.randint(0, len(events))):
            target = rng.choice(plains + (["*"] if record in plains else []))
            own[record][event] = (len(lines) + 1, record if target == "*"
                                  else target)
            lines.append(f"    {event} {target} {{}}")

    for s in supers:
        lines += [f"  ({s})", "  {"]
        transitions(s)
        lines.append("  }")
    for p in plains:
        lines += [f"  {p}" + (f" : {parent[p]}" if parent[p] else ""), "  {"]
        transitions(p)
        lines.append("  }")
    lines.append("}")
    takes = {}
    for p in plains:
        takes[p] = dict(own[parent[p]]) if parent[p] else {}
        takes[p].update(own[p])
    # An event no transition names is none of the description's.
    named = sorted({e for table in own.values() for e in table})
    return "\n".join(lines) + "\n", named, plains, takes


def main():
    cov, tracer = (os.path.abspath(p) for p in sys.argv[1:3])
    rng = random.Random(20261217)
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        description = os.path.join(folder, "m.fsm")
        trace = os.path.join(folder, "run.jsonl")
        for n in range(MACHINES):
            text, events, plains, takes = machine(rng)
            with open(description, "w") as f:
                f.write(text)
            wrapper = subprocess.run([tracer, description], cwd=folder,
                                     capture_output=True, text=True)
            if wrapper.returncode != 0:
                failures.append(f"machine {n} refused:\n{text}"
                                f"{wrapper.stderr}")
                continue
            with open(os.path.join(folder, "mTrace.h")) as f:
                digest = f.read().split('"M", "')[1].split('"')[0]
            expected = {}
            for lines in takes.values():
                for line, _ in lines.values():
                    expected.setdefault(line, 0)
            state = plains[0]
            steps = []
            for seq in range(rng.randint(0, 60) if events else 0):
                event = rng.choice(events)
                line, after = takes[state].get(event, (None, state))
                if line is not None:
                    expected[line] += 1
                steps.append({"seq": seq + 1, "event": event, "from": state,
                              "to": after})
                state = after
            with open(trace, "w") as f:
                f.write(json.dumps({"fsmgen-trace": 1, "machine": "M",
                                    "digest": digest}) + "\n")
                f.writelines(json.dumps(s) + "\n" for s in steps)
            done = subprocess.run([cov, "--format=lcov", description, trace],
                                  capture_output=True, text=True)
            got = {int(l[3:].split(",")[0]): int(l.split(",")[1])
                   for l in done.stdout.splitlines() if l.startswith("DA:")}
            if done.returncode != 0 or done.stderr or got != expected:
                failures.append(f"machine {n}:\n{text}got {got}\nexpected "
                                f"{expected}\n{done.stderr}")
                if len(failures) > 3:
                    break
    sys.exit("\n".join(failures) or None)


if __name__ == "__main__":
    main()
