#!/usr/bin/env python3
"""What -i does with a file, one row a situation, each in a folder of its
own.

    in_place_test.py <fsmgen-fmt> <fault library>

A row makes its files, runs fsmgen-fmt -i (as the nobody user through
setpriv where the superuser's rights would hide the refusal), and then
checks the status, standard error, the bytes of every file, the inode,
owner, group, mode and links of the file, and that the folder holds no
file but its own: -i rewrites a file in place (its inode stays), keeps a
copy of the original beside it (<file>.fsmgen-fmt-original) only while
it writes, refuses a file its
user may not write and a file changed since it was read, and leaves no
copy behind when stopped by a signal. One row makes a write fail with
the fault library of tests/fault, to see whose the copy is that stays
then. Rows that need the superuser (to
act as another user, or to mount a small file system) are skipped, and
named, when the test does not run as root. Every row is run; the failing
ones are listed.
"""
import os
import signal
import subprocess
import sys
import tempfile
import time

UNFORMATTED = b"FSMName M { A {} }\n"
FORMATTED = b"FSMName M\n{\n  A\n  {\n  }\n}\n"
NOBODY = 65534
# Large enough that formatting and writing take a while (about 2 MB, all
# on one line), so that the test can act while fsmgen-fmt runs.
STATES = 60000
BIG = (b"FSMName Big {" +
       b"".join(b" S%d { Go S%d {} }" % (i, i + 1) for i in range(STATES)) +
       b" }\n")
BIG_FORMATTED = (b"FSMName Big\n{\n" +
                 b"".join(b"  S%d\n  {\n    Go S%d {}\n  }\n" % (i, i + 1)
                          for i in range(STATES)) + b"}\n")


def write(path, data, mode=0o644, owner=None):
    with open(path, "wb") as f:
        f.write(data)
    os.chmod(path, mode)
    if owner is not None:
        os.chown(path, owner, owner)


def read(path):
    with open(path, "rb") as f:
        return f.read()


class Skip(Exception):
    """A row that this machine cannot make."""


def as_nobody():
    return ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY,
            "--clear-groups"]


class Row:
    """One situation: what it makes, how it runs, what must hold after."""

    def __init__(self, work, fmt, fault_library):
        self.work = work
        self.fmt = fmt
        self.fault_library = fault_library
        self.problems = []

    def path(self, name):
        return os.path.join(self.work, name)

    def write(self, name, *args):
        write(self.path(name), *args)

    def expect(self, what, got, wanted):
        if got != wanted:
            self.problems.append("%s: %.200r, wanted %.200r" %
                                 (what, got, wanted))

    def run(self, files, prefix=(), fault=None, **options):
        if fault is not None:
            options["env"] = dict(os.environ, LD_PRELOAD=self.fault_library,
                                  FSMGEN_FAULT=fault)
        return subprocess.run(list(prefix) + [self.fmt, "-i"] + files,
                              cwd=self.work, capture_output=True, timeout=120,
                              **options)

    def expect_run(self, run, status, stderr=b""):
        self.expect("status", run.returncode, status)
        self.expect("standard error", run.stderr, stderr)

    def expect_files(self, contents, folder=None):
        """The folder holds exactly these files with these bytes (None:
        a symbolic link)."""
        folder = folder or self.work
        names = sorted(os.listdir(folder))
        self.expect("files in %s" % os.path.basename(folder), names,
                    sorted(contents))
        for name, content in contents.items():
            path = os.path.join(folder, name)
            if content is not None and os.path.isfile(path):
                self.expect(name, read(path), content)

    def expect_kept(self, name, before):
        """The file is the same inode with the same owner, group, mode and
        links as the os.stat result before."""
        after = os.stat(self.path(name))
        for field in ("st_ino", "st_uid", "st_gid", "st_mode", "st_nlink"):
            self.expect("%s of %s" % (field, name), getattr(after, field),
                        getattr(before, field))


