#!/usr/bin/env python3
"""The programs when a library call fails: each case makes one call fail
through the fault-injection library and checks the exact result.

  fault_test.py <fault library> <program name> <binary>

A case either names the exact status, standard output, standard error and
files of the run, or is SAME: a failure the program must get over (a call
interrupted by a signal and tried again, memory refused once and asked for
again), whose run must be byte for byte the run without the fault. Every
case is run; the failing ones are listed.
"""
import os
import subprocess
import sys
import tempfile

SAME = "same as the run without the fault"

ONE = b"FSMName One\nContext C\nInitial Only\n{\n  Only { Poke * Count }\n}\n"
CHECKED = b"FSMName M Context C Initial A\n{ A { Go A {} } @ }\n"
ONE_H_AND_CPP = ["one.cpp", "one.h"]
# fsmgen's .cpp of ONE, which fsmgen-line-directives copies unchanged when
# it cannot read the description.
ONE_CPP = (b'#include "one.h"\n\nstatic char _versID[] = "No Version.";\n\n'
           b"OneOnlyState One::OnlyState;\n\n"
           b"void OneState::Poke( One& ) {}\n\n"
           b"void OneOnlyState::Poke(One& s) {\n  s.Count();\n}\n\n"
           b"One::One() : itsState(&OnlyState) {\n}\n")
DIRECTED = (["one.fsm", "one.cpp", "one.cpp"],
            {"one.fsm": ONE, "one.cpp": ONE_CPP}, b"")
# A ring buffer's dump of ONE's machine, and the trace it decodes to.
ONE_DUMP = b"fsmgen-ring 1 One 377d08faf35c0035 0\n1 0 0 0\n"
ONE_TRACE = (b'{"fsmgen-trace":1,"machine":"One","digest":"377d08faf35c0035"}\n'
             b'{"seq":1,"event":"Poke","from":"Only","to":"Only"}\n')
DECODED = (["--decode=one.dump", "one.fsm"],
           {"one.fsm": ONE, "one.dump": ONE_DUMP}, b"")
# A machine whose files are each larger than the writer's buffer of 1 MiB,
# so that each is written in several pieces.
BIG = (b"FSMName Big\nContext C\nInitial S0\n{\n"
       + b"".join(b"  S%d { Event%d S%d {} }\n" % (i, i, i + 1)
                  for i in range(20000))
       + b"  S20000 {}\n}\n")



def framed(*messages):
    """A stream of language-server messages, each framed."""
    return b"".join(b"Content-Length: %d\r\n\r\n%s" % (len(m), m)
                    for m in messages)


# A whole session of the language server: initialize, shutdown, exit.
SESSION = framed(
    b'{"jsonrpc":"2.0","id":1,"method":"initialize","params":{}}',
    b'{"jsonrpc":"2.0","method":"initialized","params":{}}',
    b'{"jsonrpc":"2.0","id":2,"method":"shutdown"}',
    b'{"jsonrpc":"2.0","method":"exit"}')
# The same with a document opened and asked about.
SESSION_DOCUMENT = framed(
    b'{"jsonrpc":"2.0","id":1,"method":"initialize","params":{}}',
    b'{"jsonrpc":"2.0","method":"textDocument/didOpen","params":'
    b'{"textDocument":{"uri":"file:///a.fsm","languageId":"fsm",'
    b'"version":1,"text":"FSMName M\\n{ A { Go A {} } }\\n"}}}',
    b'{"jsonrpc":"2.0","id":2,"method":"textDocument/hover","params":'
    b'{"textDocument":{"uri":"file:///a.fsm"},'
    b'"position":{"line":1,"character":2}}}',
    b'{"jsonrpc":"2.0","id":3,"method":"shutdown"}',
    b'{"jsonrpc":"2.0","method":"exit"}')
UNWRITTEN = b"fsmgen-lsp: standard output could not be written\n"
# fsmgen-fmt -i on CHECKED, and the result of a run that leaves it as it
# was, saying why.
IN_PLACE = (["-i", "a.fsm"], {"a.fsm": CHECKED}, b"")


def untouched(why):
    return (2, b"", b"fsmgen-fmt: a.fsm: " + why + b"\n", ["a.fsm"],
            {"a.fsm": CHECKED})


