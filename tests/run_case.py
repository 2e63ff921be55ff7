#!/usr/bin/env python3
"""Runs one case file against a fsmgen binary in a scratch folder.

A case file is a list of sections. Lines before the first section are
comments. A section starts with a line "=== <kind> [<argument>] [flags]":

  === stdin            the bytes fed to standard input
  === stdout           the exact expected standard output
  === stderr           the exact expected standard error
  === status           the expected exit status
  === file <name>      a file the run must leave, with its exact content
  === prepare          shell commands run in the scratch folder first
  === stdin-from <p>   standard input is opened from path p (in the folder;
                       a folder too, whose reads then fail, or a device)
  === closed-stdin     the binary starts with standard input closed
  === run-as <user>    when the runner is root, the binary runs as user (with
                       the folder opened to it), so that file modes bind it
  === args             the binary's arguments, one a line

A section's content is its lines, each with its newline. Flags:
  noeol     drop the final newline
  escaped   decode \\xHH, \\0, \\r, \\t and \\\\ in the content
  python    the content is a Python expression giving the bytes or text
  present   (file) the file must exist; its content is not compared

stdout, stderr and status default to empty, empty and 0. Apart from what
"prepare" made, the run may create exactly the files listed.
"""
import os
import pwd
import re
import shutil
import subprocess
import sys
import tempfile

MARKER = re.compile(r"^=== (\S+)(.*)$")
FLAGS = {"noeol", "escaped", "python", "present"}


def decode_escapes(text):
    out = bytearray()
    i = 0
    data = text.encode("latin-1")
    while i < len(data):
        c = data[i:i + 1]
        if c == b"\\" and i + 1 < len(data):
            n = data[i + 1:i + 2]
            if n == b"x":
                out.append(int(data[i + 2:i + 4], 16))
                i += 4
                continue
            out += {b"0": b"\0", b"r": b"\r", b"t": b"\t", b"n": b"\n",
                    b"\\": b"\\"}[n]
            i += 2
            continue
        out += c
        i += 1
    return bytes(out)


def parse(path):
    sections = []
    current = None
    with open(path, "rb") as f:
        for raw in f.read().decode("latin-1").splitlines(keepends=True):
            m = MARKER.match(raw.rstrip("\n"))
            if m:
                words = m.group(2).split()
                flags = {w for w in words if w in FLAGS}
                args = [w for w in words if w not in FLAGS]
                current = [m.group(1), args[0] if args else None, flags, []]
                sections.append(current)
            elif current is not None:
                current[3].append(raw)
    result = []
    for kind, arg, flags, lines in sections:
        text = "".join(lines)
        if "noeol" in flags and text.endswith("\n"):
            text = text[:-1]
        if "python" in flags:
            value = eval(text, {})
            content = value.encode("latin-1") if isinstance(value, str) else value
        elif "escaped" in flags:
            content = decode_escapes(text)
        else:
            content = text.encode("latin-1")
        result.append((kind, arg, None if "present" in flags else content))
    return result


def listing(folder):
    found = set()
    for root, dirs, files in os.walk(folder):
        for name in dirs + files:
            found.add(os.path.relpath(os.path.join(root, name), folder))
    return found


def show(data):
    return data.decode("latin-1")[:4000]


def command_as(user_name, folder, binary, spare):
    """The command that runs binary as user_name, with the folder opened to
    that user as far as it is open to its owner, and the binary copied to
    spare, where the user reaches it wherever the build folder lies."""
    owner = os.stat(folder).st_mode & 0o700
    os.chmod(folder, owner | owner >> 3 | owner >> 6)
    os.chmod(spare, 0o755)
    copy = shutil.copy(binary, spare)
    user = pwd.getpwnam(user_name)
    command = ["setpriv", f"--reuid={user.pw_uid}", f"--regid={user.pw_gid}",
               "--clear-groups"]
    # A coverage run's profile goes to a folder of the user's own: a
    # process id used again would else name a profile of the runner's,
    # which the user may not merge into.
    profile = os.environ.get("LLVM_PROFILE_FILE")
    if profile:
        own = os.path.join(os.path.dirname(profile), user_name)
        os.makedirs(own, exist_ok=True)
        os.chown(own, user.pw_uid, user.pw_gid)
        command += ["env", "LLVM_PROFILE_FILE=" +
                    os.path.join(own, os.path.basename(profile))]
    return command + [copy]


def main():
    binary, case = os.path.abspath(sys.argv[1]), sys.argv[2]
    sections = parse(case)
    expected = {"stdout": b"", "stderr": b"", "status": b"0\n"}
    files = {}
    stdin = b""
    stdin_path = None
    prepare = None
    closed_stdin = False
    run_as = None
    arguments = []
    for kind, arg, content in sections:
        if kind == "stdin":
            stdin = content
        elif kind == "stdin-from":
            stdin_path = arg
        elif kind == "file":
            files[arg] = content
        elif kind == "prepare":
            prepare = content
        elif kind == "closed-stdin":
            closed_stdin = True
        elif kind == "run-as":
            run_as = arg
        elif kind == "args":
            arguments = content.decode("latin-1").splitlines()
        elif kind in expected:
            expected[kind] = content
        else:
            sys.exit(f"{case}: unknown section '{kind}'")

    failures = []
    with tempfile.TemporaryDirectory() as folder, \
            tempfile.TemporaryDirectory() as spare:
        if prepare is not None:
            subprocess.run(["sh", "-e", "-c", prepare.decode()], cwd=folder,
                           check=True)
        before = listing(folder)
        command = [binary]
        if run_as is not None and os.geteuid() == 0:
            command = command_as(run_as, folder, binary, spare)
        command += arguments
        if stdin_path is not None:
            # os.open, unlike open, also opens a folder, whose reads fail.
            source = os.open(os.path.join(folder, stdin_path), os.O_RDONLY)
            run = subprocess.run(command, cwd=folder, stdin=source,
                                 capture_output=True, timeout=120)
            os.close(source)
        elif closed_stdin:
            run = subprocess.run(command, cwd=folder, capture_output=True,
                                 preexec_fn=lambda: os.close(0), timeout=120)
        else:
            run = subprocess.run(command, cwd=folder, input=stdin,
                                 capture_output=True, timeout=120)
        status = int(expected["status"].decode().strip())
        if run.returncode != status:
            failures.append(f"exit status {run.returncode}, expected {status}")
        for channel in ("stdout", "stderr"):
            got = getattr(run, channel)
            if got != expected[channel]:
                failures.append(f"{channel} differs\n--- got:\n{show(got)}\n"
                                f"--- expected:\n{show(expected[channel])}")
        after = listing(folder)
        for name, content in files.items():
            full = os.path.join(folder, name)
            if not os.path.isfile(full):
                failures.append(f"file {name} missing")
                continue
            with open(full, "rb") as f:
                got = f.read()
            if content is not None and got != content:
                failures.append(f"file {name} differs\n--- got:\n{show(got)}\n"
                                f"--- expected:\n{show(content)}")
        unexpected = after - before - set(files)
        if unexpected:
            failures.append(f"unexpected files: {sorted(unexpected)}")
        if prepare is not None:  # undo read-only modes so cleanup works
            subprocess.run(["chmod", "-R", "u+rwx", folder])
    if failures:
        print(f"{case}:\n" + "\n".join(failures))
        sys.exit(1)


if __name__ == "__main__":
    main()
