// The page's one state: the file being edited and what the module says of it, the key
// being listened for, the suggestions open, the preview and its clock.
export const state = {
  module: null, // the WebAssembly module (bridge.js alone calls it)
  facts: null, // the module's facts: buttons, key names and codes, limits, words
  codeOfName: {}, // a key's code by its name in facts.keys
  catalogue: [],

  name: null, // what the page says it is editing
  handle: null, // a FileSystemFileHandle to save in place, when the browser gave one
  saved: null, // the bytes as last opened or saved
  // What follows the bytes in the module, kept as the browser's Blob and written after
  // them, byte for byte; null when the module holds the whole file.
  rest: null,
  // The file on disk as last opened or saved in place: its size, date and the bytes read,
  // to tell before writing in place whether another program changed it since.
  onDisk: null,
  problem: 0, // why the page opens it to look at only, or 0
  report: null, // the checker's report, as JSON
  reportText: '',
  following: null, // the timer of the text report and the preview's file, after a change
  lines: [], // what each line is read for
  revision: 0, // raised by every open, edit and save, for the tests to wait on

  listening: -1, // the button whose key is being pressed, or -1
  modifierDown: null, // the code of a modifier pressed while listening, bound once released

  // The player's edits since the file was opened or saved, and those of files before it
  // (or of the page last time) not known saved, offered for this one (edits.js).
  edits: [],
  kept: { from: '', edits: [] },
  storageOff: false, // the browser's storage refused to keep them

  // The suggestions under the favourite being typed in.
  suggestions: { input: null, index: -1, options: [], active: -1 },

  preview: {
    layout: null,
    frameMs: 16,
    clock: 0, // the time of the last frame run
    events: [], // keys pressed and released, for the frames to come
    frame: null,
    picture: '', // the items and panel last drawn, to draw again only on a change
    textPixels: [], // the menu texts' heights last drawn, in the canvas's pixels
    said: { key: null }, // the last key and the menu when it went down, for the live line
    saying: '', // what the live line is to say, once SAY_MS after it last spoke
    saidAt: -Infinity, // when the live line last changed
    shown: null, // what the picture shows: the menu's title, the hint, the vehicle being created
    held: new Set(),
    changedAt: 0, // the preview's time when the picture last changed
    ticking: false, // whether a browser frame is asked for, to run the preview's frames
    drawn: 0,
  },
  // The preview's time: the browser's clock, or for the tests a clock they move
  // themselves (window.rolvanta.stopClock).
  clock: { manual: false, time: 0 },
};
