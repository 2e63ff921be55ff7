#!/usr/bin/env python3
"""The compilers judge the checker: fsmgen-check passes a description
without error if and only if the code fsmgen writes for it compiles.

    compile_judge.py <fsmgen> <fsmgen-check> <count> <seed>

For each of <count> adversarial descriptions (adversarial.py, from the
fixed seed) it runs fsmgen in a scratch folder and compiles the generated
implementation with g++ and clang++ at -std=c++98 and -std=c++20, with
-Wall -Wextra -Werror less the two warnings the fixed templates force, and
-fsyntax-only, against a context class that declares every action the
description names (given with -include). A refused description counts as
one that does not compile. It fails on any description where the two
verdicts differ, and when some kind of error finding was reached fewer than
MIN_REACHED times, so that the descriptions keep testing every check.
"""
import collections
import concurrent.futures
import os
import random
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import adversarial  # noqa: E402

COMPILES = [(compiler, standard)
            for standard in ("c++20", "c++98")
            for compiler in ("g++", "clang++")]
FLAGS = ["-fsyntax-only", "-Wall", "-Wextra", "-Werror",
         "-Wno-unused-variable", "-Wno-unused-parameter"]
MIN_REACHED = 5


def context_header(context, actions):
    if not context:
        return ""
    body = "".join("  void %s();\n" % a for a in actions)
    return "class %s {\npublic:\n%s};\n" % (context, body)


def compile_failure(folder):
    """The first compile that fails, or None when all four succeed."""
    sources = [n for n in os.listdir(folder) if n.endswith(".cpp")]
    if len(sources) != 1:
        return "fsmgen wrote %s" % sources
    for compiler, standard in COMPILES:
        run = subprocess.run(
            [compiler, "-std=" + standard, *FLAGS, "-include", "context.h",
             "-I", ".", sources[0]], cwd=folder, capture_output=True,
            text=True, errors="replace")
        if run.returncode != 0:
            return "%s -std=%s:\n%s" % (compiler, standard, run.stderr[:1500])
    return None


def judge(job):
    fsmgen, checker, text, context, actions = job
    check = subprocess.run([checker], input=text.encode(), capture_output=True)
    findings = check.stdout.decode("latin-1")
    checker_error = check.returncode == 1
    if check.returncode not in (0, 1) or check.stderr:
        return text, findings, "checker status %d: %s" % (
            check.returncode, check.stderr.decode("latin-1")), None
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "context.h"), "w") as f:
            f.write(context_header(context, actions))
        run = subprocess.run([fsmgen], input=text.encode(), cwd=folder,
                             capture_output=True)
        failure = ("fsmgen refused: " + run.stdout.decode("latin-1")
                   if run.returncode != 0 else None)
        if failure is None:
            failure = compile_failure(folder)
    if checker_error == (failure is not None):
        return text, findings, None, failure
    verdict = ("false alarm: compiles in all four" if checker_error
               else "miss: does not compile")
    return text, findings, verdict, failure


def kinds(findings):
    """The kinds of error findings: their texts with the names left out."""
    for line in findings.splitlines():
        m = re.match(r"<stdin>:\d+:\d+: error: (.*)", line)
        if m:
            text = re.sub(r"'[^'\s]*'", "'_'", m.group(1))
            text = re.sub(r"s\.\S+\(\)", "s._()", text)
            yield re.sub(r"^Line:? \d+", "Line N", text)


def main():
    fsmgen, checker = map(os.path.abspath, sys.argv[1:3])
    count, seed = int(sys.argv[3]), int(sys.argv[4])
    rng = random.Random(seed)
    jobs = [(fsmgen, checker, *adversarial.Description(rng))
            for _ in range(count)]
    reached = collections.Counter()
    per_description = collections.Counter()
    wrong = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        for text, findings, verdict, failure in pool.map(judge, jobs):
            errors = list(kinds(findings))
            reached.update(set(errors))
            per_description[min(len(errors), 3)] += 1
            if verdict is not None:
                wrong.append("%s\n--- description:\n%s--- findings:\n%s"
                             "--- compilers:\n%s\n" % (verdict, text, findings,
                                                       failure))
    for kind, times in sorted(reached.items()):
        print("%5d  %s" % (times, kind))
    print("descriptions by their number of errors (3: 3 or more): %s" %
          sorted(per_description.items()))
    # fsmgen's own refusals are not checks of the checker's.
    rare = [k for k, n in reached.items()
            if n < MIN_REACHED and not k.startswith("Line N")]
    if wrong:
        print("\n%d of %d descriptions judged wrong:\n" % (len(wrong), count))
        print("\n".join(wrong[:15]))
    if rare:
        print("\nreached fewer than %d times: %s" % (MIN_REACHED, rare))
    sys.exit(1 if wrong or rare else 0)


if __name__ == "__main__":
    main()
