// The player's edits as settings (a button's code, a favourite's name), not bytes: kept in
// the browser's storage on this computer until the file is known saved, so that a download
// that went nowhere, a closed tab or another program's change loses none of them; offered
// back when another file is opened or the page opens again, and applied through the editor.
import * as bridge from './bridge.js';
import { $ } from './dom.js';
import { keyText } from './keys.js';
import { announce, showNotice } from './report.js';
import { edit } from './settings.js';
import { state } from './state.js';

const STORE = 'rolvanta-unsaved-changes';
const sameSetting = (a, b) => a.kind === b.kind && a.at === b.at;

// Storage may be off for a file:// page: the player is told once that nothing is kept.
// `later` in place of the settings of `edits` they set again.
const merged = (edits, later) =>
  edits.filter((e) => !later.some((l) => sameSetting(e, l))).concat(later);

function store() {
  const kept = { from: state.kept.from, edits: merged(state.kept.edits, state.edits) };
  try {
    if (kept.edits.length) localStorage.setItem(STORE, JSON.stringify(kept));
    else localStorage.removeItem(STORE);
  } catch {
    if (state.storageOff) return;
    state.storageOff = true;
    showNotice(
      'This browser keeps no copy of your changes on this computer for this page: save them ' +
        'before you close it.',
    );
  }
}

// An edit made: the setting's value now, in place of any before it.
export function recordEdit(setting) {
  state.edits = merged(state.edits, [setting]);
  store();
}

// The file is known to hold the edits.
export function editsSaved() {
  state.edits = [];
  store();
}

// Another file is opened: the edits not known saved are offered for it.
export function keepEdits(from) {
  if (state.edits.length === 0) return showKept();
  state.kept = { from, edits: merged(state.kept.edits, state.edits) };
  state.edits = [];
  store();
  showKept();
}

// The edits a page closed before they were saved left in storage.
export function loadKept() {
  try {
    const kept = JSON.parse(localStorage.getItem(STORE) || 'null');
    if (kept && Array.isArray(kept.edits)) state.kept = kept;
  } catch {
    state.kept = { from: '', edits: [] };
  }
  showKept();
}

const settingName = (setting) =>
  setting.kind === 'key' ? state.facts.buttons[setting.at].name : 'Favourite ' + (setting.at + 1);
const settingValue = (setting) =>
  setting.kind === 'key' ? keyText(setting.value) : setting.value || '(empty)';
const listed = (edits) => edits.map((e) => settingName(e) + ' ' + settingValue(e)).join('; ');

function showKept() {
  const kept = state.kept.edits;
  $('kept').hidden = kept.length === 0;
  if (kept.length === 0) return;
  $('kept-words').textContent =
    'Your changes to ' +
    state.kept.from +
    ' are not known to be saved: ' +
    listed(kept) +
    '. Apply them to the file open now (' +
    state.name +
    '), or forget them.';
}

// One edit applied again through the editor: what became of it, in words.
function applyEdit(setting) {
  const name = settingName(setting);
  const since = state.edits.find((e) => sameSetting(e, setting) && e.value !== setting.value);
  if (since) return name + ' stays ' + settingValue(since) + ', as you set it since.';
  if (setting.kind === 'key') {
    const button = state.report.buttons[setting.at];
    if (button.code === setting.value && button.line !== null)
      return name + ' is already ' + keyText(setting.value) + '.';
    const outcome = edit(() => bridge.setKey(setting.at, setting.value), setting);
    return outcome.made
      ? name + ' is now ' + keyText(setting.value) + '.'
      : name + ': ' + outcome.words;
  }
  const bytes = bridge.latin1Bytes(setting.value);
  const outcome = edit(() => bridge.setFavourite(setting.at, bytes), setting);
  if (!outcome.made) return name + ': ' + outcome.words;
  return name + ' is now ' + settingValue(setting) + '.';
}

// Applies `edits` to the file open now, and says what became of each.
export function applyEdits(edits) {
  const words = edits.map(applyEdit);
  showNotice('Your changes applied again to ' + state.name + ': ' + words.join(' '));
  announce(words.join(' '));
}

function applyKept() {
  const kept = state.kept.edits;
  state.kept = { from: '', edits: [] };
  store();
  showKept();
  applyEdits(kept);
}

export function wireEdits() {
  $('kept-apply').addEventListener('click', applyKept);
  $('kept-forget').addEventListener('click', () => {
    state.kept = { from: '', edits: [] };
    store();
    showKept();
    announce('Your earlier changes are forgotten.');
  });
}
