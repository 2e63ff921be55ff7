#!/usr/bin/env python3
"""A parent project that takes the fsmgen tree with add_subdirectory()
(the folder parent/ beside this file): it configures with a target pump of
its own, gets none of the tree's tests, examples or benchmarks nor its
Debian package, builds its pump with fsmgen_generate and the tree's
programs, which then prints what the example expects, and draws it with
fsmgen_add_pictures.

  parent_project.py <cmake> <ctest> <fsmgen source folder> <C++ compiler>
"""
import os
import re
import sys
import tempfile

from commands import must, run

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    cmake, ctest, source, compiler = sys.argv[1:5]
    with tempfile.TemporaryDirectory() as build:
        # A Debug build: the quickest to compile.
        must(run([cmake, "-S", os.path.join(HERE, "parent"), "-B", build,
                  "-G", "Ninja", f"-DCMAKE_CXX_COMPILER={compiler}",
                  "-DCMAKE_BUILD_TYPE=Debug",
                  f"-DFSMGEN_SOURCE_DIR={source}"]), "configure")
        listed = must(run([ctest, "-N"], cwd=build), "ctest -N").stdout
        if re.findall(r"Test +#\d+: (\S+)", listed) != ["pump"]:
            sys.exit(f"the tree's tests joined the parent's:\n{listed}")
        targets = must(run([cmake, "--build", build, "--target", "help"]),
                       "listing the targets").stdout
        joined = [t for t in ("unit_tests", "lsp_language_bench",
                              "pair_parser", "connection")
                  if re.search(rf"^{t}:", targets, re.M)]
        if joined:
            sys.exit(f"the tree's own targets joined the parent's: {joined}")
        if os.path.exists(os.path.join(build, "CPackConfig.cmake")):
            sys.exit("the tree's Debian package joined the parent's build")
        must(run([cmake, "--build", build, "--target", "pump",
                  "pump_pictures", "-j", "2"]), "build")
        with open(os.path.join(source, "examples", "pump",
                               "expected.txt")) as f:
            expected = f.read()
        got = must(run([os.path.join(build, "pump")]), "pump").stdout
        if got != expected:
            sys.exit(f"pump printed {got!r}, expected {expected!r}")
        for name, mark in (("pump.svg", "<svg"), ("pump.html", "<html")):
            path = os.path.join(build, "pump_pictures", name)
            with open(path) as f:
                if mark not in f.read():
                    sys.exit(f"{name} is not a drawing")


if __name__ == "__main__":
    main()
