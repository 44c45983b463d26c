// The machine's kernels as the page compiles them: the GoogleTest program of tests/wasm, built
// in WebAssembly with the page's flags (./scripts/web --test builds it), run under Node's V8.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import { ROOT } from './browser.mjs';

const PROGRAM = join(ROOT, 'build-web/cmake/tests/wasm/test_kernels_wasm.js');

test('the kernels\' tests pass in WebAssembly', () => {
  assert.ok(existsSync(PROGRAM), `no ${PROGRAM}: build it with ./scripts/web --test`);
  // Debian's emscripten would fetch the module with Node's fetch, which cannot read a file.
  const result = spawnSync(process.execPath, ['--no-experimental-fetch', PROGRAM], { encoding: 'utf8' });
  assert.equal(result.status, 0, `${result.stdout}\n${result.stderr}`);
  assert.match(result.stdout, /\[  PASSED  \] \d+ tests?\./);
});
