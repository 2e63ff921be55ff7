// The real thing for the cross-check: fsmgen's code for a description,
// compiled with a context class that records every action the machine
// calls, and a driver that runs a script of steps on it. Everything it
// needs is read from the generated files, not from the simulator's page.
'use strict';

const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

// What the generated header and implementation declare and call.
function readGenerated(dir) {
  const files = fs.readdirSync(dir);
  const headerName = files.find((f) => f.endsWith('.h'));
  const header = fs.readFileSync(path.join(dir, headerName), 'utf8');
  const code = fs.readFileSync(
    path.join(dir, files.find((f) => f.endsWith('.cpp'))), 'utf8');
  const all = (re, text) => [...text.matchAll(re)].map((m) => m[1]);
  const [, machine] = /^class (\S+);$/m.exec(header);
  const [, context] = new RegExp(`^class ${machine} : public (\\S*) \\{$`, 'm')
    .exec(header);
  return {
    headerName,
    machine,
    context,
    includes: all(/^#include "(.+)"$/gm, header),
    events: all(/^ {2}void (\S+)\(\) \{itsState->/gm, header),
    states: all(/^ {2}static \S+ (\S+)State;$/gm, header),
    hasConstructor: header.includes('();// default constructor'),
    actions: [...new Set(all(/^ {2}s\.(\S+)\(\);$/gm, code))],
  };
}

function recorderHeader(g) {
  const methods = g.actions.map((a) => `  void ${a}() { Recorded.push_back("${a}"); }`);
  return [
    '#include <string>',
    '#include <vector>',
    'extern std::vector<std::string> Recorded;',
    `class ${g.context} {`,
    ' public:',
    ...methods,
    '};',
    '',
  ].join('\n');
}

// Reads lines "event E", "force S" and "reset -"; after each prints the
// state ("none" before any) and the actions recorded during the step.
function driverSource(g) {
  const m = g.machine;
  const branch = (names, call) => names
    .map((n) => `    else if (name == "${n}") ${call(n)};`).join('\n');
  return `#include "${g.headerName}"
#include <iostream>
std::vector<std::string> Recorded;
int main() {
  ${m}* machine = new ${m};
  bool known = ${g.hasConstructor};
  std::string verb, name;
  while (std::cin >> verb >> name) {
    Recorded.clear();
    if (verb == "reset") {
      delete machine;
      machine = new ${m};
      known = ${g.hasConstructor};
    } else if (verb == "force") {
      if (false) {}
${branch(g.states, (s) => `machine->SetState(${m}::${s}State)`)}
      else return 2;
      known = true;
    } else if (known) {
      if (false) {}
${branch(g.events, (e) => `machine->${e}()`)}
      else return 2;
    }
    std::cout << "state " << (known ? machine->GetState().StateName() : "none")
              << "\\nactions";
    for (const std::string& a : Recorded) std::cout << ' ' << a;
    std::cout << std::endl;
  }
}
`;
}

// Generates and compiles the code of a description in dir. Returns what
// it declares and a function that runs steps (as harness.runSteps takes
// them) and returns [{state, actions}] for each; or, when the code does not
// compile, {compiled: false, errors}.
function buildMachine(fsmgen, description, dir) {
  execFileSync(fsmgen, [], { cwd: dir, input: fs.readFileSync(description) });
  const g = readGenerated(dir);
  for (const inc of g.includes) fs.writeFileSync(path.join(dir, inc), '');
  fs.writeFileSync(path.join(dir, 'recorder.h'), recorderHeader(g));
  fs.writeFileSync(path.join(dir, 'driver.cc'), driverSource(g));
  const exe = path.join(dir, 'driver');
  const cpp = fs.readdirSync(dir).find((f) => f.endsWith('.cpp'));
  const cc = spawnSync('g++', ['-std=c++17', '-w', '-include', 'recorder.h',
    '-o', exe, 'driver.cc', cpp], { cwd: dir, encoding: 'utf8' });
  if (cc.status !== 0) return { ...g, compiled: false, errors: cc.stderr };
  const run = (steps) => {
    const input = steps.map((s) => (s === '!reset' ? 'reset -'
      : s.startsWith('@') ? `force ${s.slice(1)}` : `event ${s}`)).join('\n');
    const out = execFileSync(exe, [], { input: input + '\n', encoding: 'utf8' });
    const lines = out.split('\n');
    const results = [];
    for (let i = 0; i + 1 < lines.length; i += 2) {
      results.push({
        state: lines[i].replace(/^state /, ''),
        actions: lines[i + 1].split(' ').slice(1),
      });
    }
    return results;
  };
  return { ...g, compiled: true, run };
}

module.exports = { buildMachine };
