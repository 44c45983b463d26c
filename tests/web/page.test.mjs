// The page in a real browser: the same frames as the native build at the same emulated moments,
// real keys and mouse clicks reaching the program, and the same messages when the picture is bad.
import assert from 'node:assert/strict';
import { mkdtempSync, copyFileSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { ROOT, endedState, fnv1a, keptShots, openBrowser, reachEmulated, runNative } from './browser.mjs';

// The playground's line editor: the page, then Korean input typed as 한글 (not yet stored).
const EDITOR_SCRIPT = 'wait 2\ntap f1\nwait 0.5\npress lshift\ntap space\nrelease lshift\ntype gksrmf\nwait 0.5';

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

// The page's screens of emulated moments against the native screenshots of the same moments.
async function compareWithNative(query, nativeArgs, moments) {
  const page = await browser.open(`virtual-time&screenshot-at=${moments.join(',')}&${query}`);
  const shots = await keptShots(page, moments.length);
  await page.close();
  const native = runNative(['--virtual-time', '--timeout', String(Math.max(...moments) + 0.2), ...nativeArgs],
                           { screenshots: moments });
  moments.forEach((seconds, i) => {
    const shot = shots[i];
    const expected = native.shots[i];
    assert.equal(shot.seconds, seconds);
    assert.deepEqual([shot.width, shot.height], [expected.width, expected.height], `size at ${seconds} s`);
    assert.equal(fnv1a(shot.pixels), fnv1a(expected.pixels), `the picture at ${seconds} s`);
    assert.equal(shot.screen_hash, fnv1a(shot.pixels), `the page's own hash at ${seconds} s`);
    assert.deepEqual(shot.palette, Array.from(expected.palette), `the palette at ${seconds} s`);
  });
  return shots;
}

describe('the page shows the frames of the native build', () => {
  test('the demonstration, fading in and with the lens moving', async () => {
    const shots = await compareWithNative('', ['--script-text', 'wait 10'], [1, 3.5]);
    assert.notEqual(shots[0].screen_hash, shots[1].screen_hash);
  });

  test('the playground\'s line editor with Korean typed into it', async () => {
    await compareWithNative(`playground&script=${encodeURIComponent(EDITOR_SCRIPT)}`,
                            ['--playground', '--script-text', EDITOR_SCRIPT], [4]);
  });
});

describe('real keys and clicks reach the program', () => {
  test('Escape opens the dialog, Y ends the run with the closing lines', async () => {
    const page = await browser.open('');
    await reachEmulated(page, 4);
    await page.keyboard.press('Escape', { delay: 150 });
    await page.waitForTimeout(1500);
    assert.equal(await page.evaluate(() => window.loupe.state), null, 'Escape alone does not end the run');
    await page.keyboard.press('y', { delay: 150 });
    const { state, text } = await endedState(page);
    assert.equal(state.exit_reason, 'ended');
    assert.equal(state.exit_status, 0);
    assert.equal(state.mode, 3);
    assert.equal(state.stdout.trimEnd().split('\n').length, 3, state.stdout);
    assert.deepEqual(JSON.parse(text), state);
    const closing = await page.evaluate(() => ({
      shown: !document.getElementById('loupe-end').hidden,
      lines: document.getElementById('loupe-closing').textContent,
    }));
    assert.ok(closing.shown);
    assert.equal(closing.lines, state.stdout);
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  // The playground's line editor, switched to Korean input with left Shift + Space. Keys are let
  // go quickly (the page holds a quick press for the program's poll itself), so that a busy host
  // never holds one into the keyboard's auto-repeat.
  async function koreanEditor() {
    const page = await browser.open('playground');
    await reachEmulated(page, 2);
    await page.keyboard.press('F1', { delay: 20 });
    await page.waitForTimeout(500);
    await page.keyboard.down('ShiftLeft');
    await page.keyboard.press('Space', { delay: 20 });
    await page.keyboard.up('ShiftLeft');
    return page;
  }

  // Types keys one by one, stores the line, leaves the editor and the playground; gives the state.
  async function typeAndStore(page, keys) {
    for (const key of [...keys, 'Enter']) {
      await page.keyboard.press(key, { delay: 20 });
      await page.waitForTimeout(200);
    }
    await page.waitForTimeout(300);
    await page.keyboard.press('Escape', { delay: 20 });
    await page.waitForTimeout(300);
    await page.keyboard.press('Escape', { delay: 20 });
    return (await endedState(page)).state;
  }

  test('in the playground, Shift+Space then gksrmf Enter stores 한글', async () => {
    const page = await koreanEditor();
    const state = await typeAndStore(page, ['KeyG', 'KeyK', 'KeyS', 'KeyR', 'KeyM', 'KeyF']);
    assert.equal(state.exit_status, 0);
    assert.deepEqual(state.editor_lines.slice(0, 1), ['cc248668']);
    await page.close();
  });

  test('a key held when the page loses the focus is released', async () => {
    const page = await koreanEditor();
    // Shift goes down, the focus goes to the page's controls and comes back: the machine has
    // seen Shift released, so r k gives 가 (8420), not the shifted 까 (8820).
    await page.keyboard.down('ShiftLeft');
    await page.waitForTimeout(200);
    await page.focus('#loupe-settings button');
    await page.waitForTimeout(200);
    await page.focus('#loupe-canvas');
    const state = await typeAndStore(page, ['KeyR', 'KeyK']);
    await page.keyboard.up('ShiftLeft');
    assert.deepEqual(state.editor_lines.slice(0, 1), ['8420']);
    await page.close();
  });

  test('a click on the dialog\'s Yes button ends the run', async () => {
    const page = await browser.open('');
    await reachEmulated(page, 4);
    await page.keyboard.press('Escape', { delay: 150 });
    await page.waitForTimeout(1500);
    // The demonstration's dialog has its Yes button at (240, 244), 68 x 36 screen pixels.
    const box = await page.locator('#loupe-canvas').boundingBox();
    const x = box.x + (240 + 34) * box.width / 640;
    const y = box.y + (244 + 18) * box.height / 480;
    await page.mouse.move(x - 20, y - 10);
    await page.waitForTimeout(200);
    await page.mouse.move(x, y, { steps: 5 });
    await page.waitForTimeout(200);
    await page.mouse.down();
    await page.waitForTimeout(150);
    await page.mouse.up();
    const { state } = await endedState(page);
    assert.equal(state.exit_reason, 'ended');
    assert.equal(state.exit_status, 0);
    await page.close();
  });
});

describe('a bad picture gives the message of the native build', () => {
  for (const picture of ['missing', 'broken']) {
    test(`a ${picture} picture`, async () => {
      const data = mkdtempSync(join(tmpdir(), 'loupe-data-'));
      try {
        copyFileSync(join(ROOT, 'data/data.fnt'), join(data, 'data.fnt'));
        if (picture === 'broken') writeFileSync(join(data, 'tafi3.pcx'), 'not a picture');
        const native = runNative(['--virtual-time'], { dataDir: data });
        const page = await browser.open(`virtual-time&picture=${picture}`);
        const { state } = await endedState(page);
        assert.equal(native.status, 1);
        assert.equal(state.exit_status, 1);
        // The program's own lines are the same; the host's below them name where each looked for
        // the files.
        const programs = (screen) => screen.slice(0, screen.findIndex((row) => row.startsWith('loupe: ')));
        assert.deepEqual(programs(state.text_screen), programs(native.state.text_screen));
        assert.ok(programs(state.text_screen).length > 0, state.text_screen.join('\n'));
        assert.match(state.text_screen.join('\n'), /tafi3\.pcx/);
        assert.match(state.text_screen.join('\n'), /loupe: the program could not start/);
        const shown = await page.evaluate(() => document.getElementById('loupe-closing').textContent);
        assert.ok(shown.includes(native.state.text_screen.find((row) => row.includes('tafi3.pcx'))), shown);
        await page.close();
      } finally {
        rmSync(data, { recursive: true, force: true });
      }
    });
  }
});
