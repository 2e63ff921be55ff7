#!/usr/bin/env python3
"""fsmgen-line-directives on a machine with entry, exit and transition
actions, a superstate and a transition that stays: the copy holds the
directives of lights.expected at their lines and each call with its action's
name at the name's column; compiled against a context class that lacks one
action, each compiler reports the description's line and column that name
it, the same from a pipe; an action too near its line's start for the "s." before it, or
past column 1024, keeps the call where fsmgen writes it; a generated file
that is not what fsmgen writes for the description is copied unchanged; file names are escaped in the directives
as a string literal wants them.

  line_directives_test.py <fsmgen> <fsmgen-line-directives>

A compiler that is not installed is passed over, and the line tables where
objdump is not.
"""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DESCRIPTION = os.path.join(HERE, "lights.fsm")
GENERATED = "trafficLight.cpp"
ACTIONS = ["Alarm", "Log", "LampRed", "Unlamp", "LampGreen", "Count", "Flash",
           "Blink"]
# An action the context class lacks, and the line and column of lights.fsm
# that name it: a transition's, an entry, an exit action, the second line of
# an action list, a superstate's transition.
MISSING = [("Blink", 24, 12), ("LampGreen", 20, 5), ("Unlamp", 14, 5),
           ("Flash", 23, 16), ("Alarm", 10, 18)]
# Edits of the generated file after which it is not what fsmgen writes for
# lights.fsm: the copy is then the file as it stands.
NOT_GENERATED = [
    ("a call changed", lambda t: t.replace("s.Count();", "s.Count(1);", 1)),
    ("a line added", lambda t: t + "int added;\n"),
    ("the last line gone", lambda t: t[:t.rindex("}")]),
    ("no newline at the end", lambda t: t[:-1]),
    ("a function gone", lambda t: t.replace(
        "void TrafficLightGreenState::Tick(TrafficLight& s) {\n"
        "  s.Blink();\n}\n", "", 1)),
    ("an event gone",
     lambda t: t.replace("void TrafficLightState::Go( TrafficLight& ) {}\n",
                         "", 1)),
    ("empty", lambda t: ""),
    ("a line longer than a read", lambda t: t + "//" + "x" * 300000 + "\n"),
]
COMPILERS = [c for c in ("g++", "clang++") if shutil.which(c)]
# The line tables of objects, from the binutils the compilers use.
OBJDUMP = shutil.which("objdump")
FLAGS = ["-Wall", "-Wextra", "-Werror", "-Wno-unused-variable",
         "-Wno-unused-parameter"]

failures = []


def fail(what):
    failures.append(what)


def directed(program, description, generated, copy, cwd=None):
    run = subprocess.run([program, description, generated, copy],
                         capture_output=True, cwd=cwd)
    if run.returncode != 0 or run.stderr:
        fail(f"{description}: status {run.returncode}, {run.stderr!r}")
    return run.stdout.decode()


def write(path, text):
    with open(path, "w") as f:
        f.write(text)


def read(path):
    with open(path) as f:
        return f.read()


def undirected(text):
    """The lines of a text without directives and without the blanks that
    begin them."""
    return [line.lstrip(" ") for line in text.splitlines(True)
            if not line.startswith("#line ")]


def context_header(folder, missing):
    members = "\n".join(f"  void {a}() {{}}" for a in ACTIONS if a != missing)
    write(os.path.join(folder, "crossing.h"),
          f"class Crossing {{\n public:\n{members}\n}};\n")


def compile_copy(compiler, folder, copy):
    return subprocess.run([compiler, "-std=c++17", *FLAGS, "-I", folder, "-c",
                           copy, "-o", os.path.join(folder, "copy.o")],
                          capture_output=True, text=True)


