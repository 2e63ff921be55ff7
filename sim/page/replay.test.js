// The page's trace reader on the table of lines that the tools' reader is
// tested on (traces/trace_lines.json), and the replay's judgement of
// recorded steps against the page's machine.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');

globalThis.createMachine = require('./machine.js').createMachine;
const { readTrace, replaySteps, traceText, testCaseText } =
  require('./replay.js');

const cases = JSON.parse(fs.readFileSync(
  path.join(__dirname, '..', '..', 'traces', 'trace_lines.json'), 'utf8'));

test('reads the table of lines as the tools do', () => {
  for (const c of cases) {
    const read = readTrace(c.text);
    assert.deepStrictEqual(read.steps.map((s) =>
      [s.line, s.event, s.from, s.to]), c.steps, c.name);
    assert.deepStrictEqual(read.problems.map((p) => [p.line, p.what]),
      c.problems, c.name);
    assert.deepStrictEqual(read.head, c.head, c.name);
  }
});

// A: Go -> B (calls Run), B: Back -> A; Go in B stays (calls Spin).
const model = require('./small_model.js').model('A', [
  ['A', { exit: ['Leave'], on: [['Go', 'B', ['Run']]] }],
  ['B', { entry: ['Arrive'], on: [['Back', 'A'], ['Go', null, ['Spin']]] }],
]);

test('marks each step whose record differs from the prediction, once', () => {
  const recorded = [
    { event: 'Go', from: 'A', to: 'B' },
    { event: 'Back', from: 'A', to: 'B' }, // a SetState(A) before it
    { event: 'Back', from: 'B', to: 'A' },
    { event: 'Go', from: 'A', to: 'A' }, // the model goes to B
    { event: 'Go', from: 'A', to: 'B' },
    { event: 'Jump', from: 'B', to: 'B' },
  ];
  const reasons = replaySteps(model, recorded).map((r) => r.divergence);
  assert.strictEqual(reasons[0], null);
  assert.match(reasons[1], /^recorded from A, but the model is in B/);
  assert.strictEqual(reasons[2], null);
  assert.match(reasons[3], /^recorded to A, but the model goes to B/);
  assert.strictEqual(reasons[4], null);
  assert.match(reasons[5], /Jump is no event of the machine/);
});

test('exports a run as a trace that replays, and as a test case', () => {
  const machine = createMachine(model);
  const steps = [machine.fire('Go'), machine.fire('Go'), machine.fire('Back')];
  const text = traceText('M', '0123', steps);
  const read = readTrace(text);
  assert.deepStrictEqual(read.head, { machine: 'M', digest: '0123' });
  assert.deepStrictEqual(read.problems, []);
  assert.ok(replaySteps(model, read.steps).every((r) => !r.divergence));
  const testCase = JSON.parse(testCaseText(model, '0123', steps));
  assert.deepStrictEqual(testCase.steps, [
    { event: 'Go', from: 'A', to: 'B', calls: ['Arrive', 'Run', 'Leave'] },
    { event: 'Go', from: 'B', to: 'B', calls: ['Spin'] },
    { event: 'Back', from: 'B', to: 'A', calls: [] },
  ]);
  assert.strictEqual(testCase.initial, 'A');
});
