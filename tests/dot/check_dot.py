#!/usr/bin/env python3
"""Checks fsmgen-dot's drawings through Graphviz itself.

  check_dot.py structure <fsmgen-dot>       nodes, clusters and edges of a
                                            small machine, as dot reads them
  check_dot.py merged <fsmgen-dot> <connection.fsm> <pair_parser.fsm>
                                            one edge per record and target,
                                            a label line per transition
  check_dot.py options <fsmgen-dot>         --rankdir, --no-actions and
                                            --format=mermaid
  check_dot.py svg <fsmgen-dot> <file>...   each description renders to SVG
                                            without a warning
  check_dot.py long <fsmgen-dot>            labels longer than Graphviz reads
                                            in one string arrive whole
"""
import json
import re
import os
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

# Nesting two levels deep, full stops in names, entry and exit actions on
# states and superstates, a stay transition, superstate transitions leaving
# the superstate and staying inside it, a second definition, and records
# that follow a superstate in its list.
STRUCTURE = b"""FSMName Link.v2
Initial Down.idle
{
  Down.idle < Reset { Connect Ready {} }
  (Up) < PowerUp > PowerDown { Fail Down.idle Log }
  Ready : Up { Send Sending.data { Frame Start } }
  (Busy) : Up { Abort Ready {} }
  Sending.data : Busy > StopTimer { Done Ready {} Retry * Resend }
  (Up) { Restart Ready {} }
}
"""

# A state shows its entry actions; its exit action is drawn on its own
# transitions, the only ones that run it.
EXPECTED_NODES = {
    "Down.idle": "Down.idle\\nentry / Reset",
    "Ready": "Ready",
    "Sending.data": "Sending.data",
}
# cluster label -> (its own plain states, its nested clusters); a
# superstate's entry actions are struck through and greyed: they never run.
EXPECTED_CLUSTERS = {
    'Up<BR/><FONT COLOR="#6e7781"><S>entry / PowerUp</S> (never runs)</FONT>':
        ({"Ready"}, {"Busy"}),
    "Busy": ({"Sending.data"}, set()),
}
# (from, to, label, leaves the cluster's border); a superstate is "(name)"
EXPECTED_EDGES = {
    ("start", "Down.idle", None, False),
    ("Down.idle", "Ready", "Connect", False),
    ("(Up)", "Ready", "Restart / exit PowerDown", False),
    ("(Up)", "Down.idle", "Fail / Log; exit PowerDown", True),
    ("Ready", "Sending.data", "Send / Frame, Start", False),
    ("(Busy)", "Ready", "Abort", True),
    ("Sending.data", "Sending.data", "Retry / Resend; exit StopTimer", False),
    ("Sending.data", "Ready", "Done / exit StopTimer", False),
}


def run(command, data=b""):
    return subprocess.run(command, input=data, capture_output=True,
                          timeout=120)


# What fsmgen-dot may print on standard error beside a drawing: the
# checker's findings, one line each.
FINDING = re.compile(rb"<stdin>:\d+:\d+: (error|warning|note): [^\n]*\n")


def draw(binary, description):
    result = run([binary], description)
    if result.returncode != 0 or FINDING.sub(b"", result.stderr):
        sys.exit(f"fsmgen-dot failed ({result.returncode}): "
                 f"{result.stderr.decode()}")
    return result.stdout


def read_with_dot(dot_text):
    result = run(["dot", "-Tjson0"], dot_text)
    if result.returncode != 0 or result.stderr:
        sys.exit(f"dot refused the drawing: {result.stderr.decode()}\n"
                 f"{dot_text.decode()}")
    return json.loads(result.stdout)


