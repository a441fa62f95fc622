// The buttons' keys: pressed while the page listens, or typed as a code.
import * as bridge from './bridge.js';
import { $, fromTemplate, setText } from './dom.js';
import { windowsKeyCode } from './keymap.js';
import { announce, fillFindings } from './report.js';
import { edit } from './settings.js';
import { state } from './state.js';

export function keyText(code) {
  const key = state.facts.keys[code];
  return key && key.name ? key.name + ' (' + code + ')' : String(code);
}

const keyRow = (slot) => $('keys').tBodies[0].rows[slot];

function keyMessage(slot, text) {
  setText(keyRow(slot).querySelector('.message.bad'), text);
}

export function keyCodeRange() {
  return state.facts.firstKeyCode + ' to ' + (state.facts.limit - 1);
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

// The message beside the row, also said to a screen reader.
function tellKey(slot, text) {
  keyMessage(slot, text);
  announce(text);
}

// The code box shows the file's code again.
const putBack = (slot) =>
  (keyRow(slot).querySelector('input').value = state.report.buttons[slot].code ?? '');

function setKey(slot, code) {
  const why = whyNotCode(code);
  if (why) {
    putBack(slot);
    return tellKey(slot, why);
  }
  const name = state.facts.buttons[slot].name;
  const button = state.report.buttons[slot];
  if (button.code === code && button.line !== null) {
    keyMessage(slot, '');
    return announce(name + ' stays ' + keyText(code) + '.');
  }
  const outcome = edit(() => bridge.setKey(slot, code), { kind: 'key', at: slot, value: code });
  if (!outcome.made) {
    putBack(slot);
    return tellKey(slot, outcome.words);
  }
  keyMessage(slot, '');
  announce((name + ' is now ' + keyText(code) + '. ' + outcome.findings).trim());
}

function chooseCode(slot, text) {
  setKey(slot, /^\d+$/.test(text) ? Number(text) : NaN);
}

function startListening(slot) {
  stopListening();
  if (state.problem !== 0) return;
  state.listening = slot;
  labelPress(slot, true);
  keyMessage(slot, '');
  announce('Press the key for ' + state.facts.buttons[slot].name + ' now; Esc cancels.');
}

export function stopListening() {
  state.modifierDown = null;
  if (state.listening < 0) return;
  labelPress(state.listening, false);
  state.listening = -1;
}

// The press button's words: what to do now, and for a screen reader which button it is.
// The words it has while listening are also its data-listening, which page.css keeps room
// for, so that listening never makes the button taller.
const LISTENING_WORDS = 'Press the key now (Esc cancels)';
function labelPress(slot, listening) {
  const button = keyRow(slot).querySelector('.press');
  const name = state.facts.buttons[slot].name;
  button.classList.toggle('listening', listening);
  button.setAttribute('aria-pressed', String(listening));
  button.textContent = listening ? LISTENING_WORDS : 'Press a key';
  if (listening) button.setAttribute('aria-label', name + ': press the key now (Esc cancels)');
  else namePress(slot);
}

// Ends listening with nothing bound, and says so with `why`.
function cancelListening(why = '') {
  const slot = state.listening;
  if (slot < 0) return;
  stopListening();
  tellKey(slot, 'Not changed.' + why);
}

// Listening ends when the player moves on: focus leaving the button, a click elsewhere,
// the window losing focus.
function movedOn(event) {
  const listening = state.listening;
  if (listening < 0 || event.target === keyRow(listening).querySelector('.press')) return;
  cancelListening();
}

// A modifier pressed while listening is its key only once released alone: Shift may be the
// start of Shift+Tab, which moves on.
const MODIFIERS = ['Shift', 'Control', 'Alt', 'AltGraph', 'Meta'];

// While a button waits for its key, the next key pressed anywhere is its key; Esc
// cancels, and Tab or Shift+Tab moves on (to bind Tab, type its code). A key's repeat is
// the key still held, not a press: the Enter that started listening binds nothing.
function listenedKey(event) {
  if (state.listening < 0) return;
  if (event.key === 'Tab') return cancelListening();
  event.preventDefault();
  event.stopPropagation();
  if (event.repeat) return;
  if (event.key === 'Escape') {
    const esc = state.codeOfName.Esc;
    return cancelListening(' To use Esc itself, type its code, ' + esc + ', and choose Set.');
  }
  if (MODIFIERS.includes(event.key)) state.modifierDown = event.code;
  else bindPressed(event);
}

function listenedKeyUp(event) {
  if (state.listening < 0 || state.modifierDown !== event.code) return;
  event.preventDefault();
  bindPressed(event);
}

function bindPressed(event) {
  state.modifierDown = null;
  const slot = state.listening;
  stopListening();
  const code = windowsKeyCode(event, state.codeOfName);
  if (code === null) {
    const which = event.code ? ' (' + event.code + ')' : '';
    tellKey(
      slot,
      'The page cannot tell which code your keyboard gives this key' +
        which +
        ': type its code instead.',
    );
    return;
  }
  setKey(slot, code);
}

export function wireKeys() {
  document.addEventListener('keydown', listenedKey, true);
  document.addEventListener('keyup', listenedKeyUp, true);
  document.addEventListener('pointerdown', movedOn, true);
  window.addEventListener('blur', () => cancelListening());
}

// The rows, made once.
export function buildKeyRows() {
  const keys = $('keys').tBodies[0];
  state.facts.buttons.forEach((button, slot) => {
    const row = fromTemplate('key-row');
    keys.append(row);
    row.querySelector('.name').textContent = button.name;
    row.querySelector('.words').textContent = button.sentence;
    const press = row.querySelector('.press');
    press.dataset.listening = LISTENING_WORDS;
    const does = row.querySelector('.press-does');
    does.id = 'press-does-' + slot;
    does.textContent = button.purpose[0].toUpperCase() + button.purpose.slice(1) + '.';
    press.setAttribute('aria-describedby', does.id);
    press.addEventListener('click', () =>
      state.listening === slot ? cancelListening() : startListening(slot),
    );
    press.addEventListener('blur', () => {
      if (state.listening === slot) cancelListening();
      namePress(slot);
    });
    const input = row.querySelector('input');
    input.min = state.facts.firstKeyCode;
    input.max = state.facts.limit - 1;
    input.setAttribute('aria-label', 'Key code for ' + button.name);
    const set = row.querySelector('.set');
    set.setAttribute('aria-label', 'Set the code for ' + button.name);
    const chosen = () => {
      delete input.dataset.typed;
      chooseCode(slot, input.value.trim());
    };
    input.addEventListener('input', () => (input.dataset.typed = 'yes'));
    set.addEventListener('click', chosen);
    input.addEventListener('keydown', (e) => {
      if (e.key === 'Enter') chosen();
    });
    // Leaving the box and its Set button any other way with a code typed does what Enter
    // does.
    const left = (event) => {
      if (event.relatedTarget === input || event.relatedTarget === set) return;
      if (input.dataset.typed) chosen();
    };
    input.addEventListener('focusout', left);
    set.addEventListener('focusout', left);
    labelPress(slot, false);
  });
}

// The press button's name: the button and its key now. The key is in the name, which a
// screen reader in a page never says again on a change, not in the description (what the
// button does), which Firefox and Chromium tell again on focus when it changed since: the
// button would say its key twice.
function namePress(slot) {
  if (!state.report) return; // named once a file is open
  const code = state.report.buttons[slot].code;
  const key = code === null ? 'unbound' : keyText(code);
  const label = 'Press a key for ' + state.facts.buttons[slot].name + ', now ' + key;
  const button = keyRow(slot).querySelector('.press');
  if (button.getAttribute('aria-label') !== label) button.setAttribute('aria-label', label);
}

export function renderKeys(findings) {
  const buttons = state.report.buttons;
  state.facts.buttons.forEach((button, slot) => {
    const row = keyRow(slot);
    const bound = buttons[slot].code;
    const sharing = buttons
      .map((b, other) => (other !== slot && bound !== null && b.code === bound ? b.name : null))
      .filter((name) => name !== null);
    row.classList.toggle('shared', sharing.length > 0);
    const key = bound === null ? 'unbound' : keyText(bound);
    setText(row.querySelector('.key'), key);
    // The focused button keeps its name: the live region tells the change.
    const press = row.querySelector('.press');
    if (document.activeElement !== press && state.listening !== slot) namePress(slot);
    const shared = row.querySelector('.shared-with');
    setText(shared, sharing.length ? 'also the key of ' + sharing.join(', ') : '');
    fillFindings(row.querySelector('.findings'), findings[slot], true);
  });
}
