// End-to-end test of the browser build, run by tools/web-test: Debian's Chromium, headless, in a
// phone's landscape viewport with touch. It plays from the consent gate through the empanadas
// with real touch events (CDP Input.dispatchTouchEvent), doing what the native bot did in a
// headless run of the desktop build, and checks from the trace on the console that the same
// steps happened. Then it turns the music off, hides the page (the game must pause), reloads
// and finds the settings and the unlock kept; last, a browser without WebGL 2 must draw with 1.
// Before that, in fresh profiles, the checks of tools/web_test_storage.js. It drives the test
// page (build/web/test-site); the page served to players (build/web/site) is checked to hold
// only the site and to ignore the test switches.
//
// node tools/web_test.js --site build/web --native native-trace.jsonl --out build/web-test
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const { chromium } = require('playwright-core');
const storage = require('./web_test_storage');
const packages = require('./web_test_packages');

const args = require('./web_args').parseArgs();
const site = args.site;
const out = path.resolve(args.out || 'build/web-test');
const browserPath = args.chromium;
fs.mkdirSync(path.join(out, 'shots'), { recursive: true });

// What the two runs are compared on: the game's own steps. Sounds, volumes and tweens follow from
// them, and the bot's lines are the native run's alone.
const STEP_EVENTS = new Set(['scene', 'call', 'setting', 'flag', 'active', 'sprite', 'ads', 'url']);
const stepKey = (e) => {
  const o = Object.assign({}, e);
  delete o.t;
  return JSON.stringify(o, Object.keys(o).sort());
};

const PHONE = { width: 844, height: 390 };  // a common phone, turned; CSS pixels
const SCALE = 3;                          // its device pixel ratio

function fail(message) {
  const err = new Error(message);
  err.testFailure = true;
  throw err;
}

// The native run up to the selection screen after the empanadas were eaten (the bot goes on
// to the other recipes; the browser needs only this path): its steps, and the bot's actions
// with the number of steps before each.
function readNative(file) {
  const steps = [];
  const actions = [];
  let lastStepT = 0, eaten = false;
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    if (!line.startsWith('{')) continue;
    const e = JSON.parse(line);
    if (e.ev === 'bot') {
      if (e.op !== 'tap' && e.op !== 'drag') continue;
      if (eaten && e.as === 'recipe') break;  // the next recipe is picked: the path is over
      if (e.as === 'next') eaten = true;
      actions.push({ e, before: steps.length, settle: Math.max(0, e.t - lastStepT) });
      continue;
    }
    if (STEP_EVENTS.has(e.ev)) {
      steps.push(e);
      lastStepT = e.t;
    }
  }
  return { steps, actions };
}

