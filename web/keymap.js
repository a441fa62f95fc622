'use strict';
// The browser's key events as the game's keyboard handler gets them: the Windows
// virtual-key code of a WM_KEYDOWN message. This table is the one place that maps
// KeyboardEvent.code (the key's place on the keyboard) to those codes; key names come
// from the checker's table (checker/keys.cpp) through the WebAssembly module.
//
// - Letters follow the layout, as Windows' codes do: the key that types "a" is 65,
//   wherever it stands. Everything else goes by the key's place.
// - Left and right Shift, Ctrl and Alt reach the handler as one code each (16, 17, 18):
//   Windows sets only the message's extended flag for the right-hand ones.
// - The numpad's Enter is Enter (13, extended). With Num Lock off the numpad's keys are
//   the keys printed under the digits (Home, Up, ...), as Windows reports them.
// - The punctuation keys' codes are those of the US layout.
const WINDOWS_KEY_CODES = {
  Backspace: 8, Tab: 9, NumpadClear: 12, Enter: 13, NumpadEnter: 13,
  ShiftLeft: 16, ShiftRight: 16, ControlLeft: 17, ControlRight: 17, AltLeft: 18, AltRight: 18,
  Pause: 19, CapsLock: 20, Escape: 27, Space: 32,
  PageUp: 33, PageDown: 34, End: 35, Home: 36,
  ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40,
  PrintScreen: 44, Insert: 45, Delete: 46,
  MetaLeft: 91, MetaRight: 92, OSLeft: 91, OSRight: 92, ContextMenu: 93,
  NumpadMultiply: 106, NumpadAdd: 107, NumpadSubtract: 109, NumpadDecimal: 110,
  NumpadDivide: 111, NumpadComma: 108,
  NumLock: 144, ScrollLock: 145,
  Semicolon: 186, Equal: 187, Comma: 188, Minus: 189, Period: 190, Slash: 191,
  Backquote: 192, BracketLeft: 219, Backslash: 220, BracketRight: 221, Quote: 222,
  IntlBackslash: 226,
};
// Digit0-Digit9 48-57, KeyA-KeyZ 65-90, Numpad0-Numpad9 96-105, F1-F24 112-135.
for (let i = 0; i < 10; ++i) {
  WINDOWS_KEY_CODES['Digit' + i] = 48 + i;
  WINDOWS_KEY_CODES['Numpad' + i] = 96 + i;
}
for (let i = 0; i < 26; ++i) WINDOWS_KEY_CODES['Key' + String.fromCharCode(65 + i)] = 65 + i;
for (let i = 1; i <= 24; ++i) WINDOWS_KEY_CODES['F' + i] = 111 + i;

// The numpad's keys with Num Lock off: the browser keeps their code and says what they
// do in `key`.
const NUMPAD_WITHOUT_NUM_LOCK = {
  Insert: 45, End: 35, ArrowDown: 40, PageDown: 34, ArrowLeft: 37, Clear: 12,
  ArrowRight: 39, Home: 36, ArrowUp: 38, PageUp: 33, Delete: 46,
};

// The code the game's keyboard handler gets for this KeyboardEvent, or null when the
// browser does not say which key it is.
function windowsKeyCode(event) {
  const code = event.code || '';
  if (/^Key[A-Z]$/.test(code) && /^[a-z]$/i.test(event.key || ''))
    return event.key.toUpperCase().charCodeAt(0);
  if (/^Numpad(\d|Decimal)$/.test(code) && event.key in NUMPAD_WITHOUT_NUM_LOCK)
    return NUMPAD_WITHOUT_NUM_LOCK[event.key];
  if (code in WINDOWS_KEY_CODES) return WINDOWS_KEY_CODES[code];
  return null;
}
