// Runs the machine of the page's model as its generated C++ code does.
//
// The generated code has one class per state and superstate; a state's class
// derives from the class of its enclosing superstate, so an event that a
// state has no transition for goes to the nearest enclosing superstate that
// has one, and is ignored when none has. A transition whose target is not
// the owning record's own name switches to the target and calls the target's
// entry actions; then every transition calls its own actions and the owning
// record's exit action. Actions are member functions of the machine, and the
// machine's own forwarding function of an event hides any context function
// of that name: an action named like an event dispatches that event, and
// one named GetState calls the machine's GetState, which does nothing.
'use strict';

(function () {
  const model = JSON.parse(document.getElementById('fsm-model').textContent);
  const records = new Map(model.states.map((r) => [r.name, r]));
  const eventNames = new Set(model.events);
  // Deeper than this, an action that dispatches an event is taken to recurse
  // without end, as the generated code would until its stack runs out.
  const MAX_DISPATCH_DEPTH = 200;

  let current = model.initial;

  // The record of a state and its enclosing superstates, nearest first.
  function lineage(name) {
    const chain = [];
    for (let r = records.get(name); r; r = records.get(r.parent)) {
      chain.push(r);
    }
    return chain;
  }

  // The transition that an event runs in a state: the state's own or the
  // nearest superstate's; null when the event is ignored there.
  function resolve(stateName, event) {
    for (const owner of lineage(stateName)) {
      const matches = owner.transitions.filter((t) => t.event === event);
      if (matches.length > 0) return { owner, transition: matches[0] };
    }
    return null;
  }

  // --- running ---------------------------------------------------------

  class EndlessDispatch extends Error {}

  // Runs one event on the current state, recording into step what happens.
  function dispatch(event, step, depth) {
    if (depth > MAX_DISPATCH_DEPTH) throw new EndlessDispatch(event);
    const found = resolve(current, event);
    if (found === null) {
      step.items.push({ kind: 'ignored', name: event, depth });
      return;
    }
    const { owner, transition } = found;
    step.taken.push(transition);
    if (depth === 0) step.owner = owner.name;
    if (transition.target !== owner.name) {
      current = transition.target;
      for (const a of records.get(current).entry) call(a, 'entry', step, depth);
    }
    for (const a of transition.actions) call(a, 'action', step, depth);
    for (const a of owner.exit) call(a, 'exit', step, depth);
  }

  function call(name, role, step, depth) {
    if (name === 'GetState') {
      // The machine's own GetState hides the context's: it runs nothing.
      step.items.push({ kind: 'getstate', role, name, depth });
    } else if (eventNames.has(name)) {
      step.items.push({ kind: 'dispatch', role, name, depth });
      dispatch(name, step, depth + 1);
    } else {
      step.items.push({ kind: role, name, depth });
    }
  }

  function fire(event) {
    const step = { kind: 'event', event, from: current, items: [], taken: [] };
    try {
      dispatch(event, step, 0);
    } catch (e) {
      if (!(e instanceof EndlessDispatch)) throw e;
      step.problem = 'The actions dispatch events without end: the ' +
        'generated code would recurse until its stack overflows.';
    }
    step.to = current;
    record(step);
  }

  function force(name) {
    current = name;
    record({ kind: 'forced', to: name, items: [], taken: [] });
  }

  function reset() {
    current = model.initial;
    record({ kind: 'reset', to: current, items: [], taken: [] });
  }

  // --- the page --------------------------------------------------------

  function element(tag, className, text) {
    const e = document.createElement(tag);
    if (className) e.className = className;
    if (text !== undefined) e.textContent = text;
    return e;
  }

  const svg = document.querySelector('#diagram svg');
  const nodeOf = new Map(); // state name -> its node in the diagram
  const clusterOf = new Map(); // superstate name -> its cluster
  const edgeOf = new Map(); // transition -> its edge in the diagram

  function titleOf(g) {
    const t = g.querySelector(':scope > title');
    return t ? t.textContent : '';
  }

  // Finds the diagram's elements of every state, superstate and transition.
  // The diagram names a node after its state, a cluster "cluster (S)" after
  // its superstate, and an edge "tail->head", where a superstate's
  // transitions leave from "(S)"; edges come in the order of the records in
  // pre-order and their transitions in list order, as in the model.
  function mapDiagram() {
    if (!svg) return;
    for (const g of svg.querySelectorAll('g.node')) {
      const r = records.get(titleOf(g));
      if (r && !r.superstate) nodeOf.set(r.name, g);
    }
    for (const g of svg.querySelectorAll('g.cluster')) {
      const m = /^cluster \((.*)\)$/.exec(titleOf(g));
      if (m && records.has(m[1])) clusterOf.set(m[1], g);
    }
    const edges = new Map(); // "tail->head" -> its edges, in document order
    for (const g of svg.querySelectorAll('g.edge')) {
      const key = titleOf(g);
      if (!edges.has(key)) edges.set(key, []);
      edges.get(key).push(g);
    }
    // The arrow from the start point, drawn before every transition.
    if (model.initial !== null) {
      const start = edges.get('start point->' + model.initial);
      if (start) start.shift();
    }
    for (const r of model.states) {
      const tail = r.superstate ? '(' + r.name + ')' : r.name;
      for (const t of r.transitions) {
        const list = edges.get(tail + '->' + t.target);
        if (list && list.length > 0) edgeOf.set(t, list.shift());
      }
    }
  }

  function makeStatesClickable() {
    for (const [name, g] of nodeOf) {
      g.classList.add('state');
      g.setAttribute('tabindex', '0');
      g.setAttribute('role', 'button');
      g.setAttribute('aria-label', 'Force the machine into ' + name);
      g.addEventListener('click', () => force(name));
      g.addEventListener('keydown', (e) => {
        if (e.key === 'Enter' || e.key === ' ') {
          e.preventDefault();
          force(name);
        }
      });
    }
  }

  const eventButtons = new Map();

  function makeEventButtons() {
    const box = document.getElementById('events');
    if (model.events.length === 0) {
      box.appendChild(element('p', 'note', 'The machine has no events.'));
    }
    for (const event of model.events) {
      const b = element('button', '', event);
      b.type = 'button';
      b.dataset.event = event;
      b.addEventListener('click', () => fire(event));
      box.appendChild(b);
      eventButtons.set(event, b);
    }
  }

  // Two transitions of one record on one event: both give a function of
  // the same class, so the generated code does not compile.
  function showWarnings() {
    const box = document.getElementById('warnings');
    for (const r of model.states) {
      const count = new Map();
      for (const t of r.transitions) {
        count.set(t.event, (count.get(t.event) || 0) + 1);
      }
      for (const [event, n] of count) {
        if (n < 2) continue;
        box.appendChild(element('p', 'warning',
          'Warning: ' + (r.superstate ? 'superstate ' : 'state ') + r.name +
          ' has ' + n + ' transitions on event ' + event + '; the ' +
          'generated C++ code defines ' + event + ' twice in one class and ' +
          'does not compile. The simulator takes the one written last.'));
      }
    }
  }

  function showMachine() {
    document.getElementById('machine-name').textContent =
      model.machine === '' ? '(unnamed machine)' : model.machine;
    const parts = [];
    if (model.context !== '') parts.push('context ' + model.context);
    parts.push(model.initial === null
      ? 'no initial state: click a state to start'
      : 'initial state ' + model.initial);
    parts.push(model.version);
    document.getElementById('machine-info').textContent = parts.join(' \u00b7 ');
  }

  function describeTransition(owner, t) {
    const li = element('li');
    li.appendChild(element('strong', '', t.event));
    const stays = t.target === owner.name;
    li.appendChild(document.createTextNode(stays
      ? ' stays'
      : ' \u2192 ' + t.target));
    if (t.actions.length > 0) {
      li.appendChild(document.createTextNode(' / ' + t.actions.join(', ')));
    }
    if (owner.name !== current) {
      li.appendChild(element('span', 'via', ' (from superstate ' +
        owner.name + ')'));
    }
    return li;
  }

  // Highlights the current state and marks what each event would do.
  function render() {
    const name = document.getElementById('current-state');
    name.textContent = current === null ? 'none' : current;
    name.classList.toggle('none', current === null);
    for (const [n, g] of nodeOf) g.classList.toggle('current', n === current);
    const enclosing = new Set(current === null
      ? []
      : lineage(current).map((r) => r.name));
    for (const [n, g] of clusterOf) {
      g.classList.toggle('enclosing', enclosing.has(n));
    }
    for (const g of edgeOf.values()) g.classList.remove('available');
    const list = document.getElementById('available');
    list.textContent = '';
    for (const [event, b] of eventButtons) {
      b.disabled = current === null;
      const found = current === null ? null : resolve(current, event);
      b.classList.toggle('fires', found !== null);
      if (found === null) continue;
      list.appendChild(describeTransition(found.owner, found.transition));
      const edge = edgeOf.get(found.transition);
      if (edge) edge.classList.add('available');
    }
    if (current !== null && list.childElementCount === 0) {
      list.appendChild(element('li', 'note', 'none: every event is ignored'));
    }
  }

  let lastTaken = [];

  function markTaken(step) {
    for (const t of lastTaken) {
      const edge = edgeOf.get(t);
      if (edge) edge.classList.remove('taken');
    }
    lastTaken = step.taken;
    for (const t of lastTaken) {
      const edge = edgeOf.get(t);
      if (edge) edge.classList.add('taken');
    }
  }

  function logItem(item) {
    const li = element('li', item.kind === 'dispatch' ||
      item.kind === 'ignored' || item.kind === 'getstate'
      ? item.kind
      : 'action ' + item.kind);
    li.style.marginLeft = item.depth * 1.2 + 'em';
    if (item.kind === 'ignored') {
      li.appendChild(element('span', 'note',
        item.name + ': no transition, nothing happens'));
      return li;
    }
    const role = item.role || item.kind;
    li.appendChild(element('span', 'role', role === 'action' ? 'do' : role));
    li.appendChild(element('span', 'name', item.name));
    if (item.kind === 'dispatch') {
      li.appendChild(element('span', 'note', ' dispatches event ' +
        item.name));
    } else if (item.kind === 'getstate') {
      li.appendChild(element('span', 'note', " is the machine's own: " +
        'nothing runs'));
    }
    return li;
  }

  function stepHead(step) {
    const head = element('div', 'step-head');
    if (step.kind === 'event') {
      head.appendChild(element('span', 'step-event', step.event));
      head.appendChild(document.createTextNode(': '));
      head.appendChild(element('span', 'step-from', step.from));
      head.appendChild(document.createTextNode(' \u2192 '));
    } else {
      head.appendChild(element('span', 'step-kind',
        step.kind === 'forced' ? 'forced into ' : 'reset to '));
    }
    head.appendChild(element('span', 'step-to',
      step.to === null ? 'none' : step.to));
    if (step.owner && step.owner !== step.from) {
      head.appendChild(element('span', 'step-via', ' (transition of ' +
        step.owner + ')'));
    }
    return head;
  }

  function record(step) {
    const li = element('li', 'step');
    li.dataset.kind = step.kind;
    li.appendChild(stepHead(step));
    if (step.items.length > 0) {
      const ol = element('ol', 'actions');
      for (const item of step.items) ol.appendChild(logItem(item));
      li.appendChild(ol);
    }
    if (step.problem) li.appendChild(element('p', 'problem', step.problem));
    const log = document.getElementById('log');
    log.appendChild(li);
    log.scrollTop = log.scrollHeight;
    markTaken(step);
    render();
  }

  mapDiagram();
  makeStatesClickable();
  makeEventButtons();
  showMachine();
  showWarnings();
  document.getElementById('reset').addEventListener('click', reset);
  document.getElementById('clear-log').addEventListener('click', () => {
    document.getElementById('log').textContent = '';
  });
  render();
})();
