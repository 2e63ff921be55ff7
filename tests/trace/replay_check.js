// Replays the trace that a page of fsmgen-sim --trace embeds, with the
// page's own reader, machine and replay (sim/page/), and prints what it
// found as JSON: {problems, divergences: [{step, reason}]}.
//
// usage: node replay_check.js <page.html>
'use strict';

const fs = require('fs');
const path = require('path');

const page = path.join(__dirname, '..', '..', 'sim', 'page');
globalThis.createMachine = require(path.join(page, 'machine.js')).createMachine;
const { readTrace, replaySteps } = require(path.join(page, 'replay.js'));

const html = fs.readFileSync(process.argv[2], 'utf8');
function embedded(id) {
  const match = html.match(new RegExp(
    '<script type="application/json" id="' + id + '">([\\s\\S]*?)</script>'));
  if (!match) throw new Error('the page embeds no ' + id);
  return JSON.parse(match[1]);
}
const model = embedded('fsm-model');
const trace = embedded('fsm-trace');
const read = readTrace(trace.text);
const replay = replaySteps(model, read.steps);
console.log(JSON.stringify({
  problems: read.problems,
  head: read.head,
  digest: trace.digest,
  divergences: replay.map((r, i) => ({ step: i + 1, reason: r.divergence }))
    .filter((d) => d.reason !== null),
}));
