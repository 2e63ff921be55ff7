#!/usr/bin/env python3
"""Writes a large, valid fsmgen description: the same seed and size always
give the same bytes.

    generate.py --seed 1 --transitions 100000 > bench.fsm
    generate.py --shape modules --seed 1 --transitions 1000 > modules.fsm

The description looks like one written by a tool that turns protocol tables
or UI flows into machines: superstates nested a few levels deep and always
declared before the states inside them, entry and exit actions, transitions
that stay in their state, states defined a second time further down, many
distinct events and names of ordinary length. Every transition target is a
plain state declared somewhere in the description, so fsmgen accepts it with
exit status 0.

The shape "modules" is a machine as people write them by hand: modules of 5
to 15 states as superstates, a third of them nested in another module, most
transitions inside their module, a shared set of events, entry and exit
actions.
"""
import argparse
import random
import sys

# No word starts with "Version" in any case: such a word would turn the rest
# of its line into a version line.
NOUNS = """Valve Motor Pump Door Timer Sensor Pressure Flow Level Alarm Power
Battery Heater Fan Light Switch Button Panel Screen Menu Dialog Session Link
Channel Socket Packet Frame Buffer Queue Request Reply Token Account Order
Payment Basket Cart Item Ticket Route Signal Lane Gate Belt Lift Cabin Floor
Tank Filter Coil Relay Mode Profile Record Stream Upload Download Cache Page
Form Field Login Logout Retry""".split()
ADJECTIVES = """Idle Ready Busy Open Closed Locked Waiting Running Stopped Paused
Failed Active Passive Pending Armed Disarmed Warm Cold Full Empty High Low
Primary Standby Degraded Online Offline Syncing Draining Filling""".split()
VERBS = """open close start stop reset arm disarm send receive log notify
retry cancel confirm reject load store flush clear raise lower enable disable
check measure report accept refuse lock unlock""".split()
EVENT_WORDS = """Timeout Expired Pressed Released Received Sent Failed Done
Started Stopped Requested Granted Denied Changed Reached Lost Found Ack Nack
Error Tick Alarm Ready Overflow Underflow""".split()


def camel(words):
    return "".join(words)


class Namer:
    """Distinct names of realistic length: two words and a number."""

    def __init__(self, rng):
        self.rng = rng

    def state(self, i):
        return camel([self.rng.choice(NOUNS), self.rng.choice(ADJECTIVES)]) + str(i)

    def superstate(self, i):
        return camel([self.rng.choice(NOUNS), self.rng.choice(NOUNS), "Group"]) + str(i)

    def event(self, i):
        return camel([self.rng.choice(NOUNS), self.rng.choice(EVENT_WORDS)]) + str(i)

    def action(self, i):
        return self.rng.choice(VERBS) + self.rng.choice(NOUNS) + str(i)


