// A static web server for a folder, on 127.0.0.1 at a free port, as any web
// server would serve the page (with gzip where the client asks for it, so
// that the transferred weight can be measured). Records every request.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.json': 'application/json', '.jpg': 'image/jpeg', '.txt': 'text/plain; charset=utf-8',
};
const COMPRESSED = new Set(['.html', '.js', '.wasm', '.json', '.txt']);

// Serves `root`; `blocked(path)` true answers that path with 404 (a file the
// server lost). Resolves with {url, requests, close()}.
function serve(root, blocked = () => false) {
  const requests = [];
  const server = http.createServer((request, response) => {
    const url_path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = path.join(root, url_path.endsWith('/') ? `${url_path}index.html` : url_path);
    const record = { path: url_path, status: 404, bytes: 0 };
    requests.push(record);
    if (!file.startsWith(root + path.sep) || blocked(url_path) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    let body = fs.readFileSync(file);
    const ext = path.extname(file);
    const headers = { 'Content-Type': TYPES[ext] || 'application/octet-stream', 'Cache-Control': 'no-store' };
    if (COMPRESSED.has(ext) && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      body = zlib.gzipSync(body, { level: 6 });
      headers['Content-Encoding'] = 'gzip';
    }
    record.status = 200;
    record.bytes = body.length;
    response.writeHead(200, headers).end(body);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        requests,
        close: () => new Promise((done) => server.close(done)),
      });
    });
  });
}

module.exports = { serve };
