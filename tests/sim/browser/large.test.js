// A state with 30,000 transitions on distinct events to one target: their
// merged edge carries texts far longer than Graphviz reads in one string,
// and the page must still hold every transition, in the model and in the
// diagram.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');

const COUNT = 30000;

function description() {
  const lines = ['FSMName Wide', 'Initial A', '{', '  A', '  {'];
  for (let i = 0; i < COUNT; ++i) lines.push(`    E${i} B {}`);
  lines.push('  }', '  B { Back A {} }', '}');
  return lines.join('\n') + '\n';
}

test('30,000 transitions of one state to one target make a page', () => {
  const r = spawnSync(process.env.FSMGEN_SIM, [], {
    input: description(), maxBuffer: 1 << 28, timeout: 120000,
  });
  assert.equal(r.stderr.toString(), '');
  assert.equal(r.status, 0);
  const page = r.stdout.toString();

  const json = /<script type="application\/json" id="fsm-model">(.*?)<\/script>/s
    .exec(page)[1];
  const states = JSON.parse(json).states;
  const a = states.find((s) => s.name === 'A');
  assert.equal(a.transitions.length, COUNT);
  // Transitions are numbered through the records in the model's order.
  let first = 0;
  for (const s of states.slice(0, states.indexOf(a))) first += s.transitions.length;
  assert.equal(new Set(a.transitions.map((t) => t.event)).size, COUNT);

  // The one edge from A to B: a class per transition and a label line per
  // transition, in the order written.
  const edges = [...page.matchAll(/<g id="edge\d+" class="edge([^"]*)">(.*?)<\/g>/gs)];
  const ab = edges.filter((m) => m[2].includes('<title>A&#45;&gt;B</title>'));
  assert.equal(ab.length, 1);
  const classes = ab[0][1].trim().split(' ');
  assert.equal(classes.length, COUNT);
  assert.deepEqual(new Set(classes),
    new Set(a.transitions.map((_, i) => 't' + (first + i))));
  const lines = [...ab[0][2].matchAll(/<text[^>]*>([^<]*)<\/text>/g)]
    .map((m) => m[1]);
  assert.equal(lines.length, COUNT);
  assert.deepEqual(lines, Array.from({ length: COUNT }, (_, i) => 'E' + i));
});
