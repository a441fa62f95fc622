'use strict';
// The settings page's preview as a player meets it, in a headless browser from file://:
//   node --test web/tests/preview_test.js
// with PAGE, ROLVANTA_SIM and BROWSER as for page_test.js. The preview runs on a clock the
// test moves (window.rolvanta.stopClock and advance), so each test waits only for the
// frames its own keys cause.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const browsers = require('./browsers.js');

const PAGE = path.resolve(process.env.PAGE || 'build/web/Rolvanta-settings.html');
const SIM = path.resolve(process.env.ROLVANTA_SIM || 'build/linux/rolvanta-sim');
const SAMPLE = path.join(__dirname, '..', '..', 'examples', 'Rolvanta.ini');

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'rolvanta-preview-test-'));
const [BROWSER] = browsers.BROWSERS;
let browser;

before(async () => {
  browser = await browsers.launch(BROWSER, work);
});

after(async () => {
  if (browser) await browser.close();
  fs.rmSync(work, { recursive: true, force: true });
});

// The page, ready, with the preview focused and its clock stopped.
async function openPreview(options) {
  const page = await browsers.openPage(browser, 'file://' + PAGE, options);
  assert.equal(await page.evaluate(() => window.rolvanta.ready), true, 'the page did not start');
  await page.focus('#preview');
  await page.evaluate(() => window.rolvanta.stopClock());
  page.frameMs = await page.evaluate(() => window.rolvanta.frameMs());
  return page;
}

const advance = (page, frames) =>
  page.evaluate((ms) => window.rolvanta.advance(ms), frames * page.frameMs);

// A key held for `hold` of the preview's frames, then `wait` frames after its release.
async function tap(page, key, hold, wait) {
  await page.keyboard.down(key);
  await advance(page, hold);
  await page.keyboard.up(key);
  await advance(page, wait);
}

const menu = (page) => page.evaluate(() => window.rolvanta.previewMenu());
const said = (page) => page.$eval('#preview-said', (line) => line.textContent);
const pictureName = (page) => page.$eval('#preview', (c) => c.getAttribute('aria-label'));
const announced = (page) =>
  page.$eval('#announcer', (region) => region.textContent.replace(/\u00a0$/, ''));

// The main menu opened and its first group: the first page of vehicles.
async function openFirstPage(page) {
  await tap(page, 'F4', 3, 40);
  // Its page settles before it reads keys.
  await tap(page, 'Enter', 3, 60);
  return menu(page);
}

// Frame by frame until the page says a vehicle was created, as the plug-in takes frames
// to load its model.
async function framesUntilCreated(page) {
  for (let frames = 0; frames < 600; ++frames) {
    if ((await announced(page)).startsWith('Created')) return;
    await advance(page, 1);
  }
}

