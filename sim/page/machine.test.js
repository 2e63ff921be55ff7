// The simulator's machine without a page, rule by rule of its dispatch, on
// small models in the shape of the page's JSON (sim/model_json.h).
'use strict';

const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { createMachine, MAX_DISPATCH_DEPTH } = require('./machine.js');
const { model } = require('./small_model.js');

// What a step ran, one text per item: "<role or kind> <name>", deeper
// dispatches indented by a '>' per level.
function ran(step) {
  return step.items.map((i) => '>'.repeat(i.depth) +
    (i.kind === i.role ? i.kind : i.kind + (i.role ? '/' + i.role : '')) +
    ' ' + i.name);
}

// Idle and Busy inside Powered, inside Plant; Off outside.
const PLANT = model('Idle', [
  ['Plant', { superstate: true, exit: ['LeavePlant'],
    on: [['Halt', 'Off', ['Stop']]] }],
  ['Powered', { superstate: true, parent: 'Plant', exit: ['LeavePowered'],
    on: [['Halt', 'Off', ['Brake']], ['Back', 'Idle', ['Rewind']]] }],
  ['Idle', { parent: 'Powered', entry: ['Ready', 'Chime'], exit: ['LeaveIdle'],
    on: [['Go', 'Busy', ['Start']]] }],
  ['Busy', { parent: 'Powered', entry: ['Spin'], exit: ['LeaveBusy'],
    on: [['Halt', 'Off', ['Panic']], ['Go', null, ['Again']]] }],
  ['Off', { entry: ['Dark'], on: [['Go', 'Idle', []], ['Go', 'Busy', []]] }],
]);

describe('superstate fall-through', () => {
  it('takes the nearest superstate\'s transition, runs its exit action', () => {
    const m = createMachine(PLANT);
    const step = m.fire('Halt');
    assert.equal(step.owner, 'Powered'); // not Plant's, further out
    assert.deepEqual(ran(step), ['entry Dark', 'action Brake',
      'exit LeavePowered']);
    assert.deepEqual([step.from, step.to, m.getState()], ['Idle', 'Off', 'Off']);
  });

  it('runs the state\'s own transition before any superstate\'s', () => {
    const m = createMachine(PLANT);
    m.fire('Go');
    const step = m.fire('Halt');
    assert.equal(step.owner, 'Busy');
    assert.deepEqual(ran(step), ['entry Dark', 'action Panic',
      'exit LeaveBusy']);
  });

  it('runs the target\'s entry actions in order, then actions, then exit',
    () => {
      const step = createMachine(PLANT).fire('Go');
      assert.deepEqual(ran(step), ['entry Spin', 'action Start',
        'exit LeaveIdle']);
      assert.deepEqual(step.taken, [PLANT.states[2].transitions[0]]);
    });

  it('enters the state it came from when a superstate targets it', () => {
    const m = createMachine(PLANT);
    const step = m.fire('Back');
    assert.deepEqual(ran(step), ['entry Ready', 'entry Chime',
      'action Rewind', 'exit LeavePowered']);
    assert.equal(m.getState(), 'Idle');
  });

  it('ignores an event that no record around the state takes', () => {
    const m = createMachine(PLANT);
    m.fire('Halt');
    const step = m.fire('Back');
    assert.equal(step.ignored, true);
    assert.deepEqual([ran(step), step.taken, m.getState()], [[], [], 'Off']);
  });

  it('runs the first of a record\'s transitions on one event, the rest dead',
    () => {
      const m = createMachine(PLANT);
      m.setState('Off');
      const off = PLANT.states[4];
      const step = m.fire('Go');
      assert.equal(m.getState(), 'Idle');
      assert.deepEqual(step.dead, [{ owner: off, transition:
        off.transitions[1] }]);
      m.setState('Off');
      assert.equal(m.isAvailable(off.transitions[0]), true);
      assert.equal(m.isAvailable(off.transitions[1]), false);
    });

  it('tells which transition an event would run, and from which record',
    () => {
      const m = createMachine(PLANT);
      const [plant, powered] = PLANT.states;
      assert.equal(m.resolve('Idle', 'Halt').transition, powered.transitions[0]);
      assert.equal(m.isAvailable(plant.transitions[0]), false); // hidden
      assert.equal(m.ownerOf(powered.transitions[0]), powered);
      assert.deepEqual(m.lineage('Busy').map((r) => r.name),
        ['Busy', 'Powered', 'Plant']);
    });
});

describe('stay', () => {
  it('a state\'s stay runs its actions and exit action, no entry action',
    () => {
      const m = createMachine(PLANT);
      m.fire('Go');
      const step = m.fire('Go');
      // Busy's own exit action, not its superstates'
      assert.deepEqual(ran(step), ['action Again', 'exit LeaveBusy']);
      assert.deepEqual([step.from, step.to], ['Busy', 'Busy']);
    });

  it('a stay dispatched by an action switches nothing either', () => {
    const m = createMachine(model('A', [
      ['A', { entry: ['EnterA'], on: [['Go', 'B', ['Poke']]] }],
      ['B', { entry: ['EnterB'], exit: ['LeaveB'], on: [['Poke', null, []]] }],
    ]));
    assert.deepEqual(ran(m.fire('Go')), ['entry EnterB', 'dispatch/action Poke',
      '>exit LeaveB']);
    assert.equal(m.getState(), 'B');
  });
});

