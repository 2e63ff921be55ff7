// The VS Code extension as packed into its .vsix (FSMGEN_VSIX): the files
// the manifest names are in the package with the project's version and the
// language client it runs with; and its extension.js, loaded from the
// unpacked package with a small stand-in for VS Code's own module, starts
// a language client for fsm documents on the server that the setting
// fsmgen.server.path names, over stdio, again when the setting changes,
// and stops it with the extension.
'use strict';
const assert = require('node:assert');
const fs = require('node:fs');
const Module = require('node:module');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');
const { spawnSync } = require('node:child_process');
const { readZip } = require('./unzip.js');

const VSIX = process.env.FSMGEN_VSIX;
const files = readZip(fs.readFileSync(VSIX));
const read = (name) => {
  const bytes = files.get(`extension/${path.posix.normalize(name)}`);
  assert.ok(bytes, `${name} is not in ${VSIX}`);
  return bytes();
};
const json = (name) => JSON.parse(read(name).toString('utf8'));
const manifest = json('package.json');

test('the package holds what its manifest names', () => {
  assert.strictEqual(manifest.version, process.env.FSMGEN_VERSION);
  assert.strictEqual(path.basename(VSIX),
                     `fsmgen-${process.env.FSMGEN_VERSION}.vsix`);
  assert.match(files.get('extension.vsixmanifest')().toString('utf8'),
    new RegExp(`Version="${manifest.version.replace(/\./g, '\\.')}"`));
  assert.strictEqual(path.posix.normalize(manifest.main), 'extension.js');
  read('extension.js');

  const [language] = manifest.contributes.languages;
  assert.strictEqual(language.id, 'fsm');
  assert.deepStrictEqual(language.extensions, ['.fsm']);
  assert.ok(json(language.configuration).comments.lineComment);
  const [grammar] = manifest.contributes.grammars;
  assert.strictEqual(grammar.language, 'fsm');
  assert.strictEqual(json(grammar.path).scopeName, grammar.scopeName);
  assert.deepStrictEqual(read(grammar.path), fs.readFileSync(path.join(
    process.env.FSMGEN_EDITORS, 'textmate', 'fsm.tmLanguage.json')));

  const setting = manifest.contributes.configuration.properties[
    'fsmgen.server.path'];
  assert.strictEqual(setting.type, 'string');
  assert.strictEqual(setting.default, 'fsmgen-lsp');
  assert.deepStrictEqual(
    manifest.contributes.problemMatchers.map((m) => m.name), ['fsmgen-check']);

  // The run-time packages at their pinned versions; the packer stays out.
  for (const [name, version] of Object.entries(manifest.dependencies)) {
    assert.strictEqual(json(`node_modules/${name}/package.json`).version,
                       version);
  }
  assert.ok(manifest.dependencies['vscode-languageclient']);
  for (const name of Object.keys(manifest.devDependencies)) {
    assert.ok(![...files.keys()].some(
      (file) => file.startsWith(`extension/node_modules/${name}/`)),
      `${name} is in the package`);
  }
});

// What VS Code's Toggle Line Comment and Toggle Block Comment write over
// several lines with the packed language configuration must be a comment
// that fsmgen reads as one: the lines commented out are gone from the
// machine, and nothing else is (a block comment opens and closes on one
// line in the language; without a blockComment the command writes nothing).
test('the comment commands write comments the language reads', () => {
  const { comments } = json(manifest.contributes.languages[0].configuration);
  const head = 'FSMName M\nContext C\nInitial A\n{\n  A { Go A {} }\n';
  const selected = ['  Lost { Go A {} }', '  Gone { Go A {} }'];
  const check = (text) => spawnSync(process.env.FSMGEN_CHECK, ['--format=json', '-'],
                                    { input: text });
  const commands = [['line', (lines) => lines.map((l) => `${comments.lineComment} ${l}`)]];
  if (comments.blockComment) {
    const [open, close] = comments.blockComment;
    commands.push(['block', (lines) => [`${open}${lines[0]}`, ...lines.slice(1, -1),
                                       `${lines[lines.length - 1]}${close}`]]);
  }
  for (const [name, command] of commands) {
    const run = check(`${head}${command(selected).join('\n')}\n}\n`);
    assert.strictEqual(run.status, 0, `${name}: ${run.stdout}`);
    assert.deepStrictEqual(JSON.parse(run.stdout).files[0].findings, [], name);
  }
  // Without the comment, the lines are there: each state draws a warning.
  assert.strictEqual(
    JSON.parse(check(`${head}${selected.join('\n')}\n}\n`).stdout).files[0].findings.length, 2);
});

