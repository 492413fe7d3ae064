// The browser's window: the page's canvas filled in landscape, one engine frame per animation
// frame on the real clock, touch and mouse through the pointer mapper, WebAudio, the settings
// folder kept in IndexedDB, a pause when the page is hidden or the phone is held upright, and
// the screen kept awake while the game asks for it.
#include <GLES2/gl2.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/services/packages.h"
#include "platform/base/letterbox.h"
#include "platform/audio/mixer.h"
#include "platform/input/pointer_mapper.h"
#include "platform/render/render_list.h"
#include "platform/scene/parts/ui_element.h"
#include "platform/web/audio_stream.h"
#include "platform/web/gl_draw.h"
#include "platform/web/page_storage.h"
#include "platform/web/texture_atlas.h"
#include "platform/web/touch_owner.h"

namespace rt {

namespace {

constexpr double kMaxFrameDt = 0.1;  // after a stall the game steps at most this far
constexpr int kMaxAtlasPage = 2048;  // phones give at least this; bigger pages waste memory
constexpr const char* kCanvas = "#canvas";
// Drawn pixels per CSS pixel at most: past 2 a phone's screen shows little more, while the
// pixels to fill and the texture memory grow with the square.
constexpr double kMaxPixelRatio = 2;

struct Page {
  Engine* engine = nullptr;
  Mixer* mixer = nullptr;
  WindowOptions options;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = 0;
  int webglVersion = 0;
  // Made again when the browser gives back a lost context (phones drop them in the background).
  std::unique_ptr<GlDraw> draw;
  std::unique_ptr<TextureAtlas> atlas;
  bool contextLost = false;
  // The packages: what each holds, which groups of pictures the coming scene draws, which
  // packages have been seen arriving (their sounds then join the mixer).
  std::vector<int> imageGroups;
  std::vector<int> imagePackage;
  std::vector<std::vector<std::string>> clipsOf;  // by package
  std::vector<bool> arrived;                      // by package
  std::vector<int> groupPackage;                  // by group: the package its files are in
  std::vector<int> wantedGroups;
  int lazyGroup = -1;
  bool restFetched = false;
  std::unique_ptr<AudioStream> audio;
  PageStorage storage;
  PointerMapper pointer;
  TouchOwner touches;
  Letterbox box;
  int drawW = 0, drawH = 0;
  double dpr = 1;  // drawn pixels per CSS pixel
  double last = 0;
  bool atlasStarted = false;
  bool started = false;  // the first game frame is on screen
  bool soundsRead = false;  // the mixer was told to read the sounds not played yet
  bool firstRan = false;    // the first engine frame ran (it may wait to be drawn)
  // The first scene's pictures decoded ahead are still going up: frames wait only for theirs.
  bool ahead = false;
  bool hidden = false;      // paused: the page is hidden or held upright
  bool pageHidden = false;
  bool portrait = false;    // the hint to turn the phone covers the game
  bool screenSleep = true;  // as last told to the page
  bool over = false;
  // What the game's own frames cost on the page's thread (input, engine frame, drawing calls).
  double busyMs = 0, busyMaxMs = 0;
  long busyFrames = 0;
};

Page* gPage = nullptr;

}  // namespace
}  // namespace rt

