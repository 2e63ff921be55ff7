// fsmgen-sim's command line: --help, refused arguments, and a machine
// without a working Graphviz, where the page must still be written and the
// failure said in one line, naming the package when dot is missing.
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

// Every way dot can let the page down, each with its one line: the run
// still writes a page, which draws each state's neighbourhood itself, and
// none of dot's own messages.
const INSTEAD = "; the page shows each state's neighbourhood instead\n";
const MISSING = '); the diagram is laid out by Graphviz: install the package ' +
  'graphviz' + INSTEAD;
const DOT_FAILURES = [
  ['missing from the PATH', null,
    'fsmgen-sim: cannot run dot (No such file or directory' + MISSING],
  ['not executable', '', 'fsmgen-sim: cannot run dot (Permission denied' +
    MISSING],
  ['failing', 'echo "dot: syntax error" >&2; exit 3\n',
    'fsmgen-sim: dot failed to lay out the diagram: exit status 3' + INSTEAD],
  ['killed by a signal', 'kill -9 $$\n',
    'fsmgen-sim: dot failed to lay out the diagram: killed by signal 9' +
    INSTEAD],
  ['writing garbage', 'echo "not a picture"\n',
    'fsmgen-sim: dot wrote no SVG' + INSTEAD],
  ['writing half an SVG', 'echo "<svg><g>"\n',
    'fsmgen-sim: dot wrote no SVG' + INSTEAD],
  ['writing the end of an SVG before its start', 'echo "</svg><svg>"\n',
    'fsmgen-sim: dot wrote no SVG' + INSTEAD],
  ['exiting 127 as a shell does for a missing program', 'exit 127\n',
    'fsmgen-sim: cannot run dot (exit status 127' + MISSING],
  // Its output started and never finished, by a child that holds the pipe
  // after dot has gone: stopped at the time limit, with the whole group.
  ['running past the time limit', 'echo "<svg>"; /bin/sleep 60 & exit 0\n',
    'fsmgen-sim: dot took longer than 5 s to lay out the diagram' + INSTEAD],
];

for (const [what, script, message] of DOT_FAILURES) {
  test(`dot ${what}: the page draws neighbourhoods, said in one line`, () => {
    const bin = fakeDotPath(script);
    if (what === 'not executable') fs.chmodSync(path.join(bin, 'dot'), 0o644);
    const r = sim([], { env: { ...process.env, PATH: bin } });
    assert.equal(r.stderr.toString(), message);
    assert.equal(r.status, 0);
    const page = r.stdout.toString();
    assert.match(page, /^<!DOCTYPE html>/);
    assert.doesNotMatch(page, /<svg/);
    assert.match(page, /<p id="layout-note">The whole diagram could not be laid out: /);
    assert.match(page, /"initial":"Idle"/);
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
