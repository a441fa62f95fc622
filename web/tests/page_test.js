'use strict';
// The settings page in a headless browser, from file://, with the network blocked:
//   node --test web/tests/page_test.js
// PAGE (Rolvanta-settings.html) and ROLVANTA_SIM (the Linux build's rolvanta-sim) name
// the files, BROWSER the browser (browsers.js); OUT a folder for what the tests leave to
// look at (the preview's screenshot). Install the npm modules first: npm ci in web/tests.
//
// Every test waits for what its own action causes: the page raises
// window.rolvanta.revision() on each open, edit and save, shows a failure in #notice, and
// its preview runs on a clock the test moves.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const browsers = require('./browsers.js');

const PAGE = path.resolve(process.env.PAGE || 'build/web/Rolvanta-settings.html');
const SIM = path.resolve(process.env.ROLVANTA_SIM || 'build/linux/rolvanta-sim');
const SOURCE = path.resolve(__dirname, '..', '..');
const SAMPLE = path.join(SOURCE, 'examples', 'Rolvanta.ini');
const OUT = path.resolve(
  process.env.OUT || fs.mkdtempSync(path.join(os.tmpdir(), 'rolvanta-page-')),
);
const AXE = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'rolvanta-page-test-'));
const [BROWSER] = browsers.BROWSERS;
let browser;

before(async () => {
  fs.mkdirSync(OUT, { recursive: true });
  browser = await browsers.launch(BROWSER, work);
});

after(async () => {
  if (browser) await browser.close();
  fs.rmSync(work, { recursive: true, force: true });
});

// The page, ready: its module started and the sample open.
async function openPage(options = {}, url = 'file://' + PAGE) {
  const page = await browsers.openPage(browser, url, options);
  assert.equal(await page.evaluate(() => window.rolvanta.ready), true, 'the page did not start');
  return page;
}

const revision = (page) => page.evaluate(() => window.rolvanta.revision());

// Runs `action` and waits until the page has taken in what it caused: an open, an edit
// or a save.
async function changes(page, action) {
  const before = await revision(page);
  await action();
  await page.waitForFunction((r) => window.rolvanta.revision() > r, {}, before);
}

// An alert is heard whole, so it is one short sentence saying what happened (`said`);
// the cause and what to do (`more`) stand under it, shown, in no alert or live region.
// `alert` and `more` name the two elements.
async function assertAlertThenDetails(
  page,
  said,
  more,
  alert = '#notice',
  details = '#notice-more',
) {
  await page.waitForFunction((alert) => document.querySelector(alert).checkVisibility(), {}, alert);
  const shown = await page.evaluate(
    (alert, details) => {
      const [a, d] = [alert, details].map((s) => document.querySelector(s));
      return {
        role: a.getAttribute('role'),
        said: a.textContent.replace(/\u00a0$/, ''),
        more: d.checkVisibility() ? d.textContent : '(not shown)',
        heard: !!d.closest('[role=alert], [role=status], [aria-live]'),
      };
    },
    alert,
    details,
  );
  assert.equal(shown.role, 'alert');
  assert.equal(shown.said, said);
  assert.ok(said.split(/\s+/).length < 15, 'too long to hear whole: ' + said);
  assert.match(shown.more, more);
  assert.equal(shown.heard, false, 'the details are read out with the alert');
  return shown.more;
}

// Writes `bytes` as `name` in a folder of its own, as the game's folder holds it, beside
// the plug-in file and the script host library; returns the file's path.
let fileCount = 0;
function settingsFile(bytes, name = 'Rolvanta.ini') {
  const folder = path.join(work, 'file-' + ++fileCount);
  fs.mkdirSync(folder);
  for (const name of ['Rolvanta.asi', 'ScriptHookV.dll'])
    fs.writeFileSync(path.join(folder, name), '');
  const file = path.join(folder, name);
  fs.writeFileSync(file, bytes);
  return file;
}

// Opens the file in the page as a player does, through the file chooser.
async function openFile(page, file) {
  const input = await page.$('#file-input');
  await changes(page, () => input.uploadFile(file));
}

// Leaving the page, the browser asks first; the page is closed afterwards.
async function assertAsksBeforeLeaving(page) {
  const asked = new Promise((resolve) =>
    page.once('dialog', async (dialog) => {
      await dialog.dismiss();
      resolve(dialog.type());
    }),
  );
  page.goto('about:blank').catch(() => {});
  assert.equal(await asked, 'beforeunload');
  await page.close({ runBeforeUnload: false });
}

function simCheck(file, json) {
  const result = spawnSync(SIM, ['check', path.basename(file)].concat(json ? ['--json'] : []), {
    cwd: path.dirname(file),
    encoding: 'utf8',
  });
  return { text: result.stdout, status: result.status };
}

// The file as the page would save it now, through its download, awaited on the
// browser's own download events.
async function downloadedBytes(page) {
  const folder = fs.mkdtempSync(path.join(work, 'download-'));
  return browsers.awaitDownload(page, folder, () => page.click('#download'));
}

const sampleText = fs.readFileSync(SAMPLE, 'latin1');
const crlf = (text) => text.replace(/\r?\n/g, '\r\n');
// The sample with other keys and favourites, so that a page still showing its built-in
// sample cannot pass for one that opened this file.
const OWN_TEXT = sampleText
  .replace('bActivate: 115', 'bActivate: 117')
  .replace('=ADDER', '=BUZZARD');
const KIB_64 = 64 * 1024;
// `text` padded with a comment line to `size` bytes.
const padded = (text, size) => Buffer.from(text + '#' + 'x'.repeat(size - text.length - 2) + '\n');

// The files whose reports must match rolvanta-sim check's, and on which the page's own
// statements must agree with the checker.
const FILES = {
  sample: Buffer.from(sampleText, 'latin1'),
  'own keys': Buffer.from(OWN_TEXT, 'latin1'),
  'shared keys': Buffer.from(
    OWN_TEXT.replace('bInto: 45', 'bInto: 13').replace('bLeft: 37', 'bLeft: 40'),
  ),
  'no back key': Buffer.from(OWN_TEXT.replace(/bBack: 8\n/, '')),
  'back key unreadable': Buffer.from(OWN_TEXT.replace('bBack: 8', 'bBack=8')),
  'unknown names': Buffer.from(
    OWN_TEXT.replace('=ZENTORNO', '=NOTACAR').replace('=DODO', '=d0d0!'),
  ),
  'UTF-16': Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from(crlf(OWN_TEXT), 'utf16le')]),
  // A picture of one pixel.
  'not text': Buffer.from(
    '89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000b49444154789c' +
      '6360000200000500017a5eab3f0000000049454e44ae426082',
    'hex',
  ),
  CRLF: Buffer.from(crlf(OWN_TEXT)),
  'CR only': Buffer.from(OWN_TEXT.replace(/\n/g, '\r')),
  'byte order mark': Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), Buffer.from(OWN_TEXT)]),
  'a NUL byte': Buffer.from(OWN_TEXT + '\0\nbBack: 9\n'),
  'Latin-1': Buffer.from(
    OWN_TEXT.replace('=DODO', '=arri\xe8re') + '; caf\xe9 cr\xe8me\n',
    'latin1',
  ),
  'a backslash before x': Buffer.from(OWN_TEXT.replace('=DODO', '=AD\\xFFDER') + 'bUp: \\x26\n'),
  'exactly 64 KiB': padded(OWN_TEXT, KIB_64),
  '64 KiB and 1': padded(OWN_TEXT, KIB_64 + 1),
  'over 64 KiB': Buffer.from(OWN_TEXT + '# ' + 'x'.repeat(70000) + '\nbBack: 9\n'),
  empty: Buffer.alloc(0),
};

