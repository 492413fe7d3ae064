// The settings in IndexedDB, one record per key. At start the records become the settings file
// the store reads; afterwards the game hands over only the keys it changed, so two tabs never
// write back each other's old values, and each tab hears of the other's writes and merges them.
// Without IndexedDB the game plays on with its settings in memory.
Module.cookStorage = (function() {
  var DB = 'cookgame', STORE = 'settings', CHANNEL = 'cookgame-settings';
  var FILE = '/data/settings.json';
  var S = {mounted: false, saves: 0, loaded: {}, incoming: {}, hasIncoming: false};
  var db = null, channel = null, saveFailed = false;

  function memoryOnly(why) {
    console.warn('settings: ' + why + '; they last this visit only');
  }

  function idb() {
    try {
      return typeof indexedDB !== 'undefined' ? indexedDB : null;
    } catch (e) {
      return null;  // some browsers refuse even the look at it
    }
  }

  // The folder a previous version kept: one IndexedDB file record holding the whole settings
  // file. Read once, when the per-key records are still empty, so no progress is lost.
  function readOldFolder(factory, done) {
    var req;
    try {
      req = factory.open('/data');
    } catch (e) {
      return done(null);
    }
    req.onerror = function() { done(null); };
    req.onupgradeneeded = function() {};  // an empty new database: nothing was kept
    req.onsuccess = function() {
      var old = req.result;
      if (!old.objectStoreNames.contains('FILE_DATA')) {
        old.close();
        return done(null);
      }
      var get = old.transaction('FILE_DATA').objectStore('FILE_DATA').get(FILE);
      get.onerror = function() { old.close(); done(null); };
      get.onsuccess = function() {
        old.close();
        var rec = get.result;
        if (!rec || !rec.contents) return done(null);
        try {
          done(JSON.parse(new TextDecoder().decode(rec.contents)));
        } catch (e) {
          done(null);
        }
      };
    };
  }

  function readAll(done) {
    var values = {};
    var cursor = db.transaction(STORE).objectStore(STORE).openCursor();
    cursor.onerror = function() { done(null); };
    cursor.onsuccess = function() {
      var c = cursor.result;
      if (!c) return done(values);
      values[c.key] = c.value;
      c.continue();
    };
  }

  function listen() {
    if (typeof BroadcastChannel === 'undefined') return;
    channel = new BroadcastChannel(CHANNEL);
    channel.onmessage = function(e) {
      var changes = e.data;
      if (!changes || typeof changes !== 'object') return;
      for (var key in changes) S.incoming[key] = changes[key];
      S.hasIncoming = true;
    };
  }

  // Reads the records into the settings file before the game starts; `done` is called once.
  S.load = function(done) {
    var factory = idb();
    if (!factory) {
      memoryOnly('IndexedDB is not available');
      return done();
    }
    var req;
    try {
      req = factory.open(DB, 1);
    } catch (e) {
      memoryOnly('IndexedDB is not available (' + e + ')');
      return done();
    }
    req.onupgradeneeded = function() { req.result.createObjectStore(STORE); };
    req.onerror = function() {
      memoryOnly('IndexedDB did not answer (' + req.error + ')');
      done();
    };
    req.onblocked = req.onerror;
    req.onsuccess = function() {
      db = req.result;
      readAll(function(values) {
        if (!values) {
          memoryOnly('IndexedDB could not be read');
          db = null;
          return done();
        }
        S.mounted = true;
        S.loaded = values;
        listen();
        var write = function(fileValues) {
          if (fileValues && Object.keys(fileValues).length) FS.writeFile(FILE, JSON.stringify(fileValues));
          done();
        };
        if (Object.keys(values).length) write(values);
        else readOldFolder(factory, write);  // what it finds is saved as this tab's changes
      });
    };
  };

  // Stores the keys the game changed and tells the other tabs once they are stored.
  // A write that failed goes again with the next one, so a change is never dropped for good.
  var unsaved = {};
  S.put = function(changes) {
    if (!db) return;
    for (var k in changes) unsaved[k] = changes[k];
    changes = unsaved;
    unsaved = {};
    var tx;
    try {
      tx = db.transaction(STORE, 'readwrite');
      var store = tx.objectStore(STORE);
      for (var key in changes) store.put(changes[key], key);
    } catch (e) {
      if (!saveFailed) console.error('settings: could not save to IndexedDB: ' + e);
      saveFailed = true;
      keep(changes);
      return;
    }
    tx.oncomplete = function() {
      S.saves++;
      saveFailed = false;
      if (channel) channel.postMessage(changes);
    };
    tx.onerror = function() {
      if (!saveFailed) console.error('settings: could not save to IndexedDB: ' + tx.error);
      saveFailed = true;
      keep(changes);
    };
  };

  // Newer values of the same keys, written since, win over the failed ones.
  function keep(failed) {
    for (var k in failed) if (!(k in unsaved)) unsaved[k] = failed[k];
  }

  // What the other tabs wrote since the last call.
  S.take = function() {
    var got = S.incoming;
    S.incoming = {};
    S.hasIncoming = false;
    return got;
  };
  return S;
})();

Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
  FS.mkdir('/data');
  addRunDependency('cookgame-settings');
  Module.cookStorage.load(function() {
    if (Module.cookgameMark) Module.cookgameMark('settings');
    removeRunDependency('cookgame-settings');
  });
});
