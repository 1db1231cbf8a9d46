// The service worker of the web build: it keeps the game's files so the game plays offline.
// The build writes it beside index.html from web/sw.js (web/FillServiceWorker.cmake), with the
// list of the build's files and, in the cache's name, a digest of them.
//   install   fetches every file of the build into a new cache, each checked with the server
//             first (what the page has just loaded comes back as "not modified" instead of a
//             second download, and a stale copy of the HTTP cache is never taken); one failed
//             file fails the install, so no cache ever holds a failed response
//   activate  drops the caches of earlier builds
//   fetch     answers from the cache first; what the cache lacks (the CJK faces under fonts/,
//             fetched once such a language is chosen) comes from the network and is kept when
//             it arrived whole (status 200)
//   message   {keep: "fonts/NAME"} from the page, for a face it fetched (maybe before this
//             worker controlled it): kept as the fetch would have, unless it is kept already
'use strict';

const CACHE_PREFIX = 'ghost-pairs-';
const CACHE = CACHE_PREFIX + '@GP_BUILD_DIGEST@';
const BUILD_FILES = @GP_BUILD_FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(BUILD_FILES.map((f) => new Request(f, {cache: 'no-cache'}))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names
        .filter((name) => name.startsWith(CACHE_PREFIX) && name !== CACHE)
        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page is opened with options in its query string; the files are the same.
    const cached = await cache.match(request, {ignoreSearch: true}) ||
      (request.mode === 'navigate' ? await cache.match('index.html') : undefined);
    if (cached) return cached;
    const response = await fetch(request);
    if (response.status === 200 && response.type === 'basic')
      await cache.put(request, response.clone());
    return response;
  })());
});

// Only our own font folder, by a plain file name.
const KEEPABLE = /^fonts\/[A-Za-z0-9._-]+$/;

self.addEventListener('message', (event) => {
  const file = event.data && event.data.keep;
  if (typeof file !== 'string' || !KEEPABLE.test(file)) return;
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    if (await cache.match(file)) return;
    const response = await fetch(file);
    if (response.status === 200 && response.type === 'basic') await cache.put(file, response);
  })().catch((e) => console.warn('Ghost Pairs: the font ' + file + ' is not kept offline: ' + e)));
});
