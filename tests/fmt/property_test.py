#!/usr/bin/env python3
"""Formatting changes nothing that fsmgen reads, over thousands of generated
and mutated descriptions.

    property_test.py <fsmgen> <fsmgen-fmt> <count> <seed> [layout]

The descriptions are those of the checker's tests (tests/check/adversarial.py),
each also mutated: its words joined by other blanks and line ends, by
comments that carry a number of their own, stray characters, carriage
returns, a Ctrl-Z with bytes behind it, or glued together, dropped or
repeated, so that some no longer parse. With layout, they are texts that
parse, made for the layout's hard places instead: nested superstate heads
and every other construct, with comments that hold "*/" or "/*" (line
comments, which run to the end of their line, and block comments), stray
control characters and slashes, tabs and glued tokens; there every text
that parses must be formatted, or refused at a piece the refusal names.
fsmgen-fmt -i rewrites copies of them all at once; then, for each one it
formatted:

- fsmgen writes the same files byte for byte, the same standard output and
  standard error and ends with the same status on the original and the
  formatted text (the line numbers in its messages aside);
- fsmgen-fmt --check finds the formatted text formatted (idempotence);
- each numbered comment appears once in the formatted text, in order, and
  each version line byte for byte.

A file fsmgen-fmt refuses must stay as it was, and be one it names on
standard error. A fixed seed, so that a failure can be repeated.
"""
import concurrent.futures
import os
import random
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "check"))
import adversarial  # noqa: E402

LINE = re.compile(rb"Line(: |:| )\d+")
STRAYS = [b"!", b"-", b"2", b"#", b"\0", b"\x0c", b"_", b".", b"/", b"\xe9",
          b";"]


class Mutator:
    def __init__(self, rng):
        self.rng = rng
        self.comments = 0

    def comment(self):
        self.comments += 1
        kind = self.rng.random()
        # Two block comments on one line are one comment: most end theirs.
        if kind < 0.2:
            return b" /* c%d */ " % self.comments
        if kind < 0.4:
            return b" /* c%d */\n" % self.comments
        if kind < 0.5:
            return b"/*c%d\0*/\n" % self.comments
        return b" // c%d \t\n" % self.comments

    def separator(self):
        r = self.rng.random()
        if r < 0.35:
            return self.rng.choice([b" ", b"\t", b"  ", b"\n", b"\n\n\n",
                                    b" \t\n\t "])
        if r < 0.6:
            return self.comment()
        if r < 0.75:
            return self.rng.choice([b" ", b""]) + self.rng.choice(STRAYS) + \
                self.rng.choice([b" ", b""])
        if r < 0.85:
            return b"\r\n"
        if r < 0.852:
            return b""  # two words glued into one
        return b" "

    def mutate(self, text):
        lines = text.split(b"\n")
        words = []
        for line in lines:
            # A version line stays whole: its words are its text.
            if re.match(rb"\s*(Version|version|VERSION)", line):
                words.append(line.strip() + b"\n")
            else:
                words.extend(line.split())
        out = []
        for word in words:
            r = self.rng.random()
            if r < 0.003:
                continue  # dropped
            out.append(word)
            if r > 0.997:
                out.append(word)  # repeated
            if not word.endswith(b"\n"):
                out.append(self.separator() if self.rng.random() < 0.5
                           else b" ")
        data = b"".join(out)
        if self.rng.random() < 0.2:
            data = data.replace(b"\n", b"\r\n")
        if self.rng.random() < 0.1:
            data += b"\x1a tail \r\n \x00 } {"
        if self.rng.random() < 0.1:
            data = data.rstrip(b"\n")
        return data


def descriptions(count, seed):
    rng = random.Random(seed)
    mutator = Mutator(rng)
    for i in range(count):
        text = adversarial.Description(rng)[0].encode("utf-8",
                                                      "surrogateescape")
        yield text if i % 4 == 0 else mutator.mutate(text)


