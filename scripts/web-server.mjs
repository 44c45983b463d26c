// A small static server for the page in build-web/: on 127.0.0.1 only, the files directly in
// that folder only (no subfolders, no hidden files), with the types the browser needs for them.
// The query of a URL is the page's own business and never reaches a path.
//
// Where the build wrote a compressed copy beside a file (FILE.br, FILE.gz), a browser that
// takes that encoding gets the copy. Every answer has an ETag (of the file's size and time, and
// the encoding), and the browser asks again each time (no-cache) but gets 304 for a file that has
// not changed, so a reload fetches only what the build changed.
//
//   node scripts/web-server.mjs [FOLDER] [PORT]     (defaults: build-web/ beside this script, 8017)
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { join, extname, dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};
const FILE_NAME = /^[A-Za-z0-9][A-Za-z0-9._-]*$/;
// The encodings tried, best first, and the suffix of their copies.
const ENCODINGS = [['br', '.br'], ['gzip', '.gz']];

// The encodings a request's Accept-Encoding allows (q=0 refuses one).
function accepted(header) {
  const allowed = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...parameters] = part.trim().toLowerCase().split(';');
    const q = parameters.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) allowed.add(name);
  }
  return allowed;
}

async function regularFile(path) {
  try {
    const info = await stat(path);
    return info.isFile() ? info : null;
  } catch {
    return null;
  }
}

// Starts serving `folder`; resolves to the server once it listens (port 0: any free port).
export function startServer(folder, port = 8017) {
  const root = resolve(folder);
  const server = createServer(async (request, response) => {
    const refuse = (status, text) => {
      response.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8' });
      response.end(text + '\n');
    };
    if (request.method !== 'GET' && request.method !== 'HEAD') return refuse(405, 'method not allowed');
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname.slice(1)) || 'index.html';
    } catch {
      return refuse(400, 'bad request');
    }
    if (!FILE_NAME.test(name) || !TYPES[extname(name)]) return refuse(404, 'not found');
    const path = join(root, name);
    const plain = await regularFile(path);
    if (!plain) return refuse(404, 'not found');
    // A compressed copy counts only when it is not older than the file itself.
    const allowed = accepted(request.headers['accept-encoding']);
    let chosen = { path, info: plain, encoding: null };
    for (const [encoding, suffix] of ENCODINGS) {
      if (!allowed.has(encoding)) continue;
      const info = await regularFile(path + suffix);
      if (info && info.mtimeMs >= plain.mtimeMs) {
        chosen = { path: path + suffix, info, encoding };
        break;
      }
    }
    const tag = `"${plain.size.toString(36)}-${Math.floor(plain.mtimeMs).toString(36)}${chosen.encoding ? '-' + chosen.encoding : ''}"`;
    const headers = { 'Content-Type': TYPES[extname(name)], 'Cache-Control': 'no-cache', ETag: tag,
                      'Last-Modified': new Date(plain.mtimeMs).toUTCString(), Vary: 'Accept-Encoding' };
    if (chosen.encoding) headers['Content-Encoding'] = chosen.encoding;
    const asked = String(request.headers['if-none-match'] || '').split(',').map((t) => t.trim().replace(/^W\//, ''));
    if (asked.includes(tag) || asked.includes('*')) {
      response.writeHead(304, headers);
      return response.end();
    }
    try {
      const body = await readFile(chosen.path);
      headers['Content-Length'] = body.length;
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      refuse(404, 'not found');
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const folder = process.argv[2] || join(dirname(fileURLToPath(import.meta.url)), '..', 'build-web');
  const text = process.argv[3] || '8017';
  const port = /^\d{1,5}$/.test(text) ? Number(text) : NaN;
  if (!(port >= 0 && port <= 65535)) {
    console.error(`loupe web server: the port must be a number from 0 to 65535, not "${text}"`);
    process.exit(2);
  }
  startServer(folder, port).then(
    (server) => console.log(`Loupe: http://127.0.0.1:${server.address().port}/`),
    (error) => {
      console.error(`loupe web server: cannot listen on 127.0.0.1:${port}: ${error.message}`);
      process.exit(1);
    });
}
