#!/usr/bin/env python3
"""Installs fsmgen from a build tree into a scratch prefix and uses it from a
project of its own (the folder project/ beside this file): man -l on the
installed pages, find_package,
fsmgen_generate, build, run; then edits the description and checks what
the build regenerates, that a refused description fails the build with
fsmgen's message and leaves no generated file, and that a new machine name
gives new file names.

  check_package.py <cmake> <fsmgen build folder> <C++ compiler>
"""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
INSTALLED = [
    "bin/fsmgen", "bin/fsmgen-dot", "bin/fsmgen-sim", "bin/fsmgen-check",
    "share/man/man1/fsmgen.1", "share/man/man1/fsmgen-dot.1",
    "share/man/man1/fsmgen-sim.1", "share/man/man1/fsmgen-check.1",
    "lib/cmake/fsmgen/fsmgenConfig.cmake",
    "lib/cmake/fsmgen/fsmgenConfigVersion.cmake",
]
GENERATING = "fsmgen: generating lamp.h and lamp.cpp"


def run(command, **options):
    return subprocess.run(command, capture_output=True, text=True,
                          timeout=600, **options)


def must(result, what):
    if result.returncode != 0:
        sys.exit(f"{what} failed ({result.returncode}):\n{result.stdout}\n"
                 f"{result.stderr}")
    return result


def main():
    cmake, fsmgen_build, compiler = sys.argv[1:4]
    with tempfile.TemporaryDirectory() as scratch:
        prefix = os.path.join(scratch, "prefix")
        must(run([cmake, "--install", fsmgen_build, "--prefix", prefix]),
             "install")
        missing = [p for p in INSTALLED
                   if not os.path.isfile(os.path.join(prefix, p))]
        if missing:
            sys.exit(f"not installed: {missing}")
        for page in ("fsmgen.1", "fsmgen-dot.1", "fsmgen-sim.1",
                     "fsmgen-check.1"):
            shown = run(["man", "-l", os.path.join(prefix, "share/man/man1",
                                                   page)],
                        env=dict(os.environ, MANPAGER="cat", MANWIDTH="80"))
            if (shown.returncode != 0 or shown.stderr
                    or "SYNOPSIS" not in shown.stdout):
                sys.exit(f"man -l {page}: {shown.returncode}\n{shown.stderr}")

        source = os.path.join(scratch, "project")
        shutil.copytree(os.path.join(HERE, "project"), source)
        build = os.path.join(scratch, "build")
        must(run([cmake, "-S", source, "-B", build,
                  f"-DCMAKE_PREFIX_PATH={prefix}",
                  f"-DCMAKE_CXX_COMPILER={compiler}"]), "configure")
        program = os.path.join(build, "lamp")

        def build_project():
            return run([cmake, "--build", build])

        def expect_run(output, what):
            got = must(run([program]), what).stdout
            if got != output:
                sys.exit(f"{what}: printed {got!r}, expected {output!r}")

        first = must(build_project(), "first build")
        if GENERATING not in first.stdout:
            sys.exit(f"first build generated nothing:\n{first.stdout}")
        expect_run("on\noff\non\nLit\n", "first run")

        again = must(build_project(), "build without change")
        if GENERATING in again.stdout:
            sys.exit("an unchanged description was generated again")

        description = os.path.join(source, "lamp.fsm")
        with open(description) as f:
            text = f.read()
        with open(description, "w") as f:
            f.write(text.replace("Switch Dark TurnOff",
                                 "Switch Dark { Blink TurnOff }"))
        edited = must(build_project(), "build after an edit")
        if GENERATING not in edited.stdout:
            sys.exit("an edited description was not generated again")
        expect_run("on\nblink\noff\non\nLit\n", "run after an edit")

        with open(description, "w") as f:
            f.write(text.replace("Switch Dark TurnOff", "Switch Dark }"))
        generated = [os.path.join(build, "lamp_fsmgen", name)
                     for name in ("lamp.h", "lamp.cpp")]
        for attempt in ("first", "second"):
            refused = build_project()
            shown = refused.stdout + refused.stderr
            # The checker's report, linked to the description's line.
            if (refused.returncode == 0 or "Line 7:parse error" not in shown
                    or "lamp.fsm:7:" not in shown):
                sys.exit(f"{attempt} build of a refused description: "
                         f"status {refused.returncode}\n{shown}")
            left = [p for p in generated if os.path.exists(p)]
            if left:
                sys.exit(f"a refused description left {left}")

        with open(description, "w") as f:
            f.write(text)
        must(build_project(), "build after the repair")
        expect_run("on\noff\non\nLit\n", "run after the repair")

        # A new machine name means new file names: configuring reruns.
        with open(description, "w") as f:
            f.write(text.replace("FSMName Lamp", "FSMName Light"))
        main_source = os.path.join(source, "main.cpp")
        with open(main_source) as f:
            main_text = f.read()
        with open(main_source, "w") as f:
            f.write(main_text.replace('"lamp.h"', '"light.h"')
                    .replace("Lamp lamp", "Light lamp"))
        renamed = must(build_project(), "build after renaming the machine")
        if "fsmgen: generating light.h and light.cpp" not in renamed.stdout:
            sys.exit(f"renamed machine not generated:\n{renamed.stdout}")
        expect_run("on\noff\non\nLit\n", "run after renaming the machine")


if __name__ == "__main__":
    main()
