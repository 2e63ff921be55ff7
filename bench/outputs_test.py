#!/usr/bin/env python3
"""Holds the products of the programs that the speed work changes to the
bytes they had: on generated descriptions (bench/generate.py, fixed seeds
and sizes, cheap to make), the SHA-256 of fsmgen's two files, of
fsmgen-dot's drawing (DOT and Mermaid), of fsmgen-fmt's text and of
fsmgen-line-directives' copy, against the digests in bench/outputs.sha256.

    outputs_test.py FSMGEN FSMGEN_DOT FSMGEN_FMT FSMGEN_LINE_DIRECTIVES [--update]

--update writes the digests file from the programs given (only from a build
whose products are known to be right).
"""
import hashlib
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DIGESTS = os.path.join(HERE, "outputs.sha256")
# (seed, transitions): a description of two buffers' worth of output and
# more, and one whose output fits in one.
DESCRIPTIONS = ((3, 12000), (5, 300))


def digest(data):
    return hashlib.sha256(data).hexdigest()


def products(programs, seed, transitions, work):
    """(label, bytes) of every product made from one description."""
    fsm = os.path.join(work, "bench-%d-%d.fsm" % (seed, transitions))
    subprocess.run([sys.executable, os.path.join(HERE, "generate.py"),
                    "--seed", str(seed), "--transitions", str(transitions),
                    "--output", fsm], check=True)
    run = os.path.join(work, "run-%d-%d" % (seed, transitions))
    os.makedirs(run)
    label = "%d-%d" % (seed, transitions)

    def out(argv, **kwargs):
        return subprocess.run(argv, cwd=run, capture_output=True, check=True,
                              **kwargs).stdout

    with open(fsm, "rb") as stdin:
        out([programs[0]], stdin=stdin)
    found = []
    for name in sorted(os.listdir(run)):
        with open(os.path.join(run, name), "rb") as f:
            found.append((label + " fsmgen " + name, f.read()))
    dot = programs[1]
    found.append((label + " fsmgen-dot", out([dot, fsm])))
    found.append((label + " fsmgen-dot --format=mermaid",
                  out([dot, "--format=mermaid", fsm])))
    found.append((label + " fsmgen-fmt",
                  out([programs[2], fsm])))
    cpp = [name for name in os.listdir(run) if name.endswith(".cpp")][0]
    # The directives name the description by its absolute path, which
    # changes from run to run.
    directed = out([programs[3], fsm, cpp, "copy.cpp"])
    found.append((label + " fsmgen-line-directives",
                  directed.replace(fsm.encode(), b"DESCRIPTION")))
    return found


def main():
    programs = [os.path.abspath(p) for p in sys.argv[1:5]]
    update = "--update" in sys.argv[5:]
    with tempfile.TemporaryDirectory() as work:
        lines = ["%s  %s" % (digest(data), label)
                 for seed, n in DESCRIPTIONS
                 for label, data in products(programs, seed, n, work)]
    if update:
        with open(DIGESTS, "w") as f:
            f.write("\n".join(lines) + "\n")
        return 0
    with open(DIGESTS) as f:
        expected = f.read().splitlines()
    if lines == expected:
        return 0
    for line in sorted(set(lines) ^ set(expected)):
        print(("expected " if line in expected else "got      ") + line)
    return 1


if __name__ == "__main__":
    sys.exit(main())
