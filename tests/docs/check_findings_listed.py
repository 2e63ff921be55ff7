#!/usr/bin/env python3
"""Fails unless the README's table of fsmgen-check's findings and the
checker's cases name the same kinds of finding: every error and warning
that a case of tests/check/cases expects has an example in the table, and
every example in the table is expected by some case. A kind is a
finding's text with the quoted names and the places (line:column) it
names left out, as the compile judge counts them, and with the kind of name a row speaks of for several
(machine, context, event, action) left out too; its severity does not
count (--werror makes every warning an error). fsmgen's refusals, whose
texts are fsmgen's own messages, are one kind.

  check_findings_listed.py <README.md> <cases folder>
"""
import glob
import os
import re
import sys

FINDING = re.compile(r"(?:^|: )(error|warning): (.*)$")


def kind(severity, text):
    if re.match(r"Line:? ?\d", text):
        return "<fsmgen's refusal>"
    # Every token out of place is one kind, whatever was expected.
    if text.startswith("expected ") and ", found " in text:
        return "expected _, found _"
    text = re.sub(r"'[^']*'", "'_'", text)
    text = re.sub(r"\b\d+:\d+\b", "L:C", text)
    text = re.sub(r"^(machine name|context name|event|action) '_' ",
                  "<name> '_' ", text)
    text = re.sub(r"s\.\S+\(\)", "s._()", text)
    text = re.sub(r"U\+[0-9A-F]{4,}", "U+_", text)
    # One kind whatever the name would have named.
    text = re.sub(r"; [^;]* cannot be named so$", "; _ cannot be named so",
                  text)
    # One kind whether one character is stray or several.
    text = text.replace("characters '_'", "character '_'")
    text = text.replace("after them", "after it")
    return text


def listed(readme):
    """The kinds of the examples in the README's findings table: each
    back-quoted finding in a row below the header | Finding | Example |."""
    with open(readme) as f:
        text = f.read()
    start = text.index("| Finding | Example |")
    table = text[start:text.index("\n\n", start)]
    kinds = set()
    for example in re.findall(r"`([^`]*)`", table):
        m = FINDING.search(example)
        if m:
            kinds.add(kind(*m.groups()))
    return kinds


def expected(folder):
    """The kinds that the cases' expected standard output holds."""
    kinds = set()
    for case in glob.glob(os.path.join(folder, "*.case")):
        with open(case, encoding="latin-1") as f:
            section = None
            for line in f.read().splitlines():
                if line.startswith("=== "):
                    section = line.split()[1]
                    continue
                m = FINDING.search(line)
                if section == "stdout" and m and re.match(r"\S+:\d+:\d+: ",
                                                          line):
                    kinds.add(kind(*m.groups()))
    return kinds


def main():
    readme, folder = sys.argv[1:3]
    table, cases = listed(readme), expected(folder)
    problems = ["in no case: " + k for k in sorted(table - cases)]
    problems += ["not in the README's table: " + k
                 for k in sorted(cases - table)]
    if problems:
        sys.exit("\n".join(problems))


if __name__ == "__main__":
    main()
