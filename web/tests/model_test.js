'use strict';
// A model of a player's actions on the settings page, in random seeded sequences
// (fast-check): open the sample or a small, big or odd file, bind keys by a press (Tab,
// Shift+Tab, a modifier, a key's repeat among them) or a typed code, type into favourite
// boxes and leave them each way, another program changing or deleting the file, save in
// place (Chromium, a dropped handle), download allowed or refused, the choices the page
// offers. After each step the page is held against the disk and rolvanta-sim check:
//   node --test web/tests/model_test.js
// PAGE, ROLVANTA_SIM, BROWSER as for page_test.js; SEQUENCES (default 4) sequences of up
// to STEPS (default 12) steps from SEED (default 33). A failure prints its seed and its
// steps, shrunk; the same SEED runs them again.
const { it } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const fc = require('fast-check');
const browsers = require('./browsers.js');

const PAGE = path.resolve(process.env.PAGE || 'build/web/Rolvanta-settings.html');
const SIM = path.resolve(process.env.ROLVANTA_SIM || 'build/linux/rolvanta-sim');
const SAMPLE = path.resolve(__dirname, '..', '..', 'examples', 'Rolvanta.ini');
const SEQUENCES = Number(process.env.SEQUENCES || 4);
const STEPS = Number(process.env.STEPS || 12);
const SEED = Number(process.env.SEED || 33);
const tested = browsers.browserForTests('rolvanta-model-test-');
const BROWSER = tested.name;
const HANDLES = browsers.FEATURES[BROWSER].filePicker;

const OWN = fs
  .readFileSync(SAMPLE, 'latin1')
  .replace('bActivate: 115', 'bActivate: 117')
  .replace('=ADDER', '=BUZZARD');
const FILES = {
  small: OWN,
  big: OWN + '# filler line of a big file\n'.repeat(6000),
  odd:
    '\u00ef\u00bb\u00bf; my keys\r\nbActivate: 115   # F4\r\nbSelect: 13\r\nunknown line\r\n' +
    'bUp: 38\r\n\r\nModel_1_FoV=ADDER\r\nModel_2_FoV= DODO  \r\nlast line, no end',
};

// What the checker makes of `text`: the buttons' codes and each favourite's word.
let checked = 0;
function check(folder, text) {
  const file = path.join(folder, 'check-' + ++checked, 'Rolvanta.ini');
  fs.mkdirSync(path.dirname(file));
  fs.writeFileSync(file, text, 'latin1');
  const run = spawnSync(SIM, ['check', 'Rolvanta.ini', '--json'], {
    cwd: path.dirname(file),
    encoding: 'latin1',
  });
  fs.rmSync(path.dirname(file), { recursive: true });
  const json = run.stdout ? JSON.parse(run.stdout) : null;
  assert.ok(json, SIM + ' check answered nothing (' + run.status + '): ' + run.stderr);
  const lines = text.split(/\r\n|\r|\n/);
  const word = (line) => (line === null ? '' : lines[line - 1].replace(/^[^=]*=/, '').trim());
  return {
    codes: json.buttons.map((b) => b.code),
    words: json.favourites.map((f) => word(f.line)),
  };
}

// What the page shows and holds.
const seen = (page) =>
  page.evaluate(() => ({
    text: String.fromCharCode(...window.rolvanta.fileBytes()),
    boxes: [...document.querySelectorAll('#favourites input')].map((i) => i.value),
    keys: [...document.querySelectorAll('#keys .key')].map((k) => k.textContent),
    unsaved: document.getElementById('file-status').classList.contains('unsaved'),
    said: document.getElementById('announcer').textContent,
    notice: document.getElementById('notice').hidden
      ? ''
      : document.getElementById('notice').textContent,
    changed: !document.getElementById('changed').hidden,
    overwrite: !document.getElementById('changed-overwrite').hidden,
    kept: !document.getElementById('kept').hidden,
    edits: window.rolvanta.unsavedEdits(),
    save: !document.getElementById('save').disabled && document.getElementById('save').textContent,
    revision: window.rolvanta.revision(),
  }));

// Waits for the page to have answered `action`: a revision, or words said.
async function answered(page, action) {
  const before = await seen(page);
  await action();
  await page
    .waitForFunction(
      (b) =>
        window.rolvanta.revision() > b.revision ||
        document.getElementById('announcer').textContent !== b.said ||
        (!document.getElementById('notice').hidden &&
          document.getElementById('notice').textContent !== b.notice),
      { timeout: 5000 },
      before,
    )
    .catch(() => {});
  return before;
}

