// The simulator's machine against the rows of fsmgen-test's suites: reads a
// JSON list of {name, model, events, rows, tour} on standard input and
// prints one line for each row on which createMachine disagrees; exit
// status 1 when there is one.
'use strict';
const fs = require('fs');
const { createMachine } = require(process.argv[2]);

const machines = JSON.parse(fs.readFileSync(0, 'utf8'));
const problems = [];
let checked = 0;

function agrees(m, where, row) {
  const step = m.fire(row.event);
  const calls = step.items.map((item) => item.name).join(' ');
  checked += 1;
  if (step.to !== row.target || calls !== row.calls) {
    problems.push(`${where}: the simulator goes to ${step.to} calling ` +
      `'${calls}', the suite expects ${row.target} calling '${row.calls}'`);
  }
}

for (const machine of machines) {
  const m = createMachine(machine.model);
  const taken = new Set();
  for (const row of machine.rows) {
    taken.add(row.state + ' ' + row.event);
    m.setState(row.state);
    agrees(m, `${machine.name} ${row.name}`, row);
  }
  for (const state of machine.states) {
    for (const event of machine.events) {
      if (taken.has(state + ' ' + event)) continue;
      m.setState(state);
      agrees(m, `${machine.name} ${state} ignoring ${event}`,
        { event, target: state, calls: '' });
    }
  }
  m.reset();
  machine.tour.forEach((i, step) => {
    const row = machine.rows[i];
    if (m.getState() !== row.state) {
      problems.push(`${machine.name} tour step ${step + 1}: the simulator ` +
        `is in ${m.getState()}, the suite expects ${row.state}`);
    }
    agrees(m, `${machine.name} tour step ${step + 1}`, row);
  });
}
for (const problem of problems) console.log(problem);
console.log(`${checked} rows and steps checked, ${problems.length} disagree`);
process.exit(problems.length === 0 ? 0 : 1);
