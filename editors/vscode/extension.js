// The VS Code side of fsmgen's editor support: a language client that
// starts fsmgen-lsp (the setting fsmgen.server.path names it) over stdio
// for every description, saved or not, starts it again when the setting
// changes, and stops it with the extension.
'use strict';

const vscode = require('vscode');
const { LanguageClient, TransportKind } = require('vscode-languageclient/node');

let client;

async function startClient() {
  const command = vscode.workspace.getConfiguration('fsmgen')
    .get('server.path', 'fsmgen-lsp');
  const server = { command, transport: TransportKind.stdio };
  client = new LanguageClient('fsmgen', 'fsmgen-lsp',
    { run: server, debug: server },
    { documentSelector: [{ language: 'fsm' }] });
  try {
    await client.start();
  } catch (error) {
    vscode.window.showErrorMessage(
      `fsmgen: could not start the language server ${command} ` +
      `(the setting fsmgen.server.path): ${error.message}`);
  }
}

async function activate(context) {
  context.subscriptions.push(vscode.workspace.onDidChangeConfiguration(
    async (change) => {
      if (change.affectsConfiguration('fsmgen.server.path')) {
        await deactivate();
        await startClient();
      }
    }));
  await startClient();
}

async function deactivate() {
  const running = client;
  client = undefined;
  if (running !== undefined && running.isRunning()) await running.stop();
}

module.exports = { activate, deactivate };
