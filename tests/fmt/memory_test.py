#!/usr/bin/env python3
"""fsmgen-fmt when memory runs out: at every limit of its address space, a
large description is either formatted as without the limit or refused with
"out of memory" (status 2, the file as it was), never refused as a text
that does not parse or cannot be laid out.

  memory_test.py <fsmgen-fmt>

The limits lie between the smallest at which the program starts and the
smallest at which the description is formatted, each found by doubling; so the test holds for any build of the
program (not the sanitizers', whose runtime reserves more address space
than any limit leaves).
"""
import os
import shutil
import subprocess
import sys
import tempfile

STATES = 60000
TEXT = ("FSMName Big Context C Initial S0\n{\n"
        + "".join(f"S{i} {{ Event{i} S{i + 1} {{ Act{i} }} }}\n"
                  for i in range(STATES))
        + f"S{STATES} {{}}\n}}\n").encode()


def run(binary, limit, args, folder):
    command = [binary] + args
    if limit is not None:
        command = ["prlimit", f"--as={limit}", "--"] + command
    done = subprocess.run(command, cwd=folder, capture_output=True,
                          timeout=120)
    return done.returncode, done.stdout, done.stderr


def main():
    binary = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "big.fsm")
        with open(path, "wb") as f:
            f.write(TEXT)
        formatted = run(binary, None, ["big.fsm"], folder)
        if formatted[0] != 0:
            sys.exit(f"not formatted without a limit: {formatted[2][:200]!r}")
        # Below what the program needs to start, the loader fails.
        floor = 1 << 20
        while run(binary, floor, ["--version"], folder)[0] != 0:
            floor *= 2
            if floor > 1 << 34:
                sys.exit("not started under any limit")
        enough = floor
        while run(binary, enough, ["big.fsm"], folder) != formatted:
            enough *= 2
            if enough > 1 << 34:
                sys.exit("not formatted under any limit")
        refused = (2, b"", b"fsmgen-fmt: big.fsm: out of memory\n")
        for step in range(16):
            limit = floor + (enough - floor) * step // 16
            got = run(binary, limit, ["big.fsm"], folder)
            if got not in (formatted, refused):
                failures.append(f"{limit} bytes: {got[0]}, {got[2][:200]!r}")
            # -i leaves the file as it was, or formats it.
            copy = os.path.join(folder, "copy.fsm")
            shutil.copyfile(path, copy)
            got = run(binary, limit, ["-i", "copy.fsm"], folder)
            with open(copy, "rb") as f:
                text = f.read()
            wanted = ((0, b"", b"", formatted[1]),
                      (2, b"", refused[2].replace(b"big", b"copy"), TEXT))
            if (*got, text) not in wanted:
                failures.append(f"-i, {limit} bytes: {got[0]}, "
                                f"{got[2][:200]!r}, the file "
                                f"{'kept' if text == TEXT else 'changed'}")
    sys.exit("\n".join(failures) or None)


if __name__ == "__main__":
    main()
