// Opening the player's file (chosen, dropped or the sample) and saving it: in place where
// the browser allows, else as a download. The module holds the file's start, as much as
// the plug-in and the checker read; the rest stays the browser's Blob, written back after
// it byte for byte, so a file of any size opens and saves at once.
import { $ } from './dom.js';
import { applyEdits, editsSaved } from './edits.js';
import { announce, describeError, noticeOnFailure, showNotice } from './report.js';
import {
  currentBytes,
  markSaved,
  onSettings,
  openBytes,
  redraw,
  renamed,
  unsaved,
} from './settings.js';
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

// The part of the file the module does not hold is read again before it is written, in
// blocks spread over it: the page never held it, so it can only tell that it is still as
// opened (a browser may hand back the file as it is now, or fail to read it).
const BLOCK_BYTES = 4096;
const BLOCKS = 16;
// The blocks of a rest of `size` bytes, as [start, end]: all of it when it is small.
function blocksOf(size) {
  if (size <= BLOCK_BYTES * BLOCKS) return [[0, size]];
  return Array.from({ length: BLOCKS }, (_, i) => {
    const at = Math.floor(((size - BLOCK_BYTES) * i) / (BLOCKS - 1));
    return [at, at + BLOCK_BYTES];
  });
}
const readBlocks = (rest) =>
  Promise.all(
    blocksOf(rest.size).map(
      async ([at, end]) => new Uint8Array(await rest.slice(at, end).arrayBuffer()),
    ),
  );

// The file's start as the module takes it, what follows it as a Blob, and what tells
// whether the file changed on disk since.
async function readStart(file) {
  const held = state.facts.heldBytes;
  const bytes = new Uint8Array(await file.slice(0, held).arrayBuffer());
  const rest = file.size > held ? file.slice(held) : null;
  const blocks = rest ? await readBlocks(rest) : [];
  return {
    bytes,
    rest,
    onDisk: { size: file.size, date: file.lastModified, start: bytes, blocks },
  };
}

// Why the part the module does not hold is not as it was opened, in words, or ''.
async function restChanged() {
  if (!state.rest) return '';
  let blocks;
  try {
    blocks = await readBlocks(state.rest);
  } catch (error) {
    if (error && error.name in CAUSES) return CAUSES[error.name];
    return (
      'the browser can no longer read it (deleted, changed or held by another program: ' +
      browserSaid(error) +
      ')'
    );
  }
  const same = blocks.every((block, i) => sameBytes(block, state.onDisk.blocks[i]));
  return same ? '' : CAUSES.changed;
}

// What became of the file, by the browser's error, in the player's words.
const CAUSES = {
  NotFoundError: 'it is no longer there (deleted, moved or renamed)',
  NotAllowedError: 'the browser was not given permission to write it',
  NoModificationAllowedError: 'it is read-only, or another program holds it',
  InvalidStateError: 'it is read-only, or another program holds it',
  changed: 'another program changed it after the page opened it',
  NotReadableError: 'another program changed it after the page opened it, or holds it',
};
const browserSaid = (error) => 'the browser said ' + describeError(error).replace(/\.$/, '');
const causeWords = (error) => CAUSES[error && error.name] || browserSaid(error);
// A cause, which follows a colon in the page's words, as a sentence of its own.
const causeSentence = (why) => why.charAt(0).toUpperCase() + why.slice(1) + '.';

// What the page cannot do with a big file whose rest it can no longer read.
const heldOnly = () =>
  'The page holds only its first ' +
  Math.round(state.facts.heldBytes / 1024) +
  ' KiB and writes the rest as it was opened, which it can no longer read';

