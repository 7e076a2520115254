// The page's figures in one run on this machine, beside the native release build's:
//   node bench/web/web-bench.mjs [PAGE_DIR] [NATIVE_TIDYHAND]   (scripts/web-bench.sh builds both)
// - transfer size of game.wasm, game.js and game.data, gzip -9 and brotli (what a compressing
//   static server sends);
// - navigation to the loading scene's first frame and to the game scene (three fresh loads), and
//   the page's frame times from requestAnimationFrame's timestamps over the same loads: from
//   navigation to the game scene, and the loading scene's own (its first frame to the game scene),
//   mean, worst and frames over 50 ms; natively, the frames of a recorded start over the loading
//   scene's length in the page (a recording slices the background load by objects, not by time);
// - level 8 played by the bot: mean and worst frame time (the frame seconds of a recording, the
//   same measure in the page and natively, both paced at 60 Hz);
// - what background work, run on the main thread in the page, costs a frame;
// - the state hash of an autoplayed level 1 in the page beside the native one, and record/replay
//   inside the page.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { launch, openUntil as run, phonePage, serve, waitFor } from '../../tests/web/browser.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const pageDir = process.argv[2] || path.join(root, 'build/web/page');
const native = process.argv[3] || path.join(root, 'build/release/app/tidyhand');

