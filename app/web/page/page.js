// The page around the WebAssembly program: sizes the canvas to the phone's portrait shape, shows the
// download's progress, turns failures into a card that says what went wrong, keeps the sound quiet
// while the tab is hidden, reports a save store the browser refuses, and registers the service worker
// that lets the game start again offline. Query: ?args=--flag%20value (extra program flags, for tests),
// ?scale=N (the render-scale cap).
'use strict';
(function () {
  var query = new URLSearchParams(location.search);
  // Pixels per CSS pixel at most: the frame's cost grows with its pixels (scripts/bench web, on a loaded
  // machine: 43 to 50 frames a second at 1, 36 to 60 at 1.5 and 11 to 13 at 3 in software WebGL), and a
  // phone's picture at 1.5 is already sharp at arm's length.
  var renderScaleCap = Number(query.get('scale')) || 1.5;
  var narrowest = 9 / 21, widest = 3 / 4;  // the portrait shapes the game lays out for
  var canvas = document.getElementById('canvas');
  var stderrTail = [];
  var started = false, failed = false, pendingRefusal = null;

  function fit() {
    var vw = Math.max(1, window.innerWidth), vh = Math.max(1, window.innerHeight);
    var aspect = Math.min(widest, Math.max(narrowest, vw / vh));
    // The largest rectangle of that shape inside the page: landscape gets a letterboxed portrait.
    var cssW = vw / vh > aspect ? vh * aspect : vw;
    var cssH = cssW / aspect;
    var scale = Math.min(window.devicePixelRatio || 1, renderScaleCap);
    canvas.style.width = Math.floor(cssW) + 'px';
    canvas.style.height = Math.floor(cssH) + 'px';
    return { width: Math.max(1, Math.round(Math.floor(cssW) * scale)),
             height: Math.max(1, Math.round(Math.floor(cssH) * scale)) };
  }

  function showError(text) {
    if (failed) return;
    failed = true;
    document.getElementById('loading').hidden = true;
    document.getElementById('error-text').textContent = text;
    document.getElementById('error-card').hidden = false;
    console.error('zapper: ' + text);
  }

  function describe(message) {
    message = String(message || 'unknown error');
    if (/zapper\.data|NetworkError|Loading data file/i.test(message))
      return 'The game\'s content (zapper.data) could not be loaded: ' + message +
             '\nCheck the connection and try again.';
    return 'The game stopped: ' + message;
  }

  var size = fit();
  // The content is packed at /Resources in zapper.data.
  var args = ['--resources', '/Resources', '--data-dir', '/saves', '--size', size.width + 'x' + size.height];
  var extra = query.get('args');
  if (extra) args = args.concat(extra.split(' ').filter(Boolean));

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: function (line) { console.log(line); },
    printErr: function (line) {
      stderrTail.push(line);
      if (stderrTail.length > 12) stderrTail.shift();
      if (/\berror\b/i.test(line)) console.error(line); else console.log(line);
    },
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) {
        var done = Number(m[1]), total = Number(m[2]);
        document.getElementById('fill').style.width = (total ? 100 * done / total : 0) + '%';
        document.getElementById('status').textContent =
          'Loading ' + (done / 1048576).toFixed(1) + ' of ' + (total / 1048576).toFixed(1) + ' MB';
      }
    },
    onRuntimeInitialized: function () { document.getElementById('loading').hidden = true; },
    // After main has set the program up (its trace is open): a refusal seen while loading is told now.
    postRun: [function () {
      started = true;
      if (pendingRefusal !== null) report(pendingRefusal);
    }],
    onAbort: function (what) { showError(describe(what)); },
    onExit: function (status) {
      Module.exitStatus = status;
      if (status !== 0)
        showError('The game stopped (status ' + status + ').\n' + stderrTail.join('\n'));
    },
    savesSynced: 0,  // writes of the save folder that reached IndexedDB
    onSavesSynced: function () { Module.savesSynced++; },
    // The save store (IndexedDB) was refused: like a full disk, the game plays on unsaved.
    zapperStoreRefused: function (why) {
      var banner = document.getElementById('unsaved');
      banner.textContent = 'Progress is not being saved: the browser refused its storage (' + why + ').';
      banner.hidden = false;
      if (reported) return;  // said once, like the desktop's full disk
      if (started) report(why); else pendingRefusal = why;
    },
  };
  var reported = false;
  function report(why) {
    reported = true;
    pendingRefusal = null;
    Module.ccall('zapper_store_refused', null, ['string'], [why]);
  }

  window.addEventListener('error', function (e) { showError(describe(e.message || e.error)); });
  window.addEventListener('unhandledrejection', function (e) { showError(describe(e.reason)); });
  window.addEventListener('resize', function () {
    var s = fit();
    if (started && Module._zapper_resize) Module._zapper_resize(s.width, s.height);
  });
  // No browser gesture on the game: no long-press menu, no double-tap zoom, no pull-to-refresh.
  ['contextmenu', 'gesturestart', 'dblclick'].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); });
  });
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });
  // Browsers let sound start only from a gesture that grants user activation, and on a phone that is a
  // touch's end, not its start (the one event SDL listens for, once): try on each such gesture until the
  // sound runs.
  ['touchend', 'pointerup', 'click', 'keydown'].forEach(function (type) {
    document.addEventListener(type, function () {
      var audio = Module.SDL2 && Module.SDL2.audioContext;
      if (audio && audio.state === 'suspended' && !document.hidden) audio.resume();
    }, true);
  });
  // A hidden tab runs no frames, but Web Audio would go on playing the last sounds: stop it until back.
  document.addEventListener('visibilitychange', function () {
    var audio = Module.SDL2 && Module.SDL2.audioContext;
    if (!audio) return;
    if (document.hidden) audio.suspend(); else audio.resume();
  });
  if ('serviceWorker' in navigator && location.protocol !== 'file:')
    navigator.serviceWorker.register('sw.js').catch(function (e) { console.log('no offline start: ' + e); });
})();
