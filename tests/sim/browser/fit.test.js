// Fit on two machines with superstates, at a desktop and a phone size: the
// page opens with the whole diagram in view, as large as the view allows,
// and a fitted view is fitted again when the window changes size.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const h = require('./harness');

const ROOT = path.resolve(__dirname, '../../..');
const MACHINES = {
  traffic_light: path.join(ROOT, 'tests/sim/fixtures/traffic_light.fsm'),
  connection: path.join(ROOT, 'examples/connection/connection.fsm'),
};
const DESKTOP = { width: 1400, height: 900 };
const PHONE = { width: 390, height: 844 };
const dir = h.scratchDir('fsmgen-fit-');
let browser;
const opened = [];

before(async () => { browser = await h.launch(); });
after(() => browser.close());

async function openAt(name, size) {
  const o = await h.open(browser,
    h.makePage(process.env.FSMGEN_SIM, MACHINES[name], dir), size);
  opened.push(o);
  return o.page;
}

// Lets the page see a new window size: layout, then its resize observer.
function settle(page) {
  return page.evaluate(() => new Promise((done) =>
    requestAnimationFrame(() => requestAnimationFrame(done))));
}

// What of the drawing lies outside the viewport, and how much of the
// viewport the whole drawing fills, across and down.
async function framing(page) {
  return page.evaluate(() => {
    const v = document.getElementById('viewport').getBoundingClientRect();
    const graph = document.querySelector('#viewport svg g.graph');
    const outside = [];
    for (const e of [graph, ...graph.querySelectorAll('*')]) {
      if (e.localName === 'title') continue;
      const r = e.getBoundingClientRect();
      if (r.left < v.left - 0.5 || r.right > v.right + 0.5 ||
        r.top < v.top - 0.5 || r.bottom > v.bottom + 0.5) {
        const owner = e.closest('g.node, g.cluster, g.edge') || e;
        const title = owner.querySelector(':scope > title');
        outside.push(`${e.localName} of ${title ? title.textContent : owner.id}`);
      }
    }
    const g = graph.getBoundingClientRect();
    return {
      outside: [...new Set(outside)],
      across: g.width / v.width,
      down: g.height / v.height,
      zoom: document.getElementById('zoom-level').textContent,
    };
  });
}

// Nothing outside, and the drawing as large as fit may make it: filling the
// view across or down, or at its own size.
function assertFitted(f, what) {
  assert.deepEqual(f.outside, [], what);
  assert.ok(f.zoom === '100 %' || Math.max(f.across, f.down) > 0.95,
    `${what}: ${JSON.stringify(f)}`);
}

for (const name of Object.keys(MACHINES)) {
  for (const [label, size] of [['desktop', DESKTOP], ['phone', PHONE]]) {
    test(`${name} opens fitted on a ${label}`, async () => {
      const page = await openAt(name, size);
      assertFitted(await framing(page), `${name} at ${size.width}`);
    });
  }

  test(`${name} stays fitted as the window changes size`, async () => {
    const page = await openAt(name, DESKTOP);
    for (const size of [PHONE, DESKTOP, { width: 900, height: 500 }]) {
      await page.setViewportSize(size);
      await settle(page);
      assertFitted(await framing(page), `${name} resized to ${size.width}`);
    }
    // Zoomed in, the view is no longer fitted; Fit fits it again.
    for (let i = 0; i < 3; ++i) await page.locator('#zoom-in').click();
    assert.notDeepEqual((await framing(page)).outside, []);
    await page.locator('#fit').click();
    assertFitted(await framing(page), `${name} after Fit`);
  });
}

test('a zoomed view keeps its centre when the window changes size',
  async () => {
    const page = await openAt('connection', DESKTOP);
    for (let i = 0; i < 3; ++i) await page.locator('#zoom-in').click();
    const centre = () => page.evaluate(() => {
      const [x, y, w, hgt] = document.querySelector('#viewport svg')
        .getAttribute('viewBox').split(' ').map(Number);
      return { x: x + w / 2, y: y + hgt / 2 };
    });
    const before = await centre();
    const zoom = await page.locator('#zoom-level').textContent();
    await page.setViewportSize({ width: 1000, height: 700 });
    await settle(page);
    const after = await centre();
    assert.ok(Math.abs(after.x - before.x) < 0.5 &&
      Math.abs(after.y - before.y) < 0.5, JSON.stringify([before, after]));
    assert.equal(await page.locator('#zoom-level').textContent(), zoom);
  });

test('the pages loaded nothing and reported no script error', () => {
  for (const o of opened) {
    assert.deepEqual(o.requests, []);
    assert.deepEqual(o.errors, []);
  }
});
