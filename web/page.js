'use strict';
// The settings page: the file being edited lives in the WebAssembly module (page_api.cpp),
// which edits it, checks it with the checker of rolvanta-check and runs the plug-in on
// the simulated host for the preview. This script shows all that and carries the
// player's choices to it; it reads settings only through the module.

const PAGE_WIDTH_SCREEN = 1280, PAGE_HEIGHT_SCREEN = 720;  // rolvanta-sim's default screen

// What each button does, in the players' words; the checker's short words for the
// buttons come from the module.
const BUTTON_WORDS = {
  bActivate: 'Opens the main menu. Choose a key the game itself does not use.',
  bSelect: 'Opens the highlighted group, or creates the highlighted vehicle in front of you.',
  bBack: 'Closes the menu you are in.',
  bUp: 'Moves the highlight up; hold it to keep moving.',
  bDown: 'Moves the highlight down; hold it to keep moving.',
  bLeft: 'Shows the previous page of the vehicle list.',
  bRight: 'Shows the next page of the vehicle list.',
  bInto: 'Creates the highlighted vehicle and puts you at the wheel.',
};

// Why a file opens to look at only, and what to do.
const PROBLEM_WORDS = {
  1: 'This file is larger than the 64 KiB the plug-in reads, so it cannot be settings as ' +
     'written. It is open to look at only. Start from the sample, or open the right file.',
  2: 'This file is saved as UTF-16 ("Unicode" in Notepad), which the plug-in cannot read: it ' +
     'finds none of its settings. It is open to look at only. Save it as UTF-8 or ANSI in your ' +
     'editor and open it again, or start from the sample.',
  3: 'This file holds bytes that are not text, so it is not a settings file the plug-in can ' +
     'read. It is open to look at only. Open the right file, or start from the sample.',
};

const SEVERITY_WORDS = { error: 'does not work', warning: 'check this', note: 'note' };

const $ = (id) => document.getElementById(id);

// ---- The module -----------------------------------------------------------------------

let M = null;  // the WebAssembly module

function resultBytes() {
  const at = M._resultData(), size = M._resultSize();
  return M.HEAPU8.slice(at, at + size);
}
function resultText() { return new TextDecoder('utf-8').decode(resultBytes()); }
function resultJson() { return JSON.parse(resultText()); }

function withBuffer(bytes, use) {
  const at = M._allocate(bytes.length + 1);
  M.HEAPU8.set(bytes, at);
  M.HEAPU8[at + bytes.length] = 0;
  try { return use(at, bytes.length); } finally { M._release(at); }
}

// A name as the plug-in's 8-bit text: one byte a character, or null when a character
// does not fit in one.
function latin1Bytes(text) {
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) {
    const c = text.charCodeAt(i);
    if (c > 0xff) return null;
    bytes[i] = c;
  }
  return bytes;
}

// ---- The file -------------------------------------------------------------------------

const state = {
  name: null,          // what the page says it is editing
  handle: null,        // a FileSystemFileHandle to save in place, when the browser gave one
  saved: null,         // the bytes as last opened or saved
  problem: 0,          // why the plug-in cannot read it (read-only), or 0
  report: null,        // the checker's report, as JSON
  reportText: '',
  exitCode: 0,
  lines: [],           // what each line is read for
  keys: null,          // the buttons, the key names and which codes can be chosen
  codeOfName: {},      // a key's code by its name in keys
  catalogue: [],
  listening: -1,       // the button whose key is being pressed, or -1
};

function currentBytes() { M._getFile(); return resultBytes(); }

function sameBytes(a, b) {
  if (!a || !b || a.length !== b.length) return false;
  for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
  return true;
}

function unsaved() { return state.saved !== null && !sameBytes(currentBytes(), state.saved); }

// Opens `bytes` as the file being edited; `name` says what it is.
function openBytes(bytes, name, handle) {
  if (unsaved() && !confirm('Your changes to ' + state.name + ' are not saved. Open another file and lose them?'))
    return false;
  withBuffer(bytes, (at, size) => M._setFile(at, size));
  state.name = name;
  state.handle = handle || null;
  state.saved = bytes.slice();
  state.problem = M._fileProblem();
  stopListening();
  refresh();
  return true;
}

// After every change: check the file, show it, and give it to the preview.
function refresh() {
  state.exitCode = M._check(1);
  state.report = resultJson();
  M._check(0);
  state.reportText = resultText();
  M._describeLines();
  state.lines = resultJson().lines;
  M._previewUseFile();
  render();
}

