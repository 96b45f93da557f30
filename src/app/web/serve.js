// Serves the browser build (build/web/) on 127.0.0.1 for a player on this machine or the page's
// tests: only the page's own files, with the types browsers want (application/wasm for streaming
// compilation), gzip when the browser takes it, and no caching (a rebuild shows at the next reload).
// Usage: node serve.js DIR [PORT]   (PORT 0 or absent: any free port). Prints "serving http://...".
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const dir = path.resolve(process.argv[2] || '.');
const port = Number(process.argv[3] || 0);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream',
};
const files = new Set(['index.html', 'hearts.js', 'hearts.wasm', 'hearts.data']);
const gzipped = new Map();  // name -> {mtime, body}

function gzip(name, full) {
  const mtime = fs.statSync(full).mtimeMs;
  const hit = gzipped.get(name);
  if (hit && hit.mtime === mtime) return hit.body;
  const body = zlib.gzipSync(fs.readFileSync(full), { level: 6 });
  gzipped.set(name, { mtime, body });
  return body;
}

const server = http.createServer((req, res) => {
  let name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '');
  if (name === '') name = 'index.html';
  if (!files.has(name) || (req.method !== 'GET' && req.method !== 'HEAD')) {
    res.writeHead(404, { 'Content-Type': 'text/plain' });
    res.end('not found\n');
    return;
  }
  const full = path.join(dir, name);
  let body;
  const headers = { 'Content-Type': types[path.extname(name)], 'Cache-Control': 'no-store' };
  try {
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      body = gzip(name, full);
      headers['Content-Encoding'] = 'gzip';
    } else {
      body = fs.readFileSync(full);
    }
  } catch (e) {
    res.writeHead(404, { 'Content-Type': 'text/plain' });
    res.end('not built: ' + name + '\n');
    return;
  }
  headers['Content-Length'] = body.length;
  res.writeHead(200, headers);
  res.end(req.method === 'HEAD' ? undefined : body);
});
// Compressed before the first request, so that a page load does not wait for it (a static host
// serves files compressed ahead of time the same way).
for (const name of files) {
  try { gzip(name, path.join(dir, name)); } catch (e) { /* not built yet: answered as such */ }
}
server.listen(port, '127.0.0.1', () => {
  console.log('serving http://127.0.0.1:' + server.address().port + '/');
});