# name, arguments, files made first, standard input, fault, then SAME or
# (status, standard output, standard error, names of the files left[, the
# bytes of some of them])
CASES = {
    "fsmgen": [
        ("an interrupted read is read again", [], {}, ONE,
         "fread:0:EINTR:1", SAME),
        ("a read that fails after some input delivers that input, then "
         "ends the run", [], {}, ONE, "fread:1:EIO",
         (2, b"", b"input in flex scanner failed\n", ONE_H_AND_CPP)),
        ("an interrupted write is written again", [], {}, ONE,
         "write:0:EINTR:1", SAME),
        ("a write that takes nothing and gives no reason is an I/O error",
         [], {}, ONE, "write:0:0",
         (1, b"", b"one.h: Input/output error\n", ONE_H_AND_CPP)),
        ("a header whose every write fails is reported once, with the "
         "first error, and ends the run", [], {}, BIG, "write:0:ENOSPC",
         (1, b"", b"big.h: No space left on device\n", ["big.cpp", "big.h"])),
        ("a file whose close fails is reported", [], {}, ONE,
         "close:0:EIO:1",
         (1, b"", b"one.h: Input/output error\n", ONE_H_AND_CPP)),
        ("the name table refused before main is asked for again", [], {},
         ONE, "mmap:0:ENOMEM:1", SAME),
        ("the name table refused at the start of the run", [], {}, ONE,
         "mmap:1:ENOMEM", (2, b"", b"out of dynamic memory\n", [])),
        ("address space refused once is asked for in half", [], {}, ONE,
         "mmap:2:ENOMEM:1", SAME),
        ("address space refused at every size", [], {}, ONE,
         "mmap:2:ENOMEM", (2, b"", b"out of dynamic memory\n", [])),
        ("memory refused for the records", [], {}, ONE, "mprotect:0:ENOMEM",
         (2, b"", b"out of dynamic memory\n", [])),
        ("no address-space limit to be read", [], {}, ONE,
         "getrlimit:0:EINVAL", SAME),
    ],
    "fsmgen-dot": [
        ("standard output whose flush fails with no reason", [], {}, ONE,
         "fflush:0:0",
         (1, b"", b"fsmgen-dot: standard output: Input/output error\n", [])),
        ("the read of --coverage's file fails",
         ["--coverage=one.json", "one.fsm"],
         {"one.fsm": ONE, "one.json": b'{"machine":"One"}\n'}, b"",
         "fread:3:EIO",
         (2, b"", b"fsmgen-dot: one.json: Input/output error\n",
          ["one.fsm", "one.json"])),
    ],
    "fsmgen-sim": [
        ("no temporary file for the graph", [], {}, ONE, "tmpfile:0:EMFILE",
         (1, b"", b"fsmgen-sim: cannot write the graph for dot: "
          b"Too many open files\n", [])),
        ("the graph file refuses the graph", [], {}, ONE, "fwrite:0:ENOSPC",
         (1, b"", b"fsmgen-sim: cannot write the graph for dot: "
          b"No space left on device\n", [])),
        ("the graph file fails its flush with no reason", [], {}, ONE,
         "fflush:0:0",
         (1, b"", b"fsmgen-sim: cannot write the graph for dot: "
          b"Input/output error\n", [])),
        ("the graph file cannot be read from its start", [], {}, ONE,
         "fseek:0:EINVAL",
         (1, b"", b"fsmgen-sim: cannot write the graph for dot: "
          b"Invalid argument\n", [])),
        ("no pipe for dot's output", [], {}, ONE, "pipe:0:EMFILE",
         (1, b"", b"fsmgen-sim: cannot make a pipe: Too many open files\n",
          [])),
        ("dot's output cannot be read", [], {}, ONE, "read:0:EIO",
         (1, b"", b"fsmgen-sim: cannot read the output of dot: "
          b"Input/output error\n", [])),
        ("an interrupted read of dot's output is read again", [], {}, ONE,
         "read:0:EINTR:1", SAME),
        ("an interrupted wait for dot's output is waited again", [], {}, ONE,
         "poll:0:EINTR:1", SAME),
        ("dot's output that cannot be waited for", [], {}, ONE,
         "poll:0:ENOMEM",
         (1, b"", b"fsmgen-sim: cannot read the output of dot: "
          b"Cannot allocate memory\n", [])),
        ("an interrupted wait for dot is waited again", [], {}, ONE,
         "waitpid:0:EINTR:1", SAME),
        ("dot's process lost", [], {}, ONE, "waitpid:0:ECHILD",
         (1, b"", b"fsmgen-sim: lost the dot process: No child processes\n",
          [])),
        ("the read of --trace's file fails", ["--trace=one.jsonl", "one.fsm"],
         {"one.fsm": ONE, "one.jsonl": ONE_TRACE}, b"", "fread:3:EIO",
         (2, b"", b"fsmgen-sim: one.jsonl: Input/output error\n",
          ["one.fsm", "one.jsonl"])),
    ],
    "fsmgen-trace": [
        ("a wrapper whose write fails is reported", [], {}, ONE,
         "write:0:ENOSPC",
         (1, b"", b"oneTrace.h: No space left on device\n", ["oneTrace.h"])),
        ("an interrupted read of the dump is read again", *DECODED,
         "fread:3:EINTR:1", SAME),
        ("the dump's read fails", *DECODED, "fread:3:EIO",
         (2, b"", b"fsmgen-trace: one.dump: Input/output error\n",
          ["one.dump", "one.fsm"])),
        ("the decoded trace cannot be written", *DECODED, "fflush:0:ENOSPC",
         (1, b"", b"fsmgen-trace: standard output: No space left on "
          b"device\n", ["one.dump", "one.fsm"])),
    ],
    "fsmgen-cov": [
        ("a trace whose read fails", ["one.fsm", "one.jsonl"],
         {"one.fsm": ONE, "one.jsonl": ONE_TRACE}, b"", "fread:3:EIO",
         (2, b"", b"fsmgen-cov: one.jsonl: Input/output error\n",
          ["one.fsm", "one.jsonl"])),
        ("an interrupted read of a trace is read again",
         ["one.fsm", "one.jsonl"], {"one.fsm": ONE, "one.jsonl": ONE_TRACE},
         b"", "fread:3:EINTR:1", SAME),
    ],
    "fsmgen-fmt": [
        ("an interrupted read of a file is read again", ["a.fsm"],
         {"a.fsm": CHECKED}, b"", "fread:0:EINTR:1", SAME),
        ("a named file whose read fails", ["a.fsm"], {"a.fsm": CHECKED}, b"",
         "fread:0:EIO",
         (2, b"", b"fsmgen-fmt: a.fsm: Input/output error\n", ["a.fsm"])),
        ("standard output that cannot be written", ["a.fsm"],
         {"a.fsm": CHECKED}, b"", "fflush:0:ENOSPC",
         (2, b"", b"fsmgen-fmt: standard output: No space left on device\n",
          ["a.fsm"])),
        ("a file for -i whose read fails is left as it was", *IN_PLACE,
         "fread:0:EIO", untouched(b"Input/output error")),
        ("no memory for the stream of a file for -i", *IN_PLACE,
         "fdopen:0:ENOMEM", untouched(b"Cannot allocate memory")),
        ("a file for -i that cannot be examined before its lock", *IN_PLACE,
         "fstat:0:EIO", untouched(b"Input/output error")),
        ("a file for -i that cannot be examined after its lock", *IN_PLACE,
         "fstat:1:EIO", untouched(b"Input/output error")),
        ("an interrupted wait for the lock is waited again", *IN_PLACE,
         "flock:0:EINTR:1", SAME),
        ("a file system without locks: the file formatted all the same",
         *IN_PLACE, "flock:0:ENOLCK", SAME),
        ("a rewrite whose copy of the original cannot be closed leaves the "
         "file as it was", *IN_PLACE, "close:0:EIO",
         untouched(b"cannot keep a copy of its original: Input/output "
                   b"error; not written")),
        ("a rewrite whose copy of the original cannot be synced leaves the "
         "file as it was", *IN_PLACE, "fsync:0:EIO",
         untouched(b"cannot keep a copy of its original: Input/output "
                   b"error; not written")),
        ("a copy of the original that cannot be cut to its length",
         *IN_PLACE, "ftruncate:0:EIO",
         untouched(b"cannot keep a copy of its original: Input/output "
                   b"error; not written")),
        ("an interrupted write of the copy is written again", *IN_PLACE,
         "pwrite:0:EINTR:1", SAME),
        # What cannot be looked at again may have changed.
        ("a file that cannot be examined again is not written", *IN_PLACE,
         "fstat:2:EIO", untouched(b"changed since it was read; not written")),
        ("a path that cannot be examined again is not written", *IN_PLACE,
         "stat:0:EIO", untouched(b"changed since it was read; not written")),
        ("an interrupted read of the file again is read again", *IN_PLACE,
         "pread:0:EINTR:1", SAME),
        # The copy takes the first write, the file the second.
        ("a rewrite that finds no room writes the original back", *IN_PLACE,
         "pwrite:1:ENOSPC:1",
         untouched(b"No space left on device; left as it was")),
        ("a rewrite that writes nothing and gives no reason writes the "
         "original back", *IN_PLACE, "pwrite:1:0:1",
         untouched(b"Input/output error; left as it was")),
        ("a rewrite that cannot be synced writes the original back",
         *IN_PLACE, "fsync:1:EIO:1",
         untouched(b"Input/output error; left as it was")),
        ("a rewrite whose original cannot be written back keeps its copy",
         *IN_PLACE, "pwrite:1:EIO",
         (2, b"", b"fsmgen-fmt: a.fsm: Input/output error; the original is "
          b"kept in a.fsm.fsmgen-fmt-original\n",
          ["a.fsm", "a.fsm.fsmgen-fmt-original"],
          {"a.fsm.fsmgen-fmt-original": CHECKED})),
        ("a rewritten file whose close fails says so", *IN_PLACE,
         "close:1:EIO",
         (2, b"", b"fsmgen-fmt: a.fsm: Input/output error\n", ["a.fsm"])),
        ("a rewrite whose copy cannot be removed says so", *IN_PLACE,
         "unlink:0:EIO",
         (2, b"", b"fsmgen-fmt: a.fsm: formatted, but its copy "
          b"a.fsm.fsmgen-fmt-original could not be removed: Input/output "
          b"error\n", ["a.fsm", "a.fsm.fsmgen-fmt-original"],
          {"a.fsm.fsmgen-fmt-original": CHECKED})),
    ],
    # The directives never fail the build: a description that cannot be
    # read gives the generated file unchanged.
    "fsmgen-line-directives": [
        ("the generated file's read fails", *DIRECTED, "fread:0:EIO",
         (1, b"", b"fsmgen-line-directives: one.cpp: Input/output error\n",
          ["one.cpp", "one.fsm"])),
        ("the description's read fails", *DIRECTED, "fread:2:EIO",
         (0, ONE_CPP, b"", ["one.cpp", "one.fsm"])),
        ("memory refused for the description's records", *DIRECTED,
         "mprotect:0:ENOMEM", (0, ONE_CPP, b"", ["one.cpp", "one.fsm"])),
        ("standard output that cannot be written", *DIRECTED,
         "fflush:0:ENOSPC",
         (1, b"", b"fsmgen-line-directives: standard output: No space left "
          b"on device\n", ["one.cpp", "one.fsm"])),
    ],
    # A file of the suite is written whole or not at all.
    "fsmgen-test": [
        ("an interrupted read of the description is read again",
         ["-o", ".", "a.fsm"], {"a.fsm": ONE}, b"", "fread:0:EINTR:1", SAME),
        ("the description's read fails", ["-o", ".", "a.fsm"],
         {"a.fsm": ONE}, b"", "fread:0:EIO",
         (2, b"", b"fsmgen-test: a.fsm: Input/output error\n", ["a.fsm"])),
        ("a file of the suite that cannot be written leaves nothing",
         ["-o", ".", "a.fsm"], {"a.fsm": ONE}, b"", "fwrite:0:ENOSPC",
         (1, b"", b"fsmgen-test: ./fsmgen_test_context.h: No space left on "
          b"device\n", ["a.fsm"])),
        ("memory refused for the records refuses the description",
         ["-o", ".", "a.fsm"], {"a.fsm": ONE}, b"", "mprotect:0:ENOMEM",
         (2, b"", b"a.fsm:1:9: error: out of dynamic memory\n", ["a.fsm"])),
    ],
    "fsmgen-lsp": [
        ("an interrupted read of the input is read again", [], {}, SESSION,
         "read:0:EINTR:1", SAME),
        ("an interrupted write of an answer is written again", [], {},
         SESSION, "write:0:EINTR:1", SAME),
        ("an answer that cannot be written ends the session", [], {},
         SESSION, "write:0:EIO", (2, b"", UNWRITTEN, [])),
        ("a write that takes nothing is a failed one", [], {}, SESSION,
         "write:0:0", (2, b"", UNWRITTEN, [])),
        # Once: a sanitizer build's runtime asks for pipes of its own (to
        # test whether memory can be read), which must not fail.
        ("no pipe for the reading thread: the documents are read on the "
         "server's own", [], {}, SESSION_DOCUMENT, "pipe:0:EMFILE:1", SAME),
        ("an interrupted wait for input is waited again", [], {}, SESSION,
         "poll:0:EINTR:1", SAME),
        ("input that cannot be waited for ends the session", [], {}, SESSION,
         "poll:0:ENOMEM",
         (2, b"", b"fsmgen-lsp: standard input: Cannot allocate memory\n",
          [])),
        ("input that cannot be read ends the session", [], {}, SESSION,
         "read:0:EIO",
         (2, b"", b"fsmgen-lsp: standard input: Input/output error\n", [])),
    ],
    "fsmgen-check": [
        ("a named file whose read fails", ["a.fsm"], {"a.fsm": CHECKED}, b"",
         "fread:0:EIO",
         (2, b"", b"fsmgen-check: a.fsm: Input/output error\n", ["a.fsm"])),
        # The reader's pass takes three reads; the fourth begins the second
        # pass, which reads the text again for the stray character.
        ("the second read of a file with stray characters fails", ["a.fsm"],
         {"a.fsm": CHECKED}, b"", "fread:3:EIO",
         (2, b"", b"fsmgen-check: a.fsm: Input/output error\n", ["a.fsm"])),
        ("files that cannot be examined are still read", ["a.fsm"],
         {"a.fsm": CHECKED}, b"", "fstat:0:EIO", SAME),
        ("no memory to read standard input's text as a stream", [],
         {}, CHECKED, "fmemopen:0:ENOMEM",
         (2, b"", b"fsmgen-check: <stdin>: out of dynamic memory\n", [])),
        ("memory refused for one file's records fails that file alone",
         ["a.fsm", "b.fsm"], {"a.fsm": CHECKED, "b.fsm": CHECKED}, b"",
         "mprotect:0:ENOMEM:1",
         (1, b"a.fsm:1:9: error: out of dynamic memory\n"
          b"b.fsm:2:17: warning: stray character '@' dropped\n", b"",
          ["a.fsm", "b.fsm"])),
    ],
}


