#!/usr/bin/env python3
"""fsmgen-cov on the pump example: the counts per plain state in each output
format, a run that misses one transition shown as exactly that one missing
in every format, the gate of --fail-under, a trace of another description
refused with both digests, malformed lines and unknown states named and
left out, and the lcov tracefile shown by Debian's genhtml beside the
description's lines.

usage: cov_test.py <fsmgen-cov> <fsmgen-sim>
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
PUMP = os.path.abspath(os.path.join(HERE, "..", "..", "examples", "pump",
                                    "pump.fsm"))

# Every transition of every plain state of the pump, once: Idle's Start,
# Tick and PowerFail (of Powered); Running's Tick, Stop and PowerFail;
# Off's PowerOn; and Stop ignored in Idle.
ALL = [("Tick", "Idle", "Idle"), ("Start", "Idle", "Running"),
       ("Tick", "Running", "Running"), ("Stop", "Running", "Idle"),
       ("Stop", "Idle", "Idle"), ("PowerFail", "Idle", "Off"),
       ("PowerOn", "Off", "Idle"), ("Start", "Idle", "Running"),
       ("PowerFail", "Running", "Off")]


def run(cov, args, folder):
    done = subprocess.run([cov, *args], cwd=folder, capture_output=True,
                          text=True, timeout=60)
    return done.returncode, done.stdout, done.stderr


def write_trace(folder, name, steps, digest, machine="PumpFsm", extra=""):
    lines = [json.dumps({"fsmgen-trace": 1, "machine": machine,
                         "digest": digest})]
    lines += [json.dumps({"seq": i + 1, "event": e, "from": f, "to": t})
              for i, (e, f, t) in enumerate(steps)]
    with open(os.path.join(folder, name), "w") as f:
        f.write("\n".join(lines) + "\n" + extra)
    return name


def check(failures, what, got, want):
    if got != want:
        failures.append(f"{what}:\n  got  {got!r}\n  want {want!r}")


def genhtml_failures(folder, lcov):
    """What is wrong with genhtml's page of the tracefile: it shows the
    description with the counts beside its lines."""
    if not shutil.which("genhtml"):
        return []
    with open(os.path.join(folder, "run.info"), "w") as f:
        f.write(lcov)
    html = os.path.join(folder, "html")
    shown = subprocess.run(["genhtml", "--branch-coverage", "-q", "-o", html,
                            "run.info"], cwd=folder, capture_output=True,
                           text=True)
    pages = [os.path.join(d, n) for d, _, names in os.walk(html)
             for n in names if n == "pump.fsm.gcov.html"]
    if shown.returncode != 0 or not pages:
        return [f"genhtml: {shown.stderr}"]
    with open(pages[0]) as f:
        text = f.read()
    wrong = []
    for line, hits in ((15, 2), (22, 0), (10, 2)):
        at = text.find(f'<span class="lineNum">{line:8} </span>')
        if at < 0 or f"{hits} :" not in text[at:at + 400]:
            wrong.append(f"genhtml's page: line {line} without {hits} hits")
    return wrong


def main():
    cov, sim = (os.path.abspath(p) for p in sys.argv[1:3])
    page = subprocess.run([sim, PUMP], capture_output=True, check=True,
                          text=True).stdout
    digest = json.loads(page.split('id="fsm-trace">')[1].split("<")[0])[
        "digest"]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        full = write_trace(folder, "full.jsonl", ALL, digest)
        # The same run without its Tick in Running.
        short = write_trace(folder, "short.jsonl",
                            [s for s in ALL if s != ("Tick", "Running",
                                                     "Running")], digest)
        half = write_trace(folder, "half.jsonl", ALL[:2], digest)

        check(failures, "the table of two traces", run(cov, [PUMP, full, half],
                                                       folder),
              (0, "State    Transitions       Entered  Never taken\n"
                  "Off      1/1 100.0 %       2\n"
                  "Running  3/3 100.0 %       3\n"
                  "Idle     3/3 100.0 %       4\n"
                  "Total    7/7 100.0 %\n"
                  "Ignored in Idle: Stop x1\n", ""))

        # One transition missing, and nothing else, in every format.
        status, table, _ = run(cov, [PUMP, short], folder)
        check(failures, "the table's missing transition",
              [l for l in table.splitlines() if "/3" in l or "Total" in l],
              ["Running  2/3 66.7 %        2        Tick",
               "Idle     3/3 100.0 %       3", "Total    6/7 85.7 %"])
        _, markdown, _ = run(cov, ["--format=markdown", PUMP, short], folder)
        check(failures, "Markdown's missing transition",
              [l for l in markdown.splitlines() if "Running" in l],
              ["| Running | 2/3 (66.7 %) | 2 | Tick |  |"])
        _, document, _ = run(cov, ["--format", "json", PUMP, short], folder)
        report = json.loads(document)
        never = [(s["name"], t["event"], t["owner"], t["line"])
                 for s in report["states"] for t in s["transitions"]
                 if t["count"] == 0]
        check(failures, "JSON's missing transition", never,
              [("Running", "Tick", "Running", 22)])
        check(failures, "JSON's totals",
              (report["taken"], report["takeable"], report["digest"],
               report["events"]), (6, 7, digest, 8))
        _, lcov, _ = run(cov, ["--format=lcov", PUMP, short], folder)
        check(failures, "lcov's lines",
              [l for l in lcov.splitlines() if l.startswith(("DA:", "LH",
                                                              "LF", "BR"))],
              # Powered's PowerFail (line 10) is taken by Idle and Running,
              # each a branch of its own.
              ["BRDA:10,0,1,1", "BRDA:10,0,2,1", "BRDA:15,0,2,2",
               "BRDA:16,0,2,1", "BRDA:21,0,1,1", "BRDA:22,0,1,-",
               "BRDA:26,0,0,1", "DA:10,2", "DA:15,2", "DA:16,1", "DA:21,1",
               "DA:22,0", "DA:26,1", "BRF:7", "BRH:6", "LF:6", "LH:5"])

        check(failures, "--fail-under above the coverage",
              run(cov, ["--fail-under=90", PUMP, short], folder),
              (1, table, "fsmgen-cov: 85.7 % of the transitions taken, under "
                         "90 %; never taken:\nRunning: Tick -> Running\n"))
        check(failures, "--fail-under below it",
              run(cov, ["--fail-under=85.7", PUMP, short], folder)[0], 0)

        other = write_trace(folder, "other.jsonl", ALL, "0000000000000000")
        check(failures, "a trace of another description",
              run(cov, [PUMP, full, other], folder),
              (1, "", f"fsmgen-cov: other.jsonl: a trace of PumpFsm with "
                      f"digest 0000000000000000, not of this description's "
                      f"PumpFsm with digest {digest}\n"))
        bad = write_trace(folder, "bad.jsonl",
                          ALL[:2] + [("Start", "Nowhere", "Idle"),
                                     ("Jump", "Idle", "Idle")], digest,
                          extra='{"event":"Tick"}\nnot json\n')
        status, out, err = run(cov, [PUMP, bad], folder)
        check(failures, "malformed lines and unknown names", (status, err),
              (0, 'bad.jsonl:4: "Nowhere" is no plain state of the '
                  'description\nbad.jsonl:5: "Jump" is no event of the '
                  'description\nbad.jsonl:6: no "from" member\n'
                  'bad.jsonl:7: not a JSON object\n'))
        check(failures, "counted without them", out.splitlines()[-1],
              "Total    2/7 28.6 %")

        for args, why in (([PUMP], "expected a description and its traces"),
                          (["--fail-under=x", PUMP, full],
                           "option '--fail-under' takes a percentage from 0 "
                           "to 100, not 'x'")):
            check(failures, f"refused {args}", run(cov, args, folder),
                  (2, "", f"fsmgen-cov: {why}\nTry 'fsmgen-cov --help'.\n"))

        failures += genhtml_failures(folder, lcov)
    sys.exit("\n".join(failures) or None)


if __name__ == "__main__":
    main()
