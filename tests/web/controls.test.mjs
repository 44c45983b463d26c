// The page's controls (pause, screenshot, keys, readout, the link to a run, the time choices)
// and the project's server (compressed files, validators, the port it takes).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { request } from 'node:http';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';

import { ROOT, endedState, openBrowser, reachEmulated } from './browser.mjs';

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

const emulated = (page) => page.evaluate(() => window.loupe.status.emulated_seconds);

describe('the controls', () => {
  test('Pause holds the machine and its clock, Resume goes on', async () => {
    const page = await browser.open('');
    await reachEmulated(page, 1);
    await page.click('#loupe-pause');
    await page.waitForTimeout(300);
    const held = await emulated(page);
    await page.waitForTimeout(1000);
    assert.equal(await emulated(page), held);
    assert.match(await page.textContent('#loupe-readout'), /^Paused/);
    assert.equal(await page.textContent('#loupe-pause'), 'Resume');
    await page.click('#loupe-pause');
    await reachEmulated(page, held + 0.5);
    await page.waitForTimeout(1200);
    // Real time goes on from where it stood, not racing to catch up the pause.
    assert.ok(await emulated(page) < held + 3);
    assert.match(await page.textContent('#loupe-readout'), /^\d+ frames\/s, \d\.\d\dx, real time$/);
    await page.close();
  });

  test('Screenshot saves the emulated pixels as a PNG file', async () => {
    const page = await browser.open('');
    await page.waitForFunction(() => window.loupe.firstGraphicsMs !== null, null, { timeout: 30000 });
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#loupe-screenshot')]);
    assert.equal(download.suggestedFilename(), 'loupe-0001.png');
    const png = readFileSync(await download.path());
    assert.equal(png.toString('latin1', 1, 4), 'PNG');
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [640, 480]);
    await page.close();
  });

  test('Keys shows the keys of the program and of the page', async () => {
    const page = await browser.open('');
    assert.equal(await page.isVisible('#loupe-help'), false);
    await page.click('#loupe-keys-help');
    assert.equal(await page.isVisible('#loupe-help'), true);
    assert.match(await page.textContent('#loupe-help'), /Esc opens the closing dialog/);
    assert.equal(await page.getAttribute('#loupe-keys-help', 'aria-expanded'), 'true');
    await page.close();
  });

  test('Copy link gives an address that repeats the run: the controls and the script', async () => {
    await browser.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: browser.base.replace(/\/$/, '') });
    const script = 'wait 3\ntap esc\nwait 1\ntap y';
    const page = await browser.open(`cpu=pentium&utm_source=x&script=${encodeURIComponent(script)}`);
    await page.selectOption('select[name=time]', 'virtual');
    await page.selectOption('select[name=speed]', 'vlb');
    await page.click('#loupe-link');
    await page.waitForFunction(() => window.loupe.messages.some((line) => /^Copy link/.test(line)));
    const link = await page.evaluate(() => navigator.clipboard.readText());
    assert.equal(link, `${browser.base}?virtual-time&adapter=et4000&speed=vlb&cpu=pentium#script=${encodeURIComponent(script)}`);
    const states = [];
    for (let i = 0; i < 2; ++i) {
      await page.goto(link);
      states.push((await endedState(page)).state);
    }
    assert.equal(states[0].machine.video_bus_bytes_per_second, 16000000);
    assert.equal(states[0].exit_status, 0);
    assert.deepEqual(states[1], states[0]);
    await page.close();
  });

  test('virtual time is paced to the wall clock; fast runs ahead of it', async () => {
    for (const [query, slowest, fastest] of [['virtual-time', 0.5, 1.5], ['fast', 1.5, Infinity]]) {
      const page = await browser.open(query);
      await reachEmulated(page, 0.5);
      await page.waitForFunction(() => window.loupe.readout !== null, null, { timeout: 20000 });
      await page.waitForTimeout(2100);
      const speed = await page.evaluate(() => window.loupe.readout.speed);
      assert.ok(speed > slowest && speed < fastest, `${query}: ${speed.toFixed(2)}x`);
      await page.close();
    }
  });
});

// A GET of one of the server's files with these request headers: status, headers, body.
function get(base, name, headers = {}) {
  return new Promise((done, fail) => {
    request(new URL(name, base), { headers }, (response) => {
      const parts = [];
      response.on('data', (part) => parts.push(part));
      response.on('end', () => done({ status: response.statusCode, headers: response.headers, body: Buffer.concat(parts) }));
    }).on('error', fail).end();
  });
}

describe('the project\'s server', () => {
  const FILES = ['index.html', 'page.js', 'page_settings.js', 'page_screen.js', 'touch_input.js', 'onscreen_keys.js',
                 'page.css', 'favicon.svg', 'loupe.js', 'loupe.wasm', 'loupe.data'];

  test('sends the compressed copies with validators, and 304 for a file the browser has', async () => {
    for (const name of FILES) {
      const plain = readFileSync(join(ROOT, 'build-web', name));
      for (const [accept, encoding, decode] of [['gzip, deflate, br', 'br', brotliDecompressSync], ['gzip', 'gzip', gunzipSync],
                                                ['identity', undefined, (body) => body]]) {
        const answer = await get(browser.base, name, { 'Accept-Encoding': accept });
        assert.equal(answer.status, 200, name);
        assert.equal(answer.headers['content-encoding'], encoding, `${name} for ${accept}`);
        assert.ok(decode(answer.body).equals(plain), `${name} for ${accept}: the file itself`);
        assert.match(answer.headers.etag, /^"[^"]+"$/);
        assert.equal(answer.headers['cache-control'], 'no-cache');
        const again = await get(browser.base, name, { 'Accept-Encoding': accept, 'If-None-Match': answer.headers.etag });
        assert.equal(again.status, 304, `${name} again`);
        assert.equal(again.body.length, 0);
      }
    }
  });

  test('a reload of the page fetches nothing that has not changed', async () => {
    const page = await browser.open('');
    await page.waitForFunction(() => window.loupe.loadedMs !== null, null, { timeout: 30000 });
    await page.reload();
    await page.waitForFunction(() => window.loupe.loadedMs !== null, null, { timeout: 30000 });
    // A file asked for again and answered 304 comes with its headers only.
    const entries = await page.evaluate(() => performance.getEntriesByType('resource').map((entry) => ({
      name: new URL(entry.name).pathname, transfer: entry.transferSize, body: entry.encodedBodySize })));
    for (const name of ['/loupe.wasm', '/loupe.data', '/loupe.js', '/page.js']) {
      const entry = entries.find((e) => e.name === name);
      assert.ok(entry && entry.transfer > 0 && entry.transfer < 1000, `${name}: ${JSON.stringify(entry)}`);
    }
    assert.ok(entries.find((e) => e.name === '/loupe.wasm').body > 100000, 'the program itself was there');
    await page.close();
  });

  test('./scripts/web refuses a port that is not a number before it builds', () => {
    for (const port of ['abc', '70000', '']) {
      const result = spawnSync(join(ROOT, 'scripts/web'), ['--port', port], { encoding: 'utf8', timeout: 10000 });
      assert.equal(result.status, 2, port);
      assert.match(result.stderr, /--port needs a number from 0 to 65535/);
    }
  });
});
