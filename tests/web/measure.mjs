// The page's figures, written into docs/PERFORMANCE.md (its section "In the browser"): the size
// of what the page downloads, the time from loading it to its first frame, and the host time of
// the demonstration at --speed max in Chromium against the native build in the same run; and the
// README's picture of the page (docs/page.png).
//
//   node tests/web/measure.mjs        (after ./scripts/web --no-serve; ./scripts/web --measure)
import { spawnSync } from 'node:child_process';
import { readFileSync, writeFileSync, existsSync } from 'node:fs';
import { cpus } from 'node:os';
import { join } from 'node:path';
import { gzipSync, brotliCompressSync } from 'node:zlib';

import { ROOT, RUN_SECONDS, MEASURED_RUN_QUERY, nativeLoupe, openBrowser, endedState, reachEmulated } from './browser.mjs';

const PAGE_FILES = ['index.html', 'page.js', 'page_settings.js', 'page_screen.js', 'touch_input.js', 'onscreen_keys.js',
                    'page.css', 'favicon.svg', 'loupe.js', 'loupe.wasm', 'loupe.data'];
const LOADS = 5;
const RUNS = 5;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kb = (bytes) => `${(bytes / 1024).toFixed(0)} KB`;

function sizes() {
  let raw = 0, gzip = 0, brotli = 0;
  const rows = PAGE_FILES.map((name) => {
    const body = readFileSync(join(ROOT, 'build-web', name));
    const g = gzipSync(body, { level: 9 }).length;
    const b = brotliCompressSync(body).length;
    raw += body.length; gzip += g; brotli += b;
    return `| \`${name}\` | ${kb(body.length)} | ${kb(g)} | ${kb(b)} |`;
  });
  return { raw, gzip, brotli, rows };
}

// Milliseconds from the start of the page's loading to its first frame and first graphics frame.
async function loadTimes(browser) {
  const first = [], graphics = [];
  for (let i = 0; i < LOADS; ++i) {
    const page = await browser.open('');
    await page.waitForFunction(() => window.loupe.firstGraphicsMs !== null, null, { timeout: 30000 });
    const times = await page.evaluate(() => [window.loupe.firstFrameMs, window.loupe.firstGraphicsMs]);
    first.push(times[0]);
    graphics.push(times[1]);
    await page.close();
  }
  return { first: median(first), graphics: median(graphics) };
}

// A free bus and no processor model: the program runs as fast as the host computes it.
const RUN_ARGS = ['--virtual-time', '--speed', 'max', '--cpu', 'host', '--timeout', String(RUN_SECONDS)];

// The native run: host milliseconds and the frames the program drew (its whole-run status line).
function nativeRun() {
  const started = process.hrtime.bigint();
  const result = spawnSync(nativeLoupe(), ['--headless', ...RUN_ARGS, '--script-text', 'wait 1000', '--verbose'],
                           { encoding: 'latin1' });
  const ms = Number(process.hrtime.bigint() - started) / 1e6;
  const frames = Number(/whole run: [\d.]+ s, (\d+) frames drawn/.exec(result.stderr)[1]);
  return { ms, frames };
}

async function pageRun(browser) {
  const page = await browser.open(MEASURED_RUN_QUERY);
  await endedState(page, 120000);
  const ms = await page.evaluate(() => window.loupe.endedMs - window.loupe.loadedMs);
  await page.close();
  return ms;
}

// The page as a visitor sees it, the lens over the picture.
async function picture(browser) {
  const page = await browser.open('');
  await page.setViewportSize({ width: 960, height: 620 });
  await reachEmulated(page, 5);
  await page.screenshot({ path: join(ROOT, 'docs/page.png') });
  await page.close();
}

// The notes kept for this section (tools/performance_notes.md, under "## In the browser"):
// measurements made apart from this run.
function keptNotes() {
  const path = join(ROOT, 'tools/performance_notes.md');
  const found = existsSync(path) && /^## In the browser\n([\s\S]*?)(?=^## |(?![\s\S]))/m.exec(readFileSync(path, 'utf8'));
  return found ? ['', found[1].trim()] : [];
}

