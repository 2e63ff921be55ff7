// Measures the pictures of large machines against their targets: for
// machines of 300, 1,000 and 10,000 transitions of both shapes of
// generate.py, and the 30,000 transitions of one state, the seconds that
// fsmgen-sim takes to write its page (target: 10 s at 1,000, 60 s at
// 10,000), that fsmgen-dot | dot -Tsvg takes (fsmgen_add_pictures' SVG;
// stopped after 120 s), that the page takes to open in Chromium (target:
// 5 s) and that a click on an event takes to answer (target: 100 ms).
//
//     node bench/pictures_bench.js build/fsmgen-sim build/fsmgen-dot work-dir
'use strict';

const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const h = require('../tests/sim/browser/harness');

const [SIM, DOT_TOOL, WORK] = process.argv.slice(2).map((p) => path.resolve(p));
const GENERATE = path.join(__dirname, 'generate.py');

function seconds(since) {
  return Number(process.hrtime.bigint() - since) / 1e9;
}

function machines() {
  const list = [];
  for (const n of [300, 1000, 10000]) {
    for (const shape of ['modules', 'bench']) {
      const file = path.join(WORK, `pictures-${shape}-${n}.fsm`);
      fs.writeFileSync(file, execFileSync('python3', [GENERATE, '--shape',
        shape, '--seed', '1', '--transitions', String(n)]));
      list.push({ name: `${shape} ${n}`, file });
    }
  }
  const lines = ['FSMName Wide', 'Initial A', '{', '  A', '  {'];
  for (let i = 0; i < 30000; ++i) lines.push(`    E${i} B {}`);
  lines.push('  }', '  B { Back A {} }', '}');
  const wide = path.join(WORK, 'pictures-wide-30000.fsm');
  fs.writeFileSync(wide, lines.join('\n') + '\n');
  list.push({ name: 'one state 30000', file: wide });
  return list;
}

function timeSvg(file) {
  const start = process.hrtime.bigint();
  const r = spawnSync('sh', ['-c', '"$0" "$1" 2>/dev/null | dot -Tsvg >/dev/null',
    DOT_TOOL, file], { timeout: 120000 });
  return r.status === 0 ? seconds(start).toFixed(2) : 'failed or > 120';
}

async function main() {
  fs.mkdirSync(WORK, { recursive: true });
  const browser = await h.launch();
  console.log('machine            sim s   svg s   open s  click ms  stderr lines');
  for (const m of machines()) {
    let start = process.hrtime.bigint();
    const r = spawnSync(SIM, [m.file], { maxBuffer: 1 << 30 });
    const sim = seconds(start);
    const page = m.file.replace(/\.fsm$/, '.html');
    fs.writeFileSync(page, r.stdout);
    const svg = timeSvg(m.file);
    start = process.hrtime.bigint();
    const opened = await h.open(browser, page);
    const open = seconds(start);
    const click = await opened.page.evaluate(() => {
      const b = document.querySelector('#events button.fires') ||
        document.querySelector('#events button');
      const t = performance.now();
      if (b) b.click();
      return performance.now() - t;
    });
    await opened.page.close();
    const stderr = r.stderr.toString().split('\n').filter((l) =>
      !/^\S+:\d+:\d+: (warning|note)/.test(l) && l !== '').length;
    console.log(`${m.name.padEnd(18)} ${sim.toFixed(2).padStart(6)} ` +
      `${String(svg).padStart(7)} ${open.toFixed(2).padStart(7)} ` +
      `${click.toFixed(0).padStart(8)}  ${stderr}`);
  }
  await browser.close();
}

main();
