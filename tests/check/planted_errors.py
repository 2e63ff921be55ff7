#!/usr/bin/env python3
"""The compilers judge the checker on descriptions with several errors:
into a clean machine (one the checker passes and whose code compiles) it
plants errors of several kinds at distinct states (a transition mistyped,
a brace missing or one too many, a comment over two lines, a name outside
ASCII; and, in some, a path as a Header item). Each planted error
alone must be a real one (fsmgen refuses the description or its code
fails to compile with g++ -std=c++20 -Wall -Wextra -Werror) and get
exactly one error from the checker; all of them together must get exactly
those errors, at the same places: none missed, none that only follows from
another. The one "fsmgen reports" note must give the message fsmgen
prints for the whole text.

  planted_errors.py <fsmgen> <fsmgen-check> <count> <seed>
"""
import concurrent.futures
import os
import random
import re
import subprocess
import sys
import tempfile

FLAGS = ["-fsyntax-only", "-std=c++20", "-Wall", "-Wextra", "-Werror",
         "-Wno-unused-variable", "-Wno-unused-parameter"]
ERROR = re.compile(r"^<stdin>:(\d+):(\d+): error: (.*)$", re.M)
FSMGEN_REPORTS = re.compile(r"^<stdin>:\d+:\d+: note: fsmgen reports: (.*)$",
                            re.M)


def machine(rng):
    """A clean machine: plain states, one superstate with two of them, one
    transition a line, each brace on a line of its own, every state
    entered; (lines, transitions, blocks), where each transition is [line
    index, state, event, target, action] and blocks gives each state the
    line indices of its head, its '{' and its '}'."""
    count = rng.randint(4, 7)
    states = ["S%d" % i for i in range(count)]
    lines = ["FSMName M", "Context Ctx", "Initial S0", "{", "  (Group)",
             "  {", "    Reset S0 {}", "  }"]
    transitions = []
    blocks = {}
    for i, state in enumerate(states):
        head = "  %s : Group" % state if i < 2 else "  " + state
        blocks[state] = [len(lines), len(lines) + 1]
        lines += [head, "  {"]
        for j in range(rng.randint(2, 3)):
            target = states[(i + j + 1) % count]
            transitions.append([len(lines), state, "Ev%d" % j, target,
                                "Act%d" % rng.randint(0, 3)])
            lines.append(None)  # written from the transition
        blocks[state].append(len(lines))
        lines.append("  }")
    lines.append("}")
    return lines, transitions, blocks


def line_of(t):
    return "    %s %s { %s }" % tuple(t[2:5])


def text_of(lines, transitions):
    """The text, each transition written from its record, or as the line
    a plant gave it in place of its event (t[2] None, the line in t[3])."""
    out = list(lines)
    for t in transitions:
        out[t[0]] = t[3] if t[2] is None else line_of(t)
    return "\n".join(out) + "\n"


# Each kind of planted error: how it changes a transition (the others of
# its state given, to find a clashing event), and the column of the error
# on its line. The kinds of a state's block (BLOCK_KINDS) change its lines
# (given with the line indices of the state's head, '{' and '}') and give
# the whole place of the error.
def typo(t, others, n):
    t[3] = t[3] + "x"
    return 4 + len(t[2]) + 2


# Each planted keyword its own (n is the plant's number), since the
# checker reports an event once, at its first transition.
KEYWORDS = ["delete", "new", "union", "while", "switch", "friend", "goto",
            "typedef"]


def keyword_event(t, others, n):
    t[2] = KEYWORDS[n]
    return 5


def superstate_target(t, others, n):
    t[3] = "Group"
    return 4 + len(t[2]) + 2


def duplicate_event(t, others, n):
    t[2] = others[0][2]
    return 5


def keyword_action(t, others, n):
    t[4] = KEYWORDS[4 + n]
    return 4 + len(t[2]) + 1 + len(t[3]) + 4


def missing_target(t, others, n):
    t[3] = ""
    return 4 + len(t[2]) + 3


def non_ascii_action(t, others, n):
    """A letter outside ASCII within an action's name: fsmgen calls the
    part before it."""
    t[4] = t[4][:3] + "\u00e4" + t[4][3:]
    return 4 + len(t[2]) + 1 + len(t[3]) + 4


def missing_close(t, others, n, lines, block):
    """The state's '}' left out: the error at the line after it, indented
    no deeper than the state's '{'."""
    lines[block[2]] = ""
    after = lines[block[2] + 1]
    return (block[2] + 2, len(after) - len(after.lstrip()) + 1)


def extra_close(t, others, n, lines, block):
    """A '}' in place of the transition, after one of the state's own."""
    t[2], t[3] = None, "    }"
    return (t[0] + 1, 5)


def missing_open(t, others, n, lines, block):
    """The state's '{' left out: the error at its head."""
    lines[block[1]] = ""
    return (block[0] + 1, 3)


def two_line_comment(t, others, n, lines, block):
    """A block comment from the end of the state's last transition to its
    '}' line."""
    last = max([t] + others, key=lambda x: x[0])
    written = line_of(last) + " /* waits for"
    last[2], last[3] = None, written
    lines[block[2]] = "  the reply */ }"
    return (last[0] + 1, written.index("/*") + 1)


KINDS = [typo, keyword_event, superstate_target, duplicate_event,
         keyword_action, missing_target, non_ascii_action, missing_close,
         extra_close, missing_open, two_line_comment]
BLOCK_KINDS = {missing_close, extra_close, missing_open, two_line_comment}