const browser = await openBrowser();
let load, pageMs;
const nativeRuns = [];
try {
  await picture(browser);
  load = await loadTimes(browser);
  const pageRuns = [];
  for (let i = 0; i < RUNS; ++i) {
    pageRuns.push(await pageRun(browser));
    nativeRuns.push(nativeRun());
  }
  pageMs = median(pageRuns);
} finally {
  await browser.close();
}
const frames = nativeRuns[0].frames;
const nativeMs = median(nativeRuns.map((run) => run.ms));
const size = sizes();
const ratio = pageMs / nativeMs;
const chromium = spawnSync(process.env.LOUPE_CHROMIUM || 'chromium', ['--version'], { encoding: 'utf8' }).stdout.trim();

const section = [
  '## In the browser',
  '',
  '<!-- The browser\'s figures: written by tests/web/measure.mjs (./scripts/web --measure). -->',
  `Measured with ${chromium || 'Chromium'} (headless) on ${cpus().length} CPUs, ${new Date().toISOString().slice(0, 10)}. ` +
  'Regenerate with `./scripts/web --measure`.',
  '',
  '| File | Size | gzip -9 | Brotli |',
  '|---|---|---|---|',
  ...size.rows,
  `| all | ${kb(size.raw)} | ${kb(size.gzip)} | ${kb(size.brotli)} |`,
  '',
  '| Figure | Value | Goal |',
  '|---|---|---|',
  `| download, compressed (gzip; data included) | ${(size.gzip / 1048576).toFixed(2)} MB | under 1.5 MB: ${size.gzip < 1.5 * 1048576 ? 'met' : 'not met'} |`,
  `| load to first frame (median of ${LOADS}, from the local server) | ${load.first.toFixed(0)} ms | under 1 s: ${load.first < 1000 ? 'met' : 'not met'} |`,
  `| load to the program's first graphics frame | ${load.graphics.toFixed(0)} ms | |`,
  `| the demonstration at --speed max --cpu host, ${RUN_SECONDS} s of emulated time, in the page (virtual time, median of ${RUNS}) | ${pageMs.toFixed(0)} ms | |`,
  `| the same run natively (headless, a Release build of the same sources) | ${nativeMs.toFixed(0)} ms | |`,
  `| page against native, for the same frames | ${ratio.toFixed(2)}x | at most 1.3x: ${ratio <= 1.3 ? 'met' : 'not met'} |`,
  '',
  `With a free bus and no processor model the animation loop runs as often as the host computes it (the screen shows ${frames}`,
  'of its frames in those seconds, one a retrace), so both runs do the same frames, the same work;',
  'the ratio is that of one demonstration frame. The page\'s time includes its yields, which give',
  'the browser its thread back at most every 12 ms (about 225 in the run; the browser\'s own work',
  'between them, drawing the page among it, takes about 80 ms in all), and the cost of Asyncify,',
  'which saves and resumes the run\'s stack at those yields: they come only at the end of the',
  'program\'s calls that read the clock, wait or report work, so only the program\'s own code is',
  'instrumented, not the machine\'s internals (the charge, the ports, the hooks). Both runs spend',
  'nearly all their time in the same two kernels, the rows of the view and the lens\'s gather:',
  'natively the rows in the processor\'s widest vectors (AVX-512 or AVX2) and the lens in SSSE3, in',
  'the page the lens in WebAssembly\'s 16-byte vectors and the rows of a bank (up to 103 of the',
  'view\'s) in one bulk move of their whole span, memory.copy, which the browser runs as its own',
  'memmove in the host\'s widest vectors, with the destination\'s gaps between the rows (30 bytes',
  'each) saved before and put back after: the move is a call out of the compiled code that costs',
  'about as much as a row in 16-byte vectors, so it is paid a few times a frame instead of once a',
  'row, and the gaps cost two loads and two stores a row. The lens\'s byte shuffle gives 0',
  'for every pick above 15 in WebAssembly, where SSSE3\'s does so only for picks with the top bit set,',
  'so the browser adds to the picks before each shuffle on x86 (the relaxed shuffle that would spare it',
  'has, from Debian\'s emscripten, the early opcodes of its proposal, which Chromium refuses). Of each',
  'screen the page converts and draws only the rows that changed.',
  ...keptNotes(),
  '<!-- end of the browser\'s figures -->',
  '',
].join('\n');

const path = join(ROOT, 'docs/PERFORMANCE.md');
const old = existsSync(path) ? readFileSync(path, 'utf8') : '# Performance\n\n';
const marked = /## In the browser\n[\s\S]*?<!-- end of the browser's figures -->\n?/;
writeFileSync(path, marked.test(old) ? old.replace(marked, section) : `${old.trimEnd()}\n\n${section}`);
console.log(section);
