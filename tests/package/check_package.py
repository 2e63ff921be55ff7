#!/usr/bin/env python3
"""Installs fsmgen from a build tree into a scratch prefix and uses it from a
project of its own (the folder project/ beside this file) with one CMake
generator: man -l on the installed pages, find_package, fsmgen_generate on
two descriptions, build, run; then edits the descriptions and checks what
the build runs again (fsmgen only when a description changes, no configure
step, no compiler for bytes that stay the same, and the one build after an
edit that changes the header compiles the file that includes it, so the
program does what the new description says), that the generated header
raises no warning in the project's own file, that a refused description
fails the build with fsmgen's message and leaves no generated file, that a
new machine name removes the files of the old one, and that
fsmgen_add_pictures draws the machines. Last, builds examples/standalone
against the same prefix.

  check_package.py <cmake> <fsmgen build folder> <C++ compiler> <generator>
"""
import os
import shutil
import sys
import tempfile

from commands import must, run
from standalone import build_standalone

HERE = os.path.dirname(os.path.abspath(__file__))
INSTALLED = [
    "bin/fsmgen", "bin/fsmgen-dot", "bin/fsmgen-sim", "bin/fsmgen-check",
    "bin/fsmgen-fmt", "bin/fsmgen-lsp", "bin/fsmgen-trace", "bin/fsmgen-cov",
    "bin/fsmgen-test",
    "libexec/fsmgen/fsmgen-line-directives",
    "share/man/man1/fsmgen.1.gz", "share/man/man1/fsmgen-dot.1.gz",
    "share/man/man1/fsmgen-sim.1.gz", "share/man/man1/fsmgen-check.1.gz",
    "share/man/man1/fsmgen-fmt.1.gz", "share/man/man1/fsmgen-lsp.1.gz",
    "share/man/man1/fsmgen-trace.1.gz", "share/man/man1/fsmgen-cov.1.gz",
    "share/man/man1/fsmgen-test.1.gz",
    "lib/cmake/fsmgen/fsmgenTests.cmake",
    "lib/cmake/fsmgen/fsmgenTestSuite.cmake",
    "share/doc/fsmgen/copyright", "share/doc/fsmgen/changelog.gz",
    "lib/cmake/fsmgen/fsmgenConfig.cmake",
    "lib/cmake/fsmgen/fsmgenFormatCheck.cmake",
    "lib/cmake/fsmgen/fsmgenConfigVersion.cmake",
    "share/vim/vimfiles/syntax/fsm.vim",
    "share/vim/vimfiles/ftdetect/fsm.vim",
    "share/fsmgen/textmate/fsm.tmLanguage.json",
]
GENERATING = "fsmgen: generating the machine of lamp.fsm"
CONFIGURING = "-- Configuring"
# What the generated header raised in a user's file before it came from a
# SYSTEM folder.
STRICT = {
    "g++": "-Wsuggest-override -Wnon-virtual-dtor -Wextra-semi -Werror",
    "clang++": "-Weverything -Wno-c++98-compat -Wno-c++98-compat-pedantic "
               "-Wno-padded -Werror",
}
FIRST_RUN = "on\noff\non\nLit\nflash\nstop\nSteady\n"
# Edits of lamp.fsm that change the header's virtual functions, each with
# what the program then prints. The new event Dim comes before Switch in
# the state class and takes the place in the virtual table that a main.cpp
# compiled against the old header calls for Switch(); taking Dim away again
# leaves that main.cpp calling past the table's end.
EDITED_RUN = FIRST_RUN.replace("off", "blink\noff", 1)
HEADER_EDITS = [
    ("Dark { Switch Lit TurnOn }",
     "Dark { Switch Lit { TurnOn TurnOn } Dim * Blink }",
     EDITED_RUN.replace("on\n", "on\non\n")),
    ("Dark { Switch Lit { TurnOn TurnOn } Dim * Blink }",
     "Dark { Switch Lit TurnOn }", EDITED_RUN),
]


def install(cmake, fsmgen_build, prefix):
    must(run([cmake, "--install", fsmgen_build, "--prefix", prefix]),
         "install")
    missing = [p for p in INSTALLED
               if not os.path.isfile(os.path.join(prefix, p))]
    if missing:
        sys.exit(f"not installed: {missing}")
    for page in ("fsmgen.1.gz", "fsmgen-dot.1.gz", "fsmgen-sim.1.gz",
                 "fsmgen-check.1.gz", "fsmgen-fmt.1.gz", "fsmgen-lsp.1.gz",
                 "fsmgen-trace.1.gz", "fsmgen-cov.1.gz",
                 "fsmgen-test.1.gz"):
        shown = run(["man", "-l", os.path.join(prefix, "share/man/man1",
                                               page)],
                    env=dict(os.environ, MANPAGER="cat", MANWIDTH="80"))
        if (shown.returncode != 0 or shown.stderr
                or "SYNOPSIS" not in shown.stdout):
            sys.exit(f"man -l {page}: {shown.returncode}\n{shown.stderr}")


