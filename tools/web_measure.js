// Measures how fast the browser build reaches a phone: headless Chromium at a phone's landscape
// viewport with touch, a fresh profile per run, the network and the CPU slowed through CDP. For
// each condition, the min/median/max over the runs of: the first drawn frame, the first game
// frame, the menu armed (its play button takes presses), the bytes the server sent until then
// (what the page asked for once it was armed left out), and all bytes of the visit (the worker
// has stored the whole game). Each condition is also
// run "plain" in the same sitting (files uncompressed, no worker: the build as it was before
// both), and the table shows both beside the figures measured on an idle machine before.
//
// With --memory yes instead: the texture pages' bytes and the renderer process's memory while
// the menu shows and while the bot cooks.
//
// node tools/web_measure.js --site build/web --chromium /usr/bin/chromium [--runs 3] [--out DIR]
//   [--only PREFIX,...] [--plain no] [--before OTHER_SITE] [--memory yes [--anchors no]]
//   [--trace-out FILE.json]
// --before: another build's site (the one before a change), a run of it beside each run, in the
// same sitting. --trace-out: a Chromium performance trace of the first run of each condition.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');
const { listen } = require('./web_server.js');

const args = require('./web_args').parseArgs();
const site = args.site;
const browserPath = args.chromium;
const runs = Number(args.runs || 3);
const out = path.resolve(args.out || 'build/web-measure');
const PHONE = { width: 844, height: 390 };

const mbit = (m) => (m * 1e6) / 8;  // bytes per second
const NET = {
  none: null,
  '4g': { offline: false, latency: 60, downloadThroughput: mbit(9), uploadThroughput: mbit(1.5) },
  '3g': { offline: false, latency: 150, downloadThroughput: mbit(1.6), uploadThroughput: mbit(0.75) },
  cut: { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 },
};
// Today's figures: the build with one uncompressed package and no worker (three runs each).
const CONDITIONS = [
  { name: 'no throttling', net: 'none', cpu: 1, before: ['1.1–1.4 s', '2.0–2.6 s', '6.2–6.8 s'] },
  { name: '4G-like (9 Mbit/s, 60 ms)', net: '4g', cpu: 1, before: ['17.0–17.6 s', '18.1–18.8 s', '22.2–22.9 s'] },
  { name: 'Fast-3G-like (1.6 Mbit/s, 150 ms)', net: '3g', cpu: 1, before: ['69.7–70.2 s', '70.6–71.5 s', '74.6–75.7 s'] },
  { name: '4G-like and CPU 4× slower', net: '4g', cpu: 4, before: ['13.6–14.3 s', '15.6–17.7 s', '19.6–21.7 s'] },
  { name: 'CPU 4× slower, reload', net: 'none', cpu: 4, reload: true, before: ['—', '3.6–4.9 s', '—'] },
  { name: 'network cut, reload', net: 'cut', cpu: 1, reload: true, before: ['offline page', '—', '—'] },
];

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The moment the game prints that the menu arms, on the page's own clock.
function watchMenu() {
  const log = console.log.bind(console);
  console.log = (line, ...rest) => {
    if (window.cookgameMenuArmed === undefined && typeof line === 'string' && line.includes('"method":"StartGame"')) {
      window.cookgameMenuArmed = performance.now();
    }
    log(line, ...rest);
  };
}

