// Opening the player's file (chosen, dropped or the sample) and saving it: in place where
// the browser allows, else as a download. The module holds the file's start, as much as
// the plug-in and the checker read; the rest stays the browser's Blob, written back after
// it byte for byte, so a file of any size opens and saves at once.
import { $ } from './dom.js';
import { render } from './render.js';
import { announce, noticeOnFailure, showNotice } from './report.js';
import { currentBytes, markSaved, openBytes, unsaved } from './settings.js';
import { state } from './state.js';

const SETTINGS_NAME = 'Rolvanta.ini';
const SETTINGS_TYPES = [{ description: 'Settings', accept: { 'text/plain': ['.ini'] } }];

// Shows `words` in the file's status while `action` runs longer than a moment.
const MOMENT_MS = 200;
async function whileBusy(words, action) {
  const status = $('file-status');
  const timer = setTimeout(() => {
    status.textContent = words;
  }, MOMENT_MS);
  try {
    return await action();
  } finally {
    clearTimeout(timer);
  }
}

// The file's start as the module takes it, what follows it as a Blob, and what tells
// whether the file changed on disk since.
async function readStart(file) {
  const held = state.facts.heldBytes;
  const bytes = new Uint8Array(await file.slice(0, held).arrayBuffer());
  const rest = file.size > held ? file.slice(held) : null;
  return { bytes, rest, onDisk: { size: file.size, date: file.lastModified, start: bytes } };
}

// `asked`: the player has already chosen to drop unsaved changes.
async function openFile(file, handle, asked = false) {
  let start;
  try {
    start = await whileBusy('Opening ' + file.name + '…', () => readStart(file));
  } catch {
    render();
    showNotice(
      'The browser could not read ' +
        file.name +
        '. Check that the file is still there and that no other program holds it, then open it again.',
    );
    return;
  }
  openBytes(start.bytes, file.name, { fileName: file.name, handle, ...start }, asked);
}

// Opens the file behind a handle of the File System Access API, to be saved in place.
export async function openHandle(handle) {
  return openFile(await handle.getFile(), handle);
}

export function openSample() {
  const text = SAMPLE_SETTINGS;
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  openBytes(bytes, 'the sample settings (new Rolvanta.ini)');
}

async function chooseAndOpen() {
  if (window.showOpenFilePicker) {
    let handle;
    try {
      [handle] = await window.showOpenFilePicker({ types: SETTINGS_TYPES });
    } catch (error) {
      if (error && error.name === 'AbortError') return;
      handle = null;
    }
    if (handle) return openHandle(handle);
  }
  $('file-input').click();
}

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
  if (handle && handle.kind === 'file') await openHandle(handle);
  else await openFile(files[0], null);
}

// The whole file: the module's bytes, then the rest of the file as it was opened.
function wholeFile(bytes) {
  const parts = state.rest ? [bytes, state.rest] : [bytes];
  return new Blob(parts, { type: 'application/octet-stream' });
}

const DOWNLOADED =
  'Downloaded Rolvanta.ini. Put it in the game folder in place of the old file, named exactly ' +
  'Rolvanta.ini: a browser may name a second download Rolvanta (1).ini, which the plug-in ' +
  'never reads.';

function download() {
  const bytes = currentBytes();
  const url = URL.createObjectURL(wholeFile(bytes));
  const link = document.createElement('a');
  link.href = url;
  link.download = SETTINGS_NAME;
  document.body.append(link);
  link.click();
  link.remove();
  // The download has its own hold on the bytes by the time the click returns.
  setTimeout(() => URL.revokeObjectURL(url), 1000);
  markSaved(bytes);
  announce(DOWNLOADED);
}

function sameBytes(a, b) {
  return a.length === b.length && a.every((byte, i) => byte === b[i]);
}

// Whether the file on disk is still as it was opened or last saved here.
async function unchangedOnDisk() {
  const now = await state.handle.getFile();
  const was = state.onDisk;
  if (now.size !== was.size || now.lastModified !== was.date) return false;
  return sameBytes(new Uint8Array(await now.slice(0, was.start.length).arrayBuffer()), was.start);
}

// Writes the file in place; afterwards the rest is read from the file as written.
async function writeInPlace(bytes) {
  const writable = await state.handle.createWritable();
  try {
    await writable.write(wholeFile(bytes));
    await writable.close();
  } catch (error) {
    await writable.abort().catch(() => {});
    throw error;
  }
  const written = await readStart(await state.handle.getFile());
  state.rest = written.rest;
  state.onDisk = written.onDisk;
  showChanged(false);
  markSaved(bytes);
  announce('Saved ' + state.handle.name + '.');
}

const WRITE_FAILED =
  ' was not saved: the browser could not write to it (the file may be read-only, or open in ' +
  'another program that holds it). Your changes are still here, not saved yet. Make the file ' +
  'writable (in Explorer: Properties, clear Read-only) and choose Save again, or choose ' +
  'Download Rolvanta.ini and put the download in the game folder in place of the old file.';

// `overwrite`: the player chose to write over what another program changed.
async function saveInPlace(overwrite) {
  const bytes = currentBytes();
  try {
    await whileBusy('Saving…', async () => {
      if (!overwrite && state.onDisk && !(await unchangedOnDisk())) return showChanged(true);
      await writeInPlace(bytes);
    });
  } catch {
    showNotice(state.handle.name + WRITE_FAILED);
    render();
  }
}

// Another program changed the file since the page opened it: the player chooses.
function showChanged(changed) {
  $('changed').hidden = !changed;
  if (changed) $('changed-reload').focus();
}

// Where the browser has a save dialog: Rolvanta.ini, from the opened file's folder when
// the browser gave its handle; the file chosen is saved in place from then on.
async function saveAs() {
  let handle;
  try {
    handle = await window.showSaveFilePicker({
      suggestedName: SETTINGS_NAME,
      types: SETTINGS_TYPES,
      ...(state.handle ? { startIn: state.handle } : {}),
    });
  } catch (error) {
    if (error && error.name === 'AbortError') return;
    throw error;
  }
  state.handle = handle;
  state.onDisk = null;
  await saveInPlace(true);
}

// What Save does here: in place, through the save dialog, or as a download.
export function saveWay() {
  if (state.handle && state.handle.createWritable) return 'in place';
  return window.showSaveFilePicker ? 'dialog' : 'download';
}

async function save() {
  const way = saveWay();
  if (way === 'in place') return saveInPlace(false);
  if (way === 'dialog') return saveAs();
  download();
}

function wireDrop() {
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
}

export function wireFile() {
  $('open').addEventListener('click', () =>
    noticeOnFailure(chooseAndOpen, 'The file could not be opened'),
  );
  $('file-input').addEventListener('change', (event) => {
    const file = event.target.files[0];
    event.target.value = '';
    if (file) noticeOnFailure(() => openFile(file, null), 'The file could not be opened');
  });
  $('sample').addEventListener('click', openSample);
  wireDrop();
  $('save').addEventListener('click', () => noticeOnFailure(save, 'The file could not be saved'));
  $('changed-reload').addEventListener('click', () => {
    showChanged(false);
    noticeOnFailure(
      async () => openFile(await state.handle.getFile(), state.handle, true),
      'The file could not be opened again',
    );
  });
  $('changed-overwrite').addEventListener('click', () => {
    showChanged(false);
    saveInPlace(true);
  });
  $('download').addEventListener('click', download);
  window.addEventListener('beforeunload', (event) => {
    if (!state.module || !unsaved()) return;
    event.preventDefault();
    event.returnValue = '';
  });
}
