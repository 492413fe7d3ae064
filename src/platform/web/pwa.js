// The page's side of the offline game: once the game is on screen, the service worker is
// registered and fetches the rest of this version in the background. window.cookgamePwa tells
// the page's version and asks the worker how far it is.
(function () {
  'use strict';
  var VERSION = '@VERSION@';
  var sw = navigator.serviceWorker;

  function ask(worker, what) {
    return new Promise(function (resolve) {
      if (!worker) return resolve(null);
      var channel = new MessageChannel();
      channel.port1.onmessage = function (e) { resolve(e.data); };
      worker.postMessage({ ask: what }, [channel.port2]);
    });
  }

  window.cookgamePwa = {
    version: VERSION,
    // The version this page's worker has stored, and whether all of it is.
    status: function () {
      if (!sw) return Promise.resolve(null);
      return sw.getRegistration().then(function (r) { return ask(r && r.active, 'status'); });
    },
    // The caches the files of this page came from.
    served: function () { return sw ? ask(sw.controller, 'served') : Promise.resolve(null); },
    // Whether a newer version is stored and will take over at the next start.
    updateWaiting: function () {
      if (!sw) return Promise.resolve(false);
      return sw.getRegistration().then(function (r) { return !!(r && r.waiting); });
    },
  };

  if (!sw) return;
  // Registered once the page has fetched the whole game (packages.js, which starts after the
  // first game frame) or given up on part of it: the worker's downloads never delay the menu,
  // and what it stores it finds in the browser's cache instead of fetching it a second time.
  function register() {
    sw.register('sw.js').catch(function (e) {
      // Offline with the game stored, only the check for a newer version failed.
      if (sw.controller) return console.info('offline: no check for a newer version (' + e + ')');
      console.warn('offline: the game cannot be kept for offline play (' + e + ')');
    });
  }
  function whenDrawn() {
    var marks = window.Module && Module.cookgameMarks;
    var packages = window.Module && Module.cookPackages;
    if (marks && marks.gameFrame && (!packages || packages.restSettled)) register();
    else setTimeout(whenDrawn, 250);
  }
  if (document.readyState === 'complete') whenDrawn();
  else window.addEventListener('load', whenDrawn);
})();
