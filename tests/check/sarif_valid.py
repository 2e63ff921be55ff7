#!/usr/bin/env python3
"""fsmgen-check's SARIF log against the SARIF multitool's validator: one
log of files that give every part of it (refusals with notes and fix-its,
warnings, stray characters of several bytes, carriage returns, standard
input's artifact, a file that cannot be read, a remark) must draw no
error and no
warning from it; and the log's rules are the kinds of finding that
fsmgen-check(1) lists, in its order.

  sarif_valid.py <fsmgen-check> <node> <validator's bin.js> <fsmgen-check.1>
"""
import json
import os
import re
import subprocess
import sys
import tempfile

FILES = {
    "three.fsm": b"FSMName M\nContext C\nInitial Idle\n{\n"
                 b"  Idle { Go Ilde {} }\n  Busy : Sper { Go Idle {} }\n"
                 b"  Stop { Go }\n}\n",
    "warnings.fsm": b"FSMName M\nContext C\n{\n  A { Go A { Go } }\n"
                    b"  \xc3\x96ffnen { Tick A {} Tick A {} }\n}\n",
    "crlf.fsm": b"FSMName M\r\nContext struct\r\nInitial A\r\n"
                b"{ A { \xe2\x82\xac Go B {} } }\r\n",
    "version.fsm": b"FSMName M\nContext C\nVersion ??= 1\nInitial A\n"
                   b"{ A { Go A {} } }\n",
    "reach.fsm": b"FSMName M\nContext C\nInitial A\n"
                 b"{ A { Go A {} } B { Go C {} } C { Go B {} } D {} }\n",
}
PROBLEM = re.compile(r": (error|warning) (SARIF\d+): (.*)$", re.M)


def listed_kinds(manual):
    with open(manual) as f:
        text = f.read()
    section = text[text.index(".SS Kinds of finding"):text.index(".SH OPTIONS")]
    return [k.replace("\\-", "-")
            for k in re.findall(r"^\.TP\n\.B (\S+)$", section, re.M)]


def main():
    checker, node, validator, manual = sys.argv[1:5]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        for name, content in FILES.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(content)
        run = subprocess.run(
            [checker, "--format=sarif", "--remarks", *FILES, "-",
             "missing.fsm"],
            cwd=folder, input=b"FSMName M\n{ A { Go } }\n",
            capture_output=True)
        log = os.path.join(folder, "check.sarif")
        with open(log, "wb") as f:
            f.write(run.stdout)
        document = json.loads(run.stdout)
        checked = subprocess.run([node, validator, "validate", log],
                                 capture_output=True, text=True)
        if checked.returncode != 0 or "Analysis completed successfully" \
                not in checked.stdout:
            failures.append("the validator did not run:\n" + checked.stdout +
                            checked.stderr)
        for level, rule, text in PROBLEM.findall(checked.stdout):
            failures.append("%s %s: %s" % (level, rule, text))
    driver = document["runs"][0]["tool"]["driver"]
    rules = [rule["id"] for rule in driver.get("rules", [])]
    if rules != listed_kinds(manual):
        failures.append("rules %s, fsmgen-check(1) lists %s" %
                        (rules, listed_kinds(manual)))
    results = document["runs"][0]["results"]
    used = {result.get("ruleId") for result in results}
    for result in results:
        if rules[result.get("ruleIndex", 0):][:1] != [result.get("ruleId")]:
            failures.append("ruleIndex of %s" % result.get("ruleId"))
    if len(used) < 8:
        failures.append("the log uses only the rules %s" % sorted(used))
    if failures:
        sys.exit("\n".join(failures))


if __name__ == "__main__":
    main()
