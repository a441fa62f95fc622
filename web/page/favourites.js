// The favourites: a box each, with the catalogue's names suggested as the player types.
import * as bridge from './bridge.js';
import { $, fromTemplate, setText } from './dom.js';
import { announce, fillFindings } from './report.js';
import { edit } from './settings.js';
import { state } from './state.js';

const favouriteRow = (index) => $('favourites').tBodies[0].rows[index];

// The name the file gives favourite `index`, as written, or null when no line does.
function favouriteWord(index) {
  return state.lines.reduce(
    (word, role) => (role.favourites.includes(index) ? role.word : word),
    null,
  );
}

// The message beside the favourite, also said to a screen reader; its box shows what the
// file holds again.
function tellFavourite(index, text) {
  const row = favouriteRow(index);
  setText(row.querySelector('.message.bad'), text);
  row.querySelector('input').value = favouriteWord(index) ?? '';
  announce(text);
}

function chooseFavourite(index, text) {
  const name = text.trim();
  const bytes = bridge.latin1Bytes(name);
  if (bytes === null) return tellFavourite(index, state.facts.nameNot8Bit);
  const current = favouriteWord(index);
  if (current === name || (current === null && name === ''))
    return (favouriteRow(index).querySelector('input').value = current ?? '');
  const setting = { kind: 'favourite', at: index, value: name };
  const outcome = edit(() => bridge.setFavourite(index, bytes), setting);
  if (!outcome.made || name === '') return tellFavourite(index, outcome.words);
  const shown = state.report.favourites[index].shown;
  tellFavourite(index, '');
  const showing = shown === name ? '' : ' The menu shows ' + menuShows(shown) + '.';
  announce(
    (
      'Favourite ' +
      (index + 1) +
      ' is now ' +
      name +
      '.' +
      showing +
      ' ' +
      outcome.findings
    ).trim(),
  );
}

// The favourites menu's line for a favourite, in words.
const menuShows = (shown) => (shown === '' ? 'an empty line' : shown);

const listedNames = (typed) =>
  state.catalogue.flatMap((page) => page.names.filter((n) => n.toUpperCase().includes(typed)));

// Every way out of a box (Enter, Tab, Shift+Tab, a click elsewhere, Esc with the list
// closed, the window losing focus) does the same: the suggestion highlighted is taken; else
// a name typed whole is the listed name, one the list does not hold is used as typed, and
// part of listed names takes nothing and puts the box back.
function leaveBox(input, index) {
  const suggestions = state.suggestions;
  const option = suggestions.input === input ? suggestions.options[suggestions.active] : null;
  hideSuggestions();
  delete input.dataset.typed;
  if (option) return chooseFavourite(index, option.textContent);
  const typed = input.value.trim();
  const current = favouriteWord(index) ?? '';
  if (typed === current.trim()) return (input.value = current);
  const names = listedNames(typed.toUpperCase());
  const whole = names.find((n) => n.toUpperCase() === typed.toUpperCase());
  if (whole || typed === '' || names.length === 0) return chooseFavourite(index, whole ?? typed);
  tellFavourite(
    index,
    'Nothing taken: "' +
      typed +
      '" is part of ' +
      names.length +
      ' names in the list. Choose one with the arrow keys ' +
      'and Enter, or type a whole name.',
  );
}

// The rows, made once.
export function buildFavouriteRows() {
  const favourites = $('favourites').tBodies[0];
  for (let index = 0; index < state.facts.favouriteKeys.length; ++index) {
    const row = fromTemplate('favourite-row');
    favourites.append(row);
    row.querySelector('.name').textContent = String(index + 1);
    const input = row.querySelector('input');
    input.setAttribute('aria-label', 'Favourite ' + (index + 1));
    input.addEventListener('input', () => {
      input.dataset.typed = 'yes';
      showSuggestions(input, index);
    });
    input.addEventListener('keydown', (event) => suggestionKey(event, input, index));
    input.addEventListener('change', () => leaveBox(input, index));
    input.addEventListener('blur', () => leaveBox(input, index));
  }
}

export function renderFavourites(findings, readOnly) {
  state.report.favourites.forEach((favourite, index) => {
    const row = favouriteRow(index);
    const input = row.querySelector('input');
    input.readOnly = readOnly;
    const word = favouriteWord(index) ?? '';
    // What the player is typing stays until the box is left (leaveBox).
    const typing = document.activeElement === input && input.dataset.typed;
    if (!typing && input.value !== word) input.value = word;
    setText(row.querySelector('.shown'), favourite.shown === '' ? '(empty line)' : favourite.shown);
    const unvouched = favourite.shown === state.facts.favouriteRejected && favouriteWord(index);
    row.querySelector('.badge').hidden = !unvouched;
    fillFindings(row.querySelector('.findings'), findings[index], true);
  });
}

