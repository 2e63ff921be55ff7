// A load on the real fsmgen-lsp: 10,000 incremental edits to one document
// with requests among them, and 200 documents opened and closed. Every
// request is answered, every document's diagnostics come, and the
// server's resident memory after the load stays that of a warm-up round.
'use strict';
const assert = require('node:assert');
const test = require('node:test');
const { start, stopAll } = require('./client.js');

test.after(stopAll);

const TEXT = 'FSMName M\nContext C\nInitial A\n{\n  A\n  {\n    Go B {}\n  }\n  B\n  {\n    Back A {}\n  }\n}\n';

// edits incremental changes to uri, each inserting or removing a comment
// line, with a request every 50: resolves when all are answered and the
// last version's diagnostics came.
async function edit(client, uri, edits) {
  const answers = [];
  let version;
  for (let i = 0; i < edits; ++i) {
    const change = i % 2 === 0
      ? { range: { start: { line: 4, character: 0 }, end: { line: 4, character: 0 } },
          text: `  // edit ${i} é\n` }
      : { range: { start: { line: 4, character: 0 }, end: { line: 5, character: 0 } },
          text: '' };
    version = client.change(uri, [change]);
    if (i % 50 === 49) {
      answers.push(client.request('textDocument/hover',
                                  { textDocument: { uri }, position: { line: 6, character: 7 } }));
    }
  }
  const diagnostics = await client.diagnostics(uri, version);
  assert.deepStrictEqual(diagnostics, []);
  const results = await Promise.all(answers);
  assert.strictEqual(results.length, Math.floor(edits / 50));
}

async function openAndClose(client, count) {
  for (let i = 0; i < count; ++i) {
    const uri = `file:///many/${i}.fsm`;
    const version = client.open(uri, TEXT.replace('Go B', `Go${i} X`));
    // A request on the document publishes its diagnostics first.
    const symbols = await client.request('textDocument/documentSymbol', { textDocument: { uri } });
    assert.ok(Array.isArray(symbols));
    // The undeclared target X (and a warning: nothing enters B).
    const diagnostics = await client.diagnostics(uri, version);
    assert.strictEqual(diagnostics.filter((d) => d.severity === 1).length, 1, uri);
    client.close(uri);
    await client.diagnostics(uri, (p) => p.version === undefined);
  }
}

test('10,000 edits and 200 documents: all answered, memory flat', async () => {
  const client = await start();
  const uri = 'file:///load.fsm';
  await client.diagnostics(uri, client.open(uri, TEXT));
  await edit(client, uri, 2000);
  await openAndClose(client, 200);
  const warm = client.rss();
  await edit(client, uri, 10000);
  await openAndClose(client, 200);
  const loaded = client.rss();
  console.log(`VmRSS after the warm-up ${warm} kB, after the load ${loaded} kB`);
  if (!process.env.FSMGEN_SANITIZED)
    assert.ok(loaded <= warm * 1.1 + 4096, `${warm} kB -> ${loaded} kB`);
  assert.strictEqual(await client.stop(), 0);
});
