#!/usr/bin/env python3
"""Builds, against an fsmgen installed from a build tree into a scratch
prefix, the project build_log/ beside this file with one CMake generator,
and checks what fsmgen_generate shows in the build log and which builds
fail: a warning of fsmgen-check is shown as <description>:line:column:
warning: ... and the build goes on; with WERROR the same description fails
the build, its finding shown as an error; an error fails the build with
its line; building one of two targets that share a source file runs that
target's generation only; and where fsmgen_generate runs fsmgen without
the checker, fsmgen's refusal is shown as <description>:line: error:
<message>. An action the context class lacks fails the build with the
compiler's error at the description's line that names it, and a correct
machine builds and runs; fsmgen's own files stay as fsmgen writes them, and
without the program of the directives so does the compiled copy. Each of
g++ and clang++ reports three actions the context lacks at their names'
columns in the description, as it counts them: clang++ in bytes, g++ in
the columns a tab of 8 and one a character give. No failed build shows
CMake's own error or call stack.

  build_log.py <cmake> <fsmgen build folder> <C++ compiler> <generator>
"""
import os
import re
import shutil
import sys
import tempfile

from commands import install_into, must, run, undirected

HERE = os.path.dirname(os.path.abspath(__file__))

LOST = "warning: state 'Lost' is not the initial state and no transition " \
       "enters it"
# target, whether its build succeeds, the line its log must hold (the
# description's path before it).
CHECKED = [
    ("warned", True, "warned.fsm:6:3: " + LOST),
    ("warned_werror", False,
     "warned.fsm:6:3: " + LOST.replace("warning:", "error:")),
    ("broken", False, "broken.fsm:5:7: error: event 'return' is a C++ keyword"),
    ("shadowing", False,
     "time.fsm:3:9: error: machine name 'Time' makes the generated header "
     "'time.h', which hides the system header <time.h> from every file "
     "built with the output folder as an include folder"),
]
# A target that shares a source file with one whose description is broken.
SHARING = ("shares_warned", "warned.fsm:6:3: " + LOST, "broken.fsm")
REFUSED = ("refused", False,
           "refused.fsm:5: error: Line 5: 'Nowhere' not defined")
# A target whose context class lacks an action, the line of its
# description that names it, and the action.
MISSING = ("missing", "missing.fsm", 9, "Beep")
# A target whose context class lacks three actions, and the description
# that names them.
COLUMNS = ("columns", "columns.fsm", ["Ring", "Chime", "Knock"])
COMPILERS = [c for c in ("g++", "clang++") if shutil.which(c)]
# What the machine of runs.fsm prints: Switch enters On (its entry action,
# then the transition's), Tick stays (its action, then On's exit action),
# Switch leaves On.
RUNS = "lit\nhello\nhum\nunlit\nunlit\n"


