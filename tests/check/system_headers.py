#!/usr/bin/env python3
"""The system headers a generated header can hide, found on this machine:
every header that the C and C++ standard headers of g++ and clang++
include as <name.h> (one component, found in an include folder rather
than beside the file that includes it) must be in the checker's list
(check/system_headers.cc, which holds it in the order of the bytes), and
fsmgen-check must refuse a machine of each name in the list, spelt with a
capital or a small first letter, with an error that names the header, and
pass a machine named like no header.

  system_headers.py <fsmgen-check> <the list's source file>
  system_headers.py --scan      prints what the compilers include
"""
import os
import re
import subprocess
import sys

CXX_HEADERS = """algorithm any array atomic barrier bit bitset charconv chrono
codecvt compare complex concepts condition_variable coroutine deque exception
execution expected filesystem format forward_list fstream functional future
initializer_list iomanip ios iosfwd iostream istream iterator latch limits list
locale map memory memory_resource mutex new numbers numeric optional ostream
queue random ranges ratio regex scoped_allocator semaphore set shared_mutex
source_location span spanstream sstream stack stacktrace stdexcept stop_token
streambuf string string_view strstream syncstream system_error thread tuple
type_traits typeindex typeinfo unordered_map unordered_set utility valarray
variant vector version cassert ccomplex cctype cerrno cfenv cfloat cinttypes
ciso646 climits clocale cmath csetjmp csignal cstdalign cstdarg cstdbool
cstddef cstdint cstdio cstdlib cstring ctgmath ctime cuchar cwchar
cwctype""".split()
C_HEADERS = """assert.h complex.h ctype.h errno.h fenv.h float.h inttypes.h
iso646.h limits.h locale.h math.h setjmp.h signal.h stdalign.h stdarg.h
stdatomic.h stdbool.h stddef.h stdint.h stdio.h stdlib.h stdnoreturn.h
string.h tgmath.h threads.h time.h uchar.h wchar.h wctype.h""".split()
# (C++ compiler, the C compiler of the same family)
COMPILERS = [("g++", "gcc"), ("clang++", "clang")]
MACHINE_NAME = re.compile(r"[A-Za-z][A-Za-z0-9_]*\.h")


def include_folders(compiler, language):
    """The folders #include <...> searches, as real paths."""
    run = subprocess.run([compiler, "-x", language, "-E", "-v", "-"],
                         input="", capture_output=True, text=True)
    listed = run.stderr.split("#include <...> search starts here:\n")[1]
    listed = listed.split("End of search list.")[0]
    return [os.path.realpath(line.strip()) for line in listed.splitlines()]


def included(compiler, language, standard, header, folders):
    """The one-component .h names of the files that header includes, as
    found in the include folders."""
    run = subprocess.run([compiler, "-x", language, standard, "-M", "-"],
                         input="#include <%s>\n" % header,
                         capture_output=True, text=True)
    if run.returncode != 0:  # a header this compiler does not have
        return set()
    names = set()
    for dependency in run.stdout.replace("\\\n", " ").split()[1:]:
        path = os.path.realpath(dependency)
        folder = next((f for f in folders if path.startswith(f + "/")), None)
        if folder is not None:
            name = path[len(folder) + 1:]
            if "/" not in name and name.endswith(".h"):
                names.add(name)
    return names


def scan():
    """What the standard headers of both compilers include, by name, with
    the names a machine cannot have left out (they hold '-' or begin with
    '_')."""
    names = set()
    for cxx, cc in COMPILERS:
        for compiler, language, standard, headers in (
                (cxx, "c++", "-std=c++23", CXX_HEADERS),
                (cc, "c", "-std=c17", C_HEADERS)):
            folders = include_folders(compiler, language)
            for header in headers:
                names |= included(compiler, language, standard, header,
                                  folders)
    return {n for n in names if MACHINE_NAME.fullmatch(n)}


def listed(source):
    with open(source) as f:
        text = f.read()
    body = text.split("kSystemHeaders[] = {")[1].split("};")[0]
    return re.findall(r'"([^"]+)"', body)


def refusal(checker, machine):
    description = "FSMName %s Context C Initial A\n{ A {} }\n" % machine
    run = subprocess.run([checker], input=description.encode(),
                         capture_output=True)
    return run.returncode, run.stdout.decode()


def main():
    if sys.argv[1:] == ["--scan"]:
        print("\n".join(sorted(scan())))
        return
    checker, source = sys.argv[1:3]
    names = listed(source)
    failures = []
    if names != sorted(set(names)):
        failures.append("the list is not in the order of the bytes, or "
                        "holds a name twice")
    missing = scan() - set(names)
    if missing:
        failures.append("included by the standard headers, not listed: %s"
                        % " ".join(sorted(missing)))
    for name in names:
        stem = name[:-2]
        for machine in (stem, stem[0].upper() + stem[1:]):
            expected = ("<stdin>:1:9: error: machine name '%s' makes the "
                        "generated header '%s', which hides the system "
                        "header <%s> from every file built with the output "
                        "folder as an include folder\n" % (machine, name,
                                                           name))
            got = refusal(checker, machine)
            # float is a keyword too, and has that error besides.
            if got[0] != 1 or expected not in got[1].splitlines(True):
                failures.append("%s: %r" % (machine, got))
    # A name that is no header's passes.
    if refusal(checker, "Timer") != (0, ""):
        failures.append("Timer: %r" % (refusal(checker, "Timer"),))
    if failures:
        sys.exit("\n".join(failures))


if __name__ == "__main__":
    main()
