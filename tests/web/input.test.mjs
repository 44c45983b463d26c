// A person at the page: keys held and let go at typing speeds, quick mouse clicks, and a phone's
// touch screen with the on-screen keys, through the DevTools protocol with real timings.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { endedState, openBrowser, reachEmulated, runNative } from './browser.mjs';

const KOREAN = ['gksrmf', 'dkssud', 'dhkdlfk', 'rhkdwndtlr', 'akssk'];
const ENGLISH = ['asdfghjkl', 'hello'];
// The dialog's Yes button on the 640 x 480 screen: (240, 244), 68 x 36.
const YES = { x: 240 + 34, y: 244 + 18 };

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

const pause = (ms) => new Promise((done) => setTimeout(done, ms));

// A screen pixel's place on the page.
async function onPage(page, point) {
  const box = await page.locator('#loupe-canvas').boundingBox();
  return { x: box.x + (point.x + 0.5) * box.width / 640, y: box.y + (point.y + 0.5) * box.height / 480 };
}

// The lines a script typing the same words stores, headless: what the page must store.
function linesTypedByAScript() {
  const lines = ['wait 2', 'tap f1', 'wait 0.5', 'press lshift', 'tap space', 'release lshift'];
  for (const word of KOREAN) lines.push(`type ${word}`, 'tap enter');
  lines.push('press lshift', 'tap space', 'release lshift');
  for (const word of ENGLISH) lines.push(`type ${word}`, 'tap enter');
  lines.push('wait 0.5', 'tap esc', 'wait 0.5', 'tap esc');
  return runNative(['--playground', '--script-text', lines.join('\n')]).state.editor_lines;
}

async function press(page, code, hold) {
  await page.keyboard.down(code);
  await pause(hold);
  await page.keyboard.up(code);
}

describe('keys typed at a person\'s speeds are stored exactly', () => {
  const expected = linesTypedByAScript();
  // Each key held for `hold` ms, the next one `gap` ms after its release.
  for (const { hold, gap } of [{ hold: 30, gap: 30 }, { hold: 50, gap: 50 }, { hold: 70, gap: 70 }]) {
    test(`held ${hold} ms, ${gap} ms apart`, async () => {
      const page = await browser.open('playground');
      await reachEmulated(page, 2);
      await press(page, 'F1', hold);
      await pause(500);
      const modeSwitch = async () => {
        await page.keyboard.down('ShiftLeft');
        await pause(gap);
        await press(page, 'Space', hold);
        await pause(gap);
        await page.keyboard.up('ShiftLeft');
        await pause(gap);
      };
      const type = async (words) => {
        for (const word of words) {
          for (const letter of word) {
            await press(page, `Key${letter.toUpperCase()}`, hold);
            await pause(gap);
          }
          await press(page, 'Enter', hold);
          await pause(gap);
        }
      };
      await modeSwitch();
      await type(KOREAN);
      await modeSwitch();
      await type(ENGLISH);
      await pause(500);
      await press(page, 'Escape', hold);
      await pause(500);
      await press(page, 'Escape', hold);
      const { state } = await endedState(page);
      assert.deepEqual(state.editor_lines, expected);
      await page.close();
    });
  }
});

describe('quick clicks are seen', () => {
  test('a right click of 60 ms opens the dialog, a left click of 10 ms on Yes ends the run', async () => {
    const page = await browser.open('timeout=60');
    await reachEmulated(page, 4);
    const middle = await onPage(page, { x: 320, y: 400 });
    await page.mouse.move(middle.x, middle.y);
    await page.mouse.down({ button: 'right' });
    await pause(60);
    await page.mouse.up({ button: 'right' });
    await pause(1500);
    const yes = await onPage(page, YES);
    await page.mouse.move(yes.x, yes.y, { steps: 4 });
    await pause(300);
    await page.mouse.down();
    await pause(10);
    await page.mouse.up();
    const { state } = await endedState(page);
    assert.equal(state.exit_reason, 'ended');
    await page.close();
  });
});

