// The page against the real thing: for the examples and the test
// descriptions, fsmgen's generated C++ with a recording context class runs
// the same steps as the page, and both must give the same state and the same
// actions, in order, after every step.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const h = require('./harness');
const { buildMachine } = require('./cpp_machine');

const ROOT = path.resolve(__dirname, '../../..');

function descriptionsIn(dir) {
  return fs.readdirSync(dir, { recursive: true })
    .filter((f) => f.endsWith('.fsm'))
    .map((f) => path.join(dir, f))
    .sort();
}

// The descriptions to check, separated by ':' (tests/sim/CMakeLists.txt
// makes one test of each), or else every example. Their code must compile
// and their events end: the duplicate and endless fixtures have tests of
// their own.
const DESCRIPTIONS = process.env.FSMGEN_DESCRIPTION
  ? process.env.FSMGEN_DESCRIPTION.split(':').map((d) => path.resolve(d))
  : descriptionsIn(path.join(ROOT, 'examples'));

// Every event in every state, then a fixed pseudo-random walk of events
// with a few forced states and resets among them.
function stepsFor(machine) {
  const steps = [];
  for (const s of machine.states) {
    for (const e of machine.events) steps.push('@' + s, e);
  }
  let seed = 20261216;
  const next = (n) => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return Math.floor((seed / 2147483648) * n);
  };
  steps.push(machine.hasConstructor ? '!reset' : '@' + machine.states[0]);
  for (let i = 0; i < 40 && machine.events.length > 0; ++i) {
    const roll = next(100);
    if (roll < 8) steps.push('@' + machine.states[next(machine.states.length)]);
    else if (roll < 12 && machine.hasConstructor) steps.push('!reset');
    else steps.push(machine.events[next(machine.events.length)]);
  }
  return steps;
}

let browser;
before(async () => { browser = await h.launch(); });
after(() => browser.close());

for (const description of DESCRIPTIONS) {
  test(path.relative(ROOT, description), async () => {
    const cpp = buildMachine(process.env.FSMGEN, description,
      h.scratchDir('fsmgen-cross-'));
    assert.ok(cpp.compiled, cpp.errors);
    assert.ok(cpp.states.length > 0, 'a machine with states');
    const steps = stepsFor(cpp);
    const expected = cpp.run(steps);
    assert.equal(expected.length, steps.length, 'the driver ran every step');

    const file = h.makePage(process.env.FSMGEN_SIM, description,
      h.scratchDir('fsmgen-cross-page-'));
    const { page, requests, errors } = await h.open(browser, file);
    const shown = await h.runSteps(page, steps);
    const asPage = shown.map((s, i) => ({ i, step: s.step, state: s.to,
      actions: s.actions, highlighted: s.highlighted }));
    const asCpp = expected.map((s, i) => ({ i, step: steps[i],
      state: s.state, actions: s.actions,
      highlighted: s.state === 'none' ? [] : [s.state] }));
    assert.deepEqual(asPage, asCpp);
    assert.deepEqual(requests, []);
    assert.deepEqual(errors, []);
    await page.close();
  });
}