// What the page is told: timings it records, the end of the game, a browser without WebGL.
EM_JS(void, cook_page_mark, (const char* name), {
  if (Module.cookgameMark) Module.cookgameMark(UTF8ToString(name));
});
EM_JS(void, cook_page_ended, (), {
  if (Module.cookgameEnded) Module.cookgameEnded();
});
EM_JS(void, cook_page_no_webgl, (), {
  if (Module.cookgameFailed) Module.cookgameFailed();
});
// The screen's shorter side in CSS pixels: the height the game has once the phone is turned.
EM_JS(double, cook_page_screen_short_side, (), {
  return Math.min(screen.width, screen.height) || Math.min(innerWidth, innerHeight);
});
// While the game keeps the screen on: a wake lock, asked for again each time the page shows
// (the browser drops it when the page hides). Refusals are quiet; the screen then sleeps as usual.
EM_JS(void, cook_page_wake_lock, (int wanted), {
  var W = Module.cookWake;
  if (!W) {
    W = Module.cookWake = {wanted: false, lock: null, asking: false};
    W.ask = function() {
      if (!W.wanted || W.lock || W.asking || document.visibilityState !== 'visible') return;
      if (!navigator.wakeLock) return;
      W.asking = true;
      navigator.wakeLock.request('screen').then(function(lock) {
        W.asking = false;
        if (!W.wanted) return lock.release();
        W.lock = lock;
        lock.addEventListener('release', function() { if (W.lock === lock) W.lock = null; });
      }, function() { W.asking = false; });
    };
    document.addEventListener('visibilitychange', W.ask);
  }
  W.wanted = !!wanted;
  if (W.wanted) W.ask();
  else if (W.lock) {
    W.lock.release();
    W.lock = null;
  }
});
// The same media query that shows the hint to turn the phone.
EM_JS(void, cook_page_watch_portrait, (), {
  var q = matchMedia('(orientation: portrait)');
  var tell = function() { Module._cookgame_portrait(q.matches ? 1 : 0); };
  if (q.addEventListener) q.addEventListener('change', tell);
  else q.addListener(tell);
  tell();
});
EM_JS(void, cook_page_open_url, (const char* url), {
  window.open(UTF8ToString(url), '_blank', 'noopener');
});
// The phone's back gesture arrives as a step back in the page's history: a guard entry is kept
// on top, and each step back onto it counts as the back key.
EM_JS(void, cook_page_catch_back, (), {
  history.pushState({cookgame : 1}, "");
  window.addEventListener('popstate', function() {
    if (Module.cookgameOver) return;
    Module._cookgame_back_key();
    history.pushState({cookgame : 1}, "");
  });
});

// The asset packages (packages.js): which one holds a file, which a scene needs, how far each
// has come. Package and group numbers are their places in the build's list.
EM_JS(int, cook_pk_of_file, (const char* path, int wantGroup), {
  var P = Module.cookPackages;
  if (!P) return -1;
  if (!P.fileIndex) {
    P.fileIndex = {};
    P.groups = [P.list.shell];
    P.list.packages.forEach(function(pkg) {
      pkg.files.forEach(function(f) {
        var g = f.length > 3 ? f[3] : P.list.shell;
        if (P.groups.indexOf(g) < 0) P.groups.push(g);
        P.fileIndex[f[0]] = [pkg.index, P.groups.indexOf(g)];
      });
    });
  }
  var hit = P.fileIndex[UTF8ToString(path)];
  return hit ? hit[wantGroup ? 1 : 0] : -1;
});
EM_JS(int, cook_pk_group_count, (), { return Module.cookPackages && Module.cookPackages.groups ? Module.cookPackages.groups.length : 1; });
EM_JS(int, cook_pk_group_of_name, (const char* name), {
  var P = Module.cookPackages;
  return P && P.groups ? P.groups.indexOf(UTF8ToString(name)) : -1;
});
EM_JS(int, cook_pk_count, (), { return Module.cookPackages ? Module.cookPackages.list.packages.length : 0; });
// 0 idle, 1 on its way, 2 here, 3 given up.
EM_JS(int, cook_pk_state, (int index), {
  var pkg = Module.cookPackages.list.packages[index];
  return {idle: 0, fetching: 1, ready: 2, failed: 3}[pkg.state];
});
EM_JS(double, cook_pk_got, (int index), { return Module.cookPackages.list.packages[index].got; });
EM_JS(double, cook_pk_bytes, (int index), { return Module.cookPackages.list.packages[index].bytes; });
EM_JS(void, cook_pk_want, (int index), { Module.cookPackages.want(Module.cookPackages.list.packages[index].name); });
EM_JS(void, cook_pk_retry, (int index), {
  var pkg = Module.cookPackages.list.packages[index];
  if (pkg.state === 'failed') Module.cookPackages.load(pkg.name).catch(function() {});
});
EM_JS(void, cook_pk_fetch_rest, (), {
  if (Module.cookPackages) Module.cookPackages.fetchRest();
});
// What a scene needs, as package (which = 0) or group (which = 1) numbers; -1 past the end.
EM_JS(int, cook_pk_scene_need, (int scene, int which, int k), {
  var P = Module.cookPackages;
  var need = P && P.list.scenes[scene];
  if (!need) return -1;
  var names = which ? need.groups : need.packages;
  if (k >= names.length) return -1;
  return which ? P.groups.indexOf(names[k]) : P.byName[names[k]].index;
});

