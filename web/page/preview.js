// The preview: the plug-in on the simulated host in the module, run in step with the
// page's clock, driven by the keys pressed on the canvas and drawn as rolvanta-sim draws
// a frame.
import * as bridge from './bridge.js';
import { $, setText } from './dom.js';
import { keyText } from './keys.js';
import { mappedKeyNames, windowsKeyCode } from './keymap.js';
import { announce } from './report.js';
import { state } from './state.js';

const canvas = () => $('preview');
const panelCanvas = () => $('preview-panel');
export const now = () => (state.clock.manual ? state.clock.time : performance.now());

function css(colour) {
  return 'rgba(' + colour[0] + ',' + colour[1] + ',' + colour[2] + ',' + colour[3] / 255 + ')';
}

// DejaVu Sans is about 1.164 em from ascent to descent, the height SDL_ttf gives a
// line in rolvanta-sim; the page asks for that font and falls back on sans-serif.
const LINE_PER_EM = 1.164;
const MENU_FONTS = ['"DejaVu Sans", sans-serif', '"DejaVu Sans", sans-serif'];
const MENU_WEIGHTS = ['', 'bold '];
const PANEL_FONT = '"DejaVu Sans Mono", monospace';
const HINT_COLOUR = [235, 235, 235, 255];
const CREATING_BAND = [0, 0, 0, 200];

// The canvas font whose line is `pixelHeight` high.
const fontOf = (weight, family, pixelHeight) =>
  weight + Math.max(1, pixelHeight / LINE_PER_EM) + 'px ' + family;

// `y` is the top of the line, as SDL_ttf puts the font's ascent there: the text stands on
// its baseline one ascent lower (a canvas's 'top' is the em box's top, which is lower
// than the ascent's and would lift the text by a seventh of its height).
function drawText(context, text, weight, family, pixelHeight, colour, x, y) {
  if (!text || pixelHeight <= 0) return;
  context.font = fontOf(weight, family, pixelHeight);
  context.fillStyle = css(colour);
  const ascent = context.measureText(text).fontBoundingBoxAscent;
  context.fillText(text, Math.round(x), Math.round(y) + ascent);
}

// As rolvanta-sim's renderer draws a frame, the part of the game screen the menu takes,
// at the canvas's size: the backdrop, every rectangle in order, then every text; and the
// panel on a canvas of its own.
export function drawPreview() {
  const frame = state.preview.frame;
  const picture = canvas();
  const context = picture.getContext('2d');
  const scale = picture.width / state.preview.layout.menuWidth;
  const across = frame.screen[0] * scale,
    down = frame.screen[1] * scale;
  context.textBaseline = 'alphabetic';
  context.fillStyle = css(state.preview.layout.backdrop);
  context.fillRect(0, 0, picture.width, picture.height);
  drawRectangles(context, frame.items, across, down);
  drawTexts(context, frame.items, across, down);
  const hint =
    frame.items.length === 0 ? drawHint(context, picture.width, picture.height, scale) : null;
  if (frame.creating) drawCreating(context, picture.width, picture.height, scale);
  state.preview.shown = { menu: frame.menu.title, hint, creating: frame.creating };
  drawPanel();
  ++state.preview.drawn;
}

function drawRectangles(context, items, across, down) {
  for (const item of items) {
    if ('text' in item) continue;
    const left = Math.round((item.centreX - item.width * 0.5) * across);
    const top = Math.round((item.centreY - item.height * 0.5) * down);
    const right = Math.round((item.centreX + item.width * 0.5) * across);
    const bottom = Math.round((item.centreY + item.height * 0.5) * down);
    context.fillStyle = css(item.colour);
    context.fillRect(left, top, right - left, bottom - top);
  }
}

function drawTexts(context, items, across, down) {
  state.preview.textPixels = [];
  for (const item of items) {
    if (!('text' in item)) continue;
    const font = item.font === 1 ? 1 : 0;
    const pixels = Math.round(item.height * down);
    state.preview.textPixels.push(pixels);
    drawText(
      context,
      item.text,
      MENU_WEIGHTS[font],
      MENU_FONTS[font],
      pixels,
      item.colour,
      item.x * across,
      item.y * down,
    );
  }
}

// Before the menu is open: which key opens it, and that the picture takes the keys; in
// words wrapped to the picture's width. Returns the words.
const HINT_TEXT_HEIGHT = 18; // in screen pixels
const HINT_MARGIN = 10;

