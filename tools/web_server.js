// The server of the browser build, on this machine only. It sends only the site (the files the
// build listed in SITE.meta/site.txt, nothing else that lands in the folder), each in the precompressed form
// the browser accepts (brotli, then gzip) with the headers that go with it, and revalidation by
// ETag so that a stored copy costs a few bytes. Used by tools/web, the browser tests and the
// measuring script (which reads its byte counts).
//
// node tools/web_server.js --site build/web [--port 8080]
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.pack': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json',
};

function readList(root) {
  const text = fs.readFileSync(root + '.meta/site.txt', 'utf8');
  return new Set(text.split('\n').filter(Boolean));
}

// Which encodings the request accepts (q=0 refuses one).
function accepted(header) {
  const out = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) out.add(name);
  }
  return out;
}

// options.plain: the files as they are, never a compressed copy (for measuring the difference).
function createServer(siteDir, options = {}) {
  let root = path.resolve(siteDir);
  let list = readList(root);
  let cut = false;
  let closedBytes = 0;
  const sockets = new Set();
  const log = [];

  const server = http.createServer((req, res) => {
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '');
    } catch (e) {
      rel = null;
    }
    if (rel === '') rel = 'index.html';
    // Only listed names, and never an encoded copy asked for by name.
    if (!rel || !list.has(rel) || /\.(br|gz)$/.test(rel) || (req.method !== 'GET' && req.method !== 'HEAD')) {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found\n');
      return;
    }
    const enc = options.plain ? new Set() : accepted(req.headers['accept-encoding']);
    const variant = enc.has('br') && list.has(rel + '.br') ? 'br' : enc.has('gzip') && list.has(rel + '.gz') ? 'gzip' : null;
    const file = path.join(root, variant === 'br' ? rel + '.br' : variant === 'gzip' ? rel + '.gz' : rel);
    let st;
    try {
      st = fs.statSync(file);
    } catch (e) {
      res.writeHead(404);
      res.end();
      return;
    }
    const etag = `"${st.size.toString(36)}-${Math.floor(st.mtimeMs).toString(36)}${variant ? '-' + variant : ''}"`;
    const headers = {
      'Content-Type': TYPES[path.extname(rel)] || 'application/octet-stream',
      // The names carry no version: every file is checked each time, a stored one costs a 304.
      // The service worker's own file is the one that tells a new version, so it is never kept.
      'Cache-Control': rel === 'sw.js' ? 'no-cache, no-store' : 'no-cache',
      ETag: etag,
      'X-Content-Type-Options': 'nosniff',
    };
    if (list.has(rel + '.br') || list.has(rel + '.gz')) headers.Vary = 'Accept-Encoding';
    if (variant) headers['Content-Encoding'] = variant;
    // When it came and what had been sent before it, for the measuring script.
    log.push({ url: req.url, rel, variant, status: 0, at: Date.now(), sentBefore: server.site.bytesSent() });
    const entry = log[log.length - 1];
    if (req.headers['if-none-match'] === etag) {
      entry.status = 304;
      res.writeHead(304, headers);
      res.end();
      return;
    }
    headers['Content-Length'] = st.size;
    entry.status = 200;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') {
      res.end();
      return;
    }
    fs.createReadStream(file).pipe(res);
  });

  server.on('connection', (socket) => {
    if (cut) {
      socket.destroy();
      return;
    }
    sockets.add(socket);
    socket.on('close', () => {
      sockets.delete(socket);
      closedBytes += socket.bytesWritten;
    });
  });

  // For the tests and the measuring script.
  server.site = {
    // Serve another folder from now on (a second build).
    setRoot(dir) {
      root = path.resolve(dir);
      list = readList(root);
    },
    // The network is gone: open connections drop and new ones are refused.
    setCut(on) {
      cut = on;
      if (on) for (const s of sockets) s.destroy();
    },
    bytesSent() {
      let n = closedBytes;
      for (const s of sockets) n += s.bytesWritten;
      return n;
    },
    log,
  };
  return server;
}

function listen(siteDir, port = 0, host = '127.0.0.1', options = {}) {
  const server = createServer(siteDir, options);
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = { createServer, listen };

if (require.main === module) {
  const args = {};
  for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
  const site = args.site || 'build/web';
  listen(site, Number(args.port || 8080), args.host || '127.0.0.1').then((server) => {
    console.log(`Serving the site of ${site} on http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
  }).catch((e) => {
    console.error('web server: ' + e.message);
    process.exit(1);
  });
}