function edit(change) {
  if (state.problem !== 0) return;
  change();
  refresh();
}

// ---- Findings beside their rows -------------------------------------------------------

// Each finding goes beside the rows it is about: a line's finding beside the button or
// favourite that line is read for; a finding about the file as a whole beside each
// button it names; the rest at the top, or under "Other lines" for lines that are
// neither.
function placeFindings() {
  const places = { keys: [], favourites: [], general: [], other: new Map() };
  for (let i = 0; i < 8; ++i) places.keys.push([]);
  for (let i = 0; i < 15; ++i) places.favourites.push([]);
  const names = state.keys.buttons.map((b) => b.name);
  for (const finding of state.report.findings) {
    let placed = false;
    if (finding.line !== null) {
      const role = state.lines[finding.line - 1];
      if (role && role.slot >= 0) { places.keys[role.slot].push(finding); placed = true; }
      if (role) for (const f of role.favourites) { places.favourites[f].push(finding); placed = true; }
      if (!placed) {
        if (!places.other.has(finding.line)) places.other.set(finding.line, []);
        places.other.get(finding.line).push(finding);
        placed = true;
      }
    } else {
      names.forEach((name, slot) => {
        if (new RegExp('\\b' + name + '\\b').test(finding.message)) {
          places.keys[slot].push(finding);
          placed = true;
        }
      });
    }
    if (!placed) places.general.push(finding);
  }
  return places;
}

function findingElement(finding, withLine) {
  const item = document.createElement('div');
  item.className = 'finding ' + finding.severity;
  const severity = document.createElement('span');
  severity.className = 'severity';
  severity.textContent = SEVERITY_WORDS[finding.severity] + ': ';
  item.append(severity);
  if (withLine && finding.line !== null) item.append('line ' + finding.line + ': ');
  item.append(finding.message);
  return item;
}

function fillFindings(container, findings, withLine) {
  container.replaceChildren(...findings.map((f) => findingElement(f, withLine)));
}

// ---- Rendering ------------------------------------------------------------------------

function keyText(code) {
  const key = state.keys.keys[code];
  return key && key.name ? key.name + ' (' + code + ')' : String(code);
}

function render() {
  const readOnly = state.problem !== 0;
  document.body.classList.toggle('read-only', readOnly);
  const status = $('file-status');
  status.textContent = 'Editing: ' + state.name + (readOnly ? ' (to look at only)' : '');
  status.classList.toggle('unsaved', unsaved());
  $('save').disabled = readOnly || !unsaved();
  $('save').textContent = state.handle ? 'Save' : 'Save (download)';
  $('download').disabled = readOnly;
  $('problem').hidden = !readOnly;
  $('problem').textContent = readOnly ? PROBLEM_WORDS[state.problem] : '';

  const places = placeFindings();
  fillFindings($('general'), places.general, true);
  renderKeys(places.keys);
  renderFavourites(places.favourites);
  const other = $('other');
  other.replaceChildren();
  for (const [line, findings] of [...places.other.entries()].sort((a, b) => a[0] - b[0])) {
    const text = document.createElement('div');
    text.className = 'message';
    const shown = document.createElement('span');
    shown.className = 'line-text';
    shown.textContent = state.report.lines[line - 1] ? state.report.lines[line - 1].text : '';
    text.append('Line ' + line + ': ', shown);
    other.append(text, ...findings.map((f) => findingElement(f, false)));
  }
  $('other-section').hidden = places.other.size === 0;
  $('report').textContent = state.reportText;
  const activate = state.report.buttons[0];
  $('activate-name').textContent = activate.code !== null ? keyText(activate.code) : 'unbound';
}

function renderKeys(findings) {
  const rows = $('keys').tBodies[0].rows;
  const buttons = state.report.buttons;
  state.keys.buttons.forEach((button, slot) => {
    const row = rows[slot];
    const bound = buttons[slot].code;
    const sharing = buttons
      .map((b, other) => (other !== slot && bound !== null && b.code === bound ? b.name : null))
      .filter((name) => name !== null);
    row.classList.toggle('shared', sharing.length > 0);
    row.querySelector('.key').textContent = bound === null ? 'unbound' : keyText(bound);
    const shared = row.querySelector('.shared-with');
    shared.textContent = sharing.length ? 'also the key of ' + sharing.join(', ') : '';
    fillFindings(row.querySelector('.findings'), findings[slot], true);
  });
}

