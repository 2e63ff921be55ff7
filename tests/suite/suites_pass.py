#!/usr/bin/env python3
"""The suites fsmgen-test writes are right and strong.

    suites_pass.py --fsmgen F --fsmgen-test T --fsmgen-sim S
                   --machine-js sim/page/machine.js --examples DIR
                   --count N --seed S [--compilers g++,clang++]
                   [--doctest-share K] [--jobs J] --work DIR

The suites of every example and of N descriptions of check/compilers-agree's
generator (adversarial.py, with no odd names; machine and context renamed
so that many machines share one program) are compiled with each compiler,
many machines to one translation unit, against fsmgen's generated code and
the stand-in headers, and must pass, every row run. Every K-th machine's
doctest suite too. Then the mutation test: in each machine's generated .cpp
a planted fault of each kind that applies there (two action calls
swapped, one call dropped, the exit action dropped, the SetState target
changed, an override removed so that the superstate's transition runs, an
entry action run on a stay), each in a function some plain state runs,
switched on at run time by FSMGEN_MUTANT; each must fail the machine's
suite. The score is printed and must be 100%. Last, the simulator's
createMachine (node) must agree with every row and tour step.
"""
import argparse
import concurrent.futures
import json
import os
import random
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "check"))
import adversarial  # noqa: E402

STRICT = ["-Wall", "-Wextra", "-Werror"]
# The two warnings the fixed templates of the generated .cpp force.
MACHINE_FLAGS = STRICT + ["-Wno-unused-variable", "-Wno-unused-parameter"]
BATCH = 35  # machines per program


def run(argv, **kw):
    return subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          **kw)


class Machine:
    def __init__(self, name, text, folder):
        self.name, self.text, self.folder = name, text, folder


def generated_descriptions(count, seed, tool, work):
    """count descriptions fsmgen-test accepts, renamed M<i> with context
    C<i>."""
    rng = random.Random(seed)
    found = []
    while len(found) < count:
        text = adversarial.Description(rng, odds=0)[0]
        i = len(found)
        lines = []
        for line in text.split("\n"):
            if line.startswith("FSMName "):
                line = "FSMName M%d" % i
            elif line.startswith("Context "):
                line = "Context C%d" % i
            lines.append(line)
        text = "\n".join(lines)
        if "FSMName " not in text or "Context " not in text:
            continue
        data = text.encode("utf-8", "surrogateescape")
        if run([tool, "-o", os.path.join(work, "probe")], input=data).returncode:
            continue
        found.append(("M%d" % i, data))
    return found


def prepare(machine, fsmgen, tool):
    """fsmgen's files, the stand-ins and both suites in the machine's
    folder."""
    os.makedirs(machine.folder, exist_ok=True)
    for argv, folder in ((["-o", machine.folder], None),
                         (["--framework=doctest", "-o",
                           os.path.join(machine.folder, "doctest")], None)):
        result = run([tool] + argv, input=machine.text)
        if result.returncode:
            return "%s: fsmgen-test failed: %s" % (machine.name, result.stderr)
    # Beside the machine's header, which it includes.
    os.replace(os.path.join(machine.folder, "doctest", machine.name + "_test.cpp"),
               suite_file(machine, True))
    result = run([fsmgen], input=machine.text, cwd=machine.folder)
    if result.returncode:
        return "%s: fsmgen failed: %s" % (machine.name, result.stdout)
    return None


def suite_file(machine, doctest=False):
    return os.path.join(machine.folder, machine.name +
                        ("_doctest.cpp" if doctest else "_test.cpp"))


def machine_cpp(machine):
    stem = machine.name[:1].lower() + machine.name[1:]
    return os.path.join(machine.folder, stem + ".cpp")


def machine_unit(machines, mutated):
    """One translation unit of many machines' .cpp files (or their mutants),
    each version string renamed so that they do not clash."""
    text = "extern int fsmgen_mutant;\n" if mutated else ""
    for i, m in enumerate(machines):
        context = os.path.join(m.folder, "fsmgen_test_context.h")
        if os.path.exists(context):
            text += '#include "%s"\n' % context
        path = machine_cpp(m) + (".mutant.cpp" if mutated else "")
        text += '#define _versID versID_%d\n#include "%s"\n#undef _versID\n' % (
            i, path)
    return text


def suites_unit(machines, doctest):
    text = "#define FSMGEN_SUITE_NO_MAIN\n" if doctest else ""
    return text + "".join('#include "%s"\n' % suite_file(m, doctest)
                          for m in machines)


DOCTEST_MAIN = "#define DOCTEST_CONFIG_IMPLEMENT_WITH_MAIN\n" \
    "#include <doctest/doctest.h>\n"
