// Opening the player's file (chosen, dropped or the sample) and saving it: in place where
// the browser allows, else as a download.
import { $ } from './dom.js';
import { describeError, noticeOnFailure, showNotice } from './report.js';
import { currentBytes, markSaved, openBytes, unsaved } from './settings.js';
import { state } from './state.js';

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
  openBytes(bytes, file.name, handle, file.name);
}

export function openSample() {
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
  $('download').addEventListener('click', () => {
    const bytes = currentBytes();
    download(bytes);
    markSaved(bytes);
  });
  window.addEventListener('beforeunload', (event) => {
    if (!state.module || !unsaved()) return;
    event.preventDefault();
    event.returnValue = '';
  });
}
