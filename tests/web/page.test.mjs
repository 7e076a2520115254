// The page in headless chromium at phone size with touch: node --test tests/web/
// TH_WEB_PAGE names the folder with index.html and game.* (default build/web/page).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { launch, phonePage, quietly, quietWaitFor, serve, soundPeak, Touches, waitFor } from './browser.mjs';
import { k_Minute, TouchPlayer } from './touchplay.mjs';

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

// One phone-sized page session: the loading scene, then the game; sound waits for the first tap;
// level 1 played to its end through touch alone, with a second finger down on the way; the
// interstitial at its end (a remote config asks for one after level 1, as the shipped one does
// after every second level from level 3) closed by a touch on its close button; then the page
// hidden behind another tab and shown again.
test('touch alone: sound starts at the first tap, level 1 is played to its end, its interstitial is closed by touch, and a hidden page pauses', async () => {
  const { browser } = await launch();
  try {
    const page = await phonePage(browser);
    const remote = base + 'interstitial-after-level-1.json';
    await page.setRequestInterception(true);
    page.on('request', (r) => (r.url() === remote
      ? r.respond({ status: 200, contentType: 'application/json', body: JSON.stringify({ InterstitialMinLevel: 1, InterstitialLevelCompleteCounter: 1 }) })
      : r.continue()));
    // Until the first tap the test reads the page without the user activation puppeteer's calls carry.
    const cdp = await page.target().createCDPSession();
    await page.goto(`${base}index.html?ads=${encodeURIComponent('fill=1,latency=0')}&remote-config=${encodeURIComponent(remote)}`, { waitUntil: 'load' });
    await quietWaitFor(cdp, "tidyhand.scene === 'Game' && tidyhand.screen === 'start'", 30000, 'the start screen');
    const th = await quietly(cdp, '({ scenes: tidyhand.scenes, level: tidyhand.level, errors: tidyhand.errors, sound: tidyhand.sound })');
    assert.equal(th.scenes[0], 'Loader');
    assert.equal(th.level, 1);
    assert.deepEqual(th.errors, []);
    assert.equal(th.sound, 'suspended', 'no sound before a gesture');
    const size = await quietly(cdp, '({ w: canvas.width, h: canvas.height, css: canvas.clientWidth, ratio: devicePixelRatio })');
    assert.equal(size.w, Math.round(size.css * size.ratio), 'the canvas is drawn at CSS size × devicePixelRatio');

    const touches = new Touches(cdp);
    const me = new TouchPlayer(page, touches);
    const startTap = (await quietly(cdp, 'tidyhand.look()')).tap;
    await touches.start(0, startTap);
    await quietly(cdp, 'new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))'); // the game's frame sees it down
    await touches.end(0);
    await quietWaitFor(cdp, "tidyhand.sound === 'running'", 5000, 'sound after the first tap');
    assert.ok(await soundPeak(page) > 0.01, 'the music is heard');
    await me.framesUntil('playing after the tap', (l) => l.screen === 'playing' && l.touch, 600);

    // To the body: picked up on contact.
    await me.steerUntil('to the body', (l) => l.body, (l) => l.cleaner.body);
    // To the dumpster, a second finger going down and up on the way: the first one steers on.
    let second = null;
    await me.steerUntil('to the dumpster', (l) => l.disposal, (l) => l.disposed === 1, k_Minute, async (i, l) => {
      const gap = Math.hypot(l.disposal.x - l.cleaner.x, l.disposal.y - l.cleaner.y);
      if (i === 1) {
        second = { gap };
        await touches.start(1, { x: l.touch.at.x + 0.6 * l.touch.room, y: l.touch.at.y - 0.6 * l.touch.room });
      } else if (i === 4) {
        await touches.end(1);
        second.after = gap;
      }
    });
    if (second && second.after === undefined) { // the dumpster was reached with both fingers down
      await touches.end(1);
      second.after = 0;
    }
    assert.ok(second?.after < second.gap - 5, `the cleaner kept going under the first finger: ${JSON.stringify(second)}`);
    // The hose from the hydrant, then the washing.
    await me.steerUntil('to the hydrant', (l) => l.hydrant, (l) => l.cleaner.hose);
    await me.wash();
    await me.framesUntil('the exit', (l) => l.cleaned && l.exit, 120);
    await me.steerUntil('to the exit', (l) => l.exit, (l) => l.cleaner.left);
    await me.lift();
    await me.framesUntil('the completed screen', (l) => l.screen === 'completed', 4 * 60);

    // The tap to go on; the interstitial then comes over the next level's start screen, and a touch
    // on its close button closes it.
    const watched = me.look.interstitialsWatched;
    let closes = 0;
    for (let i = 0; i < k_Minute; ++i) {
      const l = me.look;
      if (l.ad && l.cover?.close) { await me.tap(l.cover.close); ++closes; }
      else if (l.screen === 'completed' && !l.cover && !l.ad) await me.tap(l.tap);
      else if (l.screen === 'start' && closes > 0 && !l.ad && !l.cover) break;
      else await me.frame();
    }
    assert.ok(closes >= 1, 'the interstitial was closed by touch');
    assert.equal(me.look.interstitialsWatched, watched + 1);
    assert.equal(me.look.screen, 'start');
    assert.equal(await page.evaluate(() => window.tidyhand.level), 2);
    await me.tap(me.look.tap); // play goes on
    await me.framesUntil('level 2 playing', (l) => l.screen === 'playing', 600);

    // In play, hidden behind another tab: paused, game time standing, sound suspended; shown: on again.
    const other = await browser.newPage();
    await other.bringToFront();
    await waitFor(page, () => document.visibilityState === 'hidden', 5000, 'the page hidden');
    const hidden = await page.evaluate(() => ({ paused: window.tidyhand.paused, time: window.tidyhand.look().gameTime, sound: window.tidyhand.sound }));
    await other.evaluate(() => new Promise((r) => { let n = 0; const f = () => (++n >= 20 ? r() : requestAnimationFrame(f)); requestAnimationFrame(f); }));
    const later = await page.evaluate(() => ({ time: window.tidyhand.look().gameTime, sound: window.tidyhand.sound }));
    assert.equal(hidden.paused, true);
    assert.equal(later.time, hidden.time, 'game time stands while hidden');
    assert.equal(later.sound, 'suspended');
    await page.bringToFront();
    await other.close();
    await waitFor(page, (t) => !window.tidyhand.paused && window.tidyhand.gameTime > t && window.tidyhand.sound === 'running', 5000, 'play on when shown', hidden.time);
    // The kit's pause hooks ran: its analytics logged the pause and the resume.
    await waitFor(page, () => {
      const pauses = window.tidyhand.events().filter((e) => e.name.startsWith('OnApplicationPause')).map((e) => e.name);
      return pauses.some((n) => n.includes('True')) && pauses.some((n) => n.includes('False'));
    }, 5000, 'the pause and the resume in the analytics log');
  } finally { await browser.close(); }
});

