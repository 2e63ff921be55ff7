#!/usr/bin/env python3
"""Runs fsmgen_generate's build-time script, fsmgenRun.cmake, as the build
does, on one description of the machine Lamp with each NAME of a table:
the generation succeeds exactly when NAME names the machine whose files
fsmgen writes for the description, and a failed one leaves in the output
folder no generated file and nothing of its own runs.

  machine_name.py <cmake> <fsmgen> <fsmgenRun.cmake>
"""
import os
import sys
import tempfile

from run_script import run_generation

DESCRIPTION = "FSMName Lamp Context Panel Initial Off\n{\n  Off { Push Off {} }\n}\n"
# NAME (None: not given), whether the generation succeeds, a text its
# failure shows.
CASES = [
    (None, True, ""),
    ("Lamp", True, ""),
    # fsmgen's files of the machine lamp are those of Lamp.
    ("lamp", True, ""),
    ("Beacon", False, "its machine is not the NAME Beacon"),
    ("LampX", False, "its machine is not the NAME LampX"),
    # Not one name: fsmgen copies the stray character, or reads more than
    # a name.
    ("La-mp", False, "is not a machine name"),
    ("Lamp Off", False, "is not a machine name"),
]


def generate(cmake, fsmgen, script, folder, name):
    options = [] if name is None else [f"-DNAME={name}"]
    result, _, output = run_generation(cmake, fsmgen, script, folder,
                                       DESCRIPTION, *options)
    return result, output


def main():
    cmake, fsmgen, script = sys.argv[1:4]
    failures = []
    for name, succeeds, shown in CASES:
        with tempfile.TemporaryDirectory() as folder:
            result, output = generate(cmake, fsmgen, script, folder, name)
            log = result.stdout + result.stderr
            # CMake wraps the lines of a message.
            words = " ".join(log.split())
            left = sorted(os.listdir(output)) if os.path.isdir(output) else []
            state = os.path.join(output, ".fsmgen")
            kept = sorted(os.listdir(state)) if os.path.isdir(state) else []
            expected = ["lamp.cpp", "lamp.h"] if succeeds else []
            expected_state = (["lamp.cpp", "lamp.files", "lamp.h",
                               "lamp.stamp"] if succeeds else [])
            if ((result.returncode == 0) != succeeds or shown not in words
                    or [f for f in left if f != ".fsmgen"] != expected
                    or kept != expected_state):
                failures.append(f"NAME {name!r}: status {result.returncode}, "
                                f"output folder {left}, .fsmgen {kept}, "
                                f"log:\n{log}")
    if failures:
        sys.exit("\n".join(failures))


if __name__ == "__main__":
    main()
