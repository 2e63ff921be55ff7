#!/usr/bin/env python3
"""The command lines of fsmgen-check, fsmgen-dot, fsmgen-sim, fsmgen-fmt,
fsmgen-lsp, fsmgen-trace, fsmgen-cov, fsmgen-test and the internal
fsmgen-line-directives, which share one parser
and one set of conventions: each case runs one tool with
its arguments, in a scratch folder holding the files below, and checks the
exact status, standard output and standard error.

  command_line_test.py <version> <fsmgen-check> <fsmgen-dot> <fsmgen-sim>
                       <fsmgen-fmt> <fsmgen-lsp> <fsmgen-line-directives>
                       <fsmgen-trace> <fsmgen-cov> <fsmgen-test>

Every case is run; the failing ones are listed.
"""
import os
import subprocess
import sys
import tempfile

# A description with two warnings, so that the file's name shows in the
# findings that fsmgen-check prints and fsmgen-dot prints beside its
# drawing.
WARNED = b"FSMName M Context C\n{ A { Go A {} } }\n"
FILES = {"m.fsm": WARNED, "-x.fsm": WARNED}
# A trace and a ring buffer's dump of WARNED's machine (its digest as
# fsmgen-trace computes it), each with a malformed line.
DIGEST = b"9f4e285e683507e6"
FILES["m.jsonl"] = (b'{"fsmgen-trace":1,"machine":"M","digest":"' + DIGEST +
                    b'"}\n{"event":"Go","from":"A","to":"A"}\n{"event":"Go"}\n')
FILES["other.jsonl"] = b'{"fsmgen-trace":1,"machine":"N","digest":"00"}\n'
FILES["m.dump"] = b"fsmgen-ring 1 M " + DIGEST + b" 0\n4 0 0 1\n5 x\n6 9 0 0\n"
FILES["other.dump"] = b"fsmgen-ring 1 M 0123456789abcdef 0\n4 0 0 0\n"
# A description fsmgen refuses.
FILES["broken.fsm"] = b"FSMName M Context C\n{ A { Go } }\n"
# An event with the name of a member of fsmgen-trace's wrapper.
FILES["member.fsm"] = b"FSMName M Context C\n{ A { FsmgenTraceSink A {} } }\n"


def findings(name):
    return (f"{name}:2:1: warning: no Initial item: the machine's state is "
            f"never set, so its first event is undefined behaviour\n"
            f"{name}:2:3: warning: state 'A' is not the initial state and no "
            f"transition enters it\n").encode()


DOT = (b'digraph "M" {\n  compound=true;\n  rankdir=TB;\n  label="M";\n'
       b'  labelloc=t;\n  fontname="Helvetica,Arial,sans-serif";\n'
       b'  node [shape=box, style=rounded, '
       b'fontname="Helvetica,Arial,sans-serif", fontsize=12];\n'
       b'  edge [fontname="Helvetica,Arial,sans-serif", fontsize=12];\n'
       b'  "A" [label="A"];\n  "A" -> "A" [label="Go"];\n}\n')
DOT_LR = DOT.replace(b"rankdir=TB", b"rankdir=LR")
MERMAID = b"---\ntitle: M\n---\nstateDiagram-v2\n  A\n  A --> A : Go\n"
MERMAID_LR = MERMAID.replace(b"v2\n", b"v2\n  direction LR\n")

# What stands in for a text the case cannot spell out: the tool's help
# (checked once to begin with its usage line, then the same bytes for
# every way of asking), its version line, the page fsmgen-sim writes for
# WARNED on standard input.
HELP, VERSION, PAGE, FORMATTED = "help", "version", "page", "formatted"
USAGE = {
    "fsmgen-check": b"usage: fsmgen-check [--werror] [--remarks] "
                    b"[--format=gnu|json|sarif]\n"
                    b"                    [file...]\n\n",
    "fsmgen-dot": b"usage: fsmgen-dot [--format=dot|mermaid] "
                  b"[--rankdir=TB|LR] [--no-actions] [file]\n\n",
    "fsmgen-sim": b"usage: fsmgen-sim [--trace=FILE] [file] > machine.html\n",
    "fsmgen-fmt": b"usage: fsmgen-fmt [--check] [--diff] [-i] [file...]\n\n",
    "fsmgen-lsp": b"usage: fsmgen-lsp [--stdio]\n\n",
    "fsmgen-line-directives": b"usage: fsmgen-line-directives DESCRIPTION "
                              b"GENERATED COPY\n\n",
    "fsmgen-trace": b"usage: fsmgen-trace [file]\n",
    "fsmgen-cov": b"usage: fsmgen-cov [--format=table|markdown|json|lcov] "
                  b"[--fail-under=PCT] description trace...\n\n",
    "fsmgen-test": b"usage: fsmgen-test [--framework=gtest|doctest] -o DIR "
                   b"[file]\n",
}
# How standard output is given: a pipe (None), the full device, closed.
FULL, CLOSED = "full", "closed"


