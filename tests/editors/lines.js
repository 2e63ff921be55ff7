// What the editor tests tokenize, and fsmgen's own tokens of it.
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

// Lines where a highlighter can easily part from the scanner: keyword
// spellings and near misses, version words anywhere on a line, comments
// that close at their last "*/" or not at all, characters that begin no
// word, names cut by them.
const TRICKY_LINES = [
  'FSMNAME fsmname FSMName FsmName Fsmname fsmName FSMname',
  'CONTEXT context Context ConText contexts context.h',
  'INITIAL Initial initial Initialize iNITIAL Initial_',
  'HEADER Header header HeAder headers header.h header{',
  'header2 2header _header .Header Header.h',
  'Context:Name Initial\tIdle FSMName\fX',
  'Version 1.2 beta',
  'versionCount Idle',
  'a VERSION',
  'VErsion 3 VERSIONS',
  'Version 1 // c /* d */',
  'x Versions { y }',
  'Idle { Start Running } version 7 }',
  '  Version',
  '2version x',
  '/* a */ b /* c */ d',
  '/**/x /*/y',
  '/*/y',
  '/* a',
  'b */',
  'a /* b */ c // d */ e',
  '/* x */* y */',
  '/*/ x */',
  '// note /* x */',
  'x // y',
  '*/*',
  '/ / x',
  '//',
  '/*',
  '/**/',
  '2nd_state',
  '_x',
  'a.b_c9',
  'my-file.h',
  '(A):B',
  '{}<>*',
  '(Powered) : Top',
  'Idle : Powered < ResetTimer > StopMotor',
  'Tick * {}',
  '\t \f\v!"#$%&\'+,;=?@[\\]^`|~\x7f',
  'x;y',
  'a\u00e9b \u00fc',
  '',
  '   ',
];

// The descriptions to tokenize: every example, from the test's
// environment, and the tricky lines as a file of their own.
function inputs() {
  const files = (process.env.FSMGEN_DESCRIPTIONS || '')
    .split(':').filter((f) => f !== '');
  if (files.length === 0) throw new Error('FSMGEN_DESCRIPTIONS names no file');
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'fsmgen-editors-'));
  const tricky = path.join(folder, 'tricky.fsm');
  fs.writeFileSync(tricky, TRICKY_LINES.join('\n') + '\n');
  return [...files, tricky].map((file) => ({
    file,
    lines: fs.readFileSync(file, 'utf8').replace(/\n$/, '').split('\n'),
  }));
}

// fsmgen's events of each line of file (see scan_lines.cc): arrays of
// strings such as 'NAME Idle', 'PUNCT {', 'STRAY 2', 'FSMNAME'.
function scannerEvents(file) {
  const printed = execFileSync(process.env.SCAN_LINES, [file],
                               { encoding: 'latin1' });
  const lines = [];
  let events = [];
  for (const line of printed.split('\n').filter((l) => l !== '')) {
    if (line === 'END') {
      lines.push(events);
      events = [];
      continue;
    }
    const [kind, hex] = line.split(' ');
    const text = hex === undefined ? ''
                                   : Buffer.from(hex, 'hex').toString('latin1');
    events.push(hex === undefined ? kind : `${kind} ${text}`);
  }
  return lines;
}

const KEYWORDS = {
  FSMNAME: ['FSMNAME', 'fsmname', 'FSMName', 'FsmName'],
  CONTEXT: ['CONTEXT', 'context', 'Context'],
  INITIAL: ['INITIAL', 'Initial', 'initial'],
  HEADER: ['HEADER', 'Header', 'header'],
};

// The events of one line as a highlighter marks it: pieces are
// { kind, text } in order, kind one of keyword:<KIND>, version, name,
// punct:<the characters it may mark>, comment, stray, blank. What the
// scanner skips (comments, blanks) gives no event, a stray character joins
// the stray characters before it, and whatever the highlighter marks
// wrongly gives an event the scanner never prints.
function highlighterEvents(pieces) {
  const events = [];
  let stray = '';
  const push = (event) => {
    if (stray !== '') events.push(`STRAY ${stray}`);
    stray = '';
    events.push(event);
  };
  for (const { kind, text } of pieces) {
    if (kind === 'blank') {
      if (!/^[ \t]*$/.test(text)) push(`UNMARKED ${text}`);
    } else if (kind === 'comment') {
      // skipped, like blanks
    } else if (kind === 'stray') {
      stray += text;
    } else if (kind === 'name') {
      push(`NAME ${text}`);
    } else if (kind === 'version') {
      push(`VERSION ${text}\n`);
    } else if (kind.startsWith('keyword:')) {
      const keyword = kind.slice('keyword:'.length);
      push(KEYWORDS[keyword].includes(text) ? keyword
                                            : `${keyword}? ${text}`);
    } else if (kind.startsWith('punct:')) {
      for (const character of text) {
        push(kind.slice('punct:'.length).includes(character)
          ? `PUNCT ${character}` : `WRONG-PUNCT ${character} as ${kind}`);
      }
    } else {
      push(`UNKNOWN ${kind} ${text}`);
    }
  }
  if (stray !== '') events.push(`STRAY ${stray}`);
  return events;
}

// The scanner prints bytes; a highlighter sees characters.
function asBytes(events) {
  return events.map((e) => Buffer.from(e, 'utf8').toString('latin1'));
}

module.exports = { inputs, scannerEvents, highlighterEvents, asBytes };
