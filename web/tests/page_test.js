'use strict';
// The settings page in headless Chromium, from file://, with the network blocked:
//   node --test web/tests/page_test.js
// PAGE (Rolvanta-settings.html), ROLVANTA_SIM (the Linux build's rolvanta-sim) and
// CHROMIUM name the files; OUT a folder for what the tests leave to look at (the
// preview's screenshot). Install puppeteer-core first: npm ci in web/tests.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const PAGE = path.resolve(process.env.PAGE || 'build/web/Rolvanta-settings.html');
const SIM = path.resolve(process.env.ROLVANTA_SIM || 'build/linux/rolvanta-sim');
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const SOURCE = path.resolve(__dirname, '..', '..');
const SAMPLE = path.join(SOURCE, 'examples', 'Rolvanta.ini');
const OUT = path.resolve(process.env.OUT || fs.mkdtempSync(path.join(os.tmpdir(), 'rolvanta-page-')));
const PAGE_URL = 'file://' + PAGE;

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'rolvanta-page-test-'));
let browser;

before(async () => {
  fs.mkdirSync(OUT, { recursive: true });
  browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    userDataDir: fs.mkdtempSync(path.join(work, 'profile-')),
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--disable-dev-shm-usage'],
  });
});

after(async () => {
  if (browser) await browser.close();
  fs.rmSync(work, { recursive: true, force: true });
});

// A page of the settings page, with every request other than the page itself recorded
// and refused, and the network switched off.
async function openPage() {
  const page = await browser.newPage();
  const requests = [], errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (request.url() === PAGE_URL) return request.continue();
    requests.push(request.url().slice(0, 120));
    return request.abort();
  });
  await page.setOfflineMode(true);
  await page.setViewport({ width: 1400, height: 1000 });
  await page.goto(PAGE_URL);
  await page.evaluate(() => window.rolvanta.ready);
  page.requests = requests;
  page.errors = errors;
  return page;
}

async function closePage(page) {
  assert.deepEqual(page.errors, [], 'the page reported errors');
  assert.deepEqual(page.requests, [], 'the page asked for something besides itself');
  await page.close();
}

// Writes `bytes` as Rolvanta.ini in a folder of its own; returns the file's path.
let fileCount = 0;
function settingsFile(bytes) {
  const folder = path.join(work, 'file-' + ++fileCount);
  fs.mkdirSync(folder);
  // As the game's folder holds it, beside the plug-in file and the script host library.
  for (const name of ['Rolvanta.asi', 'ScriptHookV.dll']) fs.writeFileSync(path.join(folder, name), '');
  const file = path.join(folder, 'Rolvanta.ini');
  fs.writeFileSync(file, bytes);
  return file;
}

// Opens the file in the page as a player does, through the file chooser.
async function openFile(page, file) {
  const input = await page.$('#file-input');
  await input.uploadFile(file);
  await page.waitForFunction((name) => document.getElementById('file-status').textContent.includes(name),
                             {}, path.basename(file));
}

function simCheck(file, json) {
  const result = spawnSync(SIM, ['check', path.basename(file)].concat(json ? ['--json'] : []),
                           { cwd: path.dirname(file), encoding: 'utf8' });
  return { text: result.stdout, status: result.status };
}

const sampleText = fs.readFileSync(SAMPLE, 'latin1');
const crlf = (text) => text.replace(/\r?\n/g, '\r\n');

// The files whose reports must match rolvanta-sim check's.
const FILES = {
  sample: Buffer.from(sampleText, 'latin1'),
  'shared keys': Buffer.from(sampleText.replace('bInto: 45', 'bInto: 13').replace('bLeft: 37', 'bLeft: 40')),
  'no back key': Buffer.from(sampleText.replace(/bBack: 8\n/, '')),
  'back key unreadable': Buffer.from(sampleText.replace('bBack: 8', 'bBack=8')),
  'unknown names': Buffer.from(sampleText.replace('=ZENTORNO', '=NOTACAR').replace('=DODO', '=d0d0!')),
  'UTF-16': Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from(crlf(sampleText), 'utf16le')]),
  CRLF: Buffer.from(crlf(sampleText)),
  'byte order mark': Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), Buffer.from(sampleText)]),
  'over 64 KiB': Buffer.from(sampleText + '# ' + 'x'.repeat(70000) + '\nbBack: 9\n'),
  empty: Buffer.alloc(0),
};

