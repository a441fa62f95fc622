'use strict';
// The settings page's figures, in a headless browser from file://:
//   node web/tests/bench.js [PAGE [EARLIER]]   (PAGE: build/web/Rolvanta-settings.html)
// in the first browser BROWSER names (chromium unless it says firefox; browsers.js).
// - ready: from navigation to the WebAssembly module compiled and the first preview frame
//   drawn, the median of LOADS loads, each in a fresh browser; with EARLIER (the page
//   built from another commit) the two pages are loaded in turn and given side by side;
// - idle: the CPU time the main threads of the browser's processes take in IDLE_MS with
//   nothing changing, the preview's menu closed and then open, for PAGE and EARLIER, each
//   in a fresh browser (and in Chromium the page's own main thread, from DevTools);
// - the preview's frame rate with the main menu open, over MEASURE_MS, as the browser
//   draws it (requestAnimationFrame, which a headless browser may run slower than 60 Hz;
//   the page draws only frames that differ from the last);
// - the cost of one preview frame (a simulated frame run, read and drawn), as the
//   frame rate it would allow;
// - the page's size;
// - for the sample and files of 5 MB and 200 MB: open, a key bound, a favourite named
//   and the download, each step's time and the longest task on the page's thread, and
//   the memory held with the file open.
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { BROWSERS, FEATURES, awaitDownload, launch } = require('./browsers');

const PAGE = path.resolve(process.argv[2] || 'build/web/Rolvanta-settings.html');
const EARLIER = process.argv[3] && path.resolve(process.argv[3]);
const LOADS = 10,
  MEASURE_MS = 5000,
  COST_FRAMES = 600,
  HOLD_FRAMES = 3,
  IDLE_MS = 10000;

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

// `use(browser, page)`'s answer, with `file` ready in a fresh browser, as a player's first
// load.
async function inFreshBrowser(file, use) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'rolvanta-bench-'));
  const browser = await launch(BROWSERS[0], profile);
  try {
    const page = await browser.newPage();
    await page.goto('file://' + file);
    await page.evaluate(() => window.rolvanta.ready);
    return await use(browser, page);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

const readyMs = (file) =>
  inFreshBrowser(file, (browser, page) => page.evaluate(() => window.rolvanta.readyMs));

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

// F4 held as a player holds a key, for a few of the preview's frames, then the menu
// waited for.
async function openMenu(page) {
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
}

// The CPU time, in ms, of the main threads of process `pid` and its descendants: each
// process's first thread, whose id is the process's, from /proc's clock ticks.
function mainThreadsMs(pid) {
  let ticks = 0;
  for (const id of processTree(pid)) {
    let stat = '';
    try {
      stat = fs.readFileSync(`/proc/${id}/task/${id}/stat`, 'utf8');
    } catch {
      continue; // ended meanwhile
    }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    ticks += Number(fields[11]) + Number(fields[12]); // utime and stime
  }
  return ticks * (1000 / CLOCK_TICKS);
}
const CLOCK_TICKS = 100; // USER_HZ, on every Linux machine this runs on

// What the browser's main threads and the page's (Chromium only) spend in IDLE_MS.
async function idleWork(browser, page) {
  const pageMs = async () =>
    FEATURES[BROWSERS[0]].devTools ? (await page.metrics()).TaskDuration * 1000 : null;
  // A page that stops its preview's frames when nothing changes has stopped them.
  await page.waitForFunction(() => !window.rolvanta.previewTicking?.());
  const [threads, own] = [mainThreadsMs(browser.process().pid), await pageMs()];
  await new Promise((resolve) => setTimeout(resolve, IDLE_MS));
  const threadsAfter = mainThreadsMs(browser.process().pid),
    ownAfter = await pageMs();
  return { threads: threadsAfter - threads, own: own === null ? null : ownAfter - own };
}

async function idleTimes() {
  for (const file of EARLIER ? [PAGE, EARLIER] : [PAGE]) {
    const [closed, open] = await inFreshBrowser(file, async (browser, page) => {
      await page.focus('#preview');
      const closed = await idleWork(browser, page);
      await openMenu(page);
      return [closed, await idleWork(browser, page)];
    });
    const words = (w) =>
      `${w.threads.toFixed(0)} ms` + (w.own === null ? '' : ` (the page's ${w.own.toFixed(0)} ms)`);
    console.log(
      `idle ${IDLE_MS / 1000} s:        main threads, menu closed ${words(closed)}, menu open ${words(open)}, ${file}`,
    );
  }
}

// Files of these sizes, opened, edited (a key bound, a favourite named) and saved: each
// step's time from the page's input to its answer, the longest task on the page's thread
// meanwhile, and the memory the browser holds with the file open.
const FILE_SIZES = [
  ['the sample', 0],
  ['5 MB', 5e6],
  ['200 MB', 200e6],
];
const CHUNK = 1 << 20;

// The sample, then comment lines up to `size` bytes, written a chunk at a time.
function settingsFile(folder, size) {
  const file = path.join(folder, 'Rolvanta.ini');
  const sample = fs.readFileSync(path.join(__dirname, '../../examples/Rolvanta.ini'));
  const fd = fs.openSync(file, 'w');
  fs.writeSync(fd, sample);
  const line = '# a comment line that makes the file long\n';
  const chunk = Buffer.from(line.repeat(Math.ceil(CHUNK / line.length)).slice(0, CHUNK));
  for (let left = size - sample.length; left > 0; left -= CHUNK)
    fs.writeSync(fd, chunk, 0, Math.min(left, CHUNK));
  fs.closeSync(fd);
  return file;
}

// The longest task on the page's thread: Chromium's 'longtask' entries (tasks over
// 50 ms), and in any browser the longest gap between turns of a timer loop, which runs
// only between tasks (Firefox has no 'longtask').
function watchThread() {
  const watch = { longtask: 0, gap: 0, last: performance.now(), supported: false };
  const types = PerformanceObserver.supportedEntryTypes || [];
  if (types.includes('longtask')) {
    watch.supported = true;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries())
        watch.longtask = Math.max(watch.longtask, entry.duration);
    }).observe({ type: 'longtask' });
  }
  const turn = () => {
    const now = performance.now();
    watch.gap = Math.max(watch.gap, now - watch.last);
    watch.last = now;
    setTimeout(turn, 0);
  };
  setTimeout(turn, 0);
  window.benchThread = watch;
}

