#!/usr/bin/env python3
"""fsmgen reads a terminal one line at a time.

Standard input and output are a pseudo-terminal. A stray character on the
first line must come back before the second line is typed; a scanner that
read a block of 8192 characters would still be waiting for more input.
"""
import os
import select
import subprocess
import sys
import tempfile
import termios


def read_until(fd, wanted, seconds):
    got = b""
    while wanted not in got:
        ready, _, _ = select.select([fd], [], [], seconds)
        if not ready:
            return got
        try:
            chunk = os.read(fd, 1024)
        except OSError:  # the other side closed
            return got
        if not chunk:
            return got
        got += chunk
    return got


def main():
    binary = os.path.abspath(sys.argv[1])
    master, slave = os.openpty()
    attributes = termios.tcgetattr(slave)
    attributes[3] &= ~termios.ECHO  # show only what fsmgen writes
    termios.tcsetattr(slave, termios.TCSANOW, attributes)
    with tempfile.TemporaryDirectory() as folder:
        fsmgen = subprocess.Popen([binary], cwd=folder, stdin=slave,
                                  stdout=slave, stderr=slave)
        os.close(slave)
        os.write(master, b"FsmName Tty !\n")
        echoed = read_until(master, b"!", 20)
        if b"!" not in echoed:
            fsmgen.kill()
            sys.exit(f"no stray character before the next line: {echoed!r}")
        os.write(master, b"{ A * }\n")
        os.write(master, bytes([attributes[6][termios.VEOF][0]]))
        rest = read_until(master, b"never", 5)
        status = fsmgen.wait(timeout=20)
        if status != 0 or rest.strip():
            sys.exit(f"status {status}, further output {rest!r}")
        if sorted(os.listdir(folder)) != ["tty.cpp", "tty.h"]:
            sys.exit(f"files: {os.listdir(folder)}")


if __name__ == "__main__":
    main()