def plant(kind, t, others, n, lines, blocks):
    """Plants kind at t (with the others of its state) into lines; the
    place of the error."""
    if kind in BLOCK_KINDS:
        return kind(t, others, n, lines, blocks[t[1]])
    return (t[0] + 1, kind(t, others, n))


def header_path(lines):
    """A path as a Header item, on the Context line (the '/' a stray
    character): the error at the file name after it."""
    lines[1] = "Context Ctx Header inc/ctx.h"
    return (2, len("Context Ctx Header inc/") + 1)


def errors(checker, text):
    run = subprocess.run([checker], input=text.encode(), capture_output=True)
    return [(int(m.group(1)), int(m.group(2)))
            for m in ERROR.finditer(run.stdout.decode("latin-1"))], run


def real(fsmgen, text):
    """Whether fsmgen refuses text or its code fails to compile."""
    with tempfile.TemporaryDirectory() as folder:
        run = subprocess.run([fsmgen], input=text.encode(), cwd=folder,
                             capture_output=True)
        if run.returncode != 0:
            return True
        actions = sorted(set(re.findall(r"\{ (\w+) \}", text)))
        with open(os.path.join(folder, "ctx.h"), "w") as f:
            f.write("class Ctx {\npublic:\n%s};\n" %
                    "".join("  void %s();\n" % a for a in actions))
        source = [n for n in os.listdir(folder) if n.endswith(".cpp")][0]
        return subprocess.run(["g++", *FLAGS, "-include", "ctx.h", "-I", ".",
                               source], cwd=folder,
                              capture_output=True).returncode != 0


def fsmgen_note_wrong(fsmgen, text, checked):
    """Why the checker's "fsmgen reports" notes are not fsmgen's own
    message for text (the one it prints, on the refusal it meets first),
    or None when they are."""
    with tempfile.TemporaryDirectory() as folder:
        run = subprocess.run([fsmgen], input=text.encode(), cwd=folder,
                             capture_output=True)
    # The message is the last of fsmgen's output, after the stray
    # characters it copies there.
    printed = run.stdout.decode("latin-1")
    notes = FSMGEN_REPORTS.findall(checked.stdout.decode("latin-1"))
    if run.returncode != 1 and notes:
        return "fsmgen refuses nothing, the checker's notes say %s" % notes
    if run.returncode == 1 and (len(notes) != 1 or
                                not printed.endswith(notes[0] + "\n")):
        return "fsmgen prints %r, the checker's notes say %s" % (printed,
                                                                 notes)
    return None


def judge(job):
    fsmgen, checker, seed = job
    rng = random.Random(seed)
    lines, transitions, blocks = machine(rng)
    clean = text_of(lines, transitions)
    found, _ = errors(checker, clean)
    if found or real(fsmgen, clean):
        return "seed %d: the clean machine is not clean:\n%s" % (seed, clean)
    # Planted at transitions of distinct states, never at the first of a
    # state (a duplicate takes the first one's event).
    by_state = {}
    for t in transitions:
        by_state.setdefault(t[1], []).append(t)
    chosen = rng.sample(sorted(by_state), rng.randint(2, 4))
    planted, places = [], []
    for state in chosen:
        others = by_state[state]
        t = rng.choice(others[1:])
        kind = rng.choice(KINDS)
        planted.append((t, kind, [o for o in others if o is not t]))
    combined = [list(t) for t in transitions]
    combined_lines = list(lines)
    for n, (t, kind, others) in enumerate(planted):
        alone = [list(x) for x in transitions]
        alone_lines = list(lines)
        index = transitions.index(t)
        place = plant(kind, alone[index],
                      [alone[transitions.index(o)] for o in others], n,
                      alone_lines, blocks)
        plant(kind, combined[index],
              [combined[transitions.index(o)] for o in others], n,
              combined_lines, blocks)
        places.append(place)
        text = text_of(alone_lines, alone)
        found, run = errors(checker, text)
        if found != [place]:
            return "seed %d: %s alone: want %s, got\n%s%s" % (
                seed, kind.__name__, [place], run.stdout.decode(), text)
        if not real(fsmgen, text):
            return "seed %d: %s alone compiles:\n%s" % (seed, kind.__name__,
                                                      text)
    # A plant outside the transitions, on a draw of its own so that the
    # transitions' plants stay those of the seed.
    if random.Random(seed * 7 + 3).random() < 0.25:
        alone_lines = list(lines)
        place = header_path(alone_lines)
        text = text_of(alone_lines, transitions)
        found, run = errors(checker, text)
        if found != [place] or not real(fsmgen, text):
            return "seed %d: header_path alone: want %s, got\n%s%s" % (
                seed, [place], run.stdout.decode(), text)
        header_path(combined_lines)
        places.append(place)
    text = text_of(combined_lines, combined)
    found, run = errors(checker, text)
    if found != sorted(places):
        return "seed %d: together: want %s, got\n%s%s" % (
            seed, sorted(places), run.stdout.decode(), text)
    wrong = fsmgen_note_wrong(fsmgen, text, run)
    if wrong:
        return "seed %d: together: %s\n%s%s" % (seed, wrong,
                                               run.stdout.decode(), text)
    return None


def main():
    fsmgen, checker = (os.path.abspath(p) for p in sys.argv[1:3])
    count, seed = int(sys.argv[3]), int(sys.argv[4])
    jobs = [(fsmgen, checker, seed * 100003 + i) for i in range(count)]
    cores = len(os.sched_getaffinity(0))
    with concurrent.futures.ThreadPoolExecutor(cores) as pool:
        failures = [f for f in pool.map(judge, jobs) if f]
    if failures:
        sys.exit("\n\n".join(failures[:5]))


if __name__ == "__main__":
    main()
