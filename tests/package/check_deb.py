#!/usr/bin/env python3
"""Builds the Debian package of a build tree with cpack -G DEB and checks it
with dpkg-deb: its fields (Depends on the C and C++ runtime libraries,
graphviz recommended) and its contents (the programs, gzipped manual pages,
copyright and changelog, CMake package and editor files, all under /usr);
runs lintian on it, which must find no error and no warning that the
package's overrides do not explain. Then extracts it into a scratch
root, runs the extracted fsmgen on the pump example, builds
examples/standalone against that root, and uses its fsmgen_add_tests with
Ninja and Unix Makefiles (suite_tests.py: the first build writes the suite,
an edit fails exactly the cases of the transition it changed, the update
target mends them). Only where CI=true does it also
install the package into the system with apt-get, build the example
against /usr and remove the package again.

  check_deb.py <cpack> <cmake> <fsmgen build folder> <C++ compiler> <version>
"""
import glob
import gzip
import os
import sys
import tempfile

from commands import must, run
from standalone import build_standalone
from suite_tests import check_suite_tests

HERE = os.path.dirname(os.path.abspath(__file__))
PUMP = os.path.join(HERE, "..", "..", "examples", "pump", "pump.fsm")
CONTENTS = [
    "usr/bin/fsmgen", "usr/bin/fsmgen-dot", "usr/bin/fsmgen-sim",
    "usr/bin/fsmgen-check",
    "usr/bin/fsmgen-fmt",
    "usr/libexec/fsmgen/fsmgen-line-directives",
    "usr/bin/fsmgen-lsp",
    "usr/bin/fsmgen-trace",
    "usr/bin/fsmgen-cov",
    "usr/bin/fsmgen-test",
    "usr/share/man/man1/fsmgen.1.gz", "usr/share/man/man1/fsmgen-dot.1.gz",
    "usr/share/man/man1/fsmgen-sim.1.gz",
    "usr/share/man/man1/fsmgen-check.1.gz",
    "usr/share/man/man1/fsmgen-fmt.1.gz",
    "usr/share/man/man1/fsmgen-lsp.1.gz",
    "usr/share/man/man1/fsmgen-trace.1.gz",
    "usr/share/man/man1/fsmgen-cov.1.gz",
    "usr/share/man/man1/fsmgen-test.1.gz",
    "usr/share/doc/fsmgen/copyright", "usr/share/doc/fsmgen/changelog.gz",
    "usr/share/lintian/overrides/fsmgen",
    "usr/lib/cmake/fsmgen/fsmgenConfig.cmake",
    "usr/lib/cmake/fsmgen/fsmgenConfigVersion.cmake",
    "usr/lib/cmake/fsmgen/fsmgenTargets.cmake",
    "usr/share/vim/vimfiles/syntax/fsm.vim",
    "usr/share/vim/vimfiles/ftdetect/fsm.vim",
    "usr/share/fsmgen/textmate/fsm.tmLanguage.json",
]
RUNTIME = ["libc6", "libstdc++6", "libgcc-s1"]


def build_package(cpack, fsmgen_build, folder):
    must(run([cpack, "-G", "DEB", "--config",
              os.path.join(fsmgen_build, "CPackConfig.cmake"), "-B", folder]),
         "cpack -G DEB")
    packages = glob.glob(os.path.join(folder, "*.deb"))
    if len(packages) != 1:
        sys.exit(f"cpack made {packages}, not one package")
    return packages[0]


def check_fields(package, version):
    architecture = must(run(["dpkg", "--print-architecture"]),
                        "dpkg --print-architecture").stdout.strip()
    expected_name = f"fsmgen_{version}_{architecture}.deb"
    if os.path.basename(package) != expected_name:
        sys.exit(f"the package is {os.path.basename(package)}, "
                 f"not {expected_name}")
    fields = {}
    for name in ("Package", "Version", "Architecture", "Depends",
                 "Recommends", "Maintainer", "Description"):
        fields[name] = must(run(["dpkg-deb", "--field", package, name]),
                            f"dpkg-deb --field {name}").stdout.strip()
    wrong = [n for n, v in (("Package", "fsmgen"), ("Version", version),
                            ("Architecture", architecture),
                            ("Recommends", "graphviz"))
             if fields[n] != v]
    depends = [d.split()[0] for d in fields["Depends"].split(", ")]
    wrong += [f"Depends without {lib}" for lib in RUNTIME
              if lib not in depends]
    wrong += [n for n in ("Maintainer", "Description") if not fields[n]]
    if wrong:
        sys.exit(f"package fields wrong: {wrong}\n{fields}")


