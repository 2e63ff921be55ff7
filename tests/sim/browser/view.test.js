// The simulator on machines of every size: zoom and pan around the
// pointer, fit at a legible size, follow, search, keys, edge clicks, the
// log's limits, dark mode, and screenshots at a desktop and a phone size.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const h = require('./harness');

const ROOT = path.resolve(__dirname, '../../..');
const FIXTURES = path.join(ROOT, 'tests/sim/fixtures');
const DESKTOP = { width: 1280, height: 800 };
const PHONE = { width: 390, height: 844 };
const ARTEFACTS = process.env.FSMGEN_ARTEFACTS;
const dir = h.scratchDir('fsmgen-view-');
let browser;
const opened = [];

function pageOf(description) {
  return h.makePage(process.env.FSMGEN_SIM, description, dir);
}

async function openAt(description, size) {
  const o = await h.open(browser, pageOf(description));
  opened.push(o);
  await o.page.setViewportSize(size);
  await o.page.locator('#fit').click();
  return o.page;
}

before(async () => { browser = await h.launch(); });
after(() => browser.close());

// The centre of a state's node on the screen.
async function centreOf(page, state) {
  const box = await h.stateNode(page, state).boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2,
    width: box.width };
}

// The rendered size in CSS pixels of the smallest node label.
async function nodeFontPx(page) {
  return page.evaluate(() => Math.min(...[
    ...document.querySelectorAll('#diagram g.node.state text')].map((t) =>
    Number(t.getAttribute('font-size')) * t.getScreenCTM().a)));
}

async function current(page) {
  return page.locator('#current-state').textContent();
}

test('the wheel zooms and a drag pans around the pointer', async () => {
  const page = await openAt(path.join(ROOT, 'examples/pump/pump.fsm'),
    DESKTOP);
  const before = await centreOf(page, 'Idle');
  // Point at a spot beside the node, so that it moves unless the zoom
  // keeps the pointer's point still.
  const at = { x: before.x + 30, y: before.y - 20 };
  await page.mouse.move(at.x, at.y);
  await page.mouse.wheel(0, -400);
  const zoomed = await centreOf(page, 'Idle');
  const factor = zoomed.width / before.width;
  assert.ok(factor > 1.3, `zoomed by ${factor}`);
  // The node's centre moved away from the pointer by the zoom factor.
  assert.ok(Math.abs(zoomed.x - (at.x + (before.x - at.x) * factor)) < 2);
  assert.ok(Math.abs(zoomed.y - (at.y + (before.y - at.y) * factor)) < 2);
  await page.mouse.wheel(0, 400);
  const back = await centreOf(page, 'Idle');
  assert.ok(Math.abs(back.x - before.x) < 2 && Math.abs(back.y - before.y) < 2);

  // A drag that starts on a state moves the diagram with the pointer and
  // forces nothing.
  const logged = await page.locator('#log > li').count();
  await page.mouse.move(back.x, back.y);
  await page.mouse.down();
  await page.mouse.move(back.x - 60, back.y + 40, { steps: 5 });
  await page.mouse.up();
  const dragged = await centreOf(page, 'Idle');
  assert.ok(Math.abs(dragged.x - (back.x - 60)) < 2);
  assert.ok(Math.abs(dragged.y - (back.y + 40)) < 2);
  assert.equal(await page.locator('#log > li').count(), logged);
  assert.equal(await current(page), 'Idle');

  // 100 % shows the diagram at its own size: 12 pt text is 16 px.
  await page.locator('#full-size').click();
  assert.ok(Math.abs(await nodeFontPx(page) - 16) < 0.1);
});

