// Only in the test page that the end-to-end test drives, never in the page that is served to
// players: the address may turn on the trace on the console (?trace) or let the bot play
// (?autoplay), and window.cookgame tells where to press a named thing, a stored setting and
// timings.
(function() {
  var query = new URLSearchParams(location.search);
  Module.arguments = Module.arguments || [];
  if (query.has('trace')) Module.arguments.push('--trace', '-');
  if (query.has('autoplay')) Module.arguments.push('--autoplay');
})();

window.cookgame = {
  takeBusyMaxMs: function() { return Module._cookgame_take_busy_max_ms(); },
  marks: Module.cookgameMarks,
  locate: function(name) {
    var s = Module.ccall('cookgame_locate', 'string', ['string'], [name]);
    if (!s) return null;
    var xy = s.split(',');
    return {x: +xy[0], y: +xy[1]};
  },
  setting: function(key) {
    if (!Module.ccall('cookgame_has_setting', 'number', ['string'], [key])) return null;
    return Module.ccall('cookgame_setting', 'number', ['string'], [key]);
  },
  info: function() {
    return {webgl: Module._cookgame_webgl_version(), quads: Module._cookgame_last_quads(),
            batches: Module._cookgame_last_batches(), pages: Module._cookgame_atlas_pages(),
            textureBytes: Module._cookgame_atlas_bytes(),
            busyMs: Module._cookgame_busy_ms(), busyFrames: Module._cookgame_busy_frames(),
            saves: Module.cookStorage ? Module.cookStorage.saves : 0,
            headStart: Module.cookPackages && Module.cookPackages.headStartTaken ? Module.cookPackages.headStartTaken() : 0,
            audio: Module.cookAudio && Module.cookAudio.ctx ? Module.cookAudio.ctx.state : 'none'};
  },
};
