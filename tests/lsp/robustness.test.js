// What no well-behaved client sends, each on the real fsmgen-lsp: every
// fault gets its JSON-RPC error or an empty result, the request after it
// is still answered, and the server ends with the protocol's status.
'use strict';
const assert = require('node:assert');
const test = require('node:test');
const { spawnSync } = require('node:child_process');
const { checkFindings, frame, runRaw, start, stopAll, unframe } = require('./client.js');

test.after(stopAll);

const URI = 'file:///r.fsm';
const TEXT = 'FSMName M Context C Initial A\n{ A { Go A {} } }\n';

const request = (id, method, params = {}) => frame({ jsonrpc: '2.0', id, method, params });
const notify = (method, params = {}) => frame({ jsonrpc: '2.0', method, params });
const initialize = Buffer.concat([
  request(1, 'initialize', { capabilities: {} }), notify('initialized'),
  notify('textDocument/didOpen',
         { textDocument: { uri: URI, languageId: 'fsm', version: 1, text: TEXT } })]);
const probe = request('probe', 'textDocument/documentSymbol', { textDocument: { uri: URI } });
const stop = Buffer.concat([request('stop', 'shutdown'), notify('exit')]);

// A description of about 10 MB that fsmgen accepts.
function large() {
  const states = ['FSMName Big Context C Initial S0\n{'];
  for (let i = 0; states.length < 200000; ++i)
    states.push(`  S${i} { Next${i % 50} S${(i + 1) % 200000} {} Stay * {} }`);
  return states.join('\n') + '\n}\n';
}

// Each row: the bytes sent after initialize, and what the answer with id
// (null for one that has none) must be: an error code, or a result test.
const ROWS = [
  ['a header without a colon', Buffer.from('Content-Length 5\r\n\r\n'), null, -32700],
  ['a length that is no number', Buffer.from('Content-Length: 1e3\r\n\r\n'), null, -32700],
  ['no Content-Length', Buffer.from('Content-Type: a\r\n\r\n'), null, -32700],
  ['two Content-Lengths', Buffer.from('Content-Length: 2\r\nContent-Length: 3\r\n\r\n'), null, -32700],
  ['binary junk before a message', Buffer.from([0, 255, 1, 13, 10, 200, 58, 13, 10]), null, -32700],
  ['a body that is not JSON', frame(Buffer.from('{"jsonrpc": "2.0", "id": 4,')), null, -32700],
  ['binary junk as a body', frame(Buffer.from([0xff, 0xfe, 0, 1, 2, 0x80])), null, -32700],
  ['a JSON array', frame([1, 2]), null, -32600],
  ['no jsonrpc member', frame({ id: 4, method: 'shutdown' }), 4, -32600],
  ['an unknown method', request(4, 'textDocument/teleport'), 4, -32601],
  ['a notification as a request', request(4, 'initialized'), 4, -32601],
  ['initialize again', request(4, 'initialize', { capabilities: {} }), 4, -32600],
  ['params of the wrong type', request(4, 'textDocument/hover', 5), 4, -32602],
  ['a uri that is no string', request(4, 'textDocument/hover',
    { textDocument: { uri: 7 }, position: { line: 0, character: 0 } }), 4, -32602],
  ['a position of strings', request(4, 'textDocument/definition',
    { textDocument: { uri: URI }, position: { line: '0', character: 0 } }), 4, -32602],
  ['a change of no text', Buffer.concat([notify('textDocument/didChange',
    { textDocument: { uri: URI, version: 2 }, contentChanges: [{ range: 1 }] }),
  request(4, 'textDocument/formatting', { textDocument: { uri: URI }, options: {} })]),
  4, (result) => Array.isArray(result) && result.length > 0],
  ['a position far past the end', request(4, 'textDocument/hover',
    { textDocument: { uri: URI }, position: { line: 1e9, character: 1e12 } }), 4,
  (result) => result === null || typeof result === 'object'],
  ['a negative position', request(4, 'textDocument/references',
    { textDocument: { uri: URI }, position: { line: -3, character: -1 }, context: {} }), 4,
  (result) => Array.isArray(result)],
  ['a document that is not open', request(4, 'textDocument/formatting',
    { textDocument: { uri: 'file:///closed.fsm' }, options: {} }), 4, (result) => result === null],
  ['a closed document', Buffer.concat([
    notify('textDocument/didClose', { textDocument: { uri: URI } }),
    request(4, 'textDocument/codeAction', { textDocument: { uri: URI },
      range: { start: { line: 0, character: 0 }, end: { line: 0, character: 0 } }, context: { diagnostics: [] } }),
    notify('textDocument/didOpen', { textDocument: { uri: URI, languageId: 'fsm', version: 3, text: TEXT } })]),
  4, (result) => result === null],
  ['a 10 MB document', Buffer.concat([
    notify('textDocument/didOpen', { textDocument: { uri: 'file:///big.fsm', languageId: 'fsm', version: 1, text: large() } }),
    request(4, 'textDocument/foldingRange', { textDocument: { uri: 'file:///big.fsm' } })]),
  4, (result) => Array.isArray(result)],
  ['a response to nothing', frame({ jsonrpc: '2.0', id: 99, result: null }), 4, undefined],
];

