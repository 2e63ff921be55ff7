#!/usr/bin/env python3
"""Every path of the tree that the README and docs/*.md name in backticks
exists: a file or folder under one of the tree's own top-level folders, or a
file at its root, or a case named as its test is. Names with a placeholder (<target>, *, $VAR) and paths
outside the tree's folders (build products, installed files) are not paths
of the tree and are passed over.

usage: check_named_paths.py <source folder>"""
import os
import re
import sys

BACKTICKED = re.compile(r"`([^`\n]+)`")
PATH = re.compile(r"^[A-Za-z0-9_.\-/]+$")


def named_paths(text, roots, root_files):
    for match in BACKTICKED.finditer(text):
        name = match.group(1).strip()
        if not PATH.match(name) or "//" in name:
            continue
        head = name.split("/", 1)[0]
        if "/" in name and head in roots:
            yield name
        elif "/" not in name and name in root_files:
            yield name


def exists(source, path):
    """A path of the tree, or a case named as its test is (writer/pump for
    tests/fsmgen/cases/writer/pump.case)."""
    if os.path.exists(os.path.join(source, path.rstrip("/"))):
        return True
    tests = os.path.join(source, "tests")
    return any(os.path.exists(os.path.join(tests, program, "cases",
                                           path + ".case"))
               for program in os.listdir(tests))


def main():
    source = sys.argv[1]
    roots = {entry for entry in os.listdir(source)
             if os.path.isdir(os.path.join(source, entry))
             and not entry.startswith(".") and not entry.startswith("build")}
    # Files at the root are named as they are; a name that merely looks like
    # one (a machine's generated file) is not taken for a path.
    root_files = {"README.md", "CMakeLists.txt", "Makefile", ".clang-format"}
    documents = ["README.md"] + sorted(
        os.path.join("docs", name) for name in os.listdir(
            os.path.join(source, "docs")) if name.endswith(".md"))
    missing = []
    checked = 0
    for document in documents:
        with open(os.path.join(source, document), encoding="utf-8") as f:
            text = f.read()
        for path in named_paths(text, roots, root_files):
            checked += 1
            if not exists(source, path):
                missing.append(f"{document}: `{path}` is not in the tree")
    for line in missing:
        print(line)
    if checked == 0:
        print("no path named at all: the pattern no longer finds them")
        return 1
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
