'use strict';
// The settings page heard through a real screen reader: Orca under Xvfb with
// speech-dispatcher, its every utterance written by espeak-ng and waited for as long as it
// lasts, the page in a visible Firefox ESR or Chromium, driven by X key events as a
// blind player drives it. Each step asserts what Orca said (its debug file's SPEECH
// OUTPUT lines) and the transcript gives the seconds from the key to the end of what it
// said. Run by scripts/listen:
//   node web/tests/listen.js PAGE [chromium|firefox]...
const assert = require('node:assert/strict');
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pageThatCannotStart } = require('./browsers.js');

const PAGE = path.resolve(process.argv[2] || 'build/web/Rolvanta-settings.html');
const BROWSERS = process.argv.slice(3).length ? process.argv.slice(3) : ['firefox', 'chromium'];
const TITLE = 'Rolvanta settings';
const STEP_LIMIT_MS = 20000; // what a step may take to be heard before it fails
const QUIET_MS = 1500; // no new speech this long after the words awaited: the step is over
// About five seconds of speech at Orca's default rate, about 170 words a minute.
const MOST_WORDS = 15;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const started = [];

function run(command, args, env, options = {}) {
  const child = spawn(command, args, { env, stdio: ['ignore', 'ignore', 'ignore'], ...options });
  started.push(child);
  return child;
}

// A process's children and theirs, read from /proc, so that each is ended by its id.
function descendants(pid) {
  const parents = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync('/proc/' + entry + '/stat', 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      parents.set(Number(entry), ppid);
    } catch {
      // gone already
    }
  }
  const found = [];
  const walk = (parent) => {
    for (const [child, ppid] of parents) {
      if (ppid !== parent) continue;
      found.push(child);
      walk(child);
    }
  };
  walk(pid);
  return found;
}

function end(child) {
  if (child.exitCode !== null || child.signalCode !== null) return;
  for (const pid of [child.pid, ...descendants(child.pid)]) {
    try {
      process.kill(pid, 'SIGTERM');
    } catch {
      // ended on its own
    }
  }
}

async function until(what, test, limit = 20000) {
  const from = Date.now();
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() - from > limit) throw new Error('timed out waiting for ' + what);
    await sleep(100);
  }
}

// The utterance command: the text on stdin, speech-dispatcher's rate (-100 to 100) and
// the log. It lasts as long as espeak-ng's audio of the text; speech-dispatcher kills it
// when the screen reader stops speech, and then it logs no end.
const SPEAK = `#!/bin/sh
text=$(cat)
wav="$(dirname "$2")/utterance-$$.wav"
rate=$((175 + \${1%.*} * 3 / 2))
echo "start $(date +%s%3N) $$ $text" >> "$2"
espeak-ng -s "$rate" -w "$wav" -- "$text" 2>/dev/null
size=$(stat -c %s "$wav")
rm -f "$wav"
sleep "$(echo "($size - 44) / 44100" | bc -l)"
echo "end $(date +%s%3N) $$" >> "$2"
`;

function writeSpeechConfig(work) {
  fs.mkdirSync(path.join(work, 'speechd', 'modules'), { recursive: true });
  fs.writeFileSync(path.join(work, 'speak'), SPEAK, { mode: 0o755 });
  fs.writeFileSync(
    path.join(work, 'speechd', 'speechd.conf'),
    'AddModule "listen" "sd_generic" "listen.conf"\nDefaultModule listen\n' +
      'DefaultRate 0\nAudioOutputMethod "alsa"\nLogLevel 2\n',
  );
  fs.writeFileSync(
    path.join(work, 'speechd', 'modules', 'listen.conf'),
    `GenericExecuteSynth "printf %s \\'$DATA\\' | exec ${work}/speak $RATE ${work}/speech.log"\n` +
      'GenericLanguage "en" "en" "utf-8"\nAddVoice "en" "MALE1" "en"\nDefaultVoice "en"\n',
  );
  // The module opens an audio device it never plays on: ALSA's null device.
  fs.writeFileSync(path.join(work, 'home', '.asoundrc'), 'pcm.!default { type null }\n');
}

async function startX(env) {
  const xvfb = run(
    'Xvfb',
    ['-displayfd', '3', '-screen', '0', '1366x900x24', '-nolisten', 'tcp'],
    env,
    {
      stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
    },
  );
  let text = '';
  xvfb.stdio[3].on('data', (data) => (text += data));
  const display = await until('Xvfb', () => /\n/.test(text) && text.trim());
  env.DISPLAY = ':' + display;
}