test('each fault is answered and the next request too', () => {
  for (const [name, bytes, id, expected] of ROWS) {
    const run = runRaw(Buffer.concat([initialize, bytes, probe, stop]));
    assert.strictEqual(run.status, 0, name);
    const answers = run.messages.filter((m) => !('method' in m));
    assert.ok(answers.some((m) => m.id === 'probe' && Array.isArray(m.result)), name);
    const answer = answers.find((m) => m.id === id);
    if (expected === undefined) {
      assert.strictEqual(answers.filter((m) => m.id === 99).length, 0, name);
    } else if (typeof expected === 'number') {
      assert.strictEqual(answer && answer.error && answer.error.code, expected, name);
    } else {
      assert.ok(answer && !answer.error && expected(answer.result),
                `${name}: ${JSON.stringify(answer)}`);
    }
  }
});

test('requests before initialize, and the exit statuses', () => {
  let run = runRaw(Buffer.concat([request(3, 'textDocument/hover', {}), initialize, probe, stop]));
  assert.strictEqual(run.messages[0].id, 3);
  assert.strictEqual(run.messages[0].error.code, -32002);
  assert.ok(run.messages.some((m) => m.id === 'probe' && Array.isArray(m.result)));
  assert.strictEqual(run.status, 0);
  // exit without shutdown, and input that ends with neither.
  assert.strictEqual(runRaw(Buffer.concat([initialize, notify('exit')])).status, 1);
  assert.strictEqual(runRaw(initialize).status, 1);
  assert.strictEqual(runRaw(Buffer.alloc(0)).status, 1);
  // After shutdown a request is refused; the exit is still taken.
  run = runRaw(Buffer.concat([initialize, request('stop', 'shutdown'), probe, notify('exit')]));
  assert.strictEqual(run.messages.find((m) => m.id === 'probe').error.code, -32600);
  assert.strictEqual(run.status, 0);
});

test('a body too large is refused without reading it into memory', () => {
  const run = runRaw(Buffer.concat([initialize,
    Buffer.from('Content-Length: 99999999999999999999999999\r\n\r\n{}')]));
  assert.ok(run.messages.some((m) => m.error && m.error.code === -32600 &&
                                     /too large/.test(m.error.message)));
  assert.strictEqual(run.status, 1);
});

test('a byte that is no UTF-8 in a text keeps the document', async () => {
  // Latin-1 in a comment and a stray byte beside a name: fsmgen-check reads
  // the file's bytes; the server reads the same bytes from the message.
  const bytes = Buffer.concat([Buffer.from('FSMName M Context C Initial A // caf'),
    Buffer.from([0xe9]), Buffer.from('\n{ A { Go A {} } B'), Buffer.from([0xff]),
    Buffer.from(' {} }\n')]);
  const uri = 'file:///l.fsm';
  const body = JSON.stringify({ jsonrpc: '2.0', method: 'textDocument/didOpen',
    params: { textDocument: { uri, languageId: 'fsm', version: 1, text: '@' } } });
  const [before, after] = body.split('"@"');
  const inString = Buffer.from(bytes.toString('latin1').replace(/\n/g, '\\n'), 'latin1');
  const client = await start();
  client.child.stdin.write(frame(Buffer.concat([Buffer.from(`${before}"`), inString,
                                                Buffer.from(`"${after}`)])));
  const diagnostics = await client.diagnostics(uri);
  const symbols = await client.request('textDocument/documentSymbol', { textDocument: { uri } });
  assert.ok(Array.isArray(symbols) && symbols.length > 0, JSON.stringify(symbols));
  const expected = checkFindings(bytes);
  assert.ok(expected.length >= 2, JSON.stringify(expected));
  assert.deepStrictEqual(diagnostics.map((d) => [d.range.start.line, d.range.start.character]),
                         expected.map((f) => [f.line - 1, f.column - 1]));
  assert.strictEqual(await client.stop(), 0);
});

test('input that ends inside a message says so on standard error', () => {
  const rows = [
    [Buffer.from('Content-Length: 104857600\r\n\r\n0123456789'),
     'fsmgen-lsp: the input ended inside a message: 104857600 bytes expected, 10 received\n'],
    [Buffer.from('Content-Length: 99999999999\r\n\r\n{}'),
     'fsmgen-lsp: the input ended inside a message: more than 268435456 bytes expected, 2 received\n'],
    [Buffer.from('Content-Len'),
     "fsmgen-lsp: the input ended inside a message's header, after 11 bytes of it\n"],
    [Buffer.alloc(0), ''],
  ];
  for (const [bytes, said] of rows) {
    const run = runRaw(Buffer.concat([initialize, bytes]));
    assert.strictEqual(run.stderr, said, bytes.toString());
    assert.strictEqual(run.status, 1);
  }
});

// The sanitizers' runtime reserves more address space than the limit.
test('memory that runs out is an error answer, and the server reads on',
     { skip: process.env.FSMGEN_SANITIZED ? 'under the sanitizers' : false }, () => {
  // A 40 MB text, which the limit leaves no room to read as JSON.
  const text = `${TEXT}// ${'x'.repeat(40e6)}\n`;
  const input = Buffer.concat([
    initialize,
    notify('textDocument/didOpen',
           { textDocument: { uri: 'file:///huge.fsm', languageId: 'fsm', version: 1, text } }),
    probe, stop]);
  const run = spawnSync('prlimit', ['--as=200000000', '--', process.env.FSMGEN_LSP],
                        { input, maxBuffer: 1 << 30 });
  const messages = unframe(run.stdout);
  assert.ok(messages.some((m) => m.error && m.error.code === -32603 &&
                                 m.error.message === 'out of memory'));
  assert.ok(messages.some((m) => m.id === 'probe' && Array.isArray(m.result)));
  assert.strictEqual(run.status, 0);
});