def check_contents(package):
    listing = must(run(["dpkg-deb", "--contents", package]),
                   "dpkg-deb --contents").stdout
    paths = [line.split()[-1].lstrip("./") for line in listing.splitlines()]
    missing = [p for p in CONTENTS if p not in paths]
    outside = [p for p in paths if p and not p.startswith("usr/")
               and p != "usr"]
    if missing or outside:
        sys.exit(f"package contents: missing {missing}, outside /usr "
                 f"{outside}\n{listing}")


def check_lintian(package, root):
    """lintian finds no error and no warning, and each of the package's
    overrides (extracted under root) has a comment above it that gives its
    reason."""
    checked = run(["lintian", "--fail-on", "error,warning", package])
    found = [line for line in checked.stdout.splitlines()
             if line.startswith(("E:", "W:"))]
    if checked.returncode != 0 or found:
        sys.exit(f"lintian ({checked.returncode}):\n{checked.stdout}"
                 f"{checked.stderr}")
    # A comment explains the overrides below it, up to a blank line.
    explained = False
    with open(os.path.join(root, "usr/share/lintian/overrides/fsmgen")) as f:
        for line in f.read().splitlines():
            if line.startswith("#"):
                explained = True
            elif not line.strip():
                explained = False
            elif not explained:
                sys.exit(f"the lintian override {line!r} gives no reason")


def check_changelog(root, version):
    """The changelog's newest entry is the package's version."""
    with gzip.open(os.path.join(root, "usr/share/doc/fsmgen/changelog.gz"),
                   "rt") as f:
        first = f.readline()
    if not first.startswith(f"fsmgen ({version}) "):
        sys.exit(f"the changelog begins {first!r}, not with {version}")


def check_extracted_fsmgen(root, fsmgen_build, scratch):
    """The extracted fsmgen writes the same pump files as the build's."""
    written = {}
    for name, program in (("extracted", os.path.join(root, "usr/bin/fsmgen")),
                          ("built", os.path.join(fsmgen_build, "fsmgen"))):
        folder = os.path.join(scratch, f"pump-{name}")
        os.mkdir(folder)
        with open(PUMP) as description:
            must(run([program], stdin=description, cwd=folder),
                 f"the {name} fsmgen on the pump")
        written[name] = {}
        for file in sorted(os.listdir(folder)):
            with open(os.path.join(folder, file)) as f:
                written[name][file] = f.read()
    if sorted(written["extracted"]) != ["pumpFsm.cpp", "pumpFsm.h"]:
        sys.exit(f"the extracted fsmgen wrote {sorted(written['extracted'])}")
    if written["extracted"] != written["built"]:
        sys.exit("the extracted fsmgen wrote other bytes than the built one")


def install_for_real(package, cmake, compiler, scratch):
    """apt-get install, build against /usr, apt-get remove: for CI only."""
    must(run(["apt-get", "install", "-y", "-qq", package],
             env=dict(os.environ, DEBIAN_FRONTEND="noninteractive")),
         "apt-get install")
    try:
        status = must(run(["dpkg-query", "-W", "-f=${Status}", "fsmgen"]),
                      "dpkg-query").stdout
        if status != "install ok installed":
            sys.exit(f"fsmgen after apt-get install: {status}")
        system = os.path.join(scratch, "system")
        os.mkdir(system)
        build_standalone(cmake, "/usr", compiler, system)
    finally:
        must(run(["apt-get", "remove", "-y", "-qq", "fsmgen"],
                 env=dict(os.environ, DEBIAN_FRONTEND="noninteractive")),
             "apt-get remove")
    if os.path.exists("/usr/bin/fsmgen"):
        sys.exit("apt-get remove left /usr/bin/fsmgen")


def main():
    cpack, cmake, fsmgen_build, compiler, version = sys.argv[1:6]
    fsmgen_build = os.path.abspath(fsmgen_build)
    with tempfile.TemporaryDirectory() as scratch:
        package = build_package(cpack, fsmgen_build,
                                os.path.join(scratch, "package"))
        check_fields(package, version)
        check_contents(package)
        root = os.path.join(scratch, "root")
        must(run(["dpkg-deb", "-x", package, root]), "dpkg-deb -x")
        check_lintian(package, root)
        check_changelog(root, version)
        check_extracted_fsmgen(root, fsmgen_build, scratch)
        build_standalone(cmake, os.path.join(root, "usr"), compiler, scratch)
        # fsmgen_add_tests from the package, with the two generators whose
        # logs differ most.
        for generator in ("Ninja", "Unix Makefiles"):
            check_suite_tests(cmake, os.path.join(root, "usr"), compiler,
                              generator, scratch)
        if os.environ.get("CI") == "true":
            install_for_real(package, cmake, compiler, scratch)
        else:
            print("note: the package was not installed into the system "
                  "(only where CI=true)")


if __name__ == "__main__":
    main()