async function visit(page, server, url) {
  const start = server.site.bytesSent();
  const requests = server.site.log.length;
  await page.goto(url, { waitUntil: 'commit' });
  let bytesBeforeMenu = null;
  const end = Date.now() + 180000;
  for (;;) {
    const armed = await page.evaluate(() => window.cookgameMenuArmed).catch(() => undefined);
    if (armed !== undefined && armed !== null) {
      bytesBeforeMenu = server.site.bytesSent() - start;
      break;
    }
    if (Date.now() > end) throw new Error('the menu never armed at ' + url);
    await sleep(50);
  }
  const marks = await page.evaluate(() => Object.assign({ menu: window.cookgameMenuArmed, origin: performance.timeOrigin },
                                                        window.cookgame.marks));
  // What the page asked for once the menu was armed (the rest of the game, fetched behind it)
  // is not counted, though it may have come before this look at the page.
  const armedAt = marks.origin + marks.menu;
  const after = server.site.log.slice(requests).find((e) => e.at >= armedAt);
  if (after) bytesBeforeMenu = Math.min(bytesBeforeMenu, after.sentBefore - start);
  // The waterfall up to the menu: when each of the first files had come (the page's own
  // resource timing, 0 for one from the worker's cache is still its end) and the page's marks.
  const steps = await page.evaluate(() => {
    const out = {};
    for (const e of performance.getEntriesByType('resource')) {
      const name = new URL(e.name).pathname.replace(/^\//, '');
      if (!(name in out)) out[name] = e.responseEnd;
    }
    const nav = performance.getEntriesByType('navigation')[0];
    if (nav) out['index.html'] = nav.responseEnd;
    return out;
  }).catch(() => ({}));
  const waterfall = {};
  for (const k of ['index.html', 'index.js', 'index.wasm', 'pk/shell.pack']) if (k in steps) waterfall[k] = steps[k];
  for (const k of ['runtime', 'preRun', 'settings', 'barsFrame', 'atlasStarted', 'gameFrame']) if (k in marks) waterfall[k] = marks[k];
  for (const k of ['pk/music.pack', 'pk/selection.pack']) if (k in steps) waterfall[k] = steps[k];
  return { drawn: marks.barsFrame, game: marks.gameFrame, menu: marks.menu, bytesBeforeMenu, start, waterfall };
}

async function stored(page) {
  const end = Date.now() + 300000;
  for (;;) {
    const s = await page.evaluate(() => window.cookgamePwa && window.cookgamePwa.status()).catch(() => null);
    if (s && s.complete) return;
    if (Date.now() > end) throw new Error('the worker never stored the game');
    await sleep(250);
  }
}

async function run(condition, plain, folder = site, traceFile = null) {
  const server = await listen(folder, 0, '127.0.0.1', { plain });
  const base = `http://127.0.0.1:${server.address().port}/?trace`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'cookgame-measure-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: browserPath, headless: true, viewport: PHONE, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
    serviceWorkers: plain ? 'block' : 'allow',
  });
  try {
    const page = context.pages()[0] || (await context.newPage());
    await page.addInitScript(watchMenu);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    const slow = async () => {
      if (NET[condition.net]) await cdp.send('Network.emulateNetworkConditions', NET[condition.net]);
      if (condition.cpu > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: condition.cpu });
    };
    if (condition.reload) {
      await visit(page, server, base);  // the visit before, at full speed
      if (!plain) await stored(page);
      await sleep(500);
      if (condition.net === 'cut') {
        await context.setOffline(true);
        server.site.setCut(true);
      }
    }
    await slow();
    if (traceFile) {
      await cdp.send('Tracing.start', {
        transferMode: 'ReturnAsStream',
        traceConfig: { includedCategories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8.execute',
                                            'blink', 'gpu', 'disabled-by-default-devtools.timeline.frame', 'loading'] },
      });
    }
    const r = await visit(page, server, base).catch((e) => {
      if (plain && condition.net === 'cut') return { offlinePage: true };  // no worker: the browser's own page
      throw e;
    });
    if (traceFile) await saveTrace(cdp, traceFile);
    if (!condition.reload && !plain) {
      await stored(page);
      await sleep(1000);
    }
    if (!r.offlinePage) r.total = server.site.bytesSent() - r.start;
    return r;
  } finally {
    await context.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// The trace recorded since Tracing.start, written to `file`.
async function saveTrace(cdp, file) {
  const done = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
  await cdp.send('Tracing.end');
  const { stream } = await done;
  const parts = [];
  for (;;) {
    const chunk = await cdp.send('IO.read', { handle: stream });
    parts.push(chunk.base64Encoded ? Buffer.from(chunk.data, 'base64') : Buffer.from(chunk.data));
    if (chunk.eof) break;
  }
  await cdp.send('IO.close', { handle: stream });
  fs.mkdirSync(path.dirname(path.resolve(file)), { recursive: true });
  fs.writeFileSync(file, Buffer.concat(parts));
}

function spread(values, unit) {
  const v = values.filter(Number.isFinite).sort((a, b) => a - b);
  if (!v.length) return values.length ? 'offline page' : '—';
  const small = unit !== 's' && v[v.length - 1] < 1e5;  // a revalidation: kilobytes
  const f = unit === 's' ? (x) => (x / 1000).toFixed(2) : small ? (x) => (x / 1e3).toFixed(1) : (x) => (x / 1e6).toFixed(2);
  return `${f(v[0])} / ${f(v[Math.floor(v.length / 2)])} / ${f(v[v.length - 1])} ${unit === 's' ? 's' : small ? 'kB' : 'MB'}`;
}

// Chromium's processes of one profile whose command line has `type` (--type=renderer, ...).
function processesOf(profile, type) {
  const out = [];
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const cmd = fs.readFileSync(`/proc/${d}/cmdline`, 'utf8');
      if (cmd.includes(`--type=${type}`) && cmd.includes(profile)) out.push(Number(d));
    } catch (e) { /* gone meanwhile */ }
  }
  return out;
}

