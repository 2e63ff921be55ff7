// The small models of the page's script tests, in the form fsmgen-sim
// writes the model's JSON.
'use strict';

// A model from records [name, {superstate, parent, entry, exit, on}], where
// on lists transitions [event, target, actions]; a target of null stays,
// which the model writes as the owner's own name. The events are those of
// the transitions in order of first mention. fsmgen-sim gives each
// transition its steps and each plain state what it takes from the model
// (model/transition_steps.h, whose unit test holds the rules); here they
// are made by those rules for the small models of these tests.
function model(initial, records, members = { getState: 'GetState',
  setState: 'SetState' }) {
  let number = 0;
  const states = records.map(([name, r]) => ({
    name,
    drawing: 'state-' + name,
    superstate: Boolean(r.superstate),
    parent: r.parent || null,
    entry: r.entry || [],
    exit: r.exit || [],
    transitions: (r.on || []).map(([event, target, actions = []]) => ({
      event, target: target || name, actions, number, drawing: 't' + number++,
    })),
  }));
  const byName = new Map(states.map((s) => [s.name, s]));
  for (const s of states) {
    for (const t of s.transitions) {
      const leaves = t.target !== s.name;
      t.steps = [
        ...(leaves ? [{ kind: 'switch', name: t.target }] : []),
        ...(leaves ? byName.get(t.target).entry : [])
          .map((name) => ({ kind: 'entry', name })),
        ...t.actions.map((name) => ({ kind: 'action', name })),
        ...s.exit.map((name) => ({ kind: 'exit', name })),
      ];
    }
  }
  for (const s of states.filter((r) => !r.superstate)) {
    s.takes = [];
    const handled = new Set();
    for (let r = s; r; r = byName.get(r.parent)) {
      for (const t of r.transitions) {
        if (handled.has(t.event)) continue;
        handled.add(t.event);
        s.takes.push({ event: t.event, number: t.number });
      }
    }
  }
  const events = [...new Set(states.flatMap(
    (s) => s.transitions.map((t) => t.event)))];
  return { machine: 'M', context: 'C', version: 'No Version.', initial,
    members, events, states };
}

module.exports = { model };
