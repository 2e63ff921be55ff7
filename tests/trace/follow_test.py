#!/usr/bin/env python3
"""fsmgen-sim --follow, a table of what happens to the trace while a client
follows it: lines appended (each must arrive within a second), a client
that disconnects, a trace truncated or replaced, binary junk appended. Then
what the server refuses (another Host, another path), that it listens on
127.0.0.1 alone, and that it stops once its last client has gone.

usage: follow_test.py <fsmgen-sim> <description of PumpFsm>
"""
import json
import os
import select
import signal
import socket
import subprocess
import sys
import tempfile
import time

HEAD = None  # the pump's trace head, as fsmgen-sim's page names its digest


def step(seq, event, source, target):
    return json.dumps({"seq": seq, "event": event, "from": source,
                       "to": target}, separators=(",", ":")).encode() + b"\n"


S1 = step(1, "Start", "Idle", "Running")
S2 = step(2, "Tick", "Running", "Running")
S3 = step(3, "Stop", "Running", "Idle")


class Server:
    def __init__(self, sim, description, trace):
        self.process = subprocess.Popen(
            [sim, "--follow", trace, "--port", "0", description],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        line = self.process.stderr.readline().decode()
        self.port = int(line.split("127.0.0.1:")[1].split("/")[0])

    def request(self, path, host=None):
        host = host or f"127.0.0.1:{self.port}"
        return self.send(f"GET {path} HTTP/1.1\r\nHost: {host}\r\n\r\n"
                         .encode())

    def send(self, request):
        """The whole answer to the bytes of request."""
        with socket.create_connection(("127.0.0.1", self.port), 2) as s:
            s.sendall(request)
            data = b""
            while chunk := s.recv(65536):
                data += chunk
        return data

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        return self.process.wait(5)


class Client:
    """A client of /events, its events parsed as they come."""

    def __init__(self, port):
        self.socket = socket.create_connection(("127.0.0.1", port), 2)
        self.socket.sendall(f"GET /events HTTP/1.1\r\nHost: 127.0.0.1:{port}"
                            f"\r\n\r\n".encode())
        self.buffer = b""
        self.headers = None

    def events(self, count, within=1.0):
        """The next count events, (name, data), each within the time."""
        got = []
        while len(got) < count:
            while b"\n\n" not in self.buffer:
                ready, _, _ = select.select([self.socket], [], [], within)
                if not ready:
                    return got
                chunk = self.socket.recv(65536)
                if not chunk:
                    return got
                self.buffer += chunk
                if self.headers is None and b"\r\n\r\n" in self.buffer:
                    self.headers, self.buffer = self.buffer.split(b"\r\n\r\n", 1)
            block, self.buffer = self.buffer.split(b"\n\n", 1)
            name, data = "message", b""
            for line in block.split(b"\n"):
                if line.startswith(b"event: "):
                    name = line[7:].decode()
                elif line.startswith(b"data: "):
                    data = line[6:]
            got.append((name, data))
        return got

    def close(self):
        self.socket.close()


def head_event():
    return ("head", HEAD.rstrip(b"\n"))


def msg(line):
    return ("message", line.rstrip(b"\n"))


# Each case: what is done, in order: ("append", bytes), ("replace", bytes)
# (the file truncated in place), ("rotate", bytes) (renamed away, a new one
# made), ("reconnect",), ("expect", [events]): the events the client must
# get, each within a second, and nothing more for a moment.
def cases():
    return [
        ("appended lines arrive, a partial line once it ends", [
            ("append", HEAD + S1), ("expect", [head_event(), msg(S1)]),
            ("append", S2), ("expect", [msg(S2)]),
            ("append", S3[:10]), ("expect", []),
            ("append", S3[10:]), ("expect", [msg(S3)])]),
        ("a client that disconnects: the next gets the trace from its start", [
            ("append", HEAD + S1), ("expect", [head_event(), msg(S1)]),
            ("reconnect",), ("expect", [head_event(), msg(S1)]),
            ("append", S2), ("expect", [msg(S2)])]),
        ("a trace truncated in place starts again", [
            ("append", HEAD + S1 + S2),
            ("expect", [head_event(), msg(S1), msg(S2)]),
            ("replace", HEAD + S3),
            ("expect", [("reset", b""), head_event(), msg(S3)])]),
        ("a trace replaced by a new file starts again", [
            ("append", HEAD + S1), ("expect", [head_event(), msg(S1)]),
            ("rotate", HEAD + S2),
            ("expect", [("reset", b""), head_event(), msg(S2)])]),
        ("binary junk appended is a malformed line; the lines after it come", [
            ("append", HEAD + S1), ("expect", [head_event(), msg(S1)]),
            ("append", b"\x00\xff\xfe\x80 junk \x1b[2J\r\n" + S2),
            ("expect", [("problem", b'{"line":3,"what":"not a JSON object"}'),
                        msg(S2)])]),
    ]


def run_case(sim, description, folder, name, actions):
    trace = os.path.join(folder, name.split(":")[0].replace(" ", "_") + ".jsonl")
    open(trace, "wb").close()
    server = Server(sim, description, trace)
    client = Client(server.port)
    failures = []
    try:
        for action in actions:
            kind = action[0]
            if kind == "append":
                with open(trace, "ab") as f:
                    f.write(action[1])
            elif kind == "replace":
                with open(trace, "r+b") as f:
                    f.truncate(0)
                    f.write(action[1])
            elif kind == "rotate":
                os.rename(trace, trace + ".1")
                with open(trace, "wb") as f:
                    f.write(action[1])
            elif kind == "reconnect":
                client.close()
                client = Client(server.port)
            else:
                want = action[1]
                got = client.events(len(want)) if want else []
                extra = client.events(1, within=0.3)
                if got != want or extra:
                    failures.append(f"{name}: got {got + extra}, "
                                    f"expected {want}")
                    break
    finally:
        client.close()
        status = server.stop()
    if status != 0:
        failures.append(f"{name}: exit status {status} on SIGTERM")
    return failures


def listens_on_loopback_only(port):
    """Whether the listening sockets of the port are 127.0.0.1's alone."""
    addresses = []
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        if not os.path.exists(table):
            continue
        with open(table) as f:
            for row in f.readlines()[1:]:
                local, state = row.split()[1], row.split()[3]
                address, hex_port = local.split(":")
                if int(hex_port, 16) == port and state == "0A":  # LISTEN
                    addresses.append(address)
    return addresses == ["0100007F"]


def other_address():
    """An address of this machine other than the loopback, or None."""
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            s.connect(("192.0.2.1", 9))  # no packet is sent
            address = s.getsockname()[0]
    except OSError:
        return None
    return None if address.startswith("127.") else address


def check_server(sim, description, folder):
    failures = []
    trace = os.path.join(folder, "server.jsonl")
    with open(trace, "wb") as f:
        f.write(HEAD)
    server = Server(sim, description, trace)
    page = server.request("/")
    if not page.startswith(b"HTTP/1.1 200 OK") or b"<!DOCTYPE html>" not in page \
            or b"connect-src 'self'" not in page:
        failures.append(f"the page: {page[:200]!r}")
    for path, host, status in (("/", "evil.example", b"403"),
                               ("/", f"localhost:{server.port}", b"200"),
                               ("/events/../x", None, b"404"),
                               ("/page.html", None, b"404")):
        answer = server.request(path, host)
        if not answer.startswith(b"HTTP/1.1 " + status):
            failures.append(f"GET {path} Host {host}: {answer[:80]!r}")
    # No Host is no host of this server's; a head that never ends is cut
    # off one byte past the 16 KiB a head may take.
    # HTTP/1.0 is served as 1.1 is; a header whose name begins with Host's
    # is another, and blanks around the Host's value are no part of it.
    host = f"127.0.0.1:{server.port}".encode()
    socket.create_connection(("127.0.0.1", server.port), 2).close()
    for request, status in ((b"GET / HTTP/1.1\r\n\r\n", b"403"),
                            (b"GET / HTTP/1.1\r\nX: " + b"x" * 16379,
                             b"400"),
                            (b"GET / HTTP/1.0\r\nHost: " + host +
                             b"\r\n\r\n", b"200"),
                            (b"GET / HTTP/1.1\r\nHostname: x\r\nHost:  " +
                             host + b"  \r\n\r\n", b"200")):
        answer = server.send(request)
        if not answer.startswith(b"HTTP/1.1 " + status):
            failures.append(f"{request[:40]!r}...: {answer[:80]!r}")
    # A second server cannot take the port.
    taken = subprocess.run(
        [sim, "--follow", trace, "--port", str(server.port), description],
        capture_output=True, timeout=10)
    refusal = (f"fsmgen-sim: cannot serve on 127.0.0.1:{server.port}: "
               f"Address already in use\n").encode()
    if (taken.returncode, taken.stdout, taken.stderr) != (1, b"", refusal):
        failures.append(f"a second server on the port: {taken!r}")
    if not listens_on_loopback_only(server.port):
        failures.append("it listens on an address other than 127.0.0.1")
    address = other_address()
    if address:
        try:
            socket.create_connection((address, server.port), 1).close()
            failures.append(f"it accepts a connection on {address}")
        except OSError:
            pass
    # Once its last client has gone for two seconds, it stops, status 0.
    client = Client(server.port)
    client.events(1)
    client.close()
    try:
        status = server.process.wait(5)
        if status != 0:
            failures.append(f"stopped with status {status}")
    except subprocess.TimeoutExpired:
        failures.append("still serving after its last client left")
        server.stop()
    return failures


def main():
    global HEAD
    sim, description = sys.argv[1:3]
    page = subprocess.run([sim, description], capture_output=True,
                          check=True).stdout.decode()
    digest = json.loads(page.split('id="fsm-trace">')[1].split("<")[0])["digest"]
    HEAD = json.dumps({"fsmgen-trace": 1, "machine": "PumpFsm",
                       "digest": digest}, separators=(",", ":")).encode() + b"\n"
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        for name, actions in cases():
            failures += run_case(sim, description, folder, name, actions)
        failures += check_server(sim, description, folder)
    if failures:
        sys.exit("\n".join(failures))


if __name__ == "__main__":
    main()
