#!/usr/bin/env python3
"""Writes adversarial state-machine descriptions: small machines whose names
are drawn now and then from a pool of names that C++ or the generated
classes give a meaning of their own.

    adversarial.py --seed 7 [--count 3]    prints descriptions, one per
                                           block, to look at

Used as a module by compile_judge.py: Description(random) returns one
description with the names its context class must declare.

The pool holds C++ keywords and alternative tokens (also those of C++11 and
C++20 only), names holding '.', the members of the generated classes
(itsState, SetState, GetState, StateName), the names the generated code
forms (<state>State, <machine><state>State, <machine>State, <machine>_H),
the macros and types of <stddef.h>, machine names whose header hides a
system header (time.h), contextual keywords and names that only
hold a keyword, and the machine and context names themselves; transitions
on one event repeat now and then, also over two definitions of a state.
Header items name files the compile judge provides, the context's header,
the generated header and now and then the generated implementation; the
version line, when there is one, is drawn from texts that C++ keeps as they
are and texts it does not (trigraphs, bytes that are no UTF-8, unclosed
bidirectional controls, a NUL that cuts the line short).
"""
import argparse
import random

KEYWORDS = """asm auto bool break case catch char class const const_cast continue
default delete do double dynamic_cast else enum explicit export extern false
float for friend goto if inline int long mutable namespace new operator private
protected public register reinterpret_cast return short signed sizeof static
static_cast struct switch template this throw true try typedef typeid typename
union unsigned using virtual void volatile wchar_t while""".split()
ALTERNATIVE_TOKENS = """and and_eq bitand bitor compl not not_eq or or_eq xor
xor_eq""".split()
LATER_KEYWORDS = """alignas alignof char16_t char32_t constexpr decltype noexcept
nullptr static_assert thread_local char8_t concept consteval constinit co_await
co_return co_yield requires""".split()
# Names that look dangerous and are not: the code means what it says.
HARMLESS = """final override import module main forward returnValue interface
std s theState size_type string vector NULLx define include typeof
restrict""".split()
DOTTED = ["door.open", "a.b", "x.", "my.machine", "v1.2"]
MEMBERS = ["itsState", "SetState", "GetState", "StateName"]
STDDEF = ["NULL", "offsetof", "size_t", "ptrdiff_t", "max_align_t",
          "nullptr_t"]
# Machines whose header, named after them, hides a system header that the
# compile judge's neighbour file includes and uses.
HIDING = ["Time", "time", "Stdio", "stdio", "Math", "Signal", "Errno",
          "Assert", "String"]
ODD = KEYWORDS[::7] + ALTERNATIVE_TOKENS + LATER_KEYWORDS + HARMLESS + \
    DOTTED + MEMBERS + STDDEF

MACHINES = ["Lamp", "Door", "A", "Pump", "LampState", "AB"]
CONTEXTS = ["LampContext", "Ctx", "Base"]
STATES = ["Idle", "Busy", "Open", "Closed", "B", "On", "Off", "Wait", "Run"]
EVENTS = ["Tick", "Go", "Stop", "Open", "Close", "Reset", "Press", "Pull",
          "Push", "Timeout", "Start", "Finish", "Enter", "Leave", "Ping",
          "Pong", "Next", "Back", "Arrive", "Depart", "Load", "Unload",
          "Fill", "Drain", "Heat", "Cool", "Lock", "Unlock", "Arm", "Disarm",
          "Raise", "Lower", "Show", "Hide", "Send", "Receive", "Retry",
          "Abort"]
ACTIONS = ["start", "stop", "log", "beep", "count", "lock", "unlock"]

# The judge's context class lives in this header, which has an include
# guard: a Header item may name it too.
CONTEXT_HEADER = "context.h"
HEADERS = ["types.h", "PumpTypes.h", "ctx.hpp", "defs", CONTEXT_HEADER]

