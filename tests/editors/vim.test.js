// The Vim syntax, run by Vim itself with the file-type detection of
// editors/vim, marks every line of every example and of the tricky lines
// as fsmgen's scanner reads it.
'use strict';
const assert = require('node:assert');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');
const { inputs, scannerEvents, highlighterEvents, asBytes } =
  require('./lines.js');

// For each file: its file type, then per line the outermost syntax group
// of each byte ('-' for none), separated by commas.
const DUMP = `
filetype on
syntax on
for s:file in readfile($FSMGEN_VIM_FILES)
  execute 'edit ' . fnameescape(s:file)
  let s:out = ['FILETYPE ' . &filetype]
  for s:line in range(1, line('$'))
    let s:groups = []
    for s:column in range(1, len(getline(s:line)))
      let s:stack = synstack(s:line, s:column)
      call add(s:groups, empty(s:stack) ? '-' : synIDattr(s:stack[0], 'name'))
    endfor
    call add(s:out, join(s:groups, ','))
  endfor
  call writefile(s:out, s:file . '.groups')
endfor
qall!
`;

const KINDS = {
  '-': 'blank',
  fsmStray: 'stray',
  fsmName: 'name',
  fsmParen: 'punct:()',
  fsmBrace: 'punct:{}',
  fsmOperator: 'punct::<>*',
  fsmKeyword: 'keyword',
  fsmBlockComment: 'comment',
  fsmLineComment: 'comment',
  fsmVersion: 'version',
};

const KEYWORD_KINDS = {
  FSMNAME: 'FSMNAME', fsmname: 'FSMNAME', FSMName: 'FSMNAME',
  FsmName: 'FSMNAME', CONTEXT: 'CONTEXT', context: 'CONTEXT',
  Context: 'CONTEXT', INITIAL: 'INITIAL', Initial: 'INITIAL',
  initial: 'INITIAL', HEADER: 'HEADER', Header: 'HEADER', header: 'HEADER',
};

// Runs of bytes of one group as pieces (see lines.js).
function pieces(line, groups) {
  const bytes = Buffer.from(line, 'utf8');
  const marked = [];
  let start = 0;
  for (let end = 1; end <= bytes.length; ++end) {
    if (end < bytes.length && groups[end] === groups[start]) continue;
    let kind = KINDS[groups[start]] || groups[start];
    const text = bytes.subarray(start, end).toString('utf8');
    if (kind === 'keyword') {
      kind = `keyword:${KEYWORD_KINDS[text] || 'FSMNAME'}`;
    }
    marked.push({ kind, text });
    start = end;
  }
  return marked;
}

test('the Vim syntax marks what fsmgen reads', () => {
  const all = inputs();
  // Vim detects the file type by the name: each input as a .fsm file.
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'fsmgen-vim-'));
  const copies = all.map(({ file }, index) => {
    const copy = path.join(folder, `${index}.fsm`);
    fs.copyFileSync(file, copy);
    return copy;
  });
  const list = path.join(folder, 'files');
  fs.writeFileSync(list, copies.join('\n') + '\n');
  const script = path.join(folder, 'dump.vim');
  fs.writeFileSync(script, DUMP);
  execFileSync('vim', [
    '-N', '-u', 'NONE', '-i', 'NONE', '-n', '-es',
    '--cmd', `set runtimepath^=${path.join(process.env.FSMGEN_EDITORS, 'vim')}`,
    '-S', script,
  ], { env: { ...process.env, FSMGEN_VIM_FILES: list }, stdio: 'inherit',
       timeout: 60000 });

  all.forEach(({ file, lines }, index) => {
    const [filetype, ...groupLines] = fs.readFileSync(
      `${copies[index]}.groups`, 'utf8').replace(/\n$/, '').split('\n');
    assert.strictEqual(filetype, 'FILETYPE fsm', `${file}: file type`);
    const expected = scannerEvents(file);
    lines.forEach((line, number) => {
      const groups = groupLines[number] === '' ? []
                                               : groupLines[number].split(',');
      assert.deepStrictEqual(
        asBytes(highlighterEvents(pieces(line, groups))), expected[number],
        `${file}:${number + 1}: ${JSON.stringify(line)}`);
    });
  });
});

// The file-type settings and the compiler file, run in Vim: a description
// with an error, its note and a warning, checked by fsmgen-check through
// :make, with and without --werror and beside a file it cannot read; the
// comment settings, and gq wrapping a long exit-action line.
const PLUGINS = `
filetype plugin on
let s:out = {}
edit door.fsm
let s:out.commentstring = &commentstring
let s:out.comments = &comments
compiler fsmgen-check
function! s:Found()
  return map(getqflist(), {_, e ->
        \\ [e.bufnr ? bufname(e.bufnr) : '', e.lnum, e.col, e.type, e.text]})
endfunction
silent make
let s:out.found = s:Found()
silent make --werror missing.fsm
let s:out.werror = s:Found()
setlocal textwidth=30
normal! 5Ggqq
let s:out.wrapped = getline(4, '$')
call writefile([json_encode(s:out)], 'plugins.json')
qall!
`;

const DOOR = 'FSMName Door Context Panel Initial Closed\n{\n' +
  '  Closed { return Closed Log  Tick Closed {}  Tick Open {} }\n' +
  '  Open\n  > StopMotor { Stop Closed CloseValve Tick Open CountRun }\n' +
  '  Lost {}\n}\n';

test('the ftplugin and :compiler fsmgen-check in Vim', () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'fsmgen-vim-'));
  fs.writeFileSync(path.join(folder, 'door.fsm'), DOOR);
  fs.writeFileSync(path.join(folder, 'plugins.vim'), PLUGINS);
  const checker = path.dirname(process.env.FSMGEN_CHECK);
  execFileSync('vim', [
    '-N', '-u', 'NONE', '-i', 'NONE', '-n', '-es',
    '--cmd', `set runtimepath^=${path.join(process.env.FSMGEN_EDITORS, 'vim')}`,
    '-S', 'plugins.vim',
  ], { cwd: folder, stdio: 'ignore', timeout: 60000,
       env: { ...process.env, PATH: `${checker}:${process.env.PATH}` } });
  const got = JSON.parse(fs.readFileSync(path.join(folder, 'plugins.json')));
  assert.strictEqual(got.commentstring, '//%s');
  assert.strictEqual(got.comments, '://');
  const keyword = ['door.fsm', 3, 12, 'e', "event 'return' is a C++ keyword"];
  const second = ['door.fsm', 3, 47, 'e',
    "second transition on 'Tick' in state 'Closed'"];
  const first = ['door.fsm', 3, 31, 'n', "first transition on 'Tick' is here"];
  const lost = ['door.fsm', 6, 3, 'w',
    "state 'Lost' is not the initial state and no transition enters it"];
  assert.deepStrictEqual(got.found, [keyword, second, first, lost]);
  assert.deepStrictEqual(got.werror, [
    // A file it cannot read: the line as it is, at no place.
    ['', 0, 0, '', 'fsmgen-check: missing.fsm: No such file or directory'],
    keyword, second, first, [...lost.slice(0, 3), 'e', ...lost.slice(4)],
  ]);
  // The wrapped lines carry no '>': there is still one exit action.
  assert.deepStrictEqual(got.wrapped, [
    '  Open', '  > StopMotor { Stop Closed', 'CloseValve Tick Open CountRun',
    '}', '  Lost {}', '}',
  ]);
});
