'use strict';
// The settings page's answers to the player, in a headless browser, as page_test.js runs
// it (PAGE, BROWSER, OUT): every edit it cannot make said and the box showing the file
// again, listening for a key that ends when the player moves on, each outcome announced,
// and a layout that holds at 320 CSS px, at 1366x768 and in forced colours. Screenshots
// of those go to OUT.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const browsers = require('./browsers.js');

const PAGE = path.resolve(process.env.PAGE || 'build/web/Rolvanta-settings.html');
const OUT = path.resolve(
  process.env.OUT || fs.mkdtempSync(path.join(os.tmpdir(), 'rolvanta-page-')),
);
const AXE = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const tested = browsers.browserForTests('rolvanta-input-test-');
const BROWSER = tested.name;
fs.mkdirSync(OUT, { recursive: true });

async function openPage(viewport) {
  const options = viewport ? { viewport } : {};
  const page = await browsers.openPage(tested.browser, 'file://' + PAGE, options);
  assert.equal(await page.evaluate(() => window.rolvanta.ready), true, 'the page did not start');
  return page;
}

// Runs `action` and waits until the page has taken in the open or edit it caused.
async function changes(page, action) {
  const before = await page.evaluate(() => window.rolvanta.revision());
  await action();
  await page.waitForFunction((r) => window.rolvanta.revision() > r, {}, before);
}

async function openBytes(page, bytes) {
  const file = path.join(fs.mkdtempSync(path.join(tested.work, 'file-')), 'Rolvanta.ini');
  fs.writeFileSync(file, bytes);
  const input = await page.$('#file-input');
  await changes(page, () => input.uploadFile(file));
}

const row = (table, index) => '#' + table + ' tbody tr:nth-child(' + (index + 1) + ')';
const fileText = (page) => page.evaluate(() => String.fromCharCode(...window.rolvanta.fileBytes()));
const announced = (page) =>
  page.$eval('#announcer', (region) => region.textContent.replace(/\u00a0$/, ''));

// What a key's row shows: the code in its box and its message.
const keyRow = (page, slot) =>
  page.$eval(row('keys', slot), (r) => ({
    box: r.querySelector('input').value,
    message: r.querySelector('.message.bad').textContent,
  }));