def refused(tool, what):
    return 2, b"", f"{tool}: {what}\nTry '{tool} --help'.\n".encode()


def unreadable(tool, name, why):
    return 2, b"", f"{tool}: {name}: {why}\n".encode()


def common(tool, out, err):
    """The cases every tool has; out and err give its standard output and
    error for WARNED with no option, read under the name they are given."""
    return [
        (["-h"], 0, HELP, b""),
        (["--help"], 0, HELP, b""),
        (["--help", "extra", "--bogus-after-help"],
         *refused(tool, "unknown option '--bogus-after-help'")),
        (["--version"], 0, VERSION, b""),
        (["--help", "--version"], 0, HELP, b""),
        (["--version=2"], *refused(tool, "option '--version' takes no value")),
        (["--help=x"], *refused(tool, "option '--help' takes no value")),
        (["--bogus"], *refused(tool, "unknown option '--bogus'")),
        (["--bogus=1"], *refused(tool, "unknown option '--bogus'")),
        (["--HELP"], *refused(tool, "unknown option '--HELP'")),
        (["-x"], *refused(tool, "unknown option '-x'")),
        (["-hx"], *refused(tool, "unknown option '-x'")),
        ([], 0, out("<stdin>"), err("<stdin>")),
        (["-"], 0, out("<stdin>"), err("<stdin>")),
        (["m.fsm"], 0, out("m.fsm"), err("m.fsm")),
        (["--", "-x.fsm"], 0, out("-x.fsm"), err("-x.fsm")),
        (["--", "--"], *unreadable(tool, "--", "No such file or directory")),
        (["missing.fsm"],
         *unreadable(tool, "missing.fsm", "No such file or directory")),
        ([""], *unreadable(tool, "", "No such file or directory")),
        (["folder"], *unreadable(tool, "folder", "Is a directory")),
    ]


def check_cases():
    tool = "fsmgen-check"
    both = findings("m.fsm") + findings("<stdin>")
    return common(tool, findings, lambda name: b"") + [
        (["m.fsm", "-"], 0, both, b""),
        (["m.fsm", "--", "-"], 0, both, b""),
        (["--werror", "m.fsm"], 1,
         findings("m.fsm").replace(b"warning", b"error"), b""),
        (["m.fsm", "--werror"], 1,
         findings("m.fsm").replace(b"warning", b"error"), b""),
        (["--werror=yes"], *refused(tool, "option '--werror' takes no value")),
        (["--format=gnu", "m.fsm"], 0, findings("m.fsm"), b""),
        (["--format", "gnu", "--werror", "m.fsm"], 1,
         findings("m.fsm").replace(b"warning", b"error"), b""),
        (["--format=dot"], *refused(tool, "option '--format' takes gnu, "
                                          "json or sarif, not 'dot'")),
        (["--format=JSON"], *refused(tool, "option '--format' takes gnu, "
                                           "json or sarif, not 'JSON'")),
        (["--format"], *refused(tool, "option '--format' needs a value: "
                                      "gnu, json or sarif")),
        (["--format="], *refused(tool, "option '--format' takes gnu, json "
                                       "or sarif, not ''")),
        # A document that cannot be written fails the run.
        (["--format=json", "m.fsm"], 2, FULL,
         b"fsmgen-check: standard output: No space left on device\n"),
        (["--format", "sarif", "m.fsm"], 2, CLOSED,
         b"fsmgen-check: standard output: Bad file descriptor\n"),
        (["missing.fsm", "m.fsm"], 2, findings("m.fsm"),
         b"fsmgen-check: missing.fsm: No such file or directory\n"),
    ]


