// Measures the web build's budget on a loopback server: per program, the
// bytes a first visit downloads (page, script, WebAssembly; also gzipped, as
// the server sends them: the build's NAME.gz copies, or gzip -9 where there
// are none) and the time from asking for the page to its first picture
// (median of five visits, each with an empty cache). Each page must stay
// within BUDGET: it exits 1 when one does not. browser.test.mjs checks the
// same bytes and a first picture of its own.
//
//   node budget.mjs [PAGES_DIR] [PROGRAM...]
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

import { chromium } from 'playwright-core';

import { serveFolder } from './serve.mjs';

// At most these many bytes (KB of 1000 bytes) and milliseconds per page.
export const BUDGET = { rawKB: 300, gzippedKB: 100, firstPictureMs: 100 };

const gzippedSize = (file, bytes) =>
  fs.existsSync(file + '.gz') ? fs.statSync(file + '.gz').size : zlib.gzipSync(bytes, { level: 9 }).length;

// A page's files as a first visit downloads them: { sizes: [html, js, wasm],
// total, gzipped } in bytes.
export function pageBytes(dir, name) {
  const files = ['html', 'js', 'wasm'].map((ext) => path.join(dir, `${name}.${ext}`));
  const contents = files.map((f) => fs.readFileSync(f));
  return {
    sizes: contents.map((b) => b.length),
    total: contents.reduce((n, b) => n + b.length, 0),
    gzipped: files.reduce((n, f, i) => n + gzippedSize(f, contents[i]), 0),
  };
}

// Whether the bytes are within the budget.
export const bytesWithin = ({ total, gzipped }) =>
  total <= BUDGET.rawKB * 1000 && gzipped <= BUDGET.gzippedKB * 1000;

// The milliseconds from asking for the page at `url` to its first picture,
// each of `visits` visits with an empty cache, sorted.
export async function firstPictureTimes(browser, url, visits) {
  const times = [];
  for (let i = 0; i < visits; i++) {
    const context = await browser.newContext();  // an empty cache each time
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.vga16Player?.firstPictureMs !== null);
    times.push(await page.evaluate(() => window.vga16Player.firstPictureMs));
    await context.close();
  }
  return times.sort((a, b) => a - b);
}

async function main() {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const dir = path.resolve(process.argv[2] || path.join(here, '../../build/web/web'));
  const chosen = process.argv.slice(3);
  const programs = chosen.length ? chosen
      : fs.readdirSync(dir).filter((f) => f.endsWith('.wasm')).map((f) => f.slice(0, -5)).sort();
  const kb = (n) => (n / 1000).toFixed(0).padStart(5);
  const server = await serveFolder(dir);
  const browser = await chromium.launch({
    executablePath: process.env.WEB_TEST_CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox'],
  });
  console.log(`budget per page: ${BUDGET.rawKB} KB, ${BUDGET.gzippedKB} KB gzipped, ` +
              `first picture within ${BUDGET.firstPictureMs} ms (KB = 1000 bytes)`);
  console.log('program     html KB  js KB  wasm KB  total KB  gzipped KB  first picture ms  within');
  const over = [];
  for (const name of programs) {
    const { sizes, total, gzipped } = pageBytes(dir, name);
    const times = await firstPictureTimes(browser, `${server.url}/${name}.html`, 5);
    const misses = [total > BUDGET.rawKB * 1000 && 'bytes', gzipped > BUDGET.gzippedKB * 1000 && 'gzipped',
                    times[2] > BUDGET.firstPictureMs && 'time'].filter(Boolean);
    if (misses.length) over.push(`${name} (${misses.join(', ')})`);
    console.log(`${name.padEnd(10)} ${kb(sizes[0])}  ${kb(sizes[1])}    ${kb(sizes[2])}     ` +
                `${kb(total)}       ${kb(gzipped)}             ${times[2].toFixed(0).padStart(4)}  ` +
                `${misses.length ? 'no: ' + misses.join(', ') : 'yes'}`);
  }
  await browser.close();
  await server.close();
  if (over.length) {
    console.log(`over budget: ${over.join('; ')}`);
    process.exitCode = 1;
  }
}

if (import.meta.url === `file://${process.argv[1]}`) await main();
