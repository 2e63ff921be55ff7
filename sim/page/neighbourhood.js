// The neighbourhood of one state, drawn by the simulator page itself when
// the whole diagram is not (too large to stay legible, or Graphviz could not
// lay it out): the state inside the frames of its superstates, every record
// with a transition into it on the left, every target of its own and its
// superstates' transitions on the right, and the transitions that stay as
// loops above it. It is drawn with the marks and the drawing ids of
// Graphviz's drawing (docs/diagrams.md), so that the page's view finds and
// marks it as it does the whole diagram: one edge per record and target,
// one label line per transition, written as the drawing writes it.
'use strict';

// A drawer of neighbourhoods for the page's model; the machine gives each
// record's lineage. An edge's label shows the lines of its first
// maxLines transitions and the count of the others.
function createNeighbourhood(model, machine, maxLines) {
  const SVG_NS = 'http://www.w3.org/2000/svg';
  // At most this many neighbours a side and label lines an edge are drawn;
  // the page's lists show the rest.
  const MAX_NEIGHBOURS = 40;
  const MAX_LINES = maxLines;
  const FONT = 12; // points, as Graphviz's drawing
  const LINE = 15;
  const CHAR = 6.6; // a character's width, roughly, at FONT
  const PAD = 8;
  const GAP = 48; // between a column of labels and the centre
  const FRAME = 12; // a frame's border around what it holds

  // Who leads into each record: target name -> [{owner, transition}].
  const incoming = new Map();
  for (const r of model.states) {
    for (const t of r.transitions) {
      if (!incoming.has(t.target)) incoming.set(t.target, []);
      incoming.get(t.target).push({ owner: r, transition: t });
    }
  }

  function make(tag, attributes, text) {
    const e = document.createElementNS(SVG_NS, tag);
    for (const [k, v] of Object.entries(attributes || {})) {
      e.setAttribute(k, String(v));
    }
    if (text !== undefined) e.textContent = text;
    return e;
  }

  function textWidth(text) {
    return text.length * CHAR;
  }

  // Groups the transitions of [{owner, transition}] by owner and target, in
  // the order of their first transition, keeping the order written.
  function edges(list) {
    const byPair = new Map();
    for (const { owner, transition } of list) {
      const key = owner.name + '\u0000' + transition.target;
      if (!byPair.has(key)) {
        byPair.set(key, { owner, target: transition.target, transitions: [] });
      }
      byPair.get(key).transitions.push(transition);
    }
    for (const e of byPair.values()) {
      e.transitions.sort((a, b) => a.number - b.number);
    }
    return [...byPair.values()];
  }

  // The label lines of an edge: at most MAX_LINES, then how many more.
  function labelLines(edge) {
    const lines = edge.transitions.slice(0, MAX_LINES)
      .map((t) => ({ text: t.label, transition: t }));
    const more = edge.transitions.length - lines.length;
    if (more > 0) {
      lines.push({ text: '\u2026 and ' + more + ' more (see the lists)' });
    }
    return lines;
  }

  // A plain state's box: its name, its entry actions, and the superstate
  // it is declared in, since a neighbour stands outside the centre's frames.
  function stateBox(record, caption) {
    const lines = [record.name];
    if (record.entryLabel !== '') lines.push(record.entryLabel);
    if (caption && record.parent !== null) lines.push('in ' + record.parent);
    const width = Math.max(...lines.map(textWidth)) + 2 * PAD;
    return { record, lines, width, height: lines.length * LINE + 10 };
  }

  function drawState(parent, box, x, y) {
    const g = make('g', { class: 'node ' + box.record.drawing });
    g.appendChild(make('title', {}, box.record.name));
    const r = 6;
    const [w, h] = [box.width, box.height];
    g.appendChild(make('path', {
      fill: 'none', stroke: 'black',
      d: `M${x + r},${y}H${x + w - r}Q${x + w},${y} ${x + w},${y + r}` +
        `V${y + h - r}Q${x + w},${y + h} ${x + w - r},${y + h}H${x + r}` +
        `Q${x},${y + h} ${x},${y + h - r}V${y + r}Q${x},${y} ${x + r},${y}Z`,
    }));
    box.lines.forEach((line, i) => {
      const t = make('text', {
        'text-anchor': 'middle', x: x + w / 2, y: y + 5 + LINE * (i + 0.8),
        'font-family': 'Helvetica,Arial,sans-serif', 'font-size': FONT,
      }, line);
      if (i === 2 || (i === 1 && box.record.entryLabel === '')) {
        t.setAttribute('fill', '#6e7781');
      }
      g.appendChild(t);
    });
    parent.appendChild(g);
  }

  // A superstate's frame: its name, its entry actions struck through (they
  // never run), and its border.
  function frameLines(record) {
    const lines = [{ text: record.name }];
    if (record.entryLabel !== '') {
      lines.push({ text: record.entryLabel, struck: true });
    }
    return lines;
  }

  function drawFrame(parent, record, x, y, w, h, dashed) {
    const g = make('g', { class: 'cluster ' + record.drawing });
    g.appendChild(make('title', {}, 'cluster (' + record.name + ')'));
    g.appendChild(make('polygon', {
      fill: 'none', stroke: 'black', 'stroke-dasharray': dashed ? '5,2' : '',
      points: `${x},${y} ${x + w},${y} ${x + w},${y + h} ${x},${y + h}`,
    }));
    frameLines(record).forEach((line, i) => {
      const t = make('text', {
        'text-anchor': 'middle', x: x + w / 2, y: y + LINE * (i + 1),
        'font-family': 'Helvetica,Arial,sans-serif', 'font-size': FONT,
      });
      if (line.struck) {
        t.setAttribute('text-decoration', 'line-through');
        t.appendChild(make('tspan', {}, line.text));
        const note = make('tspan', { 'text-decoration': 'none' },
          ' (never runs)');
        t.appendChild(note);
      } else {
        t.textContent = line.text;
      }
      g.appendChild(t);
    });
    parent.appendChild(g);
  }

  // An edge: its path, its arrow at end ([x, y, direction]: 1 to the
  // right, 0 downwards), and its label lines, left-aligned from (lx, ly)
  // down. When not every line is drawn, the first lines are those of the
  // first transitions (data-capped), and the count of the others follows
  // outside the edge, as no line of the edge's label.
  function drawEdge(parent, edge, path, end, lx, ly) {
    const ids = edge.transitions.map((t) => t.drawing).join(' ');
    // Many ids go into data-transitions, as the page's own diagram keeps
    // them for an edge of many lines.
    const capped = edge.transitions.length > MAX_LINES;
    const g = make('g', capped
      ? { class: 'edge', 'data-capped': 'true', 'data-transitions': ids }
      : { class: 'edge ' + ids });
    g.appendChild(make('title', {}, edge.owner.name + '->' + edge.target));
    g.appendChild(make('path', { fill: 'none', stroke: 'black', d: path }));
    const [x, y, right] = end;
    g.appendChild(make('polygon', {
      fill: 'black', stroke: 'black',
      points: right ? `${x},${y} ${x - 9},${y - 3.5} ${x - 9},${y + 3.5}`
        : `${x},${y} ${x - 3.5},${y - 9} ${x + 3.5},${y - 9}`,
    }));
    const lines = labelLines(edge);
    lines.forEach((line, i) => {
      const t = make('text', {
        'text-anchor': 'start', x: lx, y: ly + LINE * (i + 0.8),
        'font-family': 'Helvetica,Arial,sans-serif', 'font-size': FONT,
      }, line.text);
      if (line.transition) {
        g.appendChild(t);
      } else {
        t.setAttribute('fill', '#6e7781');
        parent.appendChild(t);
      }
    });
    parent.appendChild(g);
  }

  function labelHeight(edge) {
    return labelLines(edge).length * LINE;
  }

  function labelWidth(edge) {
    return Math.max(...labelLines(edge).map((l) => textWidth(l.text)));
  }

  // A column of neighbours, each with the label of its edge above the
  // edge's end: [{edge, box, top, y (the edge's end), height}].
  function column(list, boxOf) {
    let top = 0;
    return list.map((edge) => {
      const box = boxOf(edge);
      const y = top + Math.max(labelHeight(edge) + 6, box.height / 2);
      const row = { edge, box, top, y };
      top = y + box.height / 2 + 14;
      return row;
    });
  }

  function columnHeight(rows) {
    return rows.length === 0 ? 0
      : rows[rows.length - 1].y + rows[rows.length - 1].box.height / 2;
  }

  function neighbourBox(record) {
    if (!record.superstate) return stateBox(record, true);
    const lines = frameLines(record).map((l) => l.text +
      (l.struck ? ' (never runs)' : ''));
    return { record, frame: true,
      width: Math.max(...lines.map(textWidth)) + 2 * PAD,
      height: lines.length * LINE + 16 };
  }

  function drawNeighbour(parent, box, x, y) {
    if (box.frame) {
      drawFrame(parent, box.record, x, y, box.width, box.height, true);
    } else {
      drawState(parent, box, x, y);
    }
  }

  // Draws the neighbourhood of the plain state focus into svg, replacing
  // what it held; returns the drawing's box and what was left out.
  function draw(svg, focus) {
    svg.textContent = '';
    const lineage = machine.lineage(focus); // the state, then outwards
    const inLineage = new Set(lineage.map((r) => r.name));
    const own = [];
    for (const r of lineage) {
      for (const t of r.transitions) own.push({ owner: r, transition: t });
    }
    const out = edges(own);
    const loops = out.filter((e) => e.target === focus);
    const right = out.filter((e) => e.target !== focus);
    const left = edges((incoming.get(focus) || [])
      .filter((i) => !inLineage.has(i.owner.name)));
    const shownLeft = left.slice(0, MAX_NEIGHBOURS);
    const shownRight = right.slice(0, MAX_NEIGHBOURS);
    const leftRows = column(shownLeft, (e) => neighbourBox(e.owner));
    const rightRows = column(shownRight,
      (e) => neighbourBox(machine.record(e.target)));

    // The centre: loops' labels, then the state, inside its frames.
    const focusBox = stateBox(machine.record(focus), false);
    const supers = lineage.slice(1); // innermost first
    const loopsHeight = loops.reduce((h, e) => h + labelHeight(e) + 10, 0);
    const loopsWidth = Math.max(0, ...loops.map((e) => labelWidth(e) + 30));
    let innerW = Math.max(focusBox.width, loopsWidth);
    let innerH = loopsHeight + focusBox.height;
    const frames = supers.map((r) => {
      const head = frameLines(r).length * LINE + 4;
      const w = Math.max(innerW + 2 * FRAME,
        ...frameLines(r).map((l) => textWidth(l.text) + 100));
      const h = innerH + head + 2 * FRAME;
      const f = { record: r, head, w, h, innerW, innerH };
      innerW = w;
      innerH = h;
      return f;
    });
    const centreW = innerW;
    const centreH = innerH;

    const leftNodeW = Math.max(0, ...leftRows.map((r) => r.box.width));
    const leftLabelW = Math.max(0, ...shownLeft.map(labelWidth));
    const rightLabelW = Math.max(0, ...shownRight.map(labelWidth));
    const cx = leftRows.length === 0 ? 0 : leftNodeW + PAD + leftLabelW + GAP;
    const height = Math.max(centreH, columnHeight(leftRows),
      columnHeight(rightRows)) + 2 * PAD;
    const cy = (height - centreH) / 2;

    const graph = make('g', { class: 'graph neighbourhood' });
    svg.appendChild(graph);
    // Frames from the outermost in, each centred in the one around it.
    let [fx, fy, fw] = [cx, cy, centreW];
    const frameBoxes = [];
    for (const f of frames.slice().reverse()) {
      const x = fx + (fw - f.w) / 2;
      drawFrame(graph, f.record, x, fy, f.w, f.h, false);
      frameBoxes.unshift({ record: f.record, x, y: fy, w: f.w, h: f.h });
      fx = x + FRAME;
      fy += FRAME + f.head;
      fw = f.w - 2 * FRAME;
    }
    const sx = fx + (fw - focusBox.width) / 2;
    const sy = fy + loopsHeight;
    drawState(graph, focusBox, sx, sy);
    const sMid = sy + focusBox.height / 2;

    // Loops: from the state's top (or its superstate's frame) back into it.
    let ly = fy;
    for (const e of loops) {
      const h = labelHeight(e) + 10;
      const bandY = ly + h - 4;
      const frame = frameBoxes.find((b) => b.record === e.owner);
      const startX = frame ? frame.x : sx + focusBox.width * 0.75;
      const startY = frame ? bandY : sy;
      const endX = sx + focusBox.width * 0.3;
      const path = frame
        ? `M${startX},${startY}H${endX}V${sy}`
        : `M${startX},${startY}V${bandY}H${endX}V${sy}`;
      drawEdge(graph, e, path, [endX, sy, 0], endX + 6, ly);
      ly += h;
    }

    // Left: each record that leads into the state, its edge to the state.
    for (const row of leftRows) {
      const y = PAD + row.y;
      const nx = leftNodeW - row.box.width;
      drawNeighbour(graph, row.box, nx, y - row.box.height / 2);
      const x1 = leftNodeW;
      drawEdge(graph, row.edge,
        `M${x1},${y}C${x1 + GAP},${y} ${sx - GAP},${sMid} ${sx},${sMid}`,
        [sx, sMid, 1], x1 + PAD, PAD + row.top);
    }
    // Right: each target, its edge from the state or the frame of the
    // superstate whose transition it is.
    const rx = cx + centreW + GAP;
    const nodeX = rx + rightLabelW + PAD;
    for (const row of rightRows) {
      const y = PAD + row.y;
      drawNeighbour(graph, row.box, nodeX, y - row.box.height / 2);
      const frame = frameBoxes.find((b) => b.record === row.edge.owner);
      const x1 = frame ? frame.x + frame.w : sx + focusBox.width;
      const y1 = frame ? Math.min(Math.max(y, frame.y + frame.h / 2),
        frame.y + frame.h) : sMid;
      drawEdge(graph, row.edge,
        `M${x1},${y1}C${x1 + GAP},${y1} ${rx - GAP},${y} ${nodeX},${y}`,
        [nodeX, y, 1], rx, PAD + row.top);
    }
    if (model.initial === focus) {
      const [px, py] = [sx - 18, sy - 10];
      const g = make('g', { class: 'node' });
      g.appendChild(make('title', {}, 'start point'));
      g.appendChild(make('ellipse', { fill: 'black', stroke: 'black',
        cx: px, cy: py, rx: 4, ry: 4 }));
      g.appendChild(make('path', { fill: 'none', stroke: 'black',
        d: `M${px + 3},${py + 3}L${sx},${sy + 4}` }));
      graph.appendChild(g);
    }
    const width = nodeX + (rightRows.length === 0 ? 0
      : Math.max(...rightRows.map((r) => r.box.width))) + PAD;
    svg.setAttribute('viewBox', `0 0 ${Math.max(width, cx + centreW + PAD)} ${height}`);
    return {
      box: { x: 0, y: 0, width: Math.max(width, cx + centreW + PAD), height },
      leftOut: left.length - shownLeft.length,
      rightOut: right.length - shownRight.length,
    };
  }

  return { draw };
}