def rewritten_in_place(row):
    row.write("a.fsm", UNFORMATTED, 0o640)
    row.write("done.fsm", FORMATTED)
    os.utime(row.path("done.fsm"), (1_000_000_000, 1_000_000_000))
    before = os.stat(row.path("a.fsm"))
    row.expect_run(row.run(["a.fsm", "done.fsm"]), 0)
    row.expect_kept("a.fsm", before)
    row.expect("time of the formatted file", os.stat(
        row.path("done.fsm")).st_mtime, 1_000_000_000)
    row.expect_files({"a.fsm": FORMATTED, "done.fsm": FORMATTED})


def read_only_file(row):
    os.chown(row.work, NOBODY, NOBODY)
    row.write("ro.fsm", UNFORMATTED, 0o444, NOBODY)
    row.write("rw.fsm", UNFORMATTED, 0o644, NOBODY)
    row.expect_run(row.run(["ro.fsm", "rw.fsm"], as_nobody()), 2,
                   b"fsmgen-fmt: ro.fsm: Permission denied\n")
    row.expect_files({"ro.fsm": UNFORMATTED, "rw.fsm": FORMATTED})


def read_only_folder(row):
    os.chown(row.work, NOBODY, NOBODY)
    row.write("a.fsm", UNFORMATTED, 0o644, NOBODY)
    os.chmod(row.work, 0o555)
    run = row.run(["a.fsm"], as_nobody())
    os.chmod(row.work, 0o755)
    row.expect_run(run, 2, b"fsmgen-fmt: a.fsm: cannot keep a copy of its "
                   b"original: Permission denied; not written\n")
    row.expect_files({"a.fsm": UNFORMATTED})


def symbolic_link(row):
    os.mkdir(row.path("sub"))
    row.write("sub/target.fsm", UNFORMATTED, 0o600)
    os.symlink("sub/target.fsm", row.path("link.fsm"))
    before = os.stat(row.path("sub/target.fsm"))
    row.expect_run(row.run(["link.fsm"]), 0)
    row.expect("link", os.readlink(row.path("link.fsm")), "sub/target.fsm")
    row.expect_kept("sub/target.fsm", before)
    row.expect_files({"link.fsm": None, "sub": None})
    row.expect_files({"target.fsm": FORMATTED}, row.path("sub"))


def dangling_link(row):
    os.symlink("gone.fsm", row.path("link.fsm"))
    row.expect_run(row.run(["link.fsm"]), 2,
                   b"fsmgen-fmt: link.fsm: No such file or directory\n")
    row.expect("link", os.readlink(row.path("link.fsm")), "gone.fsm")
    row.expect_files({"link.fsm": None})


def not_a_file(row):
    """A FIFO (which a plain open would wait on) and a folder."""
    os.mkfifo(row.path("fifo.fsm"))
    os.mkdir(row.path("folder.fsm"))
    row.expect_run(row.run(["fifo.fsm", "folder.fsm"]), 2,
                   b"fsmgen-fmt: fifo.fsm: not a regular file\n"
                   b"fsmgen-fmt: folder.fsm: not a regular file\n")
    row.expect_files({"fifo.fsm": None, "folder.fsm": None})


def hard_link(row):
    row.write("a.fsm", UNFORMATTED)
    os.link(row.path("a.fsm"), row.path("b.fsm"))
    before = os.stat(row.path("a.fsm"))
    row.expect_run(row.run(["a.fsm"]), 0)
    row.expect_kept("a.fsm", before)
    row.expect_files({"a.fsm": FORMATTED, "b.fsm": FORMATTED})


def another_owner(row):
    row.write("a.fsm", UNFORMATTED, 0o640, NOBODY)
    before = os.stat(row.path("a.fsm"))
    row.expect_run(row.run(["a.fsm"]), 0)
    row.expect_kept("a.fsm", before)
    row.expect_files({"a.fsm": FORMATTED})


