// The settings page: the file being edited lives in the WebAssembly module (page_api.cpp),
// which edits it, checks it with the checker of rolvanta-check and runs the plug-in on
// the simulated host for the preview. The page shows all that and carries the player's
// choices to it; it reads settings only through the module.
import * as bridge from './bridge.js';
import { $ } from './dom.js';
import { keepEdits, loadKept, recordEdit, wireEdits } from './edits.js';
import { buildFavouriteRows, wireFavourites } from './favourites.js';
import { openHandle, openSample, wireFile } from './file.js';
import { buildKeyRows, keyCodeRange, stopListening, wireKeys } from './keys.js';
import { mappedKeyNames } from './keymap.js';
import {
  previewTick,
  runPreviewFrame,
  setUpPreview,
  startPreview,
  usePreviewFile,
} from './preview.js';
import { render } from './render.js';
import { describeError, showNotice } from './report.js';
import { currentBytes, onSettings, settle } from './settings.js';
import { state } from './state.js';

// For the page's tests and benchmark: the state, read-only, and the preview's clock.
window.rolvanta = {
  ready: null, // true once the page works, false when it could not start
  readyMs: null,
  revision: () => state.revision,
  reportText: () => state.reportText,
  reportJson: () => state.report,
  fileBytes: () => Array.from(currentBytes()),
  fileProblem: () => state.problem,
  // The player's edits not known saved: this file's, and those kept from before.
  unsavedEdits: () => ({ edits: state.edits.slice(), kept: state.kept.edits.slice() }),
  heldBytes: () => state.facts.heldBytes,
  openHandle,
  previewCalls: () => state.preview.frame.calls.slice(),
  framesDrawn: () => state.preview.drawn,
  previewMenu: () => state.preview.frame.menu,
  previewTextPixels: () => state.preview.textPixels.slice(),
  previewLayout: () => state.preview.layout,
  previewShown: () => state.preview.shown,
  previewTicking: () => state.preview.ticking,
  previewFrame: () => state.preview.frame.frame,
  frameMs: () => state.preview.frameMs,
  keys: () => state.report.buttons.map((b) => b.code),
  runPreviewFrame,
  // The names the page gives the browser's keys that the tools' key table lacks.
  unknownKeyNames: () => mappedKeyNames().filter((name) => !(name in state.codeOfName)),
  // The preview's clock stopped where its last frame ran; advance(ms) moves it on as a
  // browser drawing a frame each frameMs would.
  stopClock: () => {
    state.clock.manual = true;
    state.clock.time = state.preview.clock;
  },
  advance: (ms) => {
    for (let left = ms; left > 0; left -= state.preview.frameMs) {
      state.clock.time += Math.min(left, state.preview.frameMs);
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
    gameFolderFiles: state.facts.gameFolderFiles.join(' and '),
  };
  for (const element of document.querySelectorAll('[data-fact]'))
    element.textContent = facts[element.dataset.fact];
}

async function start() {
  await bridge.startModule();
  state.facts = bridge.facts();
  showFacts();
  state.codeOfName = Object.fromEntries(
    state.facts.keys.filter((k) => k.name).map((k) => [k.name, k.code]),
  );
  state.catalogue = bridge.catalogue();
  setUpPreview();
  buildKeyRows();
  buildFavouriteRows();
  openSample();
  loadKept();
  settle();
  startPreview();
  for (const control of document.querySelectorAll('button[data-needs-module]'))
    control.disabled = false;
  window.rolvanta.readyMs = performance.now();
  return true;
}

// What follows each change of the file, in the order the page needs it.
onSettings('opening', stopListening);
onSettings('opened', keepEdits);
onSettings('edited', recordEdit);
onSettings('changed', render);
onSettings('followed', usePreviewFile);
wireFile();
wireKeys();
wireFavourites();
wireEdits();
// A screen reader may drop an alert raised while the page still loads: it waits for the load.
const loaded = new Promise((resolve) => {
  if (document.readyState === 'complete') resolve();
  else window.addEventListener('load', resolve, { once: true });
});
window.rolvanta.ready = start().catch(async (error) => {
  $('file-status').textContent = 'The page could not start.';
  await loaded;
  showNotice(
    'The page could not start its settings engine.',
    'The error: ' +
      describeError(error).replace(/\.$/, '') +
      '. Reload the page. If that does not help, this file may be damaged: take ' +
      'Rolvanta-settings.html from the zip again, or use rolvanta-check.exe from the zip to check ' +
      'Rolvanta.ini.',
  );
  return false;
});
