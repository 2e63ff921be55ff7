// The TextMate grammar, run by vscode-textmate with vscode-oniguruma (the
// tokenizer and regular expressions of VS Code), marks every line of every
// example and of the tricky lines as fsmgen's scanner reads it.
'use strict';
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');
const oniguruma = require('vscode-oniguruma');
const textmate = require('vscode-textmate');
const { inputs, scannerEvents, highlighterEvents, asBytes } =
  require('./lines.js');

const GRAMMAR = path.join(process.env.FSMGEN_EDITORS, 'textmate',
                          'fsm.tmLanguage.json');

async function loadGrammar() {
  const wasm = fs.readFileSync(path.join(
    path.dirname(require.resolve('vscode-oniguruma')), 'onig.wasm'));
  await oniguruma.loadWASM(wasm.buffer);
  const registry = new textmate.Registry({
    onigLib: Promise.resolve({
      createOnigScanner: (patterns) => new oniguruma.OnigScanner(patterns),
      createOnigString: (text) => new oniguruma.OnigString(text),
    }),
    loadGrammar: async (scope) => scope === 'source.fsm'
      ? textmate.parseRawGrammar(fs.readFileSync(GRAMMAR, 'utf8'), GRAMMAR)
      : null,
  });
  return registry.loadGrammar('source.fsm');
}

// The kind of piece (see lines.js) that a token's scopes stand for.
function kindOf(scopes) {
  const inner = scopes[scopes.length - 1];
  if (scopes.some((s) => s === 'meta.version.fsm')) return 'version';
  const keyword = /^keyword\.other\.(fsmname|context|initial|header)\.fsm$/
    .exec(inner);
  if (keyword) return `keyword:${keyword[1].toUpperCase()}`;
  const punctuation = {
    'punctuation.section.parens.begin.fsm': '(',
    'punctuation.section.parens.end.fsm': ')',
    'punctuation.section.braces.begin.fsm': '{',
    'punctuation.section.braces.end.fsm': '}',
    'punctuation.separator.superstate.fsm': ':',
    'keyword.operator.entry.fsm': '<',
    'keyword.operator.exit.fsm': '>',
    'keyword.operator.stay.fsm': '*',
  }[inner];
  if (punctuation) return `punct:${punctuation}`;
  if (inner === 'variable.other.name.fsm') return 'name';
  if (/^comment\.(line\.double-slash|block)\.fsm$/.test(inner)) {
    return 'comment';
  }
  if (inner === 'invalid.illegal.stray.fsm') return 'stray';
  if (inner === 'source.fsm') return 'blank';
  return inner;
}

// The tokens of one line as pieces, the tokens of a version line as one.
function pieces(grammar, line, state) {
  const result = grammar.tokenizeLine(line, state);
  const marked = [];
  for (const token of result.tokens) {
    const kind = kindOf(token.scopes);
    const text = line.slice(token.startIndex, token.endIndex);
    const last = marked[marked.length - 1];
    if (kind === 'version' && last && last.kind === 'version') {
      last.text += text;
    } else if (text !== '') {
      marked.push({ kind, text });
    }
  }
  return { marked, state: result.ruleStack };
}

test('the TextMate grammar marks what fsmgen reads', async () => {
  const grammar = await loadGrammar();
  for (const { file, lines } of inputs()) {
    const expected = scannerEvents(file);
    let state = textmate.INITIAL;
    lines.forEach((line, index) => {
      const tokenized = pieces(grammar, line, state);
      state = tokenized.state;
      assert.deepStrictEqual(
        asBytes(highlighterEvents(tokenized.marked)), expected[index],
        `${file}:${index + 1}: ${JSON.stringify(line)}`);
    });
  }
});

// The problem matcher of the VS Code extension, its regular expression as
// VS Code reads it (a JavaScript one), on fsmgen-check's own output for a
// description with an error, its note and a warning, named by a path that
// holds a colon and a space: every finding, with its place and severity;
// the line of a file it cannot read matches nothing.
test('the problem matcher reads fsmgen-check output', () => {
  const { spawnSync } = require('node:child_process');
  const os = require('node:os');
  const manifest = JSON.parse(fs.readFileSync(path.join(
    process.env.FSMGEN_EDITORS, 'vscode', 'package.json')));
  const [matcher] = manifest.contributes.problemMatchers;
  assert.strictEqual(matcher.name, 'fsmgen-check');
  const { regexp, ...groups } = matcher.pattern;
  const pattern = new RegExp(regexp);
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'fsmgen-matcher-'));
  const file = 'a: b.fsm';
  fs.writeFileSync(path.join(folder, file),
    'FSMName Door Context Panel Initial A\n{\n' +
    '  A { return A Log  Tick A {}  Tick A {} }\n  Lost {}\n}\n');
  const run = spawnSync(process.env.FSMGEN_CHECK, [file, 'missing.fsm'],
                        { cwd: folder });
  assert.strictEqual(run.status, 2);
  const lines = (run.stdout.toString() + run.stderr.toString())
    .replace(/\n$/, '').split('\n');
  const found = lines.map((line) => {
    const m = pattern.exec(line);
    if (m === null) return null;
    return Object.fromEntries(Object.entries(groups).map(
      ([key, index]) => [key, m[index]]));
  });
  const at = (line, column, severity, message) =>
    ({ file, line, column, severity, message });
  assert.deepStrictEqual(found, [
    at('3', '7', 'error', "event 'return' is a C++ keyword"),
    at('3', '32', 'error', "second transition on 'Tick' in state 'A'"),
    at('3', '21', 'note', "first transition on 'Tick' is here"),
    at('4', '3', 'warning',
       "state 'Lost' is not the initial state and no transition enters it"),
    null,
  ]);
  assert.strictEqual(lines[4],
    'fsmgen-check: missing.fsm: No such file or directory');
});