describe('the settings page answers the player, in ' + BROWSER, () => {
  it('says why a key is not written, names the lines to remove, and shows the file again', async () => {
    const page = await openPage();
    // 64 KiB, a comment filling the room between two keys, whose last line has no line
    // end: a longer code for bSelect would push bInto's last digit past what the plug-in
    // reads.
    const head = 'bSelect: 13\n#';
    const tail = '\nbInto: 45';
    await openBytes(page, head + 'x'.repeat(64 * 1024 - head.length - tail.length) + tail);
    const before = await fileText(page);
    await page.type(row('keys', 1) + ' input', '117');
    await changes(page, () => page.keyboard.press('Enter'));
    const shown = await keyRow(page, 1);
    assert.equal(shown.box, '13');
    assert.match(shown.message, /^Not written: .*64 KiB.*Remove line 2 \(it sets nothing\)/);
    assert.equal(await announced(page), shown.message);
    assert.equal(await fileText(page), before);
    await browsers.closePage(page);
  });

  describe('the favourite boxes show what the file holds', () => {
    const favourite = (index) => row('favourites', index) + ' input';
    const shownRow = (page, index) =>
      page.$eval(row('favourites', index), (r) => ({
        box: r.querySelector('input').value,
        transform: getComputedStyle(r.querySelector('input')).textTransform,
        message: r.querySelector('.message.bad').textContent,
        menu: r.querySelector('.shown').textContent,
      }));
    const retype = async (page, index, text) => {
      await page.focus(favourite(index));
      await page.$eval(favourite(index), (input) => input.select());
      await page.keyboard.press('Backspace');
      await page.keyboard.type(text);
    };
    // The same in one step: the text inserted as typing inserts it, for tables of cases.
    const fill = (page, index, text) =>
      page.$eval(
        favourite(index),
        (input, text) => {
          input.focus();
          input.select();
          document.execCommand(text ? 'insertText' : 'delete', false, text);
        },
        text,
      );

    it('as typed, letter case and all', async () => {
      const page = await openPage();
      await retype(page, 2, 'adder');
      await page.keyboard.press('ArrowDown');
      await changes(page, () => page.keyboard.press('Enter'));
      const shown = await shownRow(page, 2);
      assert.equal(shown.transform, 'none');
      assert.match(await fileText(page), /^Model_3_FoV=ADDER\r?$/m);
      assert.equal(shown.box, 'ADDER');
      await retype(page, 3, 'mymodcar');
      await changes(page, () => page.keyboard.press('Enter'));
      assert.match(await fileText(page), /^Model_4_FoV=mymodcar\r?$/m);
      assert.equal((await shownRow(page, 3)).box, 'mymodcar');
      await browsers.closePage(page);
    });

    // Any word the settings file's 8-bit text holds is written as it is, a byte a character;
    // what cannot be written is said in the editor's words.
    it('writes a name of any 8-bit characters, and says why one is not written', async () => {
      const page = await openPage();
      const commit = (text) =>
        page.$eval(
          favourite(4),
          (input, value) => {
            input.value = value;
            input.dispatchEvent(new Event('change'));
          },
          text,
        );
      for (const name of ['\u00e9CLAIR', 'ADDER-2']) {
        await changes(page, () => commit(name));
        assert.match(await fileText(page), new RegExp('^Model_5_FoV=' + name + '\r?$', 'm'));
        assert.equal((await shownRow(page, 4)).message, '');
      }
      const refusals = [
        ['\u0416', /^Not written: Rolvanta\.ini is 8-bit text, one byte a character \(Latin-1\)/],
        ['TWO WORDS', /^Not written: a model name is one word, with no space or tab in it/],
      ];
      for (const [name, words] of refusals) {
        const before = await fileText(page);
        await commit(name);
        const shown = await shownRow(page, 4);
        assert.match(shown.message, words);
        assert.equal(shown.box, 'ADDER-2');
        assert.equal(await fileText(page), before);
      }
      await browsers.closePage(page);
    });

    it('Enter on part of a listed name takes nothing, and says so', async () => {
      const page = await openPage();
      const before = await fileText(page);
      const old = (await shownRow(page, 0)).box;
      await retype(page, 0, 'buzz');
      await page.keyboard.press('Enter');
      const shown = await shownRow(page, 0);
      assert.match(shown.message, /^Nothing taken: "buzz" is part of \d+ names/);
      assert.equal(shown.box, old);
      assert.equal(await announced(page), shown.message);
      assert.equal(await fileText(page), before);
      await browsers.closePage(page);
    });

    // Every way out of a box does what Enter does, and the box shows the file after it.
    // Typed into favourite 1 (the sample's ADDER) after `before` was set with Enter: what
    // the line then holds, or null for the file unchanged and the box put back, refused
    // aloud with `said`.
    const CASES = [
      { typed: 'buzz', line: null, said: /^Nothing taken: "buzz" is part of \d+ names/ },
      { typed: 'adder', before: 'BUZZARD', line: 'ADDER' },
      { typed: '', before: 'BUZZARD', line: '' },
      { typed: 'mymodcar', line: 'mymodcar' },
    ];
    const shared = browsers.sharedPage(openPage);
    for (const [way, leave] of Object.entries(browsers.WAYS_OUT)) {
      it('the same on every way out of the box: ' + way, async () => {
        const { page } = shared;
        const wrong = [];
        for (const { typed, before, line, said } of CASES) {
          await page.$eval('#sample', (button) => button.click());
          if (before) {
            await fill(page, 0, before);
            await changes(page, () => page.keyboard.press('Enter'));
          }
          const was = await fileText(page);
          await fill(page, 0, typed);
          await leave(page);
          const text = await fileText(page);
          const shown = await shownRow(page, 0);
          const written = /^Model_1_FoV=(.*?)\r?$/m.exec(text)[1];
          const expected = line ?? /^Model_1_FoV=(.*?)\r?$/m.exec(was)[1];
          const heard = await announced(page);
          if (line === null && text !== was) wrong.push(typed + ': written as ' + written);
          if (written !== expected || shown.box !== written)
            wrong.push(typed + ': line ' + written + ', box ' + shown.box + ', not ' + expected);
          if (said && !(said.test(shown.message) && said.test(heard)))
            wrong.push(typed + ': said ' + JSON.stringify([shown.message, heard]));
        }
        assert.deepEqual(wrong, []);
      });
    }

    it('a box left with Enter, still focused, shows the next file opened', async () => {
      const page = await openPage();
      await retype(page, 0, 'BUZZARD');
      await changes(page, () => page.keyboard.press('Enter'));
      await openBytes(page, 'Model_1_FoV=DODO\n');
      assert.equal((await shownRow(page, 0)).box, 'DODO');
      await browsers.closePage(page);
    });

    it('a box cleared empties its favourite and says what the menu shows', async () => {
      const page = await openPage();
      const old = (await shownRow(page, 0)).box;
      await retype(page, 0, '');
      await changes(page, () => page.keyboard.press('Tab'));
      const shown = await shownRow(page, 0);
      assert.match(await fileText(page), /^Model_1_FoV=\r?$/m);
      assert.equal(shown.box, '');
      assert.equal(shown.menu, '-');
      assert.match(
        shown.message,
        new RegExp('shows "-" for it; a game already running keeps ' + old),
      );
      assert.equal(await announced(page), shown.message);
      await browsers.closePage(page);
    });
  });

  // A code typed and left any way is written as Enter writes it, or refused with the box
  // showing the file's code again.
  describe("a key's code box shows what the file holds once left", () => {
    const box = row('keys', 1) + ' input';
    const LEAVE = {
      Enter: (page) => page.keyboard.press('Enter'),
      'Tab past Set': async (page) => {
        await page.keyboard.press('Tab');
        await page.keyboard.press('Tab');
      },
      'Shift+Tab': browsers.shiftTab,
      'a click elsewhere': (page) => page.click('#report'),
    };
    const shared = browsers.sharedPage(openPage);
    for (const [way, leave] of Object.entries(LEAVE)) {
      it(way, async () => {
        const { page } = shared;
        await page.click('#sample');
        const wrong = [];
        for (const [typed, code] of [
          ['300', 13],
          ['117', 117],
        ]) {
          await page.$eval(box, (input) => (input.value = ''));
          await page.type(box, typed);
          await leave(page);
          const shown = await keyRow(page, 1);
          const bound = (await page.evaluate(() => window.rolvanta.keys()))[1];
          if (bound !== code || shown.box !== String(code))
            wrong.push(typed + ': bound ' + bound + ', box ' + shown.box + ', not ' + code);
        }
        assert.deepEqual(wrong, []);
      });
    }
  });

  // Each way of moving on ends listening with nothing bound: a key typed afterwards goes
  // where the player went, not to the button.
  describe('listening for a key ends when the player moves on', () => {
    const press = row('keys', 1) + ' .press';
    const WAYS = {
      Tab: (page) => page.keyboard.press('Tab'),
      // Shift goes down first: it must wait to see whether it is the key or Tab follows.
      'Shift+Tab': browsers.shiftTab,
      'a click elsewhere': (page) => page.click('#report'),
      'focus moved away': (page) => page.focus(row('keys', 2) + ' input'),
      'the window losing focus': (page) =>
        page.evaluate(() => window.dispatchEvent(new Event('blur'))),
      'the button clicked again': (page) => page.click(press),
    };
    for (const [way, moveOn] of Object.entries(WAYS)) {
      it(way, async () => {
        const page = await openPage();
        const keys = await page.evaluate(() => window.rolvanta.keys());
        await page.click(press);
        await moveOn(page);
        await page.keyboard.press('KeyJ');
        assert.deepEqual(await page.evaluate(() => window.rolvanta.keys()), keys);
        assert.equal((await keyRow(page, 1)).message, 'Not changed.');
        assert.equal(await announced(page), 'Not changed.');
        const label = await page.$eval(press, (b) => b.getAttribute('aria-pressed'));
        assert.equal(label, 'false');
        await browsers.closePage(page);
      });
    }

    it("binds nothing by a key's repeat: Enter held on the button", async () => {
      const page = await openPage();
      const keys = await page.evaluate(() => window.rolvanta.keys());
      await page.focus(press);
      await page.keyboard.down('Enter');
      // The key held: the browser sends it again, marked as a repeat.
      await page.evaluate(() => {
        const repeat = { key: 'Enter', code: 'Enter', repeat: true, bubbles: true };
        document.activeElement.dispatchEvent(new KeyboardEvent('keydown', repeat));
      });
      await page.keyboard.up('Enter');
      assert.deepEqual(await page.evaluate(() => window.rolvanta.keys()), keys);
      assert.equal(await page.$eval(press, (b) => b.getAttribute('aria-pressed')), 'true');
      await changes(page, () => page.keyboard.press('KeyJ'));
      assert.equal((await page.evaluate(() => window.rolvanta.keys()))[1], 74);
      await browsers.closePage(page);
    });

    it('Tab moves on to the next control', async () => {
      const page = await openPage();
      await page.click(press);
      await page.keyboard.press('Tab');
      const focused = await page.evaluate(() => document.activeElement.className);
      assert.equal(focused, 'code');
      await browsers.closePage(page);
    });
  });

  it('announces each outcome once: the key bound, findings added and gone', async () => {
    const page = await openPage();
    const bind = async (slot, key) => {
      await page.click(row('keys', slot) + ' .press');
      await changes(page, () => page.keyboard.press(key));
      return announced(page);
    };
    assert.equal(await bind(1, 'KeyJ'), 'bSelect is now J (74).');
    // A finding is said by where it stands, its words there to be read.
    assert.equal(
      await bind(1, 'Backspace'),
      'bSelect is now Backspace (8). 1 finding added, at bSelect.',
    );
    assert.equal(await bind(1, 'Enter'), 'bSelect is now Enter (13). 1 finding gone, at bSelect.');
    // The same words again are heard again: the region's text changes.
    const before = await page.$eval('#announcer', (r) => r.textContent);
    await page.click(row('keys', 1) + ' .press');
    await page.keyboard.press('Enter');
    const after = await page.$eval('#announcer', (r) => r.textContent);
    assert.notEqual(after, before);
    assert.equal(after.replace(/\u00a0$/, ''), 'bSelect stays Enter (13).');
    await browsers.closePage(page);
  });

  // A screen reader hears every change of the page; a flood of them makes it drop the
  // live region's words.
  it('rewrites only the rows an edit changed', async () => {
    const page = await openPage();
    await page.evaluate(() => {
      window.changed = new Set();
      const tables = ['keys', 'favourites', 'other'].map((id) => document.getElementById(id));
      const observer = new MutationObserver((records) => {
        for (const record of records) {
          const target = record.target.nodeType === 1 ? record.target : record.target.parentNode;
          const where = target.closest('tr') || target.closest('#other');
          window.changed.add(where ? where.closest('table')?.id + ' ' + where.rowIndex : '?');
        }
      });
      for (const table of tables)
        observer.observe(table, { childList: true, characterData: true, subtree: true });
    });
    // J for bSelect: a key no other button has, so that no finding changes.
    await page.click(row('keys', 1) + ' .press');
    await changes(page, () => page.keyboard.press('KeyJ'));
    assert.deepEqual(await page.evaluate(() => [...window.changed]), ['keys 2']);
    await browsers.closePage(page);
  });

  it("says what a key's button holds and does, and what to do while it listens", async () => {
    const page = await openPage();
    const press = row('keys', 0) + ' .press';
    const said = () =>
      page.$eval(press, (b) => ({
        name: b.getAttribute('aria-label'),
        description: document.getElementById(b.getAttribute('aria-describedby')).textContent,
      }));
    const does = 'Opens the main menu.';
    assert.deepEqual(await said(), {
      name: 'Press a key for bActivate, now F4 (115)',
      description: does,
    });
    await page.click(press);
    assert.equal(await announced(page), 'Press the key for bActivate now; Esc cancels.');
    await changes(page, () => page.keyboard.press('F2'));
    // Said by the live region while the button has the focus, which keeps its name; the
    // new key is in it once the focus moves on.
    assert.equal(await announced(page), 'bActivate is now F2 (113).');
    assert.equal((await said()).name, 'Press a key for bActivate, now F4 (115)');
    await page.focus(row('keys', 0) + ' input');
    assert.deepEqual(await said(), {
      name: 'Press a key for bActivate, now F2 (113)',
      description: does,
    });
    assert.equal(await page.$eval(row('keys', 0) + ' input', (i) => i.placeholder), 'empty');
    await browsers.closePage(page);
  });

  it('says the suggestions as they open: how many, and the first', async () => {
    const page = await openPage();
    const box = row('favourites', 0) + ' input';
    await page.focus(box);
    await page.$eval(box, (input) => input.select());
    await page.keyboard.type('BUZ');
    const first = await page.$eval('#suggestions [role=option]', (o) => o.textContent);
    const count = await page.$$eval('#suggestions [role=option]', (o) => o.length);
    assert.equal(await announced(page), count + ' suggestions, first ' + first + '.');
    await page.keyboard.type('ZARD2');
    assert.equal(await announced(page), '1 suggestion, first BUZZARD2.');
    await page.keyboard.type('X');
    assert.equal(await announced(page), 'No name in the built-in list holds that.');
    await browsers.closePage(page);
  });

  describe('layout', () => {
    it('scrolls nowhere sideways at 320 CSS px, the Change column in sight', async () => {
      const page = await openPage({ width: 320, height: 640 });
      const widths = await page.evaluate(() => ({
        page: document.documentElement.scrollWidth,
        view: document.documentElement.clientWidth,
        rightmost: Math.max(
          ...[...document.querySelectorAll('#keys .set, #favourites input')].map(
            (e) => e.getBoundingClientRect().right,
          ),
        ),
      }));
      await page.screenshot({
        path: path.join(OUT, 'page-320-' + BROWSER + '.png'),
        fullPage: true,
      });
      assert.ok(widths.page <= widths.view, JSON.stringify(widths));
      assert.ok(widths.rightmost <= widths.view, JSON.stringify(widths));
      await browsers.closePage(page);
    });

    it('keeps the keys clear of the preview at 1366x768 while listening', async () => {
      const page = await openPage({ width: 1366, height: 768 });
      await page.click(row('keys', 1) + ' .press');
      const boxes = await page.evaluate(() => {
        const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
        return { keys: box('keys'), preview: box('preview-section'), view: innerWidth };
      });
      await page.screenshot({ path: path.join(OUT, 'page-1366-listening-' + BROWSER + '.png') });
      const { keys, preview } = boxes;
      const apart = keys.bottom <= preview.top || keys.right <= preview.left;
      assert.ok(apart && keys.right <= boxes.view, JSON.stringify(boxes));
      await browsers.closePage(page);
    });

    it('highlights the suggestion at 3:1 or more, and breaks no axe rule with the list open', async () => {
      const page = await openPage();
      await page.focus(row('favourites', 1) + ' input');
      await page.$eval(row('favourites', 1) + ' input', (input) => input.select());
      await page.keyboard.type('ZEN');
      await page.keyboard.press('ArrowDown');
      const ratio = await page.$eval('#suggestions .chosen', (option) => {
        const luminance = (colour) => {
          const [r, g, b] = colour
            .match(/\d+(\.\d+)?/g)
            .slice(0, 3)
            .map((c) => {
              const v = c / 255;
              return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
            });
          return 0.2126 * r + 0.7152 * g + 0.0722 * b;
        };
        const contrast = (a, b) => {
          const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
          return (hi + 0.05) / (lo + 0.05);
        };
        const own = getComputedStyle(option);
        const list = getComputedStyle(option.closest('#suggestions')).backgroundColor;
        return Math.min(
          contrast(own.backgroundColor, list),
          contrast(own.backgroundColor, own.color),
        );
      });
      assert.ok(ratio >= 3, 'contrast ' + ratio);
      await page.evaluate(AXE);
      const violations = await page.evaluate(async () => {
        const values = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'best-practice'];
        const result = await window.axe.run(document, { runOnly: { type: 'tag', values } });
        return result.violations.map((v) => v.id + ': ' + v.help);
      });
      assert.deepEqual(violations, []);
      await browsers.closePage(page);
    });

    // Forced colours are emulated through the DevTools protocol, which Firefox lacks.
    it(
      'shows the keyboard focus in forced colours',
      { skip: !browsers.FEATURES[BROWSER].devTools },
      async () => {
        const page = await openPage({ width: 1366, height: 768 });
        const devTools = await page.createCDPSession();
        await devTools.send('Emulation.setEmulatedMedia', {
          features: [{ name: 'forced-colors', value: 'active' }],
        });
        await page.focus('#open');
        await page.keyboard.press('Tab');
        const outline = await page.evaluate(() => {
          const style = getComputedStyle(document.activeElement);
          return { style: style.outlineStyle, width: parseFloat(style.outlineWidth) };
        });
        await page.screenshot({ path: path.join(OUT, 'page-forced-colours-' + BROWSER + '.png') });
        assert.equal(outline.style, 'solid');
        assert.ok(outline.width >= 2, JSON.stringify(outline));
        await browsers.closePage(page);
      },
    );
  });
});
