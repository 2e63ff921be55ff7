// fsmgen-lsp driven through the protocol's node connection, as an editor
// drives it: the diagnostics of every checker case and of generated
// descriptions against fsmgen-check's own, changes, formatting against
// fsmgen-fmt and by range, quick fixes from the checker's fix-its and for
// the warnings about states, semantic tokens by range and as deltas, the
// encodings, closing, one request of each
// language feature, and the exit statuses.
'use strict';
const assert = require('node:assert');
const { spawnSync, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');
const { start, checkFindings, checkerPosition, applyEdits, stopAll } = require('./client.js');

test.after(stopAll);

const DESCRIPTIONS = JSON.parse(execFileSync(
  process.env.PYTHON || 'python3', [path.join(__dirname, 'descriptions.py')],
  { maxBuffer: 1 << 28 }).toString());

const VALID = 'FSMName M\nContext C\nInitial A\n{\n  A\n  {\n    Go B {}\n  }\n  B\n  {\n    Back A {}\n  }\n}\n';

// The diagnostics the checker's findings should be, in the encoding.
function expectedDiagnostics(text, encoding) {
  return checkFindings(text).map((f) => ({
    severity: f.severity === 'error' ? 1 : 2,
    message: f.message,
    start: checkerPosition(text, f.line, f.column, encoding),
    notes: f.notes.map((n) => ({
      message: n.message,
      start: checkerPosition(text, n.line, n.column, encoding),
    })),
  }));
}

// Semantic tokens' data, each token as [line, character, length, type,
// modifiers].
function decodedTokens(data) {
  const tokens = [];
  let line = 0, character = 0;
  for (let i = 0; i < data.length; i += 5) {
    line += data[i];
    character = data[i] === 0 ? character + data[i + 1] : data[i + 1];
    tokens.push([line, character, ...data.slice(i + 2, i + 5)]);
  }
  return tokens;
}

function shown(diagnostics) {
  return diagnostics.map((d) => {
    assert.strictEqual(d.source, 'fsmgen-check');
    assert.ok(d.range.end.line === d.range.start.line &&
              d.range.end.character >= d.range.start.character, JSON.stringify(d));
    return {
      severity: d.severity,
      message: d.message,
      start: d.range.start,
      notes: (d.relatedInformation || []).map((r) => ({
        message: r.message, start: r.location.range.start,
      })),
    };
  });
}

test('diagnostics are the findings of fsmgen-check, in each encoding', async () => {
  for (const encoding of ['utf-16', 'utf-8', 'utf-32']) {
    const client = await start([encoding]);
    assert.strictEqual(client.encoding, encoding);
    let findings = 0;
    for (const { name, text } of DESCRIPTIONS) {
      const uri = `file:///cases/${encodeURIComponent(name)}`;
      const version = client.open(uri, text);
      const expected = expectedDiagnostics(text, encoding);
      findings += expected.length;
      assert.deepStrictEqual(shown(await client.diagnostics(uri, version)), expected, name);
    }
    assert.ok(findings > 0);
    assert.strictEqual(await client.stop(), 0);
  }
});

test('a non-ASCII comment before a name moves its character by the encoding', async () => {
  // 'é' is 2 bytes, 1 UTF-16 unit, 1 code point; '𝄞' 4 bytes, 2 units, 1.
  const text = 'FSMName M Context C Initial A\n/* é𝄞 */ { A { Tick A {} Tick A {} } }\n';
  const expected = { 'utf-8': 29, 'utf-16': 26, 'utf-32': 25 };
  for (const [encoding, character] of Object.entries(expected)) {
    const client = await start(['utf-7', encoding, 'utf-16']);
    const version = client.open('file:///e.fsm', text);
    const [diagnostic] = await client.diagnostics('file:///e.fsm', version);
    assert.deepStrictEqual(diagnostic.range, {
      start: { line: 1, character }, end: { line: 1, character: character + 4 },
    }, encoding);
    // A position in that encoding finds the event 'Tick' again.
    const highlights = await client.request('textDocument/documentHighlight', {
      textDocument: { uri: 'file:///e.fsm' }, position: { line: 1, character },
    });
    assert.ok(highlights.some((h) => JSON.stringify(h.range) ===
                                     JSON.stringify(diagnostic.range)), encoding);
    await client.stop();
  }
  const client = await start();
  assert.strictEqual(client.encoding, 'utf-16');
  await client.stop();
});

test('incremental changes are published with their version, closing clears', async () => {
  const client = await start();
  const uri = 'file:///pump.fsm';
  assert.deepStrictEqual(await client.diagnostics(uri, client.open(uri, VALID)), []);
  // "Go B" -> "Go C": C is no state.
  let version = client.change(uri, [{
    range: { start: { line: 6, character: 7 }, end: { line: 6, character: 8 } }, text: 'C',
  }]);
  // One error; B, which nothing enters now, has a warning of its own.
  let diagnostics = (await client.diagnostics(uri, version)).filter((d) => d.severity === 1);
  assert.strictEqual(diagnostics.length, 1);
  assert.match(diagnostics[0].message, /'C'/);
  // Two changes in one notification, applied in order: the name back,
  // then a line inserted before it.
  version = client.change(uri, [
    { range: { start: { line: 6, character: 7 }, end: { line: 6, character: 8 } }, text: 'B' },
    { range: { start: { line: 0, character: 0 }, end: { line: 0, character: 0 } }, text: '// pump\n' },
  ]);
  assert.deepStrictEqual(await client.diagnostics(uri, version), []);
  const edits = await client.request('textDocument/formatting', {
    textDocument: { uri }, options: { tabSize: 2, insertSpaces: true },
  });
  assert.deepStrictEqual(edits, []);
  client.close(uri);
  assert.deepStrictEqual(await client.diagnostics(uri, (p) => p.version === undefined), []);
  assert.strictEqual(await client.request('textDocument/formatting', {
    textDocument: { uri }, options: { tabSize: 2, insertSpaces: true },
  }), null);
  await client.stop();
});

test('formatting gives fsmgen-fmt\'s text as edits, or an error', async () => {
  const client = await start();
  for (const { name, text } of DESCRIPTIONS) {
    const uri = `file:///f/${encodeURIComponent(name)}`;
    client.open(uri, text);
    const fmt = spawnSync(process.env.FSMGEN_FMT, [], { input: text });
    const params = { textDocument: { uri }, options: { tabSize: 2, insertSpaces: true } };
    if (fmt.status === 0) {
      const edits = await client.request('textDocument/formatting', params);
      assert.strictEqual(applyEdits(text, edits), fmt.stdout.toString(), name);
      assert.strictEqual(edits.length === 0, fmt.stdout.toString() === text, name);
    } else {
      await assert.rejects(client.request('textDocument/formatting', params),
                           /does not parse/, name);
    }
    client.close(uri);
  }
  await client.stop();
});

test('code actions: the checker\'s fix-its as quick fixes that mend the text', async () => {
  const client = await start();
  const uri = 'file:///c.fsm';
  const text = 'FSMName M Context C Initial Idle\n{ Idle { Go Idel {} } }\n';
  const [diagnostic] = await client.diagnostics(uri, client.open(uri, text));
  const actions = await client.request('textDocument/codeAction', {
    textDocument: { uri }, range: diagnostic.range, context: { diagnostics: [diagnostic] },
  });
  assert.strictEqual(actions.length, 1);
  assert.strictEqual(actions[0].kind, 'quickfix');
  assert.strictEqual(actions[0].title, "Replace 'Idel' with 'Idle'");
  const mended = applyEdits(text, actions[0].edit.changes[uri]);
  assert.strictEqual(mended, text.replace('Go Idel', 'Go Idle'));
  assert.deepStrictEqual(checkFindings(mended), []);
  // Elsewhere in the text, no quick fix.
  assert.deepStrictEqual(await client.request('textDocument/codeAction', {
    textDocument: { uri },
    range: { start: { line: 0, character: 0 }, end: { line: 0, character: 3 } },
    context: { diagnostics: [] },
  }), []);
  await client.stop();
});

test('range formatting: the edits of the state definitions the range meets', async () => {
  const client = await start();
  const uri = 'file:///r.fsm';
  const text = 'FSMName M\nContext C\nInitial A\n{\nA { Go B {} }\nB { Back A {} }\n}\n';
  await client.diagnostics(uri, client.open(uri, text));
  const format = (start, end) => client.request('textDocument/rangeFormatting', {
    textDocument: { uri }, range: { start, end }, options: { tabSize: 2, insertSpaces: true },
  });
  // Inside A's definition: A laid out, B as it stands.
  const laidOutA = 'FSMName M\nContext C\nInitial A\n{\n  A\n  {\n    Go B {}\n  }\nB { Back A {} }\n}\n';
  assert.strictEqual(applyEdits(text, await format({ line: 4, character: 5 }, { line: 4, character: 6 })),
                     laidOutA);
  // Over both definitions: fsmgen-fmt's whole text.
  const whole = spawnSync(process.env.FSMGEN_FMT, [], { input: text }).stdout.toString();
  assert.strictEqual(applyEdits(text, await format({ line: 4, character: 0 }, { line: 5, character: 3 })),
                     whole);
  // The header, formatted already: no edit.
  assert.deepStrictEqual(await format({ line: 0, character: 0 }, { line: 1, character: 3 }), []);
  client.change(uri, [{ range: { start: { line: 4, character: 0 }, end: { line: 4, character: 1 } }, text: '{' }]);
  // Refused with the checker's first error about how the text reads.
  await assert.rejects(format({ line: 5, character: 0 }, { line: 5, character: 1 }),
                       /does not parse: 5:1: expected a state or '}', found '{'/);
  await client.stop();
});

test('semantic tokens of a range, and as the edits of the last ones', async () => {
  const client = await start(undefined, {
    capabilities: { workspace: { semanticTokens: { refreshSupport: true } } },
  });
  // Told to ask again once the newer text's reading is there.
  const refreshed = new Promise((resolve) => client.connection.onRequest(
    'workspace/semanticTokens/refresh', () => { resolve(); return null; }));
  const uri = 'file:///t.fsm';
  await client.diagnostics(uri, client.open(uri, VALID));
  const doc = { textDocument: { uri } };
  const provider = client.init.capabilities.semanticTokensProvider;
  assert.deepStrictEqual([provider.range, provider.full], [true, { delta: true }]);
  const full = await client.request('textDocument/semanticTokens/full', doc);
  assert.strictEqual(typeof full.resultId, 'string');
  // Lines 4 to 7, A's definition: the full set's tokens on them.
  const range = await client.request('textDocument/semanticTokens/range', {
    ...doc, range: { start: { line: 4, character: 0 }, end: { line: 7, character: 3 } },
  });
  const onLines = decodedTokens(full.data).filter(([line]) => line >= 4 && line <= 7);
  assert.ok(onLines.length >= 3);
  assert.deepStrictEqual(decodedTokens(range.data), onLines);
  // "Back A" -> "Back Alpha" and a state Alpha: the delta applied to the
  // last tokens gives the new ones.
  const version = client.change(uri, [
    { range: { start: { line: 10, character: 9 }, end: { line: 10, character: 10 } }, text: 'Alpha' },
    { range: { start: { line: 12, character: 0 }, end: { line: 12, character: 0 } }, text: '  Alpha {}\n' },
  ]);
  await client.diagnostics(uri, version);
  await refreshed;
  const delta = await client.request('textDocument/semanticTokens/full/delta', {
    ...doc, previousResultId: full.resultId,
  });
  assert.notStrictEqual(delta.resultId, full.resultId);
  assert.strictEqual(delta.edits.length, 1);
  const patched = full.data.slice();
  for (const edit of delta.edits) patched.splice(edit.start, edit.deleteCount, ...edit.data);
  assert.ok(delta.edits[0].start > 0 && delta.edits[0].data.length < patched.length);
  const again = await client.request('textDocument/semanticTokens/full', doc);
  assert.deepStrictEqual(patched, again.data);
  // An unknown previous result: the whole tokens.
  const unknown = await client.request('textDocument/semanticTokens/full/delta', {
    ...doc, previousResultId: 'none',
  });
  assert.deepStrictEqual(unknown.data, again.data);
  await client.stop();
});

test('code actions: the plain fixes of the warnings about states', async () => {
  const client = await start();
  const uri = 'file:///w.fsm';
  // B and C enter only each other; D no transition enters, and there is
  // no Initial item in the second text.
  const text = 'FSMName M\nContext C\nInitial A\n{\n  A { Go A {} }\n  B { Go C {} }\n  C { Go B {} }\n}\n';
  const diagnostics = await client.diagnostics(uri, client.open(uri, text));
  const actionsAt = async (diagnostic) => client.request('textDocument/codeAction', {
    textDocument: { uri }, range: diagnostic.range, context: { diagnostics: [diagnostic] },
  });
  const set = diagnostics.find((d) => /never reached/.test(d.message));
  const [deletion] = await actionsAt(set);
  assert.strictEqual(deletion.title, "Delete states 'B' and 'C'");
  const mended = applyEdits(text, deletion.edit.changes[uri]);
  assert.strictEqual(mended, 'FSMName M\nContext C\nInitial A\n{\n  A { Go A {} }\n}\n');
  assert.deepStrictEqual(checkFindings(mended), []);
  const noInitial = 'FSMName M\nContext C\n{\n  D { Go D {} }\n}\n';
  const version = client.change(uri, [{ text: noInitial }]);
  const unentered = (await client.diagnostics(uri, version)).find((d) => /no transition enters/.test(d.message));
  const actions = await actionsAt(unentered);
  assert.deepStrictEqual(actions.map((a) => a.title), ["Delete state 'D'", "Make 'D' the initial state"]);
  const initial = applyEdits(noInitial, actions[1].edit.changes[uri]);
  assert.strictEqual(initial, 'FSMName M\nContext C\nInitial D\n{\n  D { Go D {} }\n}\n');
  assert.deepStrictEqual(checkFindings(initial), []);
  await client.stop();
});

test('each language feature answers through the server', async () => {
  const client = await start();
  const uri = 'file:///l.fsm';
  await client.diagnostics(uri, client.open(uri, VALID));
  const doc = { textDocument: { uri } };
  const at = { ...doc, position: { line: 6, character: 7 } };  // the B of "Go B"
  const use = { start: { line: 6, character: 7 }, end: { line: 6, character: 8 } };
  const head = { start: { line: 8, character: 2 }, end: { line: 8, character: 3 } };
  const request = (method, params) => client.request(`textDocument/${method}`, params);
  const names = (await request('documentSymbol', doc)).map((s) => s.name);
  assert.ok(names.includes('M') && names.includes('A') && names.includes('B'), names);
  for (const method of ['definition', 'declaration'])
    assert.deepStrictEqual(await request(method, at), [{ uri, range: head }], method);
  assert.deepStrictEqual(
    await request('references', { ...at, context: { includeDeclaration: true } }),
    [{ uri, range: use }, { uri, range: head }]);
  assert.deepStrictEqual(await request('documentHighlight', at),
                         [{ range: use, kind: 2 }, { range: head, kind: 3 }]);
  const labels = (await request('completion', at)).map((item) => item.label);
  assert.ok(labels.includes('A') && labels.includes('B'), labels);
  assert.deepStrictEqual((await request('foldingRange', doc)).map((r) => [r.startLine, r.endLine]),
                         [[3, 12], [5, 7], [9, 11]]);
  const hover = await request('hover', at);
  assert.strictEqual(hover.contents.kind, 'markdown');
  assert.deepStrictEqual(hover.range, use);
  assert.deepStrictEqual(await request('prepareRename', at), { range: use, placeholder: 'B' });
  assert.deepStrictEqual(await request('rename', { ...at, newName: 'Bee' }), {
    changes: { [uri]: [{ range: use, newText: 'Bee' }, { range: head, newText: 'Bee' }] },
  });
  await assert.rejects(request('rename', { ...at, newName: 'A' }), (e) => e.code === -32803);
  // A and B: one transition leads to each.
  const lensHeads = { A: { start: { line: 4, character: 2 }, end: { line: 4, character: 3 } }, B: head };
  assert.deepStrictEqual(await request('codeLens', doc), ['A', 'B'].map((name) => ({
    range: lensHeads[name], command: { title: '1 transition leads here', command: '' },
  })));
  // VALID has no entry nor exit action and no superstate: no hint; the
  // hints of a superstate's states in the next document.
  assert.deepStrictEqual(await request('inlayHint', {
    ...doc, range: { start: { line: 0, character: 0 }, end: { line: 13, character: 0 } },
  }), []);
  // What leads to B: A's Go; where B leads: A, by Back.
  const lineRange = (line, from, to) => ({ start: { line, character: from }, end: { line, character: to } });
  const [itemB] = await request('prepareCallHierarchy', at);
  assert.deepStrictEqual([itemB.name, itemB.selectionRange], ['B', head]);
  assert.deepStrictEqual(await request('prepareCallHierarchy', { ...doc, position: { line: 6, character: 4 } }), null);
  const incoming = await client.request('callHierarchy/incomingCalls', { item: itemB });
  assert.deepStrictEqual(incoming.map((c) => [c.from.name, c.fromRanges]), [['A', [lineRange(6, 4, 11)]]]);
  const outgoing = await client.request('callHierarchy/outgoingCalls', { item: itemB });
  assert.deepStrictEqual(outgoing.map((c) => [c.to.name, c.fromRanges]), [['A', [lineRange(10, 4, 13)]]]);
  // The B of "Go B": the name, its transition, A's definition, the list,
  // the text.
  const [selection] = await request('selectionRange', { ...doc, positions: [at.position] });
  const chain = [];
  for (let r = selection; r; r = r.parent) chain.push(r.range);
  assert.deepStrictEqual(chain, [use, lineRange(6, 4, 11),
    { start: { line: 4, character: 2 }, end: { line: 7, character: 3 } },
    { start: { line: 3, character: 0 }, end: { line: 12, character: 1 } },
    { start: { line: 0, character: 0 }, end: { line: 13, character: 0 } }]);
  const legend = client.init.capabilities.semanticTokensProvider.legend;
  const { data } = await request('semanticTokens/full', doc);
  assert.ok(data.length > 0 && data.length % 5 === 0);
  // Decoded, the tokens stand in order on the lines of the text.
  const lines = VALID.split('\n');
  for (const [line, character, length, type] of decodedTokens(data)) {
    assert.ok(character + length <= lines[line].length);
    assert.ok(type < legend.tokenTypes.length);
  }
  await client.stop();
});

test('workspace symbols: the open documents and the descriptions under the folder, bounded', async () => {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'fsmgen-ws-'));
  const machine = (states) => `FSMName M\nContext C\nInitial ${states[0]}\n{\n${
    states.map((s) => `  ${s} { Go ${states[0]} {} }\n`).join('')}}\n`;
  const folder = path.join(root, 'ws'), outside = path.join(root, 'outside');
  fs.mkdirSync(path.join(folder, 'sub'), { recursive: true });
  fs.mkdirSync(outside);
  fs.writeFileSync(path.join(folder, 'a.fsm'), machine(['Alpha', 'Beta']));
  fs.writeFileSync(path.join(folder, 'sub', 'b c.fsm'), machine(['Gamma']));
  fs.writeFileSync(path.join(folder, 'notes.txt'), machine(['Text']));
  fs.writeFileSync(path.join(folder, 'open.fsm'), machine(['Stale']));
  // Over the size limit, by a long comment.
  fs.writeFileSync(path.join(folder, 'big.fsm'), `// ${'x'.repeat(1 << 20)}\n${machine(['Big'])}`);
  // Links out of the folder, to a file and to a folder, are not followed.
  fs.writeFileSync(path.join(outside, 'o.fsm'), machine(['Outside']));
  fs.symlinkSync(path.join(outside, 'o.fsm'), path.join(folder, 'link.fsm'));
  fs.symlinkSync(outside, path.join(folder, 'linked'));
  const folderUri = `file://${folder}`;
  const client = await start(undefined, { workspaceFolders: [{ uri: folderUri, name: 'ws' }] });
  assert.strictEqual(client.init.capabilities.workspaceSymbolProvider, true);
  const openUri = `${folderUri}/open.fsm`;
  await client.diagnostics(openUri, client.open(openUri, machine(['Fresh'])));
  const symbols = await client.request('workspace/symbol', { query: '' });
  assert.deepStrictEqual(symbols.map((s) => `${s.name} ${s.location.uri}`), [
    `Fresh ${openUri}`,
    `Alpha ${folderUri}/a.fsm`, `Beta ${folderUri}/a.fsm`,
    `Gamma ${folderUri}/sub/b%20c.fsm`,
  ]);
  assert.deepStrictEqual(symbols[3], {
    name: 'Gamma', kind: 5, containerName: 'M',
    location: { uri: `${folderUri}/sub/b%20c.fsm`,
                range: { start: { line: 4, character: 2 }, end: { line: 4, character: 23 } } },
  });
  assert.deepStrictEqual((await client.request('workspace/symbol', { query: 'gam' })).map((s) => s.name), ['Gamma']);
  await client.stop();
  // The folder as rootUri.
  const rooted = await start(undefined, { rootUri: folderUri });
  assert.deepStrictEqual((await rooted.request('workspace/symbol', { query: 'alp' })).map((s) => s.name), ['Alpha']);
  await rooted.stop();
  fs.rmSync(root, { recursive: true });
});

