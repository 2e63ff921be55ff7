#!/usr/bin/env python3
"""Measures fsmgen-lsp's latency on a generated description of 5,000
transitions (or as many as given): how long after an edit its diagnostics
are published (the wait for the typing to pause included), beside
fsmgen-check on the same text; how long a hover sent right after an edit
takes, while the edit's text is read; how long definition, references and
hover take to answer, on the document as it stands and as the first
request after the diagnostics; the outline, the folding ranges and
formatting (beside
fsmgen-fmt on the same text); and the server's resident memory after the
edits and the outline, beside the text's size.

    lsp_latency.py --lsp build/fsmgen-lsp --check build/fsmgen-check
                   [--fmt build/fsmgen-fmt] [--transitions 5000]
                   [--rounds 100]

Prints the median, the 90th percentile and the worst of each, in
milliseconds, then the ratios to the command lines' medians and the memory
beside its bound (64 MiB and ten times the text). Not a test: the numbers
depend on the machine.
"""
import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))


class Server:
    def __init__(self, binary):
        # Buffered: a large answer is read in whole blocks, not byte by
        # byte, so that the client's reading is no part of the figures.
        self.child = subprocess.Popen([binary], stdin=subprocess.PIPE,
                                      stdout=subprocess.PIPE)
        self.next_id = 0
        self.notifications = []

    def send(self, message):
        body = json.dumps(message).encode()
        self.child.stdin.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
        self.child.stdin.flush()

    def receive(self):
        header = b""
        while not header.endswith(b"\r\n\r\n"):
            line = self.child.stdout.readline()
            if not line:
                sys.exit("the server ended")
            header += line
        length = int(re.search(rb"Content-Length: (\d+)", header).group(1))
        body = self.child.stdout.read(length)
        return json.loads(body)

    def request(self, method, params):
        self.next_id += 1
        self.send({"jsonrpc": "2.0", "id": self.next_id, "method": method,
                   "params": params})
        while True:
            message = self.receive()
            if message.get("id") == self.next_id:
                return message
            if "method" in message:
                self.notifications.append(message)

    def notify(self, method, params):
        self.send({"jsonrpc": "2.0", "method": method, "params": params})

    def diagnostics(self, version):
        while True:
            message = (self.notifications.pop(0) if self.notifications
                       else self.receive())
            if (message.get("method") == "textDocument/publishDiagnostics"
                    and message["params"].get("version") == version):
                return message["params"]["diagnostics"]

    def rss_kib(self):
        with open(f"/proc/{self.child.pid}/status") as status:
            return int(re.search(r"VmRSS:\s+(\d+) kB", status.read()).group(1))


