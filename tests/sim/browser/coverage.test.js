// fsmgen-sim --coverage in Chromium: a run of the pump that never takes
// Idle's Tick and never enters Off, as fsmgen-cov --format=json counts it,
// drawn on the page: the one edge never taken dashed, the counts on the
// labels, Off greyed; and a coverage of another description refused.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const h = require('./harness');

const ROOT = path.resolve(__dirname, '../../..');
const PUMP = path.join(ROOT, 'examples/pump/pump.fsm');
let browser;
let dir;

before(async () => {
  dir = h.scratchDir('fsmgen-coverage-');
  browser = await h.launch();
});

after(() => browser.close());

// The page of fsm with the coverage of one run of it: events, each
// {event, from, to}, after the trace's head line for machine.
async function coveredPage(name, fsm, machine, events) {
  const plain = execFileSync(process.env.FSMGEN_SIM, [fsm]).toString();
  const digest = JSON.parse(plain.match(
    /<script type="application\/json" id="fsm-trace">([^<]*)</)[1]).digest;
  const trace = path.join(dir, name + '.jsonl');
  fs.writeFileSync(trace, [{ 'fsmgen-trace': 1, machine, digest }, ...events]
    .map((l) => JSON.stringify(l)).join('\n') + '\n');
  const coverage = path.join(dir, name + '.json');
  fs.writeFileSync(coverage, execFileSync(process.env.FSMGEN_COV,
    ['--format=json', fsm, trace]));
  const file = path.join(dir, name + '.html');
  fs.writeFileSync(file, execFileSync(process.env.FSMGEN_SIM,
    ['--coverage=' + coverage, fsm]));
  return h.open(browser, file);
}

test('edges never taken dashed, counts on labels, Off greyed', async () => {
  const { page, errors } = await coveredPage('covered', PUMP, 'PumpFsm', [
    { event: 'Start', from: 'Idle', to: 'Running' },
    { event: 'Tick', from: 'Running', to: 'Running' },
    { event: 'Stop', from: 'Running', to: 'Idle' },
  ]);
  const edges = await page.locator('#diagram g.edge').evaluateAll((gs) =>
    gs.map((g) => ({ label: [...g.querySelectorAll('text')]
      .map((t) => t.textContent).join(' | '),
    covered: g.classList.contains('covered'),
    uncovered: g.classList.contains('uncovered') }))
      .filter((e) => e.covered || e.uncovered));
  const dashed = edges.filter((e) => e.uncovered).map((e) => e.label).sort();
  // Never taken: Idle's Tick, Off's PowerOn and Powered's PowerFail.
  assert.equal(dashed.length, 3);
  assert.ok(dashed.some((l) => /^Tick\b.*\u00d70$/.test(l)), dashed.join());
  assert.ok(edges.filter((e) => e.covered).some((e) =>
    /^Tick \/ CountRun.*\u00d71$/.test(e.label)), JSON.stringify(edges));
  assert.deepEqual(await page.locator('#diagram g.node.never-entered')
    .evaluateAll((gs) => gs.map((g) => g.querySelector('title').textContent)),
  ['Off']);
  assert.match(await page.locator('#coverage-status').textContent(),
    /^Coverage: 3 of 7 transitions taken \(42\.9 %\)/);
  assert.deepEqual(errors, []);
});

test('a machine drawn a neighbourhood at a time keeps its marks on each drawing', async () => {
  const fsm = path.join(dir, 'modules.fsm');
  execFileSync('python3', [path.join(ROOT, 'bench/generate.py'), '--shape',
    'modules', '--seed', '31', '--transitions', '300', '--output', fsm]);
  // A run of no event: every edge never taken, every state never entered.
  const { page, errors } = await coveredPage('modules', fsm, 'ModulesFsm',
    []);
  const marks = () => page.locator('#diagram g.edge').evaluateAll((gs) =>
    gs.map((g) => g.classList.contains('uncovered') &&
      [...g.querySelectorAll('text')].every((t) => /\u00d70$/.test(
        t.textContent) || /more$/.test(t.textContent))));
  const first = await marks();
  assert.ok(first.length > 0 && first.every(Boolean), JSON.stringify(first));
  const focus = () => page.locator('#viewport g.node.current > title')
    .textContent();
  const before = await focus();
  await page.locator('#events button.fires').first().click();
  assert.notEqual(await focus(), before);
  const again = await marks();
  assert.ok(again.length > 0 && again.every(Boolean), JSON.stringify(again));
  assert.deepEqual(errors, []);
});

test('the coverage of another description is refused', () => {
  const coverage = path.join(dir, 'other.json');
  fs.writeFileSync(coverage, JSON.stringify({ machine: 'PumpFsm',
    digest: '0000000000000000', states: [] }));
  const r = spawnSync(process.env.FSMGEN_SIM, ['--coverage', coverage, PUMP]);
  assert.equal(r.status, 1);
  assert.equal(r.stdout.length, 0);
  assert.match(r.stderr.toString(), /other\.json: the coverage of PumpFsm with digest 0000000000000000, not of this description's PumpFsm with digest [0-9a-f]{16}\n$/);
});