// What the page shows of the open file: its report, whether it is read-only and why,
// and where each finding stands.
function shownState() {
  const rowFindings = (selector) =>
    [...document.querySelectorAll(selector + ' tbody tr')].map((row) =>
      [...row.querySelectorAll('.findings .finding')].map((f) => f.textContent),
    );
  return {
    text: window.rolvanta.reportText(),
    json: window.rolvanta.reportJson(),
    report: document.getElementById('report').textContent,
    readOnly: window.rolvanta.fileProblem() !== 0,
    problem: document.getElementById('problem').hidden
      ? ''
      : document.getElementById('problem').textContent,
    keyFindings: rowFindings('#keys'),
    favouriteFindings: rowFindings('#favourites'),
    general: [...document.querySelectorAll('#general .finding')].map((f) => f.textContent),
    other: [...document.querySelectorAll('#other .finding')].map((f) => f.textContent),
  };
}

// The words of each finding of a text report, without its line and severity.
function reportedFindings(report) {
  const heading = '\nFindings\n';
  if (!report.includes(heading)) return [];
  const rows = report.slice(report.indexOf(heading) + heading.length).split('\n\n')[0];
  return rows.split('\n').map((row) => row.replace(/^ {2}(line \d+: )?(error|warning|note): /, ''));
}