function busAnswers(env, destination, object, method) {
  try {
    execFileSync(
      'dbus-send',
      ['--session', '--print-reply', '--dest=' + destination, object, method],
      { env, stdio: 'ignore', timeout: 2000 },
    );
    return true;
  } catch {
    return false;
  }
}

// Xvfb, a session bus, speech-dispatcher, the accessibility bus and Orca, each in turn
// once the one before answers.
async function startSession(work) {
  for (const folder of ['home', 'run', 'config', 'data']) fs.mkdirSync(path.join(work, folder));
  fs.chmodSync(path.join(work, 'run'), 0o700);
  const env = {
    PATH: process.env.PATH,
    HOME: path.join(work, 'home'),
    XDG_RUNTIME_DIR: path.join(work, 'run'),
    XDG_CONFIG_HOME: path.join(work, 'config'),
    XDG_DATA_HOME: path.join(work, 'data'),
    LANG: 'C.UTF-8',
    NO_AT_BRIDGE: '0',
  };
  writeSpeechConfig(work);
  await startX(env);
  const bus = path.join(work, 'run', 'bus');
  run('dbus-daemon', ['--session', '--nofork', '--address=unix:path=' + bus], env);
  env.DBUS_SESSION_BUS_ADDRESS = 'unix:path=' + bus;
  await until('the session bus', () => fs.existsSync(bus));
  const socket = path.join(work, 'run', 'speechd.sock');
  env.SPEECHD_ADDRESS = 'unix_socket:' + socket;
  run(
    'speech-dispatcher',
    [
      '-C',
      path.join(work, 'speechd'),
      '-s',
      '-t',
      '0',
      '-c',
      'unix_socket',
      '-S',
      socket,
      '-L',
      work,
    ],
    env,
  );
  await until('speech-dispatcher', () => fs.existsSync(socket));
  run('/usr/libexec/at-spi-bus-launcher', ['--launch-immediately'], env);
  await until('the accessibility bus', () =>
    busAnswers(env, 'org.a11y.Bus', '/org/a11y/bus', 'org.a11y.Bus.GetAddress'),
  );
  const debug = path.join(work, 'orca.debug');
  // Orca's debug file, opened line-buffered so that each line is there once written; and
  // no reading of the page through once it loads, which Tab would start from wherever it
  // was cut, differently from run to run.
  const orca =
    'import builtins, runpy, sys\n' +
    'import orca.settings\n' +
    'orca.settings.sayAllOnLoad = False\n' +
    'plain = builtins.open\n' +
    'builtins.open = lambda f, m="r", *a, **k: plain(f, m, 1) if f == sys.argv[2] else plain(f, m, *a, **k)\n' +
    'sys.argv = ["orca", "--debug-file", sys.argv[2]]\n' +
    'runpy.run_path("/usr/bin/orca", run_name="__main__")\n';
  run('/usr/bin/python3', ['-c', orca, 'orca', debug], env);
  const speech = new Speech(debug, path.join(work, 'speech.log'));
  await until('Orca', () => speech.all().some((s) => /Screen reader on/.test(s.text)), 30000);
  return { env, speech };
}