// Whether it opened.
async function openFile(file, handle) {
  let start;
  try {
    start = await whileBusy('Opening ' + file.name + '…', () => readStart(file));
  } catch {
    redraw();
    showNotice(
      'The browser could not read ' +
        file.name +
        '. Check that the file is still there and that no other program holds it, then open it again.',
    );
    return false;
  }
  openBytes(start.bytes, file.name, { fileName: file.name, handle, ...start });
  return true;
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

// A download is handed to the browser, which may save it, ask where, or refuse it: the
// page never knows, so it keeps the changes as not saved yet. Said short; the rest is
// there to be read.
const HANDED = "Your file was handed to the browser's downloads as Rolvanta.ini.";
const HANDED_MORE =
  'The page cannot tell whether it was saved, so your changes stay here as not saved yet. ' +
  'Find it where your browser puts downloads and put it in the game folder in place of the ' +
  'old file, named exactly Rolvanta.ini: a browser may name a second download ' +
  'Rolvanta (1).ini, which the plug-in never reads.';

async function download() {
  const bytes = currentBytes();
  const why = await whileBusy('Checking…', restChanged);
  if (why) return notDownloaded(why);
  const url = URL.createObjectURL(wholeFile(bytes));
  const link = document.createElement('a');
  link.href = url;
  link.download = SETTINGS_NAME;
  document.body.append(link);
  link.click();
  link.remove();
  // The download has its own hold on the bytes by the time the click returns.
  setTimeout(() => URL.revokeObjectURL(url), 1000);
  showNotice(HANDED, HANDED_MORE);
  ++state.revision;
}

// The part the module does not hold is not as opened: the page cannot make the file
// whole, and says so, the why and what to do under it.
function notDownloaded(why) {
  showNotice(
    state.name + ' was not downloaded: the page cannot make it whole.',
    causeSentence(why) +
      ' ' +
      heldOnly() +
      '. Open the file again: your changes are kept and offered for it.',
  );
  ++state.revision;
}

function sameBytes(a, b) {
  return a.length === b.length && a.every((byte, i) => byte === b[i]);
}

// Why the file on disk is not as it was opened or last saved here, in words, or ''.
async function changedOnDisk() {
  let now;
  try {
    now = await state.handle.getFile();
  } catch (error) {
    return causeWords(error);
  }
  const was = state.onDisk;
  const start = new Uint8Array(await now.slice(0, was.start.length).arrayBuffer());
  const same =
    now.size === was.size && now.lastModified === was.date && sameBytes(start, was.start);
  return same ? '' : CAUSES.changed;
}

// Writes the file in place, and says saved only once the file read back holds the page's
// bytes; afterwards the rest is read from the file as written.
async function writeInPlace(bytes) {
  const whole = wholeFile(bytes);
  const writable = await state.handle.createWritable();
  try {
    await writable.write(whole);
    await writable.close();
  } catch (error) {
    await writable.abort().catch(() => {});
    throw error;
  }
  const file = await state.handle.getFile();
  const held = await holdsPageBytes(file, bytes);
  const written = await readStart(file);
  state.rest = written.rest;
  state.onDisk = written.onDisk;
  if (!held) return notSaved(CAUSES.changed + ' as it was written');
  // What said it was not saved no longer holds.
  showChanged('');
  showNotice('');
  markSaved(bytes);
  editsSaved();
  announce('Saved ' + state.handle.name + '.');
}

// Whether `file`, as written, holds `bytes` and then the rest as the page read it.
async function holdsPageBytes(file, bytes) {
  const restSize = state.rest ? state.rest.size : 0;
  if (file.size !== bytes.length + restSize) return false;
  const start = new Uint8Array(await file.slice(0, bytes.length).arrayBuffer());
  if (!sameBytes(start, bytes) || !state.rest) return sameBytes(start, bytes);
  const blocks = await readBlocks(file.slice(bytes.length));
  return blocks.every((block, i) => sameBytes(block, state.onDisk.blocks[i]));
}

function notSaved(why) {
  const way = window.showSaveFilePicker ? 'choose Save as… to save it elsewhere, or ' : '';
  showNotice(
    state.handle.name + ' was not saved.',
    causeSentence(why) +
      ' Your changes are still here, not saved yet. ' +
      (why === CAUSES.NoModificationAllowedError
        ? 'Make the file writable (in Explorer: Properties, clear Read-only) and choose Save ' +
          'again, or '
        : 'Choose Save again, ' + way) +
      'choose Download Rolvanta.ini and put the download in the game folder in place of ' +
      'the old file.',
  );
  redraw();
}

// `overwrite`: the player chose to write over what another program changed.
async function saveInPlace(overwrite) {
  const bytes = currentBytes();
  try {
    await whileBusy('Saving…', async () => {
      const changed = overwrite ? '' : state.onDisk && (await changedOnDisk());
      const why = await restChanged();
      if (changed || why) return showChanged(changed || why, !why);
      await writeInPlace(bytes);
    });
  } catch (error) {
    notSaved(causeWords(error));
  }
}

// Another program changed the file since the page opened it (`why`; '' once settled):
// the player chooses. `overwrite`: the page can write the file whole over theirs. The
// alert is that it was not saved; why, and the choices, stand under it.
function showChanged(why, overwrite = true) {
  $('changed').hidden = !why;
  if (!why) return;
  $('changed-words').textContent = state.handle.name + ' was not saved.';
  $('changed-more').textContent =
    causeSentence(why) +
    ' ' +
    (overwrite
      ? 'Open it as it is now and apply your changes to it again, or overwrite it with what ' +
        'this page shows (what the other program wrote is lost).'
      : heldOnly() +
        ', so it cannot overwrite it: open it as it is now and apply your changes to it again.');
  $('changed-overwrite').hidden = !overwrite;
  $('changed-reload').focus();
  ++state.revision;
}

// Where the browser has a save dialog: Rolvanta.ini, from the opened file's folder when
// the browser gave its handle; the file chosen is saved in place from then on, under the
// name chosen, which the checker's rules on names then judge.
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
  renamed(handle.name);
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

// The file as it is now, and the player's edits to it applied again, each said; those of
// files before it stay offered as they were.
async function reopenWithEdits() {
  const handle = state.handle;
  const file = await handle.getFile();
  const mine = state.edits;
  state.edits = [];
  if (await openFile(file, handle)) applyEdits(mine);
  else state.edits = mine;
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
    showChanged('');
    noticeOnFailure(reopenWithEdits, 'The file could not be opened again');
  });
  $('changed-overwrite').addEventListener('click', () => {
    showChanged('');
    saveInPlace(true);
  });
  // The choice is about the file it names: another file opened ends it.
  onSettings('opening', () => showChanged(''));
  $('download').addEventListener('click', () =>
    noticeOnFailure(download, 'The file could not be downloaded'),
  );
  window.addEventListener('beforeunload', (event) => {
    if (!state.module || !unsaved()) return;
    event.preventDefault();
    event.returnValue = '';
  });
}