MUTANT_SWITCH = "#include <cstdlib>\n" \
    "int fsmgen_mutant = std::getenv(\"FSMGEN_MUTANT\") ?\n" \
    "    std::atoi(std::getenv(\"FSMGEN_MUTANT\")) : -1;\n"


def compile_unit(compiler, standard, source, text, flags):
    """Compiles text, written to source, into source's object; raises with
    the compiler's messages."""
    os.makedirs(os.path.dirname(source), exist_ok=True)
    with open(source, "w") as f:
        f.write(text)
    obj = source[:-4] + ".o"
    result = run([compiler, "-std=" + standard, "-c", source, "-o", obj] +
                 flags)
    if result.returncode:
        raise RuntimeError("%s %s:\n%s" % (compiler, source,
                                            result.stderr.decode()[:4000]))
    return obj


def link(compiler, program, objects, libraries):
    result = run([compiler, "-o", program] + objects + libraries)
    if result.returncode:
        raise RuntimeError("linking %s: %s" % (program, result.stderr.decode()))
    return program


GTEST_LIBS = ["-lgtest_main", "-lgtest", "-pthread"]


def rows_of(machine):
    with open(suite_file(machine)) as f:
        return f.read().count('\n    {"')


# The generated code, read back: the classes with their bases and event
# functions (the header), and each function's body (the .cpp).
CLASS = re.compile(r"^class (\w+) : public (\w+) \{$", re.M)
DECLARED = re.compile(r"^  virtual void (\w+)\(\w+&\);$", re.M)
FUNCTION = re.compile(r"^void (\w+)::(\w+)\(\w+& s\) \{\n((?:  .*\n)*)\}\n",
                      re.M)
SWITCH = re.compile(r"^  s\.SetState\(\w+::(\w+)State\);$")


def read_classes(header):
    """{class: (base, set of its event functions, plain)}."""
    classes = {}
    for block in header.split("\n};\n"):
        head = CLASS.search(block)
        if head:
            classes[head.group(1)] = (head.group(2), set(DECLARED.findall(block)),
                                      "StateName() const\n" in block)
    return classes


def mutation_sites(machine, model, rng, first_id):
    """The mutant .cpp text with one planted fault of each kind that
    applies, each behind `if (fsmgen_mutant == id)`; the ids planted."""
    stem = machine_cpp(machine)[:-4]
    with open(stem + ".h") as f:
        classes = read_classes(f.read())
    with open(stem + ".cpp") as f:
        cpp = f.read()
    bodies = {(m.group(1), m.group(2)): m.group(3).splitlines()
              for m in FUNCTION.finditer(cpp)}
    prefix = machine.name
    states = {s["name"]: s for s in model["states"]}

    def state_of(cls):
        return cls[len(prefix):-len("State")]

    def resolve(cls, event):
        while cls in classes:
            if event in classes[cls][1]:
                return cls
            cls = classes[cls][0]
        return None

    def behaviour(cls, event):
        owner = resolve(cls, event)
        return tuple(bodies[(owner, event)]) if owner else ()

    # Each function some plain state runs, with the plain states that run it.
    runs = {}
    for c, (_, _, plain) in classes.items():
        for e in model["events"]:
            if plain and resolve(c, e):
                runs.setdefault((resolve(c, e), e), []).append(state_of(c))
    live = sorted(runs)

    def seen(lines, state):
        """What a body does to a machine in state: its state after, its
        calls."""
        after = state
        calls = []
        for line in lines:
            found = SWITCH.match(line)
            if found:
                after = found.group(1)
            else:
                calls.append(line)
        return after, calls

    plain = [n for n, s in states.items() if not s["superstate"]]

    def calls(lines):
        return [i for i, l in enumerate(lines) if not SWITCH.match(l)]

    candidates = {kind: [] for kind in ("swap", "drop", "exit", "target",
                                        "override", "entry")}
    for cls, event in live:
        lines = bodies[(cls, event)]
        at = calls(lines)
        state = states[state_of(cls)]
        for a, b in zip(at, at[1:]):
            if lines[a] != lines[b]:
                swapped = list(lines)
                swapped[a], swapped[b] = lines[b], lines[a]
                candidates["swap"].append((cls, event, swapped))
                break
        if at:
            i = rng.choice(at)
            candidates["drop"].append((cls, event, lines[:i] + lines[i + 1:]))
        if state["exit"] and at:
            candidates["exit"].append((cls, event, lines[:at[-1]] + lines[at[-1] + 1:]))
        for i, line in enumerate(lines):
            found = SWITCH.match(line)
            if found:
                others = [p for p in plain if p != found.group(1)]
                if others:
                    changed = list(lines)
                    changed[i] = "  s.SetState(%s::%sState);" % (
                        prefix, rng.choice(others))
                    candidates["target"].append((cls, event, changed))
        # Without the override the base class's function runs; a fault
        # only where some plain state that runs it sees the difference (a
        # superstate's switch into the state itself, with no entry action,
        # is the same as doing nothing there).
        base = classes[cls][0]
        if any(seen(behaviour(base, event), p) != seen(lines, p)
               for p in runs[(cls, event)]):
            candidates["override"].append(
                (cls, event, ["  %s::%s(s);" % (base, event)]))
        if not state["superstate"] and state["entry"] and not any(
                SWITCH.match(l) for l in lines):
            candidates["entry"].append(
                (cls, event, ["  s.%s();" % state["entry"][0]] + lines))
    planted = {}  # (class, event) -> [(id, mutated body)]
    kinds = []
    for kind, sites in candidates.items():
        if sites:
            cls, event, mutated = rng.choice(sites)
            planted.setdefault((cls, event), []).append(
                (first_id + len(kinds), mutated))
            kinds.append(kind)

    def plant(match):
        key = (match.group(1), match.group(2))
        text = match.group(0).split("\n", 1)[0] + "\n"
        for mutant, mutated in planted.get(key, []):
            text += "  if (fsmgen_mutant == %d) {\n" % mutant
            text += "".join("  " + line + "\n" for line in mutated)
            text += "    return;\n  }\n"
        return text + match.group(3) + "}\n"

    return FUNCTION.sub(plant, cpp), kinds