function sizes() {
  const rows = [];
  for (const name of ['game.wasm', 'game.js', 'game.data', 'index.html']) {
    const data = fs.readFileSync(path.join(pageDir, name));
    rows.push({ name, raw: data.length, gzip: zlib.gzipSync(data, { level: 9 }).length,
      brotli: zlib.brotliCompressSync(data, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length });
  }
  return rows;
}

// Frame seconds of a recording's frame lines (after its header and screen lines).
function frameSeconds(text) {
  return text.split('\n').filter((l) => /^[0-9.]+ /.test(l)).map((l) => Number(l.split(' ')[0])).filter((s) => s > 0);
}
const stats = (s) => ({ frames: s.length, meanMs: 1000 * s.reduce((a, b) => a + b, 0) / s.length, worstMs: 1000 * Math.max(...s) });

async function withServer(fn) {
  const server = await serve(pageDir);
  try { return await fn(server.base); } finally { server.stop(); }
}

const out = { sizes: sizes() };
await withServer(async (base) => {
  out.load = [];
  for (let i = 0; i < 3; ++i) {
    const { browser } = await launch();
    const page = await phonePage(browser);
    await page.evaluateOnNewDocument(() => {
      window.benchFrames = [];
      const frame = (t) => { window.benchFrames.push(t); requestAnimationFrame(frame); };
      requestAnimationFrame(frame);
    });
    await page.goto(base + 'index.html', { waitUntil: 'load' });
    await waitFor(page, () => window.tidyhand.gameSceneMs !== null && window.benchFrames.at(-1) > window.tidyhand.gameSceneMs,
      60000, 'the game scene');
    out.load.push(await page.evaluate(() => {
      const th = window.tidyhand, t = window.benchFrames;
      // The lengths of the frames that began at `from` or later and before the game scene showed
      // (the frame that activates it included), each from its animation frame to the next.
      const frames = (from) => {
        const ms = from <= 0 ? [t[0]] : []; // from navigation to the first animation frame
        for (let k = 1; k < t.length; ++k) if (t[k - 1] >= from && t[k - 1] < th.gameSceneMs) ms.push(t[k] - t[k - 1]);
        return { frames: ms.length, meanMs: ms.reduce((a, b) => a + b, 0) / ms.length, worstMs: Math.max(...ms),
                 over50ms: ms.filter((m) => m > 50).length };
      };
      // The loading scene's first frame is the last animation frame that began before it showed
      // (the program's start-up before it is not the loading scene's).
      const first = Math.max(...t.filter((x) => x <= th.firstFrameMs + 1)); // timestamps are coarse
      return { firstFrameMs: th.firstFrameMs, gameSceneMs: th.gameSceneMs, toGameScene: frames(0), loadingScene: frames(first) };
    }));
    await browser.close();
  }
  let { browser } = await launch();
  const l8 = await run(browser, base + 'index.html?level=8&autoplay=1&levels=1&record=/data/level8.rec', () => window.tidyhand.ended, 600000);
  out.level8Page = stats(frameSeconds(await l8.evaluate(() => FS.readFile('/data/level8.rec', { encoding: 'utf8' }))));
  // What background work (analytics commits, file reads) cost on the main thread, per frame.
  out.level8Page.backgroundMsPerFrame = await l8.evaluate(() => window.tidyhand.backgroundMs / window.tidyhand.frame);
  await browser.close();
  ({ browser } = await launch()); // level 1 as its profile's first launch, like the native runs
  const rec = await run(browser, base + 'index.html?level=1&autoplay=1&levels=1&print-state-hash=1&record=/data/level1.rec', () => window.tidyhand.ended, 300000);
  out.hashPageAutoplay = await rec.evaluate(() => window.tidyhand.stateHashAtEnd);
  const recording = await rec.evaluate(() => FS.readFile('/data/level1.rec', { encoding: 'utf8' }));
  await browser.close();
  // The replay in a fresh profile, as the recording's run was its profile's first launch.
  const fresh = await launch();
  const page = await phonePage(fresh.browser);
  await page.evaluateOnNewDocument((text) => { window.tidyhandBeforeMain = (fs) => fs.writeFile('/level1.rec', text); }, recording);
  await page.goto(base + 'index.html?level=1&replay=/level1.rec&print-state-hash=1', { waitUntil: 'load' });
  await waitFor(page, () => window.tidyhand.ended, 300000, 'the replay');
  out.hashPageReplay = await page.evaluate(() => window.tidyhand.stateHashAtEnd);
  await fresh.browser.close();
});

if (fs.existsSync(native)) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tidyhand-bench-'));
  const env = { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' };
  // The loading scene: the frames of a recorded start, over the loading scene's mean length in the page.
  const loading = out.load.reduce((a, l) => a + (l.gameSceneMs - l.firstFrameMs), 0) / out.load.length / 1000;
  execFileSync(native, ['--frames', String(Math.ceil(loading * 60) + 60), '--record', path.join(dir, 'start.rec'), '--data-dir', path.join(dir, 'd0')], { env, stdio: 'ignore' });
  const start = frameSeconds(fs.readFileSync(path.join(dir, 'start.rec'), 'utf8'));
  let spent = 0;
  const loaderFrames = start.filter((s) => (spent += s) <= loading);
  out.loadingSceneNative = { ...stats(loaderFrames), seconds: loading, over50ms: loaderFrames.filter((s) => s > 0.05).length };
  execFileSync(native, ['--autoplay', '--level', '8', '--levels', '1', '--record', path.join(dir, 'l8.rec'), '--data-dir', path.join(dir, 'd8')], { env, stdio: 'ignore' });
  out.level8Native = stats(frameSeconds(fs.readFileSync(path.join(dir, 'l8.rec'), 'utf8')));
  const h = execFileSync(native, ['--autoplay', '--level', '1', '--levels', '1', '--print-state-hash', '--data-dir', path.join(dir, 'd1')], { env }).toString();
  out.hashNativeWindowed = (/state hash (.*)/.exec(h) || [])[1];
  const hh = execFileSync(native, ['--headless', '--autoplay', '--level', '1', '--levels', '1', '--print-state-hash', '--data-dir', path.join(dir, 'd2')], { env }).toString();
  out.hashNativeHeadless = (/state hash (.*)/.exec(hh) || [])[1];
  fs.rmSync(dir, { recursive: true, force: true });
} else {
  out.native = `no native release build at ${native}`;
}
console.log(JSON.stringify(out, null, 2));