class LayoutTexts:
    """Descriptions that parse, each token followed by a separator drawn
    from those that make the layout's choices hard."""
    NAMES = [b"A", b"B", b"C", b"U", b"W", b"q", b"j", b"H"]
    SEPARATORS = [b" ", b"", b"\t", b"\n", b"\n\n", b" //*/\n", b"// c */\n",
                  b" // /* d\n", b"/**/", b" /* e */ ", b"/* f */\n",
                  b"\x01", b"\x7f", b"\x0b", b"\x0c", b"\x1f", b" / ", b"/"]

    def __init__(self, rng):
        self.rng = rng
        self.tokens = []

    def name(self):
        self.tokens.append(self.rng.choice(self.NAMES))

    def put(self, *tokens):
        self.tokens.extend(tokens)

    def braced(self, item):
        self.put(b"{")
        for _ in range(self.rng.randrange(3)):
            item()
        self.put(b"}")

    def actions(self):
        if self.rng.random() < 0.4:
            return self.name()
        self.braced(self.name)

    def transition(self):
        if self.rng.random() < 0.1:
            return self.put(b"*")
        self.name()
        if self.rng.random() < 0.3:
            self.put(b"*")
        else:
            self.name()
        self.actions()

    def state(self):
        if self.rng.random() < 0.4:
            self.put(b"(")
            self.name()
            self.put(b")")
        else:
            self.name()
        if self.rng.random() < 0.4:
            self.put(b":")
            self.name()
        for sign in (b"<", b">"):
            if self.rng.random() < 0.3:
                self.put(sign)
                self.name()
        if self.rng.random() < 0.3:
            return self.transition()
        self.braced(self.transition)

    def text(self):
        self.tokens = []
        for keyword in (b"FSMName", b"Context", b"Initial", b"HEADER"):
            if self.rng.random() < 0.5:
                self.put(keyword)
                self.name()
        self.put(b"{")
        for _ in range(self.rng.randrange(1, 5)):
            self.state()
        self.put(b"}")
        out = []
        for token, after in zip(self.tokens, self.tokens[1:] + [b""]):
            out.append(token)
            separator = self.rng.choice(self.SEPARATORS) \
                if self.rng.random() < 0.6 else b" "
            # Two words glued are one; a slash before a star is one only
            # now and then, as most would open a comment.
            if (separator == b"" and token.isalpha() and after.isalpha()) or \
                    (separator == b"/" and after == b"*" and
                     self.rng.random() < 0.7):
                separator = b" "
            out.append(separator)
        # Slashes or a word at the very end would become a comment or a
        # version line once the final newline is added: that refusal is
        # a case of its own.
        return b"".join(out[:-1]) + self.rng.choice([b"", b"\n",
                                                      b" // g */\n"])


def layout_descriptions(count, seed):
    texts = LayoutTexts(random.Random(seed))
    for _ in range(count):
        yield texts.text()


def fsmgen_run(fsmgen, data, folder):
    os.makedirs(folder)
    run = subprocess.run([fsmgen], input=data, cwd=folder, capture_output=True,
                         timeout=60)
    files = {}
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            files[name] = f.read()
    return (run.returncode, LINE.sub(b"Line N", run.stdout),
            LINE.sub(b"Line N", run.stderr), files)


def comments_in_order(original, formatted):
    numbers = [int(n) for n in re.findall(rb"c(\d+)\b", original)]
    for n in numbers:
        if len(re.findall(rb"\bc%d\b" % n, formatted)) != \
                len(re.findall(rb"\bc%d\b" % n, original)):
            return "comment c%d not kept once" % n
    found = [int(n) for n in re.findall(rb"c(\d+)\b", formatted)]
    if found != numbers:
        return "comments out of order"
    return None


def check_one(fsmgen, work, index, original, formatted):
    for version in re.findall(rb"(?<![A-Za-z0-9._])(?:Version|version|VERSION)"
                              rb"[^\n]*\n",
                              original.split(b"\x1a")[0].replace(b"\r", b"")):
        if version not in formatted.replace(b"\r", b""):
            return "version line %r not kept" % version
    wrong = comments_in_order(original, formatted)
    if wrong:
        return wrong
    before = fsmgen_run(fsmgen, original, os.path.join(work, "a%d" % index))
    after = fsmgen_run(fsmgen, formatted, os.path.join(work, "b%d" % index))
    if before != after:
        return "fsmgen differs: %r / %r" % (before[:3], after[:3])
    return None