// Unpacks the package's extension/ folder into a new temporary folder.
function unpack() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'fsmgen-vsix-'));
  for (const [name, bytes] of files) {
    if (!name.startsWith('extension/') || name.endsWith('/')) continue;
    const target = path.join(folder, name);
    fs.mkdirSync(path.dirname(target), { recursive: true });
    fs.writeFileSync(target, bytes());
  }
  return path.join(folder, 'extension');
}

// A stand-in server: answers the first request on its standard input with
// its own path, on its standard output.
function fakeServer(folder, name) {
  const server = path.join(folder, name);
  fs.writeFileSync(server, `#!${process.execPath}
let input = Buffer.alloc(0);
process.stdin.on('data', (data) => {
  input = Buffer.concat([input, data]);
  const head = input.indexOf('\\r\\n\\r\\n');
  if (head < 0) return;
  const length = Number(/Content-Length: (\\d+)/.exec(input.subarray(0, head))[1]);
  if (input.length < head + 4 + length) return;
  const request = JSON.parse(input.subarray(head + 4, head + 4 + length));
  const body = JSON.stringify({ jsonrpc: '2.0', id: request.id,
    result: { server: __filename, method: request.method } });
  process.stdout.write('Content-Length: ' + Buffer.byteLength(body) + '\\r\\n\\r\\n' + body);
});
`, { mode: 0o755 });
  return server;
}

// What little of VS Code's module the language client needs to load and
// the extension uses: the settings, their change events and messages.
function fakeVscode(settings) {
  class Item { constructor(...args) { this.args = args; } }
  const listeners = [];
  const shown = [];
  const ignored = () => ({ dispose() {} });
  const vscode = {
    version: '1.82.0',
    workspace: {
      workspaceFolders: undefined,
      onDidOpenTextDocument: ignored,
      onDidChangeTextDocument: ignored,
      onDidCloseTextDocument: ignored,
      getConfiguration: (section) => ({
        get: (key, fallback) => settings[`${section}.${key}`] ?? fallback,
      }),
      onDidChangeConfiguration: (listener) => {
        listeners.push(listener);
        return { dispose: () => listeners.splice(listeners.indexOf(listener), 1) };
      },
    },
    window: {
      createOutputChannel: () => ({ append() {}, appendLine() {}, dispose() {} }),
      showErrorMessage: (message) => shown.push(message),
      showInformationMessage: (message) => shown.push(message),
    },
    EventEmitter: class {
      constructor() { this.listeners = []; this.event = (l) => this.listeners.push(l); }
      fire(event) { for (const listener of this.listeners) listener(event); }
      dispose() { this.listeners = []; }
    },
    CodeActionKind: Object.fromEntries(['Empty', 'QuickFix', 'Refactor',
      'RefactorExtract', 'RefactorInline', 'RefactorRewrite', 'Source',
      'SourceOrganizeImports', 'SourceFixAll', 'Notebook'].map(
      (kind) => [kind, { value: kind }])),
    listeners, shown,
  };
  for (const name of ['CallHierarchyItem', 'CodeLens', 'CompletionItem',
    'DocumentLink', 'InlayHint', 'SymbolInformation', 'TypeHierarchyItem',
    'CodeAction', 'Diagnostic', 'CancellationError', 'Disposable']) {
    vscode[name] = class extends Item {};
  }
  return vscode;
}