function drawHint(context, width, height, scale) {
  const activate = activateWords();
  const paragraphs = [
    activate.can
      ? 'Press ' + activate.key + ' to open the menu'
      : 'The menu is closed: ' + activate.words,
    document.activeElement === canvas()
      ? 'Tab moves on from the picture'
      : 'Click the picture or move to it with Tab first',
  ];
  const pixels = Math.round(HINT_TEXT_HEIGHT * scale);
  const margin = HINT_MARGIN * scale;
  const rows = paragraphs.map((text, at) => {
    context.font = (at === 0 ? 'bold ' : '') + pixels / LINE_PER_EM + 'px ' + MENU_FONTS[0];
    return wrapped(context, text, width - 2 * margin).map((row) => [row, at]);
  });
  const lines = [...rows[0], ['', 0], ...rows[1]];
  const pitch = pixels * 1.3;
  const top = (height - lines.length * pitch) / 2;
  context.textAlign = 'center';
  lines.forEach(([line, at], row) => {
    const weight = at === 0 ? 'bold ' : '';
    drawText(
      context,
      line,
      weight,
      MENU_FONTS[0],
      pixels,
      HINT_COLOUR,
      width / 2,
      top + row * pitch,
    );
  });
  context.textAlign = 'start';
  return paragraphs;
}

// While a vehicle is created, a band at the picture's foot says which.
function drawCreating(context, width, height, scale) {
  const pixels = Math.round(HINT_TEXT_HEIGHT * scale);
  const band = pixels * 2;
  context.fillStyle = css(CREATING_BAND);
  context.fillRect(0, height - band, width, band);
  context.textAlign = 'center';
  const text = 'Creating ' + state.preview.frame.creating + '…';
  drawText(
    context,
    text,
    'bold ',
    MENU_FONTS[0],
    pixels,
    HINT_COLOUR,
    width / 2,
    height - band * 0.75,
  );
  context.textAlign = 'start';
}

// The panel at its canvas's size. A text too long for its row goes on in rows under it,
// two characters further in than its first, and the rows after it move down, the canvas growing when they pass
// its natural height: nothing is cut at its edges, whatever the size and the font.
function drawPanel() {
  const layout = state.preview.layout;
  const picture = panelCanvas();
  const context = picture.getContext('2d');
  const scale = picture.width / layout.panelWidth;
  const textHeight = Math.round(layout.panelTextHeight * scale);
  const { rows, count } = panelRows(context, scale, textHeight);
  const height = Math.max(
    layout.panelHeight,
    2 * layout.panelMargin + count * layout.panelLineHeight,
  );
  const cssScale = parseFloat(picture.style.width) / layout.panelWidth;
  if (Math.round(height * cssScale * (window.devicePixelRatio || 1)) !== picture.height)
    sizeCanvas(picture, layout.panelWidth * cssScale, height * cssScale);
  context.textBaseline = 'alphabetic';
  context.fillStyle = css(layout.panelBack);
  context.fillRect(0, 0, picture.width, picture.height);
  for (const row of rows) {
    const y = (layout.panelMargin + row.row * layout.panelLineHeight) * scale;
    drawText(context, row.text, row.weight, PANEL_FONT, textHeight, row.colour, row.x, y);
  }
  state.preview.shown.panel = {
    texts: state.preview.frame.panel.map((text) => text.text),
    rows: rows.map((row) => row.text),
  };
}

// The panel's texts in the rows they are drawn in, broken to the canvas's width with the
// panel's margin kept on the right as on the left, and the count of rows.
function panelRows(context, scale, textHeight) {
  const layout = state.preview.layout;
  const margin = layout.panelMargin * scale;
  const rows = [];
  let row = -1,
    shift = 0,
    extra = 0;
  for (const text of state.preview.frame.panel) {
    if (text.row !== row) {
      shift += extra;
      extra = 0;
      row = text.row;
    }
    const weight = text.bold ? 'bold ' : '';
    context.font = fontOf(weight, PANEL_FONT, textHeight);
    const x = margin + text.indent * scale;
    const inset = context.measureText(text.text.match(/^ */)[0] + '  ').width;
    const width = context.canvas.width - margin - x;
    const pieces = wrapped(context, text.text, width, width - inset);
    pieces.forEach((piece, at) =>
      rows.push({
        text: piece,
        weight,
        colour: text.colour,
        x: x + (at ? inset : 0),
        row: row + shift + at,
      }),
    );
    extra = Math.max(extra, pieces.length - 1);
  }
  return { rows, count: row + 1 + shift + extra };
}

