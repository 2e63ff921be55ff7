#!/usr/bin/env python3
"""Runs fsmgen_generate's build-time script, fsmgenRun.cmake, as the build
does, with each program of a table for the directives of the compiled copy
(<output>/.fsmgen/<description>.cpp): with fsmgen-line-directives the copy
is fsmgen's .cpp with directives to the description's lines; without a
program, or with one that fails, it is fsmgen's .cpp as it stands and the
generation still succeeds. Either way the .cpp in the output folder is
fsmgen's, and a second run that makes the same bytes leaves the copy
alone.

  compiled_copy.py <cmake> <fsmgen> <fsmgen-line-directives> <fsmgenRun.cmake>
"""
import os
import shutil
import subprocess
import sys
import tempfile

from commands import undirected
from run_script import run_generation

DESCRIPTION = ("FSMName Lamp Context Panel Initial Off\n{\n"
               "  Off { Push On Light }\n  On { Push Off {} }\n}\n")


def generate(cmake, fsmgen, script, folder, program):
    options = ([] if program is None
               else [f"-DFSMGEN_LINE_DIRECTIVES={program}"])
    return run_generation(cmake, fsmgen, script, folder, DESCRIPTION,
                          *options)


def read(path):
    with open(path) as f:
        return f.read()


def main():
    cmake, fsmgen, lines, script = sys.argv[1:5]
    # The program, and whether the copy carries directives.
    cases = [(lines, True), (None, False), (shutil.which("false"), False)]
    failures = []
    for program, directed in cases:
        with tempfile.TemporaryDirectory() as folder:
            result, description, output = generate(cmake, fsmgen, script,
                                                    folder, program)
            if result.returncode != 0:
                failures.append(f"{program}: the generation failed:\n"
                                f"{result.stdout}{result.stderr}")
                continue
            copy_path = os.path.join(output, ".fsmgen", "lamp.cpp")
            with tempfile.TemporaryDirectory() as plain:
                with open(description) as source:
                    subprocess.run([fsmgen], stdin=source, cwd=plain,
                                   check=True)
                generated = read(os.path.join(plain, "lamp.cpp"))
            copy = read(copy_path)
            if read(os.path.join(output, "lamp.cpp")) != generated:
                failures.append(f"{program}: the output folder's lamp.cpp "
                                f"is not fsmgen's")
            expected_head = f'#line 3 "{description}"\n'
            if directed:
                ok = (expected_head in copy and
                      f'"{copy_path}"' in copy and
                      undirected(copy) == undirected(generated))
            else:
                ok = copy == generated
            if not ok:
                failures.append(f"{program}: the copy, "
                                f"{'with' if directed else 'without'} "
                                f"directives expected:\n{copy}")
            # The same bytes again: the copy is not replaced.
            before = os.stat(copy_path).st_mtime_ns
            os.utime(copy_path, ns=(before - 10**9, before - 10**9))
            before = os.stat(copy_path).st_mtime_ns
            result, _, _ = generate(cmake, fsmgen, script, folder, program)
            if result.returncode != 0 or \
                    os.stat(copy_path).st_mtime_ns != before:
                failures.append(f"{program}: a second run replaced the copy "
                                f"of the same bytes")
    if failures:
        sys.exit("\n\n".join(failures))


if __name__ == "__main__":
    main()
