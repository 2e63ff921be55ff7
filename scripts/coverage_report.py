#!/usr/bin/env python3
"""Runs the test suite in a coverage build and reports what it reached.

  coverage_report.py <coverage build folder> [--jobs N]

Every instrumented program writes its profile into <build>/profiles, a
folder open to every user, since some cases run the program as another
user. The profiles are merged, and llvm-cov prints a per-file table of the
hand-written product code (generated sources and tests left out) and writes
an HTML report to <build>/coverage/. Exits with ctest's status when a test
failed, else 0.
"""
import argparse
import glob
import os
import shutil
import subprocess
import sys

# Generated sources, tests and system headers are not ours to measure.
IGNORE = r"(/generated/|/tests/|_test\.cc$|^/usr/)"
PROGRAMS = ["fsmgen", "fsmgen-dot", "fsmgen-sim", "fsmgen-check",
            "tests/unit_tests"]


def tool(name):
    """llvm-cov or llvm-profdata, plain or with the version of clang++."""
    for candidate in [name] + sorted(glob.glob(f"/usr/bin/{name}-*"),
                                     reverse=True):
        found = shutil.which(candidate)
        if found:
            return found
    sys.exit(f"coverage: {name} not found; install the package llvm")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--jobs", default="2")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    profiles = os.path.join(build, "profiles")
    shutil.rmtree(profiles, ignore_errors=True)
    os.makedirs(profiles)
    os.chmod(profiles, 0o1777)
    env = dict(os.environ,
               LLVM_PROFILE_FILE=os.path.join(profiles, "%p-%m.profraw"))
    tests = subprocess.run(["ctest", "--output-on-failure", "-j", args.jobs],
                           cwd=build, env=env)
    raw = glob.glob(os.path.join(profiles, "*.profraw"))
    if not raw:
        sys.exit("coverage: the tests wrote no profile")
    merged = os.path.join(build, "coverage.profdata")
    subprocess.run([tool("llvm-profdata"), "merge", "-sparse", "-o", merged]
                   + raw, check=True)
    objects = []
    for program in PROGRAMS:
        path = os.path.join(build, program)
        if os.path.exists(path):
            objects += [path] if not objects else ["-object", path]
    common = ["-instr-profile", merged, "-ignore-filename-regex", IGNORE]
    subprocess.run([tool("llvm-cov"), "show", "-format=html",
                    "-output-dir", os.path.join(build, "coverage")]
                   + objects + common, check=True)
    subprocess.run([tool("llvm-cov"), "report"] + objects + common,
                   check=True)
    print(f"coverage: HTML report in {os.path.join(build, 'coverage')}")
    sys.exit(tests.returncode)


if __name__ == "__main__":
    main()
