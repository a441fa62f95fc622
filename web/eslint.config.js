'use strict';
// ESLint for the settings page's scripts (web/page/*.js, ES modules) and its tests
// (web/tests/*.js), run from this folder by scripts/format with the modules of web/tests
// (npm ci there).
const path = require('node:path');
const { createRequire } = require('node:module');

const testsRequire = createRequire(path.join(__dirname, 'tests', 'package.json'));
const js = testsRequire('@eslint/js');
const globals = testsRequire('globals');

// What build_page.cmake puts into the page before its scripts: the module's factory, the
// wasm in base64 and the sample settings.
const BUILT = {
  createRolvantaModule: 'readonly',
  WASM_BASE64: 'readonly',
  SAMPLE_SETTINGS: 'readonly',
};

module.exports = [
  js.configs.recommended,
  {
    files: ['page/*.js'],
    languageOptions: {
      sourceType: 'module',
      globals: { ...globals.browser, ...BUILT },
    },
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
    languageOptions: { globals: { ...globals.browser, ...BUILT } },
  },
];
