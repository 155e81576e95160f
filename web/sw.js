// The game's offline copy: every file of the build is cached on install, and answered from
// the cache first, so that the game starts and plays without a network once it has loaded.
// The cache's name changes with the build, so a new build replaces the old copy whole.
const CACHE = 'runner-@VERSION@';
const FILES = [@FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('runner-') && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  if (url.origin !== self.location.origin) return;
  // The page's address carries the runner's flags; its file is the same.
  const key = url.pathname.endsWith('/') ? new URL('index.html', url).href : url.origin + url.pathname;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(key).then((hit) =>
    hit || fetch(event.request))));
});
