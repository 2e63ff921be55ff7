// The test descriptions' pages, against what their generated code does,
// worked out by hand: inheritance from nested superstates, repeated
// definitions, a machine without initial state, two transitions on one
// event (the dead one noted), what a transition runs as the page lists it,
// a version line full of markup, and endless dispatch.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const h = require('./harness');
const { buildMachine } = require('./cpp_machine');

const FIXTURES = path.resolve(__dirname, '../fixtures');
let browser;
const opened = [];

async function openFixture(name) {
  const file = h.makePage(process.env.FSMGEN_SIM,
    path.join(FIXTURES, name + '.fsm'), h.scratchDir('fsmgen-fixture-'));
  const o = await h.open(browser, file);
  opened.push(o);
  return o.page;
}

// [step, state afterwards, actions] of each step.
async function run(page, steps) {
  const results = await h.runSteps(page, steps);
  for (const r of results) {
    assert.deepEqual(r.highlighted, r.to === 'none' ? [] : [r.to]);
  }
  return results.map((r) => [r.step, r.to, r.actions]);
}

before(async () => { browser = await h.launch(); });
after(() => browser.close());

test('nested superstates: the nearest transition wins', async () => {
  const page = await openFixture('nested');
  assert.deepEqual(await run(page, [
    'Fault', // Standby: Powered's, with Powered's exit action
    '@Forward', 'Fault', // Operating's overrides Powered's
    '@Backward', 'Stop', // Moving's, with Moving's exit action
    '@Forward', 'Stop', // Forward's own (second definition) overrides
    '@Paused', 'Stop', // Paused is outside Moving: ignored
    'Resume', // Paused's, exit action from its second definition
    'Go', // stays: no entry actions, Forward's exit action
    'Horn', // from the second definition of superstate Moving
  ]), [
    ['Fault', 'Broken', ['Alarm', 'LeavePowered']],
    ['@Forward', 'Forward', []],
    ['Fault', 'Broken', ['Alarm', 'StopAll']],
    ['@Backward', 'Backward', []],
    ['Stop', 'Standby', ['Ready', 'Chime', 'Brake', 'LeaveMoving']],
    ['@Forward', 'Forward', []],
    ['Stop', 'Standby', ['Ready', 'Chime', 'Brake', 'Park', 'ReleaseForward']],
    ['@Paused', 'Paused', []],
    ['Stop', 'Paused', []],
    ['Resume', 'Forward', ['EngageForward', 'LeavePaused']],
    ['Go', 'Forward', ['Accelerate', 'ReleaseForward']],
    ['Horn', 'Paused', ['Hold', 'Honk', 'LeaveMoving']],
  ]);
  // In Paused: its own Resume and what Operating and Powered add.
  assert.deepEqual((await h.shown(page)).availableEdges, [
    'Fault / Alarm, StopAll', 'Pause', 'Reset / Clear',
    'Resume / exit LeavePaused', 'Service / LogService; exit LeavePowered']);
});

test('a target named by its own state stays; an event action dispatches',
  async () => {
    const page = await openFixture('nested');
    assert.deepEqual(await run(page, [
      'Tick', // Standby's Tick names Standby: no switch, no entry
      'Service', // Standby's own overrides Powered's
      'Done', // Unlock, then the action Tick is Standby's event Tick
      '@Paused', 'Pause', // Operating's, into the current state: entry runs
    ]), [
      ['Tick', 'Standby', ['Blink']],
      ['Service', 'Maintenance', ['Lock']],
      ['Done', 'Standby', ['Ready', 'Chime', 'Unlock', 'Blink']],
      ['@Paused', 'Paused', []],
      ['Pause', 'Paused', ['Hold']],
    ]);
    await h.runSteps(page, ['@Maintenance', 'Done']);
    // Both transitions of the step are marked as taken.
    assert.deepEqual((await h.shown(page)).takenEdges,
      ['Done / Unlock, Tick', 'Tick / Blink']);
  });

test('no initial state: none until a state is clicked', async () => {
  const page = await openFixture('no_initial');
  let s = await h.shown(page);
  assert.equal(s.current, 'none');
  assert.deepEqual(s.highlighted, []);
  assert.ok(await page.locator('#events button[data-event="Open"]')
    .isDisabled());
  assert.deepEqual(await run(page, ['@Opened', 'Close', 'Open', 'Lock',
    '!reset']), [
    ['@Opened', 'Opened', []],
    ['Close', 'Closed', []],
    ['Open', 'Opened', ['Beep', 'Swing', 'Latch']],
    ['Lock', 'Opened', []],
    ['!reset', 'none', []],
  ]);
  s = await h.shown(page);
  assert.equal(s.current, 'none');
  assert.ok(await page.locator('#events button[data-event="Open"]')
    .isDisabled());
});

