'use strict';
// The browsers the settings page is tested and measured in, headless, shared by
// page_test.js and bench.js:
//   BROWSER=chromium (the default), BROWSER=firefox, or both: BROWSER=chromium,firefox
//   CHROMIUM, FIREFOX: the browsers' executables (/usr/bin/chromium, /usr/bin/firefox-esr)
// Chromium is driven over its DevTools protocol, Firefox over WebDriver BiDi.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const EXECUTABLES = {
  chromium: process.env.CHROMIUM || '/usr/bin/chromium',
  firefox: process.env.FIREFOX || '/usr/bin/firefox-esr',
};

const BROWSERS = (process.env.BROWSER || 'chromium').split(',').map((name) => name.trim());
for (const name of BROWSERS) {
  if (!(name in EXECUTABLES)) {
    throw new Error(`BROWSER: no browser '${name}' (${Object.keys(EXECUTABLES).join(', ')})`);
  }
}

// What only one of the browsers has, for the tests that need it to skip elsewhere:
// - filePicker: the File System Access API (showOpenFilePicker), the page's saving in place;
// - devTools: page.createCDPSession(), for input only the DevTools protocol sends (keys
//   with Num Lock on through Input.dispatchKeyEvent, Input.dispatchDragEvent).
const FEATURES = {
  chromium: { filePicker: true, devTools: true },
  firefox: { filePicker: false, devTools: false },
};

const CHROMIUM_ARGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--disable-dev-shm-usage',
];

// Puppeteer's and Firefox's own preferences for automation already stop most of its
// traffic; these stop the rest and keep file:// pages as strict as a player's Firefox
// has them (the automation preferences loosen file:// origins).
const FIREFOX_PREFS = {
  // The remote settings server (which Firefox takes from a preference only while
  // MOZ_REMOTE_SETTINGS_DEVTOOLS is set, below), polled at start.
  'services.settings.server': 'data:,#remote-settings-dummy/v1',
  'browser.aboutwelcome.enabled': false,
  // The downloads panel, which would take the keyboard's focus from the page.
  'browser.download.alwaysOpenPanel': false,
  'security.fileuri.strict_origin_policy': true,
};

// A headless browser `name` with a fresh profile in a new folder under `workFolder`.
async function launch(name, workFolder) {
  const userDataDir = fs.mkdtempSync(path.join(workFolder, `profile-${name}-`));
  if (name === 'firefox') {
    return puppeteer.launch({
      browser: 'firefox',
      executablePath: EXECUTABLES.firefox,
      headless: true,
      userDataDir,
      extraPrefsFirefox: FIREFOX_PREFS,
      env: { ...process.env, MOZ_REMOTE_SETTINGS_DEVTOOLS: '1' },
    });
  }
  return puppeteer.launch({
    executablePath: EXECUTABLES.chromium,
    headless: true,
    userDataDir,
    args: CHROMIUM_ARGS,
  });
}

// A new page of `browser` on `url`, with every other request recorded and refused and
// the network off, its errors (uncaught and console.error) recorded. Returns the page,
// loaded, with .requests (the refused URLs) and .errors (the messages).
async function openPage(browser, url, { viewport = { width: 1400, height: 1000 } } = {}) {
  const page = await browser.newPage();
  const requests = [];
  const errors = [];
  page.requests = requests;
  page.errors = errors;
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (request.url() === url) return request.continue();
    requests.push(request.url().slice(0, 120));
    return request.abort();
  });
  await page.setOfflineMode(true);
  await page.setViewport(viewport);
  await page.goto(url);
  return page;
}

// Closes a page of openPage's, which must have asked for nothing and reported no error.
async function closePage(page) {
  assert.deepEqual(page.errors, [], 'the page reported errors');
  assert.deepEqual(page.requests, [], 'the page asked for something besides itself');
  await page.close();
}

