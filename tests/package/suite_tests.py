#!/usr/bin/env python3
"""fsmgen_add_tests from an installed package, with one generator: the
first build writes the kept suite and says so, and its cases pass; an edit
of the description that changes one transition's target makes the next
build name the rows that differ and ctest fail on exactly the cases of that
transition (its row, and the tour that takes it), naming the update
target; the update target makes them pass again.

  suite_tests.py <cmake> <fsmgen build folder> <c++ compiler> <generator>

check_suite_tests runs the same against another installation (the Debian
package's, in check_deb.py).
"""
import os
import re
import sys
import tempfile

from commands import install_into, must, run

DESCRIPTION = """FSMName Lamp
Context LampControl
Initial Off
Header LampControl.h
{
  Off { Push On Light }
  On > Dim { Push Off {} Tick * Count }
}
"""
PROJECT = """cmake_minimum_required(VERSION 3.25)
project(lamp_suite CXX)
set(CMAKE_CXX_STANDARD 17)
enable_testing()
find_package(fsmgen REQUIRED)
fsmgen_add_tests(lamp_test lamp.fsm SUITE lamp_test.cpp)
"""


def failed_tests(output):
    return sorted(set(re.findall(r"\d+ - (\S+) \(Failed\)", output)))


def check_suite_tests(cmake, prefix, compiler, generator, scratch):
    """The scenario above against the fsmgen installed under prefix, in a
    project of its own under scratch, built with generator."""
    ctest = os.path.join(os.path.dirname(cmake), "ctest")
    name = generator.replace(" ", "-")
    source = os.path.join(scratch, f"suite-source-{name}")
    build = os.path.join(scratch, f"suite-build-{name}")
    os.makedirs(source)
    description = os.path.join(source, "lamp.fsm")
    with open(description, "w") as f:
        f.write(DESCRIPTION)
    with open(os.path.join(source, "CMakeLists.txt"), "w") as f:
        f.write(PROJECT)
    must(run([cmake, "-S", source, "-B", build, "-G", generator,
              f"-DCMAKE_PREFIX_PATH={prefix}",
              f"-DCMAKE_CXX_COMPILER={compiler}"]),
         f"configuring against {prefix} with {generator}")
    built = must(run([cmake, "--build", build]), "the first build")
    suite = os.path.join(source, "lamp_test.cpp")
    if not os.path.exists(suite) or "wrote the suite" not in (
            built.stdout + built.stderr):
        sys.exit("the first build did not write the suite and say so:\n" +
                 built.stdout + built.stderr)
    tests = [ctest, "--test-dir", build, "--output-on-failure"]
    must(run(tests), "ctest after the first build")
    with open(suite) as f:
        kept = f.read()

    # Off's Push now goes to Off: its row changes, and so does the tour.
    with open(description, "w") as f:
        f.write(DESCRIPTION.replace("Push On Light", "Push Off Light"))
    built = must(run([cmake, "--build", build]), "the build after the edit")
    log = built.stdout + built.stderr
    for expected in ("row Off_Push_goes_to_On is gone", "lamp_test_update"):
        if expected not in log:
            sys.exit(f"the build after the edit does not say "
                     f"'{expected}':\n{log}")
    with open(suite) as f:
        if f.read() != kept:
            sys.exit("the build rewrote the kept suite")
    result = run(tests)
    failed = failed_tests(result.stdout)
    if result.returncode == 0 or failed != [
            "Lamp/LampTransition.Runs/Off_Push_goes_to_On",
            "LampTour.FromOff"]:
        sys.exit(f"ctest after the edit failed on {failed}:\n"
                 f"{result.stdout}")
    if "lamp_test_update" not in result.stdout:
        sys.exit("the failures do not name lamp_test_update:\n" +
                 result.stdout)

    must(run([cmake, "--build", build, "--target", "lamp_test_update"]),
         "the update target")
    must(run([cmake, "--build", build]), "the build after the update")
    must(run(tests), "ctest after the update")


def main():
    cmake, fsmgen_build, compiler, generator = sys.argv[1:5]
    with tempfile.TemporaryDirectory() as scratch:
        check_suite_tests(cmake, install_into(cmake, fsmgen_build, scratch),
                          compiler, generator, scratch)


if __name__ == "__main__":
    main()