def writable_file_of_another(row):
    """Run as nobody on the superuser's file that anyone may write: the
    copy cannot be given the file's owner and stays nobody's."""
    os.chmod(row.work, 0o777)
    row.write("a.fsm", UNFORMATTED, 0o666)
    before = os.stat(row.path("a.fsm"))
    row.expect_run(row.run(["a.fsm"], as_nobody()), 0)
    row.expect_kept("a.fsm", before)
    row.expect_files({"a.fsm": FORMATTED})


def copy_kept_for_its_owner(row):
    """The write and the write back fail: the copy that holds the original
    belongs to the file's owner, and only the owner may read it."""
    row.write("a.fsm", UNFORMATTED, 0o640, NOBODY)
    row.expect_run(row.run(["a.fsm"], fault="pwrite:1:EIO"), 2,
                   b"fsmgen-fmt: a.fsm: Input/output error; the original is "
                   b"kept in a.fsm.fsmgen-fmt-original\n")
    copy = os.stat(row.path("a.fsm.fsmgen-fmt-original"))
    row.expect("owner, group and mode of the copy",
               (copy.st_uid, copy.st_gid, copy.st_mode & 0o7777),
               (NOBODY, NOBODY, 0o600))
    row.expect_files({"a.fsm": None,
                      "a.fsm.fsmgen-fmt-original": UNFORMATTED})


def full_disk(row):
    """A file system with no room for the copy of the original."""
    disk = row.path("disk")
    os.mkdir(disk)
    mount = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k",
                            "tmpfs", disk], capture_output=True)
    if mount.returncode != 0:
        raise Skip("no tmpfs to fill: %r" % mount.stderr)
    try:
        write(os.path.join(disk, "a.fsm"), UNFORMATTED)
        try:
            with open(os.path.join(disk, "filler"), "wb") as f:
                while True:
                    f.write(b"x" * 4096)
                    f.flush()
        except OSError:
            pass
        row.expect_run(row.run(["disk/a.fsm"]), 2,
                       b"fsmgen-fmt: disk/a.fsm: cannot keep a copy of its "
                       b"original: No space left on device; not written\n")
        os.unlink(os.path.join(disk, "filler"))
        row.expect_files({"a.fsm": UNFORMATTED}, disk)
    finally:
        subprocess.run(["umount", disk], check=True)


def copy_of_an_earlier_run(row):
    row.write("a.fsm", UNFORMATTED)
    row.write("a.fsm.fsmgen-fmt-original", b"kept")
    row.expect_run(row.run(["a.fsm"]), 2, b"fsmgen-fmt: a.fsm: the copy of an "
                   b"earlier run, a.fsm.fsmgen-fmt-original, stands beside "
                   b"it; not written\n")
    row.expect_files({"a.fsm": UNFORMATTED,
                      "a.fsm.fsmgen-fmt-original": b"kept"})


def has_read(pid, size):
    """Whether process pid has read size bytes."""
    try:
        with open("/proc/%d/io" % pid) as f:
            counts = dict(line.split(": ") for line in f.read().splitlines())
        return int(counts["rchar"]) >= size
    except (OSError, KeyError):
        return False


def changed_while_formatting(row, save):
    """An editor saves the file (by save) after fsmgen-fmt read it."""
    row.write("big.fsm", BIG)
    edit = BIG.replace(b"S0 ", b"Edited ")
    fmt = subprocess.Popen([row.fmt, "-i", "big.fsm"], cwd=row.work,
                           stderr=subprocess.PIPE)
    while not has_read(fmt.pid, len(BIG)) and fmt.poll() is None:
        pass
    save(row.path("big.fsm"), edit)
    stderr = fmt.communicate(timeout=120)[1]
    row.expect("status", fmt.returncode, 2)
    row.expect("standard error", stderr, b"fsmgen-fmt: big.fsm: changed since "
               b"it was read; not written\n")
    row.expect_files({"big.fsm": edit})