// `text` in rows no wider than `first` and then `rest` in the context's font: broken at a
// space where one fits, inside a word where none does.
function wrapped(context, text, first, rest = first) {
  const pieces = [];
  let left = text;
  for (let width = first; context.measureText(left).width > width; width = rest) {
    // The longest start that fits, of one character at least.
    let end = 1;
    for (let high = left.length - 1; end < high;) {
      const middle = Math.ceil((end + high) / 2);
      if (context.measureText(left.slice(0, middle)).width <= width) end = middle;
      else high = middle - 1;
    }
    const space = left.lastIndexOf(' ', end);
    const cut = space > 0 && left.slice(0, space).trim() ? space : end;
    pieces.push(left.slice(0, cut).trimEnd());
    left = left.slice(cut).trimStart();
  }
  pieces.push(left);
  return pieces;
}

// Reads the frame the plug-in drew last, and draws it again only when it differs from
// the one drawn: a still menu costs no drawing. While the plug-in creates a vehicle it
// draws nothing for a few frames: the picture keeps the menu as it was, and says what is
// being created.
function previewFrame() {
  const preview = state.preview;
  const frame = bridge.previewFrame();
  // The menu's words for the live line, without the spaces that place them on screen.
  frame.menu.title = frame.menu.title.trim();
  frame.menu.entries = frame.menu.entries.map((entry) => entry.trim());
  if (frame.creating && preview.frame && frame.items.length === 0) {
    frame.items = preview.frame.items;
    frame.menu = preview.frame.menu;
  }
  preview.frame = frame;
  const picture = JSON.stringify([frame.items, frame.panel, frame.creating]);
  if (picture !== preview.picture) {
    preview.picture = picture;
    preview.changedAt = preview.clock;
    drawPreview();
  }
  sayPreview();
}

// The live line says a change at most once each SAY_MS of the preview's clock, so that a
// key held down is not a stream of announcements; the last state follows once that time
// is up.
const SAY_MS = 400;

// The text equivalent of the picture, a line under it: the open menu's title and its
// highlighted entry, and what the last key did, written once the key has done something
// or has been released. A vehicle is told once it is created. Each change of the line
// goes to the page's live region as the key's outcome alone, in a few words; the
// picture's description tells the rest when it is reached.
function sayPreview() {
  const preview = state.preview,
    frame = preview.frame,
    said = preview.said;
  if (frame.creating) return;
  let text = menuWords(frame.menu);
  let outcome = '';
  if (said.key !== null) {
    const did = keyEffect(said.before, frame);
    if (!did && !said.released) return;
    text += ' ' + keyWords(said.key) + ': ' + (did || 'nothing changed') + '.';
    outcome = outcomeWords(said.key, did, frame.menu);
  }
  preview.saying = text;
  const line = $('preview-said');
  if (line.textContent === text || now() < preview.saidAt + SAY_MS) return;
  line.textContent = text;
  preview.saidAt = now();
  if (outcome) announce((said.outcome = outcome));
  if (document.activeElement !== canvas()) describePreview();
}

// The highlighted entry and its place, for the spoken outcome.
function entryWords(menu) {
  if (menu.active < 0) return menu.entries.length + ' entries';
  return menu.entries[menu.active] + ', ' + (menu.active + 1) + ' of ' + menu.entries.length;
}

// What the last key did, as short as it can be said: a move names the entry it reached
// and its place, a new menu its title too.
function outcomeWords(code, did, menu) {
  if (!did) return keyText(code) + ': nothing changed.';
  if (did.startsWith('created') || !menu.title) return did[0].toUpperCase() + did.slice(1) + '.';
  if (did.startsWith('moved')) return entryWords(menu) + '.';
  return (did.startsWith('opened') ? 'Opened ' : '') + menu.title + ': ' + entryWords(menu) + '.';
}

