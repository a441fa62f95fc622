// The checker's findings beside the rows they are about, and the notices about the page
// or the file as a whole.
import { $ } from './dom.js';
import { state } from './state.js';

const SEVERITY_WORDS = { error: 'does not work', warning: 'check this', note: 'note' };

// A message about the page or the file as a whole: what went wrong and what to do. The
// same words again are told apart as announce's are, to be heard again.
// `more`, the details, stands under it to be read, not said: an alert is heard whole.
export function showNotice(text, more = '') {
  const notice = $('notice');
  notice.textContent = text !== '' && text === notice.textContent ? text + '\u00a0' : text;
  notice.hidden = text === '';
  $('notice-more').textContent = more;
  $('notice-more').hidden = more === '';
}

export function clearMessages() {
  showNotice('');
  for (const message of document.querySelectorAll('.message.bad')) message.textContent = '';
}

// Says an action's outcome to a screen reader, once and politely. Words the same as the
// last are told apart by a trailing no-break space, or nothing would be heard.
export function announce(text) {
  const region = $('announcer');
  region.textContent = text === region.textContent ? text + '\u00a0' : text;
}

// Findings for announce, short: their count, `what` befell them, and where the first
// stands, whose words are there to be read.
export function findingsWords(list, what) {
  if (list.length === 0) return '';
  const count = list.length + (list.length === 1 ? ' finding ' : ' findings ');
  return count + what + (list.length === 1 ? ', ' : ', the first ') + findingPlace(list[0]) + '.';
}

function findingPlace(finding) {
  if (finding.buttons.length) return 'at ' + finding.buttons[0];
  if (finding.favourites.length) return 'at favourite ' + finding.favourites[0];
  return finding.line === null ? 'at the top' : 'on line ' + finding.line;
}

// What the checker's findings gained or lost, for announce.
export function findingsChange(before, after) {
  const key = (f) => f.severity + ' ' + f.line + ' ' + f.message;
  const had = new Set(before.map(key)),
    has = new Set(after.map(key));
  const added = after.filter((f) => !had.has(key(f)));
  const gone = before.filter((f) => !has.has(key(f)));
  return (findingsWords(added, 'added') + ' ' + findingsWords(gone, 'gone')).trim();
}

// Runs an action started by the player; a failure becomes a notice instead of being lost.
export async function noticeOnFailure(action, what) {
  try {
    await action();
  } catch (error) {
    showNotice(what + ' (' + describeError(error) + ').');
  }
}

export function describeError(error) {
  if (!error) return 'no reason given';
  return (error.name && error.name !== 'Error' ? error.name + ': ' : '') + (error.message || error);
}

// Each finding goes beside the buttons and favourites it is about, as the checker names
// them; one about a line and neither under "Other lines"; the rest at the top.
export function placeFindings() {
  const places = {
    keys: state.facts.buttons.map(() => []),
    favourites: state.facts.favouriteKeys.map(() => []),
    general: [],
    other: new Map(),
  };
  const slotOf = Object.fromEntries(state.facts.buttons.map((b, slot) => [b.name, slot]));
  for (const finding of state.report.findings) {
    for (const name of finding.buttons) places.keys[slotOf[name]].push(finding);
    for (const number of finding.favourites) places.favourites[number - 1].push(finding);
    if (finding.buttons.length + finding.favourites.length > 0) continue;
    if (finding.line === null) places.general.push(finding);
    else places.other.set(finding.line, (places.other.get(finding.line) || []).concat(finding));
  }
  return places;
}

function findingElement(finding, withLine) {
  const item = document.createElement('div');
  item.className = 'finding ' + finding.severity;
  const severity = document.createElement('span');
  severity.className = 'severity';
  severity.textContent = SEVERITY_WORDS[finding.severity] + ': ';
  item.append(severity);
  if (withLine && finding.line !== null) item.append('line ' + finding.line + ': ');
  item.append(finding.message);
  return item;
}

// The findings in `container`, rewritten only when they differ from those it shows.
export function fillFindings(container, findings, withLine) {
  const shown = JSON.stringify(findings.map((f) => [f.severity, f.line, f.message, withLine]));
  if (container.dataset.shown === shown) return;
  container.dataset.shown = shown;
  container.replaceChildren(...findings.map((f) => findingElement(f, withLine)));
}

export function renderOtherLines(lines) {
  const other = $('other');
  const shown = JSON.stringify(
    [...lines.entries()].map(([line, f]) => [line, f, state.report.lines[line - 1]]),
  );
  if (other.dataset.shown === shown) return;
  other.dataset.shown = shown;
  other.replaceChildren();
  for (const [line, findings] of [...lines.entries()].sort((a, b) => a[0] - b[0])) {
    const text = document.createElement('div');
    text.className = 'message';
    const shown = document.createElement('span');
    shown.className = 'line-text';
    shown.textContent = state.report.lines[line - 1] ? state.report.lines[line - 1].text : '';
    text.append('Line ' + line + ': ', shown);
    other.append(text, ...findings.map((f) => findingElement(f, false)));
  }
  $('other-section').hidden = lines.size === 0;
}