class Plan:
    """What the description holds before it is laid out as text."""

    def __init__(self, rng, transitions):
        namer = Namer(rng)
        self.rng = rng
        plain = max(2, transitions // 6)
        supers = max(1, plain // 16)
        self.states = [namer.state(i) for i in range(plain)]
        self.supers = [namer.superstate(i) for i in range(supers)]
        # A superstate's parent comes earlier in the list; a quarter of them
        # are top-level, and the nesting stays a few levels deep.
        self.super_parent = []
        depth = []
        for i in range(supers):
            candidates = [j for j in range(max(0, i - 8), i) if depth[j] < 4]
            if not candidates or rng.random() < 0.25:
                self.super_parent.append(None)
                depth.append(0)
            else:
                p = rng.choice(candidates)
                self.super_parent.append(p)
                depth.append(depth[p] + 1)
        self.state_parent = [
            None if rng.random() < 0.3 else rng.randrange(supers)
            for _ in range(plain)
        ]
        self.events = [namer.event(i) for i in range(max(16, transitions // 20))]
        self.actions = [namer.action(i) for i in range(max(16, transitions // 8))]

    def event(self):
        # A few events are common to many states, most are rare.
        if self.rng.random() < 0.3:
            return self.events[self.rng.randrange(min(32, len(self.events)))]
        return self.rng.choice(self.events)

    def target(self):
        return self.rng.choice(self.states)


def open_definition(rng, out, head, own_name, entry_share, exit_share):
    """A definition's head, its entry and exit actions for a share of
    them, and its opening brace."""
    out.append("  %s\n" % head)
    if rng.random() < entry_share:
        out.append("  < enter%s\n" % own_name)
    if rng.random() < exit_share:
        out.append("  > leave%s\n" % own_name)
    out.append("  {\n")


class Writer:
    def __init__(self, plan, out, distinct=False):
        self.plan = plan
        self.rng = plan.rng
        self.out = out
        self.left = 0
        # With distinct, no state has two transitions on one event, over all
        # its definitions: code that compiles, which fsmgen-check passes.
        self.used = {} if distinct else None

    def event(self, own_name):
        event = self.plan.event()
        if self.used is None:
            return event
        used = self.used.setdefault(own_name, set())
        for candidate in [event] + self.plan.events:
            if candidate not in used:
                used.add(candidate)
                return candidate
        return event

    def transition(self, stay_allowed, own_name):
        plan, rng = self.plan, self.rng
        event = self.event(own_name)
        target = "*" if stay_allowed and rng.random() < 0.15 else plan.target()
        count = rng.choice((0, 1, 1, 1, 2, 2, 3))
        actions = [rng.choice(plan.actions) for _ in range(count)]
        if count == 1 and rng.random() < 0.5:
            body = actions[0]
        else:
            body = "{ " + " ".join(actions) + (" }" if actions else "}")
        self.out.append("    %s %s %s\n" % (event, target, body))
        self.left -= 1

    def definition(self, head, count, stay_allowed, own_name):
        open_definition(self.rng, self.out, head, own_name, 0.4, 0.3)
        for _ in range(count):
            self.transition(stay_allowed, own_name)
        self.out.append("  }\n")


def head_of_state(plan, i, repeat):
    name, parent = plan.states[i], plan.state_parent[i]
    # A later definition may name the parent again or leave it out.
    if parent is None or (repeat and plan.rng.random() < 0.5):
        return name
    return "%s : %s" % (name, plan.supers[parent])


def head_of_super(plan, i):
    name, parent = plan.supers[i], plan.super_parent[i]
    if parent is None:
        return "(%s)" % name
    return "(%s) : %s" % (name, plan.supers[parent])


def layout(plan, transitions):
    """Orders the definitions: each superstate before anything inside it,
    plain states spread between them, some states defined twice."""
    rng = plan.rng
    supers = len(plan.supers)
    items = [((i, 0, 0), ("super", i)) for i in range(supers)]
    for i, parent in enumerate(plan.state_parent):
        slot = rng.randrange(parent or 0, supers)
        items.append(((slot, 1, rng.random()), ("state", i)))
        if rng.random() < 0.1:
            later = rng.randrange(slot, supers)
            items.append(((later, 2, rng.random()), ("again", i)))
    items.sort(key=lambda item: item[0])
    # Share the transitions out: superstates get a few, the rest go to plain
    # states, every definition of a plain state getting at least one.
    defs = [what for _, what in items]
    super_share = [rng.randrange(0, 3) for _ in range(supers)]
    budget = max(0, transitions - sum(super_share))
    plain_defs = len(defs) - supers
    base, extra = divmod(budget, plain_defs)
    counts, k = [], 0
    for kind, i in defs:
        if kind == "super":
            counts.append(super_share[i])
        else:
            counts.append(base + (1 if k < extra else 0))
            k += 1
    # Vary the share per definition without changing the total.
    for a in range(0, len(defs) - 1, 2):
        if defs[a][0] != "super" and defs[a + 1][0] != "super":
            move = rng.randrange(0, max(1, counts[a]))
            counts[a] -= move
            counts[a + 1] += move
    return list(zip(defs, counts))


def generate(seed, transitions, distinct=False):
    rng = random.Random(seed)
    plan = Plan(rng, transitions)
    out = [
        "// Generated benchmark description, seed %d, %d transitions\n"
        % (seed, transitions),
        "FSMName BenchFsm\n",
        "Context BenchControl\n",
        "Initial %s\n" % plan.states[0],
        "Header BenchControl.h\n",
        "Header BenchTypes.h\n",
        "Version bench %d.%d\n" % (seed, transitions),
        "{\n",
    ]
    writer = Writer(plan, out, distinct)
    for n, ((kind, i), count) in enumerate(layout(plan, transitions)):
        if n % 500 == 0:
            out.append("  // part %d\n" % (n // 500))
        if kind == "super":
            writer.definition(head_of_super(plan, i), count, False, plan.supers[i])
        else:
            writer.definition(head_of_state(plan, i, kind == "again"), count,
                              True, plan.states[i])
    out.append("}\n")
    return "".join(out)


def generate_modules(seed, transitions, distinct=False):
    # Its states never repeat an event among their own transitions, so
    # distinct asks nothing more of it.
    del distinct
    rng = random.Random(seed)
    namer = Namer(rng)
    events = [namer.event(i) for i in range(max(12, min(60, transitions // 25)))]
    modules = []  # (name, parent index or None, [state names])
    made = 0
    while made * 3 < transitions or len(modules) < 2:
        size = rng.randint(5, 15)
        parent = (rng.randrange(len(modules))
                  if modules and rng.random() < 0.33 else None)
        states = [namer.state(made + k) for k in range(size)]
        modules.append((namer.superstate(len(modules)), parent, states))
        made += size
    everything = [s for _, _, states in modules for s in states]
    out = [
        "// Generated modules description, seed %d, %d transitions\n"
        % (seed, transitions),
        "FSMName ModulesFsm\n",
        "Context ModulesControl\n",
        "Initial %s\n" % everything[0],
        "Header ModulesControl.h\n",
        "{\n",
    ]
    per_module = [1] * len(modules)  # each module leaves on one event
    left = transitions - len(modules)
    share = [left // len(everything)] * len(everything)
    for k in range(left - sum(share)):
        share[k] += 1
    at = 0
    for m, (name, parent, states) in enumerate(modules):
        head = "(%s)" % name if parent is None else "(%s) : %s" % (
            name, modules[parent][0])
        open_definition(rng, out, head, name, 0.3, 0.5)
        for _ in range(per_module[m]):
            out.append("    %s %s { reset%s }\n" % (
                rng.choice(events), rng.choice(everything), name))
        out.append("  }\n")
        for state in states:
            open_definition(rng, out, "%s : %s" % (state, name), state,
                            0.4, 0.3)
            used = set()
            for _ in range(share[at]):
                event = rng.choice(events)
                if event in used:
                    event = namer.event(len(events) + rng.randrange(10**6))
                used.add(event)
                if rng.random() < 0.85:
                    target = rng.choice(states)
                else:
                    target = rng.choice(everything)
                actions = " ".join(rng.choice(VERBS) + rng.choice(NOUNS)
                                   for _ in range(rng.choice((0, 1, 1, 2))))
                out.append("    %s %s { %s }\n" % (event, target, actions))
            at += 1
            out.append("  }\n")
    out.append("}\n")
    return "".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--transitions", type=int, required=True)
    parser.add_argument("--shape", choices=("bench", "modules"),
                        default="bench")
    parser.add_argument("--output", help="file to write (default: stdout)")
    parser.add_argument("--distinct-events", action="store_true",
                        help="no state with two transitions on one event")
    args = parser.parse_args()
    make = generate_modules if args.shape == "modules" else generate
    text = make(args.seed, args.transitions, args.distinct_events)
    if args.output:
        with open(args.output, "w") as f:
            f.write(text)
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main()
