// Fonts that come after start: the CJK faces, fetched from fonts/ beside the page once a
// player chooses one of those languages, written into the file system at /fonts/ and handed
// back to the game (engine/platform/web/WebFontFetch.cpp). Linked with --js-library.
//   - A face that arrived is handed to the service worker to keep (web/sw.js), also when it was
//     fetched before the worker took control of the page: the next start offline has it.
//   - A fetch that failed (offline, a server error) is tried again each time the browser is
//     online again, until it arrives; the game is told of the failure once.
mergeInto(LibraryManager.library, {
  gp_web_fetch_font__deps: ['$FS', '$dynCall'],
  gp_web_fetch_font: function(pathPtr, token, callback) {
    // Only a plain file name of our own font folder: never a path the name could lead out of.
    var name = UTF8ToString(pathPtr).replace(/^.*\//, '');
    var done = function(token, ok) { dynCall('vii', callback, [token, ok]); };
    if (!/^[A-Za-z0-9._-]+$/.test(name)) {
      console.warn('Cannot fetch the font "' + name + '": not a font file name');
      done(token, 0);
      return;
    }
    var url = 'fonts/' + name;
    var told = false;  // the game heard of a failure already
    var attempt = function() {
      fetch(url).then(function(response) {
        if (!response.ok) throw new Error('HTTP ' + response.status);
        return response.arrayBuffer();
      }).then(function(buffer) {
        FS.writeFile('/fonts/' + name, new Uint8Array(buffer));
        if (navigator.serviceWorker) {
          navigator.serviceWorker.ready.then(function(registration) {
            if (registration.active) registration.active.postMessage({keep: url});
          }).catch(function() {});
        }
        done(token, 1);
      }, function(error) {
        console.warn('Cannot fetch the font ' + url + ': ' + error.message +
                     '; trying again when the browser is online');
        window.addEventListener('online', attempt, {once: true});
        if (!told) { told = true; done(token, 0); }
      });
    };
    attempt();
  },
});
