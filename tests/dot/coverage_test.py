#!/usr/bin/env python3
"""fsmgen-dot --coverage in DOT and Mermaid, in each of its layouts (the
older ranking, newrank, the spring model without clusters): every label
line carries the count that fsmgen-cov's JSON gives its transition (summed
over the plain states that take it), an edge is dashed (in Mermaid, marked
"never taken") exactly when none of its transitions was taken, and exactly
the states never entered are greyed; and the coverage files it refuses.

usage: coverage_test.py <fsmgen-dot> <fsmgen-cov> <fsmgen-sim>
"""
import json
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
PUMP = os.path.join(HERE, "..", "..", "examples", "pump", "pump.fsm")


def ring(states):
    """A ring of plain states in one superstate, whose Reset each inherits:
    states + 1 edges."""
    text = "FSMName Ring\nInitial S0\n{\n  (Group) { Reset S0 {} }\n"
    for i in range(states):
        text += f"  S{i} : Group {{ Next S{(i + 1) % states} {{}} }}\n"
    return text + "}\n"


RING_RUN = [("Next", "S0", "S1"), ("Next", "S1", "S2"), ("Reset", "S2", "S0"),
            ("Next", "S0", "S1")]
# (what, description, run, the layout's mark in the DOT text)
CASES = [
    ("pump", open(PUMP).read(),
     [("Start", "Idle", "Running"), ("Tick", "Running", "Running"),
      ("Tick", "Running", "Running"), ("Stop", "Running", "Idle")],
     "subgraph"),
    ("ring of 150 edges", ring(149), RING_RUN, "newrank=true"),
    ("ring of 230 edges", ring(229), RING_RUN, "layout=sfdp"),
]

DOT_EDGE = re.compile(r'^  "\(?([^"()]+)\)?" -> "[^"]+" \[label=(.*)\];$')
DOT_NODE = re.compile(r'^ *"([^"()]+)" \[label=.*\];$')
MERMAID_EDGE = re.compile(r"^  (\w+) --> \w+ : (.*)$")


def run(args, folder, check=False):
    done = subprocess.run(args, cwd=folder, capture_output=True, text=True,
                          timeout=120)
    if check and done.returncode != 0:
        sys.exit(f"{args}: {done.stderr}")
    return done.returncode, done.stdout, done.stderr


def digest_of(sim, path, folder):
    page = run([sim, path], folder, check=True)[1]
    return json.loads(page.split('id="fsm-trace">')[1].split("<")[0])[
        "digest"]


def expected(coverage):
    """(owner, event) -> count, and the states never entered, by the test's
    own sum over fsmgen-cov's document."""
    counts = {}
    for state in coverage["states"]:
        for t in state["transitions"]:
            key = (t["owner"], t["event"])
            counts[key] = counts.get(key, 0) + t["count"]
    never = {s["name"] for s in coverage["states"] if s["entered"] == 0}
    return counts, never


def line_counts(owner, lines):
    """[(owner, event), count] of an edge's label lines."""
    got = []
    for line in lines:
        m = re.match(r"^(\w+).* (?:\u00d7|#215;)(\d+)(?: never taken)?$", line)
        got.append(((owner, m.group(1)), int(m.group(2))) if m else
                   ((owner, line), None))
    return got


def dot_failures(what, text, counts, never, layout):
    failures = [] if layout in text else [f"{what}: not laid out by {layout}"]
    seen, grey = {}, set()
    for line in text.splitlines():
        edge = DOT_EDGE.match(line)
        if edge:
            owner, rest = edge.groups()
            label = re.match(r'"((?:[^"\\]|\\.)*)"', rest).group(1)
            lines = [x for x in re.split(r"\\l", label) if x]
            got = line_counts(owner, lines)
            seen.update(got)
            dashed = "style=dashed" in rest
            if dashed != all(n == 0 for _, n in got):
                failures.append(f"{what}: dashed={dashed}: {line}")
        node = DOT_NODE.match(line)
        if node and "fillcolor" in line:
            grey.add(node.group(1))
    if seen != counts:
        failures.append(f"{what}: DOT counts {seen}, want {counts}")
    if grey != never:
        failures.append(f"{what}: DOT greys {grey}, want {never}")
    return failures