// Memory in bytes of a process: resident (VmRSS), and its proportional share (Pss: the pages
// it shares with Chromium's other processes count in part); 0 once it is gone.
function resident(pid, field = 'Rss') {
  try {
    const m = new RegExp(`^${field}:\\s+(\\d+) kB`, 'm').exec(fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'));
    return m ? Number(m[1]) * 1024 : 0;
  } catch (e) {
    return 0;
  }
}

// Where a process's resident memory is, by mapping (/proc/PID/smaps), in bytes of Rss and of
// Pss: Chromium's own program files, other files (libraries, fonts), shared memory (the
// renderer's regions with the browser and GPU processes; the largest ones are listed), and
// its private anonymous memory (by the name Chromium gives a region, if any).
function mappings(pid) {
  const out = { code: 0, files: 0, shmem: 0, anon: 0, pss: { code: 0, files: 0, shmem: 0, anon: 0 }, shmemTop: [], anonBy: {} };
  let text;
  try {
    text = fs.readFileSync(`/proc/${pid}/smaps`, 'utf8');
  } catch (e) {
    return out;
  }
  let kind = null, name = '';
  let rss = 0;
  for (const line of text.split('\n')) {
    const head = /^[0-9a-f]+-[0-9a-f]+ (\S+) \S+ \S+ \d+\s*(.*)$/.exec(line);
    if (head) {
      name = head[2];
      const shared = /^\/(memfd:|dev\/shm|dev\/zero|SYSV)/.test(name) || name.startsWith('[anon_shmem') ||
                     (name === '' && head[1][3] === 's');
      kind = shared ? 'shmem' : name.startsWith('/') ? (/chromium/.test(name) ? 'code' : 'files') : 'anon';
      continue;
    }
    const field = /^(Rss|Pss):\s+(\d+) kB/.exec(line);
    if (!field || !kind) continue;
    const bytes = Number(field[2]) * 1024;
    if (field[1] === 'Rss') {
      rss = bytes;
      out[kind] += bytes;
      if (kind === 'shmem' && bytes > 0) out.shmemTop.push(bytes);
      if (kind === 'anon') {
        const k = name.replace(/^\[anon:([^\]]*)\].*/, '$1').replace(/\s.*/, '') || 'unnamed';
        out.anonBy[k] = (out.anonBy[k] || 0) + bytes;
      }
    } else {
      out.pss[kind] += bytes;
    }
  }
  out.shmemTop.sort((a, b) => b - a).splice(3);
  return out;
}

// The floors the page is measured against, in the same sitting: a page of text, and the
// game's canvas and context drawing one full-size texture (tools/web_anchor.html).
const ANCHORS = {
  blank: '<!doctype html><html><head><meta name="viewport" content="width=device-width"></head><body>anchor</body></html>',
  webgl: fs.readFileSync(path.join(__dirname, 'web_anchor.html'), 'utf8'),
};