def check_golden(program, folder):
    copy = os.path.join(folder, "copy.cpp")
    text = directed(program, DESCRIPTION, os.path.join(folder, GENERATED),
                    copy)
    expected = read(os.path.join(HERE, "lights.expected")).replace(
        "@DESCRIPTION@", DESCRIPTION).replace("@COPY@", copy)
    if text != expected:
        fail(f"the copy of lights.fsm's .cpp:\n{text}\nnot\n{expected}")
    if undirected(text) != undirected(read(os.path.join(folder, GENERATED))):
        fail("the copy is not the generated file with directives and "
             "indentation alone")
    # A generated file that can be read only once, from a pipe.
    with open(os.path.join(folder, GENERATED), "rb") as generated:
        piped = subprocess.run([program, DESCRIPTION, "/dev/stdin", copy],
                               input=generated.read(),
                               capture_output=True)
    if piped.returncode != 0 or piped.stdout.decode() != text:
        fail(f"the copy from a pipe: status {piped.returncode}, "
             f"{piped.stderr!r}")
    write(copy, text)
    for compiler in COMPILERS:
        context_header(folder, None)
        built = compile_copy(compiler, folder, copy)
        if built.returncode != 0:
            fail(f"{compiler} on the copy:\n{built.stderr}")
        check_line_table(compiler, folder, copy, text)
        for action, line, column in MISSING:
            context_header(folder, action)
            built = compile_copy(compiler, folder, copy)
            first = next((l for l in built.stderr.splitlines()
                          if ": error: " in l), "")
            at = f"{DESCRIPTION}:{line}:{column}:"
            if (built.returncode == 0 or not first.startswith(at)
                    or action not in first):
                fail(f"{compiler} without {action}: expected an error at "
                     f"{at}, got\n{built.stderr}")


def check_line_table(compiler, folder, copy, text):
    """What a debugger steps through: the line table of the copy compiled
    with -g names the description at exactly the lines its directives
    give, and the copy at the real lines of its other functions (the
    events' defaults and the constructor)."""
    if not OBJDUMP:
        return
    # The description's line of each line in the stretches, as the
    # directives number them.
    described, at, line_number = set(), None, 0
    for line in text.splitlines():
        if line.startswith("#line "):
            fields = line.split(" ", 2)
            line_number = int(fields[1])
            if len(fields) > 2:
                at = "copy" if fields[2].endswith('.cpp"') else "description"
            continue
        if at == "description":
            described.add(line_number)
        line_number += 1
    own = set()
    for number, line in enumerate(text.splitlines(), 1):
        if line.startswith(("void TrafficLightState::",
                            "TrafficLight::TrafficLight()")):
            own.add(number)
    own.add(max(own) + 1)  # the constructor's closing brace
    debug = os.path.join(folder, "debug.o")
    subprocess.run([compiler, "-std=c++17", "-g", "-O0", "-I", folder, "-c",
                    copy, "-o", debug], check=True)
    table = subprocess.run([OBJDUMP, "--dwarf=decodedline", debug],
                           capture_output=True, text=True, check=True).stdout
    lines = {"lights.fsm": set(), os.path.basename(copy): set()}
    for row in table.splitlines():
        fields = row.split()
        name = os.path.basename(fields[0]) if fields else ""
        if len(fields) > 1 and name in lines and fields[1].isdigit():
            lines[name].add(int(fields[1]))
    if lines != {"lights.fsm": described, os.path.basename(copy): own}:
        fail(f"{compiler} -g: the line table names {lines}, not the "
             f"description's lines {described} and the copy's {own}")


# Actions at the edges of the columns a call can be moved to, each with
# the call's line in the copy: the first two columns leave no room for
# "s.", the third none for a blank; past column 1024 the call stays.
EDGES = [("First", "  s.First();"), ("Second", "  s.Second();"),
         ("Third", "s.Third();"), ("Widest", " " * 1021 + "s.Widest();"),
         ("Beyond", "  s.Beyond();")]
EDGE_DESCRIPTION = ("FSMName Edge\n{\n  A { Go B {\nFirst\n Second\n"
                    "  Third\n" + " " * 1023 + "Widest\n" + " " * 1024 +
                    "Beyond\n} }\n  B *\n}\n")