// What Orca said (its debug file) and when each utterance began and ended (the log of
// the utterance command).
class Speech {
  constructor(debug, log) {
    this.debug = debug;
    this.log = log;
  }
  all() {
    if (!fs.existsSync(this.debug)) return [];
    const said = [];
    for (const line of fs.readFileSync(this.debug, 'utf8').split('\n')) {
      // SPEECH OUTPUT: 'text' then the voice, as {...} or [{...}]; a key's echo ends in a space.
      const match = /SPEECH OUTPUT: '(.*)'\s*\[?\{.*$/.exec(line);
      if (match && match[1].trim()) said.push({ text: match[1].trim(), key: / $/.test(match[1]) });
    }
    return said;
  }
  // Utterances as speech-dispatcher spoke them: text, start and end (null when cut).
  utterances() {
    if (!fs.existsSync(this.log)) return [];
    const byId = new Map();
    const list = [];
    for (const line of fs.readFileSync(this.log, 'utf8').split('\n')) {
      const match = /^(start|end) (\d+) (\d+) ?(.*)$/.exec(line);
      if (!match) continue;
      if (match[1] === 'start') {
        const utterance = { text: match[4], start: Number(match[2]), end: null };
        byId.set(match[3], utterance);
        list.push(utterance);
      } else if (byId.has(match[3])) byId.get(match[3]).end = Number(match[2]);
    }
    return list;
  }
}

// ----- The browsers, visible under the session's display.

const FIREFOX_PREFS = {
  'accessibility.force_disabled': 0,
  'browser.aboutwelcome.enabled': false,
  'browser.startup.homepage_override.mstone': 'ignore',
  'browser.shell.checkDefaultBrowser': false,
  'datareporting.policy.dataSubmissionEnabled': false,
  'browser.download.dir': '',
  'browser.download.folderList': 2,
  'browser.download.useDownloadDir': true,
  'services.settings.server': 'data:,#remote-settings-dummy/v1',
  'app.update.enabled': false,
  'browser.tabs.warnOnClose': false,
  'toolkit.telemetry.reportingpolicy.firstRun': false,
};

// The browser `name` on the page at `url`, with a profile of its own each time.
function startBrowser(name, env, work, url) {
  const profile = fs.mkdtempSync(path.join(work, 'profile-' + name + '-'));
  const downloads = fs.mkdtempSync(path.join(work, 'downloads-' + name + '-'));
  if (name === 'firefox') {
    const prefs = { ...FIREFOX_PREFS, 'browser.download.dir': downloads };
    fs.writeFileSync(
      path.join(profile, 'user.js'),
      Object.entries(prefs)
        .map(
          ([key, value]) =>
            'user_pref(' + JSON.stringify(key) + ', ' + JSON.stringify(value) + ');',
        )
        .join('\n'),
    );
    const browserEnv = { ...env, GNOME_ACCESSIBILITY: '1', MOZ_ENABLE_WAYLAND: '0' };
    return run(
      'firefox-esr',
      ['--no-remote', '--profile', profile, '--width', '1366', '--height', '900', url],
      browserEnv,
    );
  }
  fs.writeFileSync(path.join(profile, 'First Run'), '');
  return run(
    'chromium',
    [
      '--no-sandbox',
      '--force-renderer-accessibility',
      '--user-data-dir=' + profile,
      '--no-first-run',
      '--no-default-browser-check',
      '--disable-gpu',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--password-store=basic',
      '--window-position=0,0',
      '--window-size=1366,900',
      url,
    ],
    { ...env, HOME: env.HOME },
  );
}

// ----- The walk: keys as a blind player presses them, and what each must bring.

function xdotool(env, ...args) {
  return execFileSync('xdotool', args, { env, encoding: 'utf8' }).trim();
}

// A step: `keys` (xdotool key names, or { type: text, focused }), what must be heard
// (`hear`, regular expressions, each in one utterance of the step or across them) and
// what must not (`never`); `theirs`: in the browser's own controls, whose words are not
// the page's to judge as short or said once.
function walk(browser) {
  const first = [
    { name: 'the page opens', keys: [], hear: [/Rolvanta settings/] },
    { name: 'Tab to the first button', keys: ['Tab'], hear: [/Open Rolvanta\.ini/] },
    { name: 'Tab to the sample', keys: ['Tab'], hear: [/Start from the sample/] },
    { name: 'Enter opens the sample', keys: ['Return'], hear: [/Opened the sample/] },
    { name: 'Tab to the download', keys: ['Tab'], hear: [/Download Rolvanta\.ini/] },
    {
      name: 'Enter downloads it',
      keys: ['Return'],
      hear: [/^Your file was handed to the browser's downloads as Rolvanta\.ini\.$/m],
    },
    // Firefox shows its downloads panel, with the focus, after a download; Esc gives the
    // focus back to the page, of which Orca says nothing.
    { name: 'Esc closes the downloads panel', keys: ['Escape'], hear: [], only: 'firefox' },
    {
      name: "Tab to bActivate's key",
      keys: ['Tab'],
      hear: [/bActivate/, /F4 \(115\)/, /opens/i],
    },
    {
      name: 'Space listens for a key',
      keys: ['space'],
      hear: [/press the key for bActivate now/i, /Esc/],
    },
    { name: 'F2 becomes its key', keys: ['F2'], hear: [/bActivate is now F2 \(113\)/] },
    { name: 'Tab to its code box', keys: ['Tab'], hear: [/Key code for bActivate/, /empty/i] },
    { name: 'Tab to its Set button', keys: ['Tab'], hear: [/Set the code for bActivate/] },
    { name: "Tab to bSelect's key", keys: ['Tab'], hear: [/bSelect/, /Enter \(13\)/] },
    { name: 'Space listens again', keys: ['space'], hear: [/press the key for bSelect now/i] },
    {
      name: "Backspace, bBack's key, for bSelect",
      keys: ['BackSpace'],
      hear: [/^bSelect is now Backspace \(8\)\. 1 finding added, at b\w+\.$/m],
    },
    { name: 'Space listens once more', keys: ['space'], hear: [/press the key for bSelect now/i] },
    {
      name: 'Enter for bSelect again',
      keys: ['Return'],
      hear: [/^bSelect is now Enter \(13\)\. 1 finding gone, at b\w+\.$/m],
    },
    { name: 'H to the favourites', keys: ['h'], repeat: 3, hear: [/Favourites/] },
    { name: 'Tab to favourite 1', keys: ['Tab'], hear: [/Favourite 1/, /ADDER/] },
    {
      name: 'typing opens the suggestions',
      keys: ['ctrl+a', { type: 'BUZ' }],
      hear: [/suggestion/i, /BUZZARD/],
    },
    { name: 'Down to the first', keys: ['Down'], hear: [/BUZZARD/] },
    { name: 'Enter takes it', keys: ['Return'], hear: [/Favourite 1 is now BUZZARD/] },
    { name: 'Shift+Tab leaves the box', keys: ['shift+Tab'], hear: [/Set the code for bInto/] },
  ].map((step) => ({ ...step, part: 'setup' }));
  const preview = [
    { name: 'H to the preview', keys: ['h'], repeat: 8, hear: [/Try it/] },
    { name: 'Tab to Start again', keys: ['Tab'], hear: [/Start again/] },
    {
      name: 'Tab to the preview',
      keys: ['Tab'],
      hear: [/opens/, /Tab/],
    },
    {
      name: 'the activate key opens the menu',
      keys: [process.env.ONLY === 'preview' ? 'F4' : 'F2'],
      hear: [/opened/i],
    },
    { name: 'Down moves', keys: ['Down'], hear: [/2 of/] },
    { name: 'Enter opens the page', keys: ['Return'], hear: [/Cars, Vans, Trucks A: ADDER, 1 of/] },
    {
      name: 'Enter creates its vehicle',
      keys: ['Return'],
      hear: [/^Created ADDER\.$/m],
      never: [/closed/i],
    },
    { name: 'Down moves on', keys: ['Down'], hear: [/, 2 of/] },
    { name: 'Tab to the press of bInto', keys: ['Tab'], repeat: 9, hear: [/Press bInto/] },
    { name: 'Enter presses bInto', keys: ['Return'], hear: [/^Created /m] },
  ];
  return [...first, ...preview].filter((step) => !step.only || step.only === browser);
}

// A page that cannot start, opened from the address bar of a browser that shows the page
// (Orca takes no event from a browser started on a page until it is the active program,
// by which time the page has spoken): its alert alone is heard, the details under it not.
// The address bar is the browser's: its words are not judged. Chromium alone: Firefox
// may still be building the page's accessible tree when the alert is raised, even after
// the load event, and then gives it to Orca as part of the page's load, which Orca does
// not announce (heard in 4 of 7 runs).
const cannotStart = (work) => [
  { name: 'the page opens', keys: [], hear: [/Rolvanta settings/] },
  {
    name: 'the address of a copy that cannot start typed',
    keys: ['ctrl+l', { type: 'file://' + pageThatCannotStart(PAGE, work), focused: true }],
    hear: [],
    theirs: true,
  },
  {
    name: 'Enter opens it',
    keys: ['Return'],
    hear: [/^The page could not start its settings engine\.$/m],
    never: [/The error: /, /Reload the page/],
  },
];

// The walks in a browser, each on a page of its own: the first minute and a spawn in the
// preview, then (in Chromium) a page that cannot start. ONLY=preview walks the preview's
// steps alone, ONLY=alerts the page that cannot start alone.
function walks(browser, work) {
  const only = process.env.ONLY;
  const first = walk(browser).filter((step) => !only || step.part === undefined);
  const alerts =
    browser === 'chromium' ? [{ url: 'file://' + PAGE, steps: cannotStart(work) }] : [];
  if (only === 'alerts') return alerts;
  return [{ url: 'file://' + PAGE, steps: first }, ...(only === 'preview' ? [] : alerts)];
}

function pressKeys(env, window, keys) {
  for (const key of keys) {
    // Typed into what has the focus, which may be the browser's own controls.
    if (typeof key === 'object' && key.focused) xdotool(env, 'type', '--delay', '120', key.type);
    else if (typeof key === 'object')
      xdotool(env, 'type', '--window', window, '--delay', '120', key.type);
    else xdotool(env, 'key', '--clearmodifiers', key);
  }
}

async function hearStep(speech, step, from) {
  const began = Date.now();
  const heard = () => speech.all().slice(from);
  const words = () =>
    heard()
      .filter((s) => !s.key)
      .map((s) => s.text)
      .join('\n');
  const missing = () => step.hear.filter((pattern) => !pattern.test(words()));
  let count = 0,
    still = Date.now();
  for (;;) {
    const now = heard().length;
    if (now !== count) {
      count = now;
      still = Date.now();
    }
    const speaking = speech
      .utterances()
      .some((u) => u.end === null && Date.now() - u.start < 15000);
    const quiet = !speaking && Date.now() - still > QUIET_MS;
    if (quiet && (missing().length === 0 || step.repeat)) break;
    if (Date.now() - began > STEP_LIMIT_MS) break;
    await sleep(100);
  }
  return { heard: heard(), missing: missing(), count: from + heard().length };
}

// The seconds from the step's key to the end of the last utterance it brought.
function secondsHeard(speech, since, texts) {
  const spoken = speech.utterances().filter((u) => u.start >= since);
  const last = spoken.reduce((latest, u) => Math.max(latest, u.end || u.start), since);
  const cut = spoken.filter((u) => u.end === null).length;
  return { seconds: (last - since) / 1000, cut, spoken: spoken.length, texts };
}

async function walkIn(browser, session, work, { url, steps }) {
  const { env, speech } = session;
  const child = startBrowser(browser, env, work, url);
  const window = await until(
    browser + "'s window",
    () => {
      try {
        return xdotool(env, 'search', '--onlyvisible', '--name', TITLE).split('\n')[0];
      } catch {
        return null;
      }
    },
    60000,
  );
  xdotool(env, 'windowfocus', '--sync', window);
  const failures = [];
  const transcript = [];
  let count = speech.all().length;
  for (const step of steps) {
    const since = Date.now();
    pressKeys(env, window, step.keys);
    let result = await hearStep(speech, step, count);
    // A key pressed until what the step awaits is heard (Orca's H through the headings).
    for (let more = step.repeat || 0; more > 0 && result.missing.length; --more) {
      pressKeys(env, window, step.keys);
      result = await hearStep(speech, step, count);
    }
    count = result.count;
    const timing = secondsHeard(speech, since, result.heard);
    const said = result.heard.filter((s) => !s.key).map((s) => s.text);
    const judged = step.theirs ? [] : said;
    const repeated = judged.filter((text, i) => judged.indexOf(text) !== i);
    const long = judged.filter((text) => text.split(/\s+/).length > MOST_WORDS);
    const never = (step.never || []).filter((pattern) => said.some((text) => pattern.test(text)));
    transcript.push({ step: step.name, ...timing });
    const problems = [];
    if (result.missing.length) problems.push('not heard: ' + result.missing.join(', '));
    if (repeated.length) problems.push('said twice: ' + repeated.join(' | '));
    if (never.length) problems.push('heard what must not be: ' + never.join(', '));
    if (long.length) problems.push('over ' + MOST_WORDS + ' words: ' + long.join(' | '));
    console.log(
      '  ' +
        timing.seconds.toFixed(1).padStart(5) +
        ' s  ' +
        step.name +
        (problems.length ? '  FAILS' : ''),
    );
    for (const s of result.heard)
      console.log('           ' + (s.key ? '[' + s.text + ']' : '"' + s.text + '"'));
    for (const problem of problems) console.log('           ! ' + problem);
    if (problems.length) failures.push(step.name + ': ' + problems.join('; '));
  }
  end(child);
  await until(browser + ' to end', () => child.exitCode !== null || child.signalCode !== null);
  return { transcript, failures };
}

async function main() {
  assert.ok(
    fs.existsSync(PAGE),
    'no page at ' + PAGE + ': build it first (cmake --build --preset web)',
  );
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'rolvanta-listen-'));
  let failed = false;
  try {
    const session = await startSession(work);
    for (const browser of BROWSERS) {
      console.log(browser + ':');
      for (const pageWalk of walks(browser, work)) {
        const { failures } = await walkIn(browser, session, work, pageWalk);
        if (failures.length) failed = true;
      }
    }
  } finally {
    for (const child of started.reverse()) end(child);
    if (!process.env.KEEP) fs.rmSync(work, { recursive: true, force: true });
    else console.log('kept ' + work);
  }
  process.exitCode = failed ? 1 : 0;
}

for (const signal of ['SIGINT', 'SIGTERM']) {
  process.on(signal, () => {
    for (const child of started.reverse()) end(child);
    process.exit(130);
  });
}

main().catch((error) => {
  console.error(error);
  for (const child of started.reverse()) end(child);
  process.exitCode = 2;
});