describe('the settings page in ' + BROWSER, () => {
  it('loads from file:// with the network blocked, asks for nothing and draws the preview', async () => {
    const page = await openPage();
    const state = await page.evaluate(() => ({
      drawn: window.rolvanta.framesDrawn(),
      status: document.getElementById('file-status').textContent,
    }));
    assert.ok(state.drawn >= 1, 'no preview frame drawn');
    assert.match(state.status, /sample/);
    await browsers.closePage(page);
  });

  // One page opens the files one after another, as a player does: what a file shows
  // must owe nothing to the one before.
  describe('opening one file after another', () => {
    const shared = browsers.sharedPage(openPage);

    for (const [name, bytes] of Object.entries(FILES)) {
      it('says of a file what rolvanta-sim check says: ' + name, async () => {
        const { page } = shared;
        const file = settingsFile(bytes);
        await openFile(page, file);
        const text = simCheck(file, false),
          json = JSON.parse(simCheck(file, true).text);
        const shown = await page.evaluate(shownState);
        // The first line and the JSON's file give the full path, the page's own folder there.
        const body = (report) => report.slice(report.indexOf('\n'));
        assert.match(shown.text, /^\/your game folder\/Rolvanta\.ini, /);
        assert.equal(body(shown.text), body(text.text));
        assert.equal(shown.report, shown.text);
        assert.deepEqual({ ...shown.json, file: undefined }, { ...json, file: undefined });
        // Every finding stands on the page in the text report's words, escapes and all.
        const onPage = [shown.keyFindings, shown.favouriteFindings]
          .flat(2)
          .concat(shown.general, shown.other);
        for (const words of reportedFindings(text.text))
          assert.ok(
            onPage.some((f) => f.includes(words)),
            words,
          );
        // Read-only only where an edit would break the file: UTF-16 or not text, as the
        // checker says. The checker's words for it stand on the page.
        const broken = json.findings.find((f) => /UTF-16|not text/.test(f.message));
        assert.equal(shown.readOnly, Boolean(broken));
        assert.equal(shown.problem !== '', Boolean(broken));
        if (broken) assert.ok(shown.general.some((f) => f.includes(broken.message)));
        // Each finding stands beside the buttons and favourites the checker says it is
        // about, and nowhere else.
        for (const finding of json.findings) {
          const rowsOf = (rows) =>
            rows.flatMap((findings, index) =>
              findings.some((f) => f.includes(finding.message)) ? [index] : [],
            );
          const slots = finding.buttons.map((name) =>
            json.buttons.findIndex((b) => b.name === name),
          );
          assert.deepEqual(rowsOf(shown.keyFindings), slots.sort(), finding.message);
          const favourites = finding.favourites.map((number) => number - 1);
          assert.deepEqual(rowsOf(shown.favouriteFindings), favourites, finding.message);
        }
      });
    }
  });

  it("checks the file's own name, and leaves out its folder's check, as its report's hint says", async () => {
    const folder = fs.mkdtempSync(path.join(work, 'elsewhere-'));
    const file = path.join(folder, 'Rolvanta.ini.txt');
    fs.writeFileSync(file, FILES.sample);
    const page = await openPage();
    await openFile(page, file);
    const shown = await page.evaluate(shownState);
    const hint = await page.$eval('#report-section .hint', (p) => p.textContent);
    // Where the file stands the checker finds its name and its folder wrong; the page
    // reports its name as the checker does, the file as it would stand in the game's
    // folder, and names what it leaves out.
    const where = JSON.parse(simCheck(file, true).text).findings;
    const inGameFolder = JSON.parse(
      simCheck(settingsFile(FILES.sample, path.basename(file)), true).text,
    ).findings;
    const inPlace = JSON.parse(simCheck(settingsFile(FILES.sample), true).text).findings;
    assert.ok(where.length > inGameFolder.length && inGameFolder.length > inPlace.length);
    assert.deepEqual(shown.json.findings, inGameFolder);
    for (const finding of where.filter((f) => !inGameFolder.some((g) => g.message === f.message)))
      assert.ok(finding.line === null, finding.message);
    for (const name of ['Rolvanta.asi', 'ScriptHookV.dll']) assert.ok(hint.includes(name), hint);
    await browsers.closePage(page);
  });

  it('takes no typing into a file open to look at only, and clears every message on the next open', async () => {
    const page = await openPage();
    await page.type('#keys tbody tr:nth-child(4) input', '300');
    await page.keyboard.press('Enter');
    await openFile(page, settingsFile(FILES['UTF-16']));
    const favourite = '#favourites tbody tr:nth-child(1) input';
    const before = await page.$eval(favourite, (input) => input.value);
    await page.focus(favourite);
    await page.keyboard.type('XYZ');
    const state = await page.evaluate(
      (selector) => ({
        value: document.querySelector(selector).value,
        messages: [...document.querySelectorAll('.message.bad')].map((m) => m.textContent).join(''),
        saveDisabled: document.getElementById('save').disabled,
        downloadDisabled: document.getElementById('download').disabled,
      }),
      favourite,
    );
    assert.equal(state.value, before);
    assert.equal(state.messages, '');
    assert.ok(state.saveDisabled && state.downloadDisabled);
    await browsers.closePage(page);
  });

  // Puppeteer's key names (KeyboardEvent.code, US layout) and the code the game's
  // keyboard handler gets for each. The numpad's digits, whose Num Lock differs between
  // the browsers' drivers, are in LAYOUT_KEYS.
  const US_KEYS = [
    ['KeyA', 65],
    ['KeyM', 77],
    ['KeyZ', 90],
    ['Digit0', 48],
    ['Digit5', 53],
    ['Digit9', 57],
    ['ArrowLeft', 37],
    ['ArrowUp', 38],
    ['ArrowRight', 39],
    ['ArrowDown', 40],
    ['NumpadMultiply', 106],
    ['NumpadAdd', 107],
    ['NumpadSubtract', 109],
    ['NumpadDivide', 111],
    ['Insert', 45],
    ['Delete', 46],
    ['Home', 36],
    ['End', 35],
    ['PageUp', 33],
    ['PageDown', 34],
    ['Enter', 13],
    ['Backspace', 8],
    // Tab is not here: while listening it moves on, and Tab is bound by its code.
    ['ShiftLeft', 16],
    ['ShiftRight', 16],
    ['ControlRight', 17],
    ['Semicolon', 186],
    ['Slash', 191],
  ];
  for (let i = 1; i <= 12; ++i) US_KEYS.push(['F' + i, 111 + i]);

  // Key events as other layouts send them (code: the key's place; key: what it types),
  // and the code Windows gives the game for each; null where the page cannot know it and
  // asks for the code to be typed.
  const LAYOUT_KEYS = [
    ['AZERTY A', 'KeyQ', 'a', 65],
    ['AZERTY Q', 'KeyA', 'q', 81],
    ['AZERTY Z', 'KeyW', 'z', 90],
    ['AZERTY W', 'KeyZ', 'w', 87],
    ['AZERTY M', 'Semicolon', 'm', 77],
    ['AZERTY comma', 'KeyM', ',', null],
    ['AZERTY 1', 'Digit1', '&', 49],
    ['AZERTY 2', 'Digit2', 'é', 50],
    ['AZERTY 0', 'Digit0', 'à', 48],
    ['QWERTZ Z', 'KeyY', 'z', 90],
    ['QWERTZ Y', 'KeyZ', 'y', 89],
    ['QWERTZ 1', 'Digit1', '1', 49],
    ['QWERTZ ö', 'Semicolon', 'ö', null],
    ['QWERTZ ß', 'Minus', 'ß', null],
    ['Cyrillic Q place', 'KeyQ', 'й', 81],
    ['ISO key beside left Shift', 'IntlBackslash', '<', 226],
    ['numpad separator', 'NumpadComma', ',', 108],
    ['Num Lock on 0', 'Numpad0', '0', 96],
    ['Num Lock on 5', 'Numpad5', '5', 101],
    ['Num Lock on 9', 'Numpad9', '9', 105],
    ['Num Lock on .', 'NumpadDecimal', '.', 110],
    ['Num Lock on , (German)', 'NumpadDecimal', ',', 110],
    ['Num Lock off 1', 'Numpad1', 'End', 35],
    ['Num Lock off 5', 'Numpad5', 'Clear', 12],
    ['Num Lock off .', 'NumpadDecimal', 'Delete', 46],
    ['AltGr', 'AltRight', 'AltGraph', 18],
    ['left Alt', 'AltLeft', 'Alt', 18],
    ['Space', 'Space', ' ', 32],
    ['numpad Enter', 'NumpadEnter', 'Enter', 13],
  ];

  const bound = (page, slot) =>
    page.evaluate(
      (slot) => ({
        code: window.rolvanta.keys()[slot],
        shown: document.querySelectorAll('#keys tbody tr')[slot].querySelector('.key').textContent,
        message: document.querySelectorAll('#keys tbody tr')[slot].querySelector('.message.bad')
          .textContent,
      }),
      slot,
    );

  it('binds the key pressed to the code the game gets, on the US layout and others', async () => {
    const page = await openPage();
    const into = 7;
    const press = '#keys tbody tr:nth-child(8) .press';
    const wrong = [];
    for (const [key, code] of US_KEYS) {
      await page.click(press);
      await page.keyboard.press(key);
      const got = await bound(page, into);
      if (got.code !== code || !got.shown.endsWith('(' + code + ')'))
        wrong.push(key + ': ' + JSON.stringify(got) + ', not ' + code);
    }
    for (const [name, code, key, expected] of LAYOUT_KEYS) {
      await page.click(press);
      const before = (await bound(page, into)).code;
      await page.evaluate(
        (code, key) => {
          for (const type of ['keydown', 'keyup'])
            document.activeElement.dispatchEvent(
              new KeyboardEvent(type, { code, key, bubbles: true }),
            );
        },
        code,
        key,
      );
      const got = await bound(page, into);
      const asked = expected === null && got.code === before && /type its code/.test(got.message);
      if (!asked && got.code !== expected)
        wrong.push(name + ': ' + JSON.stringify(got) + ', not ' + expected);
    }
    assert.deepEqual(wrong, []);
    // Every name the browser's keys are mapped to is one the tools' key table knows, so
    // no key is lost to a misspelt name.
    const unknown = await page.evaluate(() => window.rolvanta.unknownKeyNames());
    assert.deepEqual(unknown, []);
    await browsers.closePage(page);
  });

  it('cancels listening with Esc, and takes Esc as a typed code', async () => {
    const page = await openPage();
    await page.click('#keys tbody tr:nth-child(3) .press');
    await page.keyboard.press('Escape');
    let got = await bound(page, 2);
    assert.equal(got.code, 8);
    assert.match(got.message, /27/);
    await page.keyboard.press('KeyJ');
    assert.equal((await bound(page, 2)).code, 8, 'listening went on after Esc');
    await page.type('#keys tbody tr:nth-child(3) input', '27');
    await changes(page, () => page.keyboard.press('Enter'));
    got = await bound(page, 2);
    assert.equal(got.code, 27);
    await browsers.closePage(page);
  });

  it('takes a typed code, but none the game never sends', async () => {
    const page = await openPage();
    const input = '#keys tbody tr:nth-child(4) input';
    const typeCode = async (text) => {
      await page.$eval(input, (element) => {
        element.value = '';
      });
      await page.type(input, text);
      await page.click('#keys tbody tr:nth-child(4) .set');
      return bound(page, 3);
    };
    for (const code of ['0', '1', '2', '4', '5', '6', '255', '300']) {
      const got = await typeCode(code);
      assert.equal(got.code, 38, code);
      assert.notEqual(got.message, '', code);
    }
    await changes(page, () => typeCode('7'));
    const got = await bound(page, 3);
    assert.equal(got.code, 7);
    assert.equal(got.message, '');
    await browsers.closePage(page);
  });

  it("shows at once a key that another button has too, with the checker's words", async () => {
    const page = await openPage();
    await page.click('#keys tbody tr:nth-child(8) .press');
    await changes(page, () => page.keyboard.press('Enter'));
    const state = await page.evaluate(shownState);
    const shared = await page.$$eval('#keys tbody tr', (rows) =>
      rows.map((row) => row.classList.contains('shared')),
    );
    const finding = state.json.findings.find(
      (f) => f.buttons.includes('bSelect') && f.buttons.includes('bInto'),
    );
    assert.ok(finding, 'the checker names the shared key');
    for (const slot of [1, 7]) {
      assert.ok(shared[slot], 'row ' + slot);
      assert.ok(
        state.keyFindings[slot].some((f) => f.includes(finding.message)),
        'row ' + slot,
      );
    }
    assert.ok(!shared[0]);
    await browsers.closePage(page);
  });

  const ODD_FILE = Buffer.concat([
    Buffer.from([0xef, 0xbb, 0xbf]),
    Buffer.from(
      '; my keys\r\n[Rolvanta]\r\nbActivate: 115   # F4\r\nbSelect: 13\r\nbBack: 8\r\nunknown line\r\n' +
        'bUp: 38\r\nbDown: 40\r\nbLeft: 37\r\n\r\nbRight: 39\r\nModel_1_FoV=ADDER\r\nModel_2_FoV= DODO  \r\nlast line, no end',
    ),
  ]);

  it('saves an unchanged file as the same bytes', async () => {
    const page = await openPage();
    for (const bytes of [
      ODD_FILE,
      FILES['own keys'],
      FILES['byte order mark'],
      FILES['a NUL byte'],
      FILES.empty,
    ]) {
      await openFile(page, settingsFile(bytes));
      assert.ok((await downloadedBytes(page)).equals(bytes));
    }
    await browsers.closePage(page);
  });

  it('changes exactly the line of a changed key or favourite, and adds a missing one at the end', async () => {
    const page = await openPage();
    await openFile(page, settingsFile(ODD_FILE));
    await page.click('#keys tbody tr:nth-child(1) .press');
    await changes(page, () => page.keyboard.press('F6'));
    let saved = await downloadedBytes(page);
    const withF6 = ODD_FILE.toString('latin1').replace('bActivate: 115', 'bActivate: 117');
    assert.equal(saved.toString('latin1'), withF6);
    const favourite = '#favourites tbody tr:nth-child(2) input';
    await page.$eval(favourite, (input) => {
      input.value = '';
    });
    await page.type(favourite, 'BUZZARD');
    await changes(page, () => page.keyboard.press('Enter'));
    await page.click('#keys tbody tr:nth-child(8) .press');
    await changes(page, () => page.keyboard.press('Insert'));
    saved = await downloadedBytes(page);
    const expected =
      withF6.replace('Model_2_FoV= DODO', 'Model_2_FoV= BUZZARD') + '\r\nbInto: 45\r\n';
    assert.equal(saved.toString('latin1'), expected);
    await browsers.closePage(page);
  });

  it('asks before leaving with unsaved changes', async () => {
    const page = await openPage();
    await page.click('#keys tbody tr:nth-child(2) .press');
    await changes(page, () => page.keyboard.press('KeyJ'));
    await assertAsksBeforeLeaving(page);
  });

  it('lists the catalogue by page in a combobox and says which names it cannot vouch for', async () => {
    const page = await openPage();
    const favourite = '#favourites tbody tr:nth-child(3) input';
    await page.$eval(favourite, (input) => {
      input.value = '';
    });
    await page.focus(favourite);
    await page.keyboard.type('bla');
    const list = await page.evaluate(() => ({
      names: [...document.querySelectorAll('#suggestions [role=option]')].map((i) => i.textContent),
      pages: [...document.querySelectorAll('#suggestions [role=group]')].length,
    }));
    assert.ok(list.names.includes('BLAZER') && list.names.includes('BLADE'), list.names.join(' '));
    assert.ok(list.pages >= 2);
    // The arrow keys move through the names, Enter takes the one highlighted.
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowUp');
    const active = await page.$eval(favourite, (input) => ({
      expanded: input.getAttribute('aria-expanded'),
      option: document.getElementById(input.getAttribute('aria-activedescendant')).textContent,
    }));
    assert.deepEqual(active, { expanded: 'true', option: list.names[0] });
    await changes(page, () => page.keyboard.press('Enter'));
    let report = await page.evaluate(() => window.rolvanta.reportJson());
    assert.equal(report.favourites[2].shown, list.names[0]);
    // Escape closes the list and keeps what is typed.
    await page.keyboard.type('X');
    await page.keyboard.press('Escape');
    assert.equal(
      await page.$eval(favourite, (input) => input.getAttribute('aria-expanded')),
      'false',
    );
    await page.$eval(favourite, (input) => {
      input.value = '';
    });
    await page.keyboard.type('MYMODCAR');
    await changes(page, () => page.keyboard.press('Enter'));
    const row = await page.evaluate(() => {
      const row = document.querySelectorAll('#favourites tbody tr')[2];
      return {
        badge: !row.querySelector('.badge').hidden,
        findings: row.querySelector('.findings').textContent,
      };
    });
    assert.ok(row.badge);
    assert.match(row.findings, /MYMODCAR/);
    await browsers.closePage(page);
  });

  // The menu keys as trace.txt writes the plug-in's drawing calls.
  const DRAWING =
    /^(drawRectangle|selectText\w*|clearTextOption\d|beginTextDraw|addTextString|endTextDraw|beginLineCount|endLineCount|getTextLineHeight|queryScreenSize)\(/;
  const drawingCalls = (lines) =>
    lines.map((line) => line.replace(/^\d+ \d+ /, '')).filter((call) => DRAWING.test(call));

  it('previews the menu as rolvanta-sim replay draws it, driven by the bound keys', async () => {
    const page = await openPage();
    const frameMs = await page.evaluate(() => window.rolvanta.frameMs());
    // Each key held and then released for so many frames, in replay and on the page.
    const steps = [
      ['bActivate', 'F4', 3, 56],
      ['bDown', 'ArrowDown', 3, 25],
      ['bSelect', 'Enter', 3, 56],
    ];
    const script = path.join(work, 'preview.replay');
    const line = ([button, , hold, wait]) =>
      `press ${button}\nwait ${hold * frameMs}\nrelease ${button}\nwait ${wait * frameMs}\n`;
    fs.writeFileSync(script, steps.map(line).join(''));
    const replayOut = path.join(work, 'replay-out');
    execFileSync(SIM, ['replay', script, '--ini', SAMPLE, '--out', replayOut], { stdio: 'ignore' });
    const trace = fs.readFileSync(path.join(replayOut, 'trace.txt'), 'utf8').split('\n');
    const lastFrame = trace
      .filter((line) => /^\d+ .*drawRectangle/.test(line))
      .pop()
      .split(' ')[0];
    const expected = drawingCalls(trace.filter((line) => line.startsWith(lastFrame + ' ')));
    assert.ok(expected.length > 50, 'the replay drew a menu');

    await page.focus('#preview');
    await page.evaluate(() => window.rolvanta.stopClock());
    for (const [, key, hold, wait] of steps) {
      await page.keyboard.down(key);
      await page.evaluate((ms) => window.rolvanta.advance(ms), hold * frameMs);
      await page.keyboard.up(key);
      await page.evaluate((ms) => window.rolvanta.advance(ms), wait * frameMs);
    }
    const drawn = drawingCalls(await page.evaluate(() => window.rolvanta.previewCalls()));
    assert.deepEqual(drawn, expected);
    const preview = await page.$('#preview');
    await preview.screenshot({ path: path.join(OUT, 'preview-' + BROWSER + '.png') });
    await browsers.closePage(page);
  });

  it('lets Tab leave the preview even when a button is bound to it', async () => {
    const page = await openPage();
    await page.type('#keys tbody tr:nth-child(4) input', '9');
    await changes(page, () => page.keyboard.press('Enter'));
    await page.focus('#preview');
    await page.keyboard.press('Tab');
    const state = await page.evaluate(() => ({
      focus: document.activeElement.id,
      said: !document.getElementById('tab-bound').hidden,
    }));
    assert.notEqual(state.focus, 'preview');
    assert.ok(state.said, 'the page says the button on Tab cannot be tried');
    await browsers.closePage(page);
  });

  it('can be used with the keyboard alone: open the sample, bind a key, pick a favourite, save', async () => {
    const page = await openPage();
    await page.evaluate(() => {
      window.pointerEvents = [];
      for (const type of ['mousedown', 'mouseup', 'pointerdown', 'pointerup', 'mousemove'])
        document.addEventListener(type, () => window.pointerEvents.push(type), true);
    });
    // Tab (or with `back`, Shift+Tab) until `matches` holds for the focused element. The
    // walk stays inside the page: past its end a browser moves the focus to its own bar.
    const tabTo = async (matches, what, back = false) => {
      if (back) await page.keyboard.down('Shift');
      for (let i = 0; i < 200; ++i) {
        await page.keyboard.press('Tab');
        if (await page.evaluate(matches)) break;
      }
      if (back) await page.keyboard.up('Shift');
      assert.ok(await page.evaluate(matches), 'Tab never reached ' + what);
    };
    await tabTo(() => document.activeElement.id === 'sample', 'the sample button');
    await changes(page, () => page.keyboard.press('Enter'));
    await tabTo(
      () =>
        document.activeElement.getAttribute('aria-label') ===
        'Press a key for bBack, now Backspace (8)',
      'bBack',
    );
    await page.keyboard.press('Enter');
    await changes(page, () => page.keyboard.press('F7'));
    await tabTo(
      () => document.activeElement.getAttribute('aria-label') === 'Favourite 4',
      'favourite 4',
    );
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyA');
    await page.keyboard.up('Control');
    await page.keyboard.type('infer');
    await page.keyboard.press('ArrowDown');
    await changes(page, () => page.keyboard.press('Enter'));
    await tabTo(() => document.activeElement.id === 'download', 'the download button', true);
    const folder = fs.mkdtempSync(path.join(work, 'download-'));
    const saved = await browsers.awaitDownload(page, folder, () => page.keyboard.press('Enter'));
    const text = saved.toString('latin1');
    assert.match(text, /^bBack: 118\r$/m);
    assert.match(text, /^Model_4_FoV=INFERNUS\r$/m);
    assert.deepEqual(await page.evaluate(() => window.pointerEvents), []);
    await browsers.closePage(page);
  });

  // The WCAG 2.1 A and AA rules of axe-core, on the page in the states a player meets.
  it('breaks no WCAG 2.1 A or AA rule', async () => {
    const page = await openPage();
    await page.evaluate(AXE);
    const audit = (state) =>
      page.evaluate(async (state) => {
        const tags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'];
        const result = await window.axe.run(document, { runOnly: { type: 'tag', values: tags } });
        return result.violations.map(
          (v) => state + ': ' + v.id + ' (' + v.nodes.length + ' nodes) ' + v.help,
        );
      }, state);
    const violations = [...(await audit('the sample'))];
    await page.focus('#favourites tbody tr:nth-child(2) input');
    await page.keyboard.type('ZEN');
    await page.keyboard.press('ArrowDown');
    violations.push(...(await audit('suggestions open')));
    await page.keyboard.press('Escape');
    await page.click('#keys tbody tr:nth-child(2) .press');
    violations.push(...(await audit('listening for a key')));
    await page.keyboard.press('Escape');
    // The name typed was taken as the favourite when the list closed: open the next file
    // without it.
    page.on('dialog', (dialog) => dialog.accept());
    await openFile(page, settingsFile(FILES['unknown names']));
    violations.push(...(await audit('findings beside the rows')));
    await openFile(page, settingsFile(FILES['UTF-16']));
    violations.push(...(await audit('a file open to look at only')));
    assert.deepEqual(violations, []);
    await browsers.closePage(page);
  });

  describe('shows each failure and what to do', () => {
    it('a module that does not start', async () => {
      const damaged = browsers.pageThatCannotStart(PAGE, work);
      const page = await browsers.openPage(browser, 'file://' + damaged);
      assert.equal(await page.evaluate(() => window.rolvanta.ready), false);
      await assertAlertThenDetails(
        page,
        'The page could not start its settings engine.',
        /^The error: .+\. Reload the page\. .*from the zip again, .*rolvanta-check\.exe/,
      );
      await page.close();
    });

    const firefoxDriver = BROWSER === 'firefox' && "Firefox's driver refuses a folder as a file";
    it('a file the browser cannot read', { skip: firefoxDriver }, async () => {
      const page = await openPage();
      const folder = fs.mkdtempSync(path.join(work, 'folder-'));
      const input = await page.$('#file-input');
      // A folder given as the chosen file: the browser cannot read it.
      await input.uploadFile(folder);
      await page.waitForFunction(() => !document.getElementById('notice').hidden);
      const notice = await page.$eval('#notice', (n) => n.textContent);
      assert.match(notice, /could not read .*open it again/s);
      await page.close();
    });

    it('two files dropped at once, heard again the second time', async () => {
      const page = await openPage();
      const drop = () =>
        page.evaluate(() => {
          const transfer = new DataTransfer();
          for (const name of ['Rolvanta.ini', 'other.ini'])
            transfer.items.add(new File(['bUp: 38\n'], name));
          document.body.dispatchEvent(
            new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }),
          );
        });
      await drop();
      await page.waitForFunction(() => !document.getElementById('notice').hidden);
      const first = await page.$eval('#notice', (n) => n.textContent);
      assert.match(first, /Drop one file, Rolvanta\.ini, not 2/);
      // The alert's text changes, or a screen reader would not say it again.
      await drop();
      await page.waitForFunction(
        (first) => document.getElementById('notice').textContent !== first,
        {},
        first,
      );
      assert.equal((await page.$eval('#notice', (n) => n.textContent)).trim(), first);
      await browsers.closePage(page);
    });

    it(
      'a folder dropped',
      { skip: !browsers.FEATURES[BROWSER].devTools && 'a real drop needs the DevTools protocol' },
      async () => {
        const page = await openPage();
        const folder = fs.mkdtempSync(path.join(work, 'Rolvanta-'));
        const session = await page.createCDPSession();
        const data = { items: [], files: [folder], dragOperationsMask: 1 };
        for (const type of ['dragEnter', 'dragOver', 'drop'])
          await session.send('Input.dispatchDragEvent', { type, x: 100, y: 100, data });
        await page.waitForFunction(() => !document.getElementById('notice').hidden);
        assert.match(
          await page.$eval('#notice', (n) => n.textContent),
          /is a folder .*drop the Rolvanta\.ini inside/s,
        );
        await browsers.closePage(page);
      },
    );
  });

  // One page for these, as for the files above: each opens its own file.
  describe('opens a file of any size and saves it without losing work', () => {
    const shared = browsers.sharedPage(openPage);
    const announced = (page) =>
      page.$eval('#announcer', (region) => region.textContent.replace(/\u00a0$/, ''));

    // A few MB: enough to show that the module holds the start alone and the rest comes
    // back byte for byte, behind an edit that moves bytes.
    it('edits a big file through its start and saves the rest as it was', async () => {
      const { page } = shared;
      const rest = Buffer.alloc(3 << 20, '# filler line of a big file\n');
      const bytes = Buffer.concat([FILES['own keys'], rest, Buffer.from('bBack: 9\n')]);
      const file = settingsFile(bytes);
      await openFile(page, file);
      const held = await page.evaluate(() => window.rolvanta.fileBytes().length);
      assert.equal(held, await page.evaluate(() => window.rolvanta.heldBytes()));
      assert.ok(held < bytes.length / 10);
      const shown = await page.evaluate(shownState);
      assert.deepEqual(shown.json.findings, JSON.parse(simCheck(file, true).text).findings);
      const opened = await announced(page);
      assert.ok(opened.startsWith('Opened Rolvanta.ini. ' + shown.json.findings.length), opened);
      await page.click('#keys tbody tr:nth-child(2) .press');
      await changes(page, () => page.keyboard.press('F10'));
      const saved = await downloadedBytes(page);
      const expected = Buffer.from(
        bytes.toString('latin1').replace('bSelect: 13', 'bSelect: 121'),
        'latin1',
      );
      assert.ok(saved.equals(expected));
      await assertAlertThenDetails(
        page,
        "Your file was handed to the browser's downloads as Rolvanta.ini.",
        /^The page cannot tell whether it was saved, .*Rolvanta \(1\)\.ini/,
      );
    });

    // A stand-in for the file handle of the File System Access API, whose getFile() the
    // test holds back (`gate`) to see what the page shows meanwhile: the file holds `data`,
    // then `tail` `times` over, made in the page, as a big file would take long to pass to
    // it. Its writer reads what it is given, as the browser's does.
    function makeHandle(data, tail = '', times = 0) {
      let open = () => {};
      const gate = { closed: false, shut: () => (gate.closed = true), open: () => open() };
      // Reading the file's bytes waits while the gate is shut, once.
      const gated = (file) => {
        if (!gate.closed) return file;
        const slice = file.slice.bind(file);
        file.slice = (...range) => {
          const part = slice(...range);
          const read = part.arrayBuffer.bind(part);
          part.arrayBuffer = () =>
            new Promise((resolve) => (open = resolve)).then(() => (gate.closed = false)).then(read);
          return part;
        };
        return file;
      };
      const handle = {
        kind: 'file',
        name: 'Rolvanta.ini',
        gate,
        file: new File([new Uint8Array(data), tail.repeat(times)], 'Rolvanta.ini', {
          lastModified: 1,
        }),
        getFile: async () => gated(new File([handle.file], handle.name, handle.file)),
        createWritable: async () => {
          const parts = [];
          return {
            write: async (part) => parts.push(part),
            close: async () => {
              const lastModified = handle.file.lastModified + 1;
              const bytes = await new Blob(parts).arrayBuffer();
              handle.file = new File([bytes], handle.name, { lastModified });
            },
            abort: async () => {},
          };
        },
      };
      return handle;
    }
    // As text, which passes from a page far faster than an array of numbers.
    const onDisk = async (page) =>
      Buffer.from(
        await page.evaluate(async () =>
          new TextDecoder('latin1').decode(await window.testHandle.file.arrayBuffer()),
        ),
        'latin1',
      );
    const bindKey = async (page, slot, key) => {
      await page.click('#keys tbody tr:nth-child(' + (slot + 1) + ') .press');
      await changes(page, () => page.keyboard.press(key));
    };
    const bindF10 = (page) => bindKey(page, 0, 'F10');
    const F10_TEXT = OWN_TEXT.replace('bActivate: 117', 'bActivate: 121');
    const status = (page) => page.$eval('#file-status', (s) => s.textContent);
    const unsavedShown = (page) =>
      page.$eval('#file-status', (s) => s.classList.contains('unsaved'));
    const notice = async (page) => {
      await page.waitForFunction(() => !document.getElementById('notice').hidden);
      return page.$eval('#notice', (n) => n.textContent);
    };
    // The choice offered when the file on disk is not as the page opened it: `words`, its
    // details, which must match `more`.
    const changedShown = async (page, more) => ({
      words: await assertAlertThenDetails(
        page,
        'Rolvanta.ini was not saved.',
        more,
        '#changed-words',
        '#changed-more',
      ),
      overwrite: await page.$eval('#changed-overwrite', (b) => !b.hidden),
    });

    const inPlace =
      !browsers.FEATURES[BROWSER].filePicker &&
      'Firefox has no File System Access API: the page saves there by download alone';
    // Drops `file` on the page, which opens it to be saved in place (browsers.dropFile).
    const dropFile = (page, file) => changes(page, () => browsers.dropFile(page, file));

    it(
      'saves in place through a dropped handle, more than once, once the file holds it',
      { skip: inPlace },
      async () => {
        const { page } = shared;
        const file = settingsFile(FILES['own keys']);
        await dropFile(page, file);
        await bindF10(page);
        await changes(page, () => page.click('#save'));
        assert.equal(fs.readFileSync(file, 'latin1'), F10_TEXT);
        assert.equal(await announced(page), 'Saved Rolvanta.ini.');
        assert.equal(await unsavedShown(page), false);
        await bindKey(page, 1, 'F9');
        await changes(page, () => page.click('#save'));
        assert.equal(
          fs.readFileSync(file, 'latin1'),
          F10_TEXT.replace('bSelect: 13', 'bSelect: 120'),
        );
      },
    );

    // Another program changes the file the page opened: the player opens it as it is now
    // with the changes applied again, or overwrites it where the page holds it whole.
    const BIG_REST = '# filler line of a big file\n'.repeat(5000);
    const THEIRS = OWN_TEXT.replace('bUp: 38', 'bUp: 87');
    const CHANGES = [
      ['a small file rewritten', OWN_TEXT, THEIRS],
      ['a big file with lines added', OWN_TEXT + BIG_REST, OWN_TEXT + BIG_REST + 'bBack: 9\n'],
      ['a big file rewritten', OWN_TEXT + BIG_REST, THEIRS + BIG_REST.replace('big', 'BIG')],
    ];
    for (const [name, ours, theirs] of CHANGES) {
      it('another program changed it: ' + name, { skip: inPlace }, async () => {
        const { page } = shared;
        const withF10 = (text) => text.replace('bActivate: 117', 'bActivate: 121');
        for (const choice of ['#changed-overwrite', '#changed-reload']) {
          const file = settingsFile(Buffer.from(ours, 'latin1'));
          await dropFile(page, file);
          await bindF10(page);
          fs.writeFileSync(file, theirs, 'latin1');
          await page.click('#save');
          const big = ours.length > 64 * 1024;
          const shown = await changedShown(
            page,
            big
              ? /^Another program changed it after the page opened it\. The page holds only its first \d+ KiB .*cannot overwrite it: open it as it is now/
              : /^Another program changed it after the page opened it\. Open it as it is now .*or overwrite it/,
          );
          assert.equal(fs.readFileSync(file, 'latin1'), theirs);
          if (choice === '#changed-overwrite') {
            // A big file's rest is read from the file as opened, which is gone.
            assert.equal(shown.overwrite, !big);
            if (big) continue;
            await changes(page, () => page.click(choice));
            assert.equal(fs.readFileSync(file, 'latin1'), withF10(ours));
            assert.equal(await announced(page), 'Saved Rolvanta.ini.');
            continue;
          }
          await changes(page, () => page.click(choice));
          assert.match(
            await notice(page),
            /applied again to Rolvanta\.ini: bActivate is now F10 \(121\)\./,
          );
          assert.equal(await unsavedShown(page), true);
          await changes(page, () => page.click('#save'));
          assert.equal(fs.readFileSync(file, 'latin1'), withF10(theirs));
        }
      });
    }

    it('takes the choice away once another file opens', { skip: inPlace }, async () => {
      const { page } = shared;
      const file = settingsFile(FILES['own keys']);
      await dropFile(page, file);
      await bindF10(page);
      fs.writeFileSync(file, THEIRS, 'latin1');
      await page.click('#save');
      await changedShown(page, /^Another program changed it/);
      await changes(page, () => page.click('#sample'));
      assert.equal(await page.$eval('#changed', (c) => c.hidden), true);
      assert.equal(fs.readFileSync(file, 'latin1'), THEIRS);
    });

    // Each cause in its own words: the read-only advice only where it can help.
    const REFUSALS = [
      [
        'deleted',
        (file) => fs.unlinkSync(file),
        /^It is no longer there \(deleted, moved or renamed\)\. Your changes are still here, not saved yet\. Choose Save again, .*Download Rolvanta\.ini/,
      ],
      [
        'read-only',
        (file) => fs.chmodSync(file, 0o444),
        /^It is read-only, or another program holds it\. Your changes are still here, not saved yet\. .*clear Read-only.*Download Rolvanta\.ini/,
      ],
    ];
    for (const [name, refuse, more] of REFUSALS) {
      it('says why a file was not saved: ' + name, { skip: inPlace }, async () => {
        const { page } = shared;
        const file = settingsFile(FILES['own keys']);
        await dropFile(page, file);
        await bindF10(page);
        refuse(file);
        await page.click('#save');
        if (name === 'deleted') {
          await changedShown(page, /^It is no longer there \(deleted, moved or renamed\)\. Open/);
          await page.click('#changed-overwrite');
        }
        const said = await assertAlertThenDetails(page, 'Rolvanta.ini was not saved.', more);
        if (name === 'deleted') assert.doesNotMatch(said, /Read-only/);
        assert.equal(await unsavedShown(page), true);
        assert.equal(await page.$eval('#save', (b) => b.disabled), false);
        if (name !== 'read-only') return;
        // Made writable, it saves, and what said it was not saved is gone.
        fs.chmodSync(file, 0o644);
        await changes(page, () => page.click('#save'));
        assert.equal(fs.readFileSync(file, 'latin1'), F10_TEXT);
        assert.equal(await announced(page), 'Saved Rolvanta.ini.');
        assert.equal(await page.$eval('#notice', (n) => n.hidden), true);
      });
    }

    it(
      'Save as… names the file it saved and checks its name as Open does',
      { skip: inPlace },
      async () => {
        const { page } = shared;
        await openFile(page, settingsFile(FILES['own keys']));
        const other = settingsFile(Buffer.alloc(0), 'Rolvanta (1).ini');
        await browsers.dropFile(page, other, true);
        await page.evaluate(() => {
          window.showSaveFilePicker = async (options) => {
            window.pickerOptions = options;
            return window.caught;
          };
        });
        await bindF10(page);
        assert.equal(await page.$eval('#save', (b) => b.textContent), 'Save as…');
        await changes(page, () => page.click('#save'));
        assert.equal(await page.evaluate(() => window.pickerOptions.suggestedName), 'Rolvanta.ini');
        assert.equal(fs.readFileSync(other, 'latin1'), F10_TEXT);
        assert.equal(await announced(page), 'Saved Rolvanta (1).ini.');
        assert.equal(await status(page), 'Editing: Rolvanta (1).ini');
        const shown = await page.evaluate(shownState);
        assert.deepEqual(shown.json.findings, JSON.parse(simCheck(other, true).text).findings);
        assert.equal(await page.$eval('#save', (b) => b.textContent), 'Save');
        await page.evaluate(() => delete window.showSaveFilePicker);
      },
    );

    it('says "Opening…" and "Saving…" while they last, and saves a long file whole', async () => {
      const { page } = shared;
      const [tail, times] = ['# a big file\n', 10000];
      const bytes = Buffer.concat([FILES['own keys'], Buffer.from(tail.repeat(times))]);
      await page.evaluate(
        (make, ...file) => {
          window.testHandle = new Function('return ' + make)()(...file);
          window.testHandle.gate.shut();
          window.rolvanta.openHandle(window.testHandle);
        },
        makeHandle.toString(),
        Array.from(FILES['own keys']),
        tail,
        times,
      );
      await page.waitForFunction(() =>
        /^Opening/.test(document.getElementById('file-status').textContent),
      );
      await changes(page, () => page.evaluate(() => window.testHandle.gate.open()));
      await bindF10(page);
      await page.evaluate(() => window.testHandle.gate.shut());
      await page.click('#save');
      await page.waitForFunction(
        () => document.getElementById('file-status').textContent === 'Saving…',
      );
      await changes(page, () => page.evaluate(() => window.testHandle.gate.open()));
      assert.match(await status(page), /^Editing: Rolvanta\.ini$/);
      const expected = bytes.toString('latin1').replace('bActivate: 117', 'bActivate: 121');
      assert.equal((await onDisk(page)).toString('latin1'), expected);
    });

    // A download is the browser's to save, ask about or refuse: the page never calls it
    // saved, and keeps the changes and the leave-page prompt.
    for (const refused of [false, true]) {
      it(
        'hands a download to the browser, not saved yet: ' + (refused ? 'refused' : 'allowed'),
        async () => {
          const page = await openPage();
          await openFile(page, settingsFile(FILES['own keys']));
          await bindF10(page);
          if (refused) {
            await browsers.refuseDownloads(browser);
            await page.click('#download');
          } else assert.equal((await downloadedBytes(page)).toString('latin1'), F10_TEXT);
          assert.match(await notice(page), /handed to the browser's downloads as Rolvanta\.ini\.$/);
          assert.match(
            await page.$eval('#notice-more', (n) => n.textContent),
            /not saved yet.*named exactly Rolvanta\.ini.*Rolvanta \(1\)\.ini/s,
          );
          assert.equal(await unsavedShown(page), true);
          await assertAsksBeforeLeaving(page);
        },
      );
    }

    it('offers the changes of a page closed unsaved when it opens again', async () => {
      const page = await openPage();
      // Those of the tests before, in the same browser's storage.
      if (await page.$eval('#kept', (k) => !k.hidden)) await page.click('#kept-forget');
      const file = settingsFile(FILES['own keys']);
      await openFile(page, file);
      await bindF10(page);
      const favourite = '#favourites tbody tr:nth-child(2) input';
      await page.$eval(favourite, (input) => input.select());
      await page.type(favourite, 'INFERNUS');
      await changes(page, () => page.keyboard.press('Enter'));
      page.once('dialog', (dialog) => dialog.accept());
      await page.reload();
      assert.equal(await page.evaluate(() => window.rolvanta.ready), true);
      const kept = await page.$eval('#kept', (k) => (k.hidden ? '' : k.textContent));
      assert.match(kept, /not known to be saved: bActivate F10 \(121\); Favourite 2 INFERNUS\./);
      await openFile(page, file);
      // A setting changed since keeps the later value.
      await bindKey(page, 0, 'F9');
      await changes(page, () => page.click('#kept-apply'));
      const expected = OWN_TEXT.replace('bActivate: 117', 'bActivate: 120').replace(
        /Model_2_FoV=\w+/,
        'Model_2_FoV=INFERNUS',
      );
      assert.equal(
        await page.evaluate(() => String.fromCharCode(...window.rolvanta.fileBytes())),
        expected,
      );
      assert.match(
        await notice(page),
        /bActivate stays F9 \(120\), as you set it since\. Favourite 2 is now INFERNUS\./,
      );
      assert.equal(await page.$eval('#kept', (k) => k.hidden), true);
      await changes(page, () => page.click('#sample'));
      await page.click('#kept-forget');
      await page.close({ runBeforeUnload: false });
    });
  });

  // A file larger than the module holds, changed after it was opened: the page checks the
  // rest before a download and says what became of it, instead of a download cut short
  // or made of two files.
  describe('downloads a big file only while its rest is as opened', () => {
    const shared = browsers.sharedPage(openPage);
    const rest = '# filler line of a big file\n'.repeat(8000);
    const NOT_WHOLE = 'Rolvanta.ini was not downloaded: the page cannot make it whole.';
    const CASES = [
      ['rewritten', (file) => fs.writeFileSync(file, OWN_TEXT + rest.replace(/big/g, 'BIG'))],
      ['cut short', (file) => fs.writeFileSync(file, OWN_TEXT + rest.slice(0, 100000))],
      ['deleted', (file) => fs.unlinkSync(file)],
    ];
    // Firefox reads the file as opened, up to its size then, whatever was added after:
    // the download is the file as opened, with the edit.
    it('with lines added', async () => {
      const { page } = shared;
      const file = settingsFile(OWN_TEXT + rest);
      await openFile(page, file);
      await page.click('#keys tbody tr:nth-child(1) .press');
      await changes(page, () => page.keyboard.press('F10'));
      fs.appendFileSync(file, 'bBack: 9\n');
      if (BROWSER === 'firefox') {
        const saved = await downloadedBytes(page);
        assert.equal(
          saved.toString('latin1'),
          (OWN_TEXT + rest).replace('bActivate: 117', 'bActivate: 121'),
        );
        return;
      }
      await page.click('#download');
      await assertAlertThenDetails(page, NOT_WHOLE, /^Another program changed it /);
    });
    for (const [name, change] of CASES) {
      it(name, async () => {
        const { page } = shared;
        const file = settingsFile(OWN_TEXT + rest);
        await openFile(page, file);
        await page.click('#keys tbody tr:nth-child(1) .press');
        await changes(page, () => page.keyboard.press('F10'));
        change(file);
        await page.click('#download');
        // Firefox does not tell a file deleted from one it cannot read.
        const deleted =
          BROWSER === 'firefox'
            ? 'The browser can no longer read it \\(deleted'
            : 'It is no longer there';
        const why = name === 'deleted' ? deleted : 'Another program changed it';
        const more = new RegExp(
          '^' +
            why +
            '.*\\. The page holds only its first \\d+ KiB .*Open the file again: your changes are kept',
        );
        await assertAlertThenDetails(page, NOT_WHOLE, more);
      });
    }
  });
});
