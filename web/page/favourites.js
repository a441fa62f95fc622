// The favourites: a box each, with the catalogue's names suggested as the player types.
import * as bridge from './bridge.js';
import { $, fromTemplate } from './dom.js';
import { fillFindings } from './report.js';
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

function chooseFavourite(index, text) {
  const name = text.trim();
  const message = favouriteRow(index).querySelector('.message.bad');
  const bytes = bridge.latin1Bytes(name);
  if (/\s/.test(name) || bytes === null) {
    message.textContent =
      'A model name is one word of plain letters, digits and _: the game reads only the first word.';
    return;
  }
  message.textContent = '';
  const current = favouriteWord(index);
  if (current === name || (current === null && name === '')) return;
  edit(() => bridge.setFavourite(index, bytes));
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
    input.addEventListener('input', () => showSuggestions(input, index));
    input.addEventListener('keydown', (event) => suggestionKey(event, input, index));
    input.addEventListener('change', () => chooseFavourite(index, input.value));
    input.addEventListener('blur', () => hideSuggestions());
  }
}

export function renderFavourites(findings, readOnly) {
  state.report.favourites.forEach((favourite, index) => {
    const row = favouriteRow(index);
    const input = row.querySelector('input');
    input.readOnly = readOnly;
    if (document.activeElement !== input) input.value = favouriteWord(index) ?? '';
    const shown = favourite.shown === '' ? '(empty line)' : favourite.shown;
    row.querySelector('.shown').textContent = shown;
    const unvouched = favourite.shown === state.facts.favouriteRejected && favouriteWord(index);
    row.querySelector('.badge').hidden = !unvouched;
    fillFindings(row.querySelector('.findings'), findings[index], true);
  });
}

// The suggestions: one list box under the favourite being typed in, with the catalogue's
// names that hold what is typed, by page. Arrow keys move through it, Enter takes the
// name highlighted (or what is typed), Escape closes it.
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
  } else if (event.key === 'Enter') {
    event.preventDefault();
    const option = open ? suggestions.options[suggestions.active] : null;
    if (option) input.value = option.textContent;
    hideSuggestions();
    chooseFavourite(index, input.value);
  } else if (event.key === 'Escape' && open) {
    event.preventDefault();
    hideSuggestions();
  }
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
    for (const name of names) group.append(suggestionOption(name, input, index));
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
  const where = input.getBoundingClientRect();
  box.style.left = where.left + window.scrollX + 'px';
  box.style.top = where.bottom + window.scrollY + 2 + 'px';
  box.hidden = false;
  if (suggestions.input && suggestions.input !== input) closeCombobox(suggestions.input);
  suggestions.input = input;
  suggestions.index = index;
  suggestions.active = -1;
  input.setAttribute('aria-expanded', 'true');
  input.removeAttribute('aria-activedescendant');
}

function suggestionOption(name, input, index) {
  const option = document.createElement('div');
  option.className = 'model';
  option.id = 'suggestion-' + state.suggestions.options.length;
  option.setAttribute('role', 'option');
  option.setAttribute('aria-selected', 'false');
  option.textContent = name;
  option.addEventListener('mousedown', (e) => {
    e.preventDefault();
    input.value = name;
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