namespace rt {

namespace {

// The canvas's backing store follows its CSS size times the device pixel ratio (up to
// kMaxPixelRatio), so the game is drawn sharp on the phone's screen.
void fitCanvas(Page& p) {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  p.dpr = std::clamp(emscripten_get_device_pixel_ratio(), 0.5, kMaxPixelRatio);
  const int w = std::max(1, static_cast<int>(cssW * p.dpr + 0.5));
  const int h = std::max(1, static_cast<int>(cssH * p.dpr + 0.5));
  if (w != p.drawW || h != p.drawH) {
    emscripten_set_canvas_element_size(kCanvas, w, h);
    p.drawW = w;
    p.drawH = h;
    p.box = Letterbox(w, h, w, h);
    p.pointer.setLetterbox(p.box);
  }
}

// Event positions are CSS pixels of the canvas; times the pixel ratio they are drawable pixels.
Vec2 toDrawable(const Page& p, long x, long y) {
  return {static_cast<float>(x * p.dpr), static_cast<float>(y * p.dpr)};
}

Vec2 toNormalized(const Page& p, long x, long y) {
  const Vec2 d = toDrawable(p, x, y);
  return {d.x / static_cast<float>(p.drawW), d.y / static_cast<float>(p.drawH)};
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  Page& p = *static_cast<Page*>(user);
  fitCanvas(p);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    const Vec2 at = toNormalized(p, t.targetX, t.targetY);
    const Vec2 css{static_cast<float>(t.targetX), static_cast<float>(t.targetY)};
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART: {
        const Vec2 d = p.box.normalizedToDesign(at);
        const bool inside = d.x >= 0 && d.y >= 0 && d.x <= kDesignWidth && d.y <= kDesignHeight;
        p.touches.down(p.pointer, t.identifier, at, css, inside);
        break;
      }
      case EMSCRIPTEN_EVENT_TOUCHMOVE: p.touches.move(p.pointer, t.identifier, at, css); break;
      default: p.touches.up(p.pointer, t.identifier, at); break;  // end and cancel
    }
  }
  // Taken: no scrolling, zooming or mouse events made up from the touch.
  return EM_TRUE;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  Page& p = *static_cast<Page*>(user);
  if (type != EMSCRIPTEN_EVENT_MOUSEMOVE && e->button != 0) return EM_FALSE;
  fitCanvas(p);
  const Vec2 at = toDrawable(p, e->targetX, e->targetY);
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN: p.pointer.mouseDown(at); break;
    case EMSCRIPTEN_EVENT_MOUSEUP: p.pointer.mouseUp(at); break;
    default: p.pointer.mouseMove(at); break;
  }
  return EM_TRUE;
}

EM_BOOL onKey(int /*type*/, const EmscriptenKeyboardEvent* e, void* user) {
  Page& p = *static_cast<Page*>(user);
  if (std::string(e->key) != "Escape" || e->repeat) return EM_FALSE;
  p.pointer.backKey();
  return EM_TRUE;
}

