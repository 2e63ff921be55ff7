#!/usr/bin/env python3
"""The trace wrapper of fsmgen-trace on the pump and connection examples:
compiled warning-free as C++11 with g++ and clang++, run with each sink
(the JSON Lines sinks, the callback, the ring buffer decoded by
fsmgen-trace --decode), which must all write the same trace, replayed by
the page of fsmgen-sim --trace with no divergence; a planted SetState
shows as one divergence at its step; and the ring buffer, built with
-fno-exceptions -fno-rtti, allocates nothing; and the pump that
fsmgen_generate(... TRACE) built writes the same trace as the one built here.

usage: trace_test.py <fsmgen> <fsmgen-trace> <fsmgen-sim> <node>
                     <traced_pump built by CMake>
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.join(HERE, "..", "..", "examples")
STRICT = ["-std=c++11", "-Wall", "-Wextra", "-Werror"]
# The generated .cpp keeps the two warnings fsmgen_generate switches off.
GENERATED = STRICT + ["-Wno-unused-variable", "-Wno-unused-parameter"]
SINKS = ["file", "stream", "callback", "ring"]
# example: (its folder, the generated .cpp, the context's sources, the
# driver, the step that the planted SetState makes diverge)
MACHINES = {
    "pump": ("pump", "pumpFsm.cpp", [], "traced_pump.cc", 6),
    "connection": ("connection", "connection.cpp", ["ConnectionControl.cpp"],
                   "traced_connection.cc", 14),
}


def run(command, **options):
    return subprocess.run(command, capture_output=True, text=True, **options)


class Machine:
    def __init__(self, tools, name, folder):
        self.tools = tools
        self.name = name
        self.folder = folder
        example, self.generated, self.context, self.driver, self.plant = \
            MACHINES[name]
        self.source = os.path.join(EXAMPLES, example)
        self.description = os.path.join(self.source, example + ".fsm")
        with open(self.description, "rb") as description:
            subprocess.run([tools["fsmgen"]], stdin=description, cwd=folder,
                           check=True, capture_output=True)
        wrapper = run([tools["fsmgen-trace"], self.description], cwd=folder)
        if wrapper.returncode != 0 or wrapper.stdout or wrapper.stderr:
            sys.exit(f"fsmgen-trace {name}: {wrapper}")

    def build(self, compiler, program, driver, flags=()):
        """Compiles the driver strictly and the machine's code with the
        generated code's options; returns the failure, or None."""
        includes = ["-I", self.folder, "-I", self.source, "-I", HERE]
        objects = []
        for source, options in (
                [(driver, STRICT + list(flags))] +
                [(os.path.join(self.folder, self.generated),
                  GENERATED + list(flags))] +
                [(os.path.join(self.source, c), GENERATED + list(flags))
                 for c in self.context]):
            obj = os.path.join(self.folder,
                               os.path.basename(source) + compiler + ".o")
            step = run([compiler, *options, *includes, "-c", source, "-o", obj])
            if step.returncode != 0:
                return f"{compiler} {os.path.basename(source)}:\n{step.stderr}"
            objects.append(obj)
        link = run([compiler, *objects, "-o", program])
        return None if link.returncode == 0 else link.stderr

    def trace(self, program, sink, planted):
        """The trace the program writes with the sink (the ring's dump
        decoded)."""
        out = os.path.join(self.folder, f"{sink}-{planted}.out")
        ran = run([program, sink, out] + (["plant"] if planted else []))
        if ran.returncode != 0:
            sys.exit(f"{self.name} with {sink}: exit {ran.returncode}")
        if sink != "ring":
            with open(out) as f:
                return f.read()
        decoded = run([self.tools["fsmgen-trace"], f"--decode={out}",
                       self.description])
        if decoded.returncode != 0 or decoded.stderr:
            sys.exit(f"{self.name}: --decode: {decoded.stderr}")
        return decoded.stdout

    def replay(self, trace):
        """What the page of fsmgen-sim --trace finds in the trace."""
        path = os.path.join(self.folder, "run.jsonl")
        with open(path, "w") as f:
            f.write(trace)
        page = os.path.join(self.folder, "page.html")
        with open(page, "w") as f:
            sim = subprocess.run([self.tools["fsmgen-sim"], "--trace", path,
                                  self.description], stdout=f,
                                 stderr=subprocess.PIPE, text=True)
        if sim.returncode != 0 or sim.stderr:
            sys.exit(f"{self.name}: fsmgen-sim --trace: {sim.stderr}")
        checked = run([self.tools["node"],
                       os.path.join(HERE, "replay_check.js"), page])
        if checked.returncode != 0:
            sys.exit(f"{self.name}: replay: {checked.stderr}")
        return json.loads(checked.stdout)


def check_machine(tools, name, failures, generated=None):
    with tempfile.TemporaryDirectory() as folder:
        machine = Machine(tools, name, folder)
        driver = os.path.join(HERE, machine.driver)
        program = None
        for compiler in ("g++", "clang++"):
            if shutil.which(compiler) is None:
                continue
            built = os.path.join(folder, "traced-" + compiler)
            failure = machine.build(compiler, built, driver)
            if failure:
                failures.append(f"{name}: {failure}")
            elif program is None:
                program = built
        if program is None:
            return
        for planted in (False, True):
            traces = {s: machine.trace(program, s, planted) for s in SINKS}
            if generated:
                traces["fsmgen_generate's"] = machine.trace(generated, "file",
                                                            planted)
            if len(set(traces.values())) != 1:
                failures.append(f"{name}: the sinks wrote different traces:\n"
                                + "\n".join(f"{s}:\n{t}"
                                            for s, t in traces.items()))
                continue
            found = machine.replay(traces["file"])
            want = ([machine.plant] if planted else [])
            steps = [d["step"] for d in found["divergences"]]
            if (found["problems"] or steps != want or
                    found["head"]["digest"] != found["digest"]):
                failures.append(f"{name} (planted {planted}): replay found "
                                f"{found}, expected divergences at {want}")
            elif planted and "recorded from" not in \
                    found["divergences"][0]["reason"]:
                failures.append(f"{name}: the planted divergence's reason: "
                                f"{found['divergences']}")


def check_ring_allocates_nothing(tools, failures):
    with tempfile.TemporaryDirectory() as folder:
        machine = Machine(tools, "pump", folder)
        for compiler in ("g++", "clang++"):
            if shutil.which(compiler) is None:
                continue
            program = os.path.join(folder, "ring-" + compiler)
            failure = machine.build(compiler, program,
                                    os.path.join(HERE, "ring_no_heap.cc"),
                                    ["-fno-exceptions", "-fno-rtti"])
            if failure:
                failures.append(f"ring, {compiler}: {failure}")
                continue
            ran = run([program])
            if ran.returncode != 0:
                failures.append(f"ring, {compiler}: {ran.stdout[-400:]}")


def main():
    tools = dict(zip(["fsmgen", "fsmgen-trace", "fsmgen-sim", "node"],
                     [os.path.abspath(p) if os.sep in p else p
                      for p in sys.argv[1:5]]))
    failures = []
    for name in MACHINES:
        check_machine(tools, name, failures,
                      os.path.abspath(sys.argv[5]) if name == "pump" else None)
    check_ring_allocates_nothing(tools, failures)
    if failures:
        sys.exit("\n\n".join(failures))


if __name__ == "__main__":
    main()