def sim_model(sim, machine):
    result = run([sim], input=machine.text)
    page = result.stdout.decode()
    found = re.search(r'<script type="application/json" id="fsm-model">'
                      r'(.*?)</script>', page, re.S)
    return json.loads(found.group(1))


ROW = re.compile(r'^    \{"(\w+)", &Machine::(\w+)State, (\d+), "(\w*)", '
                 r'"([\w ]*)"\},$', re.M)
EVENT = re.compile(r'^    \{&Machine::(\w+), "\w+"\},$', re.M)
IGNORING = re.compile(r'^    \{"\w+", &Machine::(\w+)State\},$', re.M)
TOUR = re.compile(r"^    (\d+),  // \w+$", re.M)


def suite_rows(machine, model):
    """The suite's tables, read back, for the simulator's check."""
    with open(suite_file(machine)) as f:
        text = f.read()
    events = EVENT.findall(text)
    rows = [{"name": n, "state": s, "event": events[int(e)], "target": t,
             "calls": c} for n, s, e, t, c in ROW.findall(text)]
    return {"name": machine.name, "model": model, "events": events,
            "rows": rows, "states": IGNORING.findall(text),
            "tour": [int(i) for i in TOUR.findall(text)]}


def run_program(program, env=None, args=()):
    return run([program] + list(args), env=env)


