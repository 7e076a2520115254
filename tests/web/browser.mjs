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
    '--autoplay-policy=user-gesture-required', `--user-data-dir=${userDataDir}`,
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
