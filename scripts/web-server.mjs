// A small static server for the page in build-web/: on 127.0.0.1 only, the files directly in
// that folder only (no subfolders, no hidden files), with the types the browser needs for them.
// The query of a URL is the page's own business and never reaches a path.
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
};
const FILE_NAME = /^[A-Za-z0-9][A-Za-z0-9._-]*$/;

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
    try {
      if (!(await stat(path)).isFile()) return refuse(404, 'not found');
      const body = await readFile(path);
      response.writeHead(200, { 'Content-Type': TYPES[extname(name)], 'Content-Length': body.length,
                                'Cache-Control': 'no-cache' });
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
  const port = Number(process.argv[3] || 8017);
  startServer(folder, port).then(
    (server) => console.log(`Loupe: http://127.0.0.1:${server.address().port}/`),
    (error) => {
      console.error(`loupe web server: cannot listen on 127.0.0.1:${port}: ${error.message}`);
      process.exit(1);
    });
}
