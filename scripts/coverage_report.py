#!/usr/bin/env python3
"""Runs the test suite in a coverage build and reports what it reached.

  coverage_report.py <coverage build folder> [--jobs N] [--no-tests]

Every instrumented program writes its profile into <build>/profiles, a
folder open to every user, since some cases run the program as another
user (theirs go into a folder of that user's own in it). The profiles are merged, and llvm-cov prints a per-file table of the
hand-written product code (generated sources and tests left out) and writes
an HTML report to <build>/coverage/. Then the figures are computed again
from llvm-cov's JSON export, raw and with the lines that no input can reach
left out: a line that ends in the comment "coverage: unreachable, <why>",
or follows that comment on a line of its own, is not counted, nor are the
branches that start on it. Each such line is listed,
and one that the tests reached all the same is named as a mistake.
--no-tests reports on the profiles of the last run without running the
tests. Exits with ctest's status when a test failed, else 0.
"""
import argparse
import glob
import json
import os
import re
import shutil
import subprocess
import sys

# Generated sources, tests and their helpers (lsp/test_text.h), and system
# headers are not ours to measure.
IGNORE = r"(/generated/|/tests/|_test\.cc$|/test_[^/]*$|^/usr/)"
# The instrumented programs whose code is measured, by their paths in the
# build folder; any other fsmgen-* program at its top joins them.
PROGRAMS = ["fsmgen", "fsmgen-dot", "fsmgen-sim", "fsmgen-check",
            "fsmgen-fmt", "fsmgen-lsp", "lines/fsmgen-line-directives",
            "unit_tests"]
# The mark of a line that no input can reach, and why.
UNREACHABLE = re.compile(r"//\s*coverage: unreachable, (.*)$")
# The targets of the hand-written code, with the marked lines left out.
TARGETS = {"lines": 100.0, "branches": 97.0}


def tool(name):
    """llvm-cov or llvm-profdata, plain or with the version of clang++."""
    for candidate in [name] + sorted(glob.glob(f"/usr/bin/{name}-*"),
                                     reverse=True):
        found = shutil.which(candidate)
        if found:
            return found
    sys.exit(f"coverage: {name} not found; install the package llvm")


def line_counts(segments):
    """Line number to execution count of every line that holds code, from a
    file's coverage segments [line, column, count, has count, is region
    entry, is gap], by the rule llvm-cov's own line figures follow."""
    counts = {}
    if not segments:
        return counts
    wrapped = None
    at = 0
    on_line = []
    for line in range(segments[0][0], segments[-1][0] + 1):
        if on_line:
            wrapped = on_line[-1]
        on_line = []
        while at < len(segments) and segments[at][0] == line:
            on_line.append(segments[at])
            at += 1
        starts = [s for s in on_line if s[3] and s[4] and not s[5]]
        skipped = bool(on_line) and not on_line[0][3] and on_line[0][4]
        if skipped or not (starts or (wrapped is not None and wrapped[3])):
            continue
        count = wrapped[2] if wrapped is not None else 0
        counts[line] = max([count] + [s[2] for s in starts])
    return counts


def branch_counts(branches):
    """(line, column) to the counts of the true and the false way of each
    branch; the instances of a template share their branches."""
    counts = {}
    for b in branches:
        key = (b[0], b[1])
        true, false = counts.get(key, (0, 0))
        counts[key] = (true + b[4], false + b[5])
    return counts


def marks(path):
    """Line number to the reason of each line marked unreachable: the line
    that ends in the mark, or the line after a mark that stands alone."""
    found = {}
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, text in enumerate(f, 1):
            m = UNREACHABLE.search(text)
            if m:
                alone = text.lstrip().startswith("//")
                found[number + 1 if alone else number] = m.group(1).strip()
    return found


class Figures:
    def __init__(self):
        self.lines = [0, 0]  # counted, covered
        self.branches = [0, 0]

    def add(self, lines, branches):
        self.lines[0] += len(lines)
        self.lines[1] += sum(1 for c in lines.values() if c > 0)
        self.branches[0] += 2 * len(branches)
        self.branches[1] += sum((t > 0) + (f > 0) for t, f in branches.values())

    def percent(self, kind):
        counted, covered = getattr(self, kind)
        return 100.0 * covered / counted if counted else 100.0

    def text(self, kind):
        counted, covered = getattr(self, kind)
        return f"{self.percent(kind):6.2f}% ({counted - covered} of {counted} missed)"


