#!/usr/bin/env python3
"""The suite fsmgen-test writes for each example, built against the machine
wrapped by fsmgen-trace's wrapper with a JSON Lines sink (suite_sink.h) and
run, covers every transition of every plain state; the same suite run
without one row (and without the tour, which takes every transition too)
leaves exactly that transition missing, in every format of fsmgen-cov.
One program holds the three suites: six compiles and a link.

usage: suite_coverage_test.py <fsmgen> <fsmgen-trace> <fsmgen-test>
                              <fsmgen-cov> <examples folder> <work folder>
"""
import concurrent.futures
import glob
import json
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = ["pump", "connection", "pair_parser"]
FORMATS = ["table", "markdown", "json", "lcov"]


def run(argv, **kw):
    done = subprocess.run(argv, capture_output=True, text=True, **kw)
    if done.returncode != 0:
        sys.exit(f"{argv}: {done.returncode}\n{done.stdout}{done.stderr}")
    return done.stdout


class Example:
    """One example's machine, wrapper and suite in a folder of its own."""

    def __init__(self, tools, examples, name, work):
        self.description = os.path.join(examples, name, name + ".fsm")
        self.folder = os.path.join(work, name)
        os.makedirs(self.folder)
        with open(self.description) as f:
            run([tools["fsmgen"]], stdin=f, cwd=self.folder)
        run([tools["fsmgen-trace"], self.description], cwd=self.folder)
        run([tools["fsmgen-test"], "-o", ".", self.description],
            cwd=self.folder)
        [self.suite] = glob.glob(os.path.join(self.folder, "*_test.cpp"))
        with open(self.suite) as f:
            text = f.read()
        self.machine = re.search(r"typedef (\w+) Machine;", text).group(1)
        [wrapper] = glob.glob(os.path.join(self.folder, "*Trace.h"))
        text = text.replace(
            f"typedef {self.machine} Machine;",
            f'}}\n#include "{os.path.basename(wrapper)}"\n'
            '#include "suite_sink.h"\n'
            f"namespace fsmgen_suite_{self.machine} {{\n"
            f"typedef Traced{self.machine}<fsmgen_cov_suite::Sink> Machine;")
        with open(self.suite, "w") as f:
            f.write(text)
        [self.code] = [p for p in glob.glob(os.path.join(self.folder, "*.cpp"))
                       if p != self.suite]
        # The first row: its name, plain state and event.
        events = re.findall(r'\{&Machine::\w+, "(\w+)"\}', text)
        row = re.search(r'kTransitions\[\] = \{\s*\{"(\w+)", '
                        r"&Machine::(\w+)State, (\d+),", text)
        self.row, self.state = row.group(1), row.group(2)
        self.event = events[int(row.group(3))]

    def objects(self):
        return [(source, self.folder) for source in (self.suite, self.code)]


def compile_object(source, folder):
    out = source + ".o"
    run(["g++", "-std=c++17", "-c", "-I", folder, "-I", HERE, source, "-o",
         out])
    return out


def reports(cov, example, traces):
    paths = sorted(glob.glob(os.path.join(traces, example.machine + "-*")))
    return {f: run([cov, "--format=" + f, example.description, *paths])
            for f in FORMATS}


def missing(report, form, example):
    """The (state, event) pairs a report names as never taken."""
    if form == "json":
        return {(s["name"], t["event"]) for s in json.loads(report)["states"]
                for t in s["transitions"] if t["count"] == 0}
    if form == "lcov":
        # A branch record per plain state and transition, with its count.
        zero = re.findall(r"^BRDA:(\d+),\d+,(\d+),(?:0|-)$", report, re.M)
        return {("line " + line, "") for line, _ in zero}
    if form == "markdown":
        rows = [[c.strip() for c in line.split("|")[1:-1]]
                for line in report.splitlines() if re.match(r"\| \w", line)]
        named = [(r[0], r[3]) for r in rows[1:]]
    else:
        named = re.findall(r"^(\w+) +\d+/\d+ +[\d.]+ % +\d+ *(.*)$", report,
                           re.M)
    return {(state, event) for state, events in named
            for event in re.split(r", *", events) if event}


def main():
    tools = dict(zip(["fsmgen", "fsmgen-trace", "fsmgen-test", "fsmgen-cov"],
                     (os.path.abspath(p) for p in sys.argv[1:5])))
    examples_folder, work = sys.argv[5], os.path.abspath(sys.argv[6])
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    examples = [Example(tools, examples_folder, n, work) for n in EXAMPLES]
    with concurrent.futures.ThreadPoolExecutor(2) as pool:
        objects = list(pool.map(lambda a: compile_object(*a),
                                [o for e in examples for o in e.objects()]))
    program = os.path.join(work, "suites")
    run(["g++", *objects, "-lgtest_main", "-lgtest", "-pthread", "-o",
         program])
    failures = []
    full = os.path.join(work, "full")
    os.makedirs(full)
    run([program], env={**os.environ, "FSMGEN_COV_TRACES": full})
    for example in examples:
        for form, report in reports(tools["fsmgen-cov"], example,
                                    full).items():
            if missing(report, form, example):
                failures.append(f"{example.machine}, whole suite, {form}: "
                                f"{missing(report, form, example)}\n{report}")
            if form == "json" and json.loads(report)["percent"] != 100:
                failures.append(f"{example.machine}, whole suite: {report}")
        short = os.path.join(work, "without-" + example.machine)
        os.makedirs(short)
        run([program, f"--gtest_filter=-*Tour*:*/{example.row}"],
            env={**os.environ, "FSMGEN_COV_TRACES": short})
        got = reports(tools["fsmgen-cov"], example, short)
        want = {(example.state, example.event)}
        line = {t["line"] for s in json.loads(got["json"])["states"]
                for t in s["transitions"]
                if (s["name"], t["event"]) == (example.state, example.event)}
        wants = {"json": want, "table": want, "markdown": want,
                 "lcov": {("line " + str(n), "") for n in line}}
        for form, report in got.items():
            if missing(report, form, example) != wants[form]:
                failures.append(
                    f"{example.machine} without {example.row}, {form}: "
                    f"{missing(report, form, example)}, want {wants[form]}\n"
                    f"{report}")
    # sys.exit prints the failures and exits with 1; with none, 0.
    sys.exit("\n".join(failures) if failures else 0)


if __name__ == "__main__":
    main()
