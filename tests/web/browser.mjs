// Headless chromium (the machine's own, found on PATH or through TH_CHROMIUM) driven through the
// DevTools protocol by puppeteer-core, which downloads no browser.
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export function findChromium() {
  if (process.env.TH_CHROMIUM) return process.env.TH_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* next */ }
  }
  throw new Error('no chromium on PATH: install it (scripts/install-web-deps.sh) or set TH_CHROMIUM');
}

// A fresh profile each launch unless one is given (a reload test keeps its own).
export async function launch(profile) {
  const userDataDir = profile || fs.mkdtempSync(path.join(os.tmpdir(), 'tidyhand-chromium-'));
  const args = [
    '--headless=new', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--no-first-run', '--disable-sync',
    // Desktop Chrome's own policy: Web Audio waits for a gesture (user-gesture-required leaves the
    // main frame's audio free to start).
    '--autoplay-policy=document-user-activation-required', `--user-data-dir=${userDataDir}`,
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox'); // chromium refuses root without it
  // The bot's whole run is one long wait in the page: past puppeteer's default of three minutes.
  const browser = await puppeteer.launch({ executablePath: findChromium(), args, headless: true, pipe: true, protocolTimeout: 900000 });
  return { browser, userDataDir };
}

export async function phonePage(browser) {
  const page = await browser.newPage();
  await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 1.5, hasTouch: true, isMobile: true });
  page.consoleLines = [];
  page.on('console', (m) => page.consoleLines.push(m.text()));
  page.on('pageerror', (e) => page.consoleLines.push('pageerror: ' + e.message));
  return page;
}

export async function waitFor(page, fn, timeoutMs, what, ...args) {
  try {
    await page.waitForFunction(fn, { timeout: timeoutMs, polling: 100 }, ...args);
  } catch (e) {
    const state = await page.evaluate(() => JSON.stringify(window.tidyhand ? { ...window.tidyhand, log: window.tidyhand.log.slice(-15) } : null));
    throw new Error(`${what}: not within ${timeoutMs} ms; page state ${state}`);
  }
}

// scripts/serve-web.py on a free port of 127.0.0.1: { base, stop }.
export async function serve(pageDir) {
  const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
  const server = spawn('python3', [path.join(root, 'scripts/serve-web.py'), pageDir, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const base = await new Promise((resolve, reject) => {
    server.stdout.on('data', (d) => { const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(d)); if (m) resolve(m[0]); });
    server.on('exit', (c) => reject(new Error('the static server exited: ' + c)));
  });
  return { base, stop: () => server.kill() };
}

// A page at phone size, loaded and waited on until `until` holds in it.
export async function openUntil(browser, url, until, timeoutMs) {
  const page = await phonePage(browser);
  await page.goto(url, { waitUntil: 'load' });
  await waitFor(page, until, timeoutMs, url);
  return page;
}

// An expression evaluated without the user activation puppeteer's own evaluations carry, so the
// page sees only the gestures a test sends.
export async function quietly(cdp, expression) {
  const r = await cdp.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
  if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
  return r.result.value;
}

// Fingers on the touch screen through the DevTools protocol: each event lists every finger down, and
// chromium presses, moves and lifts what changed since the last one (a touchEnd lifts them all, so
// one finger of several is lifted by a touchMove without it).
export class Touches {
  constructor(cdp) { this.cdp = cdp; this.down = new Map(); }
  async send(type) {
    const touchPoints = [...this.down].map(([id, p]) => ({ x: p.x, y: p.y, id }));
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  }
  async start(id, at) { this.down.set(id, { x: at.x, y: at.y }); await this.send('touchStart'); }
  async move(id, at) { this.down.set(id, { x: at.x, y: at.y }); await this.send('touchMove'); }
  async end(id) { this.down.delete(id); await this.send(this.down.size ? 'touchMove' : 'touchEnd'); }
}

// The page's look after its next animation frame.
export function nextLook(page) {
  return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve(window.tidyhand.look()))));
}

// waitFor without user activation: polls the expression quietly.
export async function quietWaitFor(cdp, expression, timeoutMs, what) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    if (await quietly(cdp, `!!(${expression})`)) return;
    if (Date.now() > until) {
      throw new Error(`${what}: not within ${timeoutMs} ms; page state ${await quietly(cdp, 'JSON.stringify({ ...window.tidyhand, log: window.tidyhand.log.slice(-15) })')}`);
    }
    await new Promise((r) => setTimeout(r, 100));
  }
}

// The loudest sample the page's sound output gives over some animation frames (0: silence), read
// by an analyser on SDL's Web Audio node.
export function soundPeak(page, frames = 30) {
  return page.evaluate((frames) => new Promise((resolve) => {
    const ctx = Module.SDL2.audioContext, analyser = ctx.createAnalyser();
    Module.SDL2.audio.scriptProcessorNode.connect(analyser);
    const samples = new Float32Array(analyser.fftSize);
    let peak = 0, n = 0;
    const look = () => {
      analyser.getFloatTimeDomainData(samples);
      for (const v of samples) peak = Math.max(peak, Math.abs(v));
      if (++n < frames) requestAnimationFrame(look);
      else { Module.SDL2.audio.scriptProcessorNode.disconnect(analyser); resolve(peak); }
    };
    requestAnimationFrame(look);
  }), frames);
}