describe('a phone', () => {
  async function touch(page, point, holdMs) {
    const at = await onPage(page, point);
    await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: at.x, y: at.y }] });
    await pause(holdMs);
    await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  async function onScreenKey(page, name, holdMs = 80) {
    const box = await page.locator(`#loupe-keys button[aria-label="${name}"]`).boundingBox();
    const x = box.x + box.width / 2, y = box.y + box.height / 2;
    await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    await pause(holdMs);
    await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  test('the picture fills the width, 4:3, with keys of at least 44 CSS pixels under it', async () => {
    const page = await browser.open('playground', { phone: true });
    await reachEmulated(page, 1);
    const canvas = await page.locator('#loupe-canvas').boundingBox();
    assert.ok(Math.abs(canvas.width - 390) < 1, `canvas ${canvas.width} wide`);
    assert.ok(Math.abs(canvas.height - 390 * 3 / 4) < 1, `canvas ${canvas.height} high`);
    const keys = await page.locator('#loupe-keys button').evaluateAll((buttons) => buttons.map((b) => {
      const r = b.getBoundingClientRect();
      return { name: b.getAttribute('aria-label'), width: r.width, height: r.height, top: r.top };
    }));
    assert.deepEqual(keys.map((k) => k.name),
                     ['Esc', 'Y', 'N', 'Enter', 'Backspace', 'Left Shift + Space', 'F1', 'F2', 'F3', 'F4', 'F5', 'F6']);
    for (const key of keys) {
      assert.ok(key.width >= 44 && key.height >= 44, `${key.name}: ${key.width} x ${key.height}`);
      assert.ok(key.top + key.height <= 844, `${key.name} is on the screen`);
    }
    const controls = await page.locator('#loupe-controls').boundingBox();
    assert.ok(controls.height < 80, `the top bar is ${controls.height} high`);
    await page.close();
  });

  test('a desktop has no on-screen keys', async () => {
    const page = await browser.open('');
    await reachEmulated(page, 1);
    assert.equal(await page.locator('#loupe-keys').count(), 0);
    await page.close();
  });

  test('a long press opens the dialog and a tap on Yes answers it', async () => {
    const page = await browser.open('timeout=60', { phone: true });
    await reachEmulated(page, 4);
    await touch(page, { x: 320, y: 400 }, 700);
    await pause(1500);
    await touch(page, YES, 40);
    const { state } = await endedState(page);
    assert.equal(state.exit_reason, 'ended');
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('a long press opens the dialog and the on-screen Y answers it', async () => {
    const page = await browser.open('timeout=60', { phone: true });
    await reachEmulated(page, 4);
    await touch(page, { x: 320, y: 400 }, 700);
    await pause(1500);
    await onScreenKey(page, 'Y', 40);
    const { state } = await endedState(page);
    assert.equal(state.exit_reason, 'ended');
    await page.close();
  });

  test('a tap and a drag leave the demonstration running', async () => {
    const page = await browser.open('timeout=7', { phone: true });
    await reachEmulated(page, 4);
    await touch(page, { x: 320, y: 300 }, 40);
    const from = await onPage(page, { x: 100, y: 100 }), to = await onPage(page, { x: 400, y: 300 });
    await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [from] });
    for (let i = 1; i <= 10; ++i) {
      await page.cdp.send('Input.dispatchTouchEvent', {
        type: 'touchMove', touchPoints: [{ x: from.x + (to.x - from.x) * i / 10, y: from.y + (to.y - from.y) * i / 10 }],
      });
      await pause(30);
    }
    await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    const { state } = await endedState(page);
    assert.equal(state.exit_reason, 'timeout', 'no dialog came');
    // The pointer went with the finger (the driver counts eighths of a pixel; a touch lands on a
    // whole CSS pixel, which is more than one screen pixel on a phone).
    assert.ok(Math.abs(state.mouse_driver.x / 8 - 400) <= 3, `x ${state.mouse_driver.x / 8}`);
    assert.ok(Math.abs(state.mouse_driver.y / 8 - 300) <= 3, `y ${state.mouse_driver.y / 8}`);
    await page.close();
  });

  test('the playground\'s editor with the on-screen keys', async () => {
    const page = await browser.open('playground', { phone: true });
    await reachEmulated(page, 2);
    await onScreenKey(page, 'F1');
    await pause(500);
    await onScreenKey(page, 'Left Shift + Space');
    await pause(300);
    await onScreenKey(page, 'Backspace');
    await pause(300);
    await onScreenKey(page, 'Enter');
    await pause(300);
    await onScreenKey(page, 'Esc');
    await pause(500);
    await onScreenKey(page, 'Esc');
    const { state } = await endedState(page);
    assert.equal(state.exit_reason, 'ended');
    assert.deepEqual(state.editor_lines, ['', '']);
    await page.close();
  });
});