function renderFavourites(findings) {
  const rows = $('favourites').tBodies[0].rows;
  const words = new Array(15).fill(null);
  state.lines.forEach((role) => { for (const f of role.favourites) words[f] = role.word; });
  state.report.favourites.forEach((favourite, index) => {
    const row = rows[index];
    const input = row.querySelector('input');
    if (document.activeElement !== input) input.value = words[index] === null ? '' : words[index];
    const shown = favourite.shown === '' ? '(empty line)' : favourite.shown;
    row.querySelector('.shown').textContent = shown;
    const unvouched = favourite.shown === '-' && words[index];
    row.querySelector('.badge').hidden = !unvouched;
    fillFindings(row.querySelector('.findings'), findings[index], true);
  });
}

// The rows, made once.
function buildRows() {
  const keys = $('keys').tBodies[0];
  state.keys.buttons.forEach((button, slot) => {
    const row = keys.insertRow();
    row.innerHTML =
      '<td class="name"></td><td><div class="words"></div><div class="findings"></div></td>' +
      '<td><div class="key"></div><div class="message shared-with"></div></td>' +
      '<td class="edit"><button type="button" class="press">Press a key</button> ' +
      'or code <input class="code" type="number" min="1" max="254" inputmode="numeric"> ' +
      '<button type="button" class="set">Set</button><div class="message bad"></div></td>';
    row.querySelector('.name').textContent = button.name;
    row.querySelector('.words').textContent = BUTTON_WORDS[button.name] || button.purpose;
    row.querySelector('.press').addEventListener('click', () => startListening(slot));
    const input = row.querySelector('input');
    const set = () => chooseCode(slot, input.value.trim());
    row.querySelector('.set').addEventListener('click', set);
    input.addEventListener('keydown', (e) => { if (e.key === 'Enter') set(); });
  });
  const favourites = $('favourites').tBodies[0];
  for (let index = 0; index < 15; ++index) {
    const row = favourites.insertRow();
    row.innerHTML =
      '<td class="name"></td><td><input class="model" type="text" spellcheck="false" autocomplete="off">' +
      '<span class="badge" hidden>not in the built-in list: the game decides</span>' +
      '<div class="message bad"></div><div class="findings"></div></td><td class="shown"></td>';
    row.querySelector('.name').textContent = String(index + 1);
    const input = row.querySelector('input');
    input.setAttribute('aria-label', 'Favourite ' + (index + 1));
    input.addEventListener('focus', () => showSuggestions(input, index));
    input.addEventListener('input', () => showSuggestions(input, index));
    input.addEventListener('keydown', (e) => {
      if (e.key === 'Enter') { chooseFavourite(index, input.value); input.blur(); }
      if (e.key === 'Escape') { hideSuggestions(); input.blur(); }
    });
    input.addEventListener('change', () => chooseFavourite(index, input.value));
    input.addEventListener('blur', () => setTimeout(hideSuggestions, 150));
  }
}

// ---- Keys -----------------------------------------------------------------------------

function keyMessage(slot, text) {
  $('keys').tBodies[0].rows[slot].querySelector('.message.bad').textContent = text;
}

// Why a code cannot be chosen, or '' when it can.
function whyNotCode(code) {
  const range = 'from 1 to ' + (state.keys.limit - 1);
  if (!Number.isInteger(code)) return 'A key code is a whole number ' + range + '.';
  if (code < 1 || code >= state.keys.limit) return 'The game never sends the code ' + code + ': key codes go ' + range + '.';
  if (state.keys.keys[code].neverDown)
    return 'The code ' + code + ' is a mouse button (' + state.keys.keys[code].name + '): the plug-in only hears keys.';
  return '';
}

function setKey(slot, code) {
  const why = whyNotCode(code);
  keyMessage(slot, why);
  if (why) return false;
  if (state.report.buttons[slot].code !== code || state.report.buttons[slot].line === null)
    edit(() => M._setKey(slot, code));
  return true;
}

function chooseCode(slot, text) {
  setKey(slot, /^\d+$/.test(text) ? Number(text) : NaN);
}

function startListening(slot) {
  stopListening();
  if (state.problem !== 0) return;
  state.listening = slot;
  const button = $('keys').tBodies[0].rows[slot].querySelector('.press');
  button.classList.add('listening');
  button.textContent = 'Press the key now…';
  keyMessage(slot, '');
}

