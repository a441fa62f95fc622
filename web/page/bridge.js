// The WebAssembly module (page_api.cpp): the file being edited lives there, and the
// module edits it, checks it and runs the plug-in for the preview. Every call answers
// through one buffer, read here before the next call.
import { state } from './state.js';

export async function startModule() {
  state.module = await createRolvantaModule({ wasmBinary: fromBase64(WASM_BASE64) });
}

// The browser's own decoder where it has one, else atob's text copied byte by byte.
function fromBase64(text) {
  if (Uint8Array.fromBase64) return Uint8Array.fromBase64(text);
  const bytes = atob(text);
  const array = new Uint8Array(bytes.length);
  for (let i = 0; i < bytes.length; ++i) array[i] = bytes.charCodeAt(i);
  return array;
}

function resultBytes() {
  const M = state.module;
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
  const M = state.module;
  const at = M._allocate(bytes.length + 1);
  M.HEAPU8.set(bytes, at);
  M.HEAPU8[at + bytes.length] = 0;
  try {
    return use(at, bytes.length);
  } finally {
    M._release(at);
  }
}

// Calls the module's `name` and reads its answer with `read`.
function answer(name, read, ...args) {
  state.module[name](...args);
  return read();
}

export const facts = () => answer('_describeFacts', resultJson);
export const catalogue = () => answer('_describeCatalogue', resultJson);
export const previewLayout = () => answer('_previewLayout', resultJson);
export const previewFrameMs = () => state.module._previewFrameMs();

export const fileBytes = () => answer('_getFile', resultBytes);
// `bytes` are the whole file, or its start when it `goesOn` past them.
export const setFile = (bytes, goesOn) =>
  withBuffer(bytes, (at, size) => state.module._setFile(at, size, goesOn ? 1 : 0));
// The file's name on the player's disk, for the checker's rules on names; '' for none.
export const setFileName = (name) =>
  withBuffer(new TextEncoder().encode(name), (at) => state.module._setFileName(at));
export const fileProblem = () => state.module._fileProblem();
export const reportJson = () => answer('_check', resultJson, 1);
export const reportText = () => answer('_check', resultText, 0);
export const lineRoles = () => answer('_describeLines', resultJson).lines;
// An edit's answer: whether the plug-in reads the edit from the file, and the players'
// words for it (why not, or what a cleared favourite shows).
const edited = (made) => ({ made: made === 1, words: resultText() });
export const setKey = (slot, code) => edited(state.module._setKey(slot, code));
export const setFavourite = (index, bytes) =>
  edited(withBuffer(bytes, (at) => state.module._setFavourite(index, at)));

export const previewStart = () => state.module._previewStart();
export const previewUseFile = () => state.module._previewUseFile();
export const previewKey = (code, down) => state.module._previewKey(code, down ? 1 : 0);
export const previewStep = (frames) => state.module._previewStep(frames);
export const previewFrame = () => answer('_previewFrame', resultJson);

// A name as the plug-in's 8-bit text: one byte a character, or null when a character
// does not fit in one.
export function latin1Bytes(text) {
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) {
    const c = text.charCodeAt(i);
    if (c > 0xff) return null;
    bytes[i] = c;
  }
  return bytes;
}
