"""Builds examples/standalone, a project of its own, against an fsmgen
installed under a prefix, and checks what its program prints."""
import os
import shutil
import sys

from commands import must, run

EXAMPLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                       "examples", "standalone")


def build_standalone(cmake, prefix, compiler, scratch, generator=None):
    """Fails the test unless the example configures with prefix as the only
    place of fsmgen, builds, and prints its expected.txt."""
    source = os.path.join(scratch, "standalone")
    build = os.path.join(scratch, "standalone-build")
    shutil.copytree(EXAMPLE, source)
    configure = [cmake, "-S", source, "-B", build,
                 f"-DCMAKE_PREFIX_PATH={prefix}",
                 f"-DCMAKE_CXX_COMPILER={compiler}"]
    if generator:
        configure += ["-G", generator]
    must(run(configure),
         f"configuring the standalone example against {prefix}")
    must(run([cmake, "--build", build, "--config", "Debug"]),
         f"building the standalone example against {prefix}")
    program = os.path.join(build, "turnstile")
    if not os.path.exists(program):
        program = os.path.join(build, "Debug", "turnstile")
    printed = must(run([program]), "the standalone example").stdout
    with open(os.path.join(source, "expected.txt")) as f:
        expected = f.read()
    if printed != expected:
        sys.exit(f"standalone example against {prefix} printed:\n{printed}"
                 f"expected:\n{expected}")
    # Its one test, fsmgen_add_format_check's run of the installed
    # fsmgen-fmt over the description.
    ctest = os.path.join(os.path.dirname(cmake), "ctest")
    must(run([ctest if os.path.dirname(cmake) else "ctest", "--test-dir",
              build, "-C", "Debug", "--output-on-failure"]),
         f"the format check of the standalone example against {prefix}")