LRE, RLE, PDF, RLO = "\u202a", "\u202b", "\u202c", "\u202e"
LRI, RLI, PDI = "\u2066", "\u2067", "\u2069"
# Version texts after the keyword, as bytes: those C++ keeps as written...
KEPT_VERSIONS = [
    b"1.0", b"2.3.1-beta build 7", b'"quoted" C:\\path\\', b"\\",
    "caf\u00e9 \u4e2d \U0010ffff \ufffe".encode(), b"what?? ?! ??? ?=? ??",
    b"<: :> %: digraphs", b"\\n \\t \\??/", b"\x01\x7f\t\x0b",
    (RLO + "x" + PDF + " " + RLI + LRE + "y" + PDI).encode(),
    (PDF + " " + PDI + " \u200e\u200f").encode(),
    (LRI + LRE + "z" + PDI + " " + RLO * 3 + PDF * 3).encode()]
# ...and those it does not.
TROUBLED_VERSIONS = [
    b"1 ??=", b"it??'s", b"2 ??/", b"??(x??)", b"??!", b"??<??>", b"??-",
    b"???=", b"\\??/n", b"1 \xff", b"caf\xc3 ", b"\xc0\x80", b"\xed\xa0\x80",
    b"\xf4\x90\x80\x80", b"\xe2\x82\xac\x80", b"\xf0\x9f\x98",
    (RLO + " abc").encode(), (LRI + " " + PDF).encode(),
    (LRE + " " + PDI).encode(), (RLE + RLI + PDI).encode(),
    (PDF + LRE + "x").encode(), b"1.0\0 beta", b"1\0??=", b"2\0\xff",
    b"??= \xff", b"\0"]
VERSION_KEYWORDS = ["Version", "version", "VERSION"]


class Draw:
    """Chooses names: an ordinary one mostly, an odd one with chance odds."""

    def __init__(self, rng, odds):
        self.rng = rng
        self.odds = odds

    def pick(self, ordinary, odd, derived=()):
        if self.rng.random() >= self.odds:
            return self.rng.choice(ordinary)
        if derived and self.rng.random() < 0.5:
            return self.rng.choice(derived)
        return self.rng.choice(odd)


def derived_names(machine, context, states, events):
    """The names the generated code forms from the description's names."""
    names = [machine, machine + "State", machine + "_H", context] + MEMBERS
    for s in states:
        names += [s + "State", machine + s + "State"]
    return names + events[:2]


def machine_names(rng):
    """One machine per description: odd names are drawn more often here,
    so that each kind of odd machine or context name comes up often."""
    draw = Draw(rng, 0.3)
    machine = draw.pick(MACHINES, ODD + HIDING)
    context = draw.pick(CONTEXTS, ODD, [machine, machine + "State",
                                        machine + "_H", "std"] + STDDEF)
    return machine, context


def state_names(draw, machine, count):
    derived = [machine, "its", "Set", "Get", machine + "B", "The"]
    if machine.endswith("State"):
        derived.append(machine[:-5])
    names = []
    while len(names) < count:
        name = Draw(draw.rng, 0.1).pick(STATES, ODD[::3], derived)
        if name not in names:
            names.append(name)
    return names


def version_line(rng):
    """A version line from its keyword on, without its line end: a text
    of bytes, decoded with surrogateescape so that it joins the text."""
    texts = TROUBLED_VERSIONS if rng.random() < 0.5 else KEPT_VERSIONS
    line = rng.choice(VERSION_KEYWORDS).encode() + b" " + rng.choice(texts)
    return line.decode("utf-8", "surrogateescape")


