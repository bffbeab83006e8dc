#!/usr/bin/env node
// Serves a folder (the web build) over HTTP, gzip-compressed where the browser takes it, for
// scripts/web serve and the browser tests. It listens on 127.0.0.1 unless told otherwise and stops by
// itself after --for seconds. Prints "serving http://HOST:PORT/" once listening.
// Usage: web-server.js DIR [--host ADDR] [--port N (0: any free one)] [--for SECONDS]
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const root = path.resolve(args[0] || '.');
const host = option('--host', '127.0.0.1');
const port = Number(option('--port', '8023'));
const seconds = Number(option('--for', '3600'));

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};
const gzipped = new Map();  // path -> {mtimeMs, body}: each file is compressed once per change

function compressed(file, stat) {
  const hit = gzipped.get(file);
  if (hit && hit.mtimeMs === stat.mtimeMs) return hit.body;
  const body = zlib.gzipSync(fs.readFileSync(file), { level: 6 });
  gzipped.set(file, { mtimeMs: stat.mtimeMs, body });
  return body;
}

const server = http.createServer((req, res) => {
  let name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  if (name === '/') {
    res.writeHead(302, { Location: '/zapper.html' });
    return res.end();
  }
  const file = path.join(root, path.normalize(name));
  if (!file.startsWith(root + path.sep)) {
    res.writeHead(403);
    return res.end();
  }
  let stat;
  try {
    stat = fs.statSync(file);
  } catch (e) {
    stat = null;
  }
  if (!stat || !stat.isFile()) {
    res.writeHead(404, { 'Content-Type': 'text/plain' });
    return res.end('not found\n');
  }
  const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                    'Cache-Control': 'no-cache' };
  if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
    const body = compressed(file, stat);
    res.writeHead(200, { ...headers, 'Content-Encoding': 'gzip', 'Content-Length': body.length });
    return res.end(req.method === 'HEAD' ? undefined : body);
  }
  res.writeHead(200, { ...headers, 'Content-Length': stat.size });
  if (req.method === 'HEAD') return res.end();
  fs.createReadStream(file).pipe(res);
});

server.listen(port, host, () => {
  const address = server.address();
  const shown = address.family === 'IPv6' ? `[${address.address}]` : address.address;
  console.log(`serving http://${shown}:${address.port}/ (${root}; stops in ${seconds} s)`);
});
setTimeout(() => {
  console.log('serving: time is up, stopping');
  process.exit(0);
}, seconds * 1000).unref();
server.on('error', (e) => {
  console.error(`web-server: ${e.message}`);
  process.exit(1);
});