test('a pinch zooms around the middle of the two fingers', async () => {
  const page = await openAt(path.join(ROOT, 'examples/pump/pump.fsm'),
    DESKTOP);
  const before = await centreOf(page, 'Idle');
  const mid = { x: before.x + 20, y: before.y + 10 };
  const touch = await page.context().newCDPSession(page);
  const fingers = (spread) => [
    { x: mid.x - spread, y: mid.y, id: 0 },
    { x: mid.x + spread, y: mid.y, id: 1 }];
  await touch.send('Input.dispatchTouchEvent',
    { type: 'touchStart', touchPoints: fingers(30) });
  for (const spread of [40, 50, 60]) {
    await touch.send('Input.dispatchTouchEvent',
      { type: 'touchMove', touchPoints: fingers(spread) });
  }
  await touch.send('Input.dispatchTouchEvent',
    { type: 'touchEnd', touchPoints: [] });
  const after = await centreOf(page, 'Idle');
  const factor = after.width / before.width;
  assert.ok(Math.abs(factor - 2) < 0.05, `zoomed by ${factor}`);
  assert.ok(Math.abs(after.x - (mid.x + (before.x - mid.x) * factor)) < 2);
  assert.ok(Math.abs(after.y - (mid.y + (before.y - mid.y) * factor)) < 2);
  assert.equal(await page.locator('#log > li').count(), 0);
});

test('fit keeps node labels legible on a large and a small machine',
  async () => {
    for (const size of [DESKTOP, PHONE]) {
      const sixty = await openAt(path.join(FIXTURES, 'sixty.fsm'), size);
      const px = await nodeFontPx(sixty);
      assert.ok(px >= 11, `sixty at ${size.width}: ${px} px`);
      // Too large to show whole at that size: the initial state is in view.
      assert.ok(await h.inViewport(h.stateNode(sixty, 'S01')));
      const one = await openAt(path.join(FIXTURES, 'one.fsm'), size);
      const onePx = await nodeFontPx(one);
      assert.ok(onePx >= 11 && onePx <= 16.1, `one at ${size.width}: ${onePx}`);
      // Zooming out stops while states are still large enough to hit.
      for (let i = 0; i < 10; ++i) await sixty.locator('#zoom-out').click();
      const box = await h.stateNode(sixty, 'S01').boundingBox();
      assert.ok(box.height >= 16, `node ${box.height} px high`);
    }
  });

test('follow keeps the current state in view through 20 events',
  async () => {
    const page = await openAt(path.join(FIXTURES, 'sixty.fsm'), DESKTOP);
    let seed = 7;
    const events = ['Next', 'Back', 'Jump', 'Home'];
    for (let i = 0; i < 20; ++i) {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      await h.clickEvent(page, events[seed % 4]);
      const state = await current(page);
      assert.ok(await h.inViewport(h.stateNode(page, state)),
        `${state} after step ${i + 1}`);
    }
    // Without follow, the view stays where it is.
    await page.locator('#follow').uncheck();
    const before = await page.locator('#viewport svg').getAttribute('viewBox');
    for (let i = 0; i < 5; ++i) await h.clickEvent(page, 'Jump');
    assert.equal(await page.locator('#viewport svg').getAttribute('viewBox'),
      before);
  });

test('search centres a state or an event and says what it found',
  async () => {
    const page = await openAt(path.join(FIXTURES, 'sixty.fsm'), DESKTOP);
    await h.findState(page, 'S42');
    const node = h.stateNode(page, 'S42');
    assert.ok(await h.inViewport(node));
    assert.match(await node.getAttribute('class'), /\bfound\b/);
    assert.equal(await page.locator('#search-status').textContent(),
      '1 of 1: state S42');
    const viewport = await page.locator('#viewport').boundingBox();
    const centre = await centreOf(page, 'S42');
    assert.ok(Math.abs(centre.x - (viewport.x + viewport.width / 2)) < 2);
    // An event: each of its transitions in turn, Enter for the next one.
    await page.locator('#search').fill('hop');
    assert.equal(await page.locator('#search-status').textContent(),
      'no match');
    await page.locator('#search').fill('jump');
    await page.locator('#search').press('Enter');
    assert.match(await page.locator('#search-status').textContent(),
      /^\d+ of 60: event Jump of S\d\d$/);
    const line = page.locator('#viewport text.found');
    assert.equal(await line.count(), 1);
    assert.match(await line.textContent(), /^Jump \/ Hop$/);
    assert.ok(await h.inViewport(line));
    // Typing in the box fires no event.
    await page.locator('#search').press('1');
    assert.equal(await page.locator('#log > li').count(), 0);
  });

