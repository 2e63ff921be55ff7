// The page's traces in Chromium: a trace that fsmgen-sim --trace embeds,
// stepped forward and back, jumped in and played, its divergence marked
// with the reason; a trace opened from the file chooser and by a drop;
// step back in the clicked simulation; the run exported as a trace and as
// a test case; and a trace followed live from fsmgen-sim --follow while
// lines are appended to it.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync, spawn } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const h = require('./harness');

const ROOT = path.resolve(__dirname, '../../..');
const PUMP = path.join(ROOT, 'examples/pump/pump.fsm');
let browser;
let dir;
let digest;

// The pump's run of examples/pump/main.cpp with a SetState(Off) before
// its sixth event, as the wrapper records it.
function plantedTrace() {
  const steps = [['Start', 'Idle', 'Running'], ['Tick', 'Running', 'Running'],
    ['Stop', 'Running', 'Idle'], ['Stop', 'Idle', 'Idle'],
    ['Start', 'Idle', 'Running'], ['PowerFail', 'Off', 'Off'],
    ['Start', 'Off', 'Off'], ['PowerOn', 'Off', 'Idle']];
  return JSON.stringify({ 'fsmgen-trace': 1, machine: 'PumpFsm', digest }) +
    '\n' + steps.map(([event, from, to], i) =>
    JSON.stringify({ seq: i + 1, event, from, to })).join('\n') + '\n';
}

before(async () => {
  dir = h.scratchDir('fsmgen-replay-');
  // The digest as the page knows it, from a page without a trace.
  const plain = execFileSync(process.env.FSMGEN_SIM, [PUMP]).toString();
  digest = JSON.parse(plain.match(
    /<script type="application\/json" id="fsm-trace">([^<]*)</)[1]).digest;
  browser = await h.launch();
});

after(() => browser.close());

async function steps(page) {
  return page.locator('#log > li.step').evaluateAll((lis) => lis.map((li) => ({
    head: li.querySelector('.step-head').textContent,
    divergence: li.dataset.divergence || null,
  })));
}

async function current(page) {
  return page.locator('#current-state').textContent();
}

test('a trace embedded by --trace: forward, back, jump, play', async () => {
  const trace = path.join(dir, 'run.jsonl');
  fs.writeFileSync(trace, plantedTrace());
  const file = path.join(dir, 'traced.html');
  fs.writeFileSync(file, execFileSync(process.env.FSMGEN_SIM,
    ['--trace', trace, PUMP]));
  const { page, errors, requests } = await h.open(browser, file);
  assert.match(await page.locator('#trace-status').textContent(),
    /run\.jsonl: 8 steps, 1 divergence$/);
  for (let i = 0; i < 6; ++i) await page.click('#step-forward');
  let log = await steps(page);
  assert.match(log[0].head, /^reset to Idle/); // where the run starts
  assert.deepEqual(log.slice(1).map((s) => s.divergence !== null),
    [false, false, false, false, false, true]);
  assert.match(log[6].divergence, /^recorded from Off, but the model is in Running/);
  assert.match(await page.locator('#log li.divergence .divergence-reason')
    .textContent(), /^Divergence: recorded from Off/);
  assert.equal(await current(page), 'Off');
  await page.click('#step-back');
  assert.equal(await current(page), 'Running');
  assert.equal((await steps(page)).length, 6);
  assert.equal(await page.locator('#position').textContent(), 'step 5 of 8');
  await page.fill('#jump', '8');
  await page.dispatchEvent('#jump', 'change');
  assert.equal(await current(page), 'Idle');
  assert.equal(await page.isDisabled('#step-forward'), true);
  await page.fill('#jump', '0');
  await page.dispatchEvent('#jump', 'change');
  await page.selectOption('#speed', '60');
  await page.click('#play');
  await page.waitForFunction(() => document.getElementById('position')
    .textContent === 'step 8 of 8', null, { timeout: 5000 });
  assert.equal(await page.locator('#play').textContent(), 'Play');
  assert.deepEqual(errors, []);
  assert.deepEqual(requests, []);
});