def dot_cases():
    tool = "fsmgen-dot"
    values = "dot or mermaid"
    return common(tool, lambda name: DOT, findings) + [
        (["--format", "mermaid"], 0, MERMAID, findings("<stdin>")),
        (["--format=mermaid"], 0, MERMAID, findings("<stdin>")),
        (["--format=mermaid", "m.fsm"], 0, MERMAID, findings("m.fsm")),
        (["m.fsm", "--format", "mermaid"], 0, MERMAID, findings("m.fsm")),
        (["--format", "dot", "-"], 0, DOT, findings("<stdin>")),
        (["--format=mermaid", "--format=dot"], 0, DOT, findings("<stdin>")),
        (["--rankdir", "LR", "--format", "mermaid"], 0, MERMAID_LR,
         findings("<stdin>")),
        (["--rankdir=LR"], 0, DOT_LR, findings("<stdin>")),
        (["--no-actions"], 0, DOT, findings("<stdin>")),
        (["--format"], *refused(tool, f"option '--format' needs a value: "
                                      f"{values}")),
        (["--format="], *refused(tool, f"option '--format' takes {values}, "
                                       f"not ''")),
        (["--format=svg"], *refused(tool, f"option '--format' takes "
                                          f"{values}, not 'svg'")),
        (["--format", "Mermaid"], *refused(tool, f"option '--format' takes "
                                                 f"{values}, not 'Mermaid'")),
        # The value after a space is the value, whatever it looks like.
        (["--format", "--no-actions"],
         *refused(tool, f"option '--format' takes {values}, not "
                        f"'--no-actions'")),
        (["--rankdir"], *refused(tool, "option '--rankdir' needs a value: "
                                       "TB or LR")),
        (["--rankdir=lr"], *refused(tool, "option '--rankdir' takes TB or "
                                          "LR, not 'lr'")),
        (["--no-actions=yes"],
         *refused(tool, "option '--no-actions' takes no value")),
        (["m.fsm", "m.fsm"],
         *refused(tool, "unexpected argument 'm.fsm' (one description file "
                        "at most)")),
        (["-", "--format=mermaid", "x"],
         *refused(tool, "unexpected argument 'x' (one description file at "
                        "most)")),
        (["--werror"], *refused(tool, "unknown option '--werror'")),
        (["--coverage=folder", "m.fsm"], 2, b"",
         findings("m.fsm") + b"fsmgen-dot: folder: Is a directory\n"),
        (["--format=mermaid"], 1, FULL,
         findings("<stdin>") + b"fsmgen-dot: standard output: No space left "
                               b"on device\n"),
        (["m.fsm"], 1, CLOSED,
         findings("m.fsm") + b"fsmgen-dot: standard output: Bad file "
                             b"descriptor\n"),
        (["--help"], 1, FULL,
         b"fsmgen-dot: standard output: No space left on device\n"),
        (["--version"], 1, CLOSED,
         b"fsmgen-dot: standard output: Bad file descriptor\n"),
    ]


def sim_cases():
    tool = "fsmgen-sim"
    return common(tool, lambda name: PAGE, lambda name: b"") + [
        (["--format=mermaid"], *refused(tool, "unknown option '--format'")),
        (["--rankdir", "LR"], *refused(tool, "unknown option '--rankdir'")),
        (["--no-actions"], *refused(tool, "unknown option '--no-actions'")),
        (["m.fsm", "-"],
         *refused(tool, "unexpected argument '-' (one description file at "
                        "most)")),
        (["m.fsm"], 1, FULL,
         b"fsmgen-sim: standard output: No space left on device\n"),
        ([], 1, CLOSED, b"fsmgen-sim: standard output: Bad file "
                        b"descriptor\n"),
        (["-h"], 1, CLOSED, b"fsmgen-sim: standard output: Bad file "
                            b"descriptor\n"),
        (["--trace"], *refused(tool, "option '--trace' needs a value: FILE")),
        (["--trace=", "m.fsm"],
         *unreadable(tool, "", "No such file or directory")),
        (["--trace=missing.jsonl", "m.fsm"],
         *unreadable(tool, "missing.jsonl", "No such file or directory")),
        # A trace's malformed lines, and a trace of another machine, are
        # named; the page is written all the same.
        (["--trace", "m.jsonl", "m.fsm"], 1, FULL,
         b"m.jsonl:3: no \"from\" member\n"
         b"fsmgen-sim: standard output: No space left on device\n"),
        (["--trace=m.jsonl", "--follow=m.jsonl"],
         *refused(tool, "--trace and --follow exclude each other")),
        (["--port=8080", "m.fsm"], *refused(tool, "--port needs --follow")),
        (["--follow=m.jsonl", "--port=65536"],
         *refused(tool, "option '--port' takes a port number from 0 to 65535, "
                        "not '65536'")),
        (["--follow", "m.jsonl", "--port", "-1"],
         *refused(tool, "option '--port' takes a port number from 0 to 65535, "
                        "not '-1'")),
        *[(["--follow=m.jsonl", "--port=" + value],
           *refused(tool, "option '--port' takes a port number from 0 to "
                          f"65535, not '{value}'"))
          for value in ["", "80x", "99999999999999999999"]],
        (["--trace=other.jsonl"], 1, FULL,
         b"fsmgen-sim: other.jsonl: a trace of N with digest 00, not of this "
         b"description's M with digest " + DIGEST + b"; replayed all the "
         b"same\nfsmgen-sim: standard output: No space left on device\n"),
    ]