// Whether a document selector (a language id, a filter or a list of them)
// selects a document of this language and scheme.
function selects(selector, languageId, scheme) {
  if (Array.isArray(selector)) {
    return selector.some((s) => selects(s, languageId, scheme));
  }
  if (typeof selector === 'string') return selector === languageId;
  return (selector.language === undefined || selector.language === languageId) &&
    (selector.scheme === undefined || selector.scheme === scheme) &&
    (selector.language !== undefined || selector.pattern !== undefined);
}

// Loads the unpacked extension.js with vscode resolved to the stand-in.
// The client's start and stop record the client and, in place of the
// handshake VS Code's windows would follow, send one request through the
// client's own transport to the server it was made for.
function loadExtension(folder, vscode) {
  const load = Module._load;
  Module._load = function (request, ...rest) {
    return request === 'vscode' ? vscode : load.call(this, request, ...rest);
  };
  try {
    const client = require(path.join(
      folder, 'node_modules', 'vscode-languageclient', 'node'));
    const started = [];
    const stopped = [];
    Object.assign(client.LanguageClient.prototype, {
      async start() {
        const { reader, writer } = await this.createMessageTransports('utf8');
        const answer = new Promise((resolve) => reader.listen(resolve));
        await writer.write({ jsonrpc: '2.0', id: 1, method: 'initialize',
                             params: {} });
        this.answer = (await answer).result;
        reader.dispose();
        writer.end();
        started.push(this);
      },
      isRunning() { return started.includes(this) && !stopped.includes(this); },
      async stop() { stopped.push(this); },
    });
    return { extension: require(path.join(folder, 'extension.js')),
             started, stopped };
  } finally {
    Module._load = load;
  }
}

test('activation starts a client for fsm documents on the set server', async () => {
  const folder = unpack();
  const first = fakeServer(folder, 'first-server');
  const second = fakeServer(folder, 'second-server');
  const settings = { 'fsmgen.server.path': first };
  const vscode = fakeVscode(settings);
  const { extension, started, stopped } = loadExtension(folder, vscode);
  const context = { subscriptions: [] };
  await extension.activate(context);

  assert.deepStrictEqual(vscode.shown, []);
  assert.strictEqual(started.length, 1);
  const [client] = started;
  assert.deepStrictEqual(client.answer,
                         { server: first, method: 'initialize' });
  const selector = client.clientOptions.documentSelector;
  assert.ok(selects(selector, 'fsm', 'file'), 'a saved description');
  assert.ok(selects(selector, 'fsm', 'untitled'), 'an unsaved description');
  assert.ok(!selects(selector, 'cpp', 'file'), 'a C++ file');

  // Another server named: the client on the first stops, one on the
  // second starts; a change of another setting leaves it be.
  settings['fsmgen.server.path'] = second;
  const change = (name) => Promise.all(vscode.listeners.map((listener) =>
    listener({ affectsConfiguration: (section) =>
      name === section || name.startsWith(`${section}.`) })));
  await change('fsmgen.server.path');
  assert.deepStrictEqual(stopped, [client]);
  assert.strictEqual(started.length, 2);
  assert.deepStrictEqual(started[1].answer,
                         { server: second, method: 'initialize' });
  await change('editor.tabSize');
  assert.strictEqual(started.length, 2);

  await extension.deactivate();
  assert.deepStrictEqual(stopped, [client, started[1]]);
  for (const disposable of context.subscriptions) disposable.dispose();
  assert.strictEqual(vscode.listeners.length, 0);
  fs.rmSync(path.dirname(folder), { recursive: true, force: true });
});

test('a server that cannot start is reported with the setting', async () => {
  const folder = unpack();
  const missing = path.join(folder, 'no-such-server');
  const vscode = fakeVscode({ 'fsmgen.server.path': missing });
  const { extension, started } = loadExtension(folder, vscode);
  await extension.activate({ subscriptions: [] });
  assert.strictEqual(started.length, 0);
  assert.strictEqual(vscode.shown.length, 1);
  assert.match(vscode.shown[0], /fsmgen\.server\.path/);
  assert.ok(vscode.shown[0].includes(missing));
  fs.rmSync(path.dirname(folder), { recursive: true, force: true });
});