test('keys fire events and reset; the buttons show them', async () => {
  const page = await openAt(path.join(ROOT, 'examples/pump/pump.fsm'),
    DESKTOP);
  const keys = await page.locator('#events button').evaluateAll((bs) =>
    bs.map((b) => [b.dataset.event, b.querySelector('kbd').textContent]));
  assert.deepEqual(keys, [['PowerFail', '1'], ['Start', '2'], ['Tick', '3'],
    ['Stop', '4'], ['PowerOn', '5']]);
  await page.keyboard.press('2');
  assert.equal(await current(page), 'Running');
  await page.keyboard.press('1');
  assert.equal(await current(page), 'Off');
  await page.keyboard.press('Escape');
  assert.equal(await current(page), 'Idle');
  const steps = await h.shown(page);
  assert.deepEqual(steps.log.map((e) => [e.kind, e.event, e.to]), [
    ['event', 'Start', 'Running'], ['event', 'PowerFail', 'Off'],
    ['reset', null, 'Idle']]);
});

test('an edge click fires its event only where it leaves the current state',
  async () => {
    const page = await openAt(path.join(ROOT, 'examples/pump/pump.fsm'),
      DESKTOP);
    const line = (label) => page.locator('#viewport g.edge text')
      .filter({ hasText: label });
    await line('Start / OpenValve, StartMotor').click();
    assert.equal(await current(page), 'Running');
    let s = await h.shown(page, { lastEntryOnly: true });
    assert.deepEqual(s.log[0].actions, ['OpenValve', 'StartMotor']);
    // PowerOn leaves Off, not Running: nothing happens, and the page says so.
    await line('PowerOn').click();
    assert.equal(await current(page), 'Running');
    assert.equal(s.logLength, (await h.shown(page)).logLength);
    assert.match(await page.locator('#diagram-status').textContent(),
      /PowerOn of Off does not leave the current state/);
    // Powered's PowerFail leaves Running through its superstate.
    await line('PowerFail').click();
    assert.equal(await current(page), 'Off');
    s = await h.shown(page, { lastEntryOnly: true });
    assert.equal(s.log[0].event, 'PowerFail');
  });

test('ignored events are dimmed and logged as ignored', async () => {
  const page = await openAt(path.join(ROOT, 'examples/pump/pump.fsm'),
    DESKTOP);
  const dimmed = await page.locator('#events button.ignored')
    .evaluateAll((bs) => bs.map((b) => b.dataset.event));
  assert.deepEqual(dimmed, ['Stop', 'PowerOn']);
  await h.clickEvent(page, 'Stop');
  const entry = page.locator('#log > li').last();
  assert.equal(await entry.getAttribute('data-ignored'), 'true');
  assert.equal(await entry.locator('.step-head').textContent(),
    'Stop ignored: stays in Idle');
  assert.equal(await entry.locator('.step-from').count(), 0);
});