function launchMemory(profile) {
  return chromium.launchPersistentContext(profile, {
    executablePath: browserPath, headless: true, viewport: PHONE, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'] });
}

// One sample of the page's renderer (the largest one) and GPU processes.
function sample(profile) {
  const renderers = processesOf(profile, 'renderer');
  let pid = 0, rss = 0;
  for (const p of renderers) {
    const r = resident(p);
    if (r > rss) [pid, rss] = [p, r];
  }
  const gpu = Math.max(0, ...processesOf(profile, 'gpu-process').map((p) => resident(p)));
  return { pid, rss, pss: pid ? resident(pid, 'Pss') : 0, gpu };
}

// An anchor page for 20 s: its peak, and its mappings there.
async function anchorMemory(which) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'cookgame-anchor-'));
  const context = await launchMemory(profile);
  try {
    const page = context.pages()[0] || (await context.newPage());
    await page.route('http://anchor.invalid/', (r) => r.fulfill({ contentType: 'text/html', body: ANCHORS[which] }));
    await page.goto('http://anchor.invalid/');
    let peak = null;
    for (let i = 0; i < 20; ++i) {
      await sleep(1000);
      const s = sample(profile);
      if (!peak || s.rss > peak.rss) peak = Object.assign(s, { maps: mappings(s.pid) });
    }
    return peak;
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// While the bot cooks the empanadas at a pixel ratio of 2: the atlas pages' bytes and the
// resident memory of the page's renderer process (the largest one), sampled once a second, and
// the renderer's mappings at each peak.
async function memory(folder = site) {
  const server = await listen(folder, 0, '127.0.0.1');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'cookgame-memory-'));
  const context = await launchMemory(profile);
  try {
    const page = context.pages()[0] || (await context.newPage());
    let scene = -1;
    page.on('console', (m) => {
      const t = m.text();
      if (t.startsWith('{"t"') && t.includes('"ev":"scene"')) scene = JSON.parse(t).index;
    });
    const cdp = await context.newCDPSession(page);
    await page.goto(`http://127.0.0.1:${server.address().port}/?trace&autoplay`);
    const samples = { menu: [], cooking: [] };
    const maps = { menu: null, cooking: null };
    const end = Date.now() + 150000;
    while (Date.now() < end) {
      await sleep(1000);
      const info = await page.evaluate(() => window.cookgame && window.cookgame.info()).catch(() => null);
      if (!info) continue;
      // Where the renderer's memory goes: the wasm heap, the file system's copies of the files
      // and the JS heap.
      const held = await page.evaluate(() => {
        let files = 0;
        const walk = (node) => {
          if (FS.isDir(node.mode)) Object.values(node.contents).forEach(walk);
          else if (node.contents) files += node.contents.byteLength !== undefined ? node.usedBytes : 0;
        };
        try { walk(FS.root); } catch (e) { files = -1; }
        return { wasm: HEAP8.buffer.byteLength, files };
      }).catch(() => ({ wasm: 0, files: 0 }));
      const js = await cdp.send('Runtime.getHeapUsage').catch(() => ({ usedSize: 0 }));
      const s = sample(profile);
      const which = scene === 0 || scene === 1 ? 'menu' : scene >= 2 && scene <= 5 ? 'cooking' : null;
      if (which) {
        samples[which].push({ texture: info.textureBytes, rss: s.rss, pss: s.pss, gpu: s.gpu, wasm: held.wasm, files: held.files, js: js.usedSize });
        if (!maps[which] || s.rss >= maps[which].rss) maps[which] = { rss: s.rss, maps: mappings(s.pid) };
      }
      if (samples.cooking.length >= 40) break;
    }
    samples.maps = maps;
    return samples;
  } finally {
    await context.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// The median over the runs of each part of the mappings, in MB.
function mapsRow(name, list) {
  const med = (f) => {
    const v = list.map(f).sort((a, b) => a - b);
    return (v[Math.floor(v.length / 2)] / 1e6).toFixed(1);
  };
  const anon = {};
  for (const m of list) for (const k of Object.keys(m.anonBy)) anon[k] = true;
  const anonCells = Object.keys(anon).map((k) => [k, Number(med((m) => m.anonBy[k] || 0))])
    .filter(([, v]) => v >= 0.5).sort((a, b) => b[1] - a[1]).map(([k, v]) => `${k} ${v.toFixed(1)}`);
  return `| ${name} | ${med((m) => m.code)} (${med((m) => m.pss.code)}) | ${med((m) => m.files)} (${med((m) => m.pss.files)}) | ` +
         `${med((m) => m.shmem)} (${med((m) => m.pss.shmem)}); largest ${med((m) => m.shmemTop[0] || 0)}, ${med((m) => m.shmemTop[1] || 0)} | ` +
         `${med((m) => m.anon)} (${med((m) => m.pss.anon)}): ${anonCells.join(', ')} |`;
}

async function main() {
  if (args.memory) {
    // --before DIR: another build of the site (the one before a change), a run of it beside each.
    const builds = args.before ? { before: path.resolve(args.before), now: site } : { now: site };
    const rows = Object.fromEntries(Object.keys(builds).map((b) => [b, []]));
    // --anchors no: the game alone, for a quick look.
    const anchors = args.anchors === 'no' ? {} : { blank: [], webgl: [] };
    for (let i = 0; i < runs; ++i) {
      // The anchors in the same sitting, one of each beside each run of the game.
      for (const a of Object.keys(anchors)) {
        const s = await anchorMemory(a);
        process.stderr.write(`memory, anchor ${a}, run ${i + 1}: ${(s.rss / 1e6).toFixed(2)} MB resident, ${(s.pss / 1e6).toFixed(2)} MB share\n`);
        anchors[a].push(s);
      }
      for (const [b, folder] of Object.entries(builds)) {
        const s = await memory(folder);
        const top = (k) => (Math.max(...s.cooking.map((x) => x[k])) / 1e6).toFixed(2);
        process.stderr.write(`memory, ${b}, run ${i + 1}: ${s.menu.length} menu and ${s.cooking.length} cooking samples; cooking peaks ` +
                             `${top('rss')} MB resident, ${top('pss')} MB share, GPU ${top('gpu')} MB\n`);
        rows[b].push(s);
      }
    }
    const peak = (b, which, k) => rows[b].map((r) => Math.max(...r[which].map((x) => x[k])));
    const label = (b, which) => (args.before ? `${b}: ` : '') + which;
    const lines = ['| While | Texture pages (DPR 2) | Renderer process, resident | Renderer, its share | GPU process, resident |' +
                   ' Wasm heap | Files in memory | JS heap, used |',
                   '|---|---|---|---|---|---|---|---|'];
    for (const [a, list] of Object.entries(anchors)) {
      lines.push(`| anchor page (${a}), peak per run | — | ${spread(list.map((x) => x.rss), 'b')} | ` +
                 `${spread(list.map((x) => x.pss), 'b')} | ${spread(list.map((x) => x.gpu), 'b')} | — | — | — |`);
    }
    for (const b of Object.keys(builds)) {
      for (const which of ['menu', 'cooking']) {
        const col = (k) => spread(peak(b, which, k), 'b');
        lines.push(`| ${label(b, which)}, peak per run | ${col('texture')} | ${col('rss')} | ${col('pss')} | ${col('gpu')} | ` +
                   `${col('wasm')} | ${col('files')} | ${col('js')} |`);
      }
    }
    lines.push('', '| Renderer at its peak, median MB resident (share) | Chromium\'s program | Other files | Shared memory | Private, by region |',
               '|---|---|---|---|---|');
    for (const [a, list] of Object.entries(anchors)) lines.push(mapsRow(`anchor page (${a})`, list.map((x) => x.maps)));
    for (const b of Object.keys(builds)) {
      for (const which of ['menu', 'cooking']) lines.push(mapsRow(label(b, which), rows[b].map((r) => r.maps[which].maps)));
    }
    console.log(lines.join('\n'));
    fs.mkdirSync(out, { recursive: true });
    fs.writeFileSync(path.join(out, 'memory.json'), JSON.stringify({ anchors, rows }, null, 2));
    return;
  }
  const only = args.only ? args.only.split(',') : null;
  // With --before, each run of this build has a run of the other beside it, in turn.
  const builds = args.before ? { before: path.resolve(args.before), now: site } : { now: site };
  const results = [];
  for (const c of CONDITIONS) {
    if (only && !only.some((o) => c.name.startsWith(o))) continue;
    const per = Object.fromEntries(Object.keys(builds).map((b) => [b, { runs: [], plain: [] }]));
    for (let i = 0; i < runs; ++i) {
      for (const [b, folder] of Object.entries(builds)) {
        const label = args.before ? `${b}: ${c.name}` : c.name;
        const traceFile = args['trace-out'] && i === 0 && b === 'now' ? args['trace-out'] : null;
        per[b].runs.push(await run(c, false, folder, traceFile));
        process.stderr.write(`${label}, run ${i + 1}: ${JSON.stringify(per[b].runs[per[b].runs.length - 1])}\n`);
        if (args.plain === 'no') continue;
        per[b].plain.push(await run(c, true, folder));
        process.stderr.write(`${label}, plain run ${i + 1}: ${JSON.stringify(per[b].plain[per[b].plain.length - 1])}\n`);
      }
    }
    for (const b of Object.keys(builds)) results.push({ condition: c, build: b, runs: per[b].runs, plain: per[b].plain });
  }
  fs.mkdirSync(out, { recursive: true });
  fs.writeFileSync(path.join(out, 'measure.json'), JSON.stringify(results, null, 2));
  const versionOf = (folder) => fs.readFileSync(folder + '.meta/version.txt', 'utf8').trim();
  const versions = Object.entries(builds).map(([b, folder]) => (args.before ? `${b} ${versionOf(folder)}` : versionOf(folder)));
  const lines = [
    `Version ${versions.join(', ')}, ${runs} runs each, min / median / max. "plain": the same build in the same sitting, ` +
    'uncompressed and without the worker; before: the old figures (idle machine, min–max).',
    '',
    '| Condition | First drawn frame | First game frame | Menu armed | Bytes before the menu | Total bytes | Before: drawn / game / menu |',
    '|---|---|---|---|---|---|---|',
  ];
  const nameOf = (r) => (args.before ? `${r.build}: ${r.condition.name}` : r.condition.name);
  for (const r of results) {
    const { condition: c, runs: rs, plain } = r;
    const row = (name, list, before) => {
      const col = (k, u) => spread(list.map((x) => x[k]), u);
      lines.push(`| ${name} | ${col('drawn', 's')} | ${col('game', 's')} | ${col('menu', 's')} | ` +
                 `${col('bytesBeforeMenu', 'b')} | ${col('total', 'b')} | ${before} |`);
    };
    row(nameOf(r), rs, c.before.join(' / '));
    if (plain.length) row(nameOf(r) + ', plain', plain, '');
  }
  // Each condition's waterfall, median per step over the runs (ms since the navigation).
  lines.push('', '| Condition | ' + 'Waterfall to the menu, median ms |', '|---|---|');
  for (const r of results) {
    const rs = r.runs;
    const keys = [];
    for (const x of rs) for (const k of Object.keys(x.waterfall || {})) if (!keys.includes(k)) keys.push(k);
    const median = (k) => {
      const v = rs.map((x) => (x.waterfall || {})[k]).filter(Number.isFinite).sort((a, b) => a - b);
      return v.length ? Math.round(v[Math.floor(v.length / 2)]) : null;
    };
    const cells = keys.map((k) => [k, median(k)]).filter(([, v]) => v !== null).sort((a, b) => a[1] - b[1]);
    lines.push(`| ${nameOf(r)} | ${cells.map(([k, v]) => `${k} ${v}`).join(' → ')} |`);
  }
  console.log(lines.join('\n'));
}

main().catch((e) => {
  console.error('measuring failed: ' + e.stack);
  process.exit(1);
});
