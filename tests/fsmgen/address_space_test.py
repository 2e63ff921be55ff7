#!/usr/bin/env python3
"""fsmgen runs where the address space is limited (ulimit -v).

  address_space_test.py <fsmgen> <description generator>

The model reserves large spans of address space for its records; under a
limit of 512 MiB it must take smaller ones and write the same files as
without the limit, for a description of 100,000 transitions. Under 128 MiB
the records do not fit: the run ends with a message and status 2, leaving
no file, not with an abort.
"""
import os
import resource
import subprocess
import sys
import tempfile

LIMIT = 512 << 20
TOO_SMALL = 128 << 20


def run(binary, description, folder, limit):
    def restrict():
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
    with open(description, "rb") as source:
        result = subprocess.run([binary], stdin=source, cwd=folder,
                                capture_output=True, timeout=120,
                                preexec_fn=restrict if limit else None)
    files = {}
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            files[name] = f.read()
    return result.returncode, result.stdout, result.stderr, files


def main():
    binary, generator = os.path.abspath(sys.argv[1]), sys.argv[2]
    with tempfile.TemporaryDirectory() as free, \
            tempfile.TemporaryDirectory() as limited, \
            tempfile.TemporaryDirectory() as source:
        description = os.path.join(source, "large.fsm")
        subprocess.run([sys.executable, generator, "--transitions", "100000",
                        "--output", description], check=True)
        expected = run(binary, description, free, None)
        got = run(binary, description, limited, LIMIT)
        for name in os.listdir(limited):
            os.unlink(os.path.join(limited, name))
        short = run(binary, description, limited, TOO_SMALL)
    if expected[0] != 0 or not expected[3]:
        sys.exit(f"the run without a limit failed: {expected[:3]}")
    if got != expected:
        sys.exit(f"under a {LIMIT >> 20} MiB address space: status {got[0]},"
                 f" stderr {got[2][:300]!r}, files {sorted(got[3])}")
    if short != (2, b"", b"out of dynamic memory\n", {}):
        sys.exit(f"under {TOO_SMALL >> 20} MiB: status {short[0]}, stderr "
                 f"{short[2][:300]!r}, files {sorted(short[3])}")


if __name__ == "__main__":
    main()