def run(binary, arguments, files, stdin, env):
    """The status, output, error output and files (name to content) of one
    run in a scratch folder."""
    with tempfile.TemporaryDirectory() as folder:
        for name, content in files.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(content)
        done = subprocess.run([binary] + arguments, cwd=folder, input=stdin,
                              capture_output=True, env=env, timeout=60)
        left = {}
        for name in os.listdir(folder):
            if name.endswith(".profraw"):  # a coverage build's profile
                continue
            with open(os.path.join(folder, name), "rb") as f:
                left[name] = f.read()
    return done.returncode, done.stdout, done.stderr, left


def check(library, binary, case):
    """What is wrong with one case's run, or None."""
    _, arguments, files, stdin, fault, expected = case
    env = dict(os.environ, LD_PRELOAD=library, FSMGEN_FAULT=fault)
    got = run(binary, arguments, files, stdin, env)
    if expected == SAME:
        plain = run(binary, arguments, files, stdin, dict(os.environ))
        if got != plain:
            return f"differs from the run without the fault:\n{got!r}\n{plain!r}"
        if plain[0] != 0:
            return f"the run without the fault failed: {plain!r}"
        return None
    status, stdout, stderr, names = expected[:4]
    wanted = (status, stdout, stderr, sorted(names))
    shown = (got[0], got[1], got[2], sorted(got[3]))
    if shown != wanted:
        return f"got {shown!r}\nwanted {wanted!r}"
    # Where a case names the bytes of some files too.
    for name, content in (expected[4] if len(expected) > 4 else {}).items():
        if got[3][name] != content:
            return f"{name} holds {got[3][name]!r}, wanted {content!r}"
    return None


def main():
    library, program, binary = sys.argv[1], sys.argv[2], sys.argv[3]
    failures = 0
    for case in CASES[program]:
        problem = check(library, binary, case)
        if problem is not None:
            failures += 1
            print(f"{program}, {case[0]} ({case[4]}): {problem}")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