def summary(name, seconds):
    if not seconds:
        return  # too few rounds to have asked
    ms = sorted(s * 1000 for s in seconds)
    p90 = ms[min(len(ms) - 1, int(len(ms) * 0.9))]
    print(f"{name:<44} median {statistics.median(ms):7.2f}  "
          f"p90 {p90:7.2f}  worst {ms[-1]:7.2f}  ms")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--lsp", required=True)
    parser.add_argument("--check", required=True)
    parser.add_argument("--fmt", help="fsmgen-fmt, timed beside formatting")
    parser.add_argument("--transitions", type=int, default=5000)
    parser.add_argument("--rounds", type=int, default=0,
                        help="edits (default: 100 at 5,000 transitions, "
                        "fewer in proportion above, at least 4)")
    args = parser.parse_args()
    if args.rounds <= 0:
        args.rounds = max(4, min(100, 500000 // args.transitions))
    text = subprocess.run(
        [sys.executable, os.path.join(HERE, "generate.py"), "--seed", "1",
         "--transitions", str(args.transitions)],
        check=True, capture_output=True).stdout.decode()
    # The initial state's name on the Initial line: a name with a
    # definition and many references.
    lines = text.split("\n")
    line = next(i for i, l in enumerate(lines) if l.startswith("Initial "))
    at = {"line": line, "character": len("Initial ") + 1}
    server = Server(args.lsp)
    server.request("initialize", {"capabilities": {}})
    server.notify("initialized", {})
    uri = "file:///bench.fsm"
    doc = {"uri": uri}
    server.notify("textDocument/didOpen", {"textDocument": {
        "uri": uri, "languageId": "fsm", "version": 1, "text": text}})
    server.diagnostics(1)
    print(f"{args.transitions} transitions, {len(text)} bytes, "
          f"{len(lines)} lines; {args.rounds} rounds")
    def command_times(command):
        times = []
        for _ in range(3):
            start = time.perf_counter()
            subprocess.run([command, "-"], input=text.encode(),
                           capture_output=True)
            times.append(time.perf_counter() - start)
        return times

    checked = command_times(args.check)
    laid_out = command_times(args.fmt) if args.fmt else []
    version = 1
    published, right_after = [], []
    after_edit = {m: [] for m in ("definition", "references", "hover")}
    warm = {m: [] for m in after_edit}

    def ask(method):
        params = {"textDocument": doc, "position": at}
        if method == "references":
            params["context"] = {"includeDeclaration": True}
        start = time.perf_counter()
        answer = server.request(f"textDocument/{method}", params)
        if "error" in answer:
            sys.exit(f"{method}: {answer['error']}")
        return time.perf_counter() - start

    for round in range(args.rounds):
        # Insert a comment at the end of the last line, or take it away.
        change = ({"range": {"start": {"line": len(lines) - 1, "character": 0},
                             "end": {"line": len(lines) - 1, "character": 0}},
                   "text": "// edit\n"} if round % 2 == 0 else
                  {"range": {"start": {"line": len(lines) - 1, "character": 0},
                             "end": {"line": len(lines), "character": 0}},
                   "text": ""})
        version += 1
        start = time.perf_counter()
        server.notify("textDocument/didChange", {
            "textDocument": {"uri": uri, "version": version},
            "contentChanges": [change]})
        if round % 2 == 1:
            # A hover while the edit's text is read: the diagnostics
            # then come later than they would.
            right_after.append(ask("hover"))
            server.diagnostics(version)
            continue
        server.diagnostics(version)
        published.append(time.perf_counter() - start)
        method = ("definition", "references", "hover")[round % 3]
        after_edit[method].append(ask(method))
        for method in warm:
            warm[method].append(ask(method))
    outline, folding, formatting = [], [], []
    for round in range(3):
        start = time.perf_counter()
        server.request("textDocument/documentSymbol", {"textDocument": doc})
        outline.append(time.perf_counter() - start)
        if round == 0:
            rss = server.rss_kib() / 1024
        start = time.perf_counter()
        server.request("textDocument/foldingRange", {"textDocument": doc})
        folding.append(time.perf_counter() - start)
        start = time.perf_counter()
        server.request("textDocument/formatting", {
            "textDocument": doc,
            "options": {"tabSize": 2, "insertSpaces": True}})
        formatting.append(time.perf_counter() - start)
    summary("fsmgen-check on the same text", checked)
    summary("diagnostics published after an edit", published)
    summary("hover sent right after an edit", right_after)
    summary("outline (documentSymbol)", outline)
    summary("folding ranges", folding)
    if laid_out:
        summary("fsmgen-fmt on the same text", laid_out)
    summary("formatting", formatting)
    mib = len(text) / 1048576
    print(f"resident memory after the edits and an outline: {rss:.1f} MiB "
          f"(bound {64 + 10 * mib:.1f}), the text {mib:.1f} MiB; "
          f"at the end {server.rss_kib() / 1024:.1f} MiB")
    ratio = statistics.median(published) / statistics.median(checked)
    print(f"diagnostics after an edit / fsmgen-check: {ratio:.2f} "
          f"(bound 1.5)")
    if laid_out:
        ratio = statistics.median(formatting) / statistics.median(laid_out)
        print(f"formatting / fsmgen-fmt: {ratio:.2f} (bound 2)")
    for method in warm:
        summary(f"{method}", warm[method])
    for method in after_edit:
        summary(f"{method}, the first request after an edit",
                after_edit[method])
    server.request("shutdown", {})
    server.notify("exit", {})
    server.child.wait()


if __name__ == "__main__":
    main()
