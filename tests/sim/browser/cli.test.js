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
  assert.match(r.stdout.toString(), /^usage: fsmgen-sim \[--trace=FILE\] \[file\] > /);
  assert.equal(r.stderr.length, 0);
});

test('a refused command line says why and where help is, status 2', () => {
  for (const args of [['--bogus'], ['--help', '--bogus'], ['a', 'b']]) {
    const r = sim(args);
    assert.equal(r.status, 2, args.join(' '));
    assert.equal(r.stdout.length, 0, args.join(' '));
    assert.match(r.stderr.toString(),
      /^fsmgen-sim: .*\nTry 'fsmgen-sim --help'\.\n$/, args.join(' '));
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

// A PATH of one scratch folder holding a fake dot of the given script, or
// none; the script has only the shell's builtins. Its standard input is a
// file, so it need not read it.
function fakeDotPath(script) {
  const bin = h.scratchDir('fsmgen-fake-dot-');
  if (script !== null) {
    fs.writeFileSync(path.join(bin, 'dot'), '#!/bin/sh\n' + script,
      { mode: 0o755 });
  }
  return bin;
}

// Every way dot can let the page down, each with its exact message: the
// run fails with status 1 and writes nothing.
const DOT_FAILURES = [
  ['missing from the PATH', null,
    'fsmgen-sim: cannot run dot (No such file or directory); the diagram ' +
    'is laid out by Graphviz: install the package graphviz\n'],
  ['not executable', '', 'fsmgen-sim: cannot run dot (Permission denied); ' +
    'the diagram is laid out by Graphviz: install the package graphviz\n'],
  ['failing', 'echo "dot: syntax error" >&2; exit 3\n',
    'dot: syntax error\nfsmgen-sim: dot failed to lay out the diagram: ' +
    'exit status 3\n'],
  ['killed by a signal', 'kill -9 $$\n',
    'fsmgen-sim: dot failed to lay out the diagram: killed by signal 9\n'],
  ['writing garbage', 'echo "not a picture"\n',
    'fsmgen-sim: dot wrote no SVG\n'],
  ['writing half an SVG', 'echo "<svg><g>"\n',
    'fsmgen-sim: dot wrote no SVG\n'],
  ['writing the end of an SVG before its start', 'echo "</svg><svg>"\n',
    'fsmgen-sim: dot wrote no SVG\n'],
  ['exiting 127 as a shell does for a missing program', 'exit 127\n',
    'fsmgen-sim: cannot run dot (exit status 127); the diagram is laid ' +
    'out by Graphviz: install the package graphviz\n'],
];

for (const [what, script, message] of DOT_FAILURES) {
  test(`dot ${what}: the run fails with its message`, () => {
    const bin = fakeDotPath(script);
    if (what === 'not executable') fs.chmodSync(path.join(bin, 'dot'), 0o644);
    const r = sim([], { env: { ...process.env, PATH: bin } });
    assert.equal(r.status, 1);
    assert.equal(r.stdout.length, 0);
    assert.equal(r.stderr.toString(), message);
  });
}

test('a fake dot that writes one whole SVG gives a page with it', () => {
  const bin = fakeDotPath('echo "<?xml?>"; ' +
    'echo "<svg viewBox=\\"0 0 10 10\\"><g/></svg>"; echo trailing\n');
  const r = sim([], { env: { ...process.env, PATH: bin } });
  assert.equal(r.status, 0, r.stderr.toString());
  const page = r.stdout.toString();
  assert.ok(page.includes('<svg viewBox="0 0 10 10"><g/></svg>\n'));
  assert.ok(!page.includes('<?xml') && !page.includes('trailing'));
});
