// The page in headless chromium at phone size with touch: node --test tests/web/
// TH_WEB_PAGE names the folder with index.html and game.* (default build/web/page).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { launch, phonePage, serve, waitFor } from './browser.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const pageDir = process.env.TH_WEB_PAGE || path.join(root, 'build/web/page');
const levels = (fs.readFileSync(path.join(root, 'assets/config/GameConfig.json'), 'utf8').match(/"templates\/[^"]*\.json"/g) || []).length;
let server, base;

before(async () => {
  assert.ok(fs.existsSync(path.join(pageDir, 'game.wasm')), `no web build in ${pageDir}: cmake --build --preset web`);
  server = await serve(pageDir);
  base = server.base;
});
after(() => server?.stop());

async function open(browser, query = '', setup) {
  const page = await phonePage(browser);
  if (setup) await setup(page);
  await page.goto(base + 'index.html' + query, { waitUntil: 'load' });
  return page;
}

test('the page opens on the loading scene, then the game; a tap starts level 1 and a finger steers', async () => {
  const { browser } = await launch();
  try {
    const page = await open(browser);
    await waitFor(page, () => window.tidyhand.scene === 'Game' && window.tidyhand.screen === 'start', 30000, 'the start screen');
    const th = await page.evaluate(() => window.tidyhand);
    assert.equal(th.scenes[0], 'Loader');
    assert.equal(th.level, 1);
    assert.deepEqual(th.errors, []);
    const size = await page.evaluate(() => ({ w: canvas.width, h: canvas.height, css: canvas.clientWidth, ratio: devicePixelRatio }));
    assert.equal(size.w, Math.round(size.css * size.ratio), 'the canvas is drawn at CSS size × devicePixelRatio');
    await page.touchscreen.tap(180, 420);
    await waitFor(page, () => window.tidyhand.screen === 'playing', 10000, 'playing after a tap');
    const from = await page.evaluate(() => window.tidyhand.player);
    // Hold and drag: the cleaner walks where the thumb points.
    await page.touchscreen.touchStart(180, 450);
    for (let i = 1; i <= 10; ++i) { await page.touchscreen.touchMove(180, 450 - 6 * i); await new Promise((r) => setTimeout(r, 50)); }
    await new Promise((r) => setTimeout(r, 1000));
    await page.touchscreen.touchEnd();
    await waitFor(page, (f) => Math.hypot(window.tidyhand.player.x - f.x, window.tidyhand.player.z - f.z) > 0.5, 5000, 'the cleaner moved', from);
  } finally { await browser.close(); }
});

test('?autoplay=1&levels=N completes every shipped level; after a reload GameLaunchCount is 2 and play goes on at the highest level', async () => {
  const { browser } = await launch();
  try {
    const page = await open(browser, `?autoplay=1&levels=${levels}&no-splash=1`);
    await waitFor(page, () => window.tidyhand.ended, 600000, 'the bot finishing');
    const th = await page.evaluate(() => window.tidyhand);
    assert.equal(th.exitCode, 0, JSON.stringify(th.errors));
    assert.equal(th.levelsCompleted, levels);
    await waitFor(page, () => window.tidyhand.synced >= 1, 5000, 'the store written to IndexedDB');
    await page.goto(base + 'index.html', { waitUntil: 'load' });
    await waitFor(page, () => window.tidyhand.scene === 'Game' && window.tidyhand.gameLaunchCount > 0, 30000, 'the game after a reload');
    const again = await page.evaluate(() => window.tidyhand);
    assert.equal(again.gameLaunchCount, 2);
    assert.equal(again.level, levels + 1);
    assert.equal(again.storage, 'indexeddb');
  } finally { await browser.close(); }
});

test('storage that cannot be kept: the game runs and says so once', async () => {
  const { browser } = await launch();
  try {
    const page = await open(browser, '', (p) => p.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('denied', 'SecurityError'); } });
    }));
    await waitFor(page, () => window.tidyhand.scene === 'Game', 30000, 'the game without storage');
    const th = await page.evaluate(() => window.tidyhand);
    assert.equal(th.storage, 'unavailable');
    assert.equal(th.errors.filter((e) => e.startsWith('Progress cannot be saved')).length, 1);
    assert.match(await page.$eval('#notice', (e) => e.textContent), /Progress cannot be saved in this browser/);
    assert.ok(page.consoleLines.some((l) => l.includes('Progress cannot be saved')));
  } finally { await browser.close(); }
});

test('a remote config that fails is reported and the game goes on; a bad query value stops the page with the option\'s message', async () => {
  const { browser } = await launch();
  try {
    const page = await open(browser, '?remote-config=' + encodeURIComponent(base + 'missing-remote-config.json'));
    await waitFor(page, () => window.tidyhand.scene === 'Game' && window.tidyhand.log.some((l) => /remote/i.test(l) && /404|fail/i.test(l)), 30000, 'the remote-config failure');
    const bad = await open(browser, '?level=abc');
    await waitFor(bad, () => window.tidyhand.ended, 20000, 'the page refusing to start');
    assert.equal(await bad.evaluate(() => window.tidyhand.exitCode), 2);
    const text = await bad.$eval('#message', (e) => e.textContent);
    assert.equal(text, 'tidyhand: --level needs a level number, 1 to 1000000');
    assert.ok(bad.consoleLines.some((l) => l.includes('--level needs a level number, 1 to 1000000')));
    assert.equal(await bad.evaluate(() => window.tidyhand.scene), '');
  } finally { await browser.close(); }
});
