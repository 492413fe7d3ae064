// The browser build as an installed, offline game, run by tools/web-test: in a fresh Chromium
// profile at a phone's landscape viewport it checks that
//  - the large files come precompressed and the manifest and worker leave nothing that keeps
//    the game from being installed;
//  - after one visit, with the network cut, a reload plays the empanadas through to the meal
//    (the bot plays);
//  - a new build replaces the old one cleanly: the old version is visited, the server then
//    sends a second version of the same build (stamped anew in a copy of the site), and after
//    two reloads the page is the new version, every one of its files came from the new
//    version's cache and the old cache is gone;
//  - the browser installs it and starts it in a window of its own (the README's screenshot).
//
// node tools/web_pwa_test.js --site build/web --out build/web-test --chromium /usr/bin/chromium
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');
const { listen } = require('./web_server.js');

const args = require('./web_args').parseArgs();
const site = args.site;
const out = path.resolve(args.out || 'build/web-test');
const browserPath = args.chromium;
const PHONE = { width: 844, height: 390 };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function fail(message) {
  const err = new Error(message);
  err.testFailure = true;
  throw err;
}

async function until(what, test, ms) {
  const end = Date.now() + ms;
  for (;;) {
    const v = await test();
    if (v) return v;
    if (Date.now() > end) fail('timed out: ' + what);
    await sleep(250);
  }
}

// A second version of the same build: the site's files copied and stamped with another salt.
function secondVersion(dir) {
  const listed = fs.readFileSync(site + '.meta/site.txt', 'utf8').split('\n').filter(Boolean);
  const copy = (from, to) => {
    fs.mkdirSync(path.dirname(to), { recursive: true });
    fs.copyFileSync(from, to);
    const st = fs.statSync(from);
    fs.utimesSync(to, st.atime, st.mtime);
  };
  for (const rel of listed) copy(path.join(site, rel), path.join(dir, rel));
  copy(site + '.meta/patterns.txt', dir + '.meta/patterns.txt');
  childProcess.execFileSync('python3', [path.join(__dirname, 'web_site.py'), '--dir', dir,
    '--src', path.join(__dirname, '..'), '--salt', 'second'], { stdio: 'inherit' });
  return fs.readFileSync(dir + '.meta/version.txt', 'utf8').trim();
}

