// Machines of 300, 1,000 and 10,000 transitions of two shapes (modules of
// superstates, and bench/generate.py's own), on seeds of this test's own:
// fsmgen-sim writes a page and says at most a line; the page opens, an
// event moves the current state in the drawing and the log, and the
// drawing is the new state's neighbourhood, with every mark of the whole
// diagram; fsmgen-dot's drawing is laid out by Graphviz with one edge per
// pair of states and every superstate's struck entry.
// FSMGEN_SCALE_SIZES, commas between them, may name fewer sizes.
'use strict';

const { test, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const h = require('./harness');

const SIZES = (process.env.FSMGEN_SCALE_SIZES || '300,1000,10000')
  .split(',').map(Number);
const SHAPES = [['modules', 4127], ['bench', 2750]];
const GENERATE = path.resolve(__dirname, '../../../bench/generate.py');
// As the page draws a neighbourhood: at most this many neighbours a side.
const MAX_NEIGHBOURS = 40;

const dir = h.scratchDir('fsmgen-scale-');
let browser = null;
after(async () => {
  if (browser) await browser.close();
  fs.rmSync(dir, { recursive: true, force: true });
});

function describe(shape, seed, transitions) {
  const file = path.join(dir, `${shape}-${transitions}.fsm`);
  fs.writeFileSync(file, execFileSync('python3', [GENERATE, '--shape', shape,
    '--seed', String(seed), '--transitions', String(transitions)]));
  return file;
}

function pageModel(html) {
  return JSON.parse(/<script type="application\/json" id="fsm-model">(.*?)<\/script>/s
    .exec(html)[1]);
}

// The records of a state and its superstates, innermost first.
function lineage(records, name) {
  const out = [];
  for (let r = records.get(name); r; r = records.get(r.parent)) out.push(r);
  return out;
}

// The transition that event takes from state: its own, else its nearest
// superstate's; null when it is ignored.
function takenBy(records, state, event) {
  for (const r of lineage(records, state)) {
    const t = r.transitions.find((x) => x.event === event);
    if (t) return t;
  }
  return null;
}

function shownLines(shown) {
  return shown.edges.flatMap((e) => e.lines);
}

// The states a neighbourhood draws as nodes, and its edges as
// "owner->target" with their label lines: the state, the targets of its
// own and its superstates' transitions, and the records outside its
// lineage with transitions into it.
function neighbourhood(model, records, focus) {
  const inside = lineage(records, focus);
  const names = new Set(inside.map((r) => r.name));
  const edges = new Map();
  const add = (r, t) => {
    const key = r.name + '->' + t.target;
    if (!edges.has(key)) edges.set(key, []);
    edges.get(key).push(t);
  };
  for (const r of inside) for (const t of r.transitions) add(r, t);
  const out = new Set([...edges.keys()].map((k) => k.split('->')[1]));
  out.delete(focus);
  const into = new Set();
  for (const r of model.states) {
    if (names.has(r.name)) continue;
    for (const t of r.transitions) {
      if (t.target !== focus) continue;
      add(r, t);
      into.add(r.name);
    }
  }
  const nodes = new Set([focus, ...out,
    ...[...into].filter((n) => !records.get(n).superstate)]);
  const whole = out.size <= MAX_NEIGHBOURS && into.size <= MAX_NEIGHBOURS;
  return { nodes, edges, whole };
}

// What the page's drawing shows: node titles, and each edge's title with
// its label lines.
function drawn(page) {
  return page.evaluate(() => ({
    nodes: [...document.querySelectorAll('#viewport g.node.state > title')]
      .map((t) => t.textContent),
    edges: [...document.querySelectorAll('#viewport g.edge')].map((g) => ({
      title: g.querySelector('title').textContent,
      lines: [...g.querySelectorAll('text')].map((t) => t.textContent),
    })),
    current: [...document.querySelectorAll('#viewport g.node.current > title')]
      .map((t) => t.textContent),
    // The text of a struck line, without the title the page gives it.
    struck: [...document.querySelectorAll('#viewport text[text-decoration]')]
      .map((t) => [...t.childNodes].filter((n) => n.nodeName !== 'title')
        .map((n) => n.textContent).join('')),
  }));
}

function assertNeighbourhood(shown, model, records, focus) {
  const want = neighbourhood(model, records, focus);
  const nodes = new Set(shown.nodes);
  if (want.whole) {
    assert.deepEqual(nodes, want.nodes, `the neighbourhood of ${focus}`);
    assert.equal(shown.edges.length, want.edges.size,
      `one edge per pair of states around ${focus}`);
  } else {
    for (const n of nodes) assert.ok(want.nodes.has(n), n);
  }
  for (const e of shown.edges) {
    const transitions = want.edges.get(e.title);
    assert.ok(transitions, `${e.title} is no edge of ${focus}'s neighbourhood`);
    // One label line per transition, in their order, with the exit action
    // of the record they are written in, as the whole drawing writes them.
    assert.deepEqual(e.lines, transitions.slice(0, e.lines.length)
      .map((t) => t.label), e.title);
    assert.ok(e.lines.length === transitions.length || e.lines.length === 12,
      e.title);
  }
  // Every superstate around the state: its entry actions struck through.
  for (const r of lineage(records, focus).slice(1)) {
    if (r.entry.length > 0) {
      assert.ok(shown.struck.includes(r.entryLabel + ' (never runs)'),
        r.name);
    }
  }
}

for (const transitions of SIZES) {
  for (const [shape, seed] of SHAPES) {
    test(`${transitions} transitions, ${shape}: a page that opens on the ` +
      'current state\'s neighbourhood and follows it', async () => {
      const file = describe(shape, seed + transitions, transitions);
      const r = spawnSync(process.env.FSMGEN_SIM, [file],
        { maxBuffer: 1 << 28 });
      assert.equal(r.status, 0, r.stderr.toString());
      // The checker's findings at most, never Graphviz's messages.
      assert.doesNotMatch(r.stderr.toString(), /dot|Error|Warning/);
      const html = r.stdout.toString();
      const model = pageModel(html);
      const records = new Map(model.states.map((s) => [s.name, s]));
      const pageFile = path.join(dir, `${shape}-${transitions}.html`);
      fs.writeFileSync(pageFile, html);

      browser = browser || await h.launch();
      const started = Date.now();
      const { page, requests, errors } = await h.open(browser, pageFile,
        { width: 1200, height: 800 });
      // Five seconds is the target; this allows for a loaded machine.
      assert.ok(Date.now() - started < 15000, `opened in ${Date.now() - started} ms`);
      assert.match(await page.textContent('#layout-note'), /edges, more than/);
      let current = model.initial;
      let shown = await drawn(page);
      assert.deepEqual(shown.current, [current]);
      assertNeighbourhood(shown, model, records, current);

      for (let step = 0; step < 3; ++step) {
        const button = page.locator('#events button.fires').first();
        const event = await button.getAttribute('data-event');
        const { target: to, label: taken } = takenBy(records, current, event);
        await button.click();
        assert.equal(await page.textContent('#current-state'), to);
        const entry = (await h.shown(page, { lastEntryOnly: true })).log[0];
        assert.equal(entry.event, event);
        assert.equal(entry.to, to);
        // The transition just taken, marked in the new neighbourhood too
        // (where it leads in from the left, or loops).
        const marks = await h.shown(page);
        assert.ok(marks.takenEdges.includes(taken) ||
          !shownLines(await drawn(page)).includes(taken), taken);
        current = to;
        shown = await drawn(page);
        assert.deepEqual(shown.current, [current]);
        assertNeighbourhood(shown, model, records, current);
      }
      // Any state is reachable from the overview: its neighbourhood then,
      // while the current state stays.
      const last = model.states.filter((s) => !s.superstate).pop().name;
      const list = page.locator('#overview ol');
      await list.evaluate((e) => { e.scrollTop = e.scrollHeight; });
      await page.locator(`#overview button[data-state="${last}"]`).click();
      assertNeighbourhood(await drawn(page), model, records, last);
      assert.equal(await page.textContent('#current-state'), current);
      assert.deepEqual(requests, []);
      assert.deepEqual(errors, []);
      await page.close();
    });
  }
}

// Graphviz lays out fsmgen-dot's drawing of these machines (a spring model
// without clusters), with its edges and superstates as the model has them.
for (const transitions of SIZES.filter((n) => n <= 1000)) {
  for (const [shape, seed] of SHAPES) {
    test(`${transitions} transitions, ${shape}: fsmgen-dot | dot -Tsvg`, () => {
      const file = describe(shape, seed + transitions, transitions);
      const graph = spawnSync(process.env.FSMGEN_DOT, [file],
        { maxBuffer: 1 << 28 });
      assert.equal(graph.status, 0);
      const svg = spawnSync('dot', ['-Tsvg'], { input: graph.stdout,
        maxBuffer: 1 << 28 });
      assert.equal(svg.stderr.toString(), '');
      assert.equal(svg.status, 0, `signal ${svg.signal}`);
      const model = pageModel(execFileSync(process.env.FSMGEN_SIM, [file],
        { maxBuffer: 1 << 28 }).toString());
      const pairs = new Set();
      for (const r of model.states) {
        for (const t of r.transitions) pairs.add(r.name + '->' + t.target);
      }
      const text = svg.stdout.toString();
      const edges = text.match(/<g id="edge\d+" class="edge">/g).length;
      assert.equal(edges, pairs.size + (model.initial === null ? 0 : 1));
      const struck = model.states.filter((r) => r.superstate &&
        r.entry.length > 0).length;
      assert.equal((text.match(/text-decoration="line-through"/g) || [])
        .length, struck);
    });
  }
}
