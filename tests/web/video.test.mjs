// The cross-promotion window's video in the page: the browser decodes the shipped clip and its
// pictures reach the game's texture and the screen. The window opens by itself on a second launch,
// so the page is loaded twice in one profile.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { launch, phonePage, serve, waitFor } from './browser.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const pageDir = process.env.TH_WEB_PAGE || path.join(root, 'build/web/page');
let server;

before(async () => {
  assert.ok(fs.existsSync(path.join(pageDir, 'game.wasm')), `no web build in ${pageDir}: cmake --build --preset web`);
  server = await serve(pageDir);
});
after(() => server?.stop());

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const playing = () => Object.entries(window.tidyhand.videos).find(([, v]) => v.state === 'playing' && v.frames > 0);

// Brightness spread of the screenshot's pixels inside a box (CSS pixels), and how far two
// screenshots differ there on average.
async function box(page, rect) {
  const png = await page.screenshot({ clip: rect, encoding: 'base64' });
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return Array.from(g.getImageData(0, 0, img.width, img.height).data);
  }, png);
}
const meanDifference = (a, b) => a.reduce((s, v, i) => s + Math.abs(v - b[i]), 0) / a.length;

test('on a second launch the cross-promotion video plays in the page: pictures arrive, move on and show', async () => {
  const { browser } = await launch();
  try {
    const page = await phonePage(browser);
    await page.goto(server.base + 'index.html?no-splash=1', { waitUntil: 'load' });
    await waitFor(page, () => window.tidyhand.scene === 'Game' && window.tidyhand.gameLaunchCount === 1, 30000, 'the first launch');
    // The launch is stored: a few frames for the store's write, then the write-back the page does
    // when it is hidden, waited for (a reload does not wait for it).
    const frame = await page.evaluate(() => window.tidyhand.frame);
    await waitFor(page, (f) => window.tidyhand.frame > f + 10, 5000, 'frames after the launch', frame);
    assert.equal(await page.evaluate(() => new Promise((done) => FS.syncfs(false, (e) => done(e ? String(e) : null)))), null);
    assert.equal(await page.evaluate(playing), undefined, 'no promotion on the first launch');

    await page.goto(server.base + 'index.html?no-splash=1', { waitUntil: 'load' });
    await waitFor(page, () => Object.values(window.tidyhand.videos).some((v) => v.state === 'failed' || v.frames > 0), 30000,
      'the promotion video on the second launch');
    const failed = await page.evaluate(() => Object.entries(window.tidyhand.videos).filter(([, v]) => v.state === 'failed'));
    assert.deepEqual(failed, [], 'the browser plays the clips');
    const th = await page.evaluate(() => ({ launches: window.tidyhand.gameLaunchCount, errors: window.tidyhand.errors }));
    assert.equal(th.launches, 2);
    assert.deepEqual(th.errors, []);
    const [file, first] = await page.evaluate(playing);
    assert.match(file, /\/promo\/(BinBash|SudsSquad)\.mp4$/);

    // Pictures keep coming: over two seconds of real time the picture's time moves on (or loops)
    // and new pictures of the clip's 48 were copied into the texture (fewer where the page's
    // frames are slower than the clip's).
    await sleep(2000);
    const later = await page.evaluate((f) => window.tidyhand.videos[f], file);
    assert.equal(later.state, 'playing');
    assert.ok(later.frames - first.frames >= 10, `pictures copied in 2 s: ${later.frames - first.frames}`);
    assert.notEqual(later.time, first.time);

    // The picture is the clip, not a blank, and the right way up: the game's scene over the dark
    // title band at its bottom, which the texture holds first.
    const picture = await page.evaluate((f) => window.tidyhand.videoPicture(f), file);
    assert.deepEqual([picture.width, picture.height], [216, 384]);
    assert.ok(picture.spread > 100 && picture.mean > 40 && picture.mean < 220, JSON.stringify(picture));
    // The band's top edge, a fifth of the way up, is a step from dark to bright; where it would be
    // in a picture upside down there is none.
    const mean = (from, to) => picture.rows.slice(from, to).reduce((a, b) => a + b, 0) / (to - from);
    const edge = mean(78, 86) - mean(68, 76), mirrored = mean(298, 306) - mean(308, 316);
    assert.ok(edge > 50 && mirrored < 30, `the band's edge: ${edge} where it is, ${mirrored} upside down`);

    // And it is on the screen: the middle of the window's video box changes from one moment to
    // the next, while the game beside the window stands still.
    const view = await page.evaluate(() => ({ w: canvas.clientWidth, h: canvas.clientHeight, x: canvas.offsetLeft, y: canvas.offsetTop }));
    const video = { x: view.x + view.w * 0.3, y: view.y + view.h * 0.2, width: view.w * 0.4, height: view.h * 0.3 };
    const still = { x: view.x + view.w * 0.75, y: view.y + view.h * 0.7, width: view.w * 0.2, height: view.h * 0.15 };
    const [v0, s0] = [await box(page, video), await box(page, still)];
    await sleep(700);
    const [v1, s1] = [await box(page, video), await box(page, still)];
    const moving = meanDifference(v0, v1), standing = meanDifference(s0, s1);
    console.log(`# ${file}: ${later.frames - first.frames} pictures in 2 s (${(later.mainThreadMs / later.frames).toFixed(2)} ms of the main thread's each); band edge ${edge.toFixed(0)}; screen change ${moving.toFixed(1)} in the video, ${standing.toFixed(1)} beside it`);
    assert.ok(moving > 3 && moving > 4 * standing, `video box changed by ${moving}, the game beside it by ${standing}`);
  } finally { await browser.close(); }
});