async function main() {
  const versionA = fs.readFileSync(site + '.meta/version.txt', 'utf8').trim();
  const server = await listen(site);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'cookgame-pwa-'));
  const copyB = fs.mkdtempSync(path.join(os.tmpdir(), 'cookgame-site-b-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: browserPath, headless: true, viewport: PHONE, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  const report = {};
  try {
    const page = context.pages()[0] || (await context.newPage());
    const problems = [];
    let trace = [];
    page.on('console', (m) => {
      const text = m.text();
      if (text.startsWith('{"t"')) trace.push(JSON.parse(text));
      else if (m.type() === 'error' || m.type() === 'warning') problems.push(m.type() + ': ' + text);
    });
    page.on('pageerror', (e) => problems.push('page error: ' + e));
    async function open(url) {
      trace = [];
      await page.goto(url);
      await page.waitForFunction(() => window.cookgame && window.cookgame.marks.gameFrame, null, { timeout: 60000 });
    }
    const pwa = (what) => page.evaluate((w) => window.cookgamePwa[w](), what);
    const check = (what) => {
      if (problems.length) fail(what + ': the page reported problems:\n  ' + problems.join('\n  '));
    };

    // ---- The first visit: compressed files, the whole version stored, installable.
    await open(base + '?trace');
    const stored = await until('the worker storing the whole game', async () => {
      const s = await pwa('status');
      return s && s.complete && s;
    }, 120000);
    if (stored.version !== versionA) fail(`the worker stored version ${stored.version}, the build is ${versionA}`);
    for (const rel of ['index.wasm', 'pk/shell.pack', 'index.js']) {
      const sent = server.site.log.find((e) => e.rel === rel && e.status === 200);
      if (!sent || !sent.variant) fail(`${rel} was not sent precompressed: ${JSON.stringify(sent)}`);
    }
    report.encoding = server.site.log.find((e) => e.rel === 'pk/shell.pack').variant;
    const cdp = await context.newCDPSession(page);
    const manifest = await cdp.send('Page.getAppManifest');
    if (manifest.errors && manifest.errors.length) fail('manifest errors: ' + JSON.stringify(manifest.errors));
    // What Chromium lets pass but a home screen needs: our name, both sizes and a maskable icon.
    const m = JSON.parse(manifest.data || '{}');
    const icons = (m.icons || []).map((i) => `${i.sizes} ${i.purpose || 'any'}`).sort().join(', ');
    if (m.name !== 'Happy Cooking' || m.display !== 'standalone' || m.orientation !== 'landscape' ||
        icons !== '192x192 any, 512x512 any, 512x512 maskable') {
      fail(`manifest: ${m.name}, ${m.display}, ${m.orientation}, icons ${icons}`);
    }
    const installability = await until('the installability check', async () => {
      const r = await cdp.send('Page.getInstallabilityErrors');
      return r.installabilityErrors;
    }, 10000);
    if (installability.length) fail('not installable: ' + JSON.stringify(installability));
    check('first visit');

    // ---- The network cut: the reload comes from the worker and the bot cooks to the meal.
    await context.setOffline(true);
    server.site.setCut(true);
    const requestsBefore = server.site.log.length;
    await open(base + '?autoplay&trace');
    const fromStart = Date.now();
    await until('the empanadas eaten offline', async () =>
      trace.some((e) => e.ev === 'setting' && e.key === 'honey' && e.v === 1), 300000);
    report.offlineMealSeconds = Math.round((Date.now() - fromStart) / 1000);
    if (server.site.log.length !== requestsBefore) fail('the server was asked for files while the network was cut');
    check('offline');
    await page.screenshot({ path: path.join(out, 'shots', '10_offline_meal.png') });

    // ---- A new version: the old one plays once more, the new one at the following start.
    const versionB = secondVersion(copyB);
    if (versionB === versionA) fail('the second stamp has the same version');
    server.site.setRoot(copyB);
    server.site.setCut(false);
    await context.setOffline(false);
    await open(base + '?trace');
    const first = await page.evaluate(() => window.cookgamePwa.version);
    if (first !== versionA) fail(`the first start after the new build was ${first}: the old version should play once more`);
    await until('the new version stored and waiting', () => pwa('updateWaiting'), 120000);
    await open(base + '?trace');
    const after = await until('the old cache gone', async () => {
      const v = await page.evaluate(async () => ({
        version: window.cookgamePwa.version, served: await window.cookgamePwa.served(),
        caches: (await caches.keys()).filter((k) => k.startsWith('happy-cooking-')) }));
      return v.caches.length === 1 && v;
    }, 15000);
    const cacheB = 'happy-cooking-' + versionB;
    if (after.version !== versionB || after.caches[0] !== cacheB || after.served.join() !== cacheB) {
      fail(`after the update: ${JSON.stringify(after)}; wanted everything from ${cacheB}`);
    }
    const stillB = await pwa('status');
    if (!stillB || stillB.version !== versionB || !stillB.complete) fail('the new version is not the stored one: ' + JSON.stringify(stillB));
    check('update');
    report.update = { from: versionA, to: versionB };

    // ---- Installed: the browser installs the game and starts it in its own window.
    const manifestId = base;
    await cdp.send('PWA.install', { manifestId });
    const launched = await cdp.send('PWA.launch', { manifestId });
    const app = await until('the installed game started', async () =>
      context.pages().find((p) => p !== page && p.url().startsWith(base)), 20000);
    await app.waitForFunction(() => window.cookgame && window.cookgame.marks.gameFrame, null, { timeout: 60000 });
    const installed = await app.evaluate(() => ({ version: window.cookgamePwa.version, kept: !!navigator.serviceWorker.controller }));
    if (installed.version !== versionB || !installed.kept) fail('the installed game: ' + JSON.stringify(installed));
    await sleep(6000);  // the menu's own opening
    await app.screenshot({ path: path.join(out, 'shots', '11_installed.png') });
    report.installed = launched.targetId ? 'launched' : 'installed';
    console.log(`offline test: installable, ${report.encoding} delivery, the meal cooked offline in ` +
                `${report.offlineMealSeconds} s, version ${versionA} replaced by ${versionB} at the second start, ` +
                `installed and ${report.installed}`);
  } finally {
    await context.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
    fs.rmSync(copyB, { recursive: true, force: true });
    fs.rmSync(copyB + '.meta', { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error('offline test failed: ' + (e.testFailure ? e.message : e.stack));
  process.exit(1);
});