// The player's wishes the page must not lose: each setting's value set and not known
// saved, to be in the page's file, in its kept edits, or on the disk it was saved to.
function assertNothingLost(model, now) {
  const settings = check(model.work, now.text);
  const kept = [...now.edits.edits, ...now.edits.kept];
  for (const [key, value] of model.wished) {
    const [kind, at] = key.split(' ');
    const inFile = (kind === 'key' ? settings.codes : settings.words)[at] === value;
    const inKept = kept.some((e) => e.kind + ' ' + e.at === key && e.value === value);
    assert.ok(inFile || inKept, 'lost: ' + key + ' = ' + value);
  }
}

// After every step: the boxes and keys show what the file holds, as the checker reads it.
async function assertShowsFile(model, page) {
  const now = await seen(page);
  const settings = check(model.work, now.text);
  now.boxes.forEach((box, i) =>
    assert.equal(box.trim(), settings.words[i], 'favourite ' + (i + 1)),
  );
  now.keys.forEach((shown, slot) => {
    const code = settings.codes[slot];
    assert.ok(
      code === null
        ? shown === 'unbound'
        : shown.endsWith('(' + code + ')') || shown === String(code),
      'key ' + slot + ': ' + shown,
    );
  });
  assertNothingLost(model, now);
  return now;
}

// The lines an edit may change: the setting's line before and after, and one added at the
// end. Returns the wish it made, or null when the file is as it was.
function editedLines(model, before, after, kind, at) {
  if (before === after) return null;
  const [was, now] = [check(model.work, before), check(model.work, after)];
  const a = before.split('\n'),
    b = after.split('\n');
  const differ = [];
  for (let i = 0; i < Math.max(a.length, b.length); ++i) if (a[i] !== b[i]) differ.push(i);
  const values = kind === 'key' ? now.codes : now.words;
  const others = (kind === 'key' ? was.codes : was.words).some(
    (v, i) => i !== at && v !== values[i],
  );
  assert.ok(!others, 'an edit of ' + kind + ' ' + at + ' changed another setting');
  assert.ok(differ.length <= 2 || differ[0] >= a.length - 2, 'lines changed: ' + differ.join(' '));
  return values[at];
}

const KEYS = [
  'KeyJ',
  'F10',
  'Digit5',
  'Enter',
  'ShiftLeft',
  'Tab',
  'Shift+Tab',
  'repeat',
  'Escape',
];
const CODES = ['9', '27', '121', '300', '3'];
const NAMES = ['ADDER', 'adder', 'buzz', 'mymodcar', '', 'INFERNUS'];
const WAYS = Object.keys(browsers.WAYS_OUT);

const LEAVE = {
  ...browsers.WAYS_OUT,
  // A code's box goes with its Set button: Tab from the box stops at it first.
  'Tab past Set': async (page) => {
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
  },
};

// The steps. Each acts on { page } and the model { work, file, kind, wished, handle }, and
// then holds the page to the file.
let steps = 0;
class Step {
  check = () => true;
  async run(model, real) {
    ++steps;
    await this.act(model, real);
    await assertShowsFile(model, real.page);
  }
}

class Open extends Step {
  constructor(kind, drop) {
    super();
    Object.assign(this, { kind, drop: drop && HANDLES });
  }
  async act(model, { page }) {
    if (this.kind === 'sample') {
      await answered(page, () => page.click('#sample'));
      Object.assign(model, { handle: false, kind: 'sample' });
    } else {
      if (this.kind !== 'again' || !fs.existsSync(model.file))
        fs.writeFileSync(model.file, FILES[this.kind === 'again' ? 'small' : this.kind], 'latin1');
      if (this.drop) await answered(page, () => browsers.dropFile(page, model.file));
      else await answered(page, async () => (await page.$('#file-input')).uploadFile(model.file));
      Object.assign(model, { handle: this.drop, kind: this.kind });
    }
    const now = await seen(page);
    assert.match(now.said, /^Opened /);
    assert.equal(now.unsaved, false);
  }
  toString = () => 'open ' + this.kind + (this.drop ? ' by a drop' : '');
}

