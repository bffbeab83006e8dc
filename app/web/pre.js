// Runs inside zapper.js before the program starts: the files the program sees.
// In a browser the save folder /saves lives in IndexedDB (loaded before main, written back after each
// commit by zapperSyncSaves). Under node the host's files are mounted at /host and the program starts
// in the host's working folder (zapper-node.js passes it), so relative paths (--trace t.jsonl, --data-dir d) are the host's.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  if (ENVIRONMENT_IS_NODE) {
    FS.mkdir('/host');
    FS.mount(NODEFS, { root: '/' }, '/host');
    FS.chdir('/host' + (process.env.ZAPPER_HOST_CWD || process.cwd()));
    return;
  }
  FS.mkdir('/saves');
  FS.mount(IDBFS, {}, '/saves');
  addRunDependency('saves');
  FS.syncfs(true, function (error) {
    if (error) Module['zapperStoreRefused'](String(error && error.message || error));
    removeRunDependency('saves');
  });
});

// Writes the save folder back to IndexedDB. Calls that come while one is running are folded into one
// more write after it, so the latest commit always reaches the store.
Module['zapperSyncSaves'] = (function () {
  var running = false, again = false, vanishedRetries = 0;
  // The write lists the folder first and reads the files later, once IndexedDB answers: a file the
  // program removed in between (SQLite's journal, at a commit or as it closes at exit) fails it with
  // "no such file". That is no refusal: write again from the folder as it is now.
  function vanished(error) {
    return error && error.errno === 44 /* ENOENT */ && vanishedRetries++ < 5;
  }
  function run() {
    running = true;
    again = false;
    FS.syncfs(false, function (error) {
      running = false;
      if (vanished(error)) {
        again = true;
      } else if (error) {
        Module['zapperStoreRefused'](String(error && error.message || error));
      } else {
        vanishedRetries = 0;
        if (Module['onSavesSynced']) Module['onSavesSynced']();
      }
      if (again) run();
    });
  }
  var sync = function () {
    if (running) again = true;
    else run();
  };
  sync.pending = function () { return running || again; };  // a write not yet in IndexedDB
  return sync;
})();

Module['zapperStoreRefused'] = Module['zapperStoreRefused'] || function (why) {
  err('zapper: the browser refused the save store (' + why + '): progress is not being saved');
};
