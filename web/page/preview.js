// The preview: the plug-in on the simulated host in the module, run in step with the
// page's clock, driven by the keys pressed on the canvas and drawn as rolvanta-sim draws
// a frame.
import * as bridge from './bridge.js';
import { $ } from './dom.js';
import { keyText } from './keys.js';
import { windowsKeyCode } from './keymap.js';
import { state } from './state.js';

const canvas = () => $('preview');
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

// `y` is the top of the line, as SDL_ttf puts the font's ascent there: the text stands on
// its baseline one ascent lower (a canvas's 'top' is the em box's top, which is lower
// than the ascent's and would lift the text by a seventh of its height).
function drawText(context, text, weight, family, pixelHeight, colour, x, y) {
  if (!text || pixelHeight <= 0) return;
  context.font = weight + Math.max(1, pixelHeight / LINE_PER_EM) + 'px ' + family;
  context.fillStyle = css(colour);
  const ascent = context.measureText(text).fontBoundingBoxAscent;
  context.fillText(text, Math.round(x), Math.round(y) + ascent);
}

// As rolvanta-sim's renderer draws a frame: the game screen scaled to fit left of the
// panel over the backdrop, every rectangle in order, then every text, then the panel.
export function drawPreview() {
  const frame = state.preview.frame,
    layout = state.preview.layout;
  const context = canvas().getContext('2d');
  const width = canvas().width,
    height = canvas().height;
  const [screenWidth, screenHeight] = frame.screen;
  const panelWidth = Math.min(layout.panelWidth, Math.floor(width / 2));
  const panelScale = Math.min(
    1,
    Math.max(
      layout.panelSmallestScale,
      Math.min(height / layout.panelHeight, panelWidth / layout.panelWidth),
    ),
  );
  const areaWidth = Math.max(1, width - panelWidth);
  const scale = Math.min(areaWidth / screenWidth, height / screenHeight);
  const across = screenWidth * scale,
    down = screenHeight * scale;
  context.textBaseline = 'alphabetic';
  context.fillStyle = css(layout.letterbox);
  context.fillRect(0, 0, areaWidth, height);
  context.save();
  context.beginPath();
  context.rect(0, 0, Math.round(across), Math.round(down));
  context.clip();
  context.fillStyle = css(layout.backdrop);
  context.fillRect(0, 0, Math.round(across), Math.round(down));
  drawRectangles(context, frame.items, across, down);
  drawTexts(context, frame.items, across, down);
  if (frame.items.length === 0) drawHint(context, across, down);
  context.restore();
  drawPanel(context, areaWidth, panelWidth, panelScale, height);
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

// Before the menu is open: which key opens it, and that the picture takes the keys.
function drawHint(context, across, down) {
  const activate = state.report && state.report.buttons[state.facts.activateSlot].code;
  const lines = [
    activate === null || activate === undefined
      ? 'No key opens the menu: set one for ' + state.facts.buttons[state.facts.activateSlot].name
      : 'Press ' + keyText(activate) + ' to open the menu',
    document.activeElement === canvas()
      ? 'Tab moves on from the picture'
      : 'Click the picture or move to it with Tab first',
  ];
  const pixels = Math.round(down / 16);
  context.textAlign = 'center';
  lines.forEach((line, row) => {
    const y = down / 2 + (row - 1) * pixels * 1.6;
    drawText(
      context,
      line,
      row === 0 ? 'bold ' : '',
      MENU_FONTS[0],
      pixels,
      HINT_COLOUR,
      across / 2,
      y,
    );
  });
  context.textAlign = 'start';
}

function drawPanel(context, areaWidth, panelWidth, panelScale, height) {
  const layout = state.preview.layout;
  context.save();
  context.beginPath();
  context.rect(areaWidth, 0, panelWidth, height);
  context.clip();
  context.fillStyle = css(layout.panelBack);
  context.fillRect(areaWidth, 0, panelWidth, height);
  context.fillStyle = css(layout.panelRule);
  context.fillRect(areaWidth, 0, 1, height);
  const x = areaWidth + layout.panelMargin * panelScale;
  const textHeight = Math.round(layout.panelTextHeight * panelScale);
  for (const text of state.preview.frame.panel) {
    const y = (layout.panelMargin + text.row * layout.panelLineHeight) * panelScale;
    drawText(
      context,
      text.text,
      text.bold ? 'bold ' : '',
      PANEL_FONT,
      textHeight,
      text.colour,
      x + text.indent * panelScale,
      y,
    );
  }
  context.restore();
}

// Reads the frame the plug-in drew last, and draws it again only when it differs from
// the one drawn: a still menu costs no drawing.
function previewFrame() {
  const preview = state.preview;
  preview.frame = bridge.previewFrame();
  // The menu's words for the live line, without the spaces that place them on screen.
  const menu = preview.frame.menu;
  menu.title = menu.title.trim();
  menu.entries = menu.entries.map((entry) => entry.trim());
  const picture = JSON.stringify([preview.frame.items, preview.frame.panel]);
  if (picture !== preview.picture) {
    preview.picture = picture;
    drawPreview();
  }
  sayPreview();
}

// The text equivalent of the picture, a polite live line: the open menu's title and its
// highlighted entry, and what the last key did, said once the key has done something or
// has been released.
function sayPreview() {
  const frame = state.preview.frame,
    said = state.preview.said;
  let text = menuWords(frame.menu);
  if (said.key !== null) {
    const did = keyEffect(said.before, frame);
    if (!did && !said.released) return;
    text += ' ' + keyWords(said.key) + ': ' + (did || 'nothing changed') + '.';
  }
  const line = $('preview-said');
  if (line.textContent !== text) line.textContent = text;
}

function menuWords(menu) {
  if (!menu.title) {
    const activate = state.report.buttons[state.facts.activateSlot].code;
    return activate === null
      ? 'The menu is closed, and no key opens it.'
      : 'The menu is closed: ' + keyText(activate) + ' opens it.';
  }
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
  bridge.previewStart();
  bridge.previewUseFile();
  bridge.previewStep(1);
  preview.clock = now();
  previewFrame();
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
  if (!state.clock.manual) requestAnimationFrame(previewTick);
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

// The picture at the size rolvanta-sim draws it, and its keys.
export function setUpPreview() {
  const preview = state.preview;
  preview.layout = bridge.previewLayout();
  preview.frameMs = bridge.previewFrameMs();
  const picture = canvas();
  picture.width = preview.layout.width;
  picture.height = preview.layout.height;
  picture.style.maxWidth = preview.layout.width + 'px';
  picture.addEventListener('keydown', (e) => previewKey(e, true));
  picture.addEventListener('keyup', (e) => previewKey(e, false));
  picture.addEventListener('blur', () => {
    for (const code of [...preview.held]) queueKey(code, false);
    drawPreview();
  });
  picture.addEventListener('focus', () => drawPreview());
  picture.addEventListener('mousedown', () => picture.focus());
  $('restart').addEventListener('click', () => {
    startPreview();
    picture.focus();
  });
}