describe('an action named like an event', () => {
  // A runs on Go and goes to B, whose entry action is the event Ping; Ping
  // in B runs Pong, an event that B ignores.
  const PINGS = model('A', [
    ['A', { exit: ['LeaveA'], on: [['Go', 'B', ['Ping', 'After']]] }],
    ['B', { entry: ['Ping'], on: [['Ping', null, ['Pong', 'GetState']]] }],
    ['C', { on: [['Pong', null, []]] }],
  ]);

  it('dispatches the event on the state the machine is in by then', () => {
    const step = createMachine(PINGS).fire('Go');
    assert.deepEqual(ran(step), [
      'dispatch/entry Ping', '>dispatch/action Pong', '>>ignored Pong',
      '>getstate/action GetState',
      'dispatch/action Ping', '>dispatch/action Pong', '>>ignored Pong',
      '>getstate/action GetState',
      'action After', 'exit LeaveA']);
    assert.deepEqual(step.taken.map((t) => t.event), ['Go', 'Ping', 'Ping']);
    assert.equal(step.owner, 'A'); // the event's own transition
    assert.equal(step.problem, undefined);
  });

  it('calls the machine\'s own GetState by the name the model gives it',
    () => {
      const renamed = model('A', [
        ['A', { on: [['Go', null, ['GetState', 'Fetch']]] }],
      ], { getState: 'Fetch', setState: 'Put' });
      assert.deepEqual(ran(createMachine(renamed).fire('Go')),
        ['action GetState', 'getstate/action Fetch']);
    });
});

describe('the recursion cap', () => {
  // A chain of events E0, E1, ... each of whose transition dispatches the
  // next one: the last runs length - 1 dispatches deep.
  function chain(length) {
    const on = [];
    for (let i = 0; i < length; ++i) {
      on.push(['E' + i, null, i + 1 < length ? ['E' + (i + 1)] : ['Last']]);
    }
    return model('S', [['S', { on }]]);
  }

  it('runs a chain of dispatches as deep as the cap', () => {
    const step = createMachine(chain(MAX_DISPATCH_DEPTH + 1)).fire('E0');
    assert.equal(step.problem, undefined);
    assert.equal(step.taken.length, MAX_DISPATCH_DEPTH + 1);
    assert.equal(ran(step).at(-1), '>'.repeat(MAX_DISPATCH_DEPTH) +
      'action Last');
  });

  it('ends a chain one deeper with the problem, not an exception', () => {
    const step = createMachine(chain(MAX_DISPATCH_DEPTH + 2)).fire('E0');
    assert.match(step.problem, /recurse until its stack overflows/);
    assert.equal(step.taken.length, MAX_DISPATCH_DEPTH + 1);
    assert.ok(!ran(step).some((r) => r.endsWith('Last')));
  });

  it('ends two states that dispatch each other\'s events for ever', () => {
    const m = createMachine(model('A', [
      ['A', { on: [['ToB', 'B', ['ToA']]] }],
      ['B', { on: [['ToA', 'A', ['ToB']]] }],
    ]));
    const step = m.fire('ToB');
    assert.ok(step.problem);
    assert.equal(step.to, m.getState());
    // The machine runs on after it.
    assert.equal(m.setState('B').to, 'B');
    assert.ok(m.fire('ToA').problem);
  });
});

describe('SetState', () => {
  it('puts the machine into a plain state and runs nothing', () => {
    const m = createMachine(PLANT);
    const step = m.setState('Off');
    assert.deepEqual([step.kind, step.to, step.items, step.taken],
      ['forced', 'Off', [], []]);
    assert.equal(m.getState(), 'Off');
    assert.equal(m.fire('Go').to, 'Idle'); // Off's transition now
  });

  it('refuses a superstate or a name of no state, and stays', () => {
    const m = createMachine(PLANT);
    for (const name of ['Powered', 'Nowhere', null]) {
      assert.throws(() => m.setState(name),
        /^RangeError: SetState takes a plain state, not/);
      assert.equal(m.getState(), 'Idle');
    }
  });

  it('starts a machine without an initial state; reset goes back', () => {
    const m = createMachine(model(null, [['A', { on: [['Go', null, ['X']]] }]]));
    assert.equal(m.getState(), null);
    assert.equal(m.fire('Go').ignored, true);
    m.setState('A');
    assert.deepEqual(ran(m.fire('Go')), ['action X']);
    const step = m.reset();
    assert.deepEqual([step.kind, step.to, m.getState()], ['reset', null, null]);
  });
});