class Project:
    """The project/ folder copied into scratch, configured and built."""

    def __init__(self, cmake, scratch, prefix, compiler, generator):
        self.cmake = cmake
        self.source = os.path.join(scratch, "project")
        shutil.copytree(os.path.join(HERE, "project"), self.source)
        self.build_dir = os.path.join(scratch, "build")
        self.output = os.path.join(self.build_dir, "lamp_fsmgen")
        self.multi = "Multi-Config" in generator
        strict = STRICT["clang++" if "clang" in compiler else "g++"]
        must(run([cmake, "-S", self.source, "-B", self.build_dir,
                  "-G", generator, f"-DCMAKE_PREFIX_PATH={prefix}",
                  f"-DCMAKE_CXX_COMPILER={compiler}",
                  f"-DSTRICT_FLAGS={strict}"]), "configure")
        self.program = os.path.join(self.build_dir,
                                    "Debug" if self.multi else "", "lamp")

    def configure(self, *options):
        must(run([self.cmake, self.build_dir, *options]), "configure again")

    def build(self, *target):
        command = [self.cmake, "--build", self.build_dir]
        if self.multi:
            command += ["--config", "Debug"]
        if target:
            command += ["--target", *target]
        return run(command)

    def edit(self, name, old, new):
        path = os.path.join(self.source, name)
        with open(path) as f:
            text = f.read()
        if old not in text:
            sys.exit(f"{name} holds no {old!r}")
        with open(path, "w") as f:
            f.write(text.replace(old, new))

    def expect_run(self, output, what):
        got = must(run([self.program]), what).stdout
        if got != output:
            sys.exit(f"{what}: printed {got!r}, expected {output!r}")

    def generated(self, *names):
        return [n for n in names if os.path.exists(os.path.join(self.output,
                                                                n))]


def expect_steps(result, what, ran=(), skipped=()):
    """Fails unless the build's output names every step of ran and none of
    skipped."""
    shown = result.stdout + result.stderr
    wrong = [s for s in ran if s not in shown]
    wrong += [f"not {s}" for s in skipped if s in shown]
    if wrong:
        sys.exit(f"{what}: expected {wrong}:\n{shown}")


def check_rebuilds(project):
    first = must(project.build(), "first build")
    expect_steps(first, "first build", ran=[GENERATING])
    project.expect_run(FIRST_RUN, "first run")

    again = must(project.build(), "build without change")
    expect_steps(again, "build without change",
                 skipped=["fsmgen:", "Building CXX", CONFIGURING])

    # A no-op edit: fsmgen runs, the same bytes compile nothing.
    project.edit("lamp.fsm", "{\n", "{ // unchanged\n")
    touched = must(project.build(), "build after a no-op edit")
    expect_steps(touched, "build after a no-op edit", ran=[GENERATING],
                 skipped=["Building CXX", "Linking", CONFIGURING,
                          "beacon.fsm"])

    # A new action changes the .cpp only: main.cpp, which includes the
    # header, is not compiled again.
    project.edit("lamp.fsm", "Switch Dark TurnOff",
                 "Switch Dark { Blink TurnOff }")
    edited = must(project.build(), "build after an edit")
    expect_steps(edited, "build after an edit",
                 ran=[GENERATING, "lamp.cpp.o"],
                 skipped=["main.cpp.o", CONFIGURING])
    project.expect_run(EDITED_RUN, "run after an edit")


def check_header_edits(project):
    """An edit that changes the header compiles, in the one build that
    follows it, every file that includes the header: a file compiled
    against the old header would call the state's event functions by
    their old places in the virtual table."""
    for old, new, output in HEADER_EDITS:
        project.edit("lamp.fsm", old, new)
        edited = must(project.build(), f"build after the edit to {new!r}")
        project.expect_run(output, f"run after the edit to {new!r}")
        expect_steps(edited, f"build after the edit to {new!r}",
                     ran=[GENERATING, "lamp.cpp.o", "main.cpp.o"],
                     skipped=[CONFIGURING])


def check_refusal(project):
    project.edit("lamp.fsm", "Switch Dark { Blink TurnOff }", "Switch Dark }")
    for attempt in ("first", "second"):
        refused = project.build()
        shown = refused.stdout + refused.stderr
        # The checker's report of fsmgen's refusal, linked to the line.
        if (refused.returncode == 0 or "Line 7:parse error" not in shown
                or "lamp.fsm:7:" not in shown):
            sys.exit(f"{attempt} build of a refused description: "
                     f"status {refused.returncode}\n{shown}")
        left = project.generated("lamp.h", "lamp.cpp", ".fsmgen/lamp.cpp")
        if left:
            sys.exit(f"a refused description left {left}")
    project.edit("lamp.fsm", "Switch Dark }", "Switch Dark TurnOff")
    must(project.build(), "build after the repair")
    project.expect_run(FIRST_RUN, "run after the repair")


