// What the page costs and how it shows the screen: a still screen that the page leaves alone,
// the canvas pixel for pixel the machine's screen,
// a tab that stays responsive at the fastest settings, the picture scaled to the room, and the
// page in a frame of another page.
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { after, before, describe, test } from 'node:test';

import { endedState, keptShots, openBrowser, reachEmulated } from './browser.mjs';

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

// Counts the page's animation frame requests (window.__frames) from before it loads.
async function countAnimationFrames(page) {
  await page.addInitScript(() => {
    window.__frames = 0;
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => { ++window.__frames; return request(callback); };
  });
}

describe('a still screen costs next to nothing', () => {
  test('with the dialog open the page draws nothing and asks for no animation frames', async () => {
    const page = await browser.open('', { before: countAnimationFrames });
    await reachEmulated(page, 4);
    await page.keyboard.press('Escape', { delay: 100 });
    // The dialog is drawn; from then on nothing on the screen moves.
    await page.waitForTimeout(1000);
    const before = await page.evaluate(() => ({ shown: window.loupe.framesShown, frames: window.__frames,
                                                emulated: window.loupe.status.emulated_seconds }));
    await page.waitForTimeout(3000);
    const after = await page.evaluate(() => ({ shown: window.loupe.framesShown, frames: window.__frames,
                                               emulated: window.loupe.status.emulated_seconds }));
    assert.equal(after.shown, before.shown, 'no screen drawn');
    assert.ok(after.frames - before.frames <= 2, `${after.frames - before.frames} animation frames asked for`);
    assert.ok(after.emulated - before.emulated > 2, 'the machine runs on');
    await page.close();
  });

  test('at the fastest settings no task takes over 50 ms, and the readout says it is below real time', async () => {
    const page = await browser.open('speed=max&cpu=host');
    await page.evaluate(() => {
      window.__long = [];
      new PerformanceObserver((list) => list.getEntries().forEach((entry) => window.__long.push(entry.duration)))
        .observe({ type: 'longtask' });
    });
    await reachEmulated(page, 0.3);
    await page.evaluate(() => { window.__long = []; });
    await page.waitForFunction(() => /below real time/.test(document.getElementById('loupe-readout').textContent),
                               null, { timeout: 20000, polling: 200 });
    await page.waitForTimeout(2000);
    const long = await page.evaluate(() => window.__long);
    assert.deepEqual(long.filter((ms) => ms > 50), []);
    assert.match(await page.textContent('#loupe-readout'), /^\d+ frames\/s, 0\.\d\dx, real time: running below real time/);
    await page.close();
  });
});

// The picture's place for the room there is, in CSS and device pixels.
function placement(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('loupe-canvas');
    const room = (document.fullscreenElement || document.getElementById('loupe-area')).getBoundingClientRect();
    const box = canvas.getBoundingClientRect();
    return { ratio: devicePixelRatio, room: { w: room.width, h: room.height, left: room.left, top: room.top },
             box: { w: box.width, h: box.height, left: box.left, top: box.top }, backing: [canvas.width, canvas.height],
             screen: [window.loupe.screen.source.width, window.loupe.screen.source.height],
             sharp: canvas.classList.contains('loupe-sharp') };
  });
}

// Checks a placement of the screen: whole multiples sharp, anything else filling the room at 4:3
// from the nearest whole multiple, every row of the screen kept.
function checkPlacement(p, label) {
  const fitW = Math.min(p.room.w, p.room.h * 4 / 3);
  assert.ok(p.box.left >= p.room.left - 0.5 && p.box.top >= p.room.top - 0.5, `${label}: inside the room`);
  assert.ok(p.box.w <= p.room.w + 0.5 && p.box.h <= p.room.h + 0.5, `${label}: inside the room`);
  assert.ok(Math.abs(p.box.w * 3 - p.box.h * 4) <= 4, `${label}: 4:3, ${p.box.w} x ${p.box.h}`);
  const [width, height] = p.screen;
  assert.equal(p.backing[0] % width, 0, `${label}: whole columns`);
  assert.equal(p.backing[1] % height, 0, `${label}: whole rows`);
  if (p.sharp) {
    assert.ok(Math.abs(p.box.w * p.ratio - p.backing[0]) <= 1, `${label}: drawn 1:1 in device pixels`);
    assert.ok(p.backing[0] >= 0.85 * fitW * p.ratio, `${label}: the whole multiple fills the room`);
  } else {
    assert.ok(p.box.w >= fitW - 2, `${label}: fills the room, ${p.box.w} of ${fitW}`);
    assert.equal(p.backing[0] / width, Math.max(1, Math.round(p.box.w * p.ratio / width)), `${label}: the nearest multiple`);
  }
}