// The picture's name, as a screen reader says it when the picture is reached: what it
// is, the menu or the key that opens it, the buttons whose keys cannot reach it, to be
// pressed with the controls below, and the last key's outcome. Its description, the
// canvas's content, says how to leave: content that a screen reader takes for a control
// with something in it, to hand it the keys, and that never changes, as Chromium tells a
// changed description again on focus. The name stays as it is while the picture has the
// focus, where the live region tells each outcome.
export function describePreview() {
  const menu = state.preview.frame.menu;
  const words = [
    "The game's menu:",
    menu.title
      ? 'open at ' + menu.title + ', ' + entryWords(menu) + '.'
      : 'closed, ' + activateWords().words + '.',
  ];
  const untaken = state.report.buttons.filter((b) => b.code !== null && !reachesPicture(b.code));
  if (untaken.length) words.push('Press ' + untaken.map((b) => b.name).join(', ') + ' below.');
  if (state.preview.said.outcome) words.push('Last: ' + state.preview.said.outcome);
  const name = words.join(' ');
  if (canvas().getAttribute('aria-label') !== name) canvas().setAttribute('aria-label', name);
}

// Keys a screen reader keeps for itself, as its modifier: they never reach the picture
// while one runs.
const SCREEN_READER_KEYS = ['Insert', 'CapsLock'];

function reachesPicture(code) {
  if (code === state.codeOfName.Tab || !pressable().has(code)) return false;
  return !SCREEN_READER_KEYS.some((name) => state.codeOfName[name] === code);
}

// Whether the live line is yet to say the preview's last state.
const lineBehind = () => $('preview-said').textContent !== state.preview.saying;

// The key that opens the menu, in words: how to press it, or why it cannot be tried here.
function activateWords() {
  const slot = state.facts.activateSlot;
  const code = state.report.buttons[slot].code;
  if (code === null)
    return {
      can: false,
      words: 'no key opens it (set one for ' + state.facts.buttons[slot].name + ')',
    };
  const key = keyText(code);
  if (code === state.codeOfName.Tab)
    return {
      can: false,
      words: key + ' opens it, which moves on from the picture: it cannot be tried here',
    };
  if (!pressable().has(code))
    return {
      can: false,
      words: key + ' opens it, a key the page is never told of: it cannot be tried here',
    };
  return { can: true, words: key + ' opens it', key };
}

// The codes the page's keys give (keymap.js), which the picture takes.
let pressableCodes = null;
function pressable() {
  if (!pressableCodes)
    pressableCodes = new Set(mappedKeyNames().map((name) => state.codeOfName[name]));
  return pressableCodes;
}

function menuWords(menu) {
  if (!menu.title) return 'The menu is closed: ' + activateWords().words + '.';
  if (menu.active < 0) return menu.title + ', ' + menu.entries.length + ' entries.';
  const place = ' (' + (menu.active + 1) + ' of ' + menu.entries.length + ')';
  return menu.title + ': ' + menu.entries[menu.active] + place + '.';
}

// A key as the player knows it: its name and code, and the buttons it is the key of.
function keyWords(code) {
  const buttons = state.report.buttons.filter((b) => b.code === code).map((b) => b.name);
  return 'Last key ' + keyText(code) + (buttons.length ? ', ' + buttons.join(' and ') : '');
}

// What changed since `before` (the menu and the vehicle count when the key went down).
function keyEffect(before, frame) {
  const menu = frame.menu;
  if (frame.vehicleCount > before.vehicleCount) return 'created ' + frame.lastVehicle;
  if (!before.menu.title && menu.title) return 'opened ' + menu.title;
  if (before.menu.title && !menu.title) return 'closed the menu';
  if (before.menu.title !== menu.title) return 'went to ' + menu.title;
  if (before.menu.active !== menu.active) return 'moved to ' + menu.entries[menu.active];
  return '';
}

function noteKey(code) {
  const frame = state.preview.frame;
  state.preview.said = {
    key: code,
    before: { menu: frame.menu, vehicleCount: frame.vehicleCount },
    released: false,
  };
}

// One frame of the plug-in, read and drawn, whatever the clock says: for the benchmark.
export function runPreviewFrame() {
  bridge.previewStep(1);
  previewFrame();
}

export function startPreview() {
  const preview = state.preview;
  preview.held.clear();
  preview.events = [];
  preview.said = { key: null };
  preview.saidAt = -Infinity;
  bridge.previewStart();
  bridge.previewUseFile();
  bridge.previewStep(1);
  preview.clock = now();
  preview.changedAt = preview.clock;
  previewFrame();
  labelPressButtons();
  wakePreview();
}

