// Makes the README's picture of a simulator page, after a few events:
//   node tests/sim/browser/screenshot.js <fsmgen-sim> <description> <png> [event...]
'use strict';

const path = require('node:path');
const h = require('./harness');

async function main([sim, description, png, ...steps]) {
  const file = h.makePage(sim, path.resolve(description),
    h.scratchDir('fsmgen-screenshot-'));
  const browser = await h.launch();
  try {
    const { page } = await h.open(browser, file);
    await h.runSteps(page, steps);
    await page.screenshot({ path: png, fullPage: true });
  } finally {
    await browser.close();
  }
}

main(process.argv.slice(2)).catch((e) => {
  console.error(e);
  process.exit(1);
});