def structure(binary):
    graph = read_with_dot(draw(binary, STRUCTURE))
    clusters = graph.get("objects", [])[:graph.get("_subgraph_cnt", 0)]
    nodes = graph["objects"][len(clusters):]

    def own_nodes(cluster):
        inner = set()
        for index in cluster.get("subgraphs", []):
            inner |= set(clusters[index].get("nodes", []))
        return set(cluster.get("nodes", [])) - inner

    # Every cluster holds one invisible node, the tail of its edges.
    short = {}  # cluster name -> its superstate's name, from its label
    names = {}  # node index -> how the expected edges name it
    failures = []
    for cluster in clusters:
        superstate = cluster["label"].split("<BR/>")[0]
        short[cluster["name"]] = superstate
        anchors = [i for i in own_nodes(cluster)
                   if nodes[i - len(clusters)].get("style") == "invis"]
        if len(anchors) != 1:
            failures.append(f"cluster {superstate}: anchors {anchors}")
        for i in anchors:
            names[i] = f"({superstate})"
    for node in nodes:
        if node["_gvid"] not in names:
            names[node["_gvid"]] = ("start" if node.get("shape") == "point"
                                    else node["name"])

    got_nodes = {n["name"]: n["label"] for n in nodes
                 if n.get("style") != "invis" and n.get("shape") != "point"}
    if got_nodes != EXPECTED_NODES:
        failures.append(f"nodes {got_nodes}")
    got_clusters = {
        c["label"]: ({names[i] for i in own_nodes(c)
                      if not names[i].startswith("(")},
                     {short[clusters[i]["name"]] for i in c.get("subgraphs", [])})
        for c in clusters}
    if got_clusters != EXPECTED_CLUSTERS:
        failures.append(f"clusters {got_clusters}")
    top = set(range(len(clusters), len(graph["objects"])))
    for cluster in clusters:
        top -= set(cluster.get("nodes", []))
    if {names[i] for i in top} != {"Down.idle", "start"}:
        failures.append(f"top-level nodes {sorted(names[i] for i in top)}")
    got_edges = {(names[e["tail"]], names[e["head"]], e.get("label") or None,
                  "ltail" in e) for e in graph.get("edges", [])}
    if got_edges != EXPECTED_EDGES or len(graph["edges"]) != len(got_edges):
        failures.append(f"edges {sorted(got_edges, key=str)}")
    for e in graph.get("edges", []):
        if "ltail" in e and short.get(e["ltail"]) != names[e["tail"]][1:-1]:
            failures.append(f"edge {e} leaves the wrong cluster")
    if failures:
        sys.exit("\n".join(failures))


def edges_by_ends(dot_text):
    """{(tail, head): [label lines]} of a drawing, with superstates' anchors
    as "(name)"; fails on two edges between the same two nodes."""
    graph = read_with_dot(dot_text)
    names = {o["_gvid"]: o["name"] for o in graph["objects"]
             if "nodes" not in o and "subgraphs" not in o
             and "edges" not in o}
    found = {}
    for e in graph.get("edges", []):
        key = (names[e["tail"]], names[e["head"]])
        if key in found:
            sys.exit(f"two edges {key}")
        label = e.get("label", "")
        found[key] = label[:-2].split("\\l") if label.endswith("\\l") \
            else [label]
    return found


# The examples' edges that merge several transitions, and one that keeps a
# single one, with their label lines in the order written.
MERGED = {
    "connection": {
        ("Transmitting", "Transmitting"):
            ["Timeout / SendSegment", "Data / Deliver"],
        ("SynSent", "SynSent"): ["Timeout / SendSyn"],
        ("(Connected)", "Closed"): ["Reset / ReportReset; exit StopTimers"],
    },
    "pair_parser": {
        ("(Line)", "Error"): [f"{e} / ReportError" for e in (
            "Letter", "Digit", "Equals", "Separator", "Blank", "Other")],
        ("(Line)", "Start"): ["Newline / EndLine"],
        ("Start", "Start"): ["Separator", "Blank"],
        ("Name", "Name"): ["Letter / AppendName", "Digit / AppendName"],
        ("Value", "Value"): ["Letter / AppendValue", "Digit / AppendValue"],
        ("Value", "Start"): ["Separator / EmitPair",
                             "Newline / EmitPair, EndLine"],
        ("Error", "Start"): ["Newline / exit Resynchronise"],
    },
}
# Every transition of the examples, so that merging loses none.
TRANSITION_COUNTS = {"connection": 20, "pair_parser": 18}


def merged(binary, paths):
    failures = []
    for path in paths:
        name = path.rsplit("/", 1)[-1][:-len(".fsm")]
        with open(path, "rb") as f:
            edges = edges_by_ends(draw(binary, f.read()))
        for key, lines in MERGED[name].items():
            if edges.get(key) != lines:
                failures.append(f"{name} {key}: {edges.get(key)}")
        count = sum(len(v) for k, v in edges.items() if k[0] != "start point")
        if count != TRANSITION_COUNTS[name]:
            failures.append(f"{name}: {count} transitions drawn")
    if failures:
        sys.exit("\n".join(failures))


# Mermaid: keywords and full stops through aliases, an empty superstate as
# a plain box, a superstate's entry actions in a note that says they never
# run, merged edges with a line per transition, the exit action on its
# record's transitions, and ';' as an entity code.
MERMAID_INPUT = open(os.path.join(os.path.dirname(__file__),
                                  "../sim/fixtures/keywords.fsm"), "rb").read()