test('two transitions on one event: the checker\'s error, and the C++ fails',
  async () => {
    const page = await openFixture('duplicate');
    const s = await h.shown(page);
    assert.deepEqual(s.warnings, [
      "Line 8, column 10: error: second transition on 'Switch' in state " +
      "'Dark' (Line 6, column 10: first transition on 'Switch' is here)"]);
    assert.deepEqual(await run(page, ['Switch']), [['Switch', 'Dim', ['Fade']]]);
    const cpp = buildMachine(process.env.FSMGEN,
      path.join(FIXTURES, 'duplicate.fsm'), h.scratchDir('fsmgen-dup-'));
    assert.equal(cpp.compiled, false);
    assert.match(cpp.errors, /Switch/);
  });

// The lines of "Transitions from here".
function fromHere(page) {
  return page.locator('#available > li').allTextContents();
}

test('"Transitions from here" lists what each transition runs, in order',
  async () => {
    const server = await openFixture('requests');
    assert.deepEqual(await fromHere(server), ['Request \u2192 Busy / StartRequest']);
    await h.clickEvent(server, 'Request');
    // The exit action runs on every transition of Busy, the one that stays
    // too; the target's entry actions run first, when the state changes.
    assert.deepEqual(await fromHere(server), [
      'Request stays / QueueRequest; exit FinishRequest',
      'Done \u2192 Idle / entry Ready; exit FinishRequest',
      'Cancel \u2192 Idle / entry Ready; Drop; exit FinishRequest',
    ]);
    const light = await openFixture('traffic_light');
    await h.clickEvent(light, 'PowerOn');
    assert.deepEqual(await fromHere(light), [
      'Failure \u2192 Flashing / entry LampFlash; ReportFailure; exit ' +
        'CountCycle (from superstate Operating)',
      'PowerOff \u2192 Off / LampsOff; exit CountCycle (from superstate ' +
        'Operating)',
      'Timer \u2192 RedAmber / entry LampRedAmber',
    ]);
    // What the list says is what the log then shows.
    assert.deepEqual(await run(light, ['Failure']),
      [['Failure', 'Flashing', ['LampFlash', 'ReportFailure', 'CountCycle']]]);
  });

test('the log notes the dead one of two transitions on one event',
  async () => {
    const page = await openFixture('requests');
    assert.deepEqual(await run(page, ['Request', 'Cancel']), [
      ['Request', 'Busy', ['StartRequest']],
      ['Cancel', 'Idle', ['Ready', 'Drop', 'FinishRequest']],
    ]);
    const notes = (n) => page.locator(`#log > li:nth-child(${n}) .dead`)
      .allTextContents();
    assert.deepEqual(await notes(1), []);
    assert.deepEqual(await notes(2), ['Dead (never taken): the other ' +
      'transition of Busy on Cancel, Cancel \u2192 Idle / entry Ready; ' +
      'Abort; exit FinishRequest.']);
    // A step that takes no doubled transition has no note.
    await run(page, ['Request', 'Done']);
    assert.deepEqual(await notes(4), []);
  });

test('a version line full of markup is shown as text', async () => {
  const page = await openFixture('escaping');
  const info = await page.locator('#machine-info').textContent();
  assert.ok(info.includes("Version </script><script>document.title=" +
    "'injected'</script><b>bold</b> & \"dq\" 'sq' <!-- \u2028 end"), info);
  assert.equal(await page.title(), 'Quote (simulator)');
  assert.equal(await page.locator('header b').count(), 0);
  assert.deepEqual(await run(page, ['Go', 'Go']),
    [['Go', 'B', []], ['Go', 'A', []]]);
});

test('endless dispatch is reported, not hung on', async () => {
  const page = await openFixture('endless');
  const [step] = await h.runSteps(page, ['Ping']);
  assert.match(step.problem, /without end/);
  assert.ok(step.actions.length === 0);
  assert.deepEqual(await run(page, ['Hang']), [['Hang', 'Silent', []]]);
});

test('the pages loaded nothing and reported no script error', () => {
  for (const o of opened) {
    assert.deepEqual(o.requests, []);
    assert.deepEqual(o.errors, []);
  }
});
