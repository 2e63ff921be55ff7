#!/usr/bin/env python3
"""Times fsmgen-check on a refused description: a generated one of about
5,000 lines with 50 planted errors, six kinds in turn: a mistyped target, a
missing '}', a '}' too many, a missing '{', a block comment over two
lines and a target with a letter outside ASCII. Prints the best of three
runs and how many of the planted errors were reported at their lines
and how many other errors were (the description's own findings, duplicate
transitions of the generator's states defined twice, left out); fails
when a run takes more than two seconds, a planted error is not reported
or another error is.

    check_refused_bench.py <fsmgen-check> <work folder>
"""
import os
import re
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
LIMIT = 2.0
TRANSITION = re.compile(r"^    [A-Z]\w+ [A-Z]\w\w+ ")


def plant(lines):
    """Plants the 50 errors into lines; the line numbers (1-based) each
    error is to be reported on."""
    transitions = [i for i, line in enumerate(lines) if TRANSITION.match(line)]
    step = len(transitions) // 52
    places = []
    for n in range(50):
        i = transitions[(n + 1) * step]
        kind = n % 6
        if kind == 0:  # a mistyped target
            lines[i] = re.sub(r"^(    \w+ \w+)", r"\1x", lines[i])
            places.append(i + 1)
        elif kind == 1:  # the state's '}' left out: told at the next line
            j = i
            while lines[j] != "  }":
                j += 1
            lines[j] = ""
            places.append(j + 2)
        elif kind == 2:  # a '}' in place of the transition
            lines[i] = "    }"
            places.append(i + 1)
        elif kind == 3:  # the state's '{' left out: told at its head
            j = i
            while lines[j] != "  {":
                j -= 1
            lines[j] = ""
            while lines[j - 1].startswith(("  <", "  >")):
                j -= 1
            places.append(j)
        elif kind == 4:  # a comment from this line to the next
            lines[i] += " /* waits for"
            lines[i + 1] = "      the reply */"
            places.append(i + 1)
        else:  # a letter outside ASCII in the target
            lines[i] = re.sub(r"^(    \w+ \w\w)", "\\g<1>\u00e4", lines[i])
            places.append(i + 1)
    return places


def main():
    checker, work = os.path.abspath(sys.argv[1]), sys.argv[2]
    os.makedirs(work, exist_ok=True)
    text = subprocess.run([sys.executable, os.path.join(HERE, "generate.py"),
                           "--seed", "3", "--transitions", "2900"],
                          capture_output=True, text=True, check=True).stdout
    lines = text.split("\n")
    places = plant(lines)
    path = os.path.join(work, "refused-50.fsm")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    best = None
    for _ in range(3):
        start = time.perf_counter()
        run = subprocess.run([checker, path], capture_output=True)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    reported = [int(m) for m in re.findall(
        rb"^[^:\n]*:(\d+):\d+: error: (?!second transition)", run.stdout,
        re.M)]
    missed = [p for p in places if p not in reported]
    others = [p for p in reported if p not in places]
    print("fsmgen-check, %d lines, 50 planted errors: %.3f s (target %.1f s),"
          " %d of them reported at their lines, %d other errors" %
          (len(lines), best, LIMIT, 50 - len(missed), len(others)))
    if missed or others:
        sys.exit("missed at lines %s, others at %s" % (missed, others))
    if best > LIMIT:
        sys.exit("too slow")


if __name__ == "__main__":
    main()