void goHidden(Page& p, bool hidden) {
  if (hidden == p.hidden) return;
  p.hidden = hidden;
  if (p.audio) p.audio->setHidden(hidden);
  if (!hidden) return;
  // As the desktop window does on focus loss: a held finger lets go, the game pauses where
  // the gear shows, and the settings reach IndexedDB before the page may be killed.
  p.pointer.release();
  p.touches.reset();
  if (p.options.onFocusLost) p.options.onFocusLost();
  p.storage.update(p.engine->settings());
}

EM_BOOL onVisibility(int /*type*/, const EmscriptenVisibilityChangeEvent* e, void* user) {
  Page& p = *static_cast<Page*>(user);
  p.pageHidden = e->hidden != 0;
  goHidden(p, p.pageHidden || p.portrait);
  return EM_FALSE;
}

void endPage(Page& p) {
  p.over = true;
  emscripten_cancel_main_loop();
  p.storage.update(p.engine->settings());
  p.audio.reset();
  cook_page_ended();
}

// Images are kept at the resolution the screen shows them at (never above the art's own):
// a phone showing the kitchen 780 pixels high needs half the texture memory of full-size art.
void startAtlas(Page& p) {
  GLint maxTexture = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
  const double shortSide = cook_page_screen_short_side() * p.dpr;
  const float scale = static_cast<float>(std::clamp(shortSide / kDesignHeight, 0.25, 1.0));
  p.atlas->setup(p.engine->assets(), p.imageGroups, static_cast<int>(p.groupPackage.size()), p.lazyGroup,
                 std::min<int>(kMaxAtlasPage, std::max<int>(maxTexture, 256)), scale);
  p.ahead = !p.started;
  if (p.ahead) p.atlas->holdAhead();
  cook_page_mark("atlasStarted");
}

std::vector<int> sceneNeeds(int scene, int which) {
  std::vector<int> out;
  for (int k = 0, v; (v = cook_pk_scene_need(scene, which, k)) >= 0; ++k) out.push_back(v);
  return out;
}

bool packageHere(int index) { return index < 0 || cook_pk_state(index) == 2; }

// Once a frame: the sounds of packages that arrived join the mixer, the wanted groups whose
// files are here get their pages, the lazy pictures drawn last frame start decoding.
void followPackages(Page& p) {
  for (size_t k = 0; k < p.arrived.size(); ++k) {
    if (p.arrived[k] || !packageHere(static_cast<int>(k))) continue;
    p.arrived[k] = true;
    std::string why;
    if (p.mixer && !p.clipsOf[k].empty() && !p.mixer->addClips(p.clipsOf[k], why))
      std::fprintf(stderr, "window: %s\n", why.c_str());
  }
  for (int g : p.wantedGroups)
    if (!p.atlas->made(g) && packageHere(p.groupPackage[g])) p.atlas->load(g);
  p.atlas->loadAsked([&p](int i) { return packageHere(p.imagePackage[i]); });
}

bool groupsReady(const Page& p, const std::vector<int>& groups) {
  for (int g : groups)
    if (!p.atlas->ready(g)) return false;
  return true;
}

bool groupsMade(const Page& p, const std::vector<int>& groups) {
  for (int g : groups)
    if (!p.atlas->made(g)) return false;
  return true;
}

// Whether every picture `list` draws is up, the decoded ones it waits for sent up now.
bool picturesUp(Page& p, const RenderList& list) {
  bool up = true;
  for (const std::vector<DrawItem>* items : {&list.world, &list.ui})
    for (const DrawItem& item : *items) {
      if (item.color.a <= 0 || item.image < 0 || !p.atlas->waitsFor(item.image)) continue;
      p.atlas->hurry(item.image);
      up = up && !p.atlas->waitsFor(item.image);
    }
  return up;
}

