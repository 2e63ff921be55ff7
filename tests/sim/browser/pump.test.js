// The pump example's page, against what its generated code does by hand:
// the states, the actions in order, the highlighted node and the marks.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const h = require('./harness');

const ROOT = path.resolve(__dirname, '../../..');
let browser;
let opened;

before(async () => {
  const file = h.makePage(process.env.FSMGEN_SIM,
    path.join(ROOT, 'examples/pump/pump.fsm'), h.scratchDir('fsmgen-pump-'));
  browser = await h.launch();
  opened = await h.open(browser, file);
});

after(() => browser.close());

test('starts in the initial state with its transitions marked', async () => {
  const s = await h.shown(opened.page);
  assert.equal(s.current, 'Idle');
  assert.deepEqual(s.highlighted, ['Idle']);
  // Start and Tick are Idle's own; PowerFail comes from superstate Powered.
  assert.deepEqual(s.firing, ['PowerFail', 'Start', 'Tick']);
  assert.deepEqual(s.availableEdges,
    ['PowerFail', 'Start / OpenValve, StartMotor', 'Tick']);
  assert.deepEqual(s.takenEdges, []);
  assert.deepEqual(s.warnings, []);
});

test('events run entry, transition and exit actions in order', async () => {
  const steps = await h.runSteps(opened.page, [
    'Start', 'Tick', 'Stop', 'PowerFail', 'Tick', 'PowerOn', 'Stop',
    '@Off', 'PowerOn', 'Start', '!reset',
  ]);
  const expected = [
    ['Start', 'Running', ['OpenValve', 'StartMotor']],
    ['Tick', 'Running', ['CountRun', 'StopMotor']], // stays: no entry
    ['Stop', 'Idle', ['ResetTimer', 'CloseValve', 'StopMotor']],
    ['PowerFail', 'Off', []], // Powered's, without an exit action
    ['Tick', 'Off', []], // Off ignores it
    ['PowerOn', 'Idle', ['ResetTimer']],
    ['Stop', 'Idle', []], // neither Idle nor Powered has one
    ['@Off', 'Off', []], // forcing runs nothing
    ['PowerOn', 'Idle', ['ResetTimer']],
    ['Start', 'Running', ['OpenValve', 'StartMotor']],
    ['!reset', 'Idle', []], // back to the initial state, nothing run
  ];
  assert.deepEqual(steps.map((s) => [s.step, s.to, s.actions]), expected);
  for (const s of steps) {
    assert.equal(s.current, s.to, `named state after ${s.step}`);
    assert.deepEqual(s.highlighted, [s.to], `highlighted after ${s.step}`);
  }
});

test('marks follow the current state', async () => {
  await h.runSteps(opened.page, ['Start']);
  let s = await h.shown(opened.page);
  assert.deepEqual(s.firing, ['PowerFail', 'Tick', 'Stop']);
  assert.deepEqual(s.availableEdges,
    ['PowerFail', 'Stop / CloseValve; exit StopMotor',
      'Tick / CountRun; exit StopMotor']);
  assert.deepEqual(s.takenEdges, ['Start / OpenValve, StartMotor']);
  await h.runSteps(opened.page, ['PowerFail']); // Powered's, from its border
  s = await h.shown(opened.page);
  assert.deepEqual(s.takenEdges, ['PowerFail']);
  assert.deepEqual(s.availableEdges, ['PowerOn']);
  await h.runSteps(opened.page, ['Tick']); // ignored: nothing taken
  assert.deepEqual((await h.shown(opened.page)).takenEdges, []);
  await h.runSteps(opened.page, ['!reset']);
});

test('a state node can be forced from the keyboard', async () => {
  const off = opened.page.locator('#diagram g.node.state').filter({
    has: opened.page.locator('xpath=./*[local-name()="title"][.="Off"]'),
  });
  await off.focus();
  await opened.page.keyboard.press('Enter');
  const s = await h.shown(opened.page);
  assert.equal(s.current, 'Off');
  assert.deepEqual(s.highlighted, ['Off']);
  assert.equal(s.log.at(-1).kind, 'forced');
});

test('clear empties the log and keeps the state', async () => {
  await opened.page.locator('#clear-log').click();
  const s = await h.shown(opened.page);
  assert.deepEqual(s.log, []);
  assert.equal(s.current, 'Off');
});

test('the page loaded nothing and reported no script error', () => {
  assert.deepEqual(opened.requests, []);
  assert.deepEqual(opened.errors, []);
});
