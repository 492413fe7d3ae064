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
  function keepImages(pkg, bytes) {
    pkg.files.forEach(function(f) {
      if (/\.png$/.test(f[0]) && !P.images[f[0]]) P.images[f[0]] = new Blob([bytes.subarray(f[1], f[1] + f[2])], {type: 'image/png'});
    });
  }
  function install(pkg, bytes) {
    keepImages(pkg, bytes);
    pkg.files.forEach(function(f) {
      if (/\.png$/.test(f[0])) return;
      var part = bytes.subarray(f[1], f[1] + f[2]);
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

  // The first scene's pictures are decoded in a worker as soon as their package is here, while
  // the code compiles and the game starts, at the size the atlas will ask for; the atlas then
  // takes the bitmaps (cook_decode_image) instead of decoding them itself. On the page's own
  // thread the browser scales a decoded picture in the answer's task, which a slow phone feels
  // most. A picture asked for at another size is decoded as usual: a wrong guess costs only the
  // head start. What the atlas has not taken by the game's first frame is let go.
  var head = {worker: null, jobs: {}, open: true, taken: 0};
  var OPTIONS = {premultiplyAlpha: 'premultiply', colorSpaceConversion: 'none', resizeQuality: 'high'};
  function headKey(path, w, h) { return path + ' ' + w + ' ' + h; }
  // The size startAtlas (window.cpp) gives an image: the screen's short side in drawn pixels
  // over the design height (1080), the drawn pixels per CSS pixel between 0.5 and 2, the
  // scale between 0.25 and 1, each side rounded up in single precision.
  function headSize(width, height) {
    var dpr = Math.min(Math.max(window.devicePixelRatio || 1, 0.5), 2);
    var shortSide = (Math.min(screen.width, screen.height) || Math.min(innerWidth, innerHeight)) * dpr;
    var scale = Math.fround(Math.min(Math.max(shortSide / 1080, 0.25), 1));
    var side = function(n) { return Math.max(1, Math.ceil(Math.fround(n * scale))); };
    return [side(width), side(height)];
  }
  // A job has its answer: the atlas's callbacks run; one nobody took after the first frame goes.
  function answer(job, bitmap) {
    job.answered = true;
    job.bitmap = bitmap;
    job.failed = !bitmap;
    if (job.taken) {
      delete head.jobs[job.key];
      job.waiters.forEach(function(w) { w(job); });
      job.waiters = [];
    } else if (!head.open) {
      delete head.jobs[job.key];
      if (bitmap) bitmap.close();
    }
    retireWorker();
  }
  // Once the head start is over and every picture sent has its answer, the worker and its
  // memory go.
  function retireWorker() {
    if (head.open || !head.worker) return;
    for (var k in head.jobs) if (!head.jobs[k].answered) return;
    head.worker.terminate();
    head.worker = null;
  }
  function headWorker() {
    if (head.worker || typeof Worker === 'undefined' || typeof createImageBitmap === 'undefined') return head.worker;
    var code = 'onmessage = function(e) {' +
               '  var d = e.data;' +
               '  createImageBitmap(d.blob, d.options).then(function(b) { postMessage({key: d.key, bitmap: b}, [b]); },' +
               '                                          function(err) { postMessage({key: d.key, error: String(err)}); });' +
               '};';
    try {
      var url = URL.createObjectURL(new Blob([code], {type: 'text/javascript'}));
      head.worker = new Worker(url);
      URL.revokeObjectURL(url);
    } catch (e) {
      return null;
    }
    head.worker.onmessage = function(e) {
      var job = head.jobs[e.data.key];
      if (job && !job.answered) answer(job, e.data.bitmap || null);
      else if (e.data.bitmap) e.data.bitmap.close();
    };
    // A worker that cannot run decodes nothing: whatever waits on it decodes by itself.
    head.worker.onerror = function() {
      Object.keys(head.jobs).forEach(function(k) { if (!head.jobs[k].answered) answer(head.jobs[k], null); });
    };
    return head.worker;
  }
  function headStart(pkg, bytes) {
    var first = list.scenes[0];
    var groups = [list.shell].concat(first ? first.groups : []);
    if (!head.open || !headWorker()) return;
    pkg.files.forEach(function(f) {
      var group = f.length > 3 ? f[3] : list.shell;
      if (!/\.png$/.test(f[0]) || groups.indexOf(group) < 0 || f[2] < 24) return;
      // The picture's own size, from its header.
      var top = bytes.subarray(f[1], f[1] + 24);
      if (String.fromCharCode(top[12], top[13], top[14], top[15]) !== 'IHDR') return;
      var view = new DataView(top.buffer, top.byteOffset, 24);
      var size = headSize(view.getUint32(16), view.getUint32(20));
      var key = headKey(f[0], size[0], size[1]);
      if (head.jobs[key]) return;
      head.jobs[key] = {key: key, bitmap: null, failed: false, answered: false, taken: false, waiters: []};
      head.worker.postMessage({key: key, blob: P.images[f[0]],
                               options: Object.assign({resizeWidth: size[0], resizeHeight: size[1]}, OPTIONS)});
    });
  }
  // The atlas's call: the head start's job for this picture at this size, or null. The job has
  // its bitmap, has failed (bitmap null), or calls back `whenAnswered(job)` once it is one of
  // the two (not `then`, which would make the job a thenable that promises try to unwrap).
  P.takeHeadStart = function(path, w, h) {
    var job = head.jobs[headKey(path, w, h)];
    if (!job || job.taken) return null;
    job.taken = true;
    head.taken++;
    if (job.answered) delete head.jobs[job.key];
    job.whenAnswered = function(w) {
      if (job.answered) w(job);
      else job.waiters.push(w);
    };
    return job;
  };
  // How many pictures the atlas took from the head start (the test page shows it).
  P.headStartTaken = function() { return head.taken; };
  function endHeadStart() {
    head.open = false;
    Object.keys(head.jobs).forEach(function(k) {
      var job = head.jobs[k];
      if (job.taken || !job.answered) return;
      if (job.bitmap) job.bitmap.close();
      delete head.jobs[k];
    });
    retireWorker();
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
      else {
        pkg.pending = bytes;
        keepImages(pkg, bytes);
        headStart(pkg, bytes);
      }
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
          endHeadStart();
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
