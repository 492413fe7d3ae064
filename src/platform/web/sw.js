// The offline game: every file of one build version is kept in one cache named for that
// version and served from it first. A new version is fetched in the background while the old
// one plays, and takes over at the next start: a page and all its files always come from
// one version. The build writes the version and the list of files (with their hashes) below.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const PREFIX = 'happy-cooking-';
const CACHE = PREFIX + VERSION;
const scope = new URL(self.registration.scope);
const urlOf = (rel) => new URL(rel, scope).href;
const listed = new Map(FILES.map((f) => [urlOf(f.url), f]));
listed.set(scope.href, listed.get(urlOf('index.html')));  // the start address is the page

// Which version's cache each page is served from, by client id: a page this worker sends to
// the newer version keeps getting that version's files until the newer worker has it.
const pinned = new Map();
// Which caches served each page, for the update check of the tests.
const served = new Map();

async function hex(buffer) {
  const d = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return Array.from(d, (b) => b.toString(16).padStart(2, '0')).join('');
}

// Fills this version's cache, keeping what an earlier, interrupted try already stored. A file
// whose bytes are not the listed ones (a stale copy on the way) fails the install: the old
// version goes on playing and the next start tries again.
async function fill() {
  const cache = await caches.open(CACHE);
  for (const f of FILES) {
    const url = urlOf(f.url);
    if (await cache.match(url)) continue;
    const response = await fetch(url, { cache: 'no-cache' });
    if (!response.ok) throw new Error(`${f.url}: HTTP ${response.status}`);
    const body = await response.arrayBuffer();
    if ((await hex(body)) !== f.sha256) throw new Error(`${f.url}: not the bytes of version ${VERSION}`);
    const headers = { 'Content-Type': response.headers.get('Content-Type') || 'application/octet-stream' };
    await cache.put(url, new Response(body, { headers }));
  }
  await cache.put(urlOf('.complete'), new Response(VERSION));
}

self.addEventListener('install', (event) => event.waitUntil(fill()));

// Active and complete: the caches of older versions go (and any half-filled one of a version
// that never got this far).
self.addEventListener('activate', (event) => event.waitUntil((async () => {
  for (const name of await caches.keys()) {
    if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
  }
})()));

self.addEventListener('message', (event) => {
  const ask = event.data && event.data.ask;
  const reply = (v) => event.ports[0] && event.ports[0].postMessage(v);
  if (ask === 'activate') {
    self.skipWaiting();
    reply(CACHE);
  } else if (ask === 'status') {
    caches.open(CACHE).then((c) => c.match(urlOf('.complete'))).then((done) =>
      reply({ version: VERSION, complete: !!done, files: FILES.length }));
  } else if (ask === 'served') {
    reply(Array.from(served.get(event.source && event.source.id) || []));
  }
});

// A start (a navigation with no other page of the game in front of the player) while a newer
// version is installed and waiting: that version takes over now. Its cache serves this start;
// the newer worker becomes active as soon as this request is answered.
async function cacheForStart() {
  const waiting = self.registration.waiting;
  if (!waiting) return CACHE;
  // The one page there may be is the one being reloaded; a hidden one plays on in another tab.
  const pages = await self.clients.matchAll({ type: 'window' });
  if (pages.length > 1 || pages.some((c) => c.visibilityState !== 'visible')) return CACHE;
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = (e) => resolve(e.data || CACHE);
    waiting.postMessage({ ask: 'activate' }, [channel.port2]);
    setTimeout(() => resolve(CACHE), 2000);
  });
}

async function answer(event, file) {
  const start = event.request.mode === 'navigate';
  const client = start ? event.resultingClientId : event.clientId;
  const name = start ? await cacheForStart() : pinned.get(client) || CACHE;
  if (start && name !== CACHE) pinned.set(client, name);
  const hit = await (await caches.open(name)).match(urlOf(file.url));
  if (!hit) return fetch(event.request);  // not stored yet: the first visit, still filling
  if (client) {
    if (!served.has(client)) served.set(client, new Set());
    served.get(client).add(name);
  }
  return hit;
}

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  url.search = '';  // ?trace and ?autoplay are the same page
  url.hash = '';
  const file = listed.get(url.href);
  if (file) event.respondWith(answer(event, file));
});