def mermaid_failures(what, text, counts, never):
    failures, seen = [], {}
    for line in text.splitlines():
        edge = MERMAID_EDGE.match(line)
        if not edge:
            continue
        got = line_counts(edge.group(1), edge.group(2).split("<br/>"))
        seen.update(got)
        marked = [line.endswith(" never taken") for line in
                  edge.group(2).split("<br/>")]
        if any(marked) != all(n == 0 for _, n in got) or len(set(marked)) > 1:
            failures.append(f"{what}: marks {marked}: {line}")
    grey = set(re.findall(r"^  class (\w+) neverEntered$", text, re.M))
    if seen != counts:
        failures.append(f"{what}: Mermaid counts {seen}, want {counts}")
    if grey != never or (never and "classDef neverEntered" not in text):
        failures.append(f"{what}: Mermaid greys {grey}, want {never}")
    return failures


def main():
    dot, cov, sim = (os.path.abspath(p) for p in sys.argv[1:4])
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        for what, text, steps, layout in CASES:
            fsm = os.path.join(folder, "machine.fsm")
            with open(fsm, "w") as f:
                f.write(text)
            machine = re.search(r"FSMName (\w+)", text).group(1)
            head = {"fsmgen-trace": 1, "machine": machine,
                    "digest": digest_of(sim, fsm, folder)}
            with open(os.path.join(folder, "run.jsonl"), "w") as f:
                f.write("".join(json.dumps(x) + "\n" for x in [head] + [
                    {"seq": i + 1, "event": e, "from": a, "to": b}
                    for i, (e, a, b) in enumerate(steps)]))
            document = run([cov, "--format=json", fsm, "run.jsonl"], folder,
                           check=True)[1]
            with open(os.path.join(folder, "coverage.json"), "w") as f:
                f.write(document)
            counts, never = expected(json.loads(document))
            if not never or all(counts.values()) or not any(counts.values()):
                failures.append(f"{what}: the run shows no mark")
            status, drawing, err = run(
                [dot, "--coverage=coverage.json", fsm], folder)
            failures += [f"{what}: status {status}: {err}"] if status else []
            failures += dot_failures(what, drawing, counts, never, layout)
            status, drawing, err = run(
                [dot, "--format=mermaid", "--coverage=coverage.json", fsm],
                folder)
            failures += [f"{what}: status {status}: {err}"] if status else []
            failures += mermaid_failures(what, drawing, counts, never)
            if what == "pump":
                shown = subprocess.run(
                    [dot, "--coverage=coverage.json", fsm], cwd=folder,
                    capture_output=True)
                drawn = subprocess.run(["dot", "-Tsvg"], input=shown.stdout,
                                       capture_output=True)
                if drawn.returncode != 0 or drawn.stderr:
                    failures.append(f"pump: dot -Tsvg: {drawn.stderr!r}")
        # The last case's coverage, refused for the pump; and files that
        # are not fsmgen-cov's JSON.
        bad = {"other.json": None, "text.json": "not json\n"}
        # Documents of another shape: each with one flaw.
        idle = {"name": "Idle", "entered": 0, "transitions": []}
        shapes = [[], {"machine": "PumpFsm"}, {"states": {}}] + [
            {"machine": "PumpFsm", "states": [state]} for state in [
                3, {"entered": 0, "transitions": []},
                dict(idle, name=1), dict(idle, entered=-1),
                {"name": "Idle", "entered": 0}, dict(idle, transitions={}),
                dict(idle, transitions=[3]),
                dict(idle, transitions=[{"count": -1}])]]
        for i, shape in enumerate(shapes):
            bad[f"shape{i}.json"] = json.dumps(shape)
        os.replace(os.path.join(folder, "coverage.json"),
                   os.path.join(folder, "other.json"))
        for name, content in bad.items():
            if content is not None:
                with open(os.path.join(folder, name), "w") as f:
                    f.write(content)
        refusals = [
            ("other.json", 1, "fsmgen-dot: other.json: the coverage of Ring "
             "with digest "),
            ("text.json", 1, "fsmgen-dot: text.json: not the coverage of "
             "fsmgen-cov --format=json\n"),
            ("missing.json", 2, "fsmgen-dot: missing.json: "),
        ] + [(f"shape{i}.json", 1, f"fsmgen-dot: shape{i}.json: not the "
              "coverage of fsmgen-cov --format=json\n")
             for i in range(len(shapes))]
        for name, want, message in refusals:
            status, out, err = run([dot, "--coverage=" + name, PUMP], folder)
            if status != want or out or message not in err or \
                    "PumpFsm" not in err and name == "other.json":
                failures.append(f"{name}: status {status}, stdout {out!r}, "
                                f"stderr {err!r}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