// A static server for the build, on this machine only: the test page at /, the served one at
// /served/ (one origin, so they share the browser's storage).
function serve(roots) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.pack': 'application/octet-stream' };
  const server = http.createServer((req, res) => {
    let rel = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '');
    let root = roots.test;
    if (rel.startsWith('served/')) {
      root = roots.served;
      rel = rel.slice('served/'.length);
    }
    const file = path.resolve(root, rel || 'index.html');
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function main() {
  const native = readNative(args.native);
  if (!native.actions.length) fail('the native run has no bot actions: ' + args.native);
  const roots = { test: path.join(site, 'test-site'), served: path.join(site, 'site') };
  // The page, and what keeps it offline and on the home screen (with precompressed copies).
  const strays = fs.readdirSync(roots.served).filter((f) =>
    !/^(index\.(html|js|wasm)|sw\.js|pwa\.js|manifest\.webmanifest|icons|pk)(\.br|\.gz)?$/.test(f));
  if (strays.length) fail('the served folder holds more than the site: ' + strays.join(' '));
  const server = await serve(roots);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: browserPath,
    headless: true,
    // No GPU here: WebGL on the software rasterizer. Sound needs a gesture, as on a phone.
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required'],
  });
  const context = await browser.newContext({ viewport: PHONE, deviceScaleFactor: SCALE, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const report = { figures: {} };

  // ---- What the page keeps for the player, each in a fresh profile.
  const t = { base, served: base + 'served/', fail, shots: path.join(out, 'shots'),
              phone: { viewport: PHONE, deviceScaleFactor: SCALE, isMobile: true, hasTouch: true } };
  const storageFrom = Date.now();
  report.served = await storage.servedIgnoresTestSwitches(t, browser);
  report.twoTabs = await storage.twoTabsKeepEachOther(t, browser);
  report.noIndexedDB = await storage.playsWithoutIndexedDB(t, browser);
  report.oldFolder = await storage.keepsOldFolder(t, browser);
  report.failedWrite = await storage.failedWriteGoesAgain(t, browser);
  report.failedPackage = await packages.failedPackageIsSaidAndTriedAgain(t, browser);
  report.figures.storageChecksWall = Date.now() - storageFrom;

  let trace = [];
  const problems = [];
  page.on('console', (m) => {
    const text = m.text();
    if (text.startsWith('{"t"')) {
      try { trace.push(JSON.parse(text)); } catch (e) { problems.push('unreadable trace line: ' + text); }
    } else if (m.type() === 'error' || m.type() === 'warning') {
      problems.push(m.type() + ': ' + text);
    }
  });
  page.on('pageerror', (e) => problems.push('page error: ' + e));
  const steps = () => trace.filter((e) => STEP_EVENTS.has(e.ev));

  async function open(url) {
    trace = [];
    await page.goto(url);
    await page.waitForFunction(() => window.cookgame && window.cookgame.marks.gameFrame, null, { timeout: 30000 });
  }

  async function shot(name) {
    await page.screenshot({ path: path.join(out, 'shots', name + '.png') });
  }

  async function locate(name) {
    const p = await page.evaluate((n) => window.cookgame.locate(n), name);
    if (!p) fail(`"${name}" is not on the screen (web steps so far: ${steps().length})`);
    return p;
  }

  const touch = (type, p) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1 }] : [] });
  async function tap(p) {
    await touch('touchStart', p);
    await sleep(60);
    await touch('touchEnd');
  }
  async function drag(itemName, targetName) {
    const from = await locate(itemName);
    await touch('touchStart', from);
    await sleep(50);
    const n = 24;
    for (let i = 1; i <= n; ++i) {
      const to = await locate(targetName);  // followed, as a finger would
      await touch('touchMove', { x: from.x + (to.x - from.x) * i / n, y: from.y + (to.y - from.y) * i / n });
      await sleep(20);
    }
    await sleep(80);
    await touch('touchEnd');
  }

  // Tap until the game answers with a trace line `answered` accepts (menus take a moment to
  // take presses after they show).
  async function tapUntil(name, answered, ms) {
    const until = Date.now() + ms;
    for (;;) {
      const from = trace.length;
      const p = await page.evaluate((n) => window.cookgame.locate(n), name);
      if (p) {
        await tap(p);
        const seen = Date.now() + 1000;
        while (Date.now() < seen) {
          if (trace.slice(from).some(answered)) return;
          await sleep(50);
        }
      } else {
        await sleep(250);
      }
      if (Date.now() > until) fail(`tapping "${name}" got no answer from the game`);
    }
  }

  async function act(a) {
    const e = a.e;
    if (e.op === 'drag') return drag(e.item, e.to);
    if (e.at) return tap(await locate(`world:${e.at[0]},${e.at[1]}`));
    return tap(await locate(e.target));
  }

  async function waitSteps(count, what, ms) {
    const until = Date.now() + ms;
    while (steps().length < count) {
      if (Date.now() > until) return false;
      await sleep(25);
    }
    return true;
  }

  // ---- First start: the consent gate to the end of the empanadas and back home.
  const navStart = Date.now();
  await open(base + '?trace');
  report.figures.firstVisit = await page.evaluate(() => Object.assign({}, window.cookgame.marks));
  report.figures.firstVisitWall = Date.now() - navStart;
  await shot('01_consent');
  // The first scene's pictures were decoded while the game started, at the sizes the atlas
  // then asked for: a size worked out differently on the two sides would take none of them.
  const head = await page.evaluate(() => {
    const L = Module.cookPackageList;
    const groups = [L.shell].concat(L.scenes[0] ? L.scenes[0].groups : []);
    let first = 0;
    for (const pkg of L.packages) {
      for (const f of pkg.files) if (/\.png$/.test(f[0]) && groups.includes(f.length > 3 ? f[3] : L.shell)) ++first;
    }
    return { first, taken: window.cookgame.info().headStart };
  });
  report.headStart = head;
  if (!head.first || head.taken !== head.first) fail('the first scene\'s pictures were not taken from the head start: ' + JSON.stringify(head));

  let cookingFrom = null;
  for (let i = 0; i < native.actions.length; ++i) {
    const a = native.actions[i];
    if (!(await waitSteps(a.before, '', 45000))) {
      const web = steps();
      fail(`before ${a.e.op} ${a.e.target || a.e.item}: the web run stopped after ${web.length} of ${a.before} steps; ` +
           `native next: ${stepKey(native.steps[web.length] || {})}`);
    }
    // The bot acted as soon as the thing was armed; a finger comes a little later.
    await sleep(Math.min(a.settle, 6) * 1000 + 250);
    if (a.e.item === 'col1/oil' && !cookingFrom) {
      cookingFrom = { metrics: await cdp.send('Performance.getMetrics').catch(() => null), at: Date.now(),
                      info: await page.evaluate(() => { window.cookgame.takeBusyMaxMs(); return window.cookgame.info(); }) };
      await page.evaluate(() => {
        const f = (window.cookgameFrames = []);
        const tick = (t) => { f.push(t); if (!window.cookgameStopFrames) requestAnimationFrame(tick); };
        requestAnimationFrame(tick);
      });
    }
    const next = (native.actions[i + 1] || { before: native.steps.length }).before;
    let tries = 0;
    for (;;) {
      await act(a);
      if (next <= a.before || (await waitSteps(a.before + 1, '', 6000))) break;
      if (++tries === 3) fail(`${a.e.op} ${a.e.target || a.e.item} changed nothing in the game, three times`);
    }
    const label = a.e.item || a.e.target;
    if (a.e.op === 'drag' && ['col1/spoon', 'col2/spoon', 'col3/bailan', 'seq4/brushrig/brush'].includes(label)) {
      await sleep(400);
      await shot('02_' + label.replace(/\//g, '_'));
    }
    if (a.e.as === 'next') {
      // Eaten: the cooking is over.
      const m = await cdp.send('Performance.getMetrics').catch(() => null);
      await page.evaluate(() => { window.cookgameStopFrames = true; });
      const frames = await page.evaluate(() => window.cookgameFrames || []);
      report.figures.cooking = summarise(cookingFrom, m, frames, await page.evaluate(() =>
        Object.assign(window.cookgame.info(), { busyMaxMs: window.cookgame.takeBusyMaxMs() })));
    }
    if (a.e.target === 'dish' && !report.shotFinale) {
      report.shotFinale = true;
      await shot('03_finale');
    }
  }
  if (!(await waitSteps(native.steps.length, '', 30000))) fail(`the web run ended after ${steps().length} of ${native.steps.length} steps`);
  compareSteps(native.steps, steps());
  report.steps = native.steps.length;
  report.actions = native.actions.length;

  await page.waitForFunction(() => window.cookgame.locate('SelectCanvas/select/honeychilli'), null, { timeout: 20000 });
  await sleep(1200);
  await shot('04_selection_unlocked');  // after the meal: the honey chilli is open

  // ---- Music off through the settings panel, on the selection screen.
  await tapUntil('SettingsCanvas/set_btn_main', (e) => e.ev === 'call' && e.method === 'settingPanelOpen', 15000);
  await sleep(500);
  await tapUntil('SettingPanelPopup/panel/MusicButton', (e) => e.ev === 'setting' && e.key === 'Music' && e.v === 0, 5000);
  await sleep(300);
  await shot('05_settings_music_off');
  await tapUntil('SettingPanelPopup/panel/CloseButton', (e) => e.ev === 'timescale' && e.v === 1, 5000);
  await sleep(500);
  const before = await page.evaluate(() => ({ music: cookgame.setting('Music'), honey: cookgame.setting('honey'),
                                               policy: cookgame.setting('PolicyOff'), info: cookgame.info() }));
  if (before.music !== 0 || before.honey !== 1 || before.policy !== 100) fail('settings before the reload: ' + JSON.stringify(before));
  if (before.info.audio !== 'running') problems.push('note: the sound stream is ' + before.info.audio + ' after the first touches');
  report.audioAfterTouch = before.info.audio;
  report.webgl = before.info.webgl;
  report.atlasPages = before.info.pages;
  await page.waitForFunction((n) => window.cookgame.info().saves > n, 0, { timeout: 5000 });
  await sleep(300);

  // ---- Hiding the page pauses the game where the gear shows, and silences it.
  const stepsBeforeHide = trace.length;
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await sleep(400);
  const paused = trace.slice(stepsBeforeHide).some((e) => e.ev === 'timescale' && e.v === 0);
  const hiddenAudio = await page.evaluate(() => cookgame.info().audio);
  if (!paused) fail('hiding the page did not pause the game');
  if (report.audioAfterTouch === 'running' && hiddenAudio !== 'suspended') fail('hiding the page left the sound ' + hiddenAudio);
  report.pausedWhenHidden = true;
  report.audioWhenHidden = hiddenAudio;

  // ---- Reload: consent, settings and unlock kept.
  const reloadStart = Date.now();
  await open(base + '?trace');
  report.figures.reload = await page.evaluate(() => Object.assign({}, window.cookgame.marks));
  report.figures.reloadWall = Date.now() - reloadStart;
  await sleep(800);
  const after = await page.evaluate(() => ({ music: cookgame.setting('Music'), honey: cookgame.setting('honey'),
                                              policy: cookgame.setting('PolicyOff'), volume: cookgame.setting('Volume') }));
  if (after.music !== 0 || after.honey !== 1 || after.policy !== 100 || after.volume !== 1) fail('settings after the reload: ' + JSON.stringify(after));
  if (trace.some((e) => e.ev === 'setting' && (e.key === 'PolicyOff' || e.key === 'IsFirstTime'))) fail('the reload started as a first start');
  if (!trace.some((e) => e.ev === 'volume' && e.ch === 'music' && e.v === 0)) fail('the reload did not start with the music off');
  await shot('06_menu_after_reload');
  // On to the selection: the honey chilli is still open.
  await tapUntil('MenuCanvas/play', (e) => e.ev === 'call' && e.method === 'playfunc', 15000);
  await page.waitForFunction(() => window.cookgame.locate('house surface'), null, { timeout: 20000 });
  await sleep(300);
  await tapUntil('house surface', (e) => e.ev === 'ads' && e.op === 'closeInterstitial', 5000);
  await page.waitForFunction(() => window.cookgame.locate('SelectCanvas/select/empanadas'), null, { timeout: 20000 });
  await sleep(1200);
  await shot('07_selection_after_reload');
  report.kept = after;
  // The menu keeps the screen from sleeping: the page holds a wake lock (where the browser grants one).
  const wake = await page.evaluate(async () => {
    for (let i = 0; i < 20 && Module.cookWake && Module.cookWake.asking; ++i) await new Promise((r) => setTimeout(r, 100));
    return { wanted: !!(Module.cookWake && Module.cookWake.wanted), api: !!navigator.wakeLock,
             held: !!(Module.cookWake && Module.cookWake.lock) };
  });
  if (!wake.wanted) fail('the game keeps the screen on, but the page asked for no wake lock');
  if (!wake.held) problems.push('note: no wake lock granted here: ' + JSON.stringify(wake));
  report.wakeLock = wake;

  // ---- A lost drawing context (phones drop it in the background) comes back with the game.
  await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const gl = c.getContext('webgl2') || c.getContext('webgl');
    window.cookgameLose = gl.getExtension('WEBGL_lose_context');
    window.cookgameLose.loseContext();
  });
  await sleep(300);
  await page.evaluate(() => window.cookgameLose.restoreContext());
  await sleep(2500);
  const back = await page.screenshot({ path: path.join(out, 'shots', '07b_context_restored.png') });
  if (back.length < 100000) fail('after the drawing context came back the game was not drawn again');

  // ---- Held upright: the hint to turn the phone.
  // The game under it stands still and is silent.
  const audioUpright = (await page.evaluate(() => cookgame.info())).audio;
  await page.setViewportSize({ width: PHONE.height, height: PHONE.width });
  await sleep(400);
  const hint = await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
  if (hint === 'none') fail('no "turn your phone" hint in portrait');
  const framesUpright = (await page.evaluate(() => cookgame.info())).busyFrames;
  await sleep(600);
  const underHint = await page.evaluate(() => cookgame.info());
  if (underHint.busyFrames !== framesUpright) fail(`the game ran ${underHint.busyFrames - framesUpright} frames under the portrait hint`);
  if (audioUpright === 'running' && underHint.audio !== 'suspended') fail('the sound went on under the portrait hint: ' + underHint.audio);
  await shot('08_portrait_hint');
  await page.setViewportSize(PHONE);
  await sleep(600);
  const turnedBack = await page.evaluate(() => cookgame.info());
  if (turnedBack.busyFrames === underHint.busyFrames) fail('the game did not go on after the phone was turned back');
  report.portraitPause = { frozenFor: 600, audio: underHint.audio, audioAfter: turnedBack.audio };

  // ---- Where WebGL 2 is missing the game draws with WebGL 1.
  const gl1 = await chromium.launch({ executablePath: browserPath, headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-webgl2'] });
  const gl1Page = await (await gl1.newContext({ viewport: PHONE, deviceScaleFactor: SCALE, isMobile: true, hasTouch: true })).newPage();
  gl1Page.on('pageerror', (e) => problems.push('page error (WebGL 1): ' + e));
  await gl1Page.goto(base);
  await gl1Page.waitForFunction(() => window.cookgame && window.cookgame.marks.gameFrame, null, { timeout: 30000 });
  await sleep(1500);
  const gl1Info = await gl1Page.evaluate(() => window.cookgame.info());
  const gl1Shot = await gl1Page.screenshot({ path: path.join(out, 'shots', '09_webgl1.png') });
  await gl1.close();
  // A frame of bars alone packs into a few kilobytes; the menu's art into hundreds.
  if (gl1Info.webgl !== 1 || gl1Info.quads < 5 || gl1Shot.length < 100000) fail('no game drawn with WebGL 1: ' + JSON.stringify(gl1Info));
  report.webgl1 = gl1Info;

  const serious = problems.filter((p) => !p.startsWith('note:'));
  report.problems = problems;
  fs.writeFileSync(path.join(out, 'report.json'), JSON.stringify(report, null, 2));
  await browser.close();
  server.close();
  if (serious.length) fail('the page reported problems:\n  ' + serious.join('\n  '));
  console.log(`web test: ${report.actions} touch actions, ${report.steps} steps as in the native run; ` +
              `settings and unlock kept over a reload and across two tabs; ?autoplay ignored by the served page; ` +
              `plays without IndexedDB; WebGL ${report.webgl} (and 1 where 2 is missing), ${report.atlasPages} atlas pages`);
  console.log('figures: ' + JSON.stringify(report.figures));
}

function summarise(from, to, frames, info) {
  const r = {};
  if (from && from.info && info && info.busyFrames > from.info.busyFrames) {
    r.gameFrameMsMean = +((info.busyMs - from.info.busyMs) / (info.busyFrames - from.info.busyFrames)).toFixed(3);
    r.gameFrameMsMax = +info.busyMaxMs.toFixed(2);
  }
  if (frames.length > 2) {
    const d = [];
    for (let i = 1; i < frames.length; ++i) d.push(frames[i] - frames[i - 1]);
    d.sort((a, b) => a - b);
    r.frames = frames.length;
    r.frameIntervalMedianMs = +d[Math.floor(d.length / 2)].toFixed(2);
    r.frameIntervalP95Ms = +d[Math.floor(d.length * 0.95)].toFixed(2);
  }
  if (from && from.metrics && to) {
    const get = (m, k) => (m.metrics.find((x) => x.name === k) || {}).value || 0;
    const wall = (Date.now() - from.at) / 1000;
    const task = get(to, 'TaskDuration') - get(from.metrics, 'TaskDuration');
    const script = get(to, 'ScriptDuration') - get(from.metrics, 'ScriptDuration');
    r.seconds = +wall.toFixed(1);
    r.mainThreadBusyPercent = +(100 * task / wall).toFixed(1);
    r.scriptPercent = +(100 * script / wall).toFixed(1);
    if (r.frames) r.mainThreadMsPerFrame = +((task * 1000) / r.frames).toFixed(2);
  }
  return r;
}

// Same steps in the same order. Where two steps fell in one frame natively and in two on the
// phone (or the other way round) their order may differ; within such a run of equal times
// the steps are compared as a set.
function compareSteps(nat, web) {
  const n = nat.length;
  if (web.length < n) fail(`the web run has ${web.length} steps, the native ${n}`);
  let i = 0;
  while (i < n) {
    let j = i + 1;
    while (j < n && nat[j].t === nat[i].t) ++j;
    const a = nat.slice(i, j).map(stepKey).sort();
    const b = web.slice(i, j).map(stepKey).sort();
    for (let k = 0; k < a.length; ++k) {
      if (a[k] !== b[k]) {
        // One frame's worth of slack: the group may have been split or merged at its edges.
        const lo = Math.max(0, i - 4), hi = Math.min(web.length, j + 4);
        const window = web.slice(lo, hi).map(stepKey);
        const missing = nat.slice(i, j).map(stepKey).filter((s) => !window.includes(s));
        if (missing.length) {
          fail(`step ${i}: the native run had ${missing[0]} at ${nat[i].t}s; ` +
               `the web run had ${web.slice(i, j).map(stepKey).join(' ')}`);
        }
        break;
      }
    }
    i = j;
  }
}

main().catch((e) => {
  console.error('web test failed: ' + (e.testFailure ? e.message : e.stack));
  process.exit(1);
});
