'use strict';
// The settings page: the file being edited lives in the WebAssembly module (page_api.cpp),
// which edits it, checks it with the checker of rolvanta-check and runs the plug-in on
// the simulated host for the preview. This script shows all that and carries the
// player's choices to it; it reads settings only through the module.

const SEVERITY_WORDS = { error: 'does not work', warning: 'check this', note: 'note' };

const $ = (id) => document.getElementById(id);

// ---- The module -----------------------------------------------------------------------

let M = null; // the WebAssembly module

function resultBytes() {
  const at = M._resultData(),
    size = M._resultSize();
  return M.HEAPU8.slice(at, at + size);
}
function resultText() {
  return new TextDecoder('utf-8').decode(resultBytes());
}
function resultJson() {
  return JSON.parse(resultText());
}

function withBuffer(bytes, use) {
  const at = M._allocate(bytes.length + 1);
  M.HEAPU8.set(bytes, at);
  M.HEAPU8[at + bytes.length] = 0;
  try {
    return use(at, bytes.length);
  } finally {
    M._release(at);
  }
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
  name: null, // what the page says it is editing
  handle: null, // a FileSystemFileHandle to save in place, when the browser gave one
  saved: null, // the bytes as last opened or saved
  problem: 0, // why the page opens it to look at only, or 0
  report: null, // the checker's report, as JSON
  reportText: '',
  lines: [], // what each line is read for
  facts: null, // the module's facts: buttons, key names and codes, limits, words
  codeOfName: {}, // a key's code by its name in keys
  catalogue: [],
  listening: -1, // the button whose key is being pressed, or -1
  revision: 0, // raised by every open, edit and save, for the tests to wait on
};

function currentBytes() {
  M._getFile();
  return resultBytes();
}

function sameBytes(a, b) {
  if (!a || !b || a.length !== b.length) return false;
  for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
  return true;
}

function unsaved() {
  return state.saved !== null && !sameBytes(currentBytes(), state.saved);
}

// Opens `bytes` as the file being edited; `name` says what it is.
function openBytes(bytes, name, handle) {
  const question =
    'Your changes to ' + state.name + ' are not saved. Open another file and lose them?';
  if (unsaved() && !confirm(question)) return false;
  withBuffer(bytes, (at, size) => M._setFile(at, size));
  state.name = name;
  state.handle = handle || null;
  state.saved = bytes.slice();
  state.problem = M._fileProblem();
  stopListening();
  clearMessages();
  refresh();
  return true;
}

// After every change: check the file, show it, and give it to the preview.
function refresh() {
  M._check(1);
  state.report = resultJson();
  M._check(0);
  state.reportText = resultText();
  M._describeLines();
  state.lines = resultJson().lines;
  M._previewUseFile();
  ++state.revision;
  render();
}

function edit(change) {
  if (state.problem !== 0) return;
  change();
  refresh();
}

// ---- Messages -------------------------------------------------------------------------

// A message about the page or the file as a whole: what went wrong and what to do.
function showNotice(text) {
  $('notice').textContent = text;
  $('notice').hidden = text === '';
}

function clearMessages() {
  showNotice('');
  for (const message of document.querySelectorAll('.message.bad')) message.textContent = '';
}

// Runs an action started by the player; a failure becomes a notice instead of being lost.
async function noticeOnFailure(action, what) {
  try {
    await action();
  } catch (error) {
    showNotice(what + ' (' + describeError(error) + ').');
  }
}

function describeError(error) {
  if (!error) return 'no reason given';
  return (error.name && error.name !== 'Error' ? error.name + ': ' : '') + (error.message || error);
}

// ---- Findings beside their rows -------------------------------------------------------