describe('the preview in ' + BROWSER, () => {
  it('keeps a key down for a frame however short the tap', async () => {
    const page = await openPreview();
    // Down and up between two frames, as a tap of a few milliseconds falls.
    await page.keyboard.down('F4');
    await page.keyboard.up('F4');
    await advance(page, 40);
    assert.notEqual((await menu(page)).title, '', 'the tap did not open the menu');
    await browsers.closePage(page);
  });

  it('says the open menu, its highlighted entry and what the last key did', async () => {
    const page = await openPreview();
    assert.match(await said(page), /closed: F4 \(115\) opens it/);
    // The picture's name as it was reached, kept while it has the focus: the live region
    // tells each outcome.
    const name = await pictureName(page);
    assert.equal(name, "The game's menu: closed, F4 (115) opens it. Press bInto below.");
    await tap(page, 'F4', 3, 40);
    let shown = await menu(page);
    let line = await said(page);
    assert.ok(line.startsWith(shown.title + ': ' + shown.entries[shown.active]), line);
    assert.match(line, /Last key F4 \(115\), bActivate: opened /);
    const count = shown.entries.length;
    const opened = 'Opened ' + shown.title + ': ' + shown.entries[0] + ', 1 of ' + count + '.';
    assert.equal(await announced(page), opened);
    await tap(page, 'ArrowDown', 3, 25);
    shown = await menu(page);
    line = await said(page);
    assert.equal(shown.active, 1);
    assert.match(line, new RegExp('bDown: moved to ' + shown.entries[1] + '\\.$'));
    // A move is said by the entry reached alone, the menu's title not again.
    assert.equal(await announced(page), shown.entries[1] + ', 2 of ' + count + '.');
    // A key no button has: said once it is released.
    await tap(page, 'KeyJ', 3, 3);
    assert.match(await said(page), /Last key J \(74\): nothing changed\.$/);
    assert.equal(await announced(page), 'J (74): nothing changed.');
    assert.equal(await pictureName(page), name);
    await browsers.closePage(page);
  });

  // The plug-in draws no menu while it makes a vehicle: that is no closing.
  it('tells a vehicle created once, when the menu is back, and never a closed menu', async () => {
    const page = await openPreview();
    const page1 = await openFirstPage(page);
    await page.evaluate(() => {
      window.told = [];
      const region = document.getElementById('announcer');
      new MutationObserver(() => window.told.push(region.textContent)).observe(region, {
        childList: true,
        characterData: true,
        subtree: true,
      });
    });
    await page.keyboard.down('Enter');
    await advance(page, 3);
    await page.keyboard.up('Enter');
    await framesUntilCreated(page);
    await advance(page, 30);
    const told = await page.evaluate(() => window.told);
    assert.deepEqual(told, ['Created ' + page1.entries[page1.active] + '.']);
    assert.deepEqual(await menu(page), page1);
    await browsers.closePage(page);
  });

  // Insert is a screen reader's own key, and the sample's into: its control presses it.
  it('presses a button whose key cannot reach the picture from its control', async () => {
    const page = await openPreview();
    const shown = await openFirstPage(page);
    assert.match(await pictureName(page), /^The game's menu: .*Press bInto below\./);
    const into = await page.$$eval('#preview-press button', (buttons) =>
      buttons.findIndex((b) => b.textContent === 'Press bInto: Insert (45)'),
    );
    assert.ok(into >= 0, 'no control presses bInto');
    await page.focus('#preview-press button:nth-child(' + (into + 1) + ')');
    await page.keyboard.press('Enter');
    await framesUntilCreated(page);
    assert.equal(await announced(page), 'Created ' + shown.entries[shown.active] + '.');
    // Away from the picture, its description tells the last outcome too.
    assert.match(await pictureName(page), /Last: Created /);
    await browsers.closePage(page);
  });

  it("draws the menu's text where rolvanta-sim replay draws it", async () => {
    const script = path.join(work, 'text.replay');
    const page = await openPreview();
    const ms = page.frameMs;
    fs.writeFileSync(
      script,
      `press bActivate\nwait ${3 * ms}\nrelease bActivate\nwait ${56 * ms}\nsnapshot menu\n`,
    );
    const out = path.join(work, 'replay-out');
    execFileSync(SIM, ['replay', script, '--ini', SAMPLE, '--out', out], { stdio: 'ignore' });
    const replayPicture = fs.readFileSync(path.join(out, 'menu.png')).toString('base64');
    await tap(page, 'F4', 3, 56);
    const drawnPicture = await page.$eval('#preview', (canvas) =>
      canvas.toDataURL('image/png').replace(/^data:image\/png;base64,/, ''),
    );
    const area = await page.evaluate(() => {
      const layout = window.rolvanta.previewLayout();
      return [layout.menuWidth, layout.height];
    });
    await browsers.closePage(page);
    // The part of the game screen the preview draws, in each picture, as rows of edges:
    // how many pixels of a row differ in brightness from their left neighbour. The
    // preview's, drawn at the window's size, is brought to the screen's pixels first. The
    // menu's rectangles stand alike in both, so the rows' text alone sets how far one
    // picture is shifted against the other. Counted in a blank page of the browser's,
    // which may load the pictures.
    const scratch = await browser.newPage();
    const [drawn, replayed] = await scratch.evaluate(
      async (pictures, [width, height]) => {
        const edges = async (png, whole) => {
          const image = new Image();
          image.src = 'data:image/png;base64,' + png;
          await image.decode();
          const canvas = document.createElement('canvas');
          canvas.width = width;
          canvas.height = height;
          const context = canvas.getContext('2d');
          if (whole) context.drawImage(image, 0, 0, width, height);
          else context.drawImage(image, 0, 0);
          const pixels = context.getImageData(0, 0, width, height).data;
          const light = (i) => pixels[i] * 0.3 + pixels[i + 1] * 0.59 + pixels[i + 2] * 0.11;
          const rows = [];
          for (let y = 0; y < height; ++y) {
            let count = 0;
            for (let x = 1; x < width; ++x) {
              const at = (y * width + x) * 4;
              if (Math.abs(light(at) - light(at - 4)) > 48) ++count;
            }
            rows.push(count);
          }
          return rows;
        };
        return [await edges(pictures[0], true), await edges(pictures[1], false)];
      },
      [drawnPicture, replayPicture],
      area,
    );
    await scratch.close();
    const mismatch = (shift) =>
      drawn.reduce((sum, count, y) => sum + Math.abs(count - (replayed[y + shift] ?? 0)), 0);
    const shifts = [-6, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6];
    const best = shifts.reduce((a, b) => (mismatch(b) < mismatch(a) ? b : a));
    assert.ok(Math.abs(best) <= 1, 'the text is drawn ' + best + ' px off replay');
  });

  // Runs `frames` of the preview's frames one at a time, and what the picture shows, the
  // menu and the live line after each.
  async function sampleFrames(page, frames) {
    const samples = await page.evaluate(
      (frames, ms) => {
        const samples = [];
        for (let i = 0; i < frames; ++i) {
          window.rolvanta.advance(ms);
          samples.push({
            shown: window.rolvanta.previewShown(),
            menu: window.rolvanta.previewMenu(),
            line: document.getElementById('preview-said').textContent,
          });
        }
        // As text: a driver may not pass on an object met twice.
        return JSON.stringify(samples);
      },
      frames,
      page.frameMs,
    );
    return JSON.parse(samples);
  }

  // The line's values in turn, each once.
  const lineChanges = (samples) =>
    samples.map((s) => s.line).filter((line, i, all) => i === 0 || line !== all[i - 1]);

  it('keeps the menu while a vehicle is created, and says once what was created', async () => {
    const page = await openPreview();
    await tap(page, 'F4', 3, 40);
    // Enter opens the main menu's first group, whose page settles before it reads keys.
    await tap(page, 'Enter', 3, 60);
    const shown = await menu(page);
    const model = shown.entries[shown.active];
    await page.keyboard.down('Enter');
    const samples = await sampleFrames(page, 3);
    await page.keyboard.up('Enter');
    samples.push(...(await sampleFrames(page, 40)));
    const creating = samples.filter((s) => s.shown.creating === model).length;
    assert.ok(
      creating >= 2,
      'the picture said ' + model + ' was being created in ' + creating + ' frames',
    );
    for (const [frame, sample] of samples.entries()) {
      assert.equal(
        sample.shown.menu,
        shown.title,
        'frame ' + frame + ': the picture lost the menu',
      );
      assert.equal(sample.shown.hint, null, 'frame ' + frame + ': the picture showed its hint');
    }
    const lines = lineChanges(samples);
    assert.equal(lines.length, 2, lines.join('\n'));
    assert.ok(lines[1].startsWith(shown.title + ': ' + model), lines[1]);
    assert.match(
      lines[1],
      new RegExp('Last key Enter \\(13\\), bSelect: created ' + model + '\\.$'),
    );
    await browsers.closePage(page);
  });

  it('says a held key at most a few times a second, and the last state always', async () => {
    const page = await openPreview();
    await tap(page, 'F4', 3, 40);
    await tap(page, 'Enter', 3, 60);
    const before = await said(page);
    await page.keyboard.down('ArrowDown');
    const frames = 120;
    const samples = await sampleFrames(page, frames);
    await page.keyboard.up('ArrowDown');
    samples.push(...(await sampleFrames(page, 40)));
    const moves = samples.filter((s, i) => i > 0 && s.menu.active !== samples[i - 1].menu.active);
    const lines = lineChanges([{ line: before }, ...samples]).slice(1);
    const seconds = (frames * page.frameMs) / 1000;
    assert.ok(moves.length > lines.length, `${moves.length} moves, ${lines.length} lines`);
    assert.ok(lines.length <= seconds * 3 + 1, `${lines.length} lines in ${seconds} s`);
    const last = samples.at(-1).menu;
    assert.equal(
      lines.at(-1),
      `${last.title}: ${last.entries[last.active]} (${last.active + 1} of ${last.entries.length}).` +
        ` Last key Down (40), bDown: moved to ${last.entries[last.active]}.`,
    );
    await browsers.closePage(page);
  });

  // The activate key's code, and what the picture and the line say of it with the menu
  // closed: Tab moves on from the picture, no key of the page gives the code 7, and a key
  // the picture takes is to be pressed (the sample's, set again last so that each is a
  // change).
  const ACTIVATE_KEYS = [
    [
      9,
      /^The menu is closed: Tab \(9\) opens it, .*cannot be tried here$/,
      /cannot be tried here\.$/,
    ],
    [7, /^The menu is closed: 7 opens it, .*cannot be tried here$/, /cannot be tried here\.$/],
    [115, /^Press F4 \(115\) to open the menu$/, /closed: F4 \(115\) opens it\.$/],
  ];
  it('names in its hint only keys it can take', async () => {
    const page = await openPreview();
    for (const [code, picture, line] of ACTIVATE_KEYS) {
      await page.$eval('#keys tbody tr:nth-child(1) input', (input) => (input.value = ''));
      await page.type('#keys tbody tr:nth-child(1) input', String(code));
      const revision = await page.evaluate(() => window.rolvanta.revision());
      await page.keyboard.press('Enter');
      await page.waitForFunction((r) => window.rolvanta.revision() > r, {}, revision);
      await page.focus('#preview');
      await page.click('#restart');
      await advance(page, 3);
      const hint = (await page.evaluate(() => window.rolvanta.previewShown())).hint;
      assert.match(hint[0], picture, 'code ' + code);
      assert.match(await said(page), line, 'code ' + code);
    }
    await browsers.closePage(page);
  });

  it('runs no frame while the plug-in waits for a key, menu closed or open', async () => {
    const page = await browsers.openPage(browser, 'file://' + PAGE);
    assert.equal(await page.evaluate(() => window.rolvanta.ready), true);
    const idle = () => page.waitForFunction(() => !window.rolvanta.previewTicking());
    await idle();
    await page.focus('#preview');
    await page.keyboard.press('F4');
    await page.waitForFunction(() => window.rolvanta.previewMenu().title !== '');
    await idle();
    const ran = await page.evaluate(() => window.rolvanta.previewFrame());
    // A key wakes it: the highlight moves.
    await page.keyboard.press('ArrowDown');
    await page.waitForFunction(() => window.rolvanta.previewMenu().active === 1);
    assert.ok((await page.evaluate(() => window.rolvanta.previewFrame())) > ran);
    await idle();
    await browsers.closePage(page);
  });

  // The smallest menu text in CSS px and in the screen's pixels, with the main menu open.
  async function menuText(viewport) {
    const page = await openPreview({ viewport });
    await tap(page, 'F4', 3, 40);
    const text = await page.evaluate(() => {
      const canvas = document.getElementById('preview');
      const cssPerPixel = canvas.getBoundingClientRect().width / canvas.width;
      const smallest = Math.min(...window.rolvanta.previewTextPixels());
      return { css: smallest * cssPerPixel, screen: smallest * cssPerPixel * devicePixelRatio };
    });
    await browsers.closePage(page);
    return text;
  }

  // A window of 1280x800 at 200 % zoom is 640x400 CSS px at two screen pixels each.
  const TEXT_SIZES = [
    ['320 CSS px wide', { width: 320, height: 640 }],
    ['1366x768', { width: 1366, height: 768 }],
    ['1280x800', { width: 1280, height: 800 }],
    ['1280x800 at 200 % zoom', { width: 640, height: 400, deviceScaleFactor: 2 }],
  ];
  it("draws the menu's text at 9 CSS px or more at any size, larger on zooming in", async () => {
    const sizes = {};
    for (const [name, viewport] of TEXT_SIZES) {
      sizes[name] = await menuText(viewport);
      assert.ok(
        sizes[name].css >= 9,
        name + ': menu text of ' + sizes[name].css.toFixed(1) + ' CSS px',
      );
    }
    const zoomed = sizes['1280x800 at 200 % zoom'].screen,
      unzoomed = sizes['1280x800'].screen;
    assert.ok(zoomed > unzoomed * 1.5, `zoom took the text from ${unzoomed} to ${zoomed} px`);
  });

  // The panel's margins, right and bottom, in the canvas's pixels: how many are not its
  // background; and its texts, and the rows it drew them in.
  const panelDrawn = (page) =>
    page.evaluate(() => {
      const canvas = document.getElementById('preview-panel');
      const layout = window.rolvanta.previewLayout();
      const margin = Math.floor((layout.panelMargin * canvas.width) / layout.panelWidth) - 1;
      const context = canvas.getContext('2d');
      const inked = (x, y, width, height) => {
        const pixels = context.getImageData(x, y, width, height).data;
        let count = 0;
        for (let at = 0; at < pixels.length; at += 4)
          if (layout.panelBack.some((value, i) => pixels[at + i] !== value)) ++count;
        return count;
      };
      return {
        right: inked(canvas.width - margin, 0, margin, canvas.height),
        bottom: inked(0, canvas.height - margin, canvas.width, margin),
        ...window.rolvanta.previewShown().panel,
      };
    });

  // A sound line is about as wide as the panel less its left margin: as the text's size is
  // rounded to whole pixels, it filled the right margin, met the edge or was cut there.
  const PANEL_SIZES = [
    ...TEXT_SIZES.filter(([name]) => name !== '1280x800'),
    ['1920x1080', { width: 1920, height: 1080 }],
  ];
  it("draws the panel's every text whole, within its margins, at any size", async () => {
    for (const [name, viewport] of PANEL_SIZES) {
      const page = await openPreview({ viewport });
      await tap(page, 'F4', 3, 40);
      await tap(page, 'ArrowDown', 3, 25);
      const { right, bottom, texts, rows } = await panelDrawn(page);
      await browsers.closePage(page);
      assert.deepEqual({ right, bottom }, { right: 0, bottom: 0 }, name + ': text in the margins');
      assert.ok(
        texts.some((text) => text.includes('NAV_UP_DOWN')),
        name + ': no sound played',
      );
      const letters = (lines) => lines.join('').replace(/\s/g, '');
      assert.equal(letters(rows), letters(texts), name);
    }
  });

  it('stays in view beside the keys while each is bound, at 1366x768', async () => {
    const page = await openPreview({ viewport: { width: 1366, height: 768 } });
    const rows = await page.$$eval('#keys tbody tr', (all) => all.length);
    for (let row = 1; row <= rows; ++row) {
      // Listening changes the button's words: it stays whole in view all the same.
      await page.focus(`#keys tbody tr:nth-child(${row}) .press`);
      await page.keyboard.press('Enter');
      const place = await page.evaluate(() => {
        const box = (id) => document.getElementById(id).getBoundingClientRect();
        const keys = box('keys'),
          picture = box('preview'),
          button = document.activeElement.getBoundingClientRect();
        return {
          bottom: Math.round(button.bottom) + ' of ' + innerHeight,
          listening: document.activeElement.classList.contains('listening'),
          buttonInView: button.top >= 0 && button.bottom <= innerHeight,
          pictureInView:
            picture.top >= 0 && picture.bottom <= innerHeight && picture.right <= innerWidth,
          beside: keys.right <= picture.left,
        };
      });
      const { bottom, ...seen } = place;
      assert.deepEqual(
        seen,
        { listening: true, buttonInView: true, pictureInView: true, beside: true },
        'row ' + row + ": the button's bottom at " + bottom,
      );
      await page.keyboard.press('Escape');
    }
    await browsers.closePage(page);
  });

  // Below 1280 px the preview follows the rest, its panel below the picture or beside it.
  // At the picture the control covers none of the preview's parts: at 320 px it hid the
  // live line's end, at 1024 the hint's start.
  const NARROW = [
    { width: 320, height: 640 },
    { width: 1024, height: 768 },
  ];
  for (const viewport of NARROW) {
    const size = viewport.width + 'x' + viewport.height;
    it(`takes the player at ${size} to the picture and back with one control`, async () => {
      const page = await openPreview({ viewport });
      const input = '#keys tbody tr:nth-child(3) input';
      await page.focus(input);
      const where = () =>
        page.evaluate(() => {
          const picture = document.getElementById('preview').getBoundingClientRect();
          return {
            focus: document.activeElement.id || document.activeElement.className,
            pictureInView: picture.top >= 0 && picture.top < innerHeight,
            scroll: Math.round(scrollY),
            control: document.getElementById('to-preview').textContent,
          };
        });
      const before = await where();
      await page.click('#to-preview');
      const there = await where();
      assert.deepEqual(
        { ...there, scroll: 0 },
        { focus: 'preview', pictureInView: true, scroll: 0, control: 'Back to the settings' },
      );
      const covered = await page.evaluate(() => {
        const control = document.getElementById('to-preview').getBoundingClientRect();
        const parts = [...document.getElementById('preview-section').children];
        return parts
          .filter((part) => part.id !== 'to-preview')
          .filter((part) => {
            const box = part.getBoundingClientRect();
            const across = Math.min(box.right, control.right) - Math.max(box.left, control.left);
            const down = Math.min(box.bottom, control.bottom) - Math.max(box.top, control.top);
            return across > 0 && down > 0;
          })
          .map((part) => part.id || part.className);
      });
      assert.deepEqual(covered, [], 'the control covers the preview');
      // Scrolled away from the preview, the focus left on the picture: the control floats
      // in the window again, and still takes the player back.
      await page.evaluate(() => window.scrollTo(0, 0));
      await page.waitForFunction(
        () => getComputedStyle(document.getElementById('to-preview')).position === 'fixed',
      );
      await page.click('#to-preview');
      const back = await where();
      assert.deepEqual({ ...back, scroll: 0 }, { ...before, scroll: 0 });
      assert.ok(Math.abs(back.scroll - before.scroll) <= 1, `scrolled back to ${back.scroll}`);
      assert.equal(before.control, 'Try the menu');
      await browsers.closePage(page);
    });
  }

  it('draws the picture again only when it changes, with no motion of its own', async () => {
    const page = await openPreview();
    // Firefox's driver cannot ask for reduced motion: there the page's own motion is
    // looked for as it stands.
    const reduce = browsers.FEATURES[BROWSER].devTools;
    if (reduce)
      await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
    await tap(page, 'F4', 3, 40);
    const drawn = () => page.evaluate(() => window.rolvanta.framesDrawn());
    const still = await drawn();
    await advance(page, 120);
    assert.equal(await drawn(), still, 'the still menu was drawn again');
    await tap(page, 'ArrowDown', 3, 3);
    assert.ok((await drawn()) > still, 'the highlight moved but nothing was drawn');
    const moving = await page.evaluate(() => ({
      reduced: matchMedia('(prefers-reduced-motion: reduce)').matches,
      animations: document.getAnimations().length,
    }));
    assert.deepEqual(moving, { reduced: reduce, animations: 0 });
    await browsers.closePage(page);
  });

  // Puppeteer emulates forced colours only through the DevTools protocol.
  const noForcedColours =
    !browsers.FEATURES[BROWSER].devTools && 'forced colours are emulated through DevTools only';
  it('shows the focus on the picture in forced colours', { skip: noForcedColours }, async () => {
    const page = await openPreview();
    const session = await page.createCDPSession();
    await session.send('Emulation.setEmulatedMedia', {
      features: [{ name: 'forced-colors', value: 'active' }],
    });
    const cue = () =>
      page.$eval('#preview', (canvas) => {
        const style = getComputedStyle(canvas);
        return {
          forced: matchMedia('(forced-colors: active)').matches,
          outline: style.outlineStyle + ' ' + style.outlineWidth,
        };
      });
    const focused = await cue();
    await page.focus('#restart');
    const left = await cue();
    assert.equal(focused.forced, true);
    assert.equal(focused.outline, 'solid 3px');
    assert.notEqual(left.outline, focused.outline);
    await browsers.closePage(page);
  });
});