class Project:
    def __init__(self, cmake, source, build, generator, options):
        self.cmake = cmake
        self.source = source
        self.build_dir = build
        must(run([cmake, "-S", source, "-B", build, "-G", generator,
                  *options]), f"configuring {build}")

    def expect(self, target, succeeds, line):
        built = run([self.cmake, "--build", self.build_dir, "--target",
                     target])
        log = built.stdout + built.stderr
        shown = os.path.join(self.source, line)
        lines = log.splitlines()
        if (built.returncode == 0) != succeeds or shown not in lines:
            sys.exit(f"building {target}: status {built.returncode}, "
                     f"expected {'success' if succeeds else 'failure'} and "
                     f"the line\n{shown}\nin the log:\n{log}")
        quiet(target, log)
        # The form is the whole line: nothing but the one finding.
        if sum(line.endswith(shown.split(": ", 1)[1]) for line in lines) != 1:
            sys.exit(f"building {target}: the finding shown more than "
                     f"once:\n{log}")
        return log

    def expect_error_at(self, target, description, line, action):
        """The build fails, its first error the compiler's at the line."""
        built = run([self.cmake, "--build", self.build_dir, "--target",
                     target])
        log = built.stdout + built.stderr
        at = f"{os.path.join(self.source, description)}:{line}:"
        first = next((l for l in log.splitlines() if " error: " in l), "")
        if (built.returncode == 0 or not first.startswith(at)
                or action not in first):
            sys.exit(f"building {target}: status {built.returncode}, "
                     f"expected a failure with its first error at {at} "
                     f"naming {action}, in the log:\n{log}")
        quiet(target, log)

    def expect_columns(self, compiler, target, description, actions):
        """The build fails with an error at each action's line and column."""
        built = run([self.cmake, "--build", self.build_dir, "--target",
                     target])
        log = built.stdout + built.stderr
        path = os.path.join(self.source, description)
        errors = [l for l in log.splitlines() if " error: " in l]
        for action in actions:
            line, column = place_of(path, action, compiler)
            at = f"{path}:{line}:{column}: error: "
            if not any(l.startswith(at) and action in l for l in errors):
                sys.exit(f"{compiler}: no error at {at}naming {action} in "
                         f"the log:\n{log}")
        if built.returncode == 0:
            sys.exit(f"{compiler}: building {target} succeeded:\n{log}")
        quiet(target, log)

    def expect_runs(self, fsmgen, directed):
        """runs builds and prints RUNS; fsmgen's files are its own, and
        the compiled copy is fsmgen's .cpp with directives or without."""
        must(run([self.cmake, "--build", self.build_dir, "--target",
                  "runs"]), f"building runs in {self.build_dir}")
        printed = must(run([os.path.join(self.build_dir, "runs")]),
                       "running runs").stdout
        if printed != RUNS:
            sys.exit(f"runs printed {printed!r}, not {RUNS!r}")
        output = os.path.join(self.build_dir, "runs_fsmgen")
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(self.source, "runs.fsm")) as description:
                must(run([fsmgen], stdin=description, cwd=folder), "fsmgen")
            for name in sorted(os.listdir(folder)):
                if read(os.path.join(output, name)) != \
                        read(os.path.join(folder, name)):
                    sys.exit(f"{output}/{name} is not what fsmgen writes")
            generated = read(os.path.join(folder, "runs.cpp"))
        copy = read(os.path.join(output, ".fsmgen", "runs.cpp"))
        lines = f'"{os.path.join(self.source, "runs.fsm")}"'
        if (undirected(copy) != undirected(generated)
                or (copy == generated) == directed
                or (lines in copy) != directed):
            sys.exit(f"the compiled copy, {'with' if directed else 'without'}"
                     f" directives expected:\n{copy}")


def quiet(target, log):
    """A build log without CMake's own error and call stack."""
    if "CMake Error" in log or "Call Stack" in log:
        sys.exit(f"building {target}: CMake's error in the log:\n{log}")


def place_of(path, name, compiler):
    """The line and column of the name in the description as the compiler
    counts the column: clang++ in bytes, g++ in columns (a tab to the next
    multiple of 8, a character one)."""
    with open(path, "rb") as f:
        for number, text in enumerate(f.read().split(b"\n"), 1):
            found = re.search(rb"(?<=\s)" + name.encode() + rb"\b", text)
            if not found:
                continue
            before = text[:found.start()]
            if compiler.startswith("clang"):
                return number, len(before) + 1
            column = 0
            for c in before.decode():
                column = column + 8 - column % 8 if c == "\t" else column + 1
            return number, column + 1
    sys.exit(f"{name} is not in {path}")


def read(path):
    with open(path) as f:
        return f.read()


def main():
    cmake, fsmgen_build, compiler, generator = sys.argv[1:5]
    with tempfile.TemporaryDirectory() as scratch:
        prefix = install_into(cmake, fsmgen_build, scratch)
        source = os.path.join(scratch, "build_log")
        shutil.copytree(os.path.join(HERE, "build_log"), source)
        common = [f"-DCMAKE_CXX_COMPILER={compiler}",
                  "-DCMAKE_CONFIGURATION_TYPES=Debug"]
        checked = Project(cmake, source, os.path.join(scratch, "checked"),
                          generator, [f"-DCMAKE_PREFIX_PATH={prefix}",
                                      *common])
        for target, succeeds, line in CHECKED:
            checked.expect(target, succeeds, line)
        checked.expect_error_at(*MISSING)
        for compiler in COMPILERS:
            by = Project(cmake, source, os.path.join(scratch, compiler),
                         generator, [f"-DCMAKE_PREFIX_PATH={prefix}",
                                     f"-DCMAKE_CXX_COMPILER={compiler}",
                                     "-DCMAKE_CONFIGURATION_TYPES=Debug"])
            by.expect_columns(compiler, *COLUMNS)
        fsmgen = os.path.join(prefix, "bin", "fsmgen")
        checked.expect_runs(fsmgen, True)
        target, line, other = SHARING
        log = checked.expect(target, True, line)
        if other in log:
            sys.exit(f"building {target} ran the generation of {other}:\n"
                     f"{log}")
        alone = Project(cmake, source, os.path.join(scratch, "alone"),
                        generator, ["-DWITHOUT_CHECKER=ON",
                                    f"-DFSMGEN_PREFIX={prefix}", *common])
        alone.expect(*REFUSED)
        alone.expect_runs(fsmgen, False)


if __name__ == "__main__":
    main()
