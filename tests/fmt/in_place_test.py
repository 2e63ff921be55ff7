#!/usr/bin/env python3
"""What -i keeps of a file that the case files cannot show.

    in_place_test.py <fsmgen-fmt>

- a rewritten file keeps its mode, and is a new file put in its place (the
  old one is never half written);
- a file that is already formatted is not written at all: its time stays;
- a symbolic link keeps pointing at the file, which is rewritten;
- a folder that refuses new files makes the rewrite fail with the file's
  name and status 2, the file unchanged, and the other files still done.
"""
import os
import subprocess
import sys
import tempfile

UNFORMATTED = b"FSMName M { A {} }\n"
FORMATTED = b"FSMName M\n{\n  A\n  {\n  }\n}\n"


def write(path, data, mode=0o644):
    with open(path, "wb") as f:
        f.write(data)
    os.chmod(path, mode)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def main():
    fmt = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        changed = os.path.join(work, "changed.fsm")
        kept = os.path.join(work, "kept.fsm")
        target = os.path.join(work, "target.fsm")
        link = os.path.join(work, "link.fsm")
        write(changed, UNFORMATTED, 0o640)
        write(kept, FORMATTED)
        os.utime(kept, (1_000_000_000, 1_000_000_000))
        write(target, UNFORMATTED, 0o600)
        os.symlink("target.fsm", link)
        inode = os.stat(changed).st_ino
        run = subprocess.run([fmt, "-i", changed, kept, link],
                             capture_output=True)
        if run.returncode != 0 or run.stderr:
            failures.append("-i: status %d, %r" % (run.returncode, run.stderr))
        if read(changed) != FORMATTED:
            failures.append("changed.fsm not rewritten")
        if os.stat(changed).st_mode & 0o7777 != 0o640:
            failures.append("changed.fsm lost its mode: %o" %
                            os.stat(changed).st_mode)
        if os.stat(changed).st_ino == inode:
            failures.append("changed.fsm written in place, not replaced")
        if os.stat(kept).st_mtime != 1_000_000_000:
            failures.append("kept.fsm was written")
        if not os.path.islink(link) or read(target) != FORMATTED or \
                os.stat(target).st_mode & 0o7777 != 0o600:
            failures.append("the link or its target went wrong")
        if sorted(os.listdir(work)) != ["changed.fsm", "kept.fsm", "link.fsm",
                                        "target.fsm"]:
            failures.append("files left behind: %s" % os.listdir(work))

        locked = os.path.join(work, "locked")
        os.mkdir(locked)
        stuck = os.path.join(locked, "stuck.fsm")
        other = os.path.join(work, "other.fsm")
        write(stuck, UNFORMATTED)
        write(other, UNFORMATTED)
        os.chmod(locked, 0o555)
        # The superuser writes anywhere: the folder's refusal then needs a
        # user bound by modes.
        demote = None
        if os.geteuid() == 0:
            os.chown(work, 65534, 65534)
            for path in (stuck, other):
                os.chown(path, 65534, 65534)
            os.chown(locked, 65534, 65534)
            os.chmod(work, 0o755)

            def demote():
                os.setgid(65534)
                os.setuid(65534)
        run = subprocess.run([fmt, "-i", stuck, other], capture_output=True,
                             preexec_fn=demote)
        os.chmod(locked, 0o755)
        if run.returncode != 2 or b"stuck.fsm: Permission denied" not in \
                run.stderr:
            failures.append("locked folder: status %d, %r" %
                            (run.returncode, run.stderr))
        if read(stuck) != UNFORMATTED or os.listdir(locked) != ["stuck.fsm"]:
            failures.append("locked folder: stuck.fsm changed")
        if read(other) != FORMATTED:
            failures.append("locked folder: other.fsm not done")
    if failures:
        sys.exit("\n".join(failures))


if __name__ == "__main__":
    main()
