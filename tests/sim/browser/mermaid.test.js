// fsmgen-dot's Mermaid output, parsed and drawn by the real Mermaid library
// (loaded from node_modules, never from the network) in headless Chromium:
// every state and every transition of every example and fixture must be in
// the picture.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const h = require('./harness');

const ROOT = path.resolve(__dirname, '../../..');
const MERMAID = require.resolve('mermaid/dist/mermaid.min.js');
const DESCRIPTIONS = [
  ...['connection', 'pair_parser', 'pump'].map((n) =>
    path.join(ROOT, 'examples', n, n + '.fsm')),
  ...fs.readdirSync(path.join(ROOT, 'tests/sim/fixtures'))
    .filter((f) => f.endsWith('.fsm'))
    .map((f) => path.join(ROOT, 'tests/sim/fixtures', f)),
].sort();

// The machine as the simulator's model has it: its states and transitions.
function modelOf(description) {
  const page = execFileSync(process.env.FSMGEN_SIM, [],
    { input: fs.readFileSync(description) }).toString();
  const json = /<script type="application\/json" id="fsm-model">(.*?)<\/script>/s
    .exec(page)[1];
  return JSON.parse(json);
}

let browser;
let page;
const requests = [];
const errors = [];

before(async () => {
  browser = await h.launch();
  page = await browser.context.newPage();
  page.on('request', (r) => requests.push(r.url()));
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.setContent('<!DOCTYPE html><html><body></body></html>');
  await page.addScriptTag({ content: fs.readFileSync(MERMAID, 'utf8') });
  await page.evaluate(() => mermaid.initialize({ startOnLoad: false,
    securityLevel: 'strict' }));
});
after(() => browser.close());

// Draws the text and returns the SVG's state names and its edge labels, a
// list of lines each.
async function draw(text) {
  return page.evaluate(async (text) => {
    const { svg } = await mermaid.render('machine', text);
    const box = document.createElement('div');
    box.innerHTML = svg;
    const lines = (e) => e.innerHTML.split(/<br\s*\/?>/i).map((l) => {
      const d = document.createElement('div');
      d.innerHTML = l;
      return d.textContent.trim();
    }).filter((l) => l !== '');
    return {
      // A box's first line is its state's name.
      states: [...box.querySelectorAll('g.node .nodeLabel')]
        .map((e) => lines(e)[0]),
      clusters: [...box.querySelectorAll(
        'g.statediagram-cluster .cluster-label')]
        .map((e) => e.textContent.trim()),
      labels: [...box.querySelectorAll('g.edgeLabels span.edgeLabel')]
        .map(lines).filter((l) => l.length > 0),
    };
  }, text);
}

for (const description of DESCRIPTIONS) {
  test(path.relative(ROOT, description), async () => {
    const text = execFileSync(process.env.FSMGEN_DOT, ['--format=mermaid'],
      { input: fs.readFileSync(description) }).toString();
    const shown = await draw(text);
    const model = modelOf(description);
    const names = new Set([...shown.states, ...shown.clusters]);
    for (const r of model.states) {
      // A superstate that holds states is a composite state; an empty one
      // is a plain box.
      const composite = r.superstate &&
        model.states.some((s) => s.parent === r.name);
      const found = composite ? shown.clusters.includes(r.name)
        : names.has(r.name);
      assert.ok(found, `state ${r.name} drawn`);
    }
    const lines = shown.labels.flat();
    for (const r of model.states) {
      for (const t of r.transitions) {
        const line = lines.find((l) => l.split(' / ')[0] === t.event &&
          t.actions.every((a) => l.includes(a)) &&
          r.exit.every((a) => l.includes('exit') && l.includes(a)));
        assert.ok(line, `transition ${r.name} ${t.event} drawn`);
      }
    }
    assert.equal(lines.length, model.states.reduce((n, r) =>
      n + r.transitions.length, 0));
  });
}

test('Mermaid loaded nothing and reported no error', () => {
  assert.deepEqual(requests, []);
  assert.deepEqual(errors, []);
});
