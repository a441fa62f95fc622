export const $ = (id) => document.getElementById(id);

// A copy of the element that the <template> `id` holds.
export function fromTemplate(id) {
  return $(id).content.firstElementChild.cloneNode(true);
}