// Each finding goes beside the buttons and favourites it is about, as the checker names
// them; one about a line and neither under "Other lines"; the rest at the top.
function placeFindings() {
  const places = {
    keys: state.facts.buttons.map(() => []),
    favourites: state.facts.favouriteKeys.map(() => []),
    general: [],
    other: new Map(),
  };
  const slotOf = Object.fromEntries(state.facts.buttons.map((b, slot) => [b.name, slot]));
  for (const finding of state.report.findings) {
    for (const name of finding.buttons) places.keys[slotOf[name]].push(finding);
    for (const number of finding.favourites) places.favourites[number - 1].push(finding);
    if (finding.buttons.length + finding.favourites.length > 0) continue;
    if (finding.line === null) places.general.push(finding);
    else places.other.set(finding.line, (places.other.get(finding.line) || []).concat(finding));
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
  const key = state.facts.keys[code];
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
  $('problem').textContent = state.facts.problems[state.problem];

  const places = placeFindings();
  fillFindings($('general'), places.general, true);
  renderKeys(places.keys);
  renderFavourites(places.favourites, readOnly);
  renderOtherLines(places.other);
  $('report').textContent = state.reportText;
  const activate = state.report.buttons[0];
  $('activate-name').textContent = activate.code !== null ? keyText(activate.code) : 'unbound';
  $('tab-bound').hidden = !state.report.buttons.some((b) => b.code === state.codeOfName.Tab);
  if (preview.frame) drawPreview();
}

function renderOtherLines(lines) {
  const other = $('other');
  other.replaceChildren();
  for (const [line, findings] of [...lines.entries()].sort((a, b) => a[0] - b[0])) {
    const text = document.createElement('div');
    text.className = 'message';
    const shown = document.createElement('span');
    shown.className = 'line-text';
    shown.textContent = state.report.lines[line - 1] ? state.report.lines[line - 1].text : '';
    text.append('Line ' + line + ': ', shown);
    other.append(text, ...findings.map((f) => findingElement(f, false)));
  }
  $('other-section').hidden = lines.size === 0;
}

function renderKeys(findings) {
  const rows = $('keys').tBodies[0].rows;
  const buttons = state.report.buttons;
  state.facts.buttons.forEach((button, slot) => {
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

function renderFavourites(findings, readOnly) {
  const rows = $('favourites').tBodies[0].rows;
  state.report.favourites.forEach((favourite, index) => {
    const row = rows[index];
    const input = row.querySelector('input');
    input.readOnly = readOnly;
    if (document.activeElement !== input) input.value = favouriteWord(index) ?? '';
    const shown = favourite.shown === '' ? '(empty line)' : favourite.shown;
    row.querySelector('.shown').textContent = shown;
    const unvouched = favourite.shown === '-' && favouriteWord(index);
    row.querySelector('.badge').hidden = !unvouched;
    fillFindings(row.querySelector('.findings'), findings[index], true);
  });
}

// The name the file gives favourite `index`, as written, or null when no line does.
function favouriteWord(index) {
  return state.lines.reduce(
    (word, role) => (role.favourites.includes(index) ? role.word : word),
    null,
  );
}

// The rows, made once.
function buildRows() {
  const keys = $('keys').tBodies[0];
  state.facts.buttons.forEach((button, slot) => {
    const row = keys.insertRow();
    row.innerHTML =
      '<th scope="row" class="name"></th><td><div class="words"></div><div class="findings"></div></td>' +
      '<td><div class="key"></div><div class="message shared-with"></div></td>' +
      '<td class="edit"><button type="button" class="press">Press a key</button> ' +
      'or code <input class="code" type="number" inputmode="numeric"> ' +
      '<button type="button" class="set">Set</button>' +
      '<div class="message bad" role="status"></div></td>';
    row.querySelector('.name').textContent = button.name;
    row.querySelector('.words').textContent = button.sentence;
    const press = row.querySelector('.press');
    press.addEventListener('click', () =>
      state.listening === slot ? cancelListening() : startListening(slot),
    );
    const input = row.querySelector('input');
    input.min = state.facts.firstKeyCode;
    input.max = state.facts.limit - 1;
    input.setAttribute('aria-label', 'Key code for ' + button.name);
    const set = row.querySelector('.set');
    set.setAttribute('aria-label', 'Set the code for ' + button.name);
    const chosen = () => chooseCode(slot, input.value.trim());
    set.addEventListener('click', chosen);
    input.addEventListener('keydown', (e) => {
      if (e.key === 'Enter') chosen();
    });
  });
  state.facts.buttons.forEach((button, slot) => labelPress(slot, false));
  const favourites = $('favourites').tBodies[0];
  for (let index = 0; index < state.facts.favouriteKeys.length; ++index) {
    const row = favourites.insertRow();
    row.innerHTML =
      '<th scope="row" class="name"></th><td><input class="model" type="text" spellcheck="false" ' +
      'autocomplete="off" role="combobox" aria-autocomplete="list" aria-expanded="false" ' +
      'aria-controls="suggestions">' +
      '<span class="badge" hidden>not in the built-in list: the game decides</span>' +
      '<div class="message bad" role="status"></div><div class="findings"></div></td><td class="shown"></td>';
    row.querySelector('.name').textContent = String(index + 1);
    const input = row.querySelector('input');
    input.setAttribute('aria-label', 'Favourite ' + (index + 1));
    suggestionsFor(input, index);
  }
}

// ---- Keys -----------------------------------------------------------------------------

function keyMessage(slot, text) {
  $('keys').tBodies[0].rows[slot].querySelector('.message.bad').textContent = text;
}

// Why a code cannot be chosen, or '' when it can.
function whyNotCode(code) {
  const range = 'from ' + keyCodeRange();
  if (!Number.isInteger(code)) return 'A key code is a whole number ' + range + '.';
  if (code < state.facts.firstKeyCode || code >= state.facts.limit)
    return 'The game never sends the code ' + code + ': key codes go ' + range + '.';
  if (state.facts.keys[code].neverDown) {
    const name = state.facts.keys[code].name;
    return 'The code ' + code + ' is a mouse button (' + name + '): the plug-in only hears keys.';
  }
  return '';
}

function keyCodeRange() {
  return state.facts.firstKeyCode + ' to ' + (state.facts.limit - 1);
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

function pressButton(slot) {
  return $('keys').tBodies[0].rows[slot].querySelector('.press');
}

function startListening(slot) {
  stopListening();
  if (state.problem !== 0) return;
  state.listening = slot;
  labelPress(slot, true);
  keyMessage(slot, '');
}

function stopListening() {
  if (state.listening < 0) return;
  labelPress(state.listening, false);
  state.listening = -1;
}

// The press button's words: what to do now, and for a screen reader which button it is.
function labelPress(slot, listening) {
  const button = pressButton(slot);
  const name = state.facts.buttons[slot].name;
  button.classList.toggle('listening', listening);
  button.setAttribute('aria-pressed', String(listening));
  button.textContent = listening ? 'Press the key now (Esc cancels)' : 'Press a key';
  const label = listening ? name + ': press the key now (Esc cancels)' : 'Press a key for ' + name;
  button.setAttribute('aria-label', label);
}

function cancelListening() {
  const slot = state.listening;
  stopListening();
  const esc = state.codeOfName.Esc;
  keyMessage(slot, 'Not changed. To use Esc itself, type its code, ' + esc + ', and choose Set.');
}

// While a button waits for its key, the next key pressed anywhere is its key; Esc
// cancels.
document.addEventListener(
  'keydown',
  (event) => {
    if (state.listening < 0) return;
    event.preventDefault();
    event.stopPropagation();
    if (event.key === 'Escape') return cancelListening();
    const slot = state.listening;
    stopListening();
    const code = windowsKeyCode(event, state.codeOfName);
    if (code === null) {
      const which = event.code ? ' (' + event.code + ')' : '';
      keyMessage(
        slot,
        'The page cannot tell which code your keyboard gives this key' +
          which +
          ': type its code instead.',
      );
      return;
    }
    setKey(slot, code);
  },
  true,
);

// ---- Favourites -----------------------------------------------------------------------

function chooseFavourite(index, text) {
  const name = text.trim();
  const row = $('favourites').tBodies[0].rows[index];
  const message = row.querySelector('.message.bad');
  const bytes = latin1Bytes(name);
  if (/\s/.test(name) || bytes === null) {
    message.textContent =
      'A model name is one word of plain letters, digits and _: the game reads only the first word.';
    return;
  }
  message.textContent = '';
  const current = favouriteWord(index);
  if (current === name || (current === null && name === '')) return;
  edit(() => withBuffer(bytes, (at) => M._setFavourite(index, at)));
}

// The suggestions: one list box under the favourite being typed in, with the catalogue's
// names that hold what is typed, by page. Arrow keys move through it, Enter takes the
// name highlighted (or what is typed), Escape closes it.
const suggestions = { input: null, index: -1, options: [], active: -1 };

function suggestionsFor(input, index) {
  input.addEventListener('input', () => showSuggestions(input, index));
  input.addEventListener('keydown', (event) => suggestionKey(event, input, index));
  input.addEventListener('change', () => chooseFavourite(index, input.value));
  input.addEventListener('blur', () => hideSuggestions());
}

function suggestionKey(event, input, index) {
  if (input.readOnly) return;
  const open = suggestions.input === input;
  if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
    event.preventDefault();
    if (!open) return showSuggestions(input, index);
    const step = event.key === 'ArrowDown' ? 1 : -1;
    const count = suggestions.options.length;
    if (count > 0) highlight((suggestions.active + step + count) % count);
  } else if (event.key === 'Enter') {
    event.preventDefault();
    const option = open ? suggestions.options[suggestions.active] : null;
    if (option) input.value = option.textContent;
    hideSuggestions();
    chooseFavourite(index, input.value);
  } else if (event.key === 'Escape' && open) {
    event.preventDefault();
    hideSuggestions();
  }
}

function showSuggestions(input, index) {
  if (input.readOnly) return;
  const box = $('suggestions');
  const wanted = input.value.trim().toUpperCase();
  box.replaceChildren();
  suggestions.options = [];
  state.catalogue.forEach((page, number) => {
    const names = page.names.filter((n) => n.toUpperCase().includes(wanted));
    if (!names.length) return;
    const group = document.createElement('div');
    group.setAttribute('role', 'group');
    const heading = document.createElement('div');
    heading.className = 'page';
    heading.setAttribute('aria-hidden', 'true');
    heading.textContent = 'Page ' + (number + 1) + ': ' + page.caption;
    group.setAttribute('aria-label', heading.textContent);
    group.append(heading);
    for (const name of names) group.append(suggestionOption(name, input, index));
    box.append(group);
  });
  if (suggestions.options.length === 0) {
    const none = document.createElement('div');
    none.className = 'page';
    none.setAttribute('role', 'option');
    none.setAttribute('aria-disabled', 'true');
    none.textContent = 'Not in the built-in list: press Enter to use it anyway';
    box.append(none);
  }
  const where = input.getBoundingClientRect();
  box.style.left = where.left + window.scrollX + 'px';
  box.style.top = where.bottom + window.scrollY + 2 + 'px';
  box.hidden = false;
  if (suggestions.input && suggestions.input !== input) closeCombobox(suggestions.input);
  suggestions.input = input;
  suggestions.index = index;
  suggestions.active = -1;
  input.setAttribute('aria-expanded', 'true');
  input.removeAttribute('aria-activedescendant');
}

function suggestionOption(name, input, index) {
  const option = document.createElement('div');
  option.className = 'model';
  option.id = 'suggestion-' + suggestions.options.length;
  option.setAttribute('role', 'option');
  option.setAttribute('aria-selected', 'false');
  option.textContent = name;
  option.addEventListener('mousedown', (e) => {
    e.preventDefault();
    input.value = name;
    hideSuggestions();
    chooseFavourite(index, name);
  });
  suggestions.options.push(option);
  return option;
}

function highlight(at) {
  const before = suggestions.options[suggestions.active];
  if (before) {
    before.classList.remove('chosen');
    before.setAttribute('aria-selected', 'false');
  }
  suggestions.active = at;
  const option = suggestions.options[at];
  option.classList.add('chosen');
  option.setAttribute('aria-selected', 'true');
  option.scrollIntoView({ block: 'nearest' });
  suggestions.input.setAttribute('aria-activedescendant', option.id);
}

function closeCombobox(input) {
  input.setAttribute('aria-expanded', 'false');
  input.removeAttribute('aria-activedescendant');
}

function hideSuggestions() {
  $('suggestions').hidden = true;
  if (suggestions.input) closeCombobox(suggestions.input);
  suggestions.input = null;
  suggestions.options = [];
  suggestions.active = -1;
}

// ---- Open and save --------------------------------------------------------------------

async function openFile(file, handle) {
  let bytes;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (error) {
    showNotice(
      'The browser could not read ' +
        file.name +
        ' (' +
        describeError(error) +
        '). ' +
        'Check that the file is still there and that no other program holds it, then open it again.',
    );
    return;
  }
  openBytes(bytes, file.name, handle);
}

function openSample() {
  const text = SAMPLE_SETTINGS;
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  openBytes(bytes, 'the sample settings (new Rolvanta.ini)', null);
}

async function chooseAndOpen() {
  if (window.showOpenFilePicker) {
    let handle;
    try {
      [handle] = await window.showOpenFilePicker({
        types: [{ description: 'Settings', accept: { 'text/plain': ['.ini'] } }],
      });
    } catch (error) {
      if (error && error.name === 'AbortError') return;
      handle = null;
    }
    if (handle) return openFile(await handle.getFile(), handle);
  }
  $('file-input').click();
}

$('open').addEventListener('click', () =>
  noticeOnFailure(chooseAndOpen, 'The file could not be opened'),
);
$('file-input').addEventListener('change', (event) => {
  const file = event.target.files[0];
  event.target.value = '';
  if (file) noticeOnFailure(() => openFile(file, null), 'The file could not be opened');
});
$('sample').addEventListener('click', openSample);

document.addEventListener('dragover', (event) => {
  event.preventDefault();
  document.body.classList.add('dragging');
});
document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
document.addEventListener('drop', (event) => {
  event.preventDefault();
  document.body.classList.remove('dragging');
  noticeOnFailure(() => openDropped(event.dataTransfer), 'The dropped file could not be opened');
});

// What was dropped: one file, opened; a folder or several files, a notice of what to drop.
async function openDropped(transfer) {
  const items = [...(transfer.items || [])].filter((item) => item.kind === 'file');
  const files = transfer.files;
  if (items.length > 1 || files.length > 1) {
    showNotice(
      'Drop one file, Rolvanta.ini, not ' + Math.max(items.length, files.length) + ' at once.',
    );
    return;
  }
  const entry = items[0] && items[0].webkitGetAsEntry ? items[0].webkitGetAsEntry() : null;
  if (entry && entry.isDirectory) {
    showNotice('That is a folder (' + entry.name + '): open it and drop the Rolvanta.ini inside.');
    return;
  }
  if (files.length === 0) {
    showNotice('Nothing to open was dropped: drop the file Rolvanta.ini from the game folder.');
    return;
  }
  let handle = null;
  if (items[0] && items[0].getAsFileSystemHandle) {
    handle = await items[0].getAsFileSystemHandle().catch(() => null);
  }
  if (handle && handle.kind === 'file') await openFile(await handle.getFile(), handle);
  else await openFile(files[0], null);
}

function download(bytes) {
  const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = 'Rolvanta.ini';
  document.body.append(link);
  link.click();
  link.remove();
  // The download has its own hold on the bytes by the time the click returns.
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

function markSaved(bytes) {
  state.saved = bytes;
  ++state.revision;
  render();
}

async function save() {
  const bytes = currentBytes();
  if (state.handle && state.handle.createWritable) {
    try {
      const writable = await state.handle.createWritable();
      await writable.write(bytes);
      await writable.close();
      return markSaved(bytes);
    } catch (error) {
      showNotice(
        'The browser could not write the file in place (' +
          describeError(error) +
          '): it was downloaded instead. Put it in the game folder in place of the old one.',
      );
    }
  }
  download(bytes);
  markSaved(bytes);
}
$('save').addEventListener('click', () => noticeOnFailure(save, 'The file could not be saved'));
$('download').addEventListener('click', () => {
  const bytes = currentBytes();
  download(bytes);
  markSaved(bytes);
});

window.addEventListener('beforeunload', (event) => {
  if (!M || !unsaved()) return;
  event.preventDefault();
  event.returnValue = '';
});

// ---- The preview ----------------------------------------------------------------------

// The preview's time: the browser's clock and its frames, or for the tests a clock they
// move themselves (window.rolvanta.stopClock).
const clock = { manual: false, time: 0 };
const now = () => (clock.manual ? clock.time : performance.now());

const preview = {
  canvas: $('preview'),
  layout: null,
  frameMs: 16,
  clock: 0, // the time of the last frame run
  events: [], // keys pressed and released, for the frames to come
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
const HINT_COLOUR = [235, 235, 235, 255];

function drawText(context, text, weight, family, pixelHeight, colour, x, y) {
  if (!text || pixelHeight <= 0) return;
  context.font = weight + Math.max(1, pixelHeight / LINE_PER_EM) + 'px ' + family;
  context.fillStyle = css(colour);
  context.fillText(text, Math.round(x), Math.round(y));
}

// As rolvanta-sim's renderer draws a frame: the game screen scaled to fit left of the
// panel over the backdrop, every rectangle in order, then every text, then the panel.
function drawPreview() {
  const frame = preview.frame,
    layout = preview.layout;
  const canvas = preview.canvas,
    context = canvas.getContext('2d');
  const width = canvas.width,
    height = canvas.height;
  const [screenWidth, screenHeight] = frame.screen;
  const panelWidth = Math.min(layout.panelWidth, Math.floor(width / 2));
  const panelScale = Math.min(
    1,
    Math.max(0.55, Math.min(height / layout.panelHeight, panelWidth / layout.panelWidth)),
  );
  const areaWidth = Math.max(1, width - panelWidth);
  const scale = Math.min(areaWidth / screenWidth, height / screenHeight);
  const across = screenWidth * scale,
    down = screenHeight * scale;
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
    const pixels = Math.round(item.height * down);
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
  if (frame.items.length === 0) drawHint(context, across, down);
  context.restore();
  drawPanel(context, areaWidth, panelWidth, panelScale, height);
  ++preview.drawn;
}

// Before the menu is open: which key opens it, and that the picture takes the keys.
function drawHint(context, across, down) {
  const activate = state.report && state.report.buttons[0].code;
  const lines = [
    activate === null || activate === undefined
      ? 'No key opens the menu: set one for bActivate'
      : 'Press ' + keyText(activate) + ' to open the menu',
    document.activeElement === preview.canvas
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
  const layout = preview.layout;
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
  for (const text of preview.frame.panel) {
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

function previewFrame() {
  M._previewFrame();
  preview.frame = resultJson();
  drawPreview();
}

function startPreview() {
  preview.held.clear();
  preview.events = [];
  M._previewStart();
  M._previewUseFile();
  M._previewStep(1);
  preview.clock = now();
  previewFrame();
}

// The simulated host runs its frames in step with the page's clock, one frame each
// frameMs, and the keys pressed reach its keyboard handler between the frames they fell
// between, as the game's messages do: a short tap is never lost, however seldom the
// browser draws.
function previewTick() {
  const time = now();
  let ran = 0;
  while (preview.clock + preview.frameMs <= time && ran < MOST_FRAMES_A_TICK) {
    preview.clock += preview.frameMs;
    while (preview.events.length && preview.events[0].time <= preview.clock) {
      const event = preview.events.shift();
      M._previewKey(event.code, event.down ? 1 : 0);
    }
    M._previewStep(1);
    ++ran;
  }
  // Behind by more than that (a hidden tab, a pause): the preview's clock skips ahead.
  if (time - preview.clock > MOST_FRAMES_A_TICK * preview.frameMs) preview.clock = time;
  if (ran > 0) previewFrame();
  if (!clock.manual) requestAnimationFrame(previewTick);
}
const MOST_FRAMES_A_TICK = 30;

function queueKey(code, down) {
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
  if (down === preview.held.has(code)) return;
  queueKey(code, down);
}
preview.canvas.addEventListener('keydown', (e) => previewKey(e, true));
preview.canvas.addEventListener('keyup', (e) => previewKey(e, false));
preview.canvas.addEventListener('blur', () => {
  for (const code of [...preview.held]) queueKey(code, false);
  drawPreview();
});
preview.canvas.addEventListener('focus', () => drawPreview());
preview.canvas.addEventListener('mousedown', () => preview.canvas.focus());
$('restart').addEventListener('click', () => {
  startPreview();
  preview.canvas.focus();
});

// ---- Start ----------------------------------------------------------------------------

// For the page's tests and benchmark: the state, read-only, and the preview's clock.
window.rolvanta = {
  ready: null, // true once the page works, false when it could not start
  readyMs: null,
  revision: () => state.revision,
  reportText: () => state.reportText,
  reportJson: () => state.report,
  fileBytes: () => Array.from(currentBytes()),
  fileProblem: () => state.problem,
  previewCalls: () => preview.frame.calls.slice(),
  framesDrawn: () => preview.drawn,
  previewFrame: () => preview.frame.frame,
  frameMs: () => preview.frameMs,
  keys: () => state.report.buttons.map((b) => b.code),
  // The preview's clock stopped where its last frame ran; advance(ms) moves it on as a
  // browser drawing a frame each frameMs would.
  stopClock: () => {
    clock.manual = true;
    clock.time = preview.clock;
  },
  advance: (ms) => {
    for (let left = ms; left > 0; left -= preview.frameMs) {
      clock.time += Math.min(left, preview.frameMs);
      previewTick();
    }
  },
};

// The facts the page's own text states, from the module.
function showFacts() {
  const facts = {
    keyCodeRange: keyCodeRange(),
    modelCount: state.facts.modelCount,
    favouriteCount: state.facts.favouriteKeys.length,
    favouritesTitle: state.facts.favouritesTitle,
    hostLibrary: state.facts.hostLibrary,
  };
  for (const element of document.querySelectorAll('[data-fact]'))
    element.textContent = facts[element.dataset.fact];
}

async function start() {
  const wasm = atob(WASM_BASE64);
  const wasmBinary = new Uint8Array(wasm.length);
  for (let i = 0; i < wasm.length; ++i) wasmBinary[i] = wasm.charCodeAt(i);
  M = await createRolvantaModule({ wasmBinary });
  M._describeFacts();
  state.facts = resultJson();
  showFacts();
  state.codeOfName = Object.fromEntries(
    state.facts.keys.filter((k) => k.name).map((k) => [k.name, k.code]),
  );
  M._describeCatalogue();
  state.catalogue = resultJson();
  M._previewLayout();
  preview.layout = resultJson();
  preview.frameMs = M._previewFrameMs();
  buildRows();
  openSample();
  startPreview();
  for (const control of document.querySelectorAll('button[data-needs-module]'))
    control.disabled = false;
  window.rolvanta.readyMs = performance.now();
  requestAnimationFrame(previewTick);
  return true;
}

window.rolvanta.ready = start().catch((error) => {
  $('file-status').textContent = 'The page could not start.';
  showNotice(
    'The page could not start its settings engine (' +
      describeError(error) +
      '). ' +
      'Reload the page. If that does not help, this file may be damaged: take ' +
      'Rolvanta-settings.html from the zip again, or use rolvanta-check.exe from the zip to check ' +
      'Rolvanta.ini.',
  );
  return false;
});