// How each protocol has the browser download into a folder and tell of its downloads:
// `events(browser, folder)` resolves with the emitter of the download events, `begin` and
// `end` name the events, `id` tells a download from others in both, `file`, `status` and
// `complete` read the end, and `ended` tells the end among the progress events.
const DOWNLOADS = {
  // Chromium: the DevTools protocol's download behaviour, with its events.
  cdp: {
    async events(browser, folder) {
      const session = await browser.target().createCDPSession();
      await session.send('Browser.setDownloadBehavior', {
        behavior: 'allow',
        downloadPath: folder,
        eventsEnabled: true,
      });
      return session;
    },
    done: (session) => session.detach().catch(() => {}),
    async refuse(browser) {
      const session = await browser.target().createCDPSession();
      await session.send('Browser.setDownloadBehavior', { behavior: 'deny' });
      await session.detach();
    },
    begin: 'Browser.downloadWillBegin',
    end: 'Browser.downloadProgress',
    id: (event) => event.guid,
    ended: (event) => event.state !== 'inProgress',
    complete: (event) => event.state === 'completed',
    file: (event) => event.filePath,
    status: (event) => event.state,
  },
  // Firefox: WebDriver BiDi's download behaviour and events, which puppeteer subscribes
  // to (the browsingContext module) but does not pass on: they are read from its connection.
  webDriverBiDi: {
    async events(browser, folder) {
      await browser.connection.send('browser.setDownloadBehavior', {
        downloadBehavior: { type: 'allowed', destinationFolder: folder },
      });
      return browser.connection;
    },
    done: () => {},
    refuse: (browser) =>
      browser.connection.send('browser.setDownloadBehavior', {
        downloadBehavior: { type: 'denied' },
      }),
    begin: 'browsingContext.downloadWillBegin',
    end: 'browsingContext.downloadEnd',
    id: (event) => event.url,
    ended: () => true,
    complete: (event) => event.status === 'complete',
    file: (event) => event.filepath,
    status: (event) => event.status,
  },
};

// Runs `action` (a click or key press that makes the page download a file), with the
// browser's downloads going to `folder`, and resolves with the downloaded file's bytes
// once the browser says the download is complete. One download at a time per browser.
async function awaitDownload(page, folder, action, { timeout = 30000 } = {}) {
  const protocol = DOWNLOADS[page.browser().protocol];
  const emitter = await protocol.events(page.browser(), folder);
  const names = new Map();
  const onBegin = (event) => names.set(protocol.id(event), event.suggestedFilename);
  let onEnd, timer;
  const ended = new Promise((resolve, reject) => {
    onEnd = (event) => {
      if (names.has(protocol.id(event)) && protocol.ended(event)) resolve(event);
    };
    timer = setTimeout(
      () => reject(new Error(`no download into ${folder} within ${timeout} ms`)),
      timeout,
    );
  });
  emitter.on(protocol.begin, onBegin);
  emitter.on(protocol.end, onEnd);
  try {
    await action();
    const event = await ended;
    const file = protocol.file(event) || path.join(folder, names.get(protocol.id(event)));
    if (!protocol.complete(event)) {
      throw new Error(`the download of ${file} failed: ${protocol.status(event)}`);
    }
    return fs.readFileSync(file);
  } finally {
    clearTimeout(timer);
    emitter.off(protocol.begin, onBegin);
    emitter.off(protocol.end, onEnd);
    await protocol.done(emitter);
  }
}

// Has the browser refuse every download from now on, as for a player who cancels its
// save dialog (awaitDownload allows them again).
const refuseDownloads = (browser) => DOWNLOADS[browser.protocol].refuse(browser);

// The browser's own file handles, from drops through the DevTools protocol (Chromium
// alone): getFile() reads the disk as it is now. Headless Chromium exits at the prompt that
// createWritable() raises to ask for leave to write, so the writer stands in: it reads what
// the page gives it, as the browser's does (a part of a file changed since fails to read),
// and writes it to the disk as a new file renamed over the old one, refusing a read-only
// file and one no longer there.
function writeToDisk(file, base64) {
  if (!fs.existsSync(file))
    return { name: 'NotFoundError', message: 'A requested file could not be found.' };
  if ((fs.statSync(file).mode & 0o222) === 0)
    return { name: 'NoModificationAllowedError', message: 'The file is read-only.' };
  if (base64 !== null) {
    fs.writeFileSync(file + '.swap', Buffer.from(base64, 'base64'));
    fs.renameSync(file + '.swap', file);
  }
  return null;
}

