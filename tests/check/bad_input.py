#!/usr/bin/env python3
"""Inputs no description looks like: the checker reads them all and ends
with findings, never a crash.

    bad_input.py <fsmgen-check>

Each input goes to standard input. The run must end with status 0 or 1
(the input is readable), print nothing on standard error, print only
finding lines in the GNU form, and hold an error line exactly when its
status is 1.
"""
import random
import re
import subprocess
import sys

FINDING = re.compile(rb"<stdin>:\d+:\d+: (error|warning|note): [^\n]+")


def junk(seed, size):
    return random.Random(seed).randbytes(size)


def stray_bytes(seed, size):
    """Bytes that begin no token, with blanks and line ends between them."""
    alphabet = bytes(c for c in range(256) if c != 26 and c != 47
                     and not chr(c).isalpha() and chr(c) not in "(){}:<>*")
    return bytes(random.Random(seed).choices(alphabet, k=size))


INPUTS = {
    "binary junk": junk(1, 200_000),
    "10 MB of stray bytes": stray_bytes(4, 10_000_000),
    "NUL bytes among the tokens":
        b"\0FSMName\0 M\0 Context C\0{\0 A\0 { Go\0 A\0 {} }\0 }\0\n",
    "only NUL bytes": b"\0" * 5000,
    "a 10 MB name": b"FSMName M\n{ " + b"a" * 10_000_000 + b" }\n",
    "a 10 MB line comment": b"// " + b"x" * 10_000_000 + b"\n{ }\n",
    "nothing": b"",
    "a lone Ctrl-Z": b"\x1a{ A {} }",
    "deep superstates": b"FSMName M Context C {\n(S0) {}\n" + b"".join(
        b"(S%d) : S%d {}\n" % (i + 1, i) for i in range(20000)) + b"}\n",
}


def main():
    checker = sys.argv[1]
    failures = []
    for name, data in INPUTS.items():
        run = subprocess.run([checker], input=data, capture_output=True,
                             timeout=120)
        lines = run.stdout.splitlines()
        wrong = [line for line in lines if not FINDING.fullmatch(line)]
        has_error = any(b": error: " in line for line in lines)
        if run.returncode not in (0, 1):
            failures.append("%s: status %d" % (name, run.returncode))
        elif run.stderr:
            failures.append("%s: standard error %r" % (name, run.stderr[:300]))
        elif wrong:
            failures.append("%s: not a finding: %r" % (name, wrong[0][:300]))
        elif has_error != (run.returncode == 1):
            failures.append("%s: status %d with%s an error line" % (
                name, run.returncode, "" if has_error else "out"))
    if failures:
        sys.exit("\n".join(failures))


if __name__ == "__main__":
    main()
