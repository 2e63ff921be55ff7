#!/usr/bin/env python3
"""Checks fsmgen-dot's drawings through Graphviz itself.

  check_dot.py structure <fsmgen-dot>       nodes, clusters and edges of a
                                            small machine, as dot reads them
  check_dot.py arguments <fsmgen-dot>       --help and unknown arguments
  check_dot.py svg <fsmgen-dot> <file>...   each description renders to SVG
                                            without a warning
"""
import json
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

EXPECTED_NODES = {
    "Down.idle": "Down.idle\\nentry / Reset",
    "Ready": "Ready",
    "Sending.data": "Sending.data\\nexit / StopTimer",
}
# cluster label -> (its own plain states, its nested clusters)
EXPECTED_CLUSTERS = {
    "Up\\nentry / PowerUp\\nexit / PowerDown": ({"Ready"}, {"Busy"}),
    "Busy": ({"Sending.data"}, set()),
}
# (from, to, label, leaves the cluster's border); a superstate is "(name)"
EXPECTED_EDGES = {
    ("start", "Down.idle", None, False),
    ("Down.idle", "Ready", "Connect", False),
    ("(Up)", "Ready", "Restart", False),
    ("(Up)", "Down.idle", "Fail / Log", True),
    ("Ready", "Sending.data", "Send / Frame, Start", False),
    ("(Busy)", "Ready", "Abort", True),
    ("Sending.data", "Sending.data", "Retry / Resend", False),
    ("Sending.data", "Ready", "Done", False),
}


def run(command, data=b""):
    return subprocess.run(command, input=data, capture_output=True,
                          timeout=120)


def draw(binary, description):
    result = run([binary], description)
    if result.returncode != 0 or result.stderr:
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
        superstate = cluster["label"].split("\\n")[0]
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


def arguments(binary):
    helped = run([binary, "--help"])
    if (helped.returncode != 0 or helped.stderr
            or not helped.stdout.startswith(b"usage: fsmgen-dot")):
        sys.exit(f"--help: {helped}")
    for wrong in (["--bogus"], ["--help", "extra"]):
        refused = run([binary] + wrong, STRUCTURE)
        if (refused.returncode != 1 or refused.stdout
                or not refused.stderr.startswith(b"usage: fsmgen-dot")):
            sys.exit(f"{wrong}: {refused}")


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


def main():
    command, binary = sys.argv[1], sys.argv[2]
    if command == "structure":
        structure(binary)
    elif command == "arguments":
        arguments(binary)
    elif command == "svg":
        svg(binary, sys.argv[3:])
    else:
        sys.exit(f"unknown command {command}")


if __name__ == "__main__":
    main()