// The resident memory of the browser's processes, in MiB, from /proc.
function browserMemoryMiB(pid) {
  let kib = 0;
  for (const id of processTree(pid)) {
    const status = fs.existsSync(`/proc/${id}/status`)
      ? fs.readFileSync(`/proc/${id}/status`, 'utf8')
      : '';
    const rss = /VmRSS:\s+(\d+)/.exec(status);
    if (rss) kib += Number(rss[1]);
  }
  return kib / 1024;
}

// Process `pid` and its descendants, from /proc: the children any of a process's threads
// started (Firefox starts its content processes from a thread of their own).
function processTree(pid) {
  const children = (id) => {
    try {
      return fs
        .readdirSync(`/proc/${id}/task`)
        .flatMap((task) => fs.readFileSync(`/proc/${id}/task/${task}/children`, 'utf8').split(' '))
        .filter(Boolean);
    } catch {
      return []; // ended meanwhile
    }
  };
  const all = [];
  for (const queue = [String(pid)]; queue.length;) {
    const id = queue.pop();
    all.push(id);
    queue.push(...children(id));
  }
  return all;
}

// Runs `action` and waits for the page to take in what it caused; the time and the
// longest task meanwhile.
async function step(page, action, done) {
  await page.evaluate(() => {
    window.benchThread.longtask = 0;
    window.benchThread.gap = 0;
    window.benchThread.last = performance.now();
  });
  const before = await page.evaluate(() => window.rolvanta.revision());
  const start = performance.now();
  await action();
  if (done) await done();
  else await page.waitForFunction((r) => window.rolvanta.revision() > r, { timeout: 0 }, before);
  const ms = performance.now() - start;
  const thread = await page.evaluate(() => ({ ...window.benchThread }));
  return { ms, longest: thread.supported ? thread.longtask : null, gap: thread.gap };
}

async function fileFigures(browser, work) {
  console.log(
    'file steps: time, longest task (longtask, Chromium) / longest gap between timer turns; memory with the file open',
  );
  for (const [label, size] of FILE_SIZES) {
    const file = settingsFile(work, size);
    const page = await browser.newPage();
    await page.goto('file://' + PAGE);
    await page.evaluate(() => window.rolvanta.ready);
    await page.evaluate(watchThread);
    const input = await page.$('#file-input');
    const figures = { open: await step(page, () => input.uploadFile(file)) };
    await page.click('#keys tbody tr:nth-child(1) .press');
    figures.key = await step(page, () => page.keyboard.press('F10'));
    const favourite = '#favourites tbody tr:nth-child(2) input';
    await page.$eval(favourite, (box) => (box.value = ''));
    await page.type(favourite, 'BUZZARD');
    figures.favourite = await step(page, () => page.keyboard.press('Enter'));
    const heap = await page.evaluate(() =>
      performance.memory ? performance.memory.usedJSHeapSize / 1048576 : null,
    );
    const memory = browserMemoryMiB(browser.process().pid);
    const folder = fs.mkdtempSync(path.join(work, 'download-'));
    let saved;
    figures.save = await step(
      page,
      async () => {
        saved = awaitDownload(page, folder, () => page.click('#download'), { timeout: 600000 });
      },
      () => saved,
    );
    for (const [name, f] of Object.entries(figures)) {
      const longest = f.longest === null ? '-' : f.longest.toFixed(0);
      console.log(
        `  ${label.padEnd(10)} ${name.padEnd(9)} ${f.ms.toFixed(0).padStart(6)} ms  longest task ${longest.padStart(5)} ms  gap ${f.gap.toFixed(0).padStart(5)} ms`,
      );
    }
    console.log(
      `  ${label.padEnd(10)} memory    JS heap ${heap === null ? '-' : heap.toFixed(1) + ' MiB'}, browser processes ${memory.toFixed(0)} MiB`,
    );
    await page.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

(async () => {
  await readyTimes();
  await idleTimes();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'rolvanta-bench-'));
  const browser = await launch(BROWSERS[0], profile);
  console.log(`browser:          ${await browser.version()}`);
  try {
    const page = await browser.newPage();
    await page.goto('file://' + PAGE);
    await page.evaluate(() => window.rolvanta.ready);
    await page.focus('#preview');
    await openMenu(page);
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
    await page.close();
    await fileFigures(browser, profile);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
})();
