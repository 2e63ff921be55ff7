#!/usr/bin/env python3
"""Checks the command line of fsmgen-dot and fsmgen-sim, which must agree:
--help and --version, every kind of wrong argument, and standard output
that cannot be written.

  check_command_line.py <binary> <version> <description>
"""
import os
import subprocess
import sys

# (arguments, the "<what>: <why>" of the message) for both tools.
COMMON_ERRORS = [
    (["pump.fsm"], "pump.fsm: unexpected argument (the description is read "
                   "on standard input)"),
    (["-"], "-: unexpected argument (the description is read on standard "
            "input)"),
    ([""], ": unexpected argument (the description is read on standard "
           "input)"),
    (["--bogus"], "--bogus: unknown option"),
    (["--"], "--: unknown option"),
    (["--help", "extra"], "extra: unexpected argument (the description is "
                          "read on standard input)"),
    (["--version=2"], "--version=2: unknown option"),
    (["--HELP"], "--HELP: unknown option"),
]
OWN_ERRORS = {
    "fsmgen-dot": [
        (["--rankdir"], "--rankdir: needs a value, TB or LR"),
        (["--rankdir="], "--rankdir=: the value must be TB or LR"),
        (["--rankdir=lr"], "--rankdir=lr: the value must be TB or LR"),
        (["--rankdir=BT"], "--rankdir=BT: the value must be TB or LR"),
        (["--format"], "--format: needs a value, dot or mermaid"),
        (["--format=svg"], "--format=svg: the value must be dot or mermaid"),
        (["--no-actions=yes"], "--no-actions=yes: takes no value"),
        (["--no-actions", "--rankdir=LR", "x"],
         "x: unexpected argument (the description is read on standard "
         "input)"),
    ],
    "fsmgen-sim": [
        (["--rankdir=LR"], "--rankdir=LR: unknown option"),
        (["--no-actions"], "--no-actions: unknown option"),
    ],
}
# Arguments that run the tool, each with its product or text on standard
# output.
RUNS = {
    "fsmgen-dot": [[], ["--help"], ["--version"], ["--format=mermaid"],
                   ["--rankdir=LR", "--no-actions"]],
    "fsmgen-sim": [[], ["--help"], ["--version"]],
}


def run(binary, args, data, stdout=subprocess.PIPE, **kwargs):
    return subprocess.run([binary] + args, input=data, stdout=stdout,
                          stderr=subprocess.PIPE, timeout=120, **kwargs)


def main():
    binary, version, description = sys.argv[1:4]
    tool = os.path.basename(binary)
    with open(description, "rb") as f:
        data = f.read()
    failures = []

    helped = run(binary, ["--help"], data)
    usage_end = helped.stdout.find(b"\n\n")
    usage = helped.stdout[:usage_end + 1]
    if (helped.returncode != 0 or helped.stderr
            or not usage.startswith(f"usage: {tool} ".encode())
            or len(helped.stdout) < 2 * len(usage)):
        failures.append(f"--help: {helped}")
    shown = run(binary, ["--version"], data)
    if (shown.returncode, shown.stdout, shown.stderr) != (
            0, f"{tool} {version}\n".encode(), b""):
        failures.append(f"--version: {shown}")

    for args, message in COMMON_ERRORS + OWN_ERRORS[tool]:
        refused = run(binary, args, data)
        expected = f"{tool}: {message}\n".encode() + usage
        if (refused.returncode, refused.stdout, refused.stderr) != (
                1, b"", expected):
            failures.append(f"{args}: status {refused.returncode}, "
                            f"stdout {refused.stdout[:80]!r}, "
                            f"stderr {refused.stderr!r}")

    # Standard output on the full device, and closed.
    for args in RUNS[tool]:
        with open("/dev/full", "wb") as full:
            got = run(binary, args, data, stdout=full)
        if (got.returncode, got.stderr) != (
                1, f"{tool}: standard output: No space left on device\n"
                   .encode()):
            failures.append(f"{args} >/dev/full: {got}")
        got = run(binary, args, data, stdout=subprocess.DEVNULL,
                  preexec_fn=lambda: os.close(1))
        if (got.returncode, got.stderr) != (
                1, f"{tool}: standard output: Bad file descriptor\n".encode()):
            failures.append(f"{args} with standard output closed: {got}")
    if failures:
        sys.exit("\n".join(failures))


if __name__ == "__main__":
    main()
