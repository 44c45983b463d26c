// Where the page spends the measured run's time (tests/web/measure.mjs's run: 2 s of emulated
// time at --speed max --cpu host): Chromium's sampling profiler through the DevTools protocol,
// counted from the program's first sample to its last (the page's loading left out), each
// function's own time in ms, the largest first, then each function's time with what it calls.
// Functions have names only in a build linked with --profiling-funcs (./scripts/web --profile).
//
//   node tests/web/profile.mjs SITE [ROWS] [INTERVAL_US]     (SITE: a build's folder of the page)
import { resolve } from 'node:path';

import { MEASURED_RUN_QUERY, openBrowser, endedState } from './browser.mjs';

const site = resolve(process.argv[2] || 'build-web');
const rows = Number(process.argv[3] || 40);
const interval = Number(process.argv[4] || 100);

const browser = await openBrowser({ site });
try {
  const page = await browser.context.newPage();
  const cdp = await browser.context.newCDPSession(page);
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval });
  await cdp.send('Profiler.start');
  await page.goto(`${browser.base}?${MEASURED_RUN_QUERY}`);
  await endedState(page, 120000);
  const { profile } = await cdp.send('Profiler.stop');
  const ms = await page.evaluate(() => window.loupe.endedMs - window.loupe.loadedMs);

  const nodes = new Map(profile.nodes.map((node) => [node.id, node]));
  const parent = new Map();
  for (const node of profile.nodes) for (const child of node.children || []) parent.set(child, node.id);
  const name = (id) => {
    const frame = nodes.get(id).callFrame;
    return `${frame.functionName || '(anonymous)'} ${frame.url.split('/').pop()}`.trim();
  };
  const stack = (id) => {
    const names = new Set();
    for (let at = id; at !== undefined; at = parent.get(at)) names.add(name(at));
    return names;
  };
  // The run: from the first sample with the program's main on the stack to the last.
  const inMain = profile.samples.map((id) => {
    for (let at = id; at !== undefined; at = parent.get(at)) if (nodes.get(at).callFrame.functionName === 'main') return true;
    return false;
  });
  const first = inMain.indexOf(true), last = inMain.lastIndexOf(true);
  const self = new Map(), whole = new Map();
  let total = 0;
  for (let i = first + 1; i <= last; ++i) {
    const spent = profile.timeDeltas[i] / 1000;
    const id = profile.samples[i];
    total += spent;
    self.set(name(id), (self.get(name(id)) || 0) + spent);
    for (const each of stack(id)) whole.set(each, (whole.get(each) || 0) + spent);
  }
  const table = (map) => [...map].sort((a, b) => b[1] - a[1]).slice(0, rows)
    .map(([each, spent]) => `${spent.toFixed(1).padStart(8)} ms ${(100 * spent / total).toFixed(1).padStart(5)} %  ${each}`);
  console.log(`the run: ${ms.toFixed(0)} ms by the page's clock, ${total.toFixed(0)} ms profiled`);
  console.log(['own time:', ...table(self), 'with what they call:', ...table(whole)].join('\n'));
  await page.close();
} finally {
  await browser.close();
}