test('inlay hints tell the other steps and the inherited transitions, in the range', async () => {
  const client = await start();
  const uri = 'file:///h.fsm';
  const text = 'FSMName M\nContext C\nInitial A\n{\n  (S) > leaveS { Quit A {} }\n' +
               '  A : S < enterA { Go B {} }\n  B : S { Back A {} }\n}\n';
  await client.diagnostics(uri, client.open(uri, text));
  const hint = (line, character, label) => ({ position: { line, character }, label, paddingLeft: true });
  const range = (from, to) => ({ textDocument: { uri }, range: { start: { line: from, character: 0 }, end: { line: to, character: 0 } } });
  assert.deepStrictEqual(await client.request('textDocument/inlayHint', range(0, 8)), [
    hint(4, 26, 'entry enterA, exit leaveS'),
    hint(5, 3, 'inherits Quit from S'),
    hint(6, 3, 'inherits Quit from S'),
    hint(6, 19, 'entry enterA'),
  ]);
  assert.deepStrictEqual(await client.request('textDocument/inlayHint', range(6, 7)), [
    hint(6, 3, 'inherits Quit from S'), hint(6, 19, 'entry enterA'),
  ]);
  await client.stop();
});

test('definition of an action or an event goes to the header that declares it', async () => {
  // A folder whose name needs percent-encoding, with the context's header
  // and the header fsmgen writes for the machine beside the description.
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'fsmgen lsp-'));
  const text = 'FSMName Door\nContext DoorControl\nHeader Missing.h\nHeader DoorControl.h\n' +
    'Initial Shut\n{\n  Shut { Open Ajar Unlatch }\n  Ajar { Close Shut {} }\n}\n';
  // The name inside a longer one, and alone but not declared, come first.
  fs.writeFileSync(path.join(folder, 'DoorControl.h'),
                   'class DoorControl {  // not UnlatchAll, nor Unlatch here\n' +
                   ' public:\n  void Unlatch ();\n};\n');
  const generated = spawnSync(process.env.FSMGEN, [], { cwd: folder, input: text });
  assert.strictEqual(generated.status, 0, generated.stderr.toString());
  const header = fs.readFileSync(path.join(folder, 'door.h'), 'utf8').split('\n');
  const eventLine = header.findIndex((l) => /void Open\(\) \{/.test(l));
  assert.ok(eventLine > 0);
  const fileUri = (name) => `file://${path.join(folder, name).split('/').map(encodeURIComponent).join('/')}`;
  const client = await start();
  const uri = fileUri('door.fsm');
  await client.diagnostics(uri, client.open(uri, text));
  const definition = (line, character) => client.request('textDocument/definition',
    { textDocument: { uri }, position: { line, character } });
  assert.deepStrictEqual(await definition(6, 22), [{ uri: fileUri('DoorControl.h'),
    range: { start: { line: 2, character: 7 }, end: { line: 2, character: 14 } } }]);
  const column = header[eventLine].indexOf('Open');
  assert.deepStrictEqual(await definition(6, 10), [{ uri: fileUri('door.h'),
    range: { start: { line: eventLine, character: column },
             end: { line: eventLine, character: column + 4 } } }]);
  // Without the generated header an event has no definition.
  fs.unlinkSync(path.join(folder, 'door.h'));
  assert.deepStrictEqual(await definition(6, 10), []);
  // Nor has an action that its header no longer declares.
  fs.writeFileSync(path.join(folder, 'DoorControl.h'), 'class DoorControl {};\n');
  assert.deepStrictEqual(await definition(6, 22), []);
  // A document link on a Header item whose file stands beside the
  // description; none on Missing.h.
  assert.deepStrictEqual(await client.request('textDocument/documentLink', { textDocument: { uri } }), [{
    range: { start: { line: 3, character: 7 }, end: { line: 3, character: 20 } },
    target: fileUri('DoorControl.h'),
  }]);
  await client.stop();
  fs.rmSync(folder, { recursive: true });
});