class Press extends Step {
  constructor(slot, key) {
    super();
    Object.assign(this, { slot, key });
  }
  async act(model, { page }) {
    const before = await seen(page);
    await page.click('#keys tbody tr:nth-child(' + (this.slot + 1) + ') .press');
    // The button says what to do while it listens: the outcome is said after that.
    const listening = await seen(page);
    if (this.key === 'repeat') {
      // A repeat binds nothing and listening goes on: Esc ends it.
      await page.evaluate(() => {
        const repeat = { key: 'Enter', code: 'Enter', repeat: true, bubbles: true };
        document.activeElement.dispatchEvent(new KeyboardEvent('keydown', repeat));
      });
      await answered(page, () => page.keyboard.press('Escape'));
    } else
      await answered(page, () =>
        this.key === 'Shift+Tab' ? browsers.shiftTab(page) : page.keyboard.press(this.key),
      );
    const after = await seen(page);
    const made = editedLines(model, before.text, after.text, 'key', this.slot);
    if (['Tab', 'Shift+Tab', 'repeat', 'Escape'].includes(this.key))
      assert.equal(made, null, this.key + ' bound a key');
    if (made !== null) model.wished.set('key ' + this.slot, made);
    else assert.notEqual(after.said, listening.said, 'nothing said');
  }
  toString = () => 'press ' + this.key + ' for button ' + this.slot;
}

class TypeCode extends Step {
  constructor(slot, code, way) {
    super();
    Object.assign(this, { slot, code, way });
  }
  async act(model, { page }) {
    const box = '#keys tbody tr:nth-child(' + (this.slot + 1) + ') input';
    const before = await seen(page);
    await page.$eval(box, (input) => (input.value = ''));
    await page.type(box, this.code);
    await answered(page, () => LEAVE[this.way](page));
    const after = await seen(page);
    const made = editedLines(model, before.text, after.text, 'key', this.slot);
    if (made !== null) model.wished.set('key ' + this.slot, made);
    else assert.notEqual(after.said, before.said, 'nothing said');
  }
  toString = () => 'type code ' + this.code + ' for button ' + this.slot + ', ' + this.way;
}

class Favourite extends Step {
  constructor(index, name, way) {
    super();
    Object.assign(this, { index, name, way });
  }
  async act(model, { page }) {
    const box = '#favourites tbody tr:nth-child(' + (this.index + 1) + ') input';
    const before = await seen(page);
    await page.focus(box);
    await page.$eval(box, (input) => input.select());
    await page.keyboard.press('Backspace');
    if (this.name) await page.keyboard.type(this.name);
    // The suggestions are said as they open: the outcome is said after them.
    const typed = await seen(page);
    await answered(page, () => LEAVE[this.way](page));
    const after = await seen(page);
    const made = editedLines(model, before.text, after.text, 'favourite', this.index);
    if (made !== null) model.wished.set('favourite ' + this.index, made);
    const same = this.name.toUpperCase() === before.boxes[this.index].toUpperCase();
    if (made === null && !same) assert.notEqual(after.said, typed.said, 'nothing said');
  }
  toString = () => 'favourite ' + (this.index + 1) + ' "' + this.name + '", ' + this.way;
}

// Another program appends to the file, writes it anew, or deletes it.
class OtherProgram extends Step {
  constructor(change) {
    super();
    this.change = change;
  }
  check = (model) => model.kind !== 'sample';
  async act(model) {
    if (!fs.existsSync(model.file)) return;
    const text = fs.readFileSync(model.file, 'latin1');
    if (this.change === 'delete') fs.unlinkSync(model.file);
    else if (this.change === 'append') fs.appendFileSync(model.file, 'bBack: 9\n');
    else
      fs.writeFileSync(
        model.file,
        text.replace(/bUp: \d+/, 'bUp: 87').replace(/filler/g, 'FILLER'),
        'latin1',
      );
  }
  toString = () => 'another program: ' + this.change;
}

// Save in place: "Saved" only where the disk then holds the page's bytes.
class Save extends Step {
  check = (model) => model.handle;
  async act(model, { page }) {
    const before = await seen(page);
    if (before.save !== 'Save') return;
    await answered(page, () => page.click('#save'));
    await page.waitForFunction(
      () => document.getElementById('file-status').textContent !== 'Saving…',
    );
    const after = await seen(page);
    const saved = /^Saved /.test(after.said) && after.said !== before.said;
    if (saved) {
      const disk = fs.readFileSync(model.file, 'latin1');
      assert.ok(disk.startsWith(after.text), 'said saved, the disk does not hold the page');
      assert.equal(after.unsaved, false);
      model.wished.clear();
    } else assert.ok(after.changed || after.notice, 'a save not made, and not said');
  }
  toString = () => 'save';
}

