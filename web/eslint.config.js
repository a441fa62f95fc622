'use strict';
// ESLint for the settings page's scripts (web/*.js) and its tests (web/tests/*.js), run
// from this folder by scripts/format with the modules of web/tests (npm ci there).
const fs = require('node:fs');
const path = require('node:path');
const { createRequire } = require('node:module');

const testsRequire = createRequire(path.join(__dirname, 'tests', 'package.json'));
const js = testsRequire('@eslint/js');
const globals = testsRequire('globals');

// The names a page script declares at its top level, which the page's other <script>
// elements share: its lines that start with a declaration (its top level, as formatted).
function topLevelNames(file) {
  const text = fs.readFileSync(path.join(__dirname, file), 'utf8');
  const declaration = /^(?:const|let|var|(?:async\s+)?function\*?|class)\s+([$\w]+)/gm;
  return Object.fromEntries([...text.matchAll(declaration)].map((match) => [match[1], 'readonly']));
}

// What build_page.cmake puts into the page beside the scripts: the module's factory, the
// wasm in base64 and the sample settings.
const BUILT = {
  createRolvantaModule: 'readonly',
  WASM_BASE64: 'readonly',
  SAMPLE_SETTINGS: 'readonly',
};

module.exports = [
  js.configs.recommended,
  {
    files: ['*.js'],
    ignores: ['eslint.config.js'],
    languageOptions: {
      sourceType: 'script',
      globals: { ...globals.browser, ...BUILT },
    },
    rules: {
      // A top-level declaration of one script is used by the scripts after it.
      'no-unused-vars': ['error', { vars: 'local' }],
    },
  },
  {
    // page.js comes after keymap.js on the page.
    files: ['page.js'],
    languageOptions: { globals: topLevelNames('keymap.js') },
  },
  {
    files: ['eslint.config.js', 'tests/*.js'],
    languageOptions: {
      sourceType: 'commonjs',
      globals: { ...globals.node },
    },
  },
  {
    // The functions the tests hand to page.evaluate run in the page, with its globals.
    files: ['tests/*.js'],
    languageOptions: {
      globals: {
        ...globals.browser,
        ...BUILT,
        ...topLevelNames('keymap.js'),
        ...topLevelNames('page.js'),
      },
    },
  },
];
