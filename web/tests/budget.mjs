// Measures the web build's budget on a loopback server: per program, the
// bytes a first visit downloads (page, script, WebAssembly; also gzipped, as
// a compressing server sends them) and the time from asking for the page to
// its first picture (median of five visits, each with an empty cache).
//
//   node budget.mjs [PAGES_DIR] [PROGRAM...]
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

import { chromium } from 'playwright-core';

import { serveFolder } from './serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const dir = path.resolve(process.argv[2] || path.join(here, '../../build/web/web'));
const chosen = process.argv.slice(3);
const programs = chosen.length ? chosen
    : fs.readdirSync(dir).filter((f) => f.endsWith('.wasm')).map((f) => f.slice(0, -5)).sort();

const kb = (n) => (n / 1024).toFixed(0).padStart(5);
const server = await serveFolder(dir);
const browser = await chromium.launch({
  executablePath: process.env.WEB_TEST_CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox'],
});
console.log('program     html KB  js KB  wasm KB  total KB  gzipped KB  first picture ms');
for (const name of programs) {
  const sizes = ['html', 'js', 'wasm'].map((ext) => fs.readFileSync(path.join(dir, `${name}.${ext}`)));
  const total = sizes.reduce((n, b) => n + b.length, 0);
  const gzipped = sizes.reduce((n, b) => n + zlib.gzipSync(b, { level: 9 }).length, 0);
  const times = [];
  for (let i = 0; i < 5; i++) {
    const context = await browser.newContext();  // an empty cache each time
    const page = await context.newPage();
    await page.goto(`${server.url}/${name}.html`);
    await page.waitForFunction(() => window.vga16Player?.firstPictureMs !== null);
    times.push(await page.evaluate(() => window.vga16Player.firstPictureMs));
    await context.close();
  }
  times.sort((a, b) => a - b);
  console.log(`${name.padEnd(10)} ${kb(sizes[0].length)}  ${kb(sizes[1].length)}    ${kb(sizes[2].length)}     ` +
              `${kb(total)}       ${kb(gzipped)}             ${times[2].toFixed(0).padStart(4)}`);
}
await browser.close();
await server.close();
