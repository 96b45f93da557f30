// Saves in the browser: the data directory /data (the SQLite progress store, the log, the SDKs'
// records) is a file system kept in IndexedDB. The promise: every store write is in IndexedDB
// within one second, and everything is written again when the page is hidden or left (pagehide,
// visibilitychange). A write that IndexedDB refuses (quota, private mode) is said once in the game's
// log; the files stay in memory and the next write tries again.
Module.vhMountSaves = function () {
  var dir = '/data';
  var timer = 0, syncing = false, again = false, refused = false;
  var dirtySince = 0;  // performance.now() of the first store write not yet in IndexedDB; 0: none
  var worstLagMs = 0;  // the longest a store write waited to be in IndexedDB
  var lags = [];
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);

  function note(text) {
    Module.ccall('vh_web_note', null, ['string'], [text]);
  }
  function save() {
    if (timer) { clearTimeout(timer); timer = 0; }
    if (syncing) { again = true; return; }
    syncing = true;
    var covering = dirtySince;
    var began = performance.now();
    dirtySince = 0;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) {
        if (covering && !dirtySince) dirtySince = covering;
        if (!refused) note('Saves: IndexedDB did not take the data directory (' + err + '); kept in memory, retried at the next write');
        refused = true;
      } else {
        refused = false;
        if (covering) {
          var lag = performance.now() - covering;
          worstLagMs = Math.max(worstLagMs, lag);
          lags.push(Math.round(lag) + '@' + Math.round(covering) + '/' + Math.round(performance.now() - began));
        }
      }
      if (again) { again = false; save(); }
    });
  }
  // For the page's tests: whether a store write is still on its way, and the worst wait so far.
  Module.vhSaveState = function () {
    return { unsaved: dirtySince !== 0 || syncing, worstLagMs: worstLagMs, lags: lags.join(' ') };
  };
  // A store write (the database or its write-ahead log) brings a save within 250 ms.
  // Every write goes through FS.write (the C library's write, pwrite and writev).
  var write = FS.write;
  FS.write = function (stream) {
    var n = write.apply(FS, arguments);
    if (stream.path && stream.path.indexOf(dir + '/progress.db') === 0) {
      if (!dirtySince) dirtySince = performance.now();
      if (!timer) timer = setTimeout(save, 250);
    }
    return n;
  };
  addEventListener('pagehide', save);
  document.addEventListener('visibilitychange', function () { if (document.hidden) save(); });

  FS.syncfs(true, function (err) {
    if (err) console.warn('hearts: the saves in IndexedDB could not be read (' + err + '); starting fresh');
    var code = Module.ccall('vh_web_start', 'number', [], []);
    if (code !== 0 && Module.vhFailed) Module.vhFailed('The game could not start (code ' + code + ').');
  });
};
