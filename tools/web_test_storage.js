// The browser test's checks of what the page keeps for the player, each in a fresh browser
// profile (tools/web_test.js runs them): the served page never acts on the address's test
// switches, two tabs of the game keep each other's settings, and a browser without IndexedDB
// plays on with the settings in memory; the previous version's stored folder is taken over.
'use strict';
const path = require('path');

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const CONSENT = 'ConsentGate/panel/PolicyButton';
const PANEL = 'SettingPanelPopup/panel/';

// One tab of the test page: its trace and console, and presses by name with real touches.
async function openTab(t, context, url) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  const tab = { page, cdp, trace: [], console: [] };
  page.on('console', (m) => {
    const text = m.text();
    if (text.startsWith('{"t"')) tab.trace.push(JSON.parse(text));
    else tab.console.push(m.type() + ': ' + text);
  });
  page.on('pageerror', (e) => tab.console.push('page error: ' + e));
  const touch = (type, p) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1 }] : [] });
  tab.tapUntil = async (name, answered, ms = 15000) => {
    await page.bringToFront();  // a tab behind another one is hidden, and the game pauses
    const until = Date.now() + ms;
    for (;;) {
      const from = tab.trace.length;
      const p = await page.evaluate((n) => window.cookgame.locate(n), name);
      if (p) {
        await touch('touchStart', p);
        await sleep(60);
        await touch('touchEnd');
        const seen = Date.now() + 1000;
        while (Date.now() < seen) {
          if (tab.trace.slice(from).some(answered)) return;
          await sleep(50);
        }
      } else {
        await sleep(250);
      }
      if (Date.now() > until) {
        await page.screenshot({ path: path.join(t.shots, 'failed_tap.png') });
        const seen = JSON.stringify(tab.trace.slice(-8));
        t.fail(`tapping "${name}" got no answer from the game (${p ? 'on screen' : 'not on screen'}); last: ${seen}`);
      }
    }
  };
  tab.setting = (key) => page.evaluate((k) => window.cookgame.setting(k), key);
  tab.load = async (to) => {
    tab.trace.length = 0;
    await page.goto(to);
    await page.waitForFunction(() => window.cookgame && window.cookgame.marks.gameFrame, null, { timeout: 30000 });
  };
  await tab.load(url);
  return tab;
}

const setting = (key, v) => (e) => e.ev === 'setting' && e.key === key && e.v === v;

async function consent(tab) {
  // Answered by the gate closing: a value another tab stored is traced too, when it is merged.
  await tab.tapUntil(CONSENT, (e) => e.ev === 'active' && e.obj === 'ConsentGate' && e.v === false);
}

// Settings panel on the menu: one switch pressed, closed again, and the change stored.
async function toggle(tab, button, key, v) {
  const saves = await tab.page.evaluate(() => window.cookgame.info().saves);
  await tab.tapUntil('SettingsCanvas/setting', (e) => e.ev === 'call' && e.method === 'settingPanelOpen');
  await sleep(500);
  await tab.tapUntil(PANEL + button, setting(key, v), 5000);
  await sleep(300);
  await tab.tapUntil(PANEL + 'CloseButton', (e) => e.ev === 'timescale' && e.v === 1, 5000);
  await tab.page.waitForFunction((n) => window.cookgame.info().saves > n, saves, { timeout: 5000 });
}