def report_exclusions(export, source_root):
    """Prints the raw and the final figures per file and in total, and the
    marked lines; returns the total final Figures."""
    raw_total, final_total = Figures(), Figures()
    rows, excluded, mistakes = [], [], []
    for f in export["data"][0]["files"]:
        path = f["filename"]
        name = os.path.relpath(path, source_root)
        lines = line_counts(f["segments"])
        branches = branch_counts(f["branches"])
        raw, final = Figures(), Figures()
        raw.add(lines, branches)
        marked = marks(path)
        for line, why in sorted(marked.items()):
            if line not in lines:
                mistakes.append(f"{name}:{line}: marked, but holds no code")
            elif lines[line] > 0:
                mistakes.append(f"{name}:{line}: marked, but the tests reach it")
            excluded.append(f"{name}:{line}: {why}")
        lines = {l: c for l, c in lines.items() if l not in marked}
        branches = {k: c for k, c in branches.items() if k[0] not in marked}
        final.add(lines, branches)
        for total, figures in ((raw_total, raw), (final_total, final)):
            for kind in ("lines", "branches"):
                for i in range(2):
                    getattr(total, kind)[i] += getattr(figures, kind)[i]
        rows.append((name, raw, final))
    print("\nLines and branches, raw and with the unreachable lines left out:")
    width = max(len(r[0]) for r in rows)
    for name, raw, final in rows:
        print(f"  {name:<{width}}  lines {raw.percent('lines'):6.2f}% "
              f"{final.percent('lines'):6.2f}%  branches "
              f"{raw.percent('branches'):6.2f}% {final.percent('branches'):6.2f}%")
    for label, total in (("raw", raw_total), ("final", final_total)):
        print(f"{label:>6}: lines {total.text('lines')}, "
              f"branches {total.text('branches')}")
    print(f"Lines left out as unreachable ({len(excluded)}):")
    for text in excluded:
        print(f"  {text}")
    for text in mistakes:
        print(f"coverage: {text}")
    met = all(final_total.percent(k) >= v for k, v in TARGETS.items())
    print("coverage: targets " + ", ".join(f"{v:g}% of {k}" for k, v in
                                            TARGETS.items())
          + (": met" if met and not mistakes else ": not met"))
    return final_total


def programs(build):
    """The paths of the measured programs; a missing one stops the report,
    which would else leave its code out in silence."""
    paths = [os.path.join(build, p) for p in PROGRAMS]
    missing = [p for p in paths if not os.path.isfile(p)]
    if missing:
        sys.exit(f"coverage: not built: {', '.join(missing)}")
    return paths + sorted(
        p for p in glob.glob(os.path.join(build, "fsmgen-*"))
        if p not in paths and os.path.isfile(p) and os.access(p, os.X_OK))


def run_tests(build, jobs, profiles):
    shutil.rmtree(profiles, ignore_errors=True)
    os.makedirs(profiles)
    os.chmod(profiles, 0o1777)
    env = dict(os.environ,
               LLVM_PROFILE_FILE=os.path.join(profiles, "%p-%m.profraw"))
    return subprocess.run(["ctest", "--output-on-failure", "-j", jobs],
                          cwd=build, env=env).returncode


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--jobs", default="2")
    parser.add_argument("--no-tests", action="store_true")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    profiles = os.path.join(build, "profiles")
    status = 0 if args.no_tests else run_tests(build, args.jobs, profiles)
    # Those of the cases run as another user are in a folder of its own.
    raw = glob.glob(os.path.join(profiles, "**", "*.profraw"), recursive=True)
    if not raw:
        sys.exit("coverage: the tests wrote no profile")
    merged = os.path.join(build, "coverage.profdata")
    subprocess.run([tool("llvm-profdata"), "merge", "-sparse", "-o", merged]
                   + raw, check=True)
    objects = []
    for path in programs(build):
        objects += [path] if not objects else ["-object", path]
    common = ["-instr-profile", merged, "-ignore-filename-regex", IGNORE]
    subprocess.run([tool("llvm-cov"), "show", "-format=html",
                    "-output-dir", os.path.join(build, "coverage")]
                   + objects + common, check=True)
    subprocess.run([tool("llvm-cov"), "report"] + objects + common,
                   check=True)
    export = subprocess.run([tool("llvm-cov"), "export", "-skip-functions"]
                            + objects + common, check=True,
                            capture_output=True).stdout
    source_root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    report_exclusions(json.loads(export), source_root)
    print(f"coverage: HTML report in {os.path.join(build, 'coverage')}")
    sys.exit(status)


if __name__ == "__main__":
    main()