def check_new_machine_name(project):
    # The old header is gone at once: main.cpp cannot compile against it.
    project.edit("lamp.fsm", "FSMName Lamp", "FSMName Light")
    stale = project.build()
    if stale.returncode == 0 or "lamp.h" not in stale.stdout + stale.stderr:
        sys.exit(f"a build against the old machine name did not fail on "
                 f"lamp.h:\n{stale.stdout}\n{stale.stderr}")
    if project.generated("lamp.h", "lamp.cpp") != []:
        sys.exit("the files of the old machine name remain")
    project.edit("main.cpp", '"lamp.h"', '"light.h"')
    project.edit("main.cpp", "Lamp lamp", "Light lamp")
    renamed = must(project.build(), "build after renaming the machine")
    expect_steps(renamed, "build after renaming the machine",
                 skipped=[CONFIGURING])
    if project.generated("light.h", "light.cpp") != ["light.h", "light.cpp"]:
        sys.exit("the renamed machine's files are missing")
    project.expect_run(FIRST_RUN, "run after renaming the machine")


def check_pictures(project, prefix):
    must(project.build("pictures"), "building the pictures")
    folder = os.path.join(project.build_dir, "pictures")
    # Each picture holds a state of its own machine.
    for name, mark, state in (("lamp.svg", "<svg", "Lit"),
                              ("beacon.svg", "<svg", "Flashing"),
                              ("lamp.html", "<html", "Lit"),
                              ("beacon.html", "<html", "Flashing")):
        with open(os.path.join(folder, name)) as f:
            text = f.read()
        if mark not in text or state not in text:
            sys.exit(f"{name} is not a drawing of its machine")
    dot = os.path.join(prefix, "bin", "fsmgen-dot")
    with open(os.path.join(project.source, "lamp.fsm")) as f:
        mermaid = run([dot, "--format=mermaid"], stdin=f)
    if mermaid.returncode != 0:
        print("note: MERMAID not checked: this fsmgen-dot has no "
              f"--format=mermaid ({mermaid.stderr.strip()})")
        return
    must(project.build("mermaid"), "building the Mermaid file")
    with open(os.path.join(project.build_dir, "mermaid", "lamp.mmd")) as f:
        if f.read() != mermaid.stdout:
            sys.exit("lamp.mmd differs from fsmgen-dot --format=mermaid")


def check_drawing_options(project, prefix):
    """RANKDIR and NO_ACTIONS reach fsmgen-dot, and a new RANKDIR draws the
    pictures again."""
    fsmgen_dot = os.path.join(prefix, "bin", "fsmgen-dot")
    folder = os.path.join(project.build_dir, "outline")
    description = os.path.join(project.source, "lamp.fsm")
    for rankdir in ("LR", "TB"):
        project.configure(f"-DOUTLINE_RANKDIR={rankdir}")
        must(project.build("outline"), f"building the {rankdir} outline")
        options = [f"--rankdir={rankdir}", "--no-actions"]
        with open(description) as f:
            mermaid = must(run([fsmgen_dot, "--format=mermaid", *options],
                               stdin=f), "fsmgen-dot --format=mermaid").stdout
        with open(description) as f:
            graph = must(run([fsmgen_dot, *options], stdin=f),
                         "fsmgen-dot").stdout
        svg = must(run(["dot", "-Tsvg"], input=graph), "dot -Tsvg").stdout
        for name, expected in (("lamp.mmd", mermaid), ("lamp.svg", svg)):
            with open(os.path.join(folder, name)) as f:
                if f.read() != expected:
                    sys.exit(f"outline/{name} with RANKDIR {rankdir} differs "
                             f"from fsmgen-dot {' '.join(options)}")
    if "TurnOn" in svg or "TB" not in graph:
        sys.exit(f"fsmgen-dot drew actions or no direction:\n{graph}")


def main():
    cmake, fsmgen_build, compiler, generator = sys.argv[1:5]
    with tempfile.TemporaryDirectory() as scratch:
        prefix = os.path.join(scratch, "prefix")
        install(cmake, fsmgen_build, prefix)
        project = Project(cmake, scratch, prefix, compiler, generator)
        check_rebuilds(project)
        check_header_edits(project)
        check_refusal(project)
        check_new_machine_name(project)
        check_pictures(project, prefix)
        check_drawing_options(project, prefix)
        build_standalone(cmake, prefix, compiler, scratch, generator)


if __name__ == "__main__":
    main()
