#!/usr/bin/env python3
"""A program of fsmgen's reads a terminal one line at a time.

  terminal_test.py <binary>            fsmgen: its files in the folder
  terminal_test.py <binary> <marker>   fsmgen-dot, fsmgen-sim: the product on
                                       standard output begins with marker

Standard input and the message stream (standard output for fsmgen, standard
error for the others) are a pseudo-terminal. A stray character on the first
line must come back before the second line is typed; a scanner that read a
block of 8192 characters, or ran ahead of the parser, would still be waiting
for more input. fsmgen's header must be written whole once the closing brace
is typed, before the end of input.
"""
import os
import select
import subprocess
import sys
import tempfile
import termios
import time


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


def header_written(folder, seconds):
    """Whether tty.h, its last line included, appears within seconds."""
    header = os.path.join(folder, "tty.h")
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if os.path.exists(header):
            with open(header, "rb") as f:
                if f.read().endswith(b"#endif /* !Tty_H */\n"):
                    return True
        time.sleep(0.05)
    return False


def main():
    binary = os.path.abspath(sys.argv[1])
    marker = sys.argv[2].encode() if len(sys.argv) > 2 else None
    master, slave = os.openpty()
    attributes = termios.tcgetattr(slave)
    attributes[3] &= ~termios.ECHO  # show only what fsmgen writes
    termios.tcsetattr(slave, termios.TCSANOW, attributes)
    with tempfile.TemporaryDirectory() as folder:
        product = tempfile.TemporaryFile(dir=folder)
        fsmgen = subprocess.Popen([binary], cwd=folder, stdin=slave,
                                  stdout=slave if marker is None else product,
                                  stderr=slave)
        os.close(slave)
        # A description the checker finds nothing in, so that fsmgen-dot and
        # fsmgen-sim print nothing on the terminal but the stray character.
        os.write(master, b"FsmName Tty Context C Initial A !\n")
        echoed = read_until(master, b"!", 20)
        if b"!" not in echoed:
            fsmgen.kill()
            sys.exit(f"no stray character before the next line: {echoed!r}")
        os.write(master, b"{ A * }\n")
        if marker is None and not header_written(folder, 20):
            fsmgen.kill()
            sys.exit("no header before the end of input: "
                     f"{os.listdir(folder)}")
        os.write(master, bytes([attributes[6][termios.VEOF][0]]))
        rest = read_until(master, b"never", 5)
        status = fsmgen.wait(timeout=20)
        if status != 0 or rest.strip():
            sys.exit(f"status {status}, further output {rest!r}")
        if marker is not None:
            product.seek(0)
            if not product.read().startswith(marker):
                sys.exit(f"standard output does not begin with {marker!r}")
        elif sorted(os.listdir(folder)) != ["tty.cpp", "tty.h"]:
            sys.exit(f"files: {os.listdir(folder)}")


if __name__ == "__main__":
    main()
