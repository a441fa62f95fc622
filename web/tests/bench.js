'use strict';
// The settings page's figures, in a headless browser from file://:
//   node web/tests/bench.js [PAGE [EARLIER]]   (PAGE: build/web/Rolvanta-settings.html)
// in the first browser BROWSER names (chromium unless it says firefox; browsers.js).
// - ready: from navigation to the WebAssembly module compiled and the first preview frame
//   drawn, the median of LOADS loads, each in a fresh browser; with EARLIER (the page
//   built from another commit) the two pages are loaded in turn and given side by side;
// - the preview's frame rate with the main menu open, over MEASURE_MS, as the browser
//   draws it (requestAnimationFrame, which a headless browser may run slower than 60 Hz;
//   the page draws only frames that differ from the last);
// - the cost of one preview frame (a simulated frame run, read and drawn), as the
//   frame rate it would allow;
// - the page's size.
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { BROWSERS, launch } = require('./browsers');

const PAGE = path.resolve(process.argv[2] || 'build/web/Rolvanta-settings.html');
const EARLIER = process.argv[3] && path.resolve(process.argv[3]);
const LOADS = 10,
  MEASURE_MS = 5000,
  COST_FRAMES = 600,
  HOLD_FRAMES = 3;

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The page's window.rolvanta.readyMs in a browser of its own, as a player's first load.
async function readyMs(file) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'rolvanta-bench-'));
  const browser = await launch(BROWSERS[0], profile);
  try {
    const page = await browser.newPage();
    await page.goto('file://' + file);
    await page.evaluate(() => window.rolvanta.ready);
    return await page.evaluate(() => window.rolvanta.readyMs);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function readyTimes() {
  const pages = EARLIER ? [PAGE, EARLIER] : [PAGE];
  const times = pages.map(() => []);
  for (let i = 0; i < LOADS; ++i)
    for (const [at, file] of pages.entries()) times[at].push(await readyMs(file));
  for (const [at, file] of pages.entries()) {
    const all = times[at].map((r) => r.toFixed(0)).join(', ');
    console.log(
      `ready:            ${median(times[at]).toFixed(0)} ms median of ${LOADS} loads (${all}), ${file}`,
    );
  }
}

(async () => {
  await readyTimes();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'rolvanta-bench-'));
  const browser = await launch(BROWSERS[0], profile);
  console.log(`browser:          ${await browser.version()}`);
  try {
    const page = await browser.newPage();
    await page.goto('file://' + PAGE);
    await page.evaluate(() => window.rolvanta.ready);
    // F4 held as a player holds a key, for a few of the preview's frames, then the menu
    // waited for.
    await page.focus('#preview');
    const pressedAt = await page.evaluate(() => window.rolvanta.previewFrame());
    await page.keyboard.down('F4');
    await page.waitForFunction(
      (frame) => window.rolvanta.previewFrame() >= frame,
      {},
      pressedAt + HOLD_FRAMES,
    );
    await page.keyboard.up('F4');
    await page.waitForFunction(() =>
      window.rolvanta.previewCalls().some((c) => c.includes('drawRectangle')),
    );
    const drawn = await page.evaluate(
      (ms) =>
        new Promise((resolve) => {
          const first = window.rolvanta.framesDrawn();
          setTimeout(() => resolve(window.rolvanta.framesDrawn() - first), ms);
        }),
      MEASURE_MS,
    );
    const cost = await page.evaluate((frames) => {
      const start = performance.now();
      for (let i = 0; i < frames; ++i) window.rolvanta.runPreviewFrame();
      return (performance.now() - start) / frames;
    }, COST_FRAMES);
    console.log(
      `page size:        ${(fs.statSync(PAGE).size / 1048576).toFixed(2)} MiB (${fs.statSync(PAGE).size} bytes)`,
    );
    console.log(
      `preview, menu open: ${((drawn * 1000) / MEASURE_MS).toFixed(1)} frames drawn a second by the browser`,
    );
    console.log(
      `one preview frame: ${cost.toFixed(3)} ms (run, read and drawn), at most ${(1000 / cost).toFixed(0)} a second`,
    );
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
})();
