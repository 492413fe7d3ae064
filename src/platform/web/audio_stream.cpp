#include "platform/web/audio_stream.h"

#include <emscripten.h>

#include <vector>

#include "platform/audio/mixer.h"

namespace {

rt::Mixer* gMixer = nullptr;
std::vector<float> gBuffer;

}  // namespace

// The mixer runs on the page's thread (this build has no other). An audio worklet plays what
// the page mixes a little ahead of time, posted to it in blocks; where there is no worklet a
// script processor pulls the mixer directly. Where the browser will not run at the mixer's
// rate the samples are resampled linearly.
EM_JS(void, cook_audio_install, (int rate), {
  var A = Module.cookAudio = {ctx : null, node : null, hidden : document.hidden, carry : [ 0, 0 ], pos : 0,
                              sent : 0, base : 0, feeding : false};
  var LEAD = 0.12;  // seconds mixed ahead: two slow frames without a gap
  // n frames at the context's rate, interleaved L,R.
  function mix(n) {
    var step = rate / A.ctx.sampleRate, out = new Float32Array(2 * n);
    if (step === 1) {
      var p = Module._cookgame_audio_render(n) >> 2;
      out.set(HEAPF32.subarray(p, p + 2 * n));
      return out;
    }
    // Index 0 is the last source frame of the block before, index k >= 1 this block's frame k - 1;
    // pos is where the first output frame falls among them.
    var need = Math.floor(A.pos + (n - 1) * step) + 1;
    var q = Module._cookgame_audio_render(need) >> 2;
    function at(k, c) { return k === 0 ? A.carry[c] : HEAPF32[q + 2 * (k - 1) + c]; }
    for (var j = 0; j < n; ++j) {
      var x = A.pos + j * step, k = Math.floor(x), f = x - k;
      out[2 * j] = at(k, 0) + (at(k + 1, 0) - at(k, 0)) * f;
      out[2 * j + 1] = at(k, 1) + (at(k + 1, 1) - at(k, 1)) * f;
    }
    A.carry = [ at(need, 0), at(need, 1) ];
    A.pos = A.pos + n * step - need;
    return out;
  }
  var worklet = "class CookFeed extends AudioWorkletProcessor {" +
    "constructor() { super(); this.q = []; this.cur = null; this.off = 0;" +
    "  this.port.onmessage = (e) => this.q.push(e.data); }" +
    "process(inputs, outputs) { const L = outputs[0][0], R = outputs[0][1];" +
    "  for (let i = 0; i < L.length; ++i) {" +
    "    if (!this.cur) { this.cur = this.q.shift() || null; this.off = 0; }" +
    "    if (!this.cur) { L[i] = 0; R[i] = 0; continue; }" +
    "    L[i] = this.cur[this.off]; R[i] = this.cur[this.off + 1]; this.off += 2;" +
    "    if (this.off >= this.cur.length) this.cur = null; }" +
    "  return true; } }" +
    "registerProcessor('cook-feed', CookFeed);";
  // Once a frame: top the worklet's queue up to LEAD seconds ahead of what it plays now.
  function feed() {
    if (!A.ctx) return;
    requestAnimationFrame(feed);
    if (!A.node || A.ctx.state !== 'running') return;
    var rateOut = A.ctx.sampleRate, played = A.ctx.currentTime * rateOut - A.base;
    if (played > A.sent) A.base += played - A.sent;  // it ran dry: what is queued plays from now
    var queued = A.sent - (A.ctx.currentTime * rateOut - A.base);
    var n = Math.floor(LEAD * rateOut - queued);
    if (n < 128) return;
    var block = mix(n);
    A.node.port.postMessage(block, [block.buffer]);
    A.sent += n;
  }
  function useScriptProcessor() {
    A.node = A.ctx.createScriptProcessor(2048, 0, 2);
    A.node.onaudioprocess = function(e) {
      var L = e.outputBuffer.getChannelData(0), R = e.outputBuffer.getChannelData(1), b = mix(L.length);
      for (var i = 0; i < L.length; ++i) {
        L[i] = b[2 * i];
        R[i] = b[2 * i + 1];
      }
    };
    A.node.connect(A.ctx.destination);
  }
  function unlock() {
    if (!A.ctx) {
      var Ctx = window.AudioContext || window.webkitAudioContext;
      if (!Ctx) return;
      try {
        A.ctx = new Ctx({sampleRate : rate, latencyHint : 'interactive'});
      } catch (e) {
        A.ctx = new Ctx();
      }
      if (A.ctx.audioWorklet && window.AudioWorkletNode) {
        var url = URL.createObjectURL(new Blob([worklet], {type : 'application/javascript'}));
        A.ctx.audioWorklet.addModule(url).then(function() {
          A.node = new AudioWorkletNode(A.ctx, 'cook-feed', {numberOfInputs : 0, outputChannelCount : [2]});
          A.node.connect(A.ctx.destination);
          A.base = A.ctx.currentTime * A.ctx.sampleRate;
          A.sent = 0;
          feed();
        }, function(e) {
          console.log('sound: no audio worklet (' + e + '), using a script processor');
          useScriptProcessor();
        });
      } else {
        useScriptProcessor();
      }
    }
    if (A.ctx.state === 'running') {
      stopListening();
    } else if (!A.hidden) {
      A.ctx.resume().then(function() {
        if (A.ctx && A.ctx.state === 'running') stopListening();
      }, function() {});
    }
  }
  var events = [ 'touchend', 'pointerup', 'click', 'keydown' ];
  function stopListening() {
    events.forEach(function(t) { document.removeEventListener(t, unlock, true); });
  }
  A.unlock = unlock;
  A.listen = function() { events.forEach(function(t) { document.addEventListener(t, unlock, true); }); };
  A.listen();
});

EM_JS(void, cook_audio_hidden, (int hidden), {
  var A = Module.cookAudio;
  if (!A) return;
  A.hidden = !!hidden;
  if (!A.ctx) return;
  if (hidden) {
    A.ctx.suspend();
  } else {
    // Some browsers want a new gesture after a suspension: keep listening until it runs.
    A.ctx.resume().then(function() {}, function() {});
    if (A.ctx.state !== 'running') A.listen();
  }
});

EM_JS(void, cook_audio_close, (), {
  var A = Module.cookAudio;
  if (A && A.ctx) {
    A.ctx.close();
    A.ctx = null;
  }
  Module.cookAudio = null;
});

// Mixes `frames` stereo frames; returns where they are (interleaved L,R).
extern "C" EMSCRIPTEN_KEEPALIVE float* cookgame_audio_render(int frames) {
  if (frames < 0) frames = 0;
  gBuffer.resize(static_cast<size_t>(frames) * 2);
  if (gMixer) gMixer->render(gBuffer.data(), frames);
  else std::fill(gBuffer.begin(), gBuffer.end(), 0.0f);
  return gBuffer.data();
}

namespace rt {

AudioStream::AudioStream(Mixer& mixer) {
  gMixer = &mixer;
  gBuffer.reserve(8192);
  cook_audio_install(Mixer::kRate);
}

AudioStream::~AudioStream() {
  cook_audio_close();
  gMixer = nullptr;
}

void AudioStream::setHidden(bool hidden) { cook_audio_hidden(hidden ? 1 : 0); }

}  // namespace rt
