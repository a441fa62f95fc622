export const $ = (id) => document.getElementById(id);

// Sets an element's text only when it differs: a screen reader hears every change of
// the page, and a flood of them, one for each row, makes it drop the live region's.
export function setText(element, text) {
  if (element.textContent !== text) element.textContent = text;
}

// A copy of the element that the <template> `id` holds.
export function fromTemplate(id) {
  return $(id).content.firstElementChild.cloneNode(true);
}