// The suggestions: one list box under the favourite being typed in, with the catalogue's
// names that hold what is typed, by page. Arrow keys move through it, Enter takes the
// name highlighted (or what is typed, leaveBox), Escape closes it.
function suggestionKey(event, input, index) {
  if (input.readOnly) return;
  const suggestions = state.suggestions;
  const open = suggestions.input === input;
  if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
    event.preventDefault();
    if (!open) return showSuggestions(input, index);
    const step = event.key === 'ArrowDown' ? 1 : -1;
    const count = suggestions.options.length;
    if (count > 0) highlight((suggestions.active + step + count) % count);
  } else if (event.key === 'Enter' || (event.key === 'Escape' && !open)) {
    event.preventDefault();
    leaveBox(input, index);
  } else if (event.key === 'Escape') {
    event.preventDefault();
    hideSuggestions();
  }
}

// The window losing focus leaves the box as Tab would; its own blur then finds it settled.
export function wireFavourites() {
  window.addEventListener('blur', () => {
    const index = [...document.querySelectorAll('#favourites input')].indexOf(
      document.activeElement,
    );
    if (index >= 0) leaveBox(document.activeElement, index);
  });
}

function showSuggestions(input, index) {
  if (input.readOnly) return;
  const suggestions = state.suggestions;
  const box = $('suggestions');
  const wanted = input.value.trim().toUpperCase();
  box.replaceChildren();
  suggestions.options = [];
  state.catalogue.forEach((page, number) => {
    const names = page.names.filter((n) => n.toUpperCase().includes(wanted));
    if (!names.length) return;
    const group = document.createElement('div');
    group.setAttribute('role', 'group');
    const heading = document.createElement('div');
    heading.className = 'page';
    heading.setAttribute('aria-hidden', 'true');
    heading.textContent = 'Page ' + (number + 1) + ': ' + page.caption;
    group.setAttribute('aria-label', heading.textContent);
    group.append(heading);
    for (const name of names) group.append(suggestionOption(name, index));
    box.append(group);
  });
  if (suggestions.options.length === 0) {
    const none = document.createElement('div');
    none.className = 'page';
    none.setAttribute('role', 'option');
    none.setAttribute('aria-disabled', 'true');
    none.textContent = 'Not in the built-in list: press Enter to use it anyway';
    box.append(none);
  }
  // The list stands in the box's own cell, so that a screen reader going into it and
  // back says no leaving and entering of the table each time.
  if (box.parentElement !== input.parentElement) input.parentElement.append(box);
  const where = input.getBoundingClientRect();
  box.style.left = where.left + window.scrollX + 'px';
  box.style.top = where.bottom + window.scrollY + 2 + 'px';
  box.hidden = false;
  announceSuggestions(suggestions.options);
  if (suggestions.input && suggestions.input !== input) closeCombobox(suggestions.input);
  suggestions.input = input;
  suggestions.index = index;
  suggestions.active = -1;
  input.setAttribute('aria-expanded', 'true');
  input.removeAttribute('aria-activedescendant');
}

// The suggestions opened or changed, said: how many, and the first.
function announceSuggestions(options) {
  if (options.length === 0) return announce('No name in the built-in list holds that.');
  const count = options.length + (options.length === 1 ? ' suggestion' : ' suggestions');
  announce(count + ', first ' + options[0].textContent + '.');
}

function suggestionOption(name, index) {
  const option = document.createElement('div');
  option.className = 'model';
  option.id = 'suggestion-' + state.suggestions.options.length;
  option.setAttribute('role', 'option');
  option.setAttribute('aria-selected', 'false');
  option.textContent = name;
  option.addEventListener('mousedown', (e) => {
    e.preventDefault();
    hideSuggestions();
    chooseFavourite(index, name);
  });
  state.suggestions.options.push(option);
  return option;
}

function highlight(at) {
  const suggestions = state.suggestions;
  const before = suggestions.options[suggestions.active];
  if (before) {
    before.classList.remove('chosen');
    before.setAttribute('aria-selected', 'false');
  }
  suggestions.active = at;
  const option = suggestions.options[at];
  option.classList.add('chosen');
  option.setAttribute('aria-selected', 'true');
  option.scrollIntoView({ block: 'nearest' });
  suggestions.input.setAttribute('aria-activedescendant', option.id);
}

function closeCombobox(input) {
  input.setAttribute('aria-expanded', 'false');
  input.removeAttribute('aria-activedescendant');
}

function hideSuggestions() {
  const suggestions = state.suggestions;
  $('suggestions').hidden = true;
  if (suggestions.input) closeCombobox(suggestions.input);
  suggestions.input = null;
  suggestions.options = [];
  suggestions.active = -1;
}
