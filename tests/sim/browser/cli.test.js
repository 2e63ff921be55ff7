// fsmgen-sim's command line: --help, refused arguments, and a machine
// without Graphviz, where the run must fail naming the package.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const h = require('./harness');

const SIM = process.env.FSMGEN_SIM;
const PUMP = fs.readFileSync(path.resolve(__dirname,
  '../../../examples/pump/pump.fsm'));

function sim(args, options = {}) {
  return spawnSync(SIM, args, { input: PUMP, ...options });
}

test('--help prints the usage on standard output', () => {
  const r = sim(['--help']);
  assert.equal(r.status, 0);
  assert.match(r.stdout.toString(), /^usage: fsmgen-sim < machine.fsm > /);
  assert.equal(r.stderr.length, 0);
});

test('other arguments are refused with the usage', () => {
  for (const args of [['--bogus'], ['--help', 'extra'], ['pump.fsm']]) {
    const r = sim(args);
    assert.equal(r.status, 1, args.join(' '));
    assert.equal(r.stdout.length, 0, args.join(' '));
    assert.match(r.stderr.toString(), /usage: fsmgen-sim/, args.join(' '));
  }
});

test('the page is one file with the diagram and the model', () => {
  const r = sim([]);
  assert.equal(r.status, 0);
  assert.equal(r.stderr.length, 0);
  const page = r.stdout.toString();
  assert.match(page, /^<!DOCTYPE html>/);
  assert.match(page, /<svg[\s\S]*<title>Running<\/title>[\s\S]*<\/svg>/);
  assert.match(page, /"initial":"Idle"/);
  // No reference that a browser could fetch.
  assert.doesNotMatch(page, /\b(src|href)\s*=|url\(|@import/i);
});

test('without dot the run fails naming the package graphviz', () => {
  // A PATH that holds everything but dot.
  const bin = h.scratchDir('fsmgen-no-dot-');
  const r = sim([], { env: { ...process.env, PATH: bin } });
  assert.equal(r.status, 1);
  assert.equal(r.stdout.length, 0);
  assert.match(r.stderr.toString(), /^fsmgen-sim: cannot run dot .*graphviz/);
});

test('a failing dot fails the run', () => {
  const bin = h.scratchDir('fsmgen-bad-dot-');
  fs.writeFileSync(path.join(bin, 'dot'), '#!/bin/sh\nexit 3\n', { mode: 0o755 });
  const r = sim([], { env: { ...process.env, PATH: bin } });
  assert.equal(r.status, 1);
  assert.equal(r.stdout.length, 0);
  assert.match(r.stderr.toString(), /^fsmgen-sim: dot failed/);
});