def main():
    parser = argparse.ArgumentParser()
    for name in ("fsmgen", "fsmgen-test", "fsmgen-sim", "machine-js",
                 "examples", "work"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--count", type=int, default=300)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--compilers", default="g++,clang++")
    parser.add_argument("--doctest-share", type=int, default=10)
    parser.add_argument("--jobs", type=int, default=3)
    args = parser.parse_args()
    tool = os.path.abspath(args.fsmgen_test)
    work = os.path.abspath(args.work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    rng = random.Random(args.seed)
    machines = []
    for root, _, files in sorted(os.walk(args.examples)):
        for name in sorted(files):
            if name.endswith(".fsm"):
                with open(os.path.join(root, name), "rb") as f:
                    text = f.read()
                machine = re.search(rb"^FSMName (\w+)", text, re.M).group(1)
                machines.append(Machine(machine.decode(), text, None))
    for name, text in generated_descriptions(args.count, args.seed, tool, work):
        machines.append(Machine(name, text, None))
    for m in machines:
        m.folder = os.path.join(work, m.name)
    failures = []
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        failures += [f for f in pool.map(
            lambda m: prepare(m, os.path.abspath(args.fsmgen), tool), machines)
            if f]
    if failures:
        sys.exit("\n".join(failures))
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        models = dict(zip([m.name for m in machines], pool.map(
            lambda m: sim_model(args.fsmgen_sim, m), machines)))
    batches = [machines[i:i + BATCH] for i in range(0, len(machines), BATCH)]
    expected_rows = sum(rows_of(m) for m in machines)

    # Each compiler, the suites against fsmgen's own code; the mutants,
    # with the first compiler, against its objects of the suites.
    units = {}  # name -> (compiler, standard, source, text, flags)
    programs = []  # (compiler, program, [unit names], libraries)
    compilers = args.compilers.split(",")
    for compiler in compilers:
        standard = "c++17" if compiler == "g++" else "c++20"
        for k, batch in enumerate(batches):
            folder = os.path.join(work, "%s-%d" % (compiler, k))
            for name, text, flags in (
                    ("machines", machine_unit(batch, False), MACHINE_FLAGS),
                    ("suites", suites_unit(batch, False), STRICT)):
                units[(compiler, k, name)] = (
                    compiler, standard, os.path.join(folder, name + ".cpp"),
                    text, flags)
            programs.append((compiler, os.path.join(folder, "suites"),
                             [(compiler, k, "machines"), (compiler, k, "suites")],
                             GTEST_LIBS))
        doctests = machines[::args.doctest_share]
        folder = os.path.join(work, "%s-doctest" % compiler)
        for name, text, flags in (
                ("machines", machine_unit(doctests, False), MACHINE_FLAGS),
                ("suites", suites_unit(doctests, True), STRICT),
                ("main", DOCTEST_MAIN, STRICT)):
            units[(compiler, "doctest", name)] = (
                compiler, "c++11", os.path.join(folder, name + ".cpp"), text,
                flags)
        programs.append((compiler, os.path.join(folder, "suites"),
                         [(compiler, "doctest", n)
                          for n in ("machines", "suites", "main")], []))
    compiler = compilers[0]
    mutants = []  # (program, machine, id, kind)
    mutant_programs = []
    folder = os.path.join(work, "mutants")
    units[(compiler, "mutants", "switch")] = (
        compiler, "c++17", os.path.join(folder, "switch.cpp"), MUTANT_SWITCH,
        STRICT)
    for k, batch in enumerate(batches):
        program = os.path.join(folder, "suites-%d" % k)
        for m in batch:
            text, kinds = mutation_sites(m, models[m.name], rng, len(mutants))
            with open(machine_cpp(m) + ".mutant.cpp", "w") as f:
                f.write(text)
            mutants += [(program, m, len(mutants) + i, kind)
                        for i, kind in enumerate(kinds)]
        units[(compiler, k, "mutants")] = (
            compiler, "c++17", os.path.join(folder, "machines-%d.cpp" % k),
            machine_unit(batch, True), MACHINE_FLAGS)
        mutant_programs.append((compiler, program, [
            (compiler, k, "mutants"), (compiler, "mutants", "switch"),
            (compiler, k, "suites")], GTEST_LIBS))
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        keys = list(units)
        objects = dict(zip(keys, pool.map(lambda key: compile_unit(*units[key]),
                                          keys)))
    for compiler, program, names, libraries in programs + mutant_programs:
        link(compiler, program, [objects[n] for n in names], libraries)
    ran = {}
    for compiler, program, _, _ in programs:
        result = run_program(program)
        if result.returncode:
            failures.append("%s: %s" % (program, result.stdout.decode()[-4000:]))
        found = re.search(rb"\[==========\] (\d+) tests? from", result.stdout)
        if found:
            ran[compiler] = ran.get(compiler, 0) + int(found.group(1))
    for compiler, count in ran.items():
        # Each row a test case, and each machine's tour one more.
        if count < expected_rows:
            failures.append("%s ran %d tests, the suites have %d rows" % (
                compiler, count, expected_rows))
    for _, program, _, _ in mutant_programs:
        if run_program(program).returncode:
            failures.append("%s fails with no mutant switched on" % program)

    def caught(mutant):
        program, m, mutant_id, kind = mutant
        env = dict(os.environ, FSMGEN_MUTANT=str(mutant_id))
        result = run_program(program, env, ["--gtest_filter=%s*" % m.name,
                                            "--gtest_brief=1"])
        return result.returncode != 0
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        verdicts = list(pool.map(caught, mutants))
    by_kind = {}
    for (_, m, mutant_id, kind), killed in zip(mutants, verdicts):
        total, dead = by_kind.get(kind, (0, 0))
        by_kind[kind] = (total + 1, dead + (1 if killed else 0))
        if not killed:
            failures.append("mutant %d (%s) in %s not caught" % (
                mutant_id, kind, m.name))
    killed = sum(verdicts)
    print("mutation score: %d of %d planted faults caught (%.1f%%)" % (
        killed, len(mutants), 100.0 * killed / max(1, len(mutants))))
    for kind, (total, dead) in sorted(by_kind.items()):
        print("  %-8s %d of %d" % (kind, dead, total))

    # The simulator's machine agrees with every row.
    tables = [suite_rows(m, models[m.name]) for m in machines]
    result = subprocess.run(["node", os.path.join(HERE, "sim_agrees.js"),
                             os.path.abspath(args.machine_js)],
                            input=json.dumps(tables).encode(),
                            stdout=subprocess.PIPE)
    print(result.stdout.decode().splitlines()[-1])
    if result.returncode:
        failures.append(result.stdout.decode()[-4000:])
    print("%d machines, %d rows, compiled with %s" % (
        len(machines), expected_rows, args.compilers))
    if failures:
        sys.exit("\n".join(failures))


if __name__ == "__main__":
    main()
