// The machine of the page's model, run as its generated C++ code runs it;
// no DOM: the page's view (simulator.js) shows what it reports, and node
// runs it in the unit tests (machine.test.js).
//
// What the generated code does comes with the model: for each plain state
// the transition each event runs (its own, else the nearest superstate's;
// none, the event is ignored), and for each transition the steps of its
// function in order (the switch to the target, the calls of the target's
// entry actions, its own actions, the owning record's exit actions). The
// machine runs them; what is its own is the dispatch of an action named
// like an event, and the cap on its depth. Actions are member functions of
// the machine, and the
// machine's own forwarding function of an event hides any context function
// of that name: an action named like an event dispatches that event, and
// one named like the machine's GetState calls it, which does nothing.
'use strict';

// Deeper than this, an action that dispatches an event is taken to recurse
// without end, as the generated code would until its stack runs out.
const MAX_DISPATCH_DEPTH = 200;

// A step: what one call of the machine did, for the view to show.
//   kind: 'event', 'forced' or 'reset'; to: the state after it;
//   items: the actions run, in order, each {kind, role, name, depth}: kind
//     'entry', 'action' or 'exit' (a context action), 'dispatch' (an action
//     named like an event), 'getstate' (the machine's own GetState) or
//     'ignored' (a dispatched event that no transition takes); role: the
//     action's place ('entry', 'action', 'exit'); depth: how many
//     dispatches deep it ran;
//   taken: the transitions run, in order.
// An event's step also has event, from, owner (the name of the record of
// the transition the event itself ran), ignored (true when none ran), dead
// ({owner, transition} for each transition that the one taken hides: the
// others of its record on its event) and problem (the text of an endless
// dispatch, which ends the step).
function createMachine(model) {
  const records = new Map(model.states.map((r) => [r.name, r]));
  const eventNames = new Set(model.events);
  const getStateMember = model.members.getState;
  const ownerOf = new Map(); // transition -> the record it is written in
  const numbered = new Map(); // number -> transition
  // Each record's transitions by event, in list order. The generated code
  // has one function per event and record, so it does not compile with two
  // on one event; the machine runs the first and takes the others for dead.
  const transitionsOn = new Map(model.states.map((r) => {
    const byEvent = new Map();
    for (const t of r.transitions) {
      ownerOf.set(t, r);
      numbered.set(t.number, t);
      if (!byEvent.has(t.event)) byEvent.set(t.event, []);
      byEvent.get(t.event).push(t);
    }
    return [r, byEvent];
  }));
  // Each plain state's transition number by event, as the model gives it.
  const takes = new Map(model.states.filter((r) => !r.superstate).map(
    (r) => [r, new Map(r.takes.map((t) => [t.event, t.number]))]));

  let current = model.initial;

  // The record of a state and its enclosing superstates, nearest first.
  function lineage(name) {
    const chain = [];
    for (let r = records.get(name); r; r = records.get(r.parent)) {
      chain.push(r);
    }
    return chain;
  }

  // The transition that an event runs in a plain state, as the model
  // gives it, with the record it is written in and the dead transitions of
  // that record on the same event; null when the event is ignored there.
  function resolve(stateName, event) {
    const byEvent = takes.get(records.get(stateName));
    const number = byEvent && byEvent.get(event);
    if (number === undefined) return null;
    const transition = numbered.get(number);
    const owner = ownerOf.get(transition);
    const dead = transitionsOn.get(owner).get(event).slice(1);
    return { owner, transition, dead };
  }

  class EndlessDispatch extends Error {}

  // Runs one event on the current state, recording into step what happens.
  function dispatch(event, step, depth) {
    if (depth > MAX_DISPATCH_DEPTH) throw new EndlessDispatch(event);
    const found = resolve(current, event);
    if (found === null) {
      if (depth === 0) step.ignored = true;
      else step.items.push({ kind: 'ignored', name: event, depth });
      return;
    }
    const { owner, transition, dead } = found;
    step.taken.push(transition);
    for (const t of dead) {
      if (!step.dead.some((d) => d.transition === t)) {
        step.dead.push({ owner, transition: t });
      }
    }
    if (depth === 0) step.owner = owner.name;
    for (const { kind, name } of transition.steps) {
      if (kind === 'switch') current = name;
      else call(name, kind, step, depth);
    }
  }

  function call(name, role, step, depth) {
    if (name === getStateMember) {
      // The machine's own GetState hides the context's: it runs nothing.
      step.items.push({ kind: 'getstate', role, name, depth });
    } else if (eventNames.has(name)) {
      step.items.push({ kind: 'dispatch', role, name, depth });
      dispatch(name, step, depth + 1);
    } else {
      step.items.push({ kind: role, name, depth });
    }
  }

  return {
    // The current state's name; null before a machine without an initial
    // state is forced into one.
    getState: () => current,

    // Runs the event as the machine's function of that name does.
    fire(event) {
      const step = { kind: 'event', event, from: current, items: [],
        taken: [], dead: [] };
      try {
        dispatch(event, step, 0);
      } catch (e) {
        if (!(e instanceof EndlessDispatch)) throw e;
        step.problem = 'The actions dispatch events without end: the ' +
          'generated code would recurse until its stack overflows.';
      }
      step.to = current;
      return step;
    },

    // Puts the machine into a plain state as SetState does: no action runs.
    // Only a plain state has an instance to pass, so any other name throws.
    setState(name) {
      const r = records.get(name);
      if (!r || r.superstate) {
        throw new RangeError(model.members.setState + ' takes a plain ' +
          'state, not ' + JSON.stringify(name));
      }
      current = name;
      return { kind: 'forced', to: name, items: [], taken: [] };
    },

    // Back to the initial state, as a newly made machine; no action runs.
    reset() {
      current = model.initial;
      return { kind: 'reset', to: current, items: [], taken: [] };
    },

    resolve,
    lineage,
    // The record (state or superstate) of a name, undefined for none.
    record: (name) => records.get(name),
    // The record a transition is written in.
    ownerOf: (transition) => ownerOf.get(transition),
    // Whether the event of transition t, fired now, runs t.
    isAvailable(t) {
      if (current === null) return false;
      const found = resolve(current, t.event);
      return found !== null && found.transition === t;
    },
  };
}

// The page loads this file as a classic script, where createMachine is a
// global of the view's script; node loads it as a module. (In the page,
// module is at most an element of that id, which has no exports.)
if (typeof module === 'object' && module && module.exports) {
  module.exports = { createMachine, MAX_DISPATCH_DEPTH };
}
