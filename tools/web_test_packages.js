// The browser test's check of a recipe's package that does not come (tools/web_test.js runs
// it): in a fresh profile the bot plays to the loading screen before the empanadas while their
// package is refused; the fetch is tried again, then the page says so plainly over the held
// loading screen; once the network answers again, a tap on the message brings the recipe.
'use strict';
const path = require('path');

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function until(t, what, test, ms) {
  const end = Date.now() + ms;
  for (;;) {
    const v = await test();
    if (v) return v;
    if (Date.now() > end) t.fail('timed out: ' + what);
    await sleep(200);
  }
}

async function failedPackageIsSaidAndTriedAgain(t, browser) {
  const context = await browser.newContext(t.phone);
  let refused = 0;
  const refuse = (route) => {
    ++refused;
    return route.abort('connectionreset');
  };
  await context.route('**/pk/empanadas.pack', refuse);
  const page = await context.newPage();
  const scenes = [];
  page.on('console', (m) => {
    const text = m.text();
    if (text.startsWith('{"t"') && text.includes('"ev":"scene"')) scenes.push(JSON.parse(text).index);
  });
  try {
    await page.goto(t.base + '?autoplay&trace');
    const message = await until(t, 'the message that the download failed', () => page.evaluate(() => {
      const f = document.getElementById('fail');
      return f && getComputedStyle(f).display !== 'none' && f.textContent;
    }), 90000);
    await page.screenshot({ path: path.join(t.shots, '12_package_failed.png') });
    const held = scenes[scenes.length - 1];
    if (!/tap to try again/i.test(message) || held !== 6 || refused < 2) {
      t.fail(`a refused package: "${message}" on scene ${held} after ${refused} refused fetches`);
    }
    await context.unroute('**/pk/empanadas.pack', refuse);
    await page.tap('#fail');
    await until(t, 'the empanadas after the tap', () => scenes.includes(2), 30000);
    return { refused, message };
  } finally {
    await context.close();
  }
}

module.exports = { failedPackageIsSaidAndTriedAgain };
