#!/usr/bin/env python3
"""The compilers judge the checker: fsmgen-check passes a description
without error if and only if the code fsmgen writes for it compiles.

    compile_judge.py <fsmgen> <fsmgen-check> <count> <seed> [<share>]

For each of <count> adversarial descriptions (adversarial.py, from the
fixed seed) it runs fsmgen in a scratch folder and compiles the generated
implementation with g++ and clang++ at -std=c++98 and -std=c++20, with
-Wall -Wextra -Werror less the two warnings the fixed templates force, and
-fsyntax-only, against a context class that declares every action the
description names (given with -include, from a header that Header items
may name too; every other file a Header item names is there, empty), and,
where the generated header is named like a file it includes, with g++ at
-std=c++98 a neighbour file of the same target, which includes system
headers and uses them with the output folder as an include folder, as a
build does (so that a generated header named like one of them fails it). A
refused description counts as one that does not compile. Where the code
compiles and the description has a version line, g++ compiles it into an
object too, whose version string must be the line as written exactly when
the checker gives no warning on the version line. It fails on any
description where the verdicts differ, and when some kind of error finding
(or the version line's warning) was reached fewer than MIN_REACHED times,
so that the descriptions keep testing every check.

With <share> N, only every Nth description goes to the compilers; the
checker and fsmgen still read every one, and every kind must still be
reached. The sanitizer pass judges so: what its sanitizers look at is the
two programs reading each description, not the compilers' verdict, which
the normal pass has in full. A sanitizer's report from either program
fails the description.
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
# Kinds that must be reached even when no description happens to give
# them, by the start of their text: the checks of the items around the
# state list, which only some descriptions have.
REQUIRED = ["version line holds the trigraph", "version line holds '",
            "version line leaves the bidirectional", "Header '",
            "warning: version line"]


VERSION_WARNING = re.compile(rb"<stdin>:\d+:\d+: warning: version line ")
SANITIZER_REPORT = re.compile(rb"ERROR: \w*Sanitizer|runtime error: ")


def context_header(context, actions):
    if not context:
        return ""
    body = "".join("  void %s();\n" % a for a in actions)
    return ("#ifndef JUDGED_CONTEXT\n#define JUDGED_CONTEXT\n"
            "class %s {\npublic:\n%s};\n#endif\n" % (context, body))


def provide_headers(folder, headers):
    """An empty file for each Header item that names no file yet."""
    for name in headers:
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            open(path, "w").close()


def version_string(folder, source):
    """The bytes of the version string in the object file g++ makes of
    source, without the terminating NUL; None when it cannot be found."""
    run = subprocess.run(
        ["g++", "-std=c++98", *FLAGS[1:], "-c", "-include", "context.h",
         "-I", ".", source, "-o", "judged.o"], cwd=folder,
        capture_output=True)
    if run.returncode != 0:
        return None
    symbols = subprocess.run(["nm", "-S", "--defined-only", "judged.o"],
                             cwd=folder, capture_output=True, text=True)
    found = [line.split() for line in symbols.stdout.splitlines()
             if line.endswith("_versID")]
    if len(found) != 1 or found[0][2] != "d":
        return None
    offset, size = int(found[0][0], 16), int(found[0][1], 16)
    subprocess.run(["objcopy", "-O", "binary", "--only-section=.data",
                    "judged.o", "data.bin"], cwd=folder, check=True)
    with open(os.path.join(folder, "data.bin"), "rb") as f:
        data = f.read()
    return data[offset:offset + size - 1]


# Another file of the machine's target: it includes system headers, each
# of which a generated header of its name would hide, and uses something
# that only the system's header declares.
NEIGHBOUR = """#include <assert.h>
#include <errno.h>
#include <math.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <ctime>
int Neighbour() {
  assert(errno == 0);
  return int(sqrt(4.0)) + (signal(SIGINT, SIG_DFL) == SIG_ERR) +
         printf("x") + int(strlen("x")) + int(std::clock());
}
"""


def neighbour_includes():
    """The names of the files the neighbour includes, which are all that a
    generated header could hide from it: where the header has none of
    these names, the neighbour compiles as it does alone."""
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "neighbour.cc"), "w") as f:
            f.write(NEIGHBOUR)
        run = subprocess.run(["g++", "-std=c++98", "-M", "neighbour.cc"],
                             cwd=folder, capture_output=True, text=True,
                             check=True)
    return {os.path.basename(dependency) for dependency in
            run.stdout.replace("\\\n", " ").split()[1:]}


NEIGHBOUR_INCLUDES = neighbour_includes()


def compile_failure(folder):
    """The first compile that fails, or None when all succeed."""
    sources = [n for n in os.listdir(folder) if n.endswith(".cpp")]
    if len(sources) != 1:
        return "fsmgen wrote %s" % sources
    compiles = [(compiler, standard, sources[0])
                for compiler, standard in COMPILES]
    if sources[0][:-len(".cpp")] + ".h" in NEIGHBOUR_INCLUDES:
        with open(os.path.join(folder, "neighbour.cc"), "w") as f:
            f.write(NEIGHBOUR)
        compiles.append(("g++", "c++98", "neighbour.cc"))
    for compiler, standard, source in compiles:
        run = subprocess.run(
            [compiler, "-std=" + standard, *FLAGS, "-include", "context.h",
             "-I", ".", source], cwd=folder, capture_output=True,
            text=True, errors="replace")
        if run.returncode != 0:
            return "%s -std=%s %s:\n%s" % (compiler, standard, source,
                                          run.stderr[:1500])
    return None


def version_verdict(folder, version, findings):
    """None when the checker's word on the version line (a warning or
    none) matches the object file, else the verdict and what differs."""
    sources = [n for n in os.listdir(folder) if n.endswith(".cpp")]
    compiled = version_string(folder, sources[0])
    if compiled is None:
        return "no version string in the object file", None
    written = version.encode("utf-8", "surrogateescape")
    warned = VERSION_WARNING.search(findings) is not None
    if warned == (compiled != written):
        return None
    return ("false alarm: the version string is as written" if warned else
            "miss: the version string is not as written"), (
                "written %r, compiled %r" % (written, compiled))


def judge(job):
    (fsmgen, checker, judged, text, context, actions, headers,
     version) = job
    data = text.encode("utf-8", "surrogateescape")
    check = subprocess.run([checker], input=data, capture_output=True)
    findings = check.stdout.decode("latin-1")
    checker_error = check.returncode == 1
    if check.returncode not in (0, 1) or check.stderr:
        return text, findings, "checker status %d: %s" % (
            check.returncode, check.stderr.decode("latin-1")), None
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, adversarial.CONTEXT_HEADER), "w") as f:
            f.write(context_header(context, actions))
        run = subprocess.run([fsmgen], input=data, cwd=folder,
                             capture_output=True)
        if SANITIZER_REPORT.search(run.stderr):
            return text, findings, "fsmgen: " + run.stderr.decode(
                "latin-1"), None
        if not judged:
            return text, findings, None, None
        failure = ("fsmgen refused: " + run.stdout.decode("latin-1")
                   if run.returncode != 0 else None)
        if failure is None:
            provide_headers(folder, headers)
            failure = compile_failure(folder)
        if failure is None and not checker_error and version is not None:
            wrong = version_verdict(folder, version, check.stdout)
            if wrong is not None:
                return text, findings, wrong[0], wrong[1]
    if checker_error == (failure is not None):
        return text, findings, None, failure
    verdict = ("false alarm: compiles in all four" if checker_error
               else "miss: does not compile")
    return text, findings, verdict, failure


def kinds(findings):
    """The kinds of error findings: their texts with the names left out."""
    for line in findings.splitlines():
        if VERSION_WARNING.match(line.encode("latin-1")):
            yield "warning: version line ..."
        m = re.match(r"<stdin>:\d+:\d+: error: (.*)", line)
        if m:
            text = re.sub(r"'[^'\s]*'", "'_'", m.group(1))
            text = re.sub(r"<[a-z]+\.h> from", "<_> from", text)
            text = re.sub(r"s\.\S+\(\)", "s._()", text)
            text = re.sub(r"U\+[0-9A-F]{4,}", "U+_", text)
            yield re.sub(r"^Line:? \d+", "Line N", text)


def shown(text):
    """The description as a terminal shows it, its odd bytes escaped."""
    return text.encode("utf-8", "surrogateescape").decode(
        "utf-8", "backslashreplace").replace("\0", "\\0")


def main():
    fsmgen, checker = map(os.path.abspath, sys.argv[1:3])
    count, seed = int(sys.argv[3]), int(sys.argv[4])
    share = int(sys.argv[5]) if len(sys.argv) > 5 else 1
    rng = random.Random(seed)
    jobs = [(fsmgen, checker, i % share == 0, *adversarial.Description(rng))
            for i in range(count)]
    reached = collections.Counter()
    per_description = collections.Counter()
    wrong = []
    # One description at a time on each core this process may run on.
    cores = len(os.sched_getaffinity(0))
    with concurrent.futures.ThreadPoolExecutor(max_workers=cores) as pool:
        for text, findings, verdict, failure in pool.map(judge, jobs):
            found = list(kinds(findings))
            reached.update(set(found))
            errors = [k for k in found if not k.startswith("warning:")]
            per_description[min(len(errors), 3)] += 1
            if verdict is not None:
                wrong.append("%s\n--- description:\n%s--- findings:\n%s"
                             "--- compilers:\n%s\n" % (verdict, shown(text),
                                                       findings, failure))
    for kind, times in sorted(reached.items()):
        print("%5d  %s" % (times, kind))
    print("descriptions by their number of errors (3: 3 or more): %s" %
          sorted(per_description.items()))
    print("%d descriptions read, %d of them judged by the compilers" % (
        count, len(range(0, count, share))))
    # fsmgen's own refusals are not checks of the checker's.
    rare = [k for k, n in reached.items()
            if n < MIN_REACHED and not k.startswith("Line N")]
    rare += [r for r in REQUIRED
             if sum(n for k, n in reached.items() if k.startswith(r)) <
             MIN_REACHED]
    if wrong:
        print("\n%d of %d descriptions judged wrong:\n" % (len(wrong), count))
        print("\n".join(wrong[:15]))
    if rare:
        print("\nreached fewer than %d times: %s" % (MIN_REACHED, rare))
    sys.exit(1 if wrong or rare else 0)


if __name__ == "__main__":
    main()