test('the log numbers every step in full and keeps the page its width',
  async () => {
    for (const size of [DESKTOP, PHONE]) {
      const page = await openAt(path.join(FIXTURES, 'long_names.fsm'), size);
      const long = 'E' + 'v'.repeat(253);
      for (let i = 0; i < 12; ++i) await h.clickEvent(page, long);
      await h.clickEvent(page, 'Deep');
      const layout = await page.evaluate(() => {
        const log = document.getElementById('log');
        const items = [...log.querySelectorAll(':scope > li')];
        const last = items.at(-1);
        return {
          pageWidth: document.documentElement.scrollWidth,
          logScrolls: log.scrollWidth > log.clientWidth,
          number: getComputedStyle(last, '::before').content,
          numberInside: last.getBoundingClientRect().left >=
            log.getBoundingClientRect().left,
          buttonTitle: document.querySelector('#events button').title,
          buttonWidth: document.querySelector('#events button')
            .getBoundingClientRect().width,
          controlsWidth: document.getElementById('controls').clientWidth,
        };
      });
      assert.ok(layout.pageWidth <= size.width,
        `page ${layout.pageWidth} px wide at ${size.width}`);
      assert.equal(layout.logScrolls, false);
      assert.equal(layout.number, '"13."');
      assert.ok(layout.numberInside);
      assert.equal(layout.buttonTitle, long + ' (key 1)');
      assert.ok(layout.buttonWidth <= layout.controlsWidth);
    }
  });

test('a recursing run is logged in part, with a note', async () => {
  const page = await openAt(path.join(FIXTURES, 'endless.fsm'), DESKTOP);
  await h.clickEvent(page, 'Ping');
  const entry = page.locator('#log > li').last();
  assert.equal(await entry.locator('.actions > li').count(), 60);
  assert.match(await entry.locator('.capped').textContent(),
    /^and \d+ more entries, not shown$/);
  assert.match(await entry.locator('.problem').textContent(), /without end/);
  const width = await page.evaluate(() =>
    document.documentElement.scrollWidth);
  assert.ok(width <= DESKTOP.width, `page ${width} px wide`);
});

test('dark mode follows the system setting', async () => {
  const page = await openAt(path.join(ROOT, 'examples/pump/pump.fsm'),
    DESKTOP);
  const colours = () => page.evaluate(() => {
    const rgb = (c) => c.match(/\d+/g).slice(0, 3).map(Number);
    const light = (c) => rgb(c).reduce((a, b) => a + b) / 765;
    const text = document.querySelector('#viewport g.node text');
    return {
      page: light(getComputedStyle(document.body).backgroundColor),
      text: light(getComputedStyle(document.body).color),
      diagramText: light(getComputedStyle(text).fill),
    };
  });
  const day = await colours();
  assert.ok(day.page > 0.8 && day.text < 0.3 && day.diagramText < 0.3);
  await page.emulateMedia({ colorScheme: 'dark' });
  const night = await colours();
  assert.ok(night.page < 0.2 && night.text > 0.7 && night.diagramText > 0.7,
    JSON.stringify(night));
  await page.emulateMedia({ colorScheme: 'light' });
});

test('screenshots of the examples and the large machine', async () => {
  assert.ok(ARTEFACTS, 'FSMGEN_ARTEFACTS names the folder for screenshots');
  fs.mkdirSync(ARTEFACTS, { recursive: true });
  const machines = {
    pump: [path.join(ROOT, 'examples/pump/pump.fsm'), ['Start', 'Tick']],
    connection: [path.join(ROOT, 'examples/connection/connection.fsm'),
      ['ActiveOpen', 'SynAck', 'Send']],
    pair_parser: [path.join(ROOT, 'examples/pair_parser/pair_parser.fsm'),
      ['Letter', 'Letter', 'Equals']],
    sixty: [path.join(FIXTURES, 'sixty.fsm'), ['Next', 'Jump', 'Jump']],
  };
  for (const [name, [description, steps]] of Object.entries(machines)) {
    for (const [suffix, size] of [['desktop', DESKTOP], ['phone', PHONE]]) {
      const page = await openAt(description, size);
      await h.runSteps(page, steps);
      const file = path.join(ARTEFACTS, `${name}-${suffix}.png`);
      await page.screenshot({ path: file, fullPage: suffix === 'phone' });
      assert.ok(fs.statSync(file).size > 10000, file);
    }
  }
});

test('the pages loaded nothing and reported no script error', () => {
  for (const o of opened) {
    assert.deepEqual(o.requests, []);
    assert.deepEqual(o.errors, []);
  }
});