// A link to the served page with ?autoplay&trace: no bot, no trace, no globals, and the next
// visit still meets the consent gate with nothing consented.
async function servedIgnoresTestSwitches(t, browser) {
  const context = await browser.newContext(t.phone);
  const page = await context.newPage();
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  await page.goto(t.served + '?autoplay&trace');
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 30000 });
  await sleep(3000);  // the bot would have accepted the gate within a quarter of a second
  await page.screenshot({ path: path.join(t.shots, '00_served_autoplay.png') });
  const globals = await page.evaluate(() => typeof window.cookgame);
  const traced = lines.filter((l) => l.startsWith('{"t"')).length;
  await page.close();
  const tab = await openTab(t, context, t.base + '?trace');
  await sleep(500);
  const policy = await tab.setting('PolicyOff');
  const gate = await tab.page.evaluate((n) => window.cookgame.locate(n), CONSENT);
  await context.close();
  if (policy !== null) t.fail('a link to the served page with ?autoplay stored "PolicyOff" = ' + policy);
  if (!gate) t.fail('after a link with ?autoplay the consent gate no longer shows');
  if (globals !== 'undefined') t.fail('the served page has the test globals');
  if (traced) t.fail(`the served page printed ${traced} trace lines for ?trace`);
  return { consentGateKept: true };
}

// Two tabs: the second opens once the first took the consent; one turns the music off, then the
// other the sound. The first hears of the music at once, and a reload finds both changes.
async function twoTabsKeepEachOther(t, browser) {
  const context = await browser.newContext(t.phone);
  const a = await openTab(t, context, t.base + '?trace');
  await consent(a);
  await a.page.waitForFunction(() => window.cookgame.info().saves > 0, null, { timeout: 5000 });
  const b = await openTab(t, context, t.base + '?trace');
  await sleep(500);
  await toggle(b, 'MusicButton', 'Music', 0);
  try {
    await a.page.waitForFunction(() => window.cookgame.setting('Music') === 0, null, { timeout: 3000 });
  } catch (e) {
    t.fail('a tab did not learn of the music the other tab turned off');
  }
  await toggle(a, 'VolumeButton', 'Volume', 0);
  await b.page.close();
  await a.load(t.base + '?trace');
  await sleep(500);
  const kept = {};
  for (const key of ['PolicyOff', 'Music', 'Volume']) kept[key] = await a.setting(key);
  await a.page.screenshot({ path: path.join(t.shots, '10_two_tabs_reloaded.png') });
  await context.close();
  if (kept.PolicyOff !== 100 || kept.Music !== 0 || kept.Volume !== 0) {
    t.fail('two tabs undid each other\'s settings; after a reload: ' + JSON.stringify(kept));
  }
  return kept;
}

// Fingers that must not block play: a thumb resting on the bar beside the picture, then one
// resting on the picture; a third finger's tap on the gate's button still takes the consent.
async function restingFingersBlockNothing(t, tab) {
  const box = await tab.page.evaluate(() => ({ w: innerWidth, h: innerHeight }));
  const picW = box.h * 16 / 9;
  const bar = { x: (box.w - picW) / 4, y: box.h / 2, id: 1 };
  const rest = { x: (box.w - picW) / 2 + 30, y: box.h - 20, id: 2 };
  const send = (type, points) => tab.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  await tab.page.bringToFront();
  await send('touchStart', [bar]);
  await sleep(100);
  await send('touchStart', [bar, rest]);
  await sleep(300);
  const from = tab.trace.length;
  const button = await tab.page.evaluate((n) => window.cookgame.locate(n), CONSENT);
  await send('touchStart', [bar, rest, Object.assign({ id: 3 }, button)]);
  await sleep(80);
  await send('touchEnd', []);  // all three fingers lift (one touch end can only lift them all)
  const closed = () => tab.trace.slice(from).some((e) => e.ev === 'active' && e.obj === 'ConsentGate' && e.v === false);
  for (let i = 0; i < 40 && !closed(); ++i) await sleep(100);  // a loaded machine's frames come slowly
  if (!closed()) {
    t.fail('with a thumb on the bar and a finger resting on the picture, a tap on the consent gate did nothing');
  }
}