// The browser's answer to "is the scene here": its packages have arrived and the pictures it
// draws are on their pages.
class WebPackages : public ScenePackages::Source {
 public:
  explicit WebPackages(Page& p) : p_(p) {}
  ScenePackages::Status status(int scene) override {
    ScenePackages::Status s;
    double got = 0, bytes = 0;
    for (int k : sceneNeeds(scene, 0)) {
      const int state = cook_pk_state(k);
      s.failed = s.failed || state == 3;
      got += state == 2 ? cook_pk_bytes(k) : cook_pk_got(k);
      bytes += cook_pk_bytes(k);
      s.ready = s.ready && state == 2;
    }
    s.fraction = bytes > 0 ? std::clamp(got / bytes, 0.0, 1.0) : 1.0;
    s.ready = s.ready && p_.atlasStarted && groupsReady(p_, sceneNeeds(scene, 1));
    return s;
  }
  void request(int scene) override {
    for (int k : sceneNeeds(scene, 0)) cook_pk_want(k);
    // Only the shell's pictures and the coming scene's stay on the GPU.
    std::vector<int> wanted = {0};
    for (int g : sceneNeeds(scene, 1)) wanted.push_back(g);
    if (p_.atlas) {
      for (int g = 1; g < static_cast<int>(p_.groupPackage.size()); ++g)
        if (std::find(wanted.begin(), wanted.end(), g) == wanted.end()) p_.atlas->drop(g);
      if (!sceneNeeds(scene, 0).empty()) p_.atlas->dropLazy();  // a recipe shows no advert
    }
    p_.wantedGroups = std::move(wanted);
  }
  void retry(int scene) override {
    for (int k : sceneNeeds(scene, 0)) cook_pk_retry(k);
    request(scene);
  }
  void fetchRest() override { cook_pk_fetch_rest(); }

 private:
  Page& p_;
};

// The packages' contents as the catalogue names them: each image's group, each package's
// sounds. Sounds of packages still to come are left out of the mixer's first load.
void learnPackages(Page& p) {
  const AssetCatalog& assets = p.engine->assets();
  const int packages = cook_pk_count();
  p.clipsOf.assign(packages, {});
  p.arrived.assign(packages, false);
  std::set<std::string> later;
  for (const std::string& name : assets.clipNames()) {
    const int k = cook_pk_of_file(assets.clipPath(name).c_str(), 0);
    if (k < 0) continue;
    p.clipsOf[k].push_back(name);
    if (!packageHere(k)) later.insert(name);
  }
  if (p.mixer) p.mixer->holdBack(std::move(later));
  const int images = static_cast<int>(assets.imageCount());
  p.imageGroups.assign(images, 0);
  p.imagePackage.assign(images, -1);
  for (int i = 0; i < images; ++i) {
    p.imageGroups[i] = std::max(0, cook_pk_of_file(assets.imageByIndex(i)->path.c_str(), 1));
    p.imagePackage[i] = cook_pk_of_file(assets.imageByIndex(i)->path.c_str(), 0);
  }
  p.groupPackage.assign(cook_pk_group_count(), -1);
  for (int i = 0; i < images; ++i) p.groupPackage[p.imageGroups[i]] = p.imagePackage[i];
  p.lazyGroup = cook_pk_group_of_name("lazy");
  // The first scene draws without a loading screen before it.
  const int first = p.engine->activeScene() >= 0 ? p.engine->activeScene() : 0;
  p.wantedGroups = {0};
  for (int g : sceneNeeds(first, 1)) p.wantedGroups.push_back(g);
  for (int k : sceneNeeds(first, 0)) cook_pk_want(k);
}

// The drawing and the atlas for the current context. The game goes on meanwhile; its frames
// show the bars until the images have landed again.
bool makeDrawing(Page& p, std::string& error) {
  if (p.draw && p.contextLost) {
    p.draw->forgetContext();
    p.atlas->forgetContext();
  }
  p.atlas.reset();
  p.draw = std::make_unique<GlDraw>();
  p.atlas = std::make_unique<TextureAtlas>();
  p.atlasStarted = false;
  p.ahead = false;
  return p.draw->init(error);
}

