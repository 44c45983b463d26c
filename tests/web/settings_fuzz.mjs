// A fuzzer for the page's settings (host/web/page_settings.js), in Node without a browser: it
// makes addresses from the README's examples and from the settings' keys, mixed with the keys of
// built-in objects, escapes that decode to nothing or to NUL, repeated and empty parts, unicode
// and values of the largest sizes, and checks every address the way the page uses it.
//
//   node settings_fuzz.mjs SECONDS [SEED]    fuzz for that long; the seed is printed to repeat a run
//
// On every address: reading never throws; every setting read is one the page can use (the
// address the page makes of them reads back to the same settings with no problems); the lines
// that say why a value was left out are the page's own words, never an option of the command
// line; at most 100 moments and a script of at most 4 MB get through.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const SOURCE = fileURLToPath(new URL('../../host/web/page_settings.js', import.meta.url));

// The page's script runs on its window; here a plain object stands in for it.
export function loadSettings() {
  const window = {};
  new Function('window', readFileSync(SOURCE, 'utf8'))(window);
  return window.LoupeSettings;
}

// A small seeded generator (mulberry32), so that a failing address can be made again.
function generator(seed) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const below = (n) => Math.floor(next() * n);
  const pick = (list) => list[below(list.length)];
  return { next, below, pick };
}

// Real addresses: the README's examples and the links the page's controls make.
const CORPUS = [
  '?adapter=cirrus&speed=vlb&playground',
  '?virtual-time&script=wait%203%0Atap%20esc%0Await%201%0Atap%20y',
  '?fbclid=IwAR0abc&utm_source=news&ref=hn',
  '?playground=1&fast=on&speed=12.5',
  '?playground=0&virtual-time=false&cpu=PENTIUM',
  '?speed=max&cpu=host',
  '?virtual-time&picture=missing&adapter=s3',
  '?adapter=&speed=vlb',
  '?virtual-time&timeout=5&screenshot-at=1,2.5,3',
  '?adapter=et3000&cpu=386&no-vbe&no-mouse&vram-kb=512&picture=broken#script=wait%201',
  '?virtual-time#script=wait%201%00tap%20y',
  '?real-time&fast',
];

const KEYS = ['playground', 'virtual-time', 'fast', 'real-time', 'no-vbe', 'no-mouse', 'adapter', 'speed',
              'cpu', 'vram-kb', 'picture', 'timeout', 'screenshot-at', 'script'];
const BUILT_IN = ['constructor', '__proto__', 'toString', 'hasOwnProperty', 'valueOf', 'prototype',
                  'isPrototypeOf', '__defineGetter__', 'toLocaleString', 'propertyIsEnumerable'];
const VALUES = ['', '0', '1', 'true', 'TRUE', 'on', 'off', 'yes', 'no', ' 1 ', 'et4000', 'CIRRUS', 'vesa', 'vga',
                'isa8', 'vlb', 'max', 'pci', '4000', '4000.1', '0', '1e3', '1e-300', '.5', '5.', '-1', 'NaN',
                'Infinity', '0x10', '999999.99', '1e6', '386', 'pentium', 'host', '256', '8192', '1024 ',
                'present', 'missing', 'broken', '1,2,3', '1,,2', ',', ' 1 , 2 ', 'wait 1\ntap y', '--help',
                '--adapter=vga', '-', '"', '\\', '\u00a0', '\ufeff1', '한글', '\u{1f600}', '\0'];
const ESCAPES = ['%00', '%E0%A4%A', '%', '%%', '%2', '%ZZ', '%C0%80', '%ED%A0%80', '%F4%90%80%80', '%FF',
                 '%0A', '%26', '%3D', '%23', '%2B', '+', '%20', '%E2%80%8B', '%EF%BB%BF', '%F0%9F%98%80'];
const JOINERS = ['&', '&&&', '&', '&', ';'];

function piece(random) {
  switch (random.below(8)) {
    case 0: return random.pick(ESCAPES);
    case 1: return '#';
    case 2: return '=';
    case 3: return encodeURIComponent(random.pick(VALUES));
    case 4: return random.pick(VALUES);
    case 5: return String.fromCodePoint(random.below(0x11000));
    case 6: return random.pick(KEYS);
    default: return String(random.below(5000) / (1 + random.below(100)));
  }
}

function text(random, most) {
  let out = '';
  for (let n = random.below(most + 1); n > 0; --n) out += piece(random);
  return out;
}

// One part: a key (known, of a built-in object, or made up) with or without a value.
function part(random) {
  const key = random.next() < 0.7 ? random.pick(KEYS) : random.next() < 0.6 ? random.pick(BUILT_IN) : text(random, 3);
  switch (random.below(6)) {
    case 0: return key;
    case 1: return key + '=';
    case 2: return '=' + text(random, 2);
    default: return key + '=' + (random.next() < 0.5 ? encodeURIComponent(random.pick(VALUES)) : text(random, 4));
  }
}

// Values of the largest sizes, each rarely: the script's limit and one byte more, thousands of
// moments, and hundreds of thousands of keys.
function huge(random) {
  switch (random.below(5)) {
    case 0: {
      const bytes = 4 * 1024 * 1024 + random.below(2) - (random.next() < 0.3 ? 3 : 0);
      const fill = random.next() < 0.5 ? 'x' : '\u00e9';  // two bytes each in UTF-8
      const length = fill === 'x' ? bytes : Math.floor(bytes / 2);
      return 'script=' + encodeURIComponent(fill.repeat(length)) + (fill === 'x' ? '' : 'x'.repeat(bytes % 2));
    }
    case 1: return 'screenshot-at=' + Array.from({ length: 10000 }, (_, i) => String(i / 10)).join(',');
    case 2: return 'screenshot-at=' + Array.from({ length: 99 + random.below(3) }, (_, i) => String(i)).join(',');
    case 3: return Array.from({ length: 200000 }, (_, i) => 'k' + i).join('&');
    default: return Array.from({ length: 20000 }, () => random.pick(KEYS) + '=' + random.pick(VALUES)).join('&');
  }
}