def trace_cases():
    """The wrapper goes to a file in the current folder, nothing to
    standard output; --decode writes the dump as a trace."""
    tool = "fsmgen-trace"
    decoded = (b'{"fsmgen-trace":1,"machine":"M","digest":"' + DIGEST +
               b'"}\n{"seq":4,"event":"Go","from":"A","to":"?1"}\n')
    return common(tool, lambda name: b"", lambda name: b"") + [
        (["--decode"], *refused(tool, "option '--decode' needs a value: DUMP")),
        (["--decode=", "m.fsm"],
         *unreadable(tool, "", "No such file or directory")),
        (["--decode=-"], *refused(tool, "the dump and the description cannot "
                                        "both be standard input")),
        (["--decode=missing.dump", "m.fsm"],
         *unreadable(tool, "missing.dump", "No such file or directory")),
        (["--decode=m.dump", "m.fsm"], 0, decoded,
         b'm.dump:3: "x" is no number\nm.dump:4: no event numbered 9\n'),
        (["--decode", "m.dump"], 0, decoded,
         b'm.dump:3: "x" is no number\nm.dump:4: no event numbered 9\n'),
        (["--decode=other.dump", "m.fsm"], 1, b"",
         b"other.dump:1: a dump of the machine M with digest 0123456789abcdef, "
         b"not of this description's M with digest " + DIGEST + b"\n"),
        (["--decode=m.fsm", "m.fsm"], 1, b"",
         b'm.fsm:1: not a ring dump: no "fsmgen-ring 1" line\n'),
        (["--decode=m.dump", "m.fsm"], 1, FULL,
         b'm.dump:3: "x" is no number\nm.dump:4: no event numbered 9\n'
         b"fsmgen-trace: standard output: No space left on device\n"),
        (["member.fsm"], 1, b"", b"fsmgen-trace: the event FsmgenTraceSink "
         b"has the name of a member of the wrapper; rename it\n"),
    ]


def cov_cases():
    """A description and its traces, two files at least; the table of
    m.jsonl, whose malformed line is named."""
    tool = "fsmgen-cov"
    table = (b"State  Transitions       Entered  Never taken\n"
             b"A      1/1 100.0 %       1\nTotal  1/1 100.0 %\n")
    expected = "expected a description and its traces"
    return [
        (["-h"], 0, HELP, b""),
        (["--version"], 0, VERSION, b""),
        (["--bogus"], *refused(tool, "unknown option '--bogus'")),
        ([], *refused(tool, expected)),
        (["m.fsm"], *refused(tool, expected)),
        (["m.fsm", "m.jsonl"], 0, table, b'm.jsonl:3: no "from" member\n'),
        (["--format", "table", "m.fsm", "-"], 0, b"State  Transitions       "
         b"Entered  Never taken\nA      0/1 0.0 %         0        Go\n"
         b"Total  0/1 0.0 %\n",
         b"<stdin>:1: not a JSON object\n<stdin>:2: not a JSON object\n"),
        (["--format=xml", "m.fsm", "m.jsonl"],
         *refused(tool, "option '--format' takes table, markdown, json or "
                        "lcov, not 'xml'")),
        *[(["--fail-under=" + value, "m.fsm", "m.jsonl"],
           *refused(tool, "option '--fail-under' takes a percentage from 0 "
                          f"to 100, not '{value}'"))
          for value in ["101", "", "5x", "1e999", "-1"]],
        (["missing.fsm", "m.jsonl"],
         *unreadable(tool, "missing.fsm", "No such file or directory")),
        (["broken.fsm", "m.jsonl"], 1, b"", b"Line 2:parse error\n"),
        (["m.fsm", "missing.jsonl"],
         *unreadable(tool, "missing.jsonl", "No such file or directory")),
        (["m.fsm", "other.jsonl"], 1, b"",
         b"fsmgen-cov: other.jsonl: a trace of N with digest 00, not of this "
         b"description's M with digest " + DIGEST + b"\n"),
        (["m.fsm", "m.jsonl"], 1, FULL,
         b'm.jsonl:3: no "from" member\n'
         b"fsmgen-cov: standard output: No space left on device\n"),
    ]


