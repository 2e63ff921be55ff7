// The coverage of fsmgen-sim --coverage on the page's diagram: each edge
// of a transition taken drawn solid with its count on each of its label's
// lines, each edge none of whose transitions was taken dashed, each state
// never entered greyed. Counts are fsmgen-cov's (its JSON document),
// summed over the plain states that take a transition.
'use strict';

// The count of each of the model's transitions (objects of model.states).
function transitionCounts(model, coverage) {
  const counts = new Map();
  const records = new Map(model.states.map((r) => [r.name, r]));
  for (const s of coverage.states) {
    for (const t of s.transitions) {
      const owner = records.get(t.owner);
      const transition = owner && owner.transitions.find((x) =>
        x.event === t.event);
      if (transition) {
        counts.set(transition, (counts.get(transition) || 0) + t.count);
      }
    }
  }
  return counts;
}

function showCoverage(view, coverage) {
  const counts = transitionCounts(view.model, coverage);
  for (const [edge, transitions] of view.transitionsOfEdge) {
    const taken = transitions.some((t) => (counts.get(t) || 0) > 0);
    edge.classList.add(taken ? 'covered' : 'uncovered');
    for (const t of transitions) {
      const line = view.lineOf.get(t);
      if (line) line.textContent += ' \u00d7' + (counts.get(t) || 0);
    }
  }
  for (const s of coverage.states) {
    const node = view.nodeOf.get(s.name);
    if (node && s.entered === 0) node.classList.add('never-entered');
  }
  document.getElementById('coverage-status').textContent = 'Coverage: ' +
    coverage.taken + ' of ' + coverage.takeable + ' transitions taken (' +
    coverage.percent.toFixed(1) + ' %); dashed: never taken, grey: never ' +
    'entered.';
}

if (typeof document === 'object' && typeof window === 'object' &&
  window.fsmgenView) {
  const coverage = JSON.parse(
    document.getElementById('fsm-coverage').textContent);
  if (coverage !== null) {
    const view = window.fsmgenView;
    showCoverage(view, coverage);
    // A machine drawn a neighbourhood at a time gets its marks again on
    // each drawing.
    view.redrawn.push(() => showCoverage(view, coverage));
  }
}

if (typeof module === 'object' && module && module.exports) {
  module.exports = { transitionCounts };
}
