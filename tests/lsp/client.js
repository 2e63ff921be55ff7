// A client of the real fsmgen-lsp for the tests: the protocol's node
// connection over the server's standard input and output, the
// diagnostics it publishes collected per document, and the raw byte
// stream for what no well-behaved client sends.
'use strict';
const { spawn, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const protocol = require('vscode-languageserver-protocol/node');

const SERVER = process.env.FSMGEN_LSP;
// Every server started and not yet gone: a test that fails midway leaves
// its server running, which would keep the test runner waiting.
const running = new Set();

// Ends the servers a test left running.
function stopAll() {
  for (const child of running) child.kill('SIGKILL');
}

// Starts the server and initializes it with the offered encodings, and
// with the params in more (the workspace folders).
async function start(encodings, more = {}) {
  const child = spawn(SERVER, ['--stdio'], { stdio: ['pipe', 'pipe', 'inherit'] });
  const connection = protocol.createProtocolConnection(
    new protocol.StreamMessageReader(child.stdout),
    new protocol.StreamMessageWriter(child.stdin));
  const published = [];
  const waiting = [];
  connection.onNotification('textDocument/publishDiagnostics', (params) => {
    published.push(params);
    for (const wait of waiting.splice(0)) wait();
  });
  connection.listen();
  running.add(child);
  const exited = new Promise((resolve) => child.on('exit', (code) => {
    running.delete(child);
    resolve(code);
  }));
  const capabilities = encodings === undefined ? {}
    : { general: { positionEncodings: encodings } };
  const init = await connection.sendRequest('initialize', {
    processId: process.pid, rootUri: null, capabilities, ...more,
  });
  connection.sendNotification('initialized', {});
  let version = 0;
  const client = {
    child, connection, init, published, exited,
    encoding: init.capabilities.positionEncoding,
    open(uri, text) {
      connection.sendNotification('textDocument/didOpen', {
        textDocument: { uri, languageId: 'fsm', version: ++version, text },
      });
      return version;
    },
    change(uri, contentChanges) {
      connection.sendNotification('textDocument/didChange', {
        textDocument: { uri, version: ++version }, contentChanges,
      });
      return version;
    },
    close(uri) {
      connection.sendNotification('textDocument/didClose', { textDocument: { uri } });
    },
    // The diagnostics published for uri that satisfy accept (by default:
    // those of the given version), waiting for them.
    async diagnostics(uri, accept) {
      const test = typeof accept === 'function' ? accept
        : (p) => accept === undefined || p.version === accept;
      for (;;) {
        const found = published.find((p) => p.uri === uri && test(p));
        if (found) {
          published.splice(published.indexOf(found), 1);
          return found.diagnostics;
        }
        await new Promise((resolve) => waiting.push(resolve));
      }
    },
    request(method, params) { return connection.sendRequest(method, params); },
    async stop() {
      await connection.sendRequest('shutdown');
      connection.sendNotification('exit');
      const code = await exited;
      connection.dispose();
      return code;
    },
    rss() {
      const status = fs.readFileSync(`/proc/${child.pid}/status`, 'utf8');
      return Number(/VmRSS:\s+(\d+) kB/.exec(status)[1]);
    },
  };
  return client;
}

// The bytes of a message as the base protocol frames it.
function frame(body) {
  const bytes = Buffer.isBuffer(body) ? body : Buffer.from(JSON.stringify(body));
  return Buffer.concat([Buffer.from(`Content-Length: ${bytes.length}\r\n\r\n`), bytes]);
}

// The messages in a stream of framed bytes.
function unframe(bytes) {
  const messages = [];
  let at = 0;
  for (;;) {
    const end = bytes.indexOf('\r\n\r\n', at);
    if (end < 0) break;
    const length = Number(/Content-Length: (\d+)/.exec(bytes.subarray(at, end).toString())[1]);
    messages.push(JSON.parse(bytes.subarray(end + 4, end + 4 + length).toString()));
    at = end + 4 + length;
  }
  return messages;
}

// Runs the server on the given input bytes to their end; its messages,
// standard error and exit status.
function runRaw(input) {
  const run = spawnSync(SERVER, [], { input, maxBuffer: 1 << 30 });
  return {
    messages: unframe(run.stdout), stderr: run.stderr.toString(), status: run.status,
    signal: run.signal,
  };
}

// What fsmgen-check --format=json finds in text.
function checkFindings(text) {
  const run = spawnSync(process.env.FSMGEN_CHECK, ['--format=json'], { input: text });
  return JSON.parse(run.stdout.toString()).files[0].findings;
}

// Where the checker's place (1-based line between "\n"s, 1-based byte
// column that counts no carriage return) stands as a protocol position in
// the encoding, worked out from the bytes.
function checkerPosition(text, line, column, encoding) {
  const bytes = Buffer.from(text);
  let at = 0;
  for (let l = 1; l < line; ++l) at = bytes.indexOf(10, at) + 1;
  for (let c = 1; c < column && at < bytes.length && bytes[at] !== 10; ++at)
    if (bytes[at] !== 13) ++c;
  while (at < bytes.length && bytes[at] === 13 && bytes[at + 1] !== 10) ++at;
  // Protocol lines end at "\r\n", "\n" or a lone "\r".
  let lineNumber = 0, start = 0;
  for (let i = 0; i < at; ++i) {
    if (bytes[i] === 10 || (bytes[i] === 13 && bytes[i + 1] !== 10)) {
      ++lineNumber;
      start = i + 1;
    }
  }
  return { line: lineNumber, character: units(bytes.subarray(start, at), encoding) };
}

function units(bytes, encoding) {
  const text = bytes.toString('utf8');
  if (encoding === 'utf-8') return bytes.length;
  if (encoding === 'utf-32') return [...text].length;
  return text.length;
}

// text with the protocol's TextEdits applied (positions in UTF-16).
function applyEdits(text, edits) {
  const lineStarts = [0];
  for (let i = 0; i < text.length; ++i) {
    if (text[i] === '\n' || (text[i] === '\r' && text[i + 1] !== '\n'))
      lineStarts.push(i + 1);
  }
  const offset = (p) => Math.min(p.line < lineStarts.length
    ? lineStarts[p.line] + p.character : text.length, text.length);
  const sorted = [...edits].sort((a, b) => offset(b.range.start) - offset(a.range.start));
  for (const edit of sorted)
    text = text.slice(0, offset(edit.range.start)) + edit.newText +
      text.slice(offset(edit.range.end));
  return text;
}

module.exports = {
  start, stopAll, frame, unframe, runRaw, checkFindings, checkerPosition, applyEdits,
};