def refusals(stderr):
    """Each refusal on stderr: (file, its error line)."""
    found = []
    for line in stderr.splitlines():
        m = re.match(rb"(?:.*/)?(d\d+\.fsm):\d+:\d+: error: ", line)
        if m:
            found.append((m.group(1), line))
    return found


LAYOUT_REFUSAL = b"cannot be laid out without changing what fsmgen reads"


def unnamed_refusals(seed, stderr):
    """The formatter's refusals of texts fsmgen reads which name no piece."""
    return ["seed %d, %s: refused without naming what it cannot lay out" %
            (seed, line.decode(errors="replace"))
            for _, line in refusals(stderr)
            if LAYOUT_REFUSAL in line and
            not re.search(rb"error: (this|the) ", line)]


def main():
    fsmgen, fmt = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    count, seed = int(sys.argv[3]), \
        int(sys.argv[4])
    layout = sys.argv[5:] == ["layout"]
    failures = []
    # In memory where the system has a place for it: -i syncs each file it
    # writes, twice, which on a disk costs more than all the formatting.
    memory = "/dev/shm" if os.access("/dev/shm", os.W_OK) else None
    with tempfile.TemporaryDirectory(dir=memory) as work:
        originals = list((layout_descriptions if layout else descriptions)(
            count, seed))
        paths = []
        for i, data in enumerate(originals):
            paths.append(os.path.join(work, "d%d.fsm" % i))
            with open(paths[-1], "wb") as f:
                f.write(data)
        run = subprocess.run([fmt, "-i"] + paths, capture_output=True)
        refused = set(re.findall(rb"(d\d+\.fsm):\d+:\d+: error: ",
                                 run.stderr))
        if layout:
            failures.extend(unnamed_refusals(seed, run.stderr))
        unread = {name: line for name, line in refusals(run.stderr)
                  if LAYOUT_REFUSAL not in line}
        if run.returncode not in (0, 1) or (run.returncode == 1) != bool(refused):
            failures.append("fsmgen-fmt -i: status %d, %r" % (
                run.returncode, run.stderr[:500]))
        again = subprocess.run([fmt, "--check"] + paths, capture_output=True)
        unformatted = again.stdout.split()
        formatted = []
        for i, (path, original) in enumerate(zip(paths, originals)):
            with open(path, "rb") as f:
                text = f.read()
            name = os.path.basename(path).encode()
            if name in refused:
                if text != original:
                    failures.append("%s: refused but rewritten" % path)
                # Refused with the checker's error: fsmgen must not read it.
                if name in unread and fsmgen_run(
                        fsmgen, original,
                        os.path.join(work, "r%d" % i))[0] == 0:
                    failures.append("%s: fsmgen reads it, yet refused with "
                                    "%r" % (path, unread[name]))
                continue
            formatted.append((i, original, text))
            if path.encode() in unformatted:
                failures.append("seed %d, description %d: formatting it "
                                "again changes it" % (seed, i))
        formatted_count = len(formatted)
        # fsmgen on both texts of a description at a time on each core this
        # process may run on.
        cores = len(os.sched_getaffinity(0))
        with concurrent.futures.ThreadPoolExecutor(cores) as pool:
            verdicts = pool.map(
                lambda d: check_one(fsmgen, work, *d), formatted)
            for (i, original, _), wrong in zip(formatted, verdicts):
                if wrong:
                    failures.append("seed %d, description %d: %s\n%r" % (
                        seed, i, wrong, original[:400]))
    print("%d descriptions, %d formatted" % (count, formatted_count))
    # Most texts of the layout mode that do not parse hold a block comment
    # that a later "*/" on its line made longer.
    if formatted_count < count // (3 if layout else 2):
        failures.append("too few descriptions formatted")
    if failures:
        sys.exit("\n".join(failures[:20]))


if __name__ == "__main__":
    main()
