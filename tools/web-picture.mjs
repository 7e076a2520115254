// docs/web.png: the game in a phone-sized headless browser (360 × 640 CSS pixels at a device
// pixel ratio of 1.5), on level 1's start screen. Usage: node tools/web-picture.mjs PAGE_DIR OUT.png
import { launch, openUntil, serve } from '../tests/web/browser.mjs';

const [pageDir, out] = process.argv.slice(2);
const server = await serve(pageDir);
const { browser } = await launch();
try {
  const page = await openUntil(browser, server.base + 'index.html?level=1',
    () => window.tidyhand.scene === 'Game' && window.tidyhand.screen === 'start' && window.tidyhand.frame > 60, 60000);
  await page.screenshot({ path: out });
} finally {
  await browser.close();
  server.stop();
}