EM_BOOL onContextLost(int /*type*/, const void* /*reserved*/, void* user) {
  static_cast<Page*>(user)->contextLost = true;
  return EM_TRUE;  // taken: the browser may then give the context back
}

EM_BOOL onContextRestored(int /*type*/, const void* /*reserved*/, void* user) {
  Page& p = *static_cast<Page*>(user);
  std::string error;
  const bool ok = makeDrawing(p, error);
  p.contextLost = false;
  if (!ok) std::fprintf(stderr, "window: after the context came back: %s\n", error.c_str());
  return EM_TRUE;
}

void frame(void* user) {
  Page& p = *static_cast<Page*>(user);
  if (p.over) return;
  fitCanvas(p);
  const double now = emscripten_get_now() / 1000.0;
  if (p.contextLost) return;  // nothing can be drawn until the browser gives it back
  if (p.portrait && p.started) {
    p.last = now;  // under the hint nothing moves, and nothing jumps when it goes
    return;
  }
  if (p.atlasStarted) followPackages(p);
  // Once the game runs, a scene to come waits for its own pictures on the loading screen,
  // which draws from the shell's.
  static const std::vector<int> kShell = {0};
  const std::vector<int>& needed = p.started ? kShell : p.wantedGroups;
  if (p.ahead && p.started && groupsReady(p, p.wantedGroups)) p.ahead = false;
  // The first frame ran and waits for its pictures: it is drawn as it is once they are up.
  const bool firstHeld = !p.started && p.firstRan;
  const bool ready = p.atlasStarted && (p.ahead ? groupsMade(p, needed) : groupsReady(p, needed));
  if (!ready || (firstHeld && !picturesUp(p, p.engine->renderList()))) {
    // Nothing of the game is drawn half: until the shell's images and those of the first
    // scene have landed (again, after a lost context) the screen shows the bars.
    p.draw->drawBars(p.drawW, p.drawH);
    p.last = now;
    cook_page_mark("barsFrame");
    // The first frame is on screen: now the pages are made and the images sent to the decoder,
    // and the sounds are read while the browser decodes (not while the pictures decoded
    // ahead are only waiting to go up).
    if (!p.atlasStarted) {
      p.atlasStarted = true;
      startAtlas(p);
    } else if (p.mixer && !p.ahead) {
      p.mixer->runPendingLoad();
      p.soundsRead = true;
    }
    return;
  }

  Engine& engine = *p.engine;
  const double busyFrom = emscripten_get_now();
  if (!firstHeld) {
    const double realDt = p.started ? std::min(now - p.last, kMaxFrameDt) : 0.0;
    InputFrame input = p.pointer.takeFrame();
    if (p.options.beforeFrame) p.options.beforeFrame(realDt, input);
    engine.frame(realDt, input);
    p.firstRan = true;
  }
  p.last = now;
  // While the pictures decoded ahead go up, a frame waits only for those it draws; one whose
  // pictures are not all up is not drawn (the last one stays on screen), the first shows bars.
  const bool whole = !p.ahead || picturesUp(p, engine.renderList());
  if (!whole && !p.started) {
    p.draw->drawBars(p.drawW, p.drawH);
    return;
  }
  if (whole) p.draw->draw(engine.renderList(), *p.atlas, p.box, p.drawW, p.drawH);
  if (!p.started) {
    p.started = true;
    cook_page_mark("gameFrame");
    p.atlas->releaseAhead();
  } else if (p.mixer && !p.soundsRead) {
    // The pictures came without a frame of bars to read the sounds in: they are read now,
    // behind the first frame (one played before was read when it played).
    p.soundsRead = true;
    p.mixer->runPendingLoad();
  }
  p.storage.update(engine.settings());
  if (engine.system().screenSleep() != p.screenSleep) {
    p.screenSleep = engine.system().screenSleep();
    cook_page_wake_lock(p.screenSleep ? 0 : 1);
  }
  const double busy = emscripten_get_now() - busyFrom;
  p.busyMs += busy;
  p.busyMaxMs = std::max(p.busyMaxMs, busy);
  ++p.busyFrames;
  if ((p.options.afterFrame && !p.options.afterFrame()) || engine.quitRequested()) endPage(p);
}

}  // namespace