MERMAID_OUTPUT = """---
title: Doors.v1
---
stateDiagram-v2
  state "style" as _1
  state "class" as _2
  state "Note.A" as _3
  state "Empty<br/>superstate without states" as Empty
  state Hall {
    state "end" as _4
    state "state<br/>entry / Greet" as _5
  }
  note right of Hall : entry / Lights (never runs)
  [*] --> _5
  _1 --> _2 : Default
  _2 --> _1 : Click
  _3 --> _3 : Ping<br/>Pong
  Hall --> _3 : Bell / Ring
  _4 --> _4 : Rest / Sit#59; exit Wave
  _4 --> _5 : Back / exit Wave
  _5 --> _4 : Go / Walk<br/>Run
"""


def options(binary):
    failures = []
    plain = draw(binary, STRUCTURE)
    checks = [
        (["--rankdir=LR"], lambda out: b"  rankdir=LR;\n" in out
         and out.replace(b"rankdir=LR", b"rankdir=TB") == plain),
        (["--rankdir=TB"], lambda out: out == plain),
        (["--format=dot"], lambda out: out == plain),
        # Events alone: no entry line, no action, no exit.
        (["--no-actions"], lambda out: b"entry" not in out
         and b" / " not in out and b'[label="Retry"]' in out
         and b'"Fail", ltail' in out),
    ]
    for args, good in checks:
        out = run([binary] + args, STRUCTURE).stdout
        if not good(out):
            failures.append(f"{args}:\n{out.decode()}")
    got = run([binary, "--format=mermaid"], MERMAID_INPUT).stdout.decode()
    if got != MERMAID_OUTPUT:
        failures.append(f"--format=mermaid:\n{got}")
    lr = run([binary, "--format=mermaid", "--rankdir=LR", "--no-actions"],
             MERMAID_INPUT).stdout.decode()
    if not lr.startswith("---\ntitle: Doors.v1\n---\nstateDiagram-v2\n"
                         "  direction LR\n") or " / " in lr or "note" in lr:
        failures.append(f"--format=mermaid --rankdir=LR --no-actions:\n{lr}")
    if failures:
        sys.exit("\n".join(failures))


def svg(binary, descriptions):
    for path in descriptions:
        with open(path, "rb") as f:
            dot_text = draw(binary, f.read())
        result = run(["dot", "-Tsvg"], dot_text)
        if result.returncode != 0 or result.stderr:
            sys.exit(f"{path}: dot: {result.stderr.decode()}")
        root = ElementTree.fromstring(result.stdout)
        titles = {g.findtext("{http://www.w3.org/2000/svg}title")
                  for g in root.iter("{http://www.w3.org/2000/svg}g")
                  if g.get("class") == "node"}
        if not titles:
            sys.exit(f"{path}: the SVG shows no state")


# Names of narrow letters, so that a label line of more than 16384
# characters (Graphviz's limit on one string token) stays narrower than the
# 65535 points that dot can lay out.
NARROW = "i" * 254
NARROW_LIST = ", ".join([NARROW] * 66)


def long_description():
    lines = ["FSMName Long", "Initial A", "{",
             f"  A {{ Go B {{ {' '.join([NARROW] * 66)} }} }}"]
    lines += [f"  B < {NARROW} {{}}"] * 66
    lines += ["  B { Back A {} }"]
    lines += [f"  (S) < {NARROW} {{}}"] * 66
    lines += ["  (S) { Out A {} }", "  C : S { In C {} }", "}"]
    return ("\n".join(lines) + "\n").encode()


def long_labels(binary):
    graph = read_with_dot(draw(binary, long_description()))
    labels = {o["name"]: o.get("label") for o in graph["objects"]}
    edges = {e.get("label") for e in graph.get("edges", [])}
    failures = []
    if labels.get("B") != "B\\nentry / " + NARROW_LIST:
        failures.append(f"state B: {labels.get('B', '')[:80]}...")
    cluster = labels.get("cluster (S)", "").replace("</S><S>", "")
    if f"<S>entry / {NARROW_LIST}</S>" not in cluster:
        failures.append(f"superstate S: {cluster[:80]}...")
    if "Go / " + NARROW_LIST not in edges:
        failures.append("the transition Go")
    if failures:
        sys.exit("\n".join(failures))


def main():
    command, binary = sys.argv[1], sys.argv[2]
    if command == "structure":
        structure(binary)
    elif command == "merged":
        merged(binary, sys.argv[3:])
    elif command == "options":
        options(binary)
    elif command == "svg":
        svg(binary, sys.argv[3:])
    elif command == "long":
        long_labels(binary)
    else:
        sys.exit(f"unknown command {command}")


if __name__ == "__main__":
    main()