describe('the canvas shows the machine\'s screen', () => {
  test('drawn a band of changed rows at a time, every pixel is the kept screen\'s through its palette', async () => {
    // The lens moves over the picture (bands of rows change), then the dialog is drawn over it and
    // the screen stays still from then on.
    const script = 'wait 2.5\ntap escape\nwait 10';
    const page = await browser.open(`screenshot-at=3.5&script=${encodeURIComponent(script)}`);
    const [shot] = await keptShots(page, 1);
    await reachEmulated(page, 4);
    const result = await page.evaluate((shot) => {
      const canvas = document.getElementById('loupe-canvas');
      const kx = canvas.width / shot.width, ky = canvas.height / shot.height;
      const drawn = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let wrong = 0, first = null;
      for (let y = 0; y < canvas.height; ++y) {
        for (let x = 0; x < canvas.width; ++x) {
          const index = shot.pixels[Math.floor(y / ky) * shot.width + Math.floor(x / kx)];
          const at = (y * canvas.width + x) * 4;
          for (let c = 0; c < 3; ++c) {
            if (drawn[at + c] !== shot.palette[index * 3 + c]) {
              ++wrong;
              if (first === null) first = { x, y, drawn: Array.from(drawn.slice(at, at + 4)), index };
              break;
            }
          }
        }
      }
      return { kx, ky, wrong, first, shown: window.loupe.framesShown };
    }, shot);
    assert.ok(Number.isInteger(result.kx) && Number.isInteger(result.ky), `whole multiples ${result.kx} x ${result.ky}`);
    assert.ok(result.shown > 20, `${result.shown} screens drawn`);
    assert.deepEqual({ wrong: result.wrong, first: result.first }, { wrong: 0, first: null });
    await page.close();
  });
});

describe('the picture scaled to the room', () => {
  // Window size, device pixel ratio, whether the picture is a sharp whole multiple there.
  const SIZES = [[640, 480, 1, false], [1280, 800, 1, false], [1280, 800, 1.25, false], [1400, 1150, 1, true],
                 [700, 620, 2, true], [1400, 1150, 1.25, false], [2700, 2100, 1, true]];

  test('at every window size and device pixel ratio, also after the run has ended', async () => {
    const page = await browser.open('');
    const cdp = await page.context().newCDPSession(page);
    const check = async (ended) => {
      for (const [width, height, ratio, sharp] of SIZES) {
        await cdp.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: ratio, mobile: false });
        await page.waitForFunction(([w, r]) => innerWidth === w && devicePixelRatio === r, [width, ratio]);
        await page.waitForTimeout(100);
        const p = await placement(page);
        const label = `${width} x ${height} at ${ratio}${ended ? ', ended' : ''}`;
        checkPlacement(p, label);
        // The closing text screen is 720 x 400, stretched to 4:3: never a whole multiple.
        assert.equal(p.sharp, sharp && !ended, `${label}: sharp`);
      }
    };
    await reachEmulated(page, 2);
    await check(false);
    await page.keyboard.press('Escape', { delay: 100 });
    await page.waitForTimeout(1000);
    await page.keyboard.press('y', { delay: 100 });
    await endedState(page);
    await check(true);
    await cdp.send('Emulation.clearDeviceMetricsOverride');
    await page.close();
  });

  test('Fullscreen fills the screen', async () => {
    const page = await browser.open('');
    await reachEmulated(page, 1);
    await page.click('#loupe-fullscreen');
    await page.waitForFunction(() => document.fullscreenElement !== null);
    await page.waitForTimeout(200);
    const p = await placement(page);
    checkPlacement(p, 'fullscreen');
    assert.ok(p.box.h >= p.room.h - 2 || p.box.w >= p.room.w - 2, 'the picture fills the screen one way');
    await page.evaluate(() => document.exitFullscreen());
    await page.close();
  });
});

describe('the page in a frame of another page', () => {
  test('below the fold it neither scrolls its host page nor takes the focus, and works at 640 x 480', async () => {
    // The host page comes from a server of its own: another origin, as on a real site.
    const hostPage = `<!doctype html><body style="margin:0"><div style="height:2500px">host</div>
      <iframe id="loupe" src="${browser.base}" width="640" height="480" allow="fullscreen"></iframe></body>`;
    const host = createServer((request, response) => {
      response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
      response.end(hostPage);
    });
    await new Promise((done) => host.listen(0, '127.0.0.1', done));
    try {
      const page = await browser.context.newPage();
      await page.goto(`http://127.0.0.1:${host.address().port}/`);
      const frame = await (await page.$('#loupe')).contentFrame();
      // The browser holds back the animation frames of a frame out of sight: the page loads and
      // starts, and runs once the visitor scrolls to it.
      await frame.waitForFunction(() => window.loupe && window.loupe.loadedMs !== null, null, { timeout: 60000, polling: 100 });
      await page.waitForTimeout(1000);
      assert.equal(await page.evaluate(() => window.scrollY), 0, 'the host page has not moved');
      assert.equal(await page.evaluate(() => document.activeElement.tagName), 'BODY', 'the host page keeps the focus');
      // The visitor scrolls down and clicks the screen: now the keys go to the machine.
      await page.evaluate(() => document.getElementById('loupe').scrollIntoView());
      await frame.waitForFunction(() => window.loupe.status && window.loupe.status.emulated_seconds >= 3,
                                  null, { timeout: 60000, polling: 100 });
      const box = await frame.evaluate(() => {
        const r = document.getElementById('loupe-canvas').getBoundingClientRect();
        return { w: r.width, h: r.height, bottom: r.bottom };
      });
      assert.ok(box.w >= 480 && box.bottom <= 480, `the screen at 640 x 480: ${JSON.stringify(box)}`);
      await frame.click('#loupe-canvas');
      assert.equal(await frame.evaluate(() => document.activeElement.id), 'loupe-canvas');
      await page.keyboard.press('Escape', { delay: 100 });
      await page.waitForTimeout(1000);
      await page.keyboard.press('y', { delay: 100 });
      await frame.waitForFunction(() => window.loupe.state !== null, null, { timeout: 30000 });
      assert.equal(await frame.evaluate(() => window.loupe.state.exit_status), 0);
      await page.close();
    } finally {
      await new Promise((done) => host.close(done));
    }
  });
});