def save_in_place(path, data):
    with open(path, "r+b") as f:
        f.write(data)


def save_by_rename(path, data):
    write(path + ".new", data)
    os.rename(path + ".new", path)


def signal_while_writing(row, number):
    """The signal comes while the copy of the original exists: fsmgen-fmt
    ends by it once the file is written and the copy gone."""
    for _ in range(5):
        row.write("big.fsm", BIG)
        fmt = subprocess.Popen([row.fmt, "-i", "big.fsm"], cwd=row.work,
                               stderr=subprocess.PIPE)
        while fmt.poll() is None and len(os.listdir(row.work)) == 1:
            pass
        caught = fmt.poll() is None
        if caught:
            fmt.send_signal(number)
        fmt.communicate(timeout=120)
        row.expect_files({"big.fsm": BIG_FORMATTED})
        # Seen too late, the copy may have gone and fsmgen-fmt ended.
        if caught and fmt.returncode == -number:
            return
        row.expect("status", fmt.returncode, 0)
    row.problems.append("the write was never caught")


def two_at_once(row):
    row.write("big.fsm", BIG)
    runs = [subprocess.Popen([row.fmt, "-i", "big.fsm"], cwd=row.work,
                             stderr=subprocess.PIPE) for _ in range(2)]
    for fmt in runs:
        stderr = fmt.communicate(timeout=120)[1]
        row.expect("status", fmt.returncode, 0)
        row.expect("standard error", stderr, b"")
    row.expect_files({"big.fsm": BIG_FORMATTED})


ROOT = "root"  # the row needs the superuser
ROWS = [
    ("a changed file is rewritten in place, a formatted one not written",
     None, rewritten_in_place),
    ("a read-only file is refused", ROOT, read_only_file),
    ("a read-only folder, with no room for the copy, is refused", ROOT,
     read_only_folder),
    ("a symbolic link stays, its target is rewritten", None, symbolic_link),
    ("a dangling symbolic link is refused and stays", None, dangling_link),
    ("a FIFO or a folder is refused", None, not_a_file),
    ("a hard link keeps the new text under both names", None, hard_link),
    ("another user's file keeps its owner, group and mode", ROOT,
     another_owner),
    ("another user's file that its user may write is rewritten", ROOT,
     writable_file_of_another),
    ("the copy kept after a failed write is the file owner's", ROOT,
     copy_kept_for_its_owner),
    ("a full disk leaves the file as it was", ROOT, full_disk),
    ("the copy left by an earlier run is never overwritten", None,
     copy_of_an_earlier_run),
    ("a file saved in place while formatting is not written", None,
     lambda row: changed_while_formatting(row, save_in_place)),
    ("a file saved by rename while formatting is not written", None,
     lambda row: changed_while_formatting(row, save_by_rename)),
    ("SIGINT while writing", None,
     lambda row: signal_while_writing(row, signal.SIGINT)),
    ("SIGTERM while writing", None,
     lambda row: signal_while_writing(row, signal.SIGTERM)),
    ("SIGHUP while writing", None,
     lambda row: signal_while_writing(row, signal.SIGHUP)),
    ("two -i at once on one file", None, two_at_once),
]


def main():
    fmt, fault_library = os.path.abspath(sys.argv[1]), \
        os.path.abspath(sys.argv[2])
    failures = []
    for name, needs, check in ROWS:
        if needs == ROOT and os.geteuid() != 0:
            print("skipped, not root: %s" % name)
            continue
        with tempfile.TemporaryDirectory() as work:
            os.chmod(work, 0o755)
            row = Row(work, fmt, fault_library)
            started = time.monotonic()
            try:
                check(row)
            except Skip as skip:
                print("skipped, %s: %s" % (skip, name))
                continue
            failures.extend("%s: %s" % (name, p) for p in row.problems)
            print("%.2fs %s" % (time.monotonic() - started, name))
    if failures:
        sys.exit("\n".join(failures))


if __name__ == "__main__":
    main()
