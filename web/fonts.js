// Fonts that come after start: the CJK faces, fetched from fonts/ beside the page once a
// player chooses one of those languages, written into the file system at /fonts/ and handed
// back to the game (engine/ui/WebFontFetch.cpp). Linked with --js-library.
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
    fetch('fonts/' + name).then(function(response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      return response.arrayBuffer();
    }).then(function(buffer) {
      FS.writeFile('/fonts/' + name, new Uint8Array(buffer));
      return 1;
    }).catch(function(error) {
      console.warn('Cannot fetch the font fonts/' + name + ': ' + error.message);
      return 0;
    }).then(function(ok) {
      done(token, ok);
    });
  },
});