// For the page's automation: where to press a named thing, in CSS pixels of the canvas, as
// "x,y"; "" when it is not there.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cookgame_locate(const char* name) {
  static std::string answer;
  answer.clear();
  if (!gPage || !gPage->options.locate || !name) return answer.c_str();
  const std::optional<Vec2> design = gPage->options.locate(name);
  if (!design) return answer.c_str();
  const Vec2 d = gPage->box.designToDrawable(*design);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f,%.2f", d.x / gPage->dpr, d.y / gPage->dpr);
  answer = buf;
  return answer.c_str();
}

// A stored setting (0 when never written), and whether it was written at all.
extern "C" EMSCRIPTEN_KEEPALIVE int cookgame_setting(const char* key) {
  return gPage && key ? gPage->engine->settings().getInt(key) : 0;
}
extern "C" EMSCRIPTEN_KEEPALIVE int cookgame_has_setting(const char* key) {
  return gPage && key && gPage->engine->settings().hasKey(key) ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE int cookgame_webgl_version() { return gPage ? gPage->webglVersion : 0; }
extern "C" EMSCRIPTEN_KEEPALIVE int cookgame_last_quads() { return gPage && gPage->draw ? gPage->draw->lastQuads() : 0; }
extern "C" EMSCRIPTEN_KEEPALIVE int cookgame_last_batches() { return gPage && gPage->draw ? gPage->draw->lastBatches() : 0; }
extern "C" EMSCRIPTEN_KEEPALIVE double cookgame_busy_ms() { return gPage ? gPage->busyMs : 0; }
extern "C" EMSCRIPTEN_KEEPALIVE double cookgame_busy_frames() { return gPage ? static_cast<double>(gPage->busyFrames) : 0; }
// The longest frame since the last call.
extern "C" EMSCRIPTEN_KEEPALIVE double cookgame_take_busy_max_ms() {
  if (!gPage) return 0;
  const double m = gPage->busyMaxMs;
  gPage->busyMaxMs = 0;
  return m;
}
extern "C" EMSCRIPTEN_KEEPALIVE int cookgame_atlas_pages() { return gPage && gPage->atlas ? gPage->atlas->pageCount() : 0; }
// What the pages hold on the GPU, four bytes a pixel.
extern "C" EMSCRIPTEN_KEEPALIVE double cookgame_atlas_bytes() {
  return gPage && gPage->atlas ? static_cast<double>(gPage->atlas->pagePixels()) * 4 : 0;
}

int runWindow(Engine& engine, Mixer* mixer, const WindowOptions& options) {
  if (options.load)
    if (const int code = options.load(); code != 0) return code;
  // Lives as long as the page: the frames run from the browser after this call is gone.
  cook_page_mark("window");
  auto* page = new Page;
  gPage = page;
  Page& p = *page;
  p.engine = &engine;
  p.mixer = mixer;
  p.options = options;

  // The page has usually made this context already, with these attributes (early_context.js).
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.alpha = EM_FALSE;  // the page behind never shows through
  attrs.depth = EM_FALSE;
  attrs.stencil = EM_FALSE;
  attrs.antialias = EM_FALSE;
  attrs.premultipliedAlpha = EM_TRUE;
  attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_LOW_POWER;
  attrs.majorVersion = 2;
  p.gl = emscripten_webgl_create_context(kCanvas, &attrs);
  p.webglVersion = 2;
  if (p.gl <= 0) {
    attrs.majorVersion = 1;
    p.gl = emscripten_webgl_create_context(kCanvas, &attrs);
    p.webglVersion = 1;
  }
  if (p.gl <= 0) {
    std::fprintf(stderr, "window: this browser cannot draw with WebGL\n");
    cook_page_no_webgl();
    return 1;
  }
  emscripten_webgl_make_context_current(p.gl);
  cook_page_mark("context");
  std::string error;
  if (!makeDrawing(p, error)) {
    std::fprintf(stderr, "window: %s\n", error.c_str());
    return 1;
  }
  cook_page_mark("shaders");
  fitCanvas(p);
  learnPackages(p);
  engine.packages().setSource(std::make_unique<WebPackages>(p));
  if (mixer) {
    p.audio = std::make_unique<AudioStream>(*mixer);
    // The mixer takes the sources' commands from inside the frame: the frame spends them at its end.
    engine.addFrameListener([page] {
      if (page->over || !page->mixer) return;
      page->mixer->sync(page->engine->audioSources());
    });
  }
  engine.system().setUrlOpener([](const std::string& url) { cook_page_open_url(url.c_str()); });
  // What the store changed at its start (first-start defaults, a damaged value's fallback) is
  // stored with the first frame.
  p.storage.start();

  emscripten_set_touchstart_callback(kCanvas, page, EM_TRUE, onTouch);
  emscripten_set_touchmove_callback(kCanvas, page, EM_TRUE, onTouch);
  emscripten_set_touchend_callback(kCanvas, page, EM_TRUE, onTouch);
  emscripten_set_touchcancel_callback(kCanvas, page, EM_TRUE, onTouch);
  emscripten_set_mousedown_callback(kCanvas, page, EM_TRUE, onMouse);
  // Up and move on the whole window: a drag that leaves the canvas still ends.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, page, EM_TRUE, onMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, page, EM_TRUE, onMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, page, EM_TRUE, onKey);
  emscripten_set_visibilitychange_callback(page, EM_TRUE, onVisibility);
  emscripten_set_webglcontextlost_callback(kCanvas, page, EM_TRUE, onContextLost);
  emscripten_set_webglcontextrestored_callback(kCanvas, page, EM_TRUE, onContextRestored);
  cook_page_catch_back();
  p.hidden = false;
  EmscriptenVisibilityChangeEvent vis;
  if (emscripten_get_visibility_status(&vis) == EMSCRIPTEN_RESULT_SUCCESS && vis.hidden) {
    p.pageHidden = true;
    goHidden(p, true);
  }
  cook_page_watch_portrait();

  // Animation frames: the browser paces them to the display and stops them while hidden.
  emscripten_set_main_loop_arg(frame, page, 0, EM_TRUE);
  return 0;  // not reached: the loop above hands the page to the browser
}

extern "C" EMSCRIPTEN_KEEPALIVE void cookgame_portrait(int upright) {
  if (!gPage) return;
  gPage->portrait = upright != 0;
  goHidden(*gPage, gPage->pageHidden || gPage->portrait);
}

extern "C" EMSCRIPTEN_KEEPALIVE void cookgame_back_key() {
  if (gPage) gPage->pointer.backKey();
}

// The browser draws with WebGL whatever the GPU behind it: nothing to look at.
PresentProbe::PresentProbe(std::string, std::string) : answered_(true), path_(PresentPath::Gpu), why_("the browser draws with WebGL") {}
PresentProbe::~PresentProbe() = default;
PresentPath PresentProbe::result(std::string& why) {
  why = why_;
  return path_;
}

bool renderToPng(const RenderList& /*list*/, const AssetCatalog& /*assets*/, int /*width*/, int /*height*/,
                 const std::string& /*pngPath*/, std::string& error) {
  error = "screenshots are made by the desktop build; in the browser use the browser's own";
  return false;
}

}  // namespace rt
