// The settings file being edited: opened into the module, checked after every change
// and compared with what was last saved.
import * as bridge from './bridge.js';
import { $ } from './dom.js';
import { stopListening } from './keys.js';
import { render } from './render.js';
import { announce, clearMessages, findingsChange, findingsWords } from './report.js';
import { usePreviewFile } from './preview.js';
import { state } from './state.js';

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
// `asked`: the player has already chosen to drop unsaved changes.
export function openBytes(bytes, name, from = {}, asked = false) {
  const question =
    'Your changes to ' + state.name + ' are not saved. Open another file and lose them?';
  if (!asked && unsaved() && !confirm(question)) return false;
  bridge.setFile(bytes, Boolean(from.rest));
  bridge.setFileName(from.fileName || '');
  state.name = name;
  state.handle = from.handle || null;
  state.rest = from.rest || null;
  state.onDisk = from.onDisk || null;
  state.saved = bytes.slice();
  state.problem = bridge.fileProblem();
  stopListening();
  clearMessages();
  refresh();
  const findings = state.report.findings;
  announce(('Opened ' + name + '. ' + findingsWords(findings, 'found')).trim());
  return true;
}

// After every change: check the file and show it. The text report, shown at the foot of
// the page, and the preview's copy of the file follow in a task of their own, so that the
// answer to the player is not held up by them; the revision rises once they are done.
function refresh() {
  state.report = bridge.reportJson();
  state.lines = bridge.lineRoles();
  render();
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
  usePreviewFile();
  ++state.revision;
}

// Makes an edit; its answer (bridge.js) with the words for what it did to the findings.
export function edit(change) {
  if (state.problem !== 0) return { made: false, words: state.facts.problems[state.problem] };
  const before = state.report.findings;
  const outcome = change();
  refresh();
  return { ...outcome, findings: findingsChange(before, state.report.findings) };
}

export function markSaved(bytes) {
  state.saved = bytes;
  ++state.revision;
  render();
}
