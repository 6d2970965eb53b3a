// Keeps the page playable offline after its first visit: the page and the game's files are
// stored on install and answered from that store first; each answer from the network (when
// there is one) refreshes the store, so the next visit gets the newer game.
'use strict';

const CACHE = 'regolith-@REGOLITH_VERSION@';
const FILES = ['./', 'index.html', 'regolith.js', 'regolith.wasm', 'regolith.data',
               'manifest.webmanifest', 'favicon.png', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  // Older versions' stores go; the page is taken over at once, so that its first visit already
  // has what a reload without a network needs.
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const stored = await cache.match(request, {ignoreSearch: true});
    const fetched = fetch(request).then((answer) => {
      if (answer.ok) cache.put(request, answer.clone());
      return answer;
    });
    if (stored) {
      fetched.catch(() => {});  // offline: the stored copy is the answer
      return stored;
    }
    return fetched;
  }));
});
