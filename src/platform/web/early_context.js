// The drawing context is made while the code is still on its way and compiling, when the page
// has little else to do, rather than at the game's start, which then takes this one (a canvas
// hands back the context it has); on a slow phone making it is a good part of the start. The
// attributes are the ones the game asks for (runWindow in window.cpp). Where there is no
// WebGL 2 nothing is made here: the game finds WebGL 1 itself.
(function() {
  var canvas = Module.canvas;
  if (!canvas || !canvas.getContext) return;
  // Each in a task of its own, after this script has run and the code's download and compile
  // have started.
  setTimeout(function() {
    var gl = null;
    try {
      gl = canvas.getContext('webgl2', {
        alpha: false, depth: false, stencil: false, antialias: false, premultipliedAlpha: true,
        preserveDrawingBuffer: false, powerPreference: 'low-power', failIfMajorPerformanceCaveat: false});
    } catch (e) {
      return;
    }
    if (!gl) return;
    // The extensions the game's GL layer turns on when it takes the context, turned on now.
    setTimeout(function() {
      (gl.getSupportedExtensions() || []).forEach(function(ext) {
        if (ext.indexOf('lose_context') < 0 && ext.indexOf('debug') < 0) gl.getExtension(ext);
      });
    }, 0);
  }, 0);
})();
