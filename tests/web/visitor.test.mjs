// The page as visitors meet it: shared links with keys added, settings typed by hand, long
// scripts in the fragment, messages in their own panel, files that do not come, the controls.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { endedState, nativeLoupe, openBrowser, reachEmulated } from './browser.mjs';

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

// What the page shows of its settings: the messages, the controls' values, the program's arguments.
function pageSettings(page) {
  return page.evaluate(() => {
    const form = document.getElementById('loupe-settings');
    return {
      messages: window.loupe.messages,
      ignored: window.loupe.ignored,
      controls: ['program', 'adapter', 'speed', 'cpu', 'time'].map((name) => form.elements[name].value),
      args: window.Module ? window.Module.arguments : null,
    };
  });
}

const DEFAULT_CONTROLS = ['demonstration', 'et4000', 'isa', '486', 'real'];

describe('settings a visitor cannot break', () => {
  // The address's query; the lines the page shows (as patterns, in order); the controls then.
  const CASES = [
    ['fbclid=IwAR0abc&utm_source=news&ref=hn', [], DEFAULT_CONTROLS],
    ['constructor&hasOwnProperty=x&toString=1&valueOf&__proto__=1', [], DEFAULT_CONTROLS],
    ['adapter=s3', [/^Adapter "s3" is not one of et4000, .*: the page uses et4000\.$/], DEFAULT_CONTROLS],
    ['adapter=&speed=vlb', [/^Adapter is empty: the page uses et4000\.$/], ['demonstration', 'et4000', 'vlb', '486', 'real']],
    ['playground=0&virtual-time=false&cpu=PENTIUM', [], ['demonstration', 'et4000', 'isa', 'pentium', 'real']],
    ['playground=1&fast=on&speed=12.5', [], ['playground', 'et4000', '12.5', '486', 'fast']],
    ['playground=maybe&timeout=-1&vram-kb=3',
     [/^Program: Playground "maybe" is neither on \(1\) nor off \(0\)/, /^Time limit \(timeout\) "-1" is not a number of seconds above 0/,
      /^Video memory \(vram-kb\) "3" is not one of 256, /], DEFAULT_CONTROLS],
    [`screenshot-at=${Array.from({ length: 101 }, (_, i) => i / 10).join(',')}`,
     [/^Screenshot moments \(screenshot-at\) has 101 moments; the page keeps at most 100: the page keeps no screens\.$/],
     DEFAULT_CONTROLS],
  ];
  for (const [query, lines, controls] of CASES) {
    test(`?${query.slice(0, 60)}`, async () => {
      const page = await browser.open(query);
      await reachEmulated(page, 0.5);
      const shown = await pageSettings(page);
      assert.equal(shown.messages.length, lines.length, shown.messages.join('\n'));
      lines.forEach((line, i) => assert.match(shown.messages[i], line));
      for (const message of shown.messages) assert.doesNotMatch(message, /--/, 'no command line options');
      assert.deepEqual(shown.controls, controls);
      assert.equal(shown.args.includes('--playground'), controls[0] === 'playground');
      assert.deepEqual(page.problems, []);
      // Start builds a valid address from the controls: the run it opens has nothing to say.
      await Promise.all([page.waitForNavigation(), page.click('#loupe-settings button[type=submit]')]);
      await reachEmulated(page, 0.5);
      const again = await pageSettings(page);
      assert.deepEqual(again.messages, []);
      assert.deepEqual(again.controls, controls);
      assert.doesNotMatch(page.url(), /fbclid|adapter=s3|adapter&|[?&]adapter(&|$)/);
      await page.close();
    });
  }

  test('an address with sharing keys runs as the one without them', async () => {
    const script = 'wait 3\ntap esc\nwait 1\ntap y';
    const states = [];
    for (const extra of ['', '&fbclid=IwAR0abc&utm_source=x&ref=hn']) {
      const page = await browser.open(`fast&script=${encodeURIComponent(script)}${extra}`);
      states.push((await endedState(page)).state);
      await page.close();
    }
    assert.equal(states[0].exit_status, 0);
    assert.deepEqual(states[1], states[0]);
  });

  test('a 1 MB script in the fragment runs; a NUL in it is refused as natively', async () => {
    // Comment lines of 4000 bytes up to 1 MB, then the demonstration's dialog and Y.
    const filler = Array.from({ length: 263 }, () => `# ${'x'.repeat(3998)}`).join('\n');
    const script = `${filler}\nwait 3\ntap esc\nwait 1\ntap y`;
    assert.ok(script.length > 1024 * 1024);
    const page = await browser.open('');
    await page.goto(`${browser.base}?virtual-time#script=${encodeURIComponent(script)}`);
    const { state } = await endedState(page);
    assert.equal(state.exit_reason, 'ended');
    assert.equal(state.exit_status, 0);

    await page.goto(`${browser.base}?virtual-time#script=${encodeURIComponent('wait 1\0tap y')}`);
    const refused = await endedState(page);
    const scratch = mkdtempSync(join(tmpdir(), 'loupe-nul-'));
    let native;
    try {
      writeFileSync(join(scratch, 'script.txt'), 'wait 1\0tap y');
      native = spawnSync(nativeLoupe(), ['--headless', '--virtual-time', '--script', join(scratch, 'script.txt')],
                         { encoding: 'latin1' });
    } finally {
      rmSync(scratch, { recursive: true, force: true });
    }
    assert.equal(native.status, 2);
    assert.match(native.stderr, /:1: expected: wait SECONDS/);
    assert.equal(refused.state.exit_status, 2);
    const messages = await page.evaluate(() => window.loupe.messages);
    assert.deepEqual(messages, ['Script, line 1: expected: wait SECONDS']);
    // Run again leaves out the script the program refused.
    await Promise.all([page.waitForNavigation(), page.click('#loupe-again')]);
    await reachEmulated(page, 0.5);
    assert.doesNotMatch(page.url(), /script/);
    await page.close();
  });
});

