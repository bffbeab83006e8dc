// Lets the game start again with no network once it has been loaded: the page and the program are
// kept in a cache when the worker installs, and every request goes to the network first (so a new
// build is picked up) and to the cache when the network fails.
'use strict';
var CACHE = 'zapper-v1';
var FILES = ['zapper.html', 'page.js', 'zapper.js', 'zapper.wasm', 'zapper.data', 'manifest.webmanifest',
             'icon.png'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); })
                    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n !== CACHE; })
                            .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') return;
  event.respondWith(fetch(event.request).then(function (response) {
    if (response.ok) {
      var copy = response.clone();
      caches.open(CACHE).then(function (cache) { cache.put(event.request, copy); });
    }
    return response;
  }).catch(function () {
    return caches.match(event.request, { ignoreSearch: true }).then(function (hit) {
      return hit || Promise.reject(new Error('offline and not cached: ' + event.request.url));
    });
  }));
});
