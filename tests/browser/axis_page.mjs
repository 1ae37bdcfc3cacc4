// The interactive axis page of `qorvri axis FILE --html OUT.html` in a real browser:
// Debian's chromium, headless, driven by playwright-core. For the samples and for four
// frames at one point: no console error, no network request, a drag changes the
// picture, clicking a list entry highlights that frame and shows its name, the filter
// keeps the entries of a name, and every arrow of the four frames stays visible.
//
//   node axis_page.mjs QORVRI SAMPLES_DIR [SCREENSHOT_DIR]
//
// Exits 77 (a skip for CTest) with the reason when chromium or playwright-core is not
// there; the browser is found on PATH as chromium, or named by QORVRI_CHROMIUM.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync, copyFileSync, accessSync, constants } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import { pathToFileURL } from 'node:url';

const SKIP = 77;
const [qorvri, samples, screenshots] = process.argv.slice(2);
if (!qorvri || !samples) {
  console.error('usage: node axis_page.mjs QORVRI SAMPLES_DIR [SCREENSHOT_DIR]');
  process.exit(2);
}

function findChromium() {
  if (process.env.QORVRI_CHROMIUM) return process.env.QORVRI_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = join(dir, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  return null;
}

const chromiumPath = findChromium();
if (!chromiumPath) {
  console.log('SKIP: no chromium on PATH (install Debian\'s chromium, or set QORVRI_CHROMIUM)');
  process.exit(SKIP);
}
let chromium;
try {
  ({ chromium } = await import('playwright-core'));
} catch (e) {
  console.log('SKIP: playwright-core is not installed (npm ci in tests/browser): ' + e.message);
  process.exit(SKIP);
}

// Everything the test does must end within this bound, whatever the browser does.
const watchdog = setTimeout(() => {
  console.error('FAIL: the browser tests took longer than 90 s');
  process.exit(1);
}, 90_000);

const failures = [];
const check = (ok, what) => {
  if (!ok) failures.push(what);
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
};

const temp = mkdtempSync(join(tmpdir(), 'qorvri-browser-'));
const h = Math.sqrt(0.5);
const four = [
  ['Base', [1, 0, 0, 0, 1, 0, 0, 0, 1]],
  ['About X', [1, 0, 0, 0, 0, 1, 0, -1, 0]],
  ['About Z', [0, 1, 0, -1, 0, 0, 0, 0, 1]],
  ['Half about Z', [h, h, 0, -h, h, 0, 0, 0, 1]],
].map(([name, d]) => `**axis\n10 20 30 ${d.join(' ')}\nname\t${name}\n**endaxis\n`).join('');
writeFileSync(join(temp, 'four.txt'), four);
copyFileSync(join(samples, 'axes.txt'), join(temp, 'axes.txt'));

function page(input) {
  const out = join(temp, input.replace('.txt', '.html'));
  execFileSync(qorvri, ['axis', join(temp, input), '--html', out], { stdio: 'pipe' });
  return out;
}

// The share of segment a (from 30% of its length on) within width pixels of segment b.
function covered(a, b, width) {
  const distance = (px, py) => {
    const dx = b.x2 - b.x1;
    const dy = b.y2 - b.y1;
    const sq = dx * dx + dy * dy;
    const t = Math.max(0, Math.min(1, sq > 0 ? ((px - b.x1) * dx + (py - b.y1) * dy) / sq : 0));
    return Math.hypot(px - (b.x1 + t * dx), py - (b.y1 + t * dy));
  };
  let n = 0;
  let inside = 0;
  for (let s = 12; s <= 40; ++s, ++n) {
    const t = s / 40;
    if (distance(a.x1 + (a.x2 - a.x1) * t, a.y1 + (a.y2 - a.y1) * t) < width) ++inside;
  }
  return inside / n;
}

const root = typeof process.getuid === 'function' && process.getuid() === 0;
const browser = await chromium.launch({
  executablePath: chromiumPath,
  headless: true,
  // The sandbox stays on but for root, where chromium will not start with it.
  chromiumSandbox: !root,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'],
  timeout: 30_000,
});
try {
  for (const [input, name, frames] of [['axes.txt', 'Flange', 3], ['four.txt', 'About Z', 4]]) {
    const html = page(input);
    const context = await browser.newContext({ viewport: { width: 1100, height: 700 } });
    const tab = await context.newPage();
    const errors = [];
    const requests = [];
    tab.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    tab.on('pageerror', (e) => errors.push(String(e)));
    tab.on('request', (r) => { if (!r.url().startsWith('file:')) requests.push(r.url()); });
    await tab.goto(pathToFileURL(html).href, { timeout: 20_000 });
    await tab.waitForFunction(() => window.qorvriAxisView !== undefined, null, { timeout: 10_000 });
    await tab.waitForTimeout(200);
    check(await tab.evaluate(() => window.qorvriAxisView.frames) === frames,
      `${input}: the page holds its ${frames} frames`);
    const canvas = tab.locator('#view');
    const before = await canvas.screenshot();
    if (screenshots) await tab.screenshot({ path: join(screenshots, input.replace('.txt', '-before.png')) });
    const box = await canvas.boundingBox();
    await tab.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await tab.mouse.down();
    await tab.mouse.move(box.x + box.width / 2 + 120, box.y + box.height / 2 + 40, { steps: 8 });
    await tab.mouse.up();
    await tab.waitForTimeout(100);
    const after = await canvas.screenshot();
    check(!before.equals(after), `${input}: a drag turns the picture`);

    const entry = tab.locator('#list li[data-frame]').filter({ hasText: name }).first();
    await entry.click();
    await tab.waitForTimeout(100);
    const number = Number(await entry.getAttribute('data-frame'));
    check(await tab.evaluate(() => window.qorvriAxisView.selected()) === number,
      `${input}: clicking "${name}" in the list selects frame ${number}`);
    check((await tab.locator('#details').innerText()).includes(name),
      `${input}: the details show the name "${name}"`);
    check(await entry.evaluate((li) => li.classList.contains('selected')),
      `${input}: the list marks the entry chosen`);
    const highlighted = await canvas.screenshot();
    check(!highlighted.equals(after), `${input}: the chosen frame is highlighted in the picture`);
    // The filter keeps the entries whose name holds the text, whatever its case.
    await tab.fill('#filter', name.toUpperCase());
    const kept = await tab.locator('#list li[data-frame]').allInnerTexts();
    const expected = input === 'four.txt' ? 2 : 1; // "About Z" and "Half about Z"
    check(kept.length === expected && kept.every((t) => t.toLowerCase().includes(name.toLowerCase())),
      `${input}: the filter "${name.toUpperCase()}" keeps the ${expected} entries whose name holds it`);
    await tab.fill('#filter', '');

    if (input === 'four.txt') {
      // In every view: twelve arrows, none under another frame's along most of its length.
      for (const view of ['dimetric', 'top', 'front', 'right']) {
        await tab.click(`button[data-view="${view}"]`);
        await tab.waitForTimeout(100);
        const arrows = await tab.evaluate(() => window.qorvriAxisView.arrows());
        let hidden = 0;
        for (const a of arrows)
          for (const b of arrows)
            if (a.frame !== b.frame && covered(a, b, 2) >= 0.5) ++hidden;
        const length = Math.min(...arrows.map((a) => Math.hypot(a.x2 - a.x1, a.y2 - a.y1)));
        check(arrows.length === 12 && hidden === 0 && (view === 'dimetric' ? length > 20 : true),
          `four.txt, ${view} view: 12 arrows, none hidden under another frame's (${hidden} hidden)`);
      }
      const listed = await tab.locator('#list li.meeting li[data-frame]').count();
      check(listed === 4, 'four.txt: the four frames are listed together under their point');
      await tab.click('button[data-view="dimetric"]');
      await tab.waitForTimeout(100);
    }
    if (screenshots) await tab.screenshot({ path: join(screenshots, input.replace('.txt', '.png')) });
    check(errors.length === 0, `${input}: no console error (${errors.join('; ')})`);
    check(requests.length === 0, `${input}: no network request (${requests.join(' ')})`);
    await context.close();
  }
} finally {
  await browser.close();
  clearTimeout(watchdog);
  rmSync(temp, { recursive: true, force: true });
}
if (failures.length > 0) {
  console.error(`${failures.length} check(s) failed`);
  process.exit(1);
}
