#!/usr/bin/env python3
"""What fsmgen makes of what is typed on a terminal, read a line at a time.

  terminal_input_test.py <fsmgen binary>

Each case types its bytes on a pseudo-terminal that is fsmgen's standard
input, in raw mode where the case needs bytes the line discipline would
change (a carriage return, a Ctrl-Z, a line longer than the terminal's line
buffer), and then, where the case says so, hangs the terminal up. Standard
output and standard error are pipes; each case names the exact status,
messages and files. Every case is run; the failing ones are listed.
"""
import fcntl
import os
import struct
import subprocess
import sys
import tempfile
import termios
import threading
import time

CTRL_Z = b"\x1a"
MACHINE = b"FsmName Tty Context C Initial A\n{ A * }\n"
FILES = ["tty.cpp", "tty.h"]

# name, raw mode, typed bytes, hang up after them, status, standard output,
# standard error, files left
CASES = [
    ("carriage returns are dropped and a Ctrl-Z ends the input, whatever is "
     "typed after it", True,
     MACHINE.replace(b"\n", b"\r\n") + CTRL_Z + b"@ not read", False,
     0, b"", b"", FILES),
    ("a line longer than the scanner's buffer is read in pieces", True,
     b"FsmName Tty Context C Initial A { " + b"A * " * 5000 + b"}\n"
     + CTRL_Z, False, 0, b"", b"", FILES),
    ("a terminal hung up in the middle of the description is a failed read",
     False, b"FsmName Tty\n", True,
     2, b"", b"input in flex scanner failed\n", []),
]


def unread(terminal):
    """The count of typed bytes that nothing has read from terminal yet."""
    got = fcntl.ioctl(terminal, termios.FIONREAD, b"\0\0\0\0")
    return struct.unpack("i", got)[0]


def run(binary, raw, typed, hang_up):
    master, slave = os.openpty()
    attributes = termios.tcgetattr(slave)
    attributes[3] &= ~termios.ECHO
    if raw:
        attributes[0] &= ~(termios.ICRNL | termios.IXON)
        attributes[3] &= ~(termios.ICANON | termios.ISIG | termios.IEXTEN)
    termios.tcsetattr(slave, termios.TCSANOW, attributes)
    with tempfile.TemporaryDirectory() as folder:
        fsmgen = subprocess.Popen([binary], cwd=folder, stdin=slave,
                                  stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE)
        # The terminal takes a few KiB at a time: typing goes on while
        # fsmgen reads.
        typist = threading.Thread(target=os.write, args=(master, typed))
        typist.start()
        typist.join(timeout=20)
        if hang_up:
            # Once fsmgen has taken what was typed; a hang-up before would
            # lose it, and the read would see the end of the input.
            for _ in range(200):
                if unread(slave) == 0:
                    break
                time.sleep(0.05)
            time.sleep(0.2)
            os.close(master)
        os.close(slave)
        try:
            out, err = fsmgen.communicate(timeout=20)
        except subprocess.TimeoutExpired:
            fsmgen.kill()
            out, err = fsmgen.communicate()
            err += b"[still reading after 20 s]"
        if not hang_up:
            os.close(master)
        files = sorted(f for f in os.listdir(folder)
                       if not f.endswith(".profraw"))
    return fsmgen.returncode, out, err, files


def main():
    binary = os.path.abspath(sys.argv[1])
    failures = 0
    for name, raw, typed, hang_up, *expected in CASES:
        got = run(binary, raw, typed, hang_up)
        if list(got) != expected:
            failures += 1
            print(f"{name}:\n  got    {got!r}\n  wanted {tuple(expected)!r}")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
