"""Running the commands of the package tests: each fails the test with its
output when it fails."""
import os
import subprocess
import sys


def run(command, **options):
    return subprocess.run(command, capture_output=True, text=True,
                          timeout=600, **options)


def must(result, what):
    if result.returncode != 0:
        sys.exit(f"{what} failed ({result.returncode}):\n{result.stdout}\n"
                 f"{result.stderr}")
    return result


def install_into(cmake, fsmgen_build, scratch):
    """Installs the fsmgen build folder under scratch; the prefix."""
    prefix = os.path.join(scratch, "prefix")
    must(run([cmake, "--install", fsmgen_build, "--prefix", prefix]),
         "install")
    return prefix


def undirected(text):
    """The lines of a compiled copy, or of the .cpp it copies, without the
    directives and the blanks that begin the lines: the same for a copy and
    its .cpp, whose calls the copy indents anew."""
    return [line.lstrip(" ") for line in text.splitlines(True)
            if not line.startswith("#line ")]
