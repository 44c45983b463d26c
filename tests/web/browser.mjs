// What the page tests share: the page served from build-web/ on 127.0.0.1, Debian's Chromium
// driven through the DevTools protocol (playwright-core, pointed at the system's browser), and
// the native build for the figures to compare with.
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';

import { chromium } from 'playwright-core';

import { startServer } from '../../scripts/web-server.mjs';

export const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');

// The run the page's figures are measured on (measure.mjs) and profiled on (profile.mjs): the
// demonstration for RUN_SECONDS of emulated time at --speed max --cpu host, in virtual time.
export const RUN_SECONDS = 2;
export const MEASURED_RUN_QUERY = `fast&speed=max&cpu=host&timeout=${RUN_SECONDS}&script=wait%201000`;

// The browser: LOUPE_CHROMIUM, else chromium (or chromium-browser) on PATH.
function chromiumPath() {
  if (process.env.LOUPE_CHROMIUM) return process.env.LOUPE_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    const found = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' });
    if (found.status === 0 && found.stdout.trim()) return found.stdout.trim();
  }
  throw new Error('no Chromium: install Debian\'s chromium or set LOUPE_CHROMIUM');
}

// The native loupe: LOUPE_NATIVE, else the test build's, else the demonstration build's.
export function nativeLoupe() {
  const candidates = [process.env.LOUPE_NATIVE, join(ROOT, 'build-test/host/loupe'), join(ROOT, 'build-demo/host/loupe')];
  const found = candidates.find((path) => path && existsSync(path));
  if (!found) throw new Error('no native loupe: build it (./scripts/run-demo or ./scripts/test) or set LOUPE_NATIVE');
  return found;
}

// Runs the native loupe headless in a scratch folder; gives its status, state dump and screenshots.
export function runNative(args, { dataDir, screenshots = [] } = {}) {
  const scratch = mkdtempSync(join(tmpdir(), 'loupe-native-'));
  try {
    const extra = dataDir ? ['--data-dir', dataDir] : [];
    const shotArgs = screenshots.flatMap((seconds, i) => ['--screenshot-at', `${seconds}:${join(scratch, `shot-${i}.png`)}`]);
    const result = spawnSync(nativeLoupe(), ['--headless', ...extra, ...shotArgs, '--dump-state', join(scratch, 'state.json'), ...args],
                             { encoding: 'latin1', cwd: scratch });
    return {
      status: result.status,
      stderr: result.stderr,
      state: JSON.parse(readFileSync(join(scratch, 'state.json'), 'utf8')),
      shots: screenshots.map((_, i) => readIndexedPng(join(scratch, `shot-${i}.png`))),
    };
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
}

// An 8-bit indexed PNG as the native screenshots are: width, height, palette indices, palette.
export function readIndexedPng(path) {
  const file = readFileSync(path);
  let at = 8;
  let width = 0, height = 0, palette = null;
  const data = [];
  while (at < file.length) {
    const length = file.readUInt32BE(at);
    const type = file.toString('latin1', at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 3 || body[12] !== 0) throw new Error(`${path}: not an 8-bit indexed PNG`);
    } else if (type === 'PLTE') {
      palette = new Uint8Array(768);
      palette.set(body);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const pixels = new Uint8Array(width * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (width + 1)];
    const row = raw.subarray(y * (width + 1) + 1, (y + 1) * (width + 1));
    for (let x = 0; x < width; ++x) {
      const left = x > 0 ? pixels[y * width + x - 1] : 0;
      const up = y > 0 ? pixels[(y - 1) * width + x] : 0;
      const corner = x > 0 && y > 0 ? pixels[(y - 1) * width + x - 1] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - corner;
        const [pa, pb, pc] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - corner)];
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      }
      pixels[y * width + x] = (row[x] + predicted) & 0xFF;
    }
  }
  return { width, height, pixels, palette };
}

// FNV-1a 64 as 16 hex digits, as the state dump names pictures.
export function fnv1a(bytes) {
  let hash = 0xCBF29CE484222325n;
  for (const byte of bytes) hash = BigInt.asUintN(64, (hash ^ BigInt(byte)) * 0x100000001B3n);
  return hash.toString(16).padStart(16, '0');
}

// The served page (build-web/, or another build's folder) and one browser for a whole test file.
export async function openBrowser({ site = join(ROOT, 'build-web') } = {}) {
  const server = await startServer(site, 0);
  const profile = mkdtempSync(join(tmpdir(), 'loupe-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  // Chromium's sandbox refuses to start as root; as any other user it stays on.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  let context;
  try {
    context = await chromium.launchPersistentContext(profile, {
      executablePath: chromiumPath(), headless: true, args, viewport: { width: 1280, height: 800 },
    });
  } catch (error) {
    server.close();
    rmSync(profile, { recursive: true, force: true });
    throw error;
  }
  const base = `http://127.0.0.1:${server.address().port}/`;
  return {
    base,
    context,
    // Opens the page with a query; `problems` collects the page's errors. A phone: 390 x 844 CSS
    // pixels with a touch screen (page.cdp then sends its touches). `before(page)` runs before
    // the page loads (routes, scripts of its own).
    async open(query, { phone = false, before } = {}) {
      const page = await context.newPage();
      if (phone) {
        await page.setViewportSize({ width: 390, height: 844 });
        page.cdp = await context.newCDPSession(page);
        await page.cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
      }
      page.problems = [];
      page.on('pageerror', (error) => page.problems.push(error.message));
      if (before) await before(page);
      await page.goto(base + (query ? `?${query}` : ''));
      return page;
    },
    async close() {
      await context.close();
      await new Promise((done) => server.close(done));
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Waits until the run on the page has ended and gives the state it put on the page.
export async function endedState(page, timeout = 60000) {
  await page.waitForFunction(() => window.loupe.state !== null, null, { timeout, polling: 100 });
  return page.evaluate(() => ({ state: window.loupe.state, text: document.getElementById('loupe-state').textContent }));
}

// Waits until the emulated clock of the run on the page has reached `seconds`.
export async function reachEmulated(page, seconds, timeout = 60000) {
  await page.waitForFunction((s) => window.loupe.status && window.loupe.status.emulated_seconds >= s, seconds,
                             { timeout, polling: 50 });
}

// Waits until the page has kept `count` screens (?screenshot-at) and gives them.
export async function keptShots(page, count, timeout = 60000) {
  await page.waitForFunction((n) => window.loupe.shots.length >= n, count, { timeout, polling: 100 });
  return page.evaluate(() => window.loupe.shots.map((shot) => ({
    ...shot, pixels: Array.from(shot.pixels), palette: Array.from(shot.palette), dac: Array.from(shot.dac),
  })));
}