test("the kit's stored mute switches silence the page, as natively", async () => {
  const { browser } = await launch();
  try {
    // A preference store (the store's own table) with the music and the effects muted, laid into
    // the page's data folder before the game starts.
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tidyhand-muted-'));
    const file = path.join(dir, 'prefs.sqlite3');
    execFileSync('python3', ['-c', `import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL CHECK(kind IN (0, 1, 2)), value) WITHOUT ROWID")
db.executemany("INSERT INTO prefs VALUES(?, 0, 1)", [("IsMusicMuted",), ("IsSFXMuted",)])
db.commit()`, file]);
    const bytes = [...fs.readFileSync(file)];
    fs.rmSync(dir, { recursive: true });
    const page = await open(browser, '?no-splash=1', (p) => p.evaluateOnNewDocument((b) => {
      window.tidyhandBeforeMain = (FS) => {
        FS.mkdirTree('/data/tidyhand');
        FS.writeFile('/data/tidyhand/prefs.sqlite3', new Uint8Array(b));
      };
    }, bytes));
    await waitFor(page, () => window.tidyhand.screen === 'start', 30000, 'the start screen');
    await page.touchscreen.tap(180, 420);
    await waitFor(page, () => window.tidyhand.screen === 'playing' && window.tidyhand.sound === 'running', 10000, 'playing with the sound running');
    assert.equal(await soundPeak(page), 0);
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
