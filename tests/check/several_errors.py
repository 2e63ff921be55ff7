#!/usr/bin/env python3
"""Descriptions with several planted errors each: fsmgen-check reports
every one of them in one run, each at the line and column of the name or
token it is about, and nothing that only follows from another (no
cascade: the findings are exactly those listed). Where every error has a
fix-it, the fix-its applied (from the JSON report) give a description the
checker passes; where only some have one, those are applied and exactly
the other errors remain.

  several_errors.py <fsmgen-check>
"""
import json
import os
import subprocess
import sys
import tempfile

# (name, description, the findings as "line:column: severity: text")
CASES = [
    ("door",
     "FSMName Door\nContext DoorContext\nInitial Closed\n{\n"
     "  Closed { Open Opened {} }\n"
     "  Opened\n  {\n"
     "    Open Opne {}\n"
     "    Close Closed {}\n"
     "    Close Closed {}\n"
     "    Lock Lcked {}\n"
     "    return Closed {}\n"
     "  }\n"
     "  Locked { Unlock Closed {} }\n}\n",
     ["8:10: error: target state 'Opne' is not declared",
      "10:5: error: second transition on 'Close' in state 'Opened'",
      "11:10: error: target state 'Lcked' is not declared",
      "12:5: error: event 'return' is a C++ keyword"]),
    ("syntax and model",
     "FSMName Pump\nContext PumpContext\nInitial Idle\n{\n"
     "  Idle { Start Runing {}\n"
     "  Running { Stop Idle {} }\n"
     "  Header { Go Idle {} }\n"
     "  Broken { Go Nowhere {} }\n"
     "  Spare { Go Broken {} }\n}\n",
     ["5:16: error: target state 'Runing' is not declared",
      "6:3: error: missing '}' before this line: the '{' of state 'Idle' "
      "is still open, and this line is indented no deeper than the line of "
      "that '{'",
      "7:3: error: 'Header' is a keyword; a state cannot be named so",
      "8:3: warning: state 'Broken' is never reached: no path from the "
      "initial state 'Idle' leads to it",
      "8:15: error: target state 'Nowhere' is not declared",
      "9:3: warning: state 'Spare' is not the initial state and no "
      "transition enters it"]),
    # B is a plain state, so "(B)" is refused and C's ": B" only follows
    # from it; T is used before it is declared.
    ("heads",
     "FSMName M\nContext C\nInitial S\n{\n"
     "  (S) { Go A {} }\n"
     "  A : S { Go B {} }\n"
     "  B { Go C {} }\n"
     "  (B) { Go A {} }\n"
     "  C : B { Go D {} }\n"
     "  D : T { Go A {} }\n"
     "  (T) { Go A {} }\n}\n",
     ["3:9: error: 'S' is a superstate (declared at 5:4); an initial state "
      "must be a plain state",
      "8:4: error: 'B' is declared as a plain state at 7:3 and cannot "
      "become a superstate",
      "10:7: error: 'T' is declared as a superstate only at 11:4, after "
      "this use"]),
    ("typos",
     "FSMName M\nContext C\nInitial Idel\n{\n"
     "  (Super) { Reset Idle {} }\n"
     "  Idle : Supr { Go Bsy {} }\n"
     "  Busy : Super { Done Idle {} }\n}\n",
     ["3:9: error: initial state 'Idel' is not declared",
      "6:10: error: superstate 'Supr' is not declared",
      "6:20: error: target state 'Bsy' is not declared"]),
    # Each transition that cannot stand is dropped alone: the second one on
    # the same line and the one after the '*' in a superstate are still
    # read.
    ("transitions",
     "FSMName M\nContext C\nInitial A\n{\n"
     "  (S) { Ping * {} Go Nowhere {} Reset A {} }\n"
     "  A : S { Go S {} Back Gone {} }\n}\n",
     ["5:14: error: '*' would stay in superstate 'S', and a transition "
      "cannot enter a superstate: a superstate's transition names its "
      "target",
      "5:22: error: target state 'Nowhere' is not declared",
      "6:14: error: 'S' is a superstate (declared at 5:4); a transition "
      "enters one of its states, not it",
      "6:24: error: target state 'Gone' is not declared"]),
    ("syntax errors",
     "FSMName M\nContext C\nInitial A\n{\n"
     "  A { Go {} ToB B {} ToC C {} }\n"
     "  B { Go A }\n"
     "  Versioned { Go A {} }\n"
     "  C { Go A {} }\n}\nA\n",
     ["5:10: error: expected a target state or '*' after event 'Go', "
      "found '{'",
      "6:12: error: expected an action or '{' after target 'A', found '}'",
      "7:3: error: 'Versioned' begins with 'version', so the rest of its "
      "line is read as a version line; a state cannot be named so",
      "10:1: error: expected the end of the text after the closing '}' of "
      "the state list, found 'A'"]),
]

problems = []


def check(binary, folder, name, text, *options):
    path = os.path.join(folder, "d.fsm")
    with open(path, "w") as f:
        f.write(text)
    return subprocess.run([binary, *options, path], capture_output=True,
                          text=True, timeout=60)


def findings(out):
    """The findings' lines without the file name, notes and fix-its."""
    got = []
    for line in out.splitlines():
        if line.startswith("fix-it:"):
            continue
        place = line.split(": ", 1)[0].split(":")
        if ": note: " in line:
            continue
        got.append(":".join(place[1:]) + ": " + line.split(": ", 1)[1])
    return got


def applied(text, fixes):
    """text with the fix-its applied, the last first so that places hold."""
    lines = text.split("\n")
    for fix in sorted(fixes, key=lambda f: (f["line"], f["column"]),
                      reverse=True):
        row = lines[fix["line"] - 1]
        at = fix["column"] - 1
        lines[fix["line"] - 1] = (row[:at] + fix["replacement"] +
                                  row[at + fix["length"]:])
    return "\n".join(lines)


def main():
    binary = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as folder:
        for name, text, want in CASES:
            done = check(binary, folder, name, text)
            got = findings(done.stdout)
            if got != want or done.returncode != 1:
                problems.append(f"{name}: status {done.returncode}, got\n  " +
                                "\n  ".join(got) + "\nwant\n  " +
                                "\n  ".join(want))
                continue
            report = json.loads(
                check(binary, folder, name, text, "--format=json").stdout)
            entries = report["files"][0]["findings"]
            fixes = [fix for f in entries for fix in f["fixes"]]
            if not fixes:
                continue
            mended = applied(text, fixes)
            fixed = {(f["line"], f["column"]) for f in entries if f["fixes"]}
            left = [w for w in want
                    if tuple(map(int, w.split(":")[:2])) not in fixed]
            after = check(binary, folder, name, mended)
            if findings(after.stdout) != left:
                problems.append(f"{name}: after the fix-its\n{mended}\n"
                                f"gives\n{after.stdout}want {left}")
        # After 50 refusals the checker stops, and says so.
        text = ("FSMName M\nContext C\nInitial A\n{\n  A {\n" +
                "".join(f"    E{i} X{i} {{}}\n" for i in range(60)) +
                "  }\n}\n")
        got = findings(check(binary, folder, "many", text).stdout)
        want = [f"{6 + i}:{7 + len(str(i))}: error: target state 'X{i}' "
                "is not declared" for i in range(50)]
        want.append("55:9: error: too many errors: the rest of the text is "
                    "not checked")
        if got != want:
            problems.append("too many errors: got\n  " + "\n  ".join(got))
    if problems:
        sys.exit("\n\n".join(problems))


if __name__ == "__main__":
    main()
