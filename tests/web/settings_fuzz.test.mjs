// The page's settings under the fuzzer's checks: a fixed run of it, and the addresses it found.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { check, fuzz, loadSettings } from './settings_fuzz.mjs';

describe('the page\'s settings take any address', () => {
  test('2,000 made-up addresses with a fixed seed', () => {
    const result = fuzz({ seed: 23, inputs: 2000 });
    assert.equal(result.inputs, 2000);
  });

  test('200,000 keys the page does not know are each named once', () => {
    // A 1.5 MB address, under a browser's limit for one: this kept the page busy for 19 s when
    // each key was looked for among those already named.
    const Settings = loadSettings();
    const search = '?' + Array.from({ length: 200000 }, (_, i) => `k${i % 100000}`).join('&') + '&adapter=vga';
    check(Settings, { search, hash: '' });
    const read = Settings.read(search, '');
    assert.equal(read.unknown.length, 100000);
    assert.equal(read.unknown[99999], 'k99999');
    assert.equal(read.values.get('adapter'), 'vga');
  });

  test('a NUL, a broken escape and the keys of built-in objects', () => {
    const Settings = loadSettings();
    const CASES = [
      ['?constructor&__proto__=1&toString&hasOwnProperty=x&valueOf', '', [], []],
      // The program refuses a NUL in a script as the command line does: the page passes it on whole.
      ['?virtual-time', '#script=wait%201%00tap%20y', [['virtual-time', true], ['script', 'wait 1\0tap y']], []],
      ['?adapter=%E0%A4%A', '', [], [/^Adapter "\ufffd%A" is not one of /]],
      ['?no-mouse=--help', '', [], [/^No mouse "--help" is neither on \(1\) nor off \(0\): the page leaves it off\.$/]],
    ];
    for (const [search, hash, values, problems] of CASES) {
      check(Settings, { search, hash });
      const read = Settings.read(search, hash);
      assert.deepEqual([...read.values], values, search + hash);
      assert.equal(read.problems.length, problems.length, search + hash);
      problems.forEach((pattern, i) => assert.match(read.problems[i], pattern));
    }
  });
});
