#!/usr/bin/env python3
"""docs/architecture.md against the tree.

The table of the folders against the code: each folder's product
code (its sources, not its tests) includes headers only of the folders its
"May use" cell names, nlohmann/json only where the cell names it, and a
folder the cell restricts to one file ("`reader/` (`main.cc` only)", "its
`main.cc` also ... `check/`") only from that file; every folder the cell
names is used, and every folder of the tree with C++ sources has a row.

usage: check_dependencies.py <source folder>"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
FOLDER = re.compile(r"`([a-z_]+)/`")
FILE = re.compile(r"`([a-z_]+\.(?:cc|h))`")
JSON = "nlohmann/json"
SOURCES = (".cc", ".h", ".re", ".y")
# Folders whose C++ is no program's product: the tests, the benchmarks and
# the examples built with the package.
NOT_PRODUCT = {"tests", "bench", "examples", "editors", "docs", "cmake",
               "scripts"}


def table_rows(text, column):
    """{folder: cell} of the table whose header has column."""
    rows, columns = {}, None
    for line in text.splitlines():
        if not line.startswith("|"):
            columns = None
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if columns is None:
            columns = cells
            continue
        if column not in columns or set(line) <= set("|-: "):
            continue
        folder = FOLDER.fullmatch(cells[0])
        if folder:
            rows[folder.group(1)] = cells[columns.index(column)]
    return rows


def top_level_split(text, separator):
    """text split at each separator outside parentheses."""
    parts, depth, start = [], 0, 0
    for i, c in enumerate(text):
        depth += (c == "(") - (c == ")")
        if c == separator and depth == 0:
            parts.append(text[start:i])
            start = i + 1
    return parts + [text[start:]]


def allowed(cell):
    """{folder or JSON: the files that may use it, or None for all}."""
    uses = {}
    for clause in top_level_split(cell, ";"):
        clause = clause.strip()
        only = FILE.match(clause[4:]) if clause.startswith("its ") else None
        for item in top_level_split(clause, ","):
            restricted = only.group(1) if only else None
            detail = re.search(r"\(([^)]*)\)", item)
            if detail and " only" in detail.group(1):
                named = FILE.fullmatch(detail.group(1).replace(" only", ""))
                restricted = named.group(1) if named else restricted
            outside = re.sub(r"\([^)]*\)", "", item)
            names = FOLDER.findall(outside)
            if JSON in outside:
                names.append(JSON)
            for name in names:
                uses[name] = None if restricted is None else {restricted}
    return uses


def product_files(source, folder):
    for root, _, files in os.walk(os.path.join(source, folder)):
        for name in sorted(files):
            if name.endswith(SOURCES) and "test" not in name:
                yield os.path.relpath(os.path.join(root, name),
                                      os.path.join(source, folder))


def used(source, folder, folders):
    """{folder or JSON: {file that includes it}} for folder's product code."""
    uses = {}
    for path in product_files(source, folder):
        with open(os.path.join(source, folder, path), encoding="utf-8") as f:
            for quote, header in INCLUDE.findall(f.read()):
                head = header.split("/", 1)[0]
                if header.startswith(JSON):
                    uses.setdefault(JSON, set()).add(path)
                elif quote == '"' and head in folders and head != folder:
                    uses.setdefault(head, set()).add(path)
    return uses


def main():
    source = sys.argv[1]
    with open(os.path.join(source, "docs", "architecture.md"),
              encoding="utf-8") as f:
        text = f.read()
    rows = table_rows(text, "May use")
    folders = sorted(
        entry for entry in os.listdir(source)
        if os.path.isdir(os.path.join(source, entry))
        and entry not in NOT_PRODUCT and not entry.startswith((".", "build"))
        and any(True for _ in product_files(source, entry)))
    wrong = ["%s/: C++ sources but no row in the table" % folder
             for folder in folders if folder not in rows]
    for folder in folders:
        if folder not in rows:
            continue
        may = allowed(rows[folder])
        does = used(source, folder, folders)
        for name, files in sorted(does.items()):
            if name not in may:
                wrong.append("%s/ uses %s (%s), which its row does not name"
                             % (folder, name, ", ".join(sorted(files))))
            elif may[name] is not None and files - may[name]:
                wrong.append("%s/ uses %s in %s, its row only in %s" % (
                    folder, name, ", ".join(sorted(files - may[name])),
                    ", ".join(sorted(may[name]))))
        for name in sorted(set(may) - set(does)):
            wrong.append("%s/: its row names %s, which it does not use"
                         % (folder, name))
    if not rows:
        wrong.append("no table with a \"May use\" column")
    cmake_row = table_rows(text, "What it holds").get("cmake", "")
    wrong += ["cmake/%s: not named in the row of cmake/" % name
              for name in sorted(os.listdir(os.path.join(source, "cmake")))
              if name.endswith(".cmake") and "`%s`" % name not in cmake_row]
    print("\n".join(wrong) or "%d folders as the table says" % len(rows))
    sys.exit(1 if wrong else 0)


if __name__ == "__main__":
    main()
