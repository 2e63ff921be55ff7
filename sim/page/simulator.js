// The simulator page's view: the diagram, the controls and the log around
// the machine of machine.js (createMachine), which runs the page's model as
// the generated C++ code does.
'use strict';

(function () {
  const model = JSON.parse(document.getElementById('fsm-model').textContent);
  const machine = createMachine(model);
  // A step logs at most this many actions, and the log keeps at most this
  // many steps: a recursing run must not bury the page.
  const MAX_LOGGED_ITEMS = 60;
  const MAX_LOGGED_STEPS = 300;

  function fire(event) {
    record(machine.fire(event));
  }

  function force(name) {
    record(machine.setState(name));
  }

  function reset() {
    record(machine.reset());
  }

  // --- the page --------------------------------------------------------

  function element(tag, className, text) {
    const e = document.createElement(tag);
    if (className) e.className = className;
    if (text !== undefined) e.textContent = text;
    return e;
  }

  const SVG_NS = 'http://www.w3.org/2000/svg';
  const viewport = document.getElementById('viewport');
  // An edge's label shows at most this many lines, those of its first
  // transitions; the lists show every transition.
  const MAX_LABEL_LINES = 12;
  takeDrawing();
  // Without the whole diagram (fsmgen-sim leaves it out of a machine too
  // large to draw whole, or one that Graphviz could not lay out), the page
  // draws the neighbourhood of one state at a time into an SVG of its own.
  const neighbourhood = document.querySelector('#diagram svg') ? null
    : createNeighbourhood(model, machine, MAX_LABEL_LINES);
  const svg = document.querySelector('#diagram svg') ||
    viewport.appendChild(document.createElementNS(SVG_NS, 'svg'));
  // The state whose neighbourhood is drawn.
  let focus = null;
  const nodeOf = new Map(); // state name -> its node in the diagram
  const clusterOf = new Map(); // superstate name -> its cluster
  const edgeOf = new Map(); // transition -> its edge in the diagram
  const lineOf = new Map(); // transition -> its line of the edge's label
  const transitionOfLine = new Map(); // label line -> its transition
  const transitionsOfEdge = new Map(); // edge -> its transitions

  // The diagram comes inert, in a template, so that the browser lays out
  // only what the view keeps of it: the label of an edge with more lines
  // than MAX_LABEL_LINES keeps its first lines (the edge is marked
  // data-capped), and a line outside the edge counts the others. Such an
  // edge keeps its drawing ids in data-transitions, not as classes: the
  // browser takes seconds to change one class of an element of thousands.
  function takeDrawing() {
    const drawing = document.getElementById('diagram-drawing');
    if (!drawing) return;
    const content = drawing.content;
    for (const g of content.querySelectorAll('g.edge')) {
      const lines = g.querySelectorAll('text');
      if (lines.length <= MAX_LABEL_LINES) continue;
      const more = lines[MAX_LABEL_LINES].cloneNode(false);
      more.textContent = '\u2026 and ' + (lines.length - MAX_LABEL_LINES) +
        ' more (see the lists)';
      more.setAttribute('fill', '#6e7781');
      for (const line of [...lines].slice(MAX_LABEL_LINES)) line.remove();
      g.setAttribute('data-capped', 'true');
      g.setAttribute('data-transitions', g.getAttribute('class'));
      g.setAttribute('class', 'edge');
      g.after(more);
    }
    drawing.replaceWith(content);
  }

  // The drawn things of the model's own drawing ids, listed in the classes
  // of one element of the diagram (or its data-transitions), in their order.
  function drawnIn(g, byId) {
    const ids = g.hasAttribute('data-transitions')
      ? g.getAttribute('data-transitions').split(' ') : [...g.classList];
    return ids.map((c) => byId.get(c)).filter((x) => x !== undefined);
  }

  // Finds the diagram's elements of every state, superstate and transition:
  // each carries the drawing ids of what it shows as classes, the model
  // gives each record and transition its id. An edge carries one for each
  // of its transitions and a label line for each, in the order of its
  // classes.
  function mapDiagram() {
    for (const m of [nodeOf, clusterOf, edgeOf, lineOf, transitionOfLine,
      transitionsOfEdge]) m.clear();
    const recordOfId = recordOfDrawing;
    const transitionOfId = new Map();
    for (const r of model.states) {
      for (const t of r.transitions) transitionOfId.set(t.drawing, t);
    }
    for (const g of svg.querySelectorAll('g.node')) {
      for (const r of drawnIn(g, recordOfId)) {
        if (!r.superstate) nodeOf.set(r.name, g);
      }
    }
    for (const g of svg.querySelectorAll('g.cluster')) {
      for (const r of drawnIn(g, recordOfId)) {
        if (r.superstate) clusterOf.set(r.name, g);
      }
    }
    for (const g of svg.querySelectorAll('g.edge')) {
      const mine = drawnIn(g, transitionOfId);
      if (mine.length === 0) continue;
      transitionsOfEdge.set(g, mine);
      const lines = g.querySelectorAll('text');
      // A neighbourhood's edge may draw the lines of its first transitions
      // only.
      const capped = g.hasAttribute('data-capped');
      mine.forEach((t, i) => {
        edgeOf.set(t, g);
        if (lines.length === mine.length || (capped && i < lines.length)) {
          lineOf.set(t, lines[i]);
          transitionOfLine.set(lines[i], t);
        }
      });
    }
  }

  // A superstate's entry actions never run: their struck-through line says
  // so on hover.
  function explainStruckEntries() {
    for (const g of clusterOf.values()) {
      for (const t of g.querySelectorAll('text')) {
        if (t.getAttribute('text-decoration') !== 'line-through') continue;
        const title = document.createElementNS(SVG_NS, 'title');
        title.textContent = 'A superstate\u2019s entry actions never run: ' +
          'no transition can enter a superstate.';
        t.appendChild(title);
        t.classList.add('never-runs');
      }
    }
  }

  // --- the view: pan and zoom ------------------------------------------

  // The diagram is drawn in points; at 100 % a point is 4/3 CSS pixels, as
  // when the SVG shows at its own size.
  const FULL_SIZE = 4 / 3;
  // Fit shows the whole diagram while its node labels stay at least
  // MIN_WHOLE_TEXT_PX high: a structure to read, and states to tap. A larger
  // diagram is shown in part instead, its labels MIN_TEXT_PX high, around
  // the current state.
  const MIN_TEXT_PX = 12;
  const MIN_WHOLE_TEXT_PX = 4.25;
  // Fit leaves this many CSS pixels between the diagram and each border.
  const FIT_MARGIN = 6;
  const NODE_FONT = (() => {
    const t = svg && svg.querySelector('g.node text');
    return t ? Number(t.getAttribute('font-size')) || 12 : 12;
  })();
  const LEGIBLE = MIN_TEXT_PX / NODE_FONT;
  const MIN_WHOLE = MIN_WHOLE_TEXT_PX / NODE_FONT;
  let graphBox = (() => {
    const vb = svg ? svg.viewBox.baseVal : null;
    return vb && vb.width > 0
      ? { x: vb.x, y: vb.y, width: vb.width, height: vb.height }
      : { x: 0, y: 0, width: 1, height: 1 };
  })();
  // fitted: the view is what fit made, so it is fitted again when the
  // viewport changes size.
  const view = { x: graphBox.x, y: graphBox.y, scale: FULL_SIZE,
    fitted: false };

  function viewportSize() {
    return { width: viewport.clientWidth || 1, height: viewport.clientHeight || 1 };
  }

  // The scale at which the whole diagram fills the viewport.
  function fitScale() {
    const size = viewportSize();
    return Math.max(Math.min((size.width - 2 * FIT_MARGIN) / graphBox.width,
      (size.height - 2 * FIT_MARGIN) / graphBox.height), Number.MIN_VALUE);
  }

  function showsWhole() {
    return fitScale() >= MIN_WHOLE;
  }

  // The smallest zoom: the whole diagram when fit shows it whole (75 % for
  // one smaller than the view), else one where a state is still large
  // enough to hit.
  function minScale() {
    return showsWhole() ? Math.min(fitScale(), LEGIBLE) : LEGIBLE / 2;
  }
  const MAX_SCALE = 8;

  function applyView(fitted = false) {
    view.fitted = fitted;
    if (!svg) return;
    const size = viewportSize();
    svg.setAttribute('viewBox', [view.x, view.y, size.width / view.scale,
      size.height / view.scale].join(' '));
    document.getElementById('zoom-level').textContent =
      Math.round(view.scale / FULL_SIZE * 100) + ' %';
  }

  // The point of the diagram under a point of the viewport (CSS pixels
  // from its top left corner).
  function diagramPoint(px, py) {
    return { x: view.x + px / view.scale, y: view.y + py / view.scale };
  }

  function zoomAt(scale, px, py) {
    const next = Math.min(MAX_SCALE, Math.max(minScale(), scale));
    const p = diagramPoint(px, py);
    view.scale = next;
    view.x = p.x - px / next;
    view.y = p.y - py / next;
    applyView();
  }

  function zoomBy(factor) {
    const size = viewportSize();
    zoomAt(view.scale * factor, size.width / 2, size.height / 2);
  }

  // Centres the view on a box of the diagram.
  function centreOn(box, fitted = false) {
    const size = viewportSize();
    view.x = box.x + box.width / 2 - size.width / view.scale / 2;
    view.y = box.y + box.height / 2 - size.height / view.scale / 2;
    applyView(fitted);
  }

  // Fit: the whole diagram as large as the viewport allows, but at most at
  // 100 % (a small machine is not blown up); a diagram too large to show
  // whole is shown in part, legible, around the current state.
  function fit() {
    if (showsWhole()) {
      view.scale = Math.min(FULL_SIZE, fitScale());
      centreOn(graphBox, true);
    } else {
      view.scale = LEGIBLE;
      centreOn(graphBox);
      follow(true);
      view.fitted = true;
    }
  }

  function fullSize() {
    const size = viewportSize();
    zoomAt(FULL_SIZE, size.width / 2, size.height / 2);
  }

  // An element's box in the diagram's coordinates.
  function boxOf(e) {
    const r = e.getBoundingClientRect();
    const v = viewport.getBoundingClientRect();
    const a = diagramPoint(r.left - v.left, r.top - v.top);
    return { x: a.x, y: a.y, width: r.width / view.scale,
      height: r.height / view.scale };
  }

  // Keeps the current state in view: centres it when any of it is outside
  // (or always, when asked).
  function follow(always) {
    if (!document.getElementById('follow').checked && !always) return;
    const g = nodeOf.get(machine.getState());
    if (!g) return;
    const r = g.getBoundingClientRect();
    const v = viewport.getBoundingClientRect();
    const inside = r.left >= v.left && r.right <= v.right &&
      r.top >= v.top && r.bottom <= v.bottom;
    // A diagram shown in part stays fitted while it follows.
    if (always || !inside) centreOn(boxOf(g), view.fitted && !showsWhole());
  }

  // Dragging pans, two pointers pinch; a press that moves less than a few
  // pixels stays a click.
  const pointers = new Map();
  let pinch = null;
  let dragged = false;
  const DRAG_SLOP = 4;

  function local(e) {
    const v = viewport.getBoundingClientRect();
    return { x: e.clientX - v.left, y: e.clientY - v.top };
  }

  function setUpViewport() {
    viewport.addEventListener('wheel', (e) => {
      e.preventDefault();
      const p = local(e);
      // Pixel, line or page deltas; a pinch on a touchpad comes as a wheel
      // with the control key.
      const unit = e.deltaMode === 1 ? 16 : e.deltaMode === 2 ? 400 : 1;
      zoomAt(view.scale * Math.exp(-e.deltaY * unit * 0.0015), p.x, p.y);
    }, { passive: false });
    viewport.addEventListener('pointerdown', (e) => {
      if (e.button !== 0) return;
      pointers.set(e.pointerId, { ...local(e), startX: e.clientX,
        startY: e.clientY });
      dragged = false;
      if (pointers.size === 2) {
        // The point of the diagram between the fingers stays between them.
        const [a, b] = [...pointers.values()];
        pinch = { distance: Math.hypot(a.x - b.x, a.y - b.y) || 1,
          scale: view.scale,
          anchor: diagramPoint((a.x + b.x) / 2, (a.y + b.y) / 2) };
      }
    });
    viewport.addEventListener('pointermove', (e) => {
      const was = pointers.get(e.pointerId);
      if (!was) return;
      const now = local(e);
      if (!dragged && Math.hypot(e.clientX - was.startX,
        e.clientY - was.startY) < DRAG_SLOP) return;
      if (!dragged) {
        dragged = true;
        viewport.setPointerCapture(e.pointerId);
        viewport.classList.add('dragging');
      }
      if (pointers.size === 2 && pinch) {
        pointers.set(e.pointerId, { ...was, ...now });
        const [a, b] = [...pointers.values()];
        const distance = Math.hypot(a.x - b.x, a.y - b.y) || 1;
        view.scale = Math.min(MAX_SCALE, Math.max(minScale(),
          pinch.scale * distance / pinch.distance));
        view.x = pinch.anchor.x - (a.x + b.x) / 2 / view.scale;
        view.y = pinch.anchor.y - (a.y + b.y) / 2 / view.scale;
        applyView();
        return;
      }
      view.x -= (now.x - was.x) / view.scale;
      view.y -= (now.y - was.y) / view.scale;
      pointers.set(e.pointerId, { ...was, ...now });
      applyView();
    });
    const release = (e) => {
      pointers.delete(e.pointerId);
      if (pointers.size < 2) pinch = null;
      if (pointers.size === 0) viewport.classList.remove('dragging');
    };
    viewport.addEventListener('pointerup', release);
    viewport.addEventListener('pointercancel', release);
    // A drag that ends over a state or an edge is no click on it.
    viewport.addEventListener('click', (e) => {
      if (dragged) {
        e.stopPropagation();
        dragged = false;
      }
    }, true);
    document.getElementById('fit').addEventListener('click', fit);
    document.getElementById('full-size').addEventListener('click', fullSize);
    document.getElementById('zoom-in').addEventListener('click',
      () => zoomBy(1.25));
    document.getElementById('zoom-out').addEventListener('click',
      () => zoomBy(0.8));
    // The viewport changes size with the window, and with the page around
    // it (a scroll bar that comes or goes): a fitted view is fitted again,
    // any other keeps its centre where it was.
    let size = viewportSize();
    new ResizeObserver(() => {
      const was = size;
      size = viewportSize();
      if (was.width === size.width && was.height === size.height) return;
      if (view.fitted) {
        fit();
        return;
      }
      view.x += (was.width - size.width) / view.scale / 2;
      view.y += (was.height - size.height) / view.scale / 2;
      applyView();
    }).observe(viewport);
  }

  // --- search ----------------------------------------------------------

  let matches = [];
  let matchAt = -1;
  let lastQuery = null;

  function findMatches(query) {
    const q = query.trim().toLowerCase();
    if (q === '') return [];
    const rank = (name) => (name.toLowerCase() === q ? 0
      : name.toLowerCase().startsWith(q) ? 1 : 2);
    if (neighbourhood) return findInModel(q, rank);
    const found = [];
    for (const [name, g] of nodeOf) {
      if (name.toLowerCase().includes(q)) {
        found.push({ rank: rank(name), what: 'state ' + name, target: g });
      }
    }
    for (const [name, g] of clusterOf) {
      if (name.toLowerCase().includes(q)) {
        found.push({ rank: rank(name), what: 'superstate ' + name,
          target: g });
      }
    }
    for (const [t, line] of lineOf) {
      if (t.event.toLowerCase().includes(q)) {
        found.push({ rank: rank(t.event) + 0.5, what: 'event ' + t.event +
          ' of ' + machine.ownerOf(t).name, target: line });
      }
    }
    return found.sort((a, b) => a.rank - b.rank);
  }

  // The matches of a machine drawn a neighbourhood at a time: every record
  // and transition of the model, each with the state whose neighbourhood
  // shows it and its element there.
  function findInModel(q, rank) {
    const found = [];
    model.states.forEach((r, i) => {
      if (r.name.toLowerCase().includes(q)) {
        found.push({ rank: rank(r.name),
          what: (r.superstate ? 'superstate ' : 'state ') + r.name,
          state: firstStateIn(i),
          target: () => (r.superstate ? clusterOf : nodeOf).get(r.name) });
      }
      for (const t of r.transitions) {
        if (!t.event.toLowerCase().includes(q)) continue;
        found.push({ rank: rank(t.event) + 0.5,
          what: 'event ' + t.event + ' of ' + r.name,
          state: r.superstate ? t.target : r.name,
          target: () => lineOf.get(t) || edgeOf.get(t) });
      }
    });
    return found.sort((a, b) => a.rank - b.rank);
  }

  function search(forward) {
    const input = document.getElementById('search');
    const status = document.getElementById('search-status');
    if (input.value !== lastQuery) {
      lastQuery = input.value;
      matches = findMatches(input.value);
      matchAt = -1;
    }
    for (const e of svg.querySelectorAll('.found')) {
      e.classList.remove('found');
    }
    if (matches.length === 0) {
      status.textContent = input.value.trim() === '' ? '' : 'no match';
      return;
    }
    matchAt = (matchAt + (forward ? 1 : matches.length - 1)) % matches.length;
    const m = matches[matchAt];
    if (neighbourhood) showState(m.state);
    const target = neighbourhood ? m.target() : m.target;
    if (!target) return;
    target.classList.add('found');
    if (view.scale < LEGIBLE) zoomAt(LEGIBLE, 0, 0);
    centreOn(boxOf(target));
    status.textContent = (matchAt + 1) + ' of ' + matches.length + ': ' +
      m.what;
  }

  function setUpSearch() {
    const input = document.getElementById('search');
    input.addEventListener('keydown', (e) => {
      if (e.key === 'Enter') {
        e.preventDefault();
        search(!e.shiftKey);
      } else if (e.key === 'Escape') {
        input.value = '';
        search(true);
        input.blur();
        e.stopPropagation();
      }
    });
    input.addEventListener('input', () => search(true));
  }

  // --- states, edges and events ------------------------------------------

  const recordOfDrawing = new Map(model.states.map((r) => [r.drawing, r]));

  // Every node of a state, also a second one of the same state (a
  // neighbour both before and after the state in a neighbourhood).
  function makeStatesClickable() {
    for (const g of svg.querySelectorAll('g.node')) {
      const r = drawnIn(g, recordOfDrawing).find((x) => !x.superstate);
      if (!r) continue;
      const name = r.name;
      g.classList.add('state');
      g.setAttribute('tabindex', '0');
      g.setAttribute('role', 'button');
      g.setAttribute('aria-label', 'Force the machine into ' + name);
      g.addEventListener('click', () => force(name));
      g.addEventListener('keydown', (e) => {
        if (e.key === 'Enter' || e.key === ' ') {
          e.preventDefault();
          e.stopPropagation();
          force(name);
        }
      });
    }
  }

  // The transition that a click on an edge means: the label line clicked,
  // or the edge's transition that the current state's event would take.
  function clickedTransition(edge, target) {
    for (let e = target; e && e !== edge; e = e.parentNode) {
      if (transitionOfLine.has(e)) return transitionOfLine.get(e);
    }
    return transitionsOfEdge.get(edge).find((t) => machine.isAvailable(t)) ||
      null;
  }

  // A click on a transition that leaves the current state fires its
  // event; the others say why they do not.
  function makeEdgesClickable() {
    for (const [edge] of transitionsOfEdge) {
      // A wide invisible stroke under the path, so that an edge is easy to
      // hit at any zoom.
      const path = edge.querySelector('path');
      if (path) {
        const hit = path.cloneNode(false);
        hit.setAttribute('class', 'hit');
        edge.insertBefore(hit, path);
      }
      edge.addEventListener('click', (e) => {
        const t = clickedTransition(edge, e.target);
        if (t && machine.isAvailable(t)) {
          fire(t.event);
        } else {
          flash(t
            ? t.event + ' of ' + machine.ownerOf(t).name +
              ' does not leave the current state'
            : 'No transition of this edge leaves the current state');
        }
      });
    }
  }

  function flash(text) {
    const box = document.getElementById('diagram-status');
    box.textContent = text;
  }

  // Keys for the events: 1 to 9, then the letters; Escape resets.
  const KEYS = '123456789abcdefghijklmnopqrstuvwxyz';
  const eventButtons = new Map();
  const eventOfKey = new Map();

  const eventIndex = new Map(model.events.map((e, i) => [e, i]));
  let eventList = null; // the buttons, when only those in view are made

  function makeEventButton(event, i) {
    const b = element('button', 'event');
    b.type = 'button';
    b.dataset.event = event;
    b.title = event;
    b.appendChild(element('span', 'label', event));
    if (i < KEYS.length) {
      b.dataset.key = KEYS[i];
      b.appendChild(element('kbd', '', KEYS[i]));
      b.title += ' (key ' + KEYS[i] + ')';
    }
    b.addEventListener('click', () => fire(event));
    return b;
  }

  function makeEventButtons() {
    const box = document.getElementById('events');
    if (model.events.length === 0) {
      box.appendChild(element('p', 'note', 'The machine has no events.'));
    }
    model.events.slice(0, KEYS.length)
      .forEach((event, i) => eventOfKey.set(KEYS[i], event));
    if (model.events.length > MAX_LISTED) eventList = virtualList(box, 'div');
    if (eventList) return;
    model.events.forEach((event, i) => {
      const b = makeEventButton(event, i);
      box.appendChild(b);
      eventButtons.set(event, b);
    });
  }

  // Lists longer than this make only the rows scrolled into view, each
  // ROW_PX high.
  const MAX_LISTED = 200;
  const ROW_PX = 28;

  // A list of rows in box of which only those in view exist: show(count,
  // row), with row(i) making the element of row i, shows a list; refresh()
  // makes its rows again; stop() leaves the box empty and returns null.
  function virtualList(box, tag) {
    box.textContent = '';
    box.classList.add('virtual');
    const spacer = box.appendChild(element(tag, 'spacer'));
    let count = 0;
    let row = null;
    function paint() {
      while (spacer.nextSibling) spacer.nextSibling.remove();
      const first = Math.max(0, Math.floor(box.scrollTop / ROW_PX) - 4);
      const last = Math.min(count,
        first + Math.ceil((box.clientHeight || 600) / ROW_PX) + 8);
      for (let i = first; i < last; ++i) {
        const e = row(i);
        e.classList.add('row');
        e.style.top = i * ROW_PX + 'px';
        box.appendChild(e);
      }
    }
    box.addEventListener('scroll', paint);
    return {
      show(n, makeRow) {
        count = n;
        row = makeRow;
        spacer.style.height = n * ROW_PX + 'px';
        paint();
      },
      refresh: paint,
      stop() {
        box.removeEventListener('scroll', paint);
        box.classList.remove('virtual');
        box.textContent = '';
        return null;
      },
    };
  }

  // The overview of a machine drawn a neighbourhood at a time: every record
  // in the order of the description, nested as declared; a click on one
  // shows its neighbourhood (a superstate's: that of its first state).
  function makeOverview() {
    const box = document.getElementById('overview');
    if (!neighbourhood) return;
    box.hidden = false;
    const depth = new Map();
    for (const r of model.states) {
      depth.set(r.name, r.parent === null ? 0 : depth.get(r.parent) + 1);
    }
    const list = virtualList(box.querySelector('ol'), 'li');
    list.show(model.states.length, (i) => {
      const r = model.states[i];
      const li = element('li', r.superstate ? 'superstate' : 'state');
      const b = named('button', '', r.superstate ? '(' + r.name + ')' : r.name);
      b.type = 'button';
      b.dataset.state = r.name;
      b.style.marginLeft = Math.min(depth.get(r.name), MAX_INDENT) + 'em';
      b.addEventListener('click', () => showState(firstStateIn(i)));
      li.appendChild(b);
      return li;
    });
  }

  // The plain state of records[i], or the first one declared inside it.
  function firstStateIn(i) {
    for (let j = i; j < model.states.length; ++j) {
      if (!model.states[j].superstate) return model.states[j].name;
    }
    return null;
  }

  function setUpKeys() {
    document.addEventListener('keydown', (e) => {
      if (e.ctrlKey || e.altKey || e.metaKey) return;
      const inField = e.target instanceof HTMLInputElement;
      if (inField) return;
      if (e.key === 'Escape') {
        reset();
      } else if (e.key === '/') {
        e.preventDefault();
        document.getElementById('search').focus();
      } else if (e.key === '+' || e.key === '=') {
        zoomBy(1.25);
      } else if (e.key === '-') {
        zoomBy(0.8);
      } else if (eventOfKey.has(e.key.toLowerCase()) &&
        machine.getState() !== null) {
        fire(eventOfKey.get(e.key.toLowerCase()));
      } else {
        return;
      }
      e.preventDefault();
    });
  }

  // What fsmgen-check finds in the description, in its form: the code
  // that fsmgen writes from it would not compile, or would misbehave.
  function showWarnings() {
    const box = document.getElementById('warnings');
    const findings =
      JSON.parse(document.getElementById('fsm-findings').textContent);
    const place = (f) => 'Line ' + f.line + ', column ' + f.column;
    for (const f of findings) {
      let text = place(f) + ': ' + f.severity + ': ' + f.text;
      for (const n of f.notes) text += ' (' + place(n) + ': ' + n.text + ')';
      box.appendChild(element('p', 'warning', text));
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

  function named(tag, className, text) {
    const e = element(tag, className, text);
    e.title = text;
    return e;
  }

  // What a transition runs, from its steps in the order of the generated
  // code: the target's entry actions (when it leaves its record), its own
  // actions, then the exit actions of the record it is written in, as
  // "entry E1, E2; A1, A2; exit X".
  function runsText(t) {
    const parts = [];
    for (const [kind, prefix] of [['entry', 'entry '], ['action', ''],
      ['exit', 'exit ']]) {
      const names = t.steps.filter((s) => s.kind === kind).map((s) => s.name);
      if (names.length > 0) parts.push(prefix + names.join(', '));
    }
    return parts.join('; ');
  }

  // "Event stays" or "Event \u2192 Target", and what it runs after " / ".
  function transitionText(owner, t) {
    const runs = runsText(t);
    return t.event + (t.target === owner.name ? ' stays' : ' \u2192 ' +
      t.target) + (runs === '' ? '' : ' / ' + runs);
  }

  function describeTransition(owner, t) {
    const li = element('li');
    li.appendChild(named('strong', '', t.event));
    const stays = t.target === owner.name;
    li.appendChild(document.createTextNode(stays ? ' stays' : ' \u2192 '));
    if (!stays) li.appendChild(named('span', 'name', t.target));
    const runs = runsText(t);
    if (runs !== '') {
      li.appendChild(document.createTextNode(' / '));
      li.appendChild(named('span', 'name', runs));
    }
    if (owner.name !== machine.getState()) {
      li.appendChild(element('span', 'via', ' (from superstate ' +
        owner.name + ')'));
    }
    return li;
  }

  // Marks the edges and label lines of transitions; each edge once, as an
  // edge of many transitions has a class for each.
  function mark(transitions, className, on) {
    const edges = new Set();
    for (const t of transitions) {
      const line = lineOf.get(t);
      if (line) line.classList.toggle(className, on);
      edges.add(edgeOf.get(t));
    }
    for (const e of edges) if (e) e.classList.toggle(className, on);
  }

  // The neighbourhood of the current state while the view follows it (or
  // of the state found or picked in the overview), drawn again when that
  // state changes, with everything of the view that depends on the drawing.
  function showNeighbourhood() {
    const current = machine.getState();
    const following = document.getElementById('follow').checked;
    const wanted = following && current !== null ? current
      : picked || focus || current || firstPlainState();
    picked = null;
    if (wanted === focus || wanted === null) return;
    focus = wanted;
    const drawn = neighbourhood.draw(svg, focus);
    graphBox = drawn.box;
    mapDiagram();
    explainStruckEntries();
    makeStatesClickable();
    makeEdgesClickable();
    mark(lastTaken, 'taken', true);
    for (const hook of pageHooks.redrawn) hook();
    flash(drawn.leftOut + drawn.rightOut === 0 ? ''
      : 'Not drawn: ' + drawn.leftOut + ' more states leading here, ' +
        drawn.rightOut + ' more targets (see the lists).');
    fit();
  }

  function firstPlainState() {
    const r = model.states.find((s) => !s.superstate);
    return r ? r.name : null;
  }

  // Shows the neighbourhood of a state that the view then stops following
  // the current state for (Follow brings it back).
  let picked = null;
  function showState(name) {
    document.getElementById('follow').checked = false;
    picked = name;
    render();
  }

  let markedAvailable = [];

  // Highlights the current state and marks what each event would do; for
  // a machine drawn a neighbourhood at a time, draws the neighbourhood
  // first.
  function render() {
    if (neighbourhood) showNeighbourhood();
    const current = machine.getState();
    const name = document.getElementById('current-state');
    name.textContent = current === null ? 'none' : current;
    name.title = name.textContent;
    name.classList.toggle('none', current === null);
    for (const [n, g] of nodeOf) g.classList.toggle('current', n === current);
    const enclosing = new Set(current === null
      ? []
      : machine.lineage(current).map((r) => r.name));
    for (const [n, g] of clusterOf) {
      g.classList.toggle('enclosing', enclosing.has(n));
    }
    mark(markedAvailable, 'available', false);
    resolved = model.events.map((event) =>
      (current === null ? null : machine.resolve(current, event)));
    const available = resolved.filter((found) => found !== null);
    markedAvailable = available.map((found) => found.transition);
    mark(markedAvailable, 'available', true);
    for (const [event, b] of eventButtons) styleEventButton(b, event);
    if (eventList) showEventRows();
    showAvailable(current, available);
  }

  // What each event does in the current state, in the order of
  // model.events: {owner, transition}, or null where it is ignored.
  let resolved = [];

  function styleEventButton(b, event) {
    const current = machine.getState();
    const found = resolved[eventIndex.get(event)] || null;
    b.disabled = current === null;
    b.classList.toggle('fires', found !== null);
    b.classList.toggle('ignored', current !== null && found === null);
  }

  // The rows of the event buttons when only those in view are made: first
  // the events the current state takes, then the others, each in the order
  // of the description.
  function showEventRows() {
    const order = [];
    resolved.forEach((found, i) => { if (found !== null) order.push(i); });
    resolved.forEach((found, i) => { if (found === null) order.push(i); });
    eventList.show(order.length, (row) => {
      const i = order[row];
      const b = makeEventButton(model.events[i], i);
      styleEventButton(b, model.events[i]);
      return b;
    });
  }

  // "Transitions from here": every row in the list when they are few, else
  // only the rows scrolled into view.
  let availableList = null;
  function showAvailable(current, available) {
    const list = document.getElementById('available');
    if (available.length > MAX_LISTED) {
      if (!availableList) availableList = virtualList(list, 'li');
      availableList.show(available.length, (i) =>
        describeTransition(available[i].owner, available[i].transition));
      return;
    }
    if (availableList) availableList = availableList.stop();
    list.textContent = '';
    for (const found of available) {
      list.appendChild(describeTransition(found.owner, found.transition));
    }
    if (current !== null && list.childElementCount === 0) {
      list.appendChild(element('li', 'note', 'none: every event is ignored'));
    }
  }

  let lastTaken = [];

  function markTaken(step) {
    mark(lastTaken, 'taken', false);
    lastTaken = step.taken;
    mark(lastTaken, 'taken', true);
  }

  // --- the log -----------------------------------------------------------

  // Indentation shows the depth of a dispatch up to this level; deeper ones
  // say their depth.
  const MAX_INDENT = 6;

  function logItem(item) {
    const li = element('li', item.kind === 'dispatch' ||
      item.kind === 'ignored' || item.kind === 'getstate'
      ? item.kind
      : 'action ' + item.kind);
    li.style.marginLeft = Math.min(item.depth, MAX_INDENT) * 1.2 + 'em';
    if (item.depth > MAX_INDENT) {
      li.appendChild(element('span', 'depth', '\u21b3' + item.depth));
    }
    if (item.kind === 'ignored') {
      li.appendChild(named('span', 'name', item.name));
      li.appendChild(element('span', 'note', ' ignored: no transition'));
      return li;
    }
    const role = item.role || item.kind;
    li.appendChild(element('span', 'role', role === 'action' ? 'do' : role));
    li.appendChild(named('span', 'name', item.name));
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
    const to = named('span', 'step-to', step.to === null ? 'none' : step.to);
    if (step.kind === 'event') {
      head.appendChild(named('span', 'step-event', step.event));
      if (step.ignored) {
        head.appendChild(element('span', 'step-ignored', ' ignored'));
        head.appendChild(document.createTextNode(': stays in '));
        head.appendChild(to);
        return head;
      }
      head.appendChild(document.createTextNode(': '));
      head.appendChild(named('span', 'step-from', step.from));
      head.appendChild(document.createTextNode(' \u2192 '));
    } else {
      head.appendChild(element('span', 'step-kind',
        step.kind === 'forced' ? 'forced into ' : 'reset to '));
    }
    head.appendChild(to);
    if (step.owner && step.owner !== step.from) {
      head.appendChild(element('span', 'step-via', ' (transition of ' +
        step.owner + ')'));
    }
    return head;
  }

  let stepNumber = 0;

  function record(step) {
    const li = element('li', 'step');
    li.dataset.kind = step.kind;
    if (step.ignored) li.dataset.ignored = 'true';
    li.dataset.number = ++stepNumber;
    const body = element('div', 'step-body');
    li.appendChild(body);
    body.appendChild(stepHead(step));
    if (step.items.length > 0) {
      const ol = element('ol', 'actions');
      for (const item of step.items.slice(0, MAX_LOGGED_ITEMS)) {
        ol.appendChild(logItem(item));
      }
      body.appendChild(ol);
      if (step.items.length > MAX_LOGGED_ITEMS) {
        body.appendChild(element('p', 'capped', 'and ' +
          (step.items.length - MAX_LOGGED_ITEMS) + ' more entries, ' +
          'not shown'));
      }
    }
    for (const { owner, transition } of step.dead || []) {
      body.appendChild(element('p', 'dead', 'Dead (never taken): the other ' +
        'transition of ' + owner.name + ' on ' + transition.event + ', ' +
        transitionText(owner, transition) + '.'));
    }
    if (step.problem) body.appendChild(element('p', 'problem', step.problem));
    const log = document.getElementById('log');
    log.appendChild(li);
    let dropped = 0;
    while (log.querySelectorAll(':scope > li.step').length >
      MAX_LOGGED_STEPS) {
      log.querySelector(':scope > li.step').remove();
      ++dropped;
    }
    if (dropped > 0) {
      const note = document.getElementById('log-note');
      note.dataset.dropped = Number(note.dataset.dropped || 0) + dropped;
      note.textContent = 'The log keeps the last ' + MAX_LOGGED_STEPS +
        ' steps; ' + note.dataset.dropped + ' earlier ones are not shown.';
    }
    log.scrollTop = log.scrollHeight;
    markTaken(step);
    render();
    follow(false);
    for (const hook of pageHooks.hooks) hook(step, li);
    return li;
  }

  function clearLog() {
    document.getElementById('log').textContent = '';
    const note = document.getElementById('log-note');
    note.textContent = '';
    delete note.dataset.dropped;
  }

  // What replay.js and coverage.js build on: the model, the machine, the
  // log; each recorded step is handed to the hooks with its log entry, and
  // the redrawn hooks run each time a neighbourhood is drawn anew.
  const pageHooks = { model, machine, record, clearLog, hooks: [],
    redrawn: [], nodeOf, lineOf, transitionsOfEdge };
  window.fsmgenView = pageHooks;

  mapDiagram();
  explainStruckEntries();
  makeStatesClickable();
  makeEdgesClickable();
  makeEventButtons();
  makeOverview();
  showMachine();
  showWarnings();
  setUpViewport();
  setUpSearch();
  setUpKeys();
  document.getElementById('reset').addEventListener('click', reset);
  // Follow, checked again, brings the view back to the current state.
  document.getElementById('follow').addEventListener('change', () => {
    render();
    follow(false);
  });
  document.getElementById('clear-log').addEventListener('click', clearLog);
  // The note that says why the diagram shows a neighbourhood stands above
  // it, not in the view that pans and zooms.
  const note = document.getElementById('layout-note');
  if (note) viewport.before(note);
  if (svg) {
    svg.removeAttribute('width');
    svg.removeAttribute('height');
    svg.setAttribute('preserveAspectRatio', 'xMinYMin meet');
  }
  render();
  fit();
  if (machine.getState() !== null) follow(false);
})();
