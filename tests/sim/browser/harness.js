// Shared by the browser tests: makes simulator pages with fsmgen-sim, opens
// them from disk in Debian's headless Chromium, clicks through them and reads
// back what they show.
'use strict';

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');

const CHROMIUM = '/usr/bin/chromium';

function scratchDir(prefix) {
  return fs.mkdtempSync(path.join(os.tmpdir(), prefix));
}

// Writes the page of a description into dir and returns its path.
function makePage(simBinary, description, dir) {
  const html = execFileSync(simBinary, [], {
    input: fs.readFileSync(description),
  });
  const page = path.join(dir, path.basename(description, '.fsm') + '.html');
  fs.writeFileSync(page, html);
  return page;
}

// Starts Chromium with a fresh profile (playwright hands it to Chromium as
// --user-data-dir); never downloads a browser.
async function launch() {
  const profile = scratchDir('fsmgen-sim-profile-');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    args: [
      '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic',
      '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync',
    ],
    viewport: { width: 1200, height: 800 },
  });
  return {
    context,
    async close() {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Opens a page file, in a window of the given size when one is given, and
// records every request it makes besides the file itself and every script
// error, so that tests can insist on none.
async function open(browser, file, size) {
  const page = await browser.context.newPage();
  if (size) await page.setViewportSize(size);
  const url = 'file://' + file;
  const requests = [];
  const errors = [];
  page.on('request', (r) => { if (r.url() !== url) requests.push(r.url()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.goto(url);
  return { page, requests, errors };
}

async function clickEvent(page, event) {
  await page.locator(`#events button[data-event="${event}"]`).click();
}

function stateNode(page, state) {
  return page.locator('#diagram g.node.state').filter({
    has: page.locator(`xpath=./*[local-name()="title"][.="${state}"]`),
  });
}

// Whether an element lies wholly inside the diagram's viewport.
async function inViewport(locator) {
  return locator.evaluate((e) => {
    const r = e.getBoundingClientRect();
    const v = document.getElementById('viewport').getBoundingClientRect();
    return r.left >= v.left && r.right <= v.right && r.top >= v.top &&
      r.bottom <= v.bottom;
  });
}

// Finds a state with the page's search box, as a user of a diagram larger
// than its viewport does.
async function findState(page, state) {
  await page.locator('#search').fill(state);
  await page.locator('#search').press('Enter');
}

// Forces the machine into a state by clicking its node in the diagram,
// found first with the search box when it is out of view.
async function clickState(page, state) {
  const node = stateNode(page, state);
  if (!(await inViewport(node))) await findState(page, state);
  await node.click();
}

// Reads one log entry: its kind, event, resulting state, the actions it
// ran (the events that actions dispatch are markers, not actions) and the
// problem it reports.
function readEntry(li) {
  const text = (e) => (e ? e.textContent : null);
  return {
    kind: li.dataset.kind,
    event: text(li.querySelector('.step-event')),
    to: text(li.querySelector('.step-to')),
    actions: [...li.querySelectorAll('li.action > .name')].map(text),
    problem: text(li.querySelector('.problem')),
  };
}

// What the page shows: the named current state, the states highlighted in
// the diagram, the log (all of it, or its last entry), the warnings, the
// events marked as firing and the edges marked in the diagram.
async function shown(page, { lastEntryOnly = false } = {}) {
  return page.evaluate(({ readEntrySource, lastEntryOnly }) => {
    const readEntry = new Function('return ' + readEntrySource)();
    const text = (e) => (e ? e.textContent : null);
    // An edge holds a label line per transition; the marks are on lines.
    const edgeLabels = (mark) => [
      ...document.querySelectorAll(`#diagram g.edge text.${mark}`)]
      .map(text).sort();
    const entries = [...document.querySelectorAll('#log > li.step')];
    return {
      current: text(document.getElementById('current-state')),
      highlighted: [...document.querySelectorAll('#diagram g.node.current')]
        .map((g) => text(g.querySelector('title'))),
      logLength: entries.length,
      log: (lastEntryOnly ? entries.slice(-1) : entries).map(readEntry),
      warnings: [...document.querySelectorAll('#warnings p')].map(text),
      firing: [...document.querySelectorAll('#events button.fires')]
        .map((b) => b.dataset.event),
      // The label lines of the transitions marked as available and as just
      // taken.
      availableEdges: edgeLabels('available'),
      takenEdges: edgeLabels('taken'),
    };
  }, { readEntrySource: readEntry.toString(), lastEntryOnly });
}

// Runs a script of steps on an open page: "Event" clicks an event button,
// "@State" clicks a state in the diagram, "!reset" clicks Reset. Returns the
// log entry that each step added, with the state then named and highlighted.
async function runSteps(page, steps) {
  const results = [];
  let seen = (await shown(page, { lastEntryOnly: true })).logLength;
  for (const step of steps) {
    if (step === '!reset') await page.locator('#reset').click();
    else if (step.startsWith('@')) await clickState(page, step.slice(1));
    else await clickEvent(page, step);
    const now = await shown(page, { lastEntryOnly: true });
    if (now.logLength !== seen + 1) {
      throw new Error(`step ${step} added ${now.logLength - seen} entries`);
    }
    seen = now.logLength;
    results.push({ step, ...now.log[0], current: now.current,
      highlighted: now.highlighted });
  }
  return results;
}

module.exports = {
  scratchDir, makePage, launch, open, clickEvent, clickState, stateNode,
  inViewport, findState, shown, runSteps,
};