describe('the page says what happened, in its own place and words', () => {
  test('a bad setting and a missing picture: the lines beside the screen, never over it', async () => {
    const page = await browser.open('virtual-time&picture=missing&adapter=s3');
    const { state } = await endedState(page);
    assert.equal(state.exit_status, 1);
    const boxes = await page.evaluate(() => ['loupe-canvas', 'loupe-messages', 'loupe-closing', 'loupe-readout'].map((id) => {
      const r = document.getElementById(id).getBoundingClientRect();
      return { id, top: r.top, bottom: r.bottom, height: r.height, text: document.getElementById(id).textContent };
    }));
    const [canvas, ...panels] = boxes;
    for (const panel of panels) {
      assert.ok(panel.height > 0 && panel.text.trim() !== '', `${panel.id} is shown`);
      assert.ok(panel.top >= canvas.bottom - 0.5 || panel.bottom <= canvas.top + 0.5, `${panel.id} is not over the screen`);
    }
    assert.match(boxes[1].text, /^Adapter "s3" is not one of/);
    assert.match(boxes[2].text, /tafi3\.pcx/);
    await page.close();
  });

  // A file that does not come, or a browser without WebAssembly: the line the page shows.
  const FAILURES = [
    ['loupe.js', /^Loupe could not start: loupe\.js is not on the server \(404 Not Found\)\.$/],
    ['loupe.wasm', /^Loupe could not start: loupe\.wasm is not on the server \(404 Not Found\)\.$/],
    ['loupe.data', /^Loupe could not start: loupe\.data is not on the server \(404 Not Found\)\.$/],
    ['connection', /^Loupe could not start: loupe\.wasm could not be fetched: the connection to the server failed\.$/],
    ['WebAssembly', /^This browser cannot run Loupe: it has no WebAssembly/],
  ];
  for (const [what, line] of FAILURES) {
    test(`without ${what}`, async () => {
      const page = await browser.open('', {
        before: async (p) => {
          if (what === 'WebAssembly') return p.addInitScript(() => { delete window.WebAssembly; });
          if (what === 'connection') return p.route('**/loupe.wasm', (route) => route.abort('connectionreset'));
          return p.route(`**/${what}`, (route) => route.fulfill({ status: 404, body: 'not found' }));
        },
      });
      await page.waitForFunction((pattern) => new RegExp(pattern).test(document.getElementById('loupe-readout').textContent),
                                 line.source, { timeout: 20000, polling: 100 });
      assert.deepEqual(page.problems, []);
      await page.close();
    });
  }
});