// The simulated host runs its frames in step with the page's clock, one frame each
// frameMs, and the keys pressed reach its keyboard handler between the frames they fell
// between, as the game's messages do: a short tap is never lost, however seldom the
// browser draws.
export function previewTick() {
  const preview = state.preview;
  const most = preview.layout.mostFramesPerStep;
  const time = now();
  let ran = 0;
  while (preview.clock + preview.frameMs <= time && ran < most) {
    preview.clock += preview.frameMs;
    applyKeys(preview.clock);
    bridge.previewStep(1);
    ++ran;
  }
  // Behind by more than that (a hidden tab, a pause): the preview's clock skips ahead.
  if (time - preview.clock > most * preview.frameMs) preview.clock = time;
  if (ran > 0) previewFrame();
  preview.ticking = !state.clock.manual && !previewIdle();
  if (preview.ticking) requestAnimationFrame(previewTick);
}

// The plug-in only waits for a key: none is held or on its way, no vehicle is being
// created, the picture has not changed for longer than any menu waits before it reads
// its buttons, and the live line has said the last state. Its frames would change
// nothing, so none runs until wakePreview.
function previewIdle() {
  const preview = state.preview;
  return (
    preview.held.size === 0 &&
    preview.events.length === 0 &&
    !preview.frame.creating &&
    preview.clock - preview.changedAt >= preview.layout.quietMs &&
    !lineBehind()
  );
}

// Runs the frames again from now on: the time the preview was idle is skipped, as the
// plug-in only waited through it.
export function wakePreview() {
  const preview = state.preview;
  if (preview.ticking || state.clock.manual || !preview.frame) return;
  preview.clock = Math.max(preview.clock, now() - preview.frameMs);
  preview.ticking = true;
  requestAnimationFrame(previewTick);
}

// The file as edited, for the plug-in to read as it reads the game folder's.
export function usePreviewFile() {
  bridge.previewUseFile();
  wakePreview();
}

// The keys pressed and released up to `time`, as the keyboard handler gets them before a
// frame. A key released in the same frame as it went down waits for the next one: the
// plug-in sees every tap down for a frame at least, however short.
function applyKeys(time) {
  const events = state.preview.events;
  const pressed = new Set();
  while (events.length && events[0].time <= time) {
    const event = events[0];
    if (!event.down && pressed.has(event.code)) break;
    events.shift();
    if (event.down) {
      pressed.add(event.code);
      noteKey(event.code);
    } else if (event.code === state.preview.said.key) state.preview.said.released = true;
    bridge.previewKey(event.code, event.down);
  }
}

function queueKey(code, down) {
  const preview = state.preview;
  if (down) preview.held.add(code);
  else preview.held.delete(code);
  preview.events.push({ code, down, time: now() });
  wakePreview();
}

function previewKey(event, down) {
  if (state.listening >= 0) return;
  // Tab always moves on, so that the keys cannot hold a keyboard player in the picture.
  if (event.key === 'Tab') return;
  const code = windowsKeyCode(event, state.codeOfName);
  if (code === null) return;
  event.preventDefault();
  if (down && event.repeat) return; // the simulated host repeats a held key itself
  if (down === state.preview.held.has(code)) return;
  queueKey(code, down);
}

// The menu's text is never smaller than this, in CSS px, whatever the window (a little
// over 9, which the canvas's whole pixels may round down).
const SMALLEST_TEXT = 9.5;
// Beside the rest, the preview takes at most this share of the page's width, and keeps
// this much of the window free below it.
const MOST_OF_PAGE = 0.45;
const BELOW = 16;

// The preview's size from the window's: beside the rest (page.css makes it sticky there),
// as high as the window lets it, within its share of the page's width; below the rest,
// as wide as the page, as high as the window, the panel beside it if it fits there at the
// smallest scale and below it if not. Drawn at the screen's own pixels (zoom and
// high-density screens alike).
export function fitPreview() {
  const layout = state.preview.layout;
  const section = $('preview-section');
  const style = getComputedStyle(section);
  const beside = style.position === 'sticky';
  const gap = parseFloat(style.columnGap) || 0;
  const smallest = SMALLEST_TEXT / (layout.menuTextHeight * layout.height);
  const above = canvas().getBoundingClientRect().top - section.getBoundingClientRect().top;
  const high = (innerHeight - above - BELOW) / layout.height;
  const wide = beside
    ? (document.body.clientWidth * MOST_OF_PAGE - gap) / (layout.menuWidth + layout.panelWidth)
    : section.clientWidth / layout.menuWidth;
  const scale = Math.max(smallest, Math.min(high, wide));
  const menuWidth = layout.menuWidth * scale;
  const room = beside ? layout.panelWidth * scale : section.clientWidth - menuWidth - gap;
  const stacked = room < layout.panelWidth * smallest;
  const panelScale = stacked
    ? Math.min(scale, section.clientWidth / layout.panelWidth)
    : Math.min(scale, room / layout.panelWidth);
  section.classList.toggle('stacked', stacked);
  sizeCanvas(canvas(), menuWidth, layout.height * scale);
  sizeCanvas(panelCanvas(), layout.panelWidth * panelScale, layout.panelHeight * panelScale);
  const width = menuWidth + gap + layout.panelWidth * panelScale;
  section.style.setProperty('--preview-width', Math.ceil(width) + 'px');
  if (state.preview.frame) drawPreview();
}

