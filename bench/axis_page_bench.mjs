// The interactive axis page in Debian's chromium, for the benchmark table: for each page
// of DIR (page-10000.html, page-200000.html, written by qorvri_bench_page), the load time
// (from navigation to the first frame drawn, the median of three loads), the frame time
// of a turn (projection and drawing of one step of a drag, the median and the 95th
// percentile of 60 turns), and the script's heap after the load. One JSON line a page.
//
//   node axis_page_bench.mjs DIR
//
// Exits 77 with the reason when chromium or playwright-core is not there.
import { accessSync, constants, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { delimiter, join } from 'node:path';
import { pathToFileURL } from 'node:url';

const [dir] = process.argv.slice(2);
const chromiumPath = process.env.QORVRI_CHROMIUM || (process.env.PATH || '').split(delimiter)
  .map((d) => join(d, 'chromium')).find((p) => { try { accessSync(p, constants.X_OK); return true; } catch { return false; } });
if (!chromiumPath) {
  console.log(JSON.stringify({ skipped: 'no chromium on PATH' }));
  process.exit(77);
}
let chromium;
try {
  const require = createRequire(new URL('../tests/browser/package.json', import.meta.url));
  ({ chromium } = require('playwright-core'));
} catch (e) {
  console.log(JSON.stringify({ skipped: 'playwright-core is not installed (.ci/install-deps browser)' }));
  process.exit(77);
}
const root = typeof process.getuid === 'function' && process.getuid() === 0;
const browser = await chromium.launch({
  executablePath: chromiumPath,
  chromiumSandbox: !root,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--enable-precise-memory-info'],
});
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const percentile = (v, p) => [...v].sort((a, b) => a - b)[Math.min(v.length - 1, Math.floor(v.length * p))];
try {
  for (const frames of [10000, 200000]) {
    const file = join(dir, `page-${frames}.html`);
    const loads = [];
    let turns = [];
    let heap = 0;
    let shown = 0;
    for (let round = 0; round < 3; ++round) {
      const tab = await browser.newPage({ viewport: { width: 1280, height: 800 } });
      const started = Date.now();
      await tab.goto(pathToFileURL(file).href, { timeout: 120_000 });
      await tab.waitForFunction(() => window.qorvriAxisView !== undefined, null, { timeout: 120_000 });
      // The first frame is drawn in the animation frame after the script ran.
      await tab.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
      loads.push(Date.now() - started);
      if (round === 0) {
        turns = await tab.evaluate(() => {
          const times = [];
          for (let k = 0; k < 60; ++k) times.push(window.qorvriAxisView.turn(1.5));
          return times;
        });
        heap = await tab.evaluate(() => (performance.memory ? performance.memory.usedJSHeapSize : 0));
        shown = await tab.evaluate(() => window.qorvriAxisView.frames);
      }
      await tab.close();
    }
    console.log(JSON.stringify({
      frames, shown, bytes: statSync(file).size, load_ms: median(loads),
      turn_ms: median(turns), turn_p95_ms: percentile(turns, 0.95), heap_bytes: heap,
    }));
  }
} finally {
  await browser.close();
}