function stopListening() {
  if (state.listening < 0) return;
  const button = $('keys').tBodies[0].rows[state.listening].querySelector('.press');
  button.classList.remove('listening');
  button.textContent = 'Press a key';
  state.listening = -1;
}

// While a button waits for its key, the next key pressed anywhere is its key.
document.addEventListener('keydown', (event) => {
  if (state.listening < 0) return;
  event.preventDefault();
  event.stopPropagation();
  const slot = state.listening;
  stopListening();
  const code = windowsKeyCode(event, state.codeOfName);
  if (code === null) {
    keyMessage(slot, 'This browser does not say which key that is' +
               (event.code ? ' (' + event.code + ')' : '') + ': type its code instead.');
    return;
  }
  setKey(slot, code);
}, true);

// ---- Favourites -----------------------------------------------------------------------

function chooseFavourite(index, text) {
  const name = text.trim();
  const row = $('favourites').tBodies[0].rows[index];
  const message = row.querySelector('.message.bad');
  const bytes = latin1Bytes(name);
  if (/\s/.test(name) || bytes === null) {
    message.textContent = 'A model name is one word of plain letters, digits and _: the game reads only the first word.';
    return;
  }
  message.textContent = '';
  const current = state.lines.reduce((word, role) => (role.favourites.includes(index) ? role.word : word), null);
  if (current === name || (current === null && name === '')) return;
  edit(() => withBuffer(bytes, (at) => M._setFavourite(index, at)));
}

let suggestionFor = null;

function showSuggestions(input, index) {
  if (state.problem !== 0) return;
  const box = $('suggestions');
  const wanted = input.value.trim().toUpperCase();
  box.replaceChildren();
  let count = 0;
  state.catalogue.forEach((page, number) => {
    const names = page.names.filter((n) => n.toUpperCase().includes(wanted));
    if (!names.length) return;
    const heading = document.createElement('div');
    heading.className = 'page';
    heading.textContent = 'Page ' + (number + 1) + ': ' + page.caption;
    box.append(heading);
    for (const name of names) {
      const item = document.createElement('div');
      item.className = 'model';
      item.textContent = name;
      item.addEventListener('mousedown', (e) => {
        e.preventDefault();
        input.value = name;
        chooseFavourite(index, name);
        hideSuggestions();
        input.blur();
      });
      box.append(item);
      ++count;
    }
  });
  if (count === 0) {
    const none = document.createElement('div');
    none.className = 'page';
    none.textContent = 'Not in the built-in list: press Enter to use it anyway';
    box.append(none);
  }
  const where = input.getBoundingClientRect();
  box.style.left = (where.left + window.scrollX) + 'px';
  box.style.top = (where.bottom + window.scrollY + 2) + 'px';
  box.hidden = false;
  suggestionFor = input;
}

function hideSuggestions() {
  $('suggestions').hidden = true;
  suggestionFor = null;
}

// ---- Open and save --------------------------------------------------------------------

async function openFile(file, handle) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  openBytes(bytes, file.name, handle);
}

function openSample() {
  const text = SAMPLE_SETTINGS;
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  openBytes(bytes, 'the sample settings (new Rolvanta.ini)', null);
}

$('open').addEventListener('click', async () => {
  if (window.showOpenFilePicker) {
    try {
      const [handle] = await window.showOpenFilePicker({
        types: [{ description: 'Settings', accept: { 'text/plain': ['.ini'] } }],
      });
      await openFile(await handle.getFile(), handle);
      return;
    } catch (error) {
      if (error && error.name === 'AbortError') return;
    }
  }
  $('file-input').click();
});
$('file-input').addEventListener('change', async (event) => {
  const file = event.target.files[0];
  event.target.value = '';
  if (file) await openFile(file, null);
});
$('sample').addEventListener('click', openSample);

document.addEventListener('dragover', (event) => {
  event.preventDefault();
  document.body.classList.add('dragging');
});
document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
document.addEventListener('drop', async (event) => {
  event.preventDefault();
  document.body.classList.remove('dragging');
  const item = event.dataTransfer.items && event.dataTransfer.items[0];
  let handle = null;
  if (item && item.getAsFileSystemHandle) {
    try { handle = await item.getAsFileSystemHandle(); } catch (error) { handle = null; }
  }
  const file = event.dataTransfer.files[0];
  if (handle && handle.kind === 'file') await openFile(await handle.getFile(), handle);
  else if (file) await openFile(file, null);
});

