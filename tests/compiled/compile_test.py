#!/usr/bin/env python3
"""Compiles fsmgen's output for the machines here, runs it, and checks the
actions and states that each event produces.

usage: compile_test.py <fsmgen> <compiler> <standard>

Exits 77 (reported as skipped) when the compiler is not installed.
"""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
# The fixed templates leave two warnings no description can avoid: the
# version string is never read, and a transition function that calls
# nothing does not use its machine parameter.
FLAGS = ["-Wall", "-Wextra", "-Werror",
         "-Wno-unused-variable", "-Wno-unused-parameter"]
MACHINES = {  # description: (generated implementation file, driver)
    os.path.join(HERE, "..", "..", "examples", "pump", "pump.fsm"):
        ("pumpFsm.cpp", "pump_main.cc", "pump.expected"),
    os.path.join(HERE, "lift.fsm"): ("lift.cpp", "lift_main.cc", "lift.expected"),
}


def main():
    fsmgen, compiler, standard = sys.argv[1:4]
    if shutil.which(compiler) is None:
        print(f"SKIPPED: {compiler} is not installed")
        sys.exit(77)
    failures = []
    for description, (generated, driver, expected) in MACHINES.items():
        with tempfile.TemporaryDirectory() as folder:
            with open(description, "rb") as source:
                subprocess.run([os.path.abspath(fsmgen)], stdin=source,
                               cwd=folder, check=True)
            program = os.path.join(folder, "machine")
            build = subprocess.run(
                [compiler, f"-std={standard}", *FLAGS, "-I", HERE, "-I", folder,
                 os.path.join(folder, generated), os.path.join(HERE, driver),
                 "-o", program], capture_output=True, text=True)
            if build.returncode != 0:
                failures.append(f"{driver}: compile failed\n{build.stderr}")
                continue
            run = subprocess.run([program], capture_output=True, text=True)
            with open(os.path.join(HERE, expected)) as f:
                want = f.read()
            if run.returncode != 0 or run.stdout != want:
                failures.append(f"{driver}: got\n{run.stdout}\nexpected\n{want}")
    if failures:
        sys.exit("\n".join(failures))


if __name__ == "__main__":
    main()