def fmt_cases():
    tool = "fsmgen-fmt"
    return common(tool, lambda name: FORMATTED, lambda name: b"") + [
        (["--check", "m.fsm"], 1, b"m.fsm\n", b""),
        (["-i", "--check", "m.fsm"],
         *refused(tool, "-i and --check exclude each other")),
        (["-i"], *refused(tool, "-i needs the names of files, not standard "
                                "input")),
        (["-i", "m.fsm", "-"],
         *refused(tool, "-i needs the names of files, not standard input")),
        (["--check=yes"], *refused(tool, "option '--check' takes no value")),
        (["--format=dot"], *refused(tool, "unknown option '--format'")),
    ]


CUT_SHORT = (b"fsmgen-lsp: the input ended inside a message's header, after "
             b"38 bytes of it\n")


def lsp_cases():
    """The server takes no file; standard input is its channel, and
    WARNED there is no message: it ends with the input, never shut down,
    saying that the input ended before a header did."""
    tool = "fsmgen-lsp"
    return [
        (["-h"], 0, HELP, b""),
        (["--help"], 0, HELP, b""),
        (["--stdio", "--help"], 0, HELP, b""),
        (["--version"], 0, VERSION, b""),
        (["--stdio=1"], *refused(tool, "option '--stdio' takes no value")),
        (["--bogus"], *refused(tool, "unknown option '--bogus'")),
        (["m.fsm"], *refused(tool, "unexpected argument 'm.fsm'")),
        (["-h"], 1, CLOSED, b"fsmgen-lsp: standard output: Bad file "
                            b"descriptor\n"),
        ([], 1, b"", CUT_SHORT),
        (["--stdio"], 1, b"", CUT_SHORT),
    ]


def lines_cases():
    """Exactly three files: the description, fsmgen's .cpp, the copy's
    name; a .cpp that cannot be read is named with its error."""
    tool = "fsmgen-line-directives"
    expected = "expected DESCRIPTION GENERATED COPY"
    return [
        (["-h"], 0, HELP, b""),
        (["--version"], 0, VERSION, b""),
        (["m.fsm", "m.cpp"], *refused(tool, expected)),
        ([], *refused(tool, expected)),
        (["m.fsm", "m.cpp", "c.cpp", "d.cpp"],
         *refused(tool, expected)),
        (["--werror", "m.fsm", "m.cpp", "c.cpp"],
         *refused(tool, "unknown option '--werror'")),
        (["m.fsm", "missing.cpp", "c.cpp"], 1, b"",
         b"fsmgen-line-directives: missing.cpp: No such file or directory\n"),
    ]


def suite_cases():
    """One folder to write into, or one kept suite to check, and at most
    one description; a kept suite that cannot be read is named with its
    error."""
    tool = "fsmgen-test"
    needed = "-o DIR or --check SUITE is needed"
    return [
        (["-h"], 0, HELP, b""),
        (["--help"], 0, HELP, b""),
        (["--version"], 0, VERSION, b""),
        (["--bogus"], *refused(tool, "unknown option '--bogus'")),
        (["-x"], *refused(tool, "unknown option '-x'")),
        ([], *refused(tool, needed)),
        (["m.fsm"], *refused(tool, needed)),
        (["-o"], *refused(tool, "option '-o' needs a value: DIR")),
        (["--output"], *refused(tool, "option '--output' needs a value: DIR")),
        (["--check"], *refused(tool, "option '--check' needs a value: SUITE")),
        (["-o", "out", "--check", "s.cpp"],
         *refused(tool, "-o and --check exclude each other")),
        (["--framework=cppunit", "-o", "out"],
         *refused(tool, "option '--framework' takes gtest or doctest, not "
                        "'cppunit'")),
        (["-o", "out", "m.fsm", "m.fsm"],
         *refused(tool, "unexpected argument 'm.fsm' (one description file "
                        "at most)")),
        (["-o", "out", "missing.fsm"],
         *unreadable(tool, "missing.fsm", "No such file or directory")),
        (["-o", "out", "folder"],
         *unreadable(tool, "folder", "Is a directory")),
        (["-oout", "m.fsm"], 0, b"", b""),
        (["--output=out", "--framework", "doctest", "-"], 0, b"", b""),
        (["--check", "missing_test.cpp", "m.fsm"], 1, b"",
         b"fsmgen-test: missing_test.cpp: No such file or directory\n"),
        # The folder, or a file of the suite, that cannot be written.
        (["-o", "missing/out", "m.fsm"], 1, b"",
         b"fsmgen-test: missing/out: No such file or directory\n"),
        (["-o", "m.fsm", "m.fsm"], 1, b"",
         b"fsmgen-test: m.fsm/fsmgen_test_context.h: Not a directory\n"),
        (["-o", "taken", "m.fsm"], 1, b"",
         b"fsmgen-test: taken/fsmgen_test_context.h: Is a directory\n"),
        (["-o", "full", "m.fsm"], 1, b"",
         b"fsmgen-test: full/fsmgen_test_context.h: No space left on "
         b"device\n"),
    ]