class Machine:
    def __init__(self, rng, odds):
        self.rng = rng
        self.draw = Draw(rng, odds)
        self.machine, self.context = machine_names(rng)
        self.names = state_names(self.draw, self.machine, rng.randint(2, 6))
        # Some states are superstates, each declared before its substates.
        self.supers = [n for n in self.names[1:] if rng.random() < 0.2]
        self.plain = [n for n in self.names if n not in self.supers]
        self.events = []
        self.actions = set()
        self.headers = []
        self.version = None  # the last version line, as written

    def generated_files(self):
        stem = self.machine[:1].lower() + self.machine[1:]
        return stem + ".h", stem + ".cpp"

    def header_items(self):
        """Header items now and then, one of them sometimes a generated
        file, or a name of the odd pool (a file name like any other)."""
        items = []
        for _ in range(self.rng.choice([0, 0, 0, 0, 1, 1, 2])):
            roll = self.rng.random()
            if roll < 0.25:
                name = self.rng.choice(self.generated_files())
            elif roll < 0.35:
                name = self.rng.choice(DOTTED + KEYWORDS[::9] +
                                       [self.machine + "_H"])
            else:
                name = self.rng.choice(HEADERS)
            self.headers.append(name)
            items.append("Header " + name)
        return items

    def version_lines(self):
        """No version line mostly, one often, two now and then (the first
        is dropped); sometimes at the end of another header line."""
        lines = []
        for _ in range(self.rng.choice([0, 0, 0, 1, 1, 2])):
            self.version = version_line(self.rng)
            lines.append(self.version)
        return lines

    def derived(self):
        return derived_names(self.machine, self.context, self.names,
                             self.events)

    def event(self):
        name = self.draw.pick(EVENTS, ODD, self.derived())
        self.events.append(name)
        return name

    def action(self):
        name = self.draw.pick(ACTIONS, ODD, self.derived())
        self.actions.add(name)
        return name

    def actions_part(self):
        count = self.rng.choice([0, 0, 1, 1, 2])
        if count == 1 and self.rng.random() < 0.5:
            return self.action()
        return "{ " + " ".join(self.action() for _ in range(count)) + " }"

    def transition(self, used, superstate):
        event = self.event()
        if used and self.rng.random() < 0.06:
            event = self.rng.choice(used)  # a second transition on it
        used.append(event)
        # A superstate cannot stay in itself: fsmgen refuses that.
        stay = self.rng.random() < (0.005 if superstate else 0.2)
        target = "*" if stay else self.rng.choice(self.plain)
        return "%s %s %s" % (event, target, self.actions_part())

    def definition(self, name, parent):
        head = "(%s)" % name if name in self.supers else name
        if parent is not None:
            head += " : " + parent
        if self.rng.random() < 0.25:
            head += " < " + self.action()
        if self.rng.random() < 0.25:
            head += " > " + self.action()
        used = []
        transitions = [self.transition(used, name in self.supers)
                       for _ in range(self.rng.randint(0, 3))]
        if name in self.supers and self.rng.random() < 0.1:
            # The event functions a superstate's own class would declare.
            event = self.rng.choice(["StateName", self.machine + name + "State"])
            self.events.append(event)
            transitions.append("%s %s {}" % (event, self.rng.choice(self.plain)))
        return head + " { " + " ".join(transitions) + " }", used

    def text(self):
        lines = []
        if self.rng.random() < 0.985:
            lines.append("FSMName " + self.machine)
        if self.rng.random() < 0.985:
            lines.append("Context " + self.context)
        for _ in range(self.rng.choice([0, 1, 1, 1, 1, 1, 1, 1, 1, 2])):
            lines.append("Initial " + self.rng.choice(self.plain))
        lines += self.header_items()
        # A version line takes the rest of its line: it may end a line of
        # other items, but not one that already ends with a version line.
        ends_with_version = False
        for version in self.version_lines():
            if lines and not ends_with_version and self.rng.random() < 0.3:
                lines[-1] += " " + version
            else:
                lines.append(version)
            ends_with_version = True
        lines.append("{")
        parents = {}
        for i, name in enumerate(self.names):
            supers = [s for s in self.supers if self.names.index(s) < i]
            if supers and self.rng.random() < 0.6:
                parents[name] = self.rng.choice(supers)
        for name in self.names:
            definition, _ = self.definition(name, parents.get(name))
            lines.append("  " + definition)
        if self.rng.random() < 0.15:  # a state defined a second time
            name = self.rng.choice(self.names)
            definition, _ = self.definition(name, None)
            lines.append("  " + definition)
        lines.append("}")
        return "\n".join(lines) + "\n"


def Description(rng, odds=0.05):
    """One description: (text, context name, the actions it names, the
    names of its Header items, its last version line or None)."""
    machine = Machine(rng, odds)
    text = machine.text()
    return (text, machine.context, sorted(machine.actions),
            sorted(set(machine.headers)), machine.version)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--count", type=int, default=3)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    for _ in range(args.count):
        print(Description(rng)[0].encode("utf-8", "surrogateescape")
              .decode("utf-8", "backslashreplace"))


if __name__ == "__main__":
    main()
