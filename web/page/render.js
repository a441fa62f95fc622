// Shows the file as it stands after every open, edit and save.
import { $, setText } from './dom.js';
import { renderFavourites } from './favourites.js';
import { keyText, renderKeys } from './keys.js';
import { saveWay } from './file.js';
import { drawPreview, labelPressButtons } from './preview.js';
import { placeFindings, fillFindings, renderOtherLines } from './report.js';
import { unsaved } from './settings.js';
import { state } from './state.js';

const SAVE_WORDS = { 'in place': 'Save', dialog: 'Save as…', download: 'Save (download)' };

export function render() {
  const readOnly = state.problem !== 0;
  document.body.classList.toggle('read-only', readOnly);
  const status = $('file-status');
  setText(status, 'Editing: ' + state.name + (readOnly ? ' (to look at only)' : ''));
  const changed = unsaved();
  status.classList.toggle('unsaved', changed);
  $('save').disabled = readOnly || !changed;
  setText($('save'), SAVE_WORDS[saveWay()]);
  $('download').disabled = readOnly;
  $('problem').hidden = !readOnly;
  setText($('problem'), state.facts.problems[state.problem]);

  const places = placeFindings();
  fillFindings($('general'), places.general, true);
  renderKeys(places.keys);
  renderFavourites(places.favourites, readOnly);
  renderOtherLines(places.other);
  const activate = state.report.buttons[state.facts.activateSlot];
  setText($('activate-name'), activate.code !== null ? keyText(activate.code) : 'unbound');
  $('tab-bound').hidden = !state.report.buttons.some((b) => b.code === state.codeOfName.Tab);
  if (state.preview.frame) {
    drawPreview();
    labelPressButtons();
  }
}
