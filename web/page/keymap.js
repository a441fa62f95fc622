// The browser's key events as the game's keyboard handler gets them: the Windows
// virtual-key code of a WM_KEYDOWN message. This table is the one place that maps
// KeyboardEvent.code (the key's place on the keyboard) to keys; it names them as the
// tools' key table does (toolkit/keys.h), whose codes reach the page through the
// WebAssembly module, so no code is written here.
//
// - Letters follow the layout, as Windows' codes do: the key that types "a" is A,
//   wherever it stands. Digits and the other keys go by the key's place.
// - Left and right Shift, Ctrl and Alt reach the handler as one code each: Windows sets
//   only the message's extended flag for the right-hand ones.
// - The numpad's Enter is Enter (extended). With Num Lock off the numpad's keys are the
//   keys printed under the digits (Home, Up, ...), as Windows reports them.
// - Punctuation keys are known on the US layout only (US_PUNCTUATION).
const WINDOWS_KEY_NAMES = {
  Backspace: 'Backspace',
  Tab: 'Tab',
  NumpadClear: 'Clear',
  Enter: 'Enter',
  NumpadEnter: 'Enter',
  ShiftLeft: 'Shift',
  ShiftRight: 'Shift',
  ControlLeft: 'Ctrl',
  ControlRight: 'Ctrl',
  AltLeft: 'Alt',
  AltRight: 'Alt',
  Pause: 'Pause',
  CapsLock: 'CapsLock',
  Escape: 'Esc',
  Space: 'Space',
  PageUp: 'PageUp',
  PageDown: 'PageDown',
  End: 'End',
  Home: 'Home',
  ArrowLeft: 'Left',
  ArrowUp: 'Up',
  ArrowRight: 'Right',
  ArrowDown: 'Down',
  PrintScreen: 'PrintScreen',
  Insert: 'Insert',
  NumpadComma: 'NumpadSeparator',
  IntlBackslash: 'IsoBackslash',
  Delete: 'Delete',
  MetaLeft: 'LeftWin',
  MetaRight: 'RightWin',
  OSLeft: 'LeftWin',
  OSRight: 'RightWin',
  ContextMenu: 'Menu',
  NumpadMultiply: 'Numpad*',
  NumpadAdd: 'Numpad+',
  NumpadSubtract: 'Numpad-',
  NumpadDecimal: 'Numpad.',
  NumpadDivide: 'Numpad/',
  NumLock: 'NumLock',
  ScrollLock: 'ScrollLock',
  Semicolon: ';',
  Equal: '=',
  Comma: ',',
  Minus: '-',
  Period: '.',
  Slash: '/',
  Backquote: '`',
  BracketLeft: '[',
  Backslash: '\\',
  BracketRight: ']',
  Quote: "'",
};
for (let i = 0; i < 10; ++i) {
  WINDOWS_KEY_NAMES['Digit' + i] = 'Digit' + i;
  WINDOWS_KEY_NAMES['Numpad' + i] = 'Numpad' + i;
}
for (let i = 0; i < 26; ++i)
  WINDOWS_KEY_NAMES['Key' + String.fromCharCode(65 + i)] = String.fromCharCode(65 + i);
for (let i = 1; i <= 24; ++i) WINDOWS_KEY_NAMES['F' + i] = 'F' + i;

// The numpad's keys with Num Lock off: the browser keeps their code and says what they
// do in `key`.
const NUMPAD_WITHOUT_NUM_LOCK = {
  Insert: 'Insert',
  End: 'End',
  ArrowDown: 'Down',
  PageDown: 'PageDown',
  ArrowLeft: 'Left',
  Clear: 'Clear',
  ArrowRight: 'Right',
  Home: 'Home',
  ArrowUp: 'Up',
  PageUp: 'PageUp',
  Delete: 'Delete',
};

// The punctuation keys' characters on the US layout, unshifted and shifted. Other layouts
// put other characters there and Windows gives those keys other codes, which the browser
// does not tell: such a key's code is unknown to the page.
const US_PUNCTUATION = {
  Semicolon: ';:',
  Equal: '=+',
  Comma: ',<',
  Minus: '-_',
  Period: '.>',
  Slash: '/?',
  Backquote: '`~',
  BracketLeft: '[{',
  Backslash: '\\|',
  BracketRight: ']}',
  Quote: '\'"',
};

// Every name a key of the browser is given, for the tests to find each in the tools' table.
export const mappedKeyNames = () =>
  Object.values(WINDOWS_KEY_NAMES).concat(Object.values(NUMPAD_WITHOUT_NUM_LOCK));

// The code the game's keyboard handler gets for this KeyboardEvent, or null when the
// page cannot know it. `codeOfName` gives the code of a key name.
export function windowsKeyCode(event, codeOfName) {
  return codeOfName[windowsKeyName(event)] ?? null;
}

// The tools' name of the key, or undefined.
function windowsKeyName(event) {
  const code = event.code || '';
  const key = event.key || '';
  const letterPlace = /^Key[A-Z]$/.test(code) || code in US_PUNCTUATION;
  // A Latin letter is its letter's key wherever the layout puts it (AZERTY's A on KeyQ,
  // its M on Semicolon); the letters of other scripts keep the US letters' codes.
  if (letterPlace && /^[a-z]$/i.test(key)) return key.toUpperCase();
  if (/^Key[A-Z]$/.test(code)) return /^\p{L}$/u.test(key) ? code.slice(3) : undefined;
  if (code in US_PUNCTUATION)
    return US_PUNCTUATION[code].includes(key) ? WINDOWS_KEY_NAMES[code] : undefined;
  if (/^Numpad(\d|Decimal)$/.test(code) && key in NUMPAD_WITHOUT_NUM_LOCK)
    return NUMPAD_WITHOUT_NUM_LOCK[key];
  return WINDOWS_KEY_NAMES[code];
}
