// The asset packages (their list comes from the build, Module.cookPackageList): the shell is
// fetched as the page opens and the game starts once it is in the file system; the others when
// the game asks for them or, once the menu is up, one by one in the background. Each fetch
// counts its bytes as they stream in, so the loading screen shows real progress; a failed one
// is tried again a few times, and when the game is waiting for it the page says so plainly and
// a tap tries again.
Module.cookPackages = (function() {
  var list = Module.cookPackageList || {packages: [], scenes: {}, shell: null};
  var TRIES = 3;
  var WAIT_MS = [0, 1000, 3000];
  var P = {list: list, byName: {}, started: false, restSettled: false, images: {}};
  list.packages.forEach(function(pkg, index) {
    pkg.index = index;
    pkg.got = 0;
    pkg.state = 'idle';  // idle, fetching, ready, failed
    pkg.wanted = false;  // the game waits for it
    P.byName[pkg.name] = pkg;
  });

  // The art is only ever read by the browser's decoder, so it is kept as blobs, whose bytes the
  // browser holds outside the page's heap, rather than as files in the page's memory.
  function install(pkg, bytes) {
    pkg.files.forEach(function(f) {
      var part = bytes.subarray(f[1], f[1] + f[2]);
      if (/\.png$/.test(f[0])) {
        P.images[f[0]] = new Blob([part], {type: 'image/png'});
        return;
      }
      var dir = f[0].slice(0, f[0].lastIndexOf('/'));
      FS.mkdirTree(dir);
      FS.writeFile(f[0], part);
    });
    pkg.state = 'ready';
    pkg.got = pkg.bytes;
  }

  // The bytes of one try. The length counted is that of the package itself, whatever encoding
  // the server sent it in, so the fraction is true on a compressed answer too.
  function fetchOnce(pkg, priority) {
    pkg.got = 0;
    return fetch(pkg.url, priority ? {priority: priority} : {}).then(function(response) {
      if (!response.ok) throw new Error(pkg.url + ': HTTP ' + response.status);
      var bytes = new Uint8Array(pkg.bytes);
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function(b) { return new Uint8Array(b); });
      }
      var reader = response.body.getReader();
      function pump() {
        return reader.read().then(function(r) {
          if (r.done) return bytes.subarray(0, pkg.got);
          if (pkg.got + r.value.length > bytes.length) throw new Error(pkg.url + ': longer than its ' + pkg.bytes + ' bytes');
          bytes.set(r.value, pkg.got);
          pkg.got += r.value.length;
          if (pkg.onProgress) pkg.onProgress();
          return pump();
        });
      }
      return pump();
    }).then(function(bytes) {
      if (bytes.length !== pkg.bytes) throw new Error(pkg.url + ': ' + bytes.length + ' of its ' + pkg.bytes + ' bytes');
      // Another build's package (a new version put up during this visit) is never written
      // beside this one's files.
      if (!(self.crypto && crypto.subtle)) return bytes;
      return crypto.subtle.digest('SHA-256', bytes).then(function(d) {
        var hex = Array.from(new Uint8Array(d).slice(0, 8), function(b) { return b.toString(16).padStart(2, '0'); }).join('');
        if (hex !== pkg.sha256) throw new Error(pkg.url + ': not the bytes of this version');
        return bytes;
      });
    });
  }

  var overlay = null;
  function showFailure(pkg) {
    if (!overlay) {
      overlay = document.getElementById('fail');
      if (!overlay) return;
    }
    overlay.textContent = 'The game could not download what it needs. Check the connection, then tap to try again.';
    overlay.style.display = 'flex';
    overlay.onclick = function() {
      overlay.style.display = 'none';
      overlay.onclick = null;
      P.list.packages.forEach(function(p) { if (p.state === 'failed' && p.wanted) P.load(p.name); });
    };
  }

  // Fetches `name` unless it is here or on its way; resolves once its files are in the file
  // system (before the game starts, once its bytes are kept to be written at the start).
  P.load = function(name, priority) {
    var pkg = P.byName[name];
    if (!pkg) return Promise.reject(new Error('no package ' + name));
    if (pkg.promise && pkg.state !== 'failed') return pkg.promise;
    pkg.state = 'fetching';
    var attempt = function(n) {
      return new Promise(function(r) { setTimeout(r, WAIT_MS[n] || 0); }).then(function() {
        return fetchOnce(pkg, priority);
      }).catch(function(e) {
        console.warn('package ' + name + ' (try ' + (n + 1) + ' of ' + TRIES + '): ' + e.message);
        if (n + 1 < TRIES) return attempt(n + 1);
        throw e;
      });
    };
    pkg.promise = attempt(0).then(function(bytes) {
      if (P.started) install(pkg, bytes);
      else pkg.pending = bytes;
      return pkg;
    }, function(e) {
      pkg.state = 'failed';
      pkg.got = 0;
      if (pkg.wanted) showFailure(pkg);
      throw e;
    });
    return pkg.promise;
  };

  // The game waits for `name`: fetched now, at full priority; a failure is shown, and the tap
  // on it tries again.
  P.want = function(name) {
    var pkg = P.byName[name];
    if (!pkg) return;
    // One that gave up in the background is tried again now: the network may be back.
    if (!pkg.wanted || pkg.state !== 'failed') P.load(name).catch(function() {});
    pkg.wanted = true;
  };

  // What is still missing, one at a time and at low priority, so a scene asked for meanwhile
  // gets the line. `restSettled` once every package is here, or the tries are spent.
  P.fetchRest = function() {
    if (P.restStarted) return;
    P.restStarted = true;
    var failures = 0;
    var next = function() {
      var pkg = P.list.packages.find(function(p) { return p.state !== 'ready'; });
      if (!pkg) {
        P.restSettled = true;
        return;
      }
      // One that gave up is tried again a little later, a few times at most.
      P.load(pkg.name, 'low').then(next, function() {
        if (++failures < TRIES) setTimeout(next, 5000);
        else P.restSettled = true;
      });
    };
    next();
  };

  // The shell starts coming at once; the game starts once it is written. Until then the page
  // shows how much of it has come (after a moment, so a fast start shows nothing).
  if (list.shell) {
    var boot = document.getElementById('boot');
    if (boot) {
      boot.className = 'on';
      P.byName[list.shell].onProgress = function() {
        var pkg = P.byName[list.shell];
        boot.firstChild.style.width = (100 * pkg.got / pkg.bytes).toFixed(1) + '%';
      };
    }
    P.load(list.shell).catch(function() {});
    Module.preRun = Module.preRun || [];
    Module.preRun.push(function() {
      var shell = P.byName[list.shell];
      shell.wanted = true;
      addRunDependency('cook-shell');
      var done = function() {
        P.started = true;
        P.list.packages.forEach(function(pkg) {
          if (!pkg.pending) return;
          install(pkg, pkg.pending);
          pkg.pending = null;
        });
        // What the first scene can start without (its music, the selection's pictures) comes
        // once its first frame is up, so that nothing shares the line with the shell's decoding.
        var early = function() {
          P.list.packages.forEach(function(pkg) { if (pkg.early) P.load(pkg.name).catch(function() {}); });
        };
        var mark = Module.cookgameMark;
        if (!mark || (Module.cookgameMarks && 'gameFrame' in Module.cookgameMarks)) early();
        else {
          var waiting = true;
          Module.cookgameMark = function(name) {
            mark(name);
            if (name !== 'gameFrame' || !waiting) return;
            waiting = false;
            early();
          };
        }
        if (boot) boot.style.display = 'none';
        removeRunDependency('cook-shell');
      };
      var wait = function() {
        shell.promise.then(done, function() {
          showFailure(shell);
          // The tap fetches it again; the start goes on once it is here.
          var again = function() {
            if (shell.state === 'fetching') return wait();
            setTimeout(again, 250);
          };
          again();
        });
      };
      wait();
    });
  }
  return P;
})();