def run(binary, args, folder, stdout=None):
    """Status, standard output and standard error of one run."""
    kwargs = {}
    if stdout == CLOSED:
        kwargs["preexec_fn"] = lambda: os.close(1)
    with open("/dev/full", "wb") as full:
        got = subprocess.run(
            [binary] + args, input=WARNED, cwd=folder, timeout=120,
            stdout=full if stdout == FULL else
            subprocess.DEVNULL if stdout == CLOSED else subprocess.PIPE,
            stderr=subprocess.PIPE, **kwargs)
    return got.returncode, got.stdout or b"", got.stderr


def main():
    version = sys.argv[1]
    binaries = dict(zip(["fsmgen-check", "fsmgen-dot", "fsmgen-sim",
                         "fsmgen-fmt", "fsmgen-lsp", "fsmgen-line-directives",
                         "fsmgen-trace", "fsmgen-cov", "fsmgen-test"],
                        sys.argv[2:11]))
    tables = {"fsmgen-check": check_cases(), "fsmgen-dot": dot_cases(),
              "fsmgen-sim": sim_cases(), "fsmgen-fmt": fmt_cases(),
              "fsmgen-lsp": lsp_cases(),
              "fsmgen-line-directives": lines_cases(),
              "fsmgen-trace": trace_cases(), "fsmgen-cov": cov_cases(),
              "fsmgen-test": suite_cases()}
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        for name, data in FILES.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
        os.mkdir(os.path.join(folder, "folder"))
        # A suite's folder whose first file is a folder, and one whose
        # first file's temporary copy is a full device.
        os.makedirs(os.path.join(folder, "taken", "fsmgen_test_context.h",
                                 "inside"))
        os.mkdir(os.path.join(folder, "full"))
        os.symlink("/dev/full", os.path.join(
            folder, "full", "fsmgen_test_context.h.fsmgen-test"))
        for tool, cases in tables.items():
            binary = binaries[tool]
            help_text = run(binary, ["--help"], folder)[1]
            if not help_text.startswith(USAGE[tool]):
                failures.append(f"{tool} --help: {help_text[:200]!r}")
            stand_ins = {HELP: help_text,
                         VERSION: f"{tool} {version}\n".encode(),
                         PAGE: run(binary, [], folder)[1],
                         FORMATTED: run(binary, [], folder)[1]}
            if not stand_ins[PAGE].startswith(b"<!DOCTYPE html>") \
                    and tool == "fsmgen-sim":
                failures.append(f"{tool}: no page: {stand_ins[PAGE][:80]!r}")
            if tool == "fsmgen-fmt" and not stand_ins[FORMATTED].startswith(
                    b"FSMName M\nContext C\n{\n"):
                failures.append(f"{tool}: not laid out: "
                                f"{stand_ins[FORMATTED][:80]!r}")
            for args, status, out, err in cases:
                redirect = out if out in (FULL, CLOSED) else None
                expected = (status, b"" if redirect else
                            stand_ins.get(out, out), err)
                got = run(binary, args, folder, redirect)
                if got != expected:
                    failures.append(f"{tool} {args} {redirect or ''}:\n"
                                    f"  expected {expected!r}\n"
                                    f"  got      {got!r}")
    if failures:
        sys.exit("\n".join(failures))


if __name__ == "__main__":
    main()