def check_edges(fsmgen, program, folder):
    description = os.path.join(folder, "edge.fsm")
    write(description, EDGE_DESCRIPTION)
    with open(description) as source:
        subprocess.run([fsmgen], stdin=source, cwd=folder, check=True)
    text = directed(program, description, os.path.join(folder, "edge.cpp"),
                    "copy.cpp")
    lines = text.splitlines()
    for action, call in EDGES:
        if call not in lines:
            fail(f"{action}: no line {call.strip()!r} at column "
                 f"{call.index('s.') + 1} in\n{text}")


def check_not_generated(program, folder):
    generated = read(os.path.join(folder, GENERATED))
    for what, edit in NOT_GENERATED:
        edited = os.path.join(folder, "edited.cpp")
        write(edited, edit(generated))
        text = directed(program, DESCRIPTION, edited, "copy.cpp")
        if text != edit(generated):
            fail(f"{what}: the copy is not the file as it stands:\n{text}")
    # The .cpp of another description, a description fsmgen refuses and
    # one that is not there.
    refused = os.path.join(folder, "refused.fsm")
    write(refused, read(DESCRIPTION).replace("Repair Red", "Repair Nowhere"))
    pump = os.path.join(HERE, "..", "..", "examples", "pump", "pump.fsm")
    for description in (pump, refused, os.path.join(folder, "none.fsm")):
        text = directed(program, description, os.path.join(folder, GENERATED),
                        "copy.cpp")
        if text != generated:
            fail(f"{description}: the copy is not the file as it stands")


def check_names(program, folder):
    # A folder whose name a string literal must escape, the description
    # named relative to the program's folder.
    odd = os.path.join(folder, 'a"b\\c')
    os.mkdir(odd)
    shutil.copy(DESCRIPTION, odd)
    copy = os.path.join(odd, 'copy "1".cpp')
    text = directed(program, os.path.join('a"b\\c', "lights.fsm"),
                    os.path.join(folder, GENERATED), copy, cwd=folder)
    escaped = os.path.join(folder, 'a\\"b\\\\c')
    for directive in (f'#line 28 "{escaped}/lights.fsm"\n',
                      f'#line 24 "{escaped}/copy \\"1\\".cpp"\n'):
        if directive not in text:
            fail(f"no directive {directive!r} in\n{text}")
    write(copy, text)
    for compiler in COMPILERS:
        context_header(folder, "Blink")
        built = compile_copy(compiler, folder, copy)
        if f"{odd}/lights.fsm:24:" not in built.stderr:
            fail(f"{compiler}: no error at {odd}/lights.fsm:24 in\n"
                 f"{built.stderr}")
    # A name no directive can hold: the file as it stands.
    lined = os.path.join(folder, "line\nend")
    os.mkdir(lined)
    shutil.copy(DESCRIPTION, lined)
    generated = read(os.path.join(folder, GENERATED))
    for description, copy in ((DESCRIPTION, "copy\n.cpp"),
                              (os.path.join(lined, "lights.fsm"), "copy.cpp")):
        text = directed(program, description, os.path.join(folder, GENERATED),
                        copy)
        if text != generated:
            fail(f"{description!r}, {copy!r}: the copy is not the file as it "
                 f"stands")


def main():
    fsmgen, program = (os.path.abspath(p) for p in sys.argv[1:3])
    with tempfile.TemporaryDirectory() as folder:
        with open(DESCRIPTION, "rb") as source:
            subprocess.run([fsmgen], stdin=source, cwd=folder, check=True)
        check_golden(program, folder)
        check_edges(fsmgen, program, folder)
        check_not_generated(program, folder)
        check_names(program, folder)
    if not COMPILERS:
        print("no C++ compiler: the compiled copies were not checked")
    if failures:
        sys.exit("\n\n".join(failures))


if __name__ == "__main__":
    main()