function mutate(random, address) {
  let out = address;
  for (let n = 1 + random.below(4); n > 0; --n) {
    const at = random.below(out.length + 1);
    switch (random.below(4)) {
      case 0: out = out.slice(0, at) + piece(random) + out.slice(at); break;
      case 1: out = out.slice(0, at) + out.slice(at + 1 + random.below(8)); break;
      case 2: out = out.slice(0, at) + random.pick(JOINERS) + part(random) + out.slice(at); break;
      default: out = out.slice(0, at) + out.slice(at, at + random.below(40)) + out.slice(at); break;
    }
  }
  return out;
}

// An address: its query and its fragment, as location.search and location.hash give them.
function makeAddress(random) {
  let address;
  if (random.next() < 0.3) {
    address = mutate(random, random.pick(CORPUS));
  } else {
    const parts = Array.from({ length: random.below(8) }, () => part(random));
    if (random.next() < 0.004) parts.push(huge(random));
    address = '?' + parts.join(random.pick(JOINERS));
    if (random.next() < 0.3) address += '#' + Array.from({ length: 1 + random.below(3) }, () => part(random)).join('&');
  }
  const hash = address.indexOf('#');
  const search = hash < 0 ? address : address.slice(0, hash);
  const fragment = hash < 0 ? '' : address.slice(hash);
  if (random.next() < 0.5) return { search, hash: fragment };
  // As a browser gives them: percent-encoded by its URL parser.
  const url = new URL('http://127.0.0.1/' + search + fragment);
  return { search: url.search, hash: url.hash };
}

function utf8Bytes(value) {
  return Buffer.byteLength(value, 'utf8');
}

// The settings as the run sees them: in any order, with a switch that is off as one not given.
function plain(values) {
  return JSON.stringify([...values.entries()].filter(([, value]) => value !== false).sort(([a], [b]) => (a < b ? -1 : 1)));
}

// The checks on one address; throws an AssertionError that names what failed.
export function check(Settings, { search, hash }) {
  const read = Settings.read(search, hash);
  assert.ok(read.values instanceof Map);
  assert.ok(!read.values.has('real-time'), 'real time is the page\'s default, never a value');
  for (const [key, value] of read.values) {
    assert.ok(Settings.SETTINGS.has(key), `"${key}" is a setting`);
    if (key === 'screenshot-at') assert.ok(value.length >= 1 && value.length <= Settings.MAX_SHOT_MOMENTS, 'moments bounded');
    if (key === 'script') assert.ok(utf8Bytes(value) <= Settings.MAX_SCRIPT_BYTES, 'script bounded');
  }
  for (const problem of read.problems) {
    assert.equal(typeof problem, 'string');
    // A line quotes at most one value of the address, which may hold anything.
    const own = problem.replace(/".*"/s, '""');
    assert.doesNotMatch(own, /--/, `the page's own words: ${problem.slice(0, 200)}`);
  }
  for (const key of read.unknown) assert.ok(!Settings.SETTINGS.has(key), `"${key}" is known`);

  const args = Settings.programArguments(read.values);
  for (const arg of args) assert.match(arg, /^--[a-z-]+(=.*)?$/s);

  const link = new URL(Settings.address(read.values, 'http://127.0.0.1/'));
  const again = Settings.read(link.search, link.hash);
  assert.deepEqual(again.problems, [], 'the page\'s own link reads without problems');
  assert.deepEqual(again.unknown, []);
  assert.equal(plain(again.values), plain(read.values), 'the page\'s own link reads back the same settings');
}

function describe({ search, hash }) {
  const shown = search + hash;
  return shown.length > 300 ? `${shown.slice(0, 300)}... (${shown.length} characters)` : shown;
}

// Runs for a number of inputs or of seconds, whichever ends first; gives the figures.
export function fuzz({ seed, inputs = Infinity, seconds = Infinity }) {
  const Settings = loadSettings();
  const random = generator(seed);
  const start = process.hrtime.bigint();
  const end = seconds === Infinity ? 0n : start + BigInt(Math.round(seconds * 1e9));
  let done = 0;
  let slowest = { ms: 0, address: '' };
  while (done < inputs && (seconds === Infinity || process.hrtime.bigint() < end)) {
    const address = makeAddress(random);
    const before = process.hrtime.bigint();
    try {
      check(Settings, address);
    } catch (error) {
      error.message = `seed ${seed}, input ${done}: ${describe(address)}\n${error.message}`;
      throw error;
    }
    const ms = Number(process.hrtime.bigint() - before) / 1e6;
    if (ms > slowest.ms) slowest = { ms, address: describe(address) };
    ++done;
  }
  const elapsed = Number(process.hrtime.bigint() - start) / 1e9;
  return { inputs: done, perSecond: done / elapsed, slowest };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const seconds = Number(process.argv[2] ?? 10);
  const seed = process.argv[3] !== undefined ? Number(process.argv[3]) : Math.floor(Math.random() * 2 ** 32);
  if (!(seconds > 0) || !Number.isInteger(seed)) {
    console.error('usage: node settings_fuzz.mjs SECONDS [SEED]');
    process.exit(2);
  }
  console.log(`== fuzz page_settings for ${seconds}s, seed ${seed}`);
  const result = fuzz({ seed, seconds });
  console.log(`${result.inputs} addresses, ${Math.round(result.perSecond)} a second; slowest ` +
              `${result.slowest.ms.toFixed(1)} ms: ${result.slowest.address.slice(0, 120)}`);
}
