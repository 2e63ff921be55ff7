// Traces on the simulator page (docs/traces.md): the page's reader of a
// trace, the replay that predicts each step with the page's machine
// (machine.js) and marks where the program did otherwise, and the view of
// it: open a trace (embedded, chosen or dropped), step forward and back,
// play, jump; step back in the interactive simulation too; export the run
// as a trace or as a test case. The reader follows the rules of the tools'
// reader (traces/trace_reader.cc); both are tested on one table of lines,
// traces/trace_lines.json. The functions above the view need no DOM, so
// node runs them in replay.test.js.
'use strict';

const TRACE_LINE_LIMIT = 65536;

// What is wrong with an event line's member, or null.
function traceNameProblem(line, member) {
  if (!(member in line)) return 'no "' + member + '" member';
  const value = line[member];
  if (typeof value !== 'string' || value === '') {
    return '"' + member + '" is not a non-empty string';
  }
  return null;
}

function traceNumberProblem(line, member) {
  if (!(member in line)) return null;
  const value = line[member];
  if (typeof value !== 'number' || !Number.isInteger(value) || value < 0) {
    return '"' + member + '" is not an integer from 0';
  }
  return null;
}

// Reads a trace's text: {head: {machine, digest} or null, steps: [{line,
// event, from, to, seq?, time?}], problems: [{line, what}]}.
function readTrace(text) {
  const result = { head: null, steps: [], problems: [] };
  const lines = text.split('\n');
  if (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
  const encoder = new TextEncoder();
  for (let i = 0; i < lines.length; ++i) {
    const number = i + 1;
    const problem = (what) => result.problems.push({ line: number, what });
    const raw = lines[i];
    if (raw.length > TRACE_LINE_LIMIT / 4 &&
      encoder.encode(raw).length > TRACE_LINE_LIMIT) {
      problem('longer than ' + TRACE_LINE_LIMIT + ' bytes');
      continue;
    }
    if (raw === '') {
      problem('an empty line');
      continue;
    }
    let line;
    try {
      line = JSON.parse(raw);
    } catch (e) {
      line = undefined;
    }
    if (line === null || typeof line !== 'object' || Array.isArray(line)) {
      problem('not a JSON object');
      continue;
    }
    if ('fsmgen-trace' in line) {
      if (number !== 1) {
        problem('a trace head after the first line');
        continue;
      }
      if (line['fsmgen-trace'] !== 1) {
        problem('not a trace of format version 1: ' +
          JSON.stringify(line['fsmgen-trace']) + '; nothing more is read');
        break;
      }
      if (typeof line.machine !== 'string' ||
        typeof line.digest !== 'string') {
        problem('a trace head without "machine" and "digest"');
        continue;
      }
      result.head = { machine: line.machine, digest: line.digest };
      continue;
    }
    const wrong = traceNameProblem(line, 'event') ||
      traceNameProblem(line, 'from') || traceNameProblem(line, 'to') ||
      traceNumberProblem(line, 'seq') || traceNumberProblem(line, 'time');
    if (wrong) {
      problem(wrong);
      continue;
    }
    if (number === 1) problem('not a trace head; machine and digest unknown');
    const step = { line: number, event: line.event, from: line.from,
      to: line.to };
    if ('seq' in line) step.seq = line.seq;
    if ('time' in line) step.time = line.time;
    result.steps.push(step);
  }
  return result;
}

// A replay on a new machine of the model, one recorded step at a time:
// next(rec) gives the machine's own step and, where the record differs
// from the prediction, the reason. After a divergence the machine takes
// the recorded state, so each later step is judged on its own.
function createReplay(model) {
  const machine = createMachine(model);
  const isPlain = (name) => {
    const r = machine.record(name);
    return r !== undefined && !r.superstate;
  };
  return { next: (rec) => {
    const reasons = [];
    if (machine.getState() !== rec.from) {
      reasons.push('recorded from ' + rec.from + ', but the model is in ' +
        machine.getState() + ' (a SetState or an event the wrapper did ' +
        'not see)');
      if (isPlain(rec.from)) machine.setState(rec.from);
    }
    if (!model.events.includes(rec.event)) {
      reasons.push(rec.event + ' is no event of the machine');
      return { recorded: rec, step: null, divergence: reasons.join('; ') };
    }
    const step = machine.fire(rec.event);
    if (step.to !== rec.to) {
      reasons.push('recorded to ' + rec.to + ', but the model goes to ' +
        step.to + ' (an event fired from an action, or a corrupted state)');
      if (isPlain(rec.to)) machine.setState(rec.to);
    }
    return { recorded: rec, step,
      divergence: reasons.length ? reasons.join('; ') : null };
  } };
}

// Replays recorded steps, each as createReplay's next gives it.
function replaySteps(model, recorded) {
  const replay = createReplay(model);
  return recorded.map((rec) => replay.next(rec));
}

// A run of the page as a trace: the steps of its events, head first.
function traceText(machineName, digest, steps) {
  let text = JSON.stringify({ 'fsmgen-trace': 1, machine: machineName,
    digest }) + '\n';
  let seq = 0;
  for (const s of steps) {
    if (s.kind !== 'event') continue;
    text += JSON.stringify({ seq: ++seq, event: s.event, from: s.from,
      to: s.to }) + '\n';
  }
  return text;
}

// A run of the page as a test case (docs/traces.md): the events from the
// initial state with the states and calls the model predicts.
function testCaseText(model, digest, steps) {
  const events = steps.filter((s) => s.kind === 'event');
  return JSON.stringify({
    machine: model.machine,
    digest,
    initial: model.initial,
    steps: events.map((s) => ({ event: s.event, from: s.from, to: s.to,
      calls: s.items.filter((i) => ['entry', 'action', 'exit']
        .includes(i.kind)).map((i) => i.name) })),
  }, null, 2) + '\n';
}

// --- the view ------------------------------------------------------------

// The page's run, whichever made it: the steps clicked in the simulation,
// or those of a trace; position counts the steps shown. Stepping back or
// jumping shows the run again from its start up to the new position.
function setUpReplay(view, embedded) {
  const byId = (id) => document.getElementById(id);
  const digest = embedded.digest;
  let run = []; // {kind, event?, to?} of the simulation, or a trace's replay
  let trace = null; // {name, replay}, while a trace is open
  let position = 0;
  let rebuilding = false;
  let player = null;

  view.hooks.push((step, li) => {
    if (rebuilding) return;
    if (trace !== null) {
      // A click goes on from the trace's step: the run is the trace so far.
      run = trace.replay.slice(0, position).map((entry) =>
        ({ kind: 'trace', entry, step: entry.step }));
      closeTrace();
    }
    run = run.slice(0, position);
    run.push({ kind: step.kind, event: step.event, to: step.to, step });
    position = run.length;
    li.dataset.position = position;
    showPosition();
  });

  function showPosition() {
    const total = trace ? trace.replay.length : run.length;
    byId('step-back').disabled = position === 0;
    byId('step-forward').disabled = trace === null || position >= total;
    byId('play').disabled = trace === null || position >= total;
    byId('position').textContent = 'step ' + position + ' of ' + total;
    byId('jump').max = total;
  }

  // The steps up to n, shown from the start (or, for the next step of a
  // trace, after those shown).
  function goTo(n) {
    if (trace && n === position + 1 && n <= trace.replay.length) {
      rebuilding = true;
      showTraceStep(trace.replay[n - 1], n - 1);
      rebuilding = false;
      position = n;
      return showPosition();
    }
    rebuilding = true;
    view.clearLog();
    view.machine.reset();
    const steps = trace ? trace.replay : run;
    n = Math.max(0, Math.min(n, steps.length));
    // The log starts where the run starts, then shows its steps.
    view.record(view.machine.reset());
    for (let i = 0; i < n; ++i) {
      if (trace) showTraceStep(trace.replay[i], i);
      else if (run[i].kind === 'trace') showTraceStep(run[i].entry, i);
      else view.record(redo(run[i]));
    }
    rebuilding = false;
    position = n;
    showPosition();
  }

  function redo(entry) {
    if (entry.kind === 'event') return view.machine.fire(entry.event);
    if (entry.kind === 'forced') return view.machine.setState(entry.to);
    return view.machine.reset();
  }

  function showTraceStep(entry, i) {
    const { recorded, step, divergence } = entry;
    const known = view.machine.record(recorded.to);
    if (known && !known.superstate) view.machine.setState(recorded.to);
    const shown = step || { kind: 'event', event: recorded.event,
      from: recorded.from, to: view.machine.getState(), items: [],
      taken: [], dead: [], ignored: true };
    const li = view.record(shown);
    li.dataset.traceStep = i + 1;
    li.dataset.traceLine = recorded.line;
    if (divergence) {
      li.classList.add('divergence');
      li.dataset.divergence = divergence;
      const note = document.createElement('p');
      note.className = 'divergence-reason';
      note.textContent = 'Divergence: ' + divergence + '.';
      li.querySelector('.step-body').appendChild(note);
    }
  }

  function stop() {
    if (player !== null) clearInterval(player);
    player = null;
    byId('play').textContent = 'Play';
  }

  function closeTrace() {
    stop();
    trace = null;
    byId('trace-status').textContent = '';
    byId('trace-problems').textContent = '';
  }

  function openTrace(text, name) {
    stop();
    const read = readTrace(text);
    const replayer = createReplay(view.model);
    const replay = read.steps.map((rec) => replayer.next(rec));
    trace = { name, replay, replayer, head: read.head };
    showStatus();
    const problems = byId('trace-problems');
    problems.textContent = '';
    for (const p of read.problems) showProblem(p);
    goTo(0);
  }

  function showProblem(p) {
    const li = document.createElement('li');
    li.textContent = trace.name + ':' + p.line + ': ' + p.what;
    byId('trace-problems').appendChild(li);
  }

  function showStatus() {
    const { name, replay, head } = trace;
    const diverged = replay.filter((r) => r.divergence).length;
    let status = name + ': ' + replay.length + ' steps, ' + diverged +
      (diverged === 1 ? ' divergence' : ' divergences');
    if (trace.following) status += ', following';
    if (head === null) {
      status += '; no trace head: the machine it was written for is unknown';
    } else if (head.machine !== view.model.machine ||
      head.digest !== digest) {
      status += '; written for ' + head.machine + ' with digest ' +
        head.digest + ', not this description (' + view.model.machine +
        ', digest ' + digest + '): replayed all the same';
    }
    byId('trace-status').textContent = status;
  }

  // fsmgen-sim --follow: the server's events, each shown as it comes while
  // the page stands at the trace's last step.
  function follow(name) {
    const start = () => {
      openTrace('', name);
      trace.following = true;
      showStatus();
    };
    start();
    const source = new EventSource('events');
    source.addEventListener('reset', start);
    source.addEventListener('head', (e) => {
      const head = JSON.parse(e.data);
      trace.head = { machine: head.machine, digest: head.digest };
      showStatus();
    });
    source.addEventListener('problem', (e) => showProblem(JSON.parse(e.data)));
    source.addEventListener('message', (e) => {
      if (trace === null) return; // a click left the trace
      const line = JSON.parse(e.data);
      const live = position === trace.replay.length;
      trace.replay.push(trace.replayer.next({ line: trace.replay.length + 1,
        event: line.event, from: line.from, to: line.to }));
      showStatus();
      if (live && player === null) goTo(position + 1);
      else showPosition();
    });
  }

  function openFile(file) {
    if (file) file.text().then((text) => openTrace(text, file.name));
  }

  function exportAs(text, fileName) {
    const out = byId('export-text');
    out.value = text;
    out.hidden = false;
    const link = byId('export-link');
    // The text itself as the link's data: the page still loads nothing.
    link.setAttribute('href', 'data:application/octet-stream;charset=utf-8,' +
      encodeURIComponent(text));
    link.download = fileName;
    link.textContent = 'Download ' + fileName;
    link.hidden = false;
  }

  // The steps shown now, as the machine made them.
  function shownSteps() {
    const steps = trace ? trace.replay : run;
    return steps.slice(0, position).map((e) => e.step).filter((s) => s);
  }

  byId('step-back').addEventListener('click', () => goTo(position - 1));
  byId('step-forward').addEventListener('click', () => goTo(position + 1));
  byId('jump').addEventListener('change', (e) => goTo(Number(e.target.value)));
  byId('play').addEventListener('click', () => {
    if (player !== null) return stop();
    byId('play').textContent = 'Pause';
    player = setInterval(() => {
      if (trace === null || position >= trace.replay.length) return stop();
      goTo(position + 1);
      if (position >= trace.replay.length) stop(); // played to the end
    }, 1000 / Number(byId('speed').value));
  });
  byId('trace-file').addEventListener('change',
    (e) => openFile(e.target.files[0]));
  document.addEventListener('dragover', (e) => e.preventDefault());
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    openFile(e.dataTransfer.files[0]);
  });
  byId('export-trace').addEventListener('click', () => exportAs(
    traceText(view.model.machine, digest, shownSteps()), 'run.jsonl'));
  byId('export-test').addEventListener('click', () => exportAs(
    testCaseText(view.model, digest, shownSteps()), 'run.test.json'));

  // What the tests and the follow mode call.
  view.openTrace = openTrace;
  view.goTo = goTo;
  if (embedded.follow) follow(embedded.name);
  else if (embedded.text !== null) openTrace(embedded.text, embedded.name);
  else showPosition();
}

if (typeof document === 'object' && typeof window === 'object' &&
  window.fsmgenView) {
  setUpReplay(window.fsmgenView,
    JSON.parse(document.getElementById('fsm-trace').textContent));
}

if (typeof module === 'object' && module && module.exports) {
  module.exports = { readTrace, createReplay, replaySteps, traceText,
    testCaseText,
    TRACE_LINE_LIMIT };
}