describe('the settings page', () => {
  it('loads from file:// with the network blocked, asks for nothing and draws the preview', async () => {
    const page = await openPage();
    const state = await page.evaluate(() => ({
      drawn: window.rolvanta.framesDrawn(),
      status: document.getElementById('file-status').textContent,
    }));
    assert.ok(state.drawn >= 1, 'no preview frame drawn');
    assert.match(state.status, /sample/);
    await closePage(page);
  });

  for (const [name, bytes] of Object.entries(FILES)) {
    it('reports on a file as rolvanta-sim check does: ' + name, async () => {
      const file = settingsFile(bytes);
      const page = await openPage();
      await openFile(page, file);
      const text = simCheck(file, false), json = simCheck(file, true);
      const shown = await page.evaluate(() => ({
        text: window.rolvanta.reportText(),
        json: window.rolvanta.reportJson(),
        report: document.getElementById('report').textContent,
      }));
      // The first line and the JSON's file give the full path, the page's own folder there.
      const body = (report) => report.slice(report.indexOf('\n'));
      const withoutFile = (report) => ({ ...report, file: undefined });
      assert.match(shown.text, /^\/your game folder\/Rolvanta\.ini, /);
      assert.equal(body(shown.text), body(text.text));
      assert.equal(shown.report, shown.text);
      assert.deepEqual(withoutFile(shown.json), withoutFile(JSON.parse(json.text)));
      await closePage(page);
    });
  }

  it('opens a file the plug-in cannot read as settings to look at only, and says why', async () => {
    for (const [name, problem] of [['UTF-16', 2], ['over 64 KiB', 1]]) {
      const page = await openPage();
      await openFile(page, settingsFile(FILES[name]));
      const state = await page.evaluate(() => ({
        problem: window.rolvanta.fileProblem(),
        message: document.getElementById('problem').textContent,
        shown: !document.getElementById('problem').hidden,
        saveDisabled: document.getElementById('save').disabled,
        downloadDisabled: document.getElementById('download').disabled,
      }));
      assert.equal(state.problem, problem, name);
      assert.ok(state.shown && state.message.length > 40, name);
      assert.ok(state.saveDisabled && state.downloadDisabled, name);
      await closePage(page);
    }
  });

  // Puppeteer's key names (KeyboardEvent.code) and the code the game's keyboard
  // handler gets for each. Puppeteer's numpad has Num Lock off, so its digit keys are
  // the keys printed under the digits; NUM_LOCK_ON below has them as digits.
  const KEYS = [['KeyA', 65], ['KeyM', 77], ['KeyZ', 90], ['Digit0', 48], ['Digit5', 53],
    ['Digit9', 57], ['ArrowLeft', 37], ['ArrowUp', 38], ['ArrowRight', 39], ['ArrowDown', 40],
    ['Numpad8', 38], ['Numpad0', 45], ['NumpadMultiply', 106],
    ['NumpadAdd', 107], ['NumpadSubtract', 109], ['NumpadDivide', 111],
    ['NumpadEnter', 13], ['Insert', 45], ['Delete', 46], ['Home', 36], ['End', 35],
    ['PageUp', 33], ['PageDown', 34], ['Enter', 13], ['Backspace', 8], ['Tab', 9],
    ['Space', 32], ['Escape', 27], ['ShiftLeft', 16], ['ShiftRight', 16], ['ControlRight', 17]];
  for (let i = 1; i <= 12; ++i) KEYS.push(['F' + i, 111 + i]);

  const NUM_LOCK_ON = [['Numpad0', '0', 96], ['Numpad5', '5', 101], ['Numpad9', '9', 105],
    ['NumpadDecimal', '.', 110]];

  // A key as the browser reports it with Num Lock on, through the DevTools protocol.
  async function pressWithNumLock(page, session, code, key) {
    for (const type of ['keyDown', 'keyUp'])
      await session.send('Input.dispatchKeyEvent', { type, code, key, location: 3, text: type === 'keyDown' ? key : undefined });
  }

  it('binds the key pressed to the code the game uses', async () => {
    const page = await openPage();
    const session = await page.createCDPSession();
    const into = 7;
    const wrong = [];
    for (const [key, code] of KEYS.concat(NUM_LOCK_ON.map(([c, k, vk]) => [[c, k], vk]))) {
      await page.click('#keys tbody tr:nth-child(8) .press');
      if (Array.isArray(key)) await pressWithNumLock(page, session, ...key);
      else await page.keyboard.press(key);
      const got = await page.evaluate((slot) => ({
        code: window.rolvanta.keys()[slot],
        shown: document.querySelectorAll('#keys tbody tr')[slot].querySelector('.key').textContent,
      }), into);
      if (got.code !== code || !got.shown.endsWith('(' + code + ')')) wrong.push(key + ': ' + JSON.stringify(got) + ', not ' + code);
    }
    assert.deepEqual(wrong, []);
    // Every name the browser's keys are mapped to is one the tools' key table knows, so
    // no key is lost to a misspelt name.
    const unknown = await page.evaluate(() =>
      Object.values(WINDOWS_KEY_NAMES).concat(Object.values(NUMPAD_WITHOUT_NUM_LOCK))
        .filter((name) => !(name in state.codeOfName)));
    assert.deepEqual(unknown, []);
    await closePage(page);
  });

  it('takes a typed code, but none the game never sends', async () => {
    const page = await openPage();
    const typeCode = async (text) => {
      await page.$eval('#keys tbody tr:nth-child(4) input', (input) => { input.value = ''; });
      await page.type('#keys tbody tr:nth-child(4) input', text);
      await page.click('#keys tbody tr:nth-child(4) .set');
      return page.evaluate(() => ({
        code: window.rolvanta.keys()[3],
        message: document.querySelector('#keys tbody tr:nth-child(4) .message.bad').textContent,
      }));
    };
    for (const code of ['0', '1', '2', '4', '5', '6', '255', '300']) {
      const got = await typeCode(code);
      assert.equal(got.code, 38, code);
      assert.notEqual(got.message, '', code);
    }
    const got = await typeCode('7');
    assert.equal(got.code, 7);
    assert.equal(got.message, '');
    await closePage(page);
  });

  it('shows at once a key that another button has too, with the checker\'s words', async () => {
    const page = await openPage();
    await page.click('#keys tbody tr:nth-child(8) .press');
    await page.keyboard.press('Enter');
    const rows = await page.evaluate(() => [...document.querySelectorAll('#keys tbody tr')].map((row) => ({
      shared: row.classList.contains('shared'),
      findings: row.querySelector('.findings').textContent,
    })));
    const report = await page.evaluate(() => window.rolvanta.reportJson());
    const finding = report.findings.find((f) => /bSelect/.test(f.message) && /bInto/.test(f.message));
    assert.ok(finding, 'the checker names the shared key');
    for (const slot of [1, 7]) {
      assert.ok(rows[slot].shared, 'row ' + slot);
      assert.ok(rows[slot].findings.includes(finding.message), 'row ' + slot);
    }
    assert.ok(!rows[0].shared);
    await closePage(page);
  });

  // Saves through the page's download, as a player without in-place saving does.
  async function downloadedBytes(page) {
    const folder = fs.mkdtempSync(path.join(work, 'download-'));
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
    await page.click('#download');
    // As the game's folder holds it, beside the plug-in file and the script host library.
  for (const name of ['Rolvanta.asi', 'ScriptHookV.dll']) fs.writeFileSync(path.join(folder, name), '');
  const file = path.join(folder, 'Rolvanta.ini');
    // Chromium writes the download under another name and renames it when it is whole.
    for (let i = 0; i < 400 && !fs.existsSync(file); ++i) await new Promise((r) => setTimeout(r, 25));
    return fs.readFileSync(file);
  }

  const ODD_FILE = Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), Buffer.from(
    '; my keys\r\n[Rolvanta]\r\nbActivate: 115   # F4\r\nbSelect: 13\r\nbBack: 8\r\nunknown line\r\n' +
    'bUp: 38\r\nbDown: 40\r\nbLeft: 37\r\n\r\nbRight: 39\r\nModel_1_FoV=ADDER\r\nModel_2_FoV= DODO  \r\nlast line, no end')]);

  it('saves an unchanged file as the same bytes', async () => {
    for (const bytes of [ODD_FILE, FILES.sample, FILES['byte order mark'], FILES.empty]) {
      const page = await openPage();
      await openFile(page, settingsFile(bytes));
      assert.ok((await downloadedBytes(page)).equals(bytes));
      await closePage(page);
    }
  });

  it('changes exactly the line of a changed key or favourite, and adds a missing one at the end', async () => {
    const page = await openPage();
    await openFile(page, settingsFile(ODD_FILE));
    await page.click('#keys tbody tr:nth-child(1) .press');
    await page.keyboard.press('F6');
    let saved = await downloadedBytes(page);
    assert.ok(saved.equals(Buffer.from(ODD_FILE.toString('latin1').replace('bActivate: 115', 'bActivate: 117'), 'latin1')));
    await page.$eval('#favourites tbody tr:nth-child(2) input', (input) => { input.value = ''; });
    await page.type('#favourites tbody tr:nth-child(2) input', 'BUZZARD');
    await page.keyboard.press('Enter');
    await page.click('#keys tbody tr:nth-child(8) .press');
    await page.keyboard.press('Insert');
    saved = await downloadedBytes(page);
    const expected = ODD_FILE.toString('latin1').replace('bActivate: 115', 'bActivate: 117')
      .replace('Model_2_FoV= DODO', 'Model_2_FoV= BUZZARD') + '\r\nbInto: 45\r\n';
    assert.equal(saved.toString('latin1'), expected);
    await closePage(page);
  });

  it('asks before leaving with unsaved changes', async () => {
    const page = await openPage();
    await page.click('#keys tbody tr:nth-child(2) .press');
    await page.keyboard.press('KeyJ');
    const asked = new Promise((resolve) => page.once('dialog', async (dialog) => {
      await dialog.dismiss();
      resolve(dialog.type());
    }));
    page.goto('about:blank').catch(() => {});
    assert.equal(await asked, 'beforeunload');
    await page.close({ runBeforeUnload: false });
  });

  it('lists the catalogue by page and says which names it cannot vouch for', async () => {
    const page = await openPage();
    await page.click('#favourites tbody tr:nth-child(3) input');
    await page.$eval('#favourites tbody tr:nth-child(3) input', (input) => { input.value = ''; });
    await page.type('#favourites tbody tr:nth-child(3) input', 'bla');
    const suggested = await page.$$eval('#suggestions .model', (items) => items.map((i) => i.textContent));
    assert.ok(suggested.includes('BLAZER') && suggested.includes('BLADE'), suggested.join(' '));
    const pages = await page.$$eval('#suggestions .page', (items) => items.map((i) => i.textContent));
    assert.ok(pages.length >= 2, pages.join(' | '));
    await page.$eval('#favourites tbody tr:nth-child(3) input', (input) => { input.value = ''; });
    await page.type('#favourites tbody tr:nth-child(3) input', 'MYMODCAR');
    await page.keyboard.press('Enter');
    const row = await page.evaluate(() => {
      const row = document.querySelectorAll('#favourites tbody tr')[2];
      return { badge: !row.querySelector('.badge').hidden, findings: row.querySelector('.findings').textContent };
    });
    assert.ok(row.badge);
    assert.match(row.findings, /MYMODCAR/);
    await closePage(page);
  });

  // The menu keys as trace.txt writes the plug-in's drawing calls.
  const DRAWING = /^(drawRectangle|selectText\w*|clearTextOption\d|beginTextDraw|addTextString|endTextDraw|beginLineCount|endLineCount|getTextLineHeight|queryScreenSize)\(/;
  const drawingCalls = (lines) => lines.map((line) => line.replace(/^\d+ \d+ /, '')).filter((call) => DRAWING.test(call));

  const TAP_MS = 50;  // as replay's tap holds a key

  it('previews the menu as rolvanta-sim replay draws it, driven by the bound keys', async () => {
    const steps = [['bActivate', 'F4', 900], ['bDown', 'ArrowDown', 400], ['bSelect', 'Enter', 900]];
    const script = path.join(work, 'preview.replay');
    fs.writeFileSync(script, steps.map(([button, , wait]) => `tap ${button}\nwait ${wait}\n`).join(''));
    const replayOut = path.join(work, 'replay-out');
    execFileSync(SIM, ['replay', script, '--ini', SAMPLE, '--out', replayOut], { stdio: 'ignore' });
    const trace = fs.readFileSync(path.join(replayOut, 'trace.txt'), 'utf8').split('\n');
    const lastFrame = trace.filter((line) => /^\d+ .*drawRectangle/.test(line)).pop().split(' ')[0];
    const expected = drawingCalls(trace.filter((line) => line.startsWith(lastFrame + ' ')));
    assert.ok(expected.length > 50, 'the replay drew a menu');

    const page = await openPage();
    await page.focus('#preview');
    // The preview's clock stopped, so that each key is held for as many frames as
    // replay holds it, however the browser keeps time.
    const frameMs = await page.evaluate(() => M._previewFrameMs());
    const frames = (ms) => Math.max(1, Math.floor(ms / frameMs));
    await page.evaluate(() => window.rolvanta.pausePreview());
    for (const [, key, wait] of steps) {
      await page.keyboard.down(key);
      await page.evaluate((n) => window.rolvanta.runPreviewFrames(n), frames(TAP_MS));
      await page.keyboard.up(key);
      await page.evaluate((n) => window.rolvanta.runPreviewFrames(n), frames(wait));
    }
    const drawn = drawingCalls(await page.evaluate(() => window.rolvanta.previewCalls()));
    assert.deepEqual(drawn, expected);
    const preview = await page.$('#preview');
    await preview.screenshot({ path: path.join(OUT, 'preview.png') });
    await closePage(page);
  });
});