test('a trace from the file chooser and from a drop', async () => {
  const file = h.makePage(process.env.FSMGEN_SIM, PUMP, dir);
  const { page, errors } = await h.open(browser, file);
  const chosen = path.join(dir, 'chosen.jsonl');
  fs.writeFileSync(chosen, plantedTrace().replace('"Tick"', '"Tock"') +
    'junk\n');
  await page.setInputFiles('#trace-file', chosen);
  await page.waitForFunction(() =>
    document.getElementById('trace-status').textContent !== '');
  assert.match(await page.locator('#trace-status').textContent(),
    /^chosen\.jsonl: 8 steps, 2 divergences$/);
  assert.deepEqual(await page.locator('#trace-problems li').allTextContents(),
    ['chosen.jsonl:10: not a JSON object']);
  await page.evaluate((text) => {
    const data = new DataTransfer();
    data.items.add(new File([text], 'dropped.jsonl'));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: data,
      bubbles: true, cancelable: true }));
  }, plantedTrace().replace(/"digest":"[0-9a-f]+"/, '"digest":"00"'));
  await page.waitForFunction(() => document.getElementById('trace-status')
    .textContent.startsWith('dropped.jsonl'));
  assert.match(await page.locator('#trace-status').textContent(),
    /1 divergence; written for PumpFsm with digest 00, not this description/);
  assert.deepEqual(errors, []);
});

test('step back in the simulation, and the run exported', async () => {
  const file = h.makePage(process.env.FSMGEN_SIM, PUMP, dir);
  const { page, errors } = await h.open(browser, file);
  for (const event of ['Start', 'Tick', 'Stop']) await h.clickEvent(page, event);
  await page.click('#step-back');
  assert.equal(await current(page), 'Running');
  assert.deepEqual((await steps(page)).map((s) => s.head.split(':')[0]),
    ['reset to Idle', 'Start', 'Tick']);
  await h.clickEvent(page, 'PowerFail');
  await page.click('#export-trace');
  const trace = await page.locator('#export-text').inputValue();
  assert.deepEqual(trace.split('\n').slice(1), [
    '{"seq":1,"event":"Start","from":"Idle","to":"Running"}',
    '{"seq":2,"event":"Tick","from":"Running","to":"Running"}',
    '{"seq":3,"event":"PowerFail","from":"Running","to":"Off"}', '']);
  assert.deepEqual(JSON.parse(trace.split('\n')[0]),
    { 'fsmgen-trace': 1, machine: 'PumpFsm', digest });
  assert.equal(await page.locator('#export-link').getAttribute('download'),
    'run.jsonl');
  await page.click('#export-test');
  const testCase = JSON.parse(await page.locator('#export-text').inputValue());
  assert.equal(testCase.initial, 'Idle');
  assert.deepEqual(testCase.steps[0],
    { event: 'Start', from: 'Idle', to: 'Running',
      calls: ['OpenValve', 'StartMotor'] });
  // A stay runs its state's exit action; a superstate's transition not.
  assert.deepEqual(testCase.steps[1].calls, ['CountRun', 'StopMotor']);
  assert.deepEqual(testCase.steps[2].calls, []);
  assert.deepEqual(testCase.steps.map((s) => s.event),
    ['Start', 'Tick', 'PowerFail']);
  assert.deepEqual(errors, []);
});

test('a followed trace shows each appended step within a second', async () => {
  const trace = path.join(dir, 'live.jsonl');
  const lines = plantedTrace().split('\n').filter((l) => l !== '');
  fs.writeFileSync(trace, lines[0] + '\n');
  const server = spawn(process.env.FSMGEN_SIM,
    ['--follow', trace, '--port', '0', PUMP],
    { stdio: ['ignore', 'ignore', 'pipe'] });
  try {
    const port = await new Promise((resolve, reject) => {
      server.stderr.once('data', (d) => {
        const m = String(d).match(/127\.0\.0\.1:(\d+)/);
        if (m) resolve(Number(m[1])); else reject(new Error(String(d)));
      });
    });
    const page = await browser.context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.goto('http://127.0.0.1:' + port + '/');
    await page.waitForFunction(() => document.getElementById('trace-status')
      .textContent.includes('following'));
    for (let i = 1; i < lines.length; ++i) {
      fs.appendFileSync(trace, lines[i] + '\n');
      await page.waitForFunction((n) =>
        document.getElementById('position').textContent === 'step ' + n +
        ' of ' + n, i, { timeout: 1000 });
    }
    assert.equal(await current(page), 'Idle');
    assert.equal(await page.locator('#log li.divergence').count(), 1);
    assert.match(await page.locator('#trace-status').textContent(),
      /: 8 steps, 1 divergence, following$/);
    assert.deepEqual(errors, []);
    await page.close();
  } finally {
    server.kill('SIGTERM');
  }
});