// No IndexedDB at all (some private modes): the game starts, takes the consent (with fingers
// resting on the screen) and says once that the settings last this visit only.
async function playsWithoutIndexedDB(t, browser) {
  const context = await browser.newContext(t.phone);
  await context.addInitScript(() => {
    Object.defineProperty(window, 'indexedDB', { configurable: true, get: () => undefined });
  });
  const tab = await openTab(t, context, t.base + '?trace');
  await sleep(500);
  await restingFingersBlockNothing(t, tab);
  await tab.page.screenshot({ path: path.join(t.shots, '11_no_indexeddb.png') });
  await context.close();
  const said = tab.console.filter((l) => /settings: .*this visit only/.test(l));
  const other = tab.console.filter((l) => !said.includes(l) && /^(error|warning|page error)/.test(l));
  if (said.length !== 1 || other.length) t.fail('without IndexedDB the page said: ' + JSON.stringify(tab.console));
  return { said: said[0] };
}

// A player of the version that kept the whole settings folder as one IndexedDB file record
// keeps their consent and unlock, and from then on they are stored per key.
async function keepsOldFolder(t, browser) {
  const context = await browser.newContext(t.phone);
  const page = await context.newPage();
  await page.goto(t.base + 'index.js');  // the origin, without the game running
  await page.evaluate(() => new Promise((resolve, reject) => {
    const req = indexedDB.open('/data', 21);
    req.onupgradeneeded = () => req.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
    req.onerror = () => reject(req.error);
    req.onsuccess = () => {
      const text = JSON.stringify({ IsFirstTime: 1, Music: 1, Volume: 1, PolicyOff: 100, ConsentSet: 1, honey: 1 });
      const tx = req.result.transaction('FILE_DATA', 'readwrite');
      tx.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 33206, contents: new TextEncoder().encode(text) },
                                      '/data/settings.json');
      tx.oncomplete = () => { req.result.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
  }));
  await page.close();
  const tab = await openTab(t, context, t.base + '?trace');
  await tab.page.waitForFunction(() => window.cookgame.info().saves > 0, null, { timeout: 5000 });
  const stored = await tab.page.evaluate(() => new Promise((resolve) => {
    const req = indexedDB.open('cookgame');
    req.onsuccess = () => {
      const get = req.result.transaction('settings').objectStore('settings').get('honey');
      get.onsuccess = () => resolve(get.result === undefined ? null : get.result);
    };
  }));
  const kept = { honey: await tab.setting('honey'), PolicyOff: await tab.setting('PolicyOff'), stored };
  await context.close();
  if (kept.honey !== 1 || kept.PolicyOff !== 100 || kept.stored !== 1) t.fail('the old settings folder was not taken over: ' + JSON.stringify(kept));
  return kept;
}

// The first write to IndexedDB fails (a full disk): it is said once, and its values go with the
// next write, so a reload is no first start.
async function failedWriteGoesAgain(t, browser) {
  const context = await browser.newContext(t.phone);
  await context.addInitScript(() => {
    const open = IDBDatabase.prototype.transaction;
    let failed = false;
    IDBDatabase.prototype.transaction = function(names, mode) {
      if (mode === 'readwrite' && this.name === 'cookgame' && !failed) {
        failed = true;
        throw new DOMException('the disk is full', 'QuotaExceededError');
      }
      return open.apply(this, arguments);
    };
  });
  const tab = await openTab(t, context, t.base + '?trace');
  await consent(tab);
  await tab.page.waitForFunction(() => window.cookgame.info().saves > 0, null, { timeout: 5000 });
  const said = tab.console.filter((l) => l.includes('could not save')).length;
  await tab.load(t.base + '?trace');
  await sleep(500);
  const firstStart = tab.trace.some((e) => e.ev === 'setting' && (e.key === 'IsFirstTime' || e.key === 'PolicyOff'));
  await context.close();
  if (said !== 1 || firstStart) t.fail(`after one failed write: ${said} lines said so, and the reload was ${firstStart ? '' : 'not '}a first start`);
  return { said };
}

module.exports = { servedIgnoresTestSwitches, twoTabsKeepEachOther, playsWithoutIndexedDB, keepsOldFolder,
                   failedWriteGoesAgain };