function sizeCanvas(picture, width, height) {
  const ratio = window.devicePixelRatio || 1;
  picture.style.width = width + 'px';
  picture.style.height = height + 'px';
  picture.width = Math.round(width * ratio);
  picture.height = Math.round(height * ratio);
}

// A button pressed in the picture by its on-screen control, for a key that cannot reach
// the picture: down and up at once, as a tap, which stays down for a frame.
function pressButton(slot) {
  const code = state.report.buttons[slot].code;
  if (code === null || state.preview.held.has(code)) return;
  queueKey(code, true);
  queueKey(code, false);
}

// The on-screen controls' words: the button and its key now.
export function labelPressButtons() {
  [...$('preview-press').children].forEach((press, slot) => {
    const code = state.report.buttons[slot].code;
    const key = code === null ? 'unbound' : keyText(code);
    setText(press, 'Press ' + state.facts.buttons[slot].name + ': ' + key);
    press.disabled = code === null;
  });
  if (document.activeElement !== canvas()) describePreview();
}

// The picture, its keys, and the control that takes the player to it and back on a
// narrow screen.
export function setUpPreview() {
  const preview = state.preview;
  preview.layout = bridge.previewLayout();
  preview.frameMs = bridge.previewFrameMs();
  const picture = canvas();
  fitPreview();
  window.addEventListener('resize', fitPreview);
  picture.addEventListener('keydown', (e) => previewKey(e, true));
  picture.addEventListener('keyup', (e) => previewKey(e, false));
  picture.addEventListener('blur', () => {
    for (const code of [...preview.held]) queueKey(code, false);
    drawPreview();
    describePreview();
  });
  picture.addEventListener('focus', () => drawPreview());
  picture.addEventListener('mousedown', () => picture.focus());
  state.facts.buttons.forEach((button, slot) => {
    const press = document.createElement('button');
    press.type = 'button';
    press.addEventListener('click', () => pressButton(slot));
    $('preview-press').append(press);
  });
  $('restart').addEventListener('click', () => {
    startPreview();
    picture.focus();
  });
  wireToPreview();
}

// One control, shown on narrow screens: to the picture, and back to where the player was
// (the focus and the scroll), until the focus leaves the preview some other way. Floating
// at the window's corner, it would cover the preview's text: at the picture, while the
// preview is in view, it is `.back`, in the preview's flow.
function wireToPreview() {
  const control = $('to-preview');
  const section = $('preview-section');
  let last = null; // the last focus outside the preview
  let place = null; // where the player was, while at the picture
  let inView = false; // the preview, in the window
  const name = () => {
    control.textContent = place ? 'Back to the settings' : 'Try the menu';
    control.classList.toggle('back', place !== null && inView);
  };
  const watch = new IntersectionObserver(([seen]) => {
    inView = seen.isIntersecting;
    name();
  });
  watch.observe(section);
  document.addEventListener('focusin', (event) => {
    if (section.contains(event.target)) return;
    last = event.target;
    place = null;
    name();
  });
  control.addEventListener('click', () => {
    if (!place) {
      place = { focus: last, scroll: window.scrollY };
      canvas().scrollIntoView({ block: 'start' });
      canvas().focus({ preventScroll: true });
      // In view now; observed anew, as the observer tells only changes from what it saw.
      inView = true;
      watch.unobserve(section);
      watch.observe(section);
      return name();
    }
    const { focus, scroll } = place;
    if (focus && focus.isConnected) focus.focus({ preventScroll: true });
    window.scrollTo(0, scroll);
    place = null;
    name();
  });
}
