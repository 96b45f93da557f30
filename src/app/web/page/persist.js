// Saves in the browser. The data directory /data lives in memory; the progress store's files
// (progress.db and its write-ahead log) are copied to IndexedDB, one record a file, in one
// transaction. The promise: a store write is in IndexedDB within a second (a write schedules a copy
// 100 ms later, and a copy takes a few milliseconds: the log is kept short, see build-deps.sh), and
// the files are copied again when the page is hidden or left (visibilitychange, pagehide). At start
// the files come back before the game opens its store; a file that is not a store is then handled
// by the store as on the desktop (moved aside, the game starts fresh). A copy IndexedDB refuses
// (quota, private browsing) is said once in the game's log; the game plays on from memory and the
// next write tries again. The log and the SDKs' records stay in memory only: they start afresh with
// the page.
Module.vhMountSaves = function () {
  var dir = '/data';
  var keep = /^progress\.db(-wal|-journal)?$/;  // the shared-memory index (-shm) is rebuilt on open
  var timer = 0, saving = false, again = false, refused = false;
  var dirtySince = 0;  // performance.now() of the first store write not yet in IndexedDB; 0: none
  var worstLagMs = 0;  // the longest a store write waited to be in IndexedDB
  var lags = [];       // the waits, "LAG@WHEN" in ms, for the page's tests
  var db = null;
  var stored = {};  // the names IndexedDB holds
  FS.mkdir(dir);

  function note(text) {
    Module.ccall('vh_web_note', null, ['string'], [text]);
  }
  function refusedOnce(why) {
    if (!refused) note('Saves: IndexedDB did not take the progress store (' + why + '); kept in memory, tried again at the next write');
    refused = true;
  }
  function save() {
    if (timer) { clearTimeout(timer); timer = 0; }
    if (!db) return;
    if (saving) { again = true; return; }
    var covering = dirtySince;
    dirtySince = 0;
    var tx;
    try {
      // Relaxed: committed without waiting for the disk, as the desktop's store (synchronous=NORMAL)
      // survives the app being killed but not the power going.
      tx = db.transaction('files', 'readwrite', { durability: 'relaxed' });
      var files = tx.objectStore('files');
      var present = {};
      FS.readdir(dir).forEach(function (name) {
        if (!keep.test(name)) return;
        present[name] = true;
        files.put(FS.readFile(dir + '/' + name), name);
      });
      // A file gone here (a log folded back into the database) goes there too.
      Object.keys(stored).forEach(function (name) { if (!present[name]) files.delete(name); });
      stored = present;
    } catch (e) {
      if (covering && !dirtySince) dirtySince = covering;
      refusedOnce(e);
      return;
    }
    saving = true;
    tx.oncomplete = function () {
      saving = false;
      refused = false;
      if (covering) {
        var lag = performance.now() - covering;
        worstLagMs = Math.max(worstLagMs, lag);
        if (lags.length < 50) lags.push(Math.round(lag) + '@' + Math.round(covering));
      }
      if (again) { again = false; save(); }
    };
    tx.onerror = tx.onabort = function () {
      saving = false;
      if (covering && !dirtySince) dirtySince = covering;
      refusedOnce(tx.error || 'aborted');
      if (again) { again = false; save(); }
    };
  }
  // For the page's tests: whether a store write is still on its way, and the worst wait so far.
  Module.vhSaveState = function () {
    return { unsaved: dirtySince !== 0 || saving, worstLagMs: worstLagMs, lags: lags.join(' ') };
  };
  // Every write goes through FS.write (the C library's write, pwrite and writev).
  var write = FS.write;
  FS.write = function (stream) {
    var n = write.apply(FS, arguments);
    if (stream.path && stream.path.indexOf(dir + '/progress.db') === 0) {
      if (!dirtySince) dirtySince = performance.now();
      if (!timer) timer = setTimeout(save, 100);
    }
    return n;
  };
  addEventListener('pagehide', save);
  document.addEventListener('visibilitychange', function () { if (document.hidden) save(); });

  function start() {
    performance.mark('vh-saves');  // the saves are back: the game opens
    var code = Module.ccall('vh_web_start', 'number', [], []);
    performance.mark('vh-opened');  // content, window and store open; the first frame is next
    requestAnimationFrame(function () { performance.mark('vh-first-frame'); });
    if (code !== 0 && Module.vhFailed) Module.vhFailed('The game could not start (code ' + code + ').');
  }
  function startWithout(why) {
    console.warn('hearts: the saves in IndexedDB cannot be used (' + why + '); this session is not kept');
    db = null;
    start();
  }
  var open;
  try {
    open = indexedDB.open('velmora-hearts', 1);
  } catch (e) {
    startWithout(e);
    return;
  }
  open.onupgradeneeded = function () { open.result.createObjectStore('files'); };
  open.onerror = function () { startWithout(open.error); };
  open.onsuccess = function () {
    db = open.result;
    var tx = db.transaction('files', 'readonly');
    var files = tx.objectStore('files');
    var names = files.getAllKeys();
    var values = files.getAll();
    tx.oncomplete = function () {
      names.result.forEach(function (name, i) {
        stored[name] = true;
        if (keep.test(name)) FS.writeFile(dir + '/' + name, new Uint8Array(values.result[i]));
      });
      start();
    };
    tx.onerror = function () { startWithout(tx.error); };
  };
};
