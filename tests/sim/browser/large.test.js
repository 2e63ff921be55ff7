// A state with 30,000 transitions on distinct events to one target: their
// merged edge carries texts far longer than Graphviz reads in one string,
// and the page must still hold every transition, in the model and in the
// diagram; in the browser it opens fast, showing the edge's first lines,
// and makes only the buttons and list rows in view.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const h = require('./harness');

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

test('the page of 30,000 transitions opens fast and answers a click', async () => {
  const dir = h.scratchDir('fsmgen-large-');
  const file = path.join(dir, 'wide.fsm');
  fs.writeFileSync(file, description());
  const browser = await h.launch();
  try {
    const html = path.join(dir, 'wide.html');
    fs.writeFileSync(html, spawnSync(process.env.FSMGEN_SIM, [file],
      { maxBuffer: 1 << 28 }).stdout);
    const started = Date.now();
    const { page, errors } = await h.open(browser, html);
    // Five seconds is the target; this allows for a loaded machine.
    assert.ok(Date.now() - started < 15000, `opened in ${Date.now() - started} ms`);
    const counts = () => page.evaluate(() => ({
      buttons: document.querySelectorAll('#events button').length,
      rows: document.querySelectorAll('#available li').length,
      lines: document.querySelectorAll('#viewport g.edge text').length,
      available: document.querySelectorAll('#viewport g.edge text.available')
        .length,
    }));
    const before = await counts();
    assert.ok(before.buttons < 100 && before.rows < 100, JSON.stringify(before));
    // The edge A->B shows its first 12 lines, each marked as E0... would
    // fire; then a line that counts the others.
    assert.equal(before.lines, 12 + 1);
    assert.equal(before.available, 12);
    assert.match(await page.textContent('#viewport'), /and 29988 more/);
    // The list scrolled to its end shows the last transitions.
    await page.locator('#available').evaluate((e) => { e.scrollTop = e.scrollHeight; });
    // The rows are drawn on the scroll event, after this returns.
    await page.waitForFunction(() => /E29999 \u2192 B/.test(
      document.querySelector('#available').textContent), null, { timeout: 10000 })
      .catch(() => {});
    assert.match(await page.textContent('#available'), /E29999 \u2192 B/);

    const answer = await page.evaluate(() => {
      const b = document.querySelector('#events button[data-event="E7"]');
      const t = performance.now();
      b.click();
      return performance.now() - t;
    });
    // A hundred milliseconds is the target.
    assert.ok(answer < 1000, `answered in ${answer} ms`);
    assert.equal(await page.textContent('#current-state'), 'B');
    const entry = (await h.shown(page, { lastEntryOnly: true })).log[0];
    assert.deepEqual([entry.event, entry.to], ['E7', 'B']);
    const marks = await h.shown(page);
    assert.deepEqual([marks.availableEdges, marks.takenEdges], [['Back'], ['E7']]);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
