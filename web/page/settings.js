// The settings file being edited: opened into the module, checked after every change
// and compared with what was last saved. The views and the page's drawing stand on it and
// hear of its changes through the notice below (main.js wires them); it imports none of
// them.
import * as bridge from './bridge.js';
import { $ } from './dom.js';
import { announce, clearMessages, findingsChange, findingsWords } from './report.js';
import { state } from './state.js';

// What the page hears of the file: 'opening' before a file replaces the one open,
// 'opened' (with the name before) once it is checked, 'edited' (with the setting) before
// an edit is checked, 'changed' after every check or save, to draw the page anew, and
// 'followed' once the text report has followed a change.
const listeners = { opening: [], opened: [], edited: [], changed: [], followed: [] };

export function onSettings(event, listener) {
  listeners[event].push(listener);
}

function notify(event, detail) {
  for (const listener of listeners[event]) listener(detail);
}

// Draws the page anew from the file as it stands, as after a change.
export const redraw = () => notify('changed');

export const currentBytes = bridge.fileBytes;

function sameBytes(a, b) {
  if (!a || !b || a.length !== b.length) return false;
  for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
  return true;
}

export function unsaved() {
  return state.saved !== null && !sameBytes(currentBytes(), state.saved);
}

// Opens `bytes`, the start of a file when `from.rest` holds what follows, as the file being
// edited; `name` says what it is, `from.fileName` is its name on disk ('' for none),
// `from.handle` lets it be saved in place and `from.onDisk` tells whether it changed since.
// Edits not known saved are offered for the file opened (edits.js), not lost.
export function openBytes(bytes, name, from = {}) {
  const before = state.name;
  bridge.setFile(bytes, Boolean(from.rest));
  bridge.setFileName(from.fileName || '');
  state.name = name;
  state.handle = from.handle || null;
  state.rest = from.rest || null;
  state.onDisk = from.onDisk || null;
  state.saved = bytes.slice();
  state.problem = bridge.fileProblem();
  notify('opening');
  clearMessages();
  refresh();
  notify('opened', before);
  const findings = state.report.findings;
  announce(('Opened ' + name + '. ' + findingsWords(findings, 'found')).trim());
}

// The file is now `name` on disk, as Save as… chose it: the checker's rules on names
// judge the new name.
export function renamed(name) {
  bridge.setFileName(name);
  state.name = name;
  refresh();
}

// After every change: check the file and show it. The text report, shown at the foot of
// the page, and the preview's copy of the file follow in a task of their own, so that the
// answer to the player is not held up by them; the revision rises once they are done.
function refresh() {
  state.report = bridge.reportJson();
  state.lines = bridge.lineRoles();
  redraw();
  if (!state.following) state.following = setTimeout(follow, 0);
}

// Runs at once what follows the last change, for a start that must be complete.
export function settle() {
  if (!state.following) return;
  clearTimeout(state.following);
  follow();
}

function follow() {
  state.following = null;
  state.reportText = bridge.reportText();
  $('report').textContent = state.reportText;
  notify('followed');
  ++state.revision;
}

// Makes an edit of `setting` ({ kind: 'key' or 'favourite', at, value }); its answer
// (bridge.js) with the words for what it did to the findings.
export function edit(change, setting) {
  if (state.problem !== 0) return { made: false, words: state.facts.problems[state.problem] };
  const before = state.report.findings;
  const outcome = change();
  if (outcome.made) notify('edited', setting);
  refresh();
  return { ...outcome, findings: findingsChange(before, state.report.findings) };
}

export function markSaved(bytes) {
  state.saved = bytes;
  ++state.revision;
  redraw();
}