class Download extends Step {
  constructor(allowed) {
    super();
    this.allowed = allowed;
  }
  check = (model) => model.kind !== 'sample';
  async act(model, { page }) {
    const folder = fs.mkdtempSync(path.join(model.work, 'download-'));
    const before = await seen(page);
    let bytes = null;
    if (!this.allowed) {
      await browsers.refuseDownloads(page.browser());
      await answered(page, () => page.click('#download'));
    } else {
      bytes = await browsers
        .awaitDownload(page, folder, () => answered(page, () => page.click('#download')), {
          timeout: 3000,
        })
        .catch(() => null);
    }
    const after = await seen(page);
    assert.equal(after.unsaved, before.unsaved, 'a download changed what is saved');
    if (/was handed to the browser/.test(after.notice)) {
      if (this.allowed) assert.ok(bytes && bytes.toString('latin1').startsWith(after.text));
    } else {
      assert.match(after.notice, /was not downloaded: /);
      assert.equal(fs.readdirSync(folder).length, 0, 'a download made, said not made');
    }
  }
  toString = () => 'download, ' + (this.allowed ? 'allowed' : 'refused');
}

// The choices the page offers: open the changed file again with the edits, overwrite it,
// apply the kept edits, forget them.
class Choose extends Step {
  constructor(button) {
    super();
    this.button = button;
  }
  async act(model, { page }) {
    const before = await seen(page);
    const shown = this.button.startsWith('changed')
      ? before.changed && (this.button !== 'changed-overwrite' || before.overwrite)
      : before.kept;
    if (!shown) return;
    if (this.button === 'kept-forget')
      for (const e of before.edits.kept) model.wished.delete(e.kind + ' ' + e.at);
    await answered(page, () => page.click('#' + this.button));
    await page.waitForFunction(
      () => document.getElementById('file-status').textContent !== 'Saving…',
    );
    const after = await seen(page);
    if (this.button === 'changed-overwrite' && /^Saved /.test(after.said)) {
      assert.ok(fs.readFileSync(model.file, 'latin1').startsWith(after.text));
      model.wished.clear();
    }
  }
  toString = () => 'choose ' + this.button;
}

const slot = fc.integer({ min: 0, max: 7 });
const favourite = fc.integer({ min: 0, max: 4 });
const STEP_KINDS = [
  fc
    .tuple(fc.constantFrom('sample', 'small', 'big', 'odd', 'again'), fc.boolean())
    .map(([k, d]) => new Open(k, d)),
  fc.tuple(slot, fc.constantFrom(...KEYS)).map(([s, k]) => new Press(s, k)),
  fc
    .tuple(
      slot,
      fc.constantFrom(...CODES),
      fc.constantFrom('Enter', 'Tab past Set', 'a click elsewhere'),
    )
    .map((a) => new TypeCode(...a)),
  fc
    .tuple(favourite, fc.constantFrom(...NAMES), fc.constantFrom(...WAYS))
    .map((a) => new Favourite(...a)),
  fc.constantFrom('append', 'rewrite', 'delete').map((c) => new OtherProgram(c)),
  fc.constant(new Save()),
  fc.boolean().map((a) => new Download(a)),
  fc
    .constantFrom('changed-reload', 'changed-overwrite', 'kept-apply', 'kept-forget')
    .map((b) => new Choose(b)),
];

let sequence = 0;
it(`holds a player's actions to the disk in ${BROWSER}: ${SEQUENCES} sequences of up to ${STEPS} steps from seed ${SEED}`, async () => {
  const property = fc.asyncProperty(
    fc.commands(STEP_KINDS, { maxCommands: STEPS, size: 'max' }),
    async (commands) => {
      const work = fs.mkdtempSync(path.join(tested.work, 'sequence-' + ++sequence + '-'));
      const page = await browsers.openPage(tested.browser, 'file://' + PAGE);
      try {
        assert.equal(await page.evaluate(() => window.rolvanta.ready), true);
        if (await page.$eval('#kept', (k) => !k.hidden)) await page.click('#kept-forget');
        const model = {
          work,
          file: path.join(work, 'Rolvanta.ini'),
          kind: 'sample',
          handle: false,
          wished: new Map(),
        };
        await fc.asyncModelRun(() => ({ model, real: { page } }), commands);
        assert.deepEqual(page.errors, [], 'the page reported errors');
      } finally {
        await page.close({ runBeforeUnload: false });
      }
    },
  );
  await fc.assert(property, { seed: SEED, numRuns: SEQUENCES, includeErrorInReport: true });
  console.log(`# ${SEQUENCES} sequences, ${steps} steps run (shrinking included)`);
});