async function standInWriter(page) {
  if (page.standInWriter) return;
  page.standInWriter = true;
  await page.exposeFunction('writeToDisk', writeToDisk);
  await page.evaluate(() => {
    window.diskPaths = {};
    const refused = (error) => error && new DOMException(error.message, error.name);
    FileSystemFileHandle.prototype.createWritable = async function () {
      const file = window.diskPaths[this.name];
      const before = refused(await window.writeToDisk(file, null));
      if (before) throw before;
      const parts = [];
      return {
        write: async (part) => parts.push(part),
        close: async () => {
          const bytes = new Uint8Array(await new Blob(parts).arrayBuffer());
          let text = '';
          for (let i = 0; i < bytes.length; i += 0x8000)
            text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
          const error = refused(await window.writeToDisk(file, btoa(text)));
          if (error) throw error;
        },
        abort: async () => {},
      };
    };
  });
}

// Drops `file` on the page, as a player drops it from a folder; with `caught`, the handle
// is kept as window.caught instead, the page seeing no drop.
async function dropFile(page, file, caught = false) {
  await standInWriter(page);
  await page.evaluate(
    (name, file, caught) => {
      window.diskPaths[name] = file;
      window.caught = null;
      if (!caught) return;
      const catchIt = async (event) => {
        event.stopPropagation();
        event.preventDefault();
        document.removeEventListener('drop', catchIt, true);
        window.caught = await event.dataTransfer.items[0].getAsFileSystemHandle();
      };
      document.addEventListener('drop', catchIt, true);
    },
    path.basename(file),
    file,
    caught,
  );
  const session = await page.createCDPSession();
  const data = { items: [], files: [file], dragOperationsMask: 1 };
  for (const type of ['dragEnter', 'dragOver', 'drop'])
    await session.send('Input.dispatchDragEvent', { type, x: 100, y: 100, data });
  await session.detach();
  if (caught) await page.waitForFunction(() => window.caught);
}

// A copy of the page in `folder` whose module cannot start, as a damaged download of the
// page would be; returns its path.
function pageThatCannotStart(page, folder) {
  const damaged = path.join(folder, 'damaged.html');
  const text = fs.readFileSync(page, 'latin1');
  fs.writeFileSync(
    damaged,
    text.replace(/const WASM_BASE64 = "[^"]*"/, 'const WASM_BASE64 = "AGFzbQ=="'),
    'latin1',
  );
  return damaged;
}

// The browser of a test file: BROWSER's first, launched before its tests with a work
// folder of its own (named from `prefix`) and closed, the folder removed, after them.
// Returns { name, work, browser }, browser set once launched.
function browserForTests(prefix) {
  const { before, after } = require('node:test');
  const held = { name: BROWSERS[0], work: fs.mkdtempSync(path.join(os.tmpdir(), prefix)) };
  before(async () => {
    held.browser = await launch(held.name, held.work);
  });
  after(async () => {
    if (held.browser) await held.browser.close();
    fs.rmSync(held.work, { recursive: true, force: true });
  });
  return held;
}

// Shift+Tab as a player presses it: Shift held down round the Tab.
async function shiftTab(page) {
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
}

// Each way a player leaves a box they typed in, by what they do.
const WAYS_OUT = {
  Enter: (page) => page.keyboard.press('Enter'),
  Tab: (page) => page.keyboard.press('Tab'),
  'Shift+Tab': shiftTab,
  'a click elsewhere': (page) => page.click('#report'),
  'Esc, then Tab': async (page) => {
    await page.keyboard.press('Escape');
    await page.keyboard.press('Tab');
  },
  'Esc twice': async (page) => {
    await page.keyboard.press('Escape');
    await page.keyboard.press('Escape');
  },
  'the window losing focus': (page) => page.evaluate(() => window.dispatchEvent(new Event('blur'))),
};

// One page for a describe block's tests, opened by `open` before them and closed, having
// reported no error, after them. Returns { page }, page set once open.
function sharedPage(open) {
  const { before, after } = require('node:test');
  const held = {};
  before(async () => {
    held.page = await open();
  });
  after(async () => {
    if (held.page) await closePage(held.page);
  });
  return held;
}

module.exports = {
  BROWSERS,
  FEATURES,
  launch,
  openPage,
  closePage,
  awaitDownload,
  refuseDownloads,
  dropFile,
  pageThatCannotStart,
  browserForTests,
  sharedPage,
  shiftTab,
  WAYS_OUT,
};