function download(bytes) {
  const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = 'Rolvanta.ini';
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

async function save() {
  const bytes = currentBytes();
  if (state.handle && state.handle.createWritable) {
    try {
      const writable = await state.handle.createWritable();
      await writable.write(bytes);
      await writable.close();
      state.saved = bytes;
      render();
      return;
    } catch (error) {
      alert('The browser could not write the file in place (' + error.message + '): it downloads it instead.');
    }
  }
  download(bytes);
  state.saved = bytes;
  render();
}
$('save').addEventListener('click', save);
$('download').addEventListener('click', () => {
  const bytes = currentBytes();
  download(bytes);
  state.saved = bytes;
  render();
});

window.addEventListener('beforeunload', (event) => {
  if (!unsaved()) return;
  event.preventDefault();
  event.returnValue = '';
});

// ---- The preview ----------------------------------------------------------------------

const preview = {
  canvas: $('preview'),
  layout: null,
  frameMs: 16,
  clock: 0,           // the page's time of the last frame run
  events: [],         // keys pressed and released, for the frames to come
  paused: false,
  frame: null,
  held: new Set(),
  drawn: 0,
};

function css(colour) {
  return 'rgba(' + colour[0] + ',' + colour[1] + ',' + colour[2] + ',' + colour[3] / 255 + ')';
}

// DejaVu Sans is about 1.164 em from ascent to descent, the height SDL_ttf gives a
// line in rolvanta-sim; the page asks for that font and falls back on sans-serif.
const LINE_PER_EM = 1.164;
const MENU_FONTS = ['"DejaVu Sans", sans-serif', '"DejaVu Sans", sans-serif'];
const MENU_WEIGHTS = ['', 'bold '];
const PANEL_FONT = '"DejaVu Sans Mono", monospace';

function drawText(context, text, weight, family, pixelHeight, colour, x, y) {
  if (!text || pixelHeight <= 0) return;
  context.font = weight + Math.max(1, pixelHeight / LINE_PER_EM) + 'px ' + family;
  context.fillStyle = css(colour);
  context.fillText(text, Math.round(x), Math.round(y));
}

// As rolvanta-sim's renderer draws a frame: the game screen scaled to fit left of the
// panel over the backdrop, every rectangle in order, then every text, then the panel.
function drawPreview() {
  const frame = preview.frame, layout = preview.layout;
  const canvas = preview.canvas, context = canvas.getContext('2d');
  const width = canvas.width, height = canvas.height;
  const [screenWidth, screenHeight] = frame.screen;
  const panelWidth = Math.min(layout.panelWidth, Math.floor(width / 2));
  const panelScale = Math.min(1, Math.max(0.55, Math.min(height / layout.panelHeight, panelWidth / layout.panelWidth)));
  const areaWidth = Math.max(1, width - panelWidth);
  const scale = Math.min(areaWidth / screenWidth, height / screenHeight);
  const across = screenWidth * scale, down = screenHeight * scale;
  context.textBaseline = 'top';
  context.fillStyle = css(layout.letterbox);
  context.fillRect(0, 0, areaWidth, height);
  context.save();
  context.beginPath();
  context.rect(0, 0, Math.round(across), Math.round(down));
  context.clip();
  context.fillStyle = css(layout.backdrop);
  context.fillRect(0, 0, Math.round(across), Math.round(down));
  for (const item of frame.items) {
    if ('text' in item) continue;
    const left = Math.round((item.centreX - item.width * 0.5) * across);
    const top = Math.round((item.centreY - item.height * 0.5) * down);
    const right = Math.round((item.centreX + item.width * 0.5) * across);
    const bottom = Math.round((item.centreY + item.height * 0.5) * down);
    context.fillStyle = css(item.colour);
    context.fillRect(left, top, right - left, bottom - top);
  }
  for (const item of frame.items) {
    if (!('text' in item)) continue;
    const font = item.font === 1 ? 1 : 0;
    drawText(context, item.text, MENU_WEIGHTS[font], MENU_FONTS[font], Math.round(item.height * down),
             item.colour, item.x * across, item.y * down);
  }
  context.restore();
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
  for (const text of frame.panel) {
    drawText(context, text.text, text.bold ? 'bold ' : '', PANEL_FONT, textHeight, text.colour,
             x + text.indent * panelScale, (layout.panelMargin + text.row * layout.panelLineHeight) * panelScale);
  }
  context.restore();
  ++preview.drawn;
}

function previewFrame() {
  M._previewFrame();
  preview.frame = resultJson();
  drawPreview();
}

function startPreview() {
  preview.held.clear();
  preview.events = [];
  M._previewStart(PAGE_WIDTH_SCREEN, PAGE_HEIGHT_SCREEN);
  M._previewUseFile();
  M._previewStep(1);
  preview.clock = performance.now();
  previewFrame();
}

// The simulated host runs its frames in step with the page's clock, one frame each
// frameMs, and the keys pressed reach its keyboard handler between the frames they fell
// between, as the game's messages do: a short tap is never lost, however seldom the
// browser draws.
function previewTick(now) {
  let ran = 0;
  if (preview.paused) preview.clock = now;
  while (preview.clock + preview.frameMs <= now && ran < MOST_FRAMES_A_TICK) {
    preview.clock += preview.frameMs;
    while (preview.events.length && preview.events[0].time <= preview.clock) {
      const event = preview.events.shift();
      M._previewKey(event.code, event.down ? 1 : 0);
    }
    M._previewStep(1);
    ++ran;
  }
  // Behind by more than that (a hidden tab, a pause): the preview's clock skips ahead.
  if (now - preview.clock > MOST_FRAMES_A_TICK * preview.frameMs) preview.clock = now;
  if (ran > 0) previewFrame();
  requestAnimationFrame(previewTick);
}
const MOST_FRAMES_A_TICK = 30;

// For the tests: the preview's clock stopped, and `frames` frames run at once, the keys
// pressed meanwhile delivered before the first, as rolvanta-sim replay runs a script.
function runPreviewFrames(frames) {
  for (const event of preview.events.splice(0)) M._previewKey(event.code, event.down ? 1 : 0);
  for (let i = 0; i < frames; ++i) M._previewStep(1);
  previewFrame();
}

function queueKey(code, down, time) {
  if (down) preview.held.add(code); else preview.held.delete(code);
  preview.events.push({ code, down, time });
}

function previewKey(event, down) {
  if (state.listening >= 0) return;
  const code = windowsKeyCode(event, state.codeOfName);
  if (code === null) return;
  event.preventDefault();
  if (down && event.repeat) return;  // the simulated host repeats a held key itself
  if (down === preview.held.has(code)) return;
  queueKey(code, down, performance.now());
}
preview.canvas.addEventListener('keydown', (e) => previewKey(e, true));
preview.canvas.addEventListener('keyup', (e) => previewKey(e, false));
preview.canvas.addEventListener('blur', () => {
  for (const code of [...preview.held]) queueKey(code, false, performance.now());
});
preview.canvas.addEventListener('mousedown', () => preview.canvas.focus());
$('restart').addEventListener('click', () => { startPreview(); preview.canvas.focus(); });

// ---- Start ----------------------------------------------------------------------------

// For the page's tests and benchmark: the state, read-only.
window.rolvanta = {
  ready: null,
  readyMs: null,
  reportText: () => state.reportText,
  reportJson: () => state.report,
  fileBytes: () => Array.from(currentBytes()),
  fileProblem: () => state.problem,
  previewCalls: () => preview.frame.calls.slice(),
  framesDrawn: () => preview.drawn,
  previewFrame: () => preview.frame.frame,
  pausePreview: () => { preview.paused = true; },
  runPreviewFrames,
  keys: () => state.report.buttons.map((b) => b.code),
};

window.rolvanta.ready = (async () => {
  const wasm = atob(WASM_BASE64);
  const wasmBinary = new Uint8Array(wasm.length);
  for (let i = 0; i < wasm.length; ++i) wasmBinary[i] = wasm.charCodeAt(i);
  M = await createRolvantaModule({ wasmBinary });
  M._describeKeys();
  state.keys = resultJson();
  state.codeOfName = Object.fromEntries(state.keys.keys.filter((k) => k.name).map((k) => [k.name, k.code]));
  M._describeCatalogue();
  state.catalogue = resultJson();
  preview.layout = (M._previewLayout(), resultJson());
  preview.frameMs = M._previewFrameMs();
  buildRows();
  openSample();
  startPreview();
  window.rolvanta.readyMs = performance.now();
  requestAnimationFrame(previewTick);
})();
