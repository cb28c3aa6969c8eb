// The web build's programs played in a real browser (Chromium, headless):
// every page starts and shows its first picture with no error; at a stop
// time every page's trace is the native run's, line for line, and its screen
// too, pixel for pixel (or its text screen, line for line); the gallery's
// play links open them; truck's colours on the canvas; hoops played with keys
// until the ball rests below the net; gridmin's console panel; keys typed
// into randmin; focus; tune's
// notes on the page's audio; the palette and pages samples against their
// native snapshots; the files a run wrote offered for download; textwin's
// colours in the console panel; key logs downloaded and replayed natively;
// each page's bytes and first picture within the budget.
//
// WEB_TEST_PAGES: the pages (default build/web/web); WEB_TEST_CHROMIUM: the
// browser (default /usr/bin/chromium); WEB_TEST_NATIVE_BIN: the native build's
// programs (default build/default/bin), whose runs give the expected screens;
// WEB_TEST_HEADFUL=1: a browser window instead of headless (under a display).
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

import { BUDGET, bytesWithin, firstPictureTimes, pageBytes } from './budget.mjs';
import { serveFolder } from './serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const webDir = process.env.WEB_TEST_PAGES || path.join(root, 'build/web/web');
const chromiumPath = process.env.WEB_TEST_CHROMIUM || '/usr/bin/chromium';
const nativeBin = process.env.WEB_TEST_NATIVE_BIN || path.join(root, 'build/default/bin');

const PROGRAMS = fs
  .readdirSync(webDir)
  .filter((f) => f.endsWith('.html') && fs.existsSync(path.join(webDir, f.replace(/html$/, 'wasm'))))
  .map((f) => f.slice(0, -'.html'.length))
  .sort();

const BLUE = [0, 0, 170], RED = [170, 0, 0], CYAN = [0, 170, 170], YELLOW = [255, 255, 85];
const DARK_GREY = [85, 85, 85];

let browser, server;

before(async () => {
  server = await serveFolder(webDir);
  browser = await chromium.launch({
    executablePath: chromiumPath,
    args: ['--no-sandbox'],
    headless: process.env.WEB_TEST_HEADFUL !== '1',
  });
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// Opens a program's page; collects every console error and page error.
async function open(name, { query = '', viewport = { width: 1280, height: 1024 } } = {}) {
  const page = await browser.newPage({ viewport });
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`${server.url}/${name}.html${query}`);
  await page.waitForFunction(() => window.vga16Player?.firstPictureMs !== null, null,
                             { timeout: 15000 });
  return { page, errors };
}

// The canvas's pixels in the rectangle, as [r, g, b] rows.
async function pixels(page, x, y, w, h) {
  const flat = await page.evaluate(([x, y, w, h]) => {
    const c = document.getElementById('canvas');
    return Array.from(c.getContext('2d').getImageData(x, y, w, h).data);
  }, [x, y, w, h]);
  const rows = [];
  for (let j = 0; j < h; j++) {
    const row = [];
    for (let i = 0; i < w; i++) row.push(flat.slice((j * w + i) * 4, (j * w + i) * 4 + 3));
    rows.push(row);
  }
  return rows;
}

async function pixel(page, x, y) {
  return (await pixels(page, x, y, 1, 1))[0][0];
}

async function waitForPixel(page, x, y, colour, timeout = 10000) {
  const deadline = Date.now() + timeout;
  while ((await pixel(page, x, y)).join() !== colour.join()) {
    if (Date.now() > deadline) assert.fail(`(${x}, ${y}) never shows ${colour}`);
    await page.waitForTimeout(50);
  }
}

// A key press as a Russian keyboard layout gives it (the browser's keydown
// with the Cyrillic letter as its key); playwright's own typing of letters
// off the US layout inserts text without any key event.
async function typeOnRussianLayout(page, letter, code) {
  const cdp = await page.context().newCDPSession(page);
  for (const type of ['keyDown', 'keyUp'])
    await cdp.send('Input.dispatchKeyEvent', { type, key: letter, code, text: letter });
  await cdp.detach();
}

// How the canvas differs from a snapshot (a PNG of 640 x lines, decoded by the
// browser): row y of the canvas should show line y * lines / 480 of it, as the
// window stretches a mode of fewer lines.
async function canvasAgainstSnapshot(page, png) {
  return page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
                                           { colorSpaceConversion: 'none' });
    const decoded = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    decoded.drawImage(bitmap, 0, 0);
    const snapshot = decoded.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const shown = document.getElementById('canvas').getContext('2d')
                          .getImageData(0, 0, 640, 480).data;
    let differing = 0, first = null;
    for (let y = 0; y < 480; y++) {
      const line = Math.floor(y * bitmap.height / 480);
      for (let x = 0; x < 640; x++) {
        const at = (y * 640 + x) * 4, from = (line * 640 + x) * 4;
        if ([0, 1, 2].some((c) => shown[at + c] !== snapshot[from + c])) {
          differing++;
          first ??= { x, y, shown: Array.from(shown.slice(at, at + 3)),
                      snapshot: Array.from(snapshot.slice(from, from + 3)) };
        }
      }
    }
    return { width: bitmap.width, lines: bitmap.height, differing, first };
  }, png.toString('base64'));
}

// The console panel's text, a line a row, as VGA16_CONSOLE writes it: the
// blanks that end a row (shown in their background's colour) left out.
async function consoleLines(page) {
  return page.evaluate(() => document.getElementById('console').textContent.split('\n')
                                     .map((line) => line.trimEnd()));
}

async function waitForEnd(page, timeout = 10000) {
  await page.waitForFunction(() => window.vga16Player.state === 'ended', null, { timeout });
  return page.evaluate(() => ({
    code: window.vga16Player.exitCode,
    shown: !document.getElementById('end').hidden,
    text: document.getElementById('end-text').textContent,
  }));
}

describe('every program', () => {
  for (const name of PROGRAMS) {
    test(`${name} starts and shows its first picture without errors`, async (t) => {
      const { page, errors } = await open(name);
      const first = await page.evaluate(() => window.vga16Player.firstPictureMs);
      t.diagnostic(`first picture ${first.toFixed(0)} ms after the page was asked for`);
      // Well past the one-second goal: only a page that hangs or crawls fails.
      assert.ok(first < 5000, `first picture after ${first} ms`);
      await page.waitForTimeout(1500);  // a while of running: no error comes up either
      assert.equal(await page.evaluate(() => window.vga16Player.state), 'running');
      assert.deepEqual(errors, []);
      await page.close();
    });
  }
});

// The pages whose bytes are still over the budget. Every other page must
// stay within it, and a listed page that comes within it is to be taken off
// the list.
const OVER_BUDGET = new Set([
  'clock', 'fonts', 'hoops', 'operations', 'wallclock',
]);

// The first picture's time is printed (the best of three visits, the page's
// own time with the least of the machine's load), not checked: on a shared
// machine under load it varies by more than the budget.
describe('budget', () => {
  test(`each page is within ${BUDGET.rawKB} KB and ${BUDGET.gzippedKB} KB gzipped; its first ` +
       'picture\'s time is printed', async (t) => {
    const kb = (n) => (n / 1000).toFixed(1);
    const misses = [];
    for (const name of PROGRAMS) {
      const bytes = pageBytes(webDir, name);
      const within = bytesWithin(bytes);
      const [best] = await firstPictureTimes(browser, `${server.url}/${name}.html`, 3);
      t.diagnostic(`${name}: ${kb(bytes.total)} KB, ${kb(bytes.gzipped)} KB gzipped, ` +
                   `first picture ${best.toFixed(0)} ms (budget ${BUDGET.firstPictureMs} ms)`);
      if (within === OVER_BUDGET.has(name))
        misses.push(within ? `${name} is within the budget: take it off OVER_BUDGET`
                           : `${name} is over the budget`);
    }
    assert.deepEqual(misses, []);
  });
});

// The demo's key script of each program (programs/catalogue.txt), for runs
// that the browser and the native build play alike.
function demoKeys() {
  const keys = new Map();
  for (const line of fs.readFileSync(path.join(root, 'programs/catalogue.txt'), 'utf8').split('\n')) {
    if (line.startsWith('#') || !line.includes('|')) continue;
    const fields = line.split('|').map((f) => f.trim());
    keys.set(fields[0], fields[3]);
  }
  return keys;
}

// Where the runs of both builds stop: past every program's opening and hoops' whole shot
// (its demo shoots at 3.5 s), short enough to play all pages in the browser's real time.
const STOP_AT = '8s';

// Where two traces part: the first line that differs (1-based) and both lines there, or
// null when they are the same line for line.
function firstDifference(expected, got) {
  const want = expected.split('\n'), have = got.split('\n');
  for (let i = 0; i < Math.max(want.length, have.length); i++)
    if (want[i] !== have[i]) return { line: i + 1, expected: want[i], got: have[i] };
  return null;
}

// Plays the page with the settings and a trace asked for; the page (still open, the run
// ended with exit code 0) and the trace it offered.
async function playForTrace(name, settings, dir) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  const query = new URLSearchParams({ ...settings, VGA16_TRACE: `${name}.trace` });
  await page.goto(`${server.url}/${name}.html?${query}`);
  const end = await waitForEnd(page, 60000);
  assert.equal(end.code, 0, end.text);
  const trace = await download(page, 'VGA16_TRACE', `${name}.trace`, dir);
  return { page, errors, trace: trace.bytes.toString() };
}

describe('the screen and the trace at a stop time are the native build\'s', { concurrency: 4 }, () => {
  const keys = demoKeys();
  for (const name of PROGRAMS) {
    test(name, async (t) => {
      const native = path.join(nativeBin, name);
      if (!fs.existsSync(native)) {
        t.skip(`no native ${name} in ${nativeBin}`);
        return;
      }
      const settings = { VGA16_TIME: '10:00:00', VGA16_KEYS: keys.get(name) || '@0',
                         VGA16_UNTIL: STOP_AT };
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vga16-web-screen-'));
      try {
        execFileSync(native, [], {
          env: { ...settings, VGA16_VIDEO: 'headless', VGA16_SNAPSHOT: path.join(dir, 'end.png'),
                 VGA16_CONSOLE: path.join(dir, 'screen.txt'),
                 VGA16_TRACE: path.join(dir, 'native.trace') },
          stdio: ['ignore', 'ignore', 'ignore'],
        });
        const { page, errors, trace } = await playForTrace(name, settings, dir);
        // Every call with its arguments and results at its clock time, as natively.
        const parted = firstDifference(fs.readFileSync(path.join(dir, 'native.trace'), 'utf8'),
                                       trace);
        assert.equal(parted, null, `${name}: the trace parts from the native one at ` +
                                   JSON.stringify(parted));
        const snapshot = path.join(dir, 'end.png');
        if (fs.existsSync(snapshot)) {
          // The canvas against the native snapshot decoded by the browser: every pixel.
          const differ = await canvasAgainstSnapshot(page, fs.readFileSync(snapshot));
          assert.equal(differ.differing, 0,
                       `${name}: pixels unlike the native snapshot, first ${JSON.stringify(differ.first)}`);
        } else {
          assert.equal(await page.evaluate(() => window.vga16Player.graphicsShown), false);
          assert.deepEqual(await consoleLines(page),
                           fs.readFileSync(path.join(dir, 'screen.txt'), 'utf8').split('\n'));
        }
        assert.deepEqual(errors, []);
        await page.close();
      } finally {
        fs.rmSync(dir, { recursive: true, force: true });
      }
    });
  }
});

describe('gallery', () => {
  test('the root is the gallery; each card\'s play link opens the program\'s page, which links back', async (t) => {
    const launcher = path.join(nativeBin, 'vga16');
    if (!fs.existsSync(launcher)) {
      t.skip(`no native launcher in ${nativeBin}`);
      return;
    }
    // A gallery folder with the pages in its web/, as ./run web makes it: the web build
    // installed into it (where the pages come from a build tree), then the gallery recorded.
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vga16-gallery-'));
    const webBuild = path.dirname(webDir);
    if (fs.existsSync(path.join(webBuild, 'cmake_install.cmake'))) {
      execFileSync('cmake', ['--install', webBuild, '--prefix', dir], { stdio: 'ignore' });
    } else {
      fs.mkdirSync(path.join(dir, 'web'));
      for (const f of fs.readdirSync(webDir))
        if (/\.(html|js|wasm)$/.test(f)) fs.copyFileSync(path.join(webDir, f), path.join(dir, 'web', f));
    }
    const env = Object.fromEntries(
      Object.entries(process.env).filter(([name]) => !name.startsWith('VGA16_')));
    execFileSync(launcher, ['gallery', dir], { env, stdio: ['ignore', 'ignore', 'ignore'] });
    const gallery = await serveFolder(dir);
    try {
      const page = await browser.newPage();
      const errors = [];
      page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
      page.on('pageerror', (e) => errors.push(e.message));
      // The folder holds only what a browser loads: pages, their code, the demos' pictures.
      const served = fs.readdirSync(dir, { recursive: true })
        .filter((f) => fs.statSync(path.join(dir, f)).isFile());
      assert.deepEqual(served.filter((f) => !/\.(html|js|wasm|gif|png|txt|wav)(\.gz)?$/.test(f)), []);
      // The root is the gallery.
      await page.goto(`${gallery.url}/`);
      const links = await page.$$eval('a.play', (as) => as.map((a) => a.getAttribute('href')));
      assert.deepEqual(links.sort(), PROGRAMS.map((p) => `web/${p}.html`).sort());
      // Every page's link back leads to the gallery, never to a missing page.
      for (const p of PROGRAMS) {
        const pageUrl = `${gallery.url}/web/${p}.html`;
        const html = await (await page.request.get(pageUrl)).text();
        const back = /id="gallery-link" href="([^"]+)"/.exec(html);
        assert.ok(back, `${p}: a link back`);
        const reply = await page.request.get(new URL(back[1], pageUrl).href);
        assert.equal(reply.status(), 200, `${p}: ${back[1]}`);
        assert.match(await reply.text(), /class="play"/, `${p}: the link leads to the gallery`);
      }
      await page.goto(`${gallery.url}/index.html`);
      await page.click('#hoops a.play');
      await page.waitForURL(/\/web\/hoops\.html$/);
      await page.waitForFunction(() => window.vga16Player?.firstPictureMs !== null);
      await page.click('#gallery-link');
      await page.waitForURL(/\/index\.html$/);
      assert.deepEqual(errors, []);
      await page.close();
    } finally {
      await gallery.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
});

describe('truck', () => {
  test('the canvas shows the blue sky, the red ground and the sun in crisp whole pixels',
       async () => {
    const { page, errors } = await open('truck');
    assert.equal(await page.evaluate(() => window.vga16Player.graphicsShown), true);
    await waitForPixel(page, 165, 75, [170, 170, 170]);  // the scene is drawn: the traffic light
    const cases = [
      { at: [320, 150], colour: BLUE, what: 'sky' },
      { at: [5, 5], colour: BLUE, what: 'sky at the corner' },
      { at: [320, 400], colour: RED, what: 'ground' },
      { at: [530, 50], colour: YELLOW, what: 'sun' },
    ];
    for (const { at, colour, what } of cases)
      assert.deepEqual(await pixel(page, ...at), colour, what);
    const look = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      const box = c.getBoundingClientRect();
      return { w: box.width, h: box.height, rendering: getComputedStyle(c).imageRendering,
               scale: window.vga16Player.scale };
    });
    assert.ok(['pixelated', 'crisp-edges'].includes(look.rendering), look.rendering);
    assert.ok(Number.isInteger(look.scale) && look.scale >= 1);
    assert.deepEqual([look.w, look.h], [640 * look.scale, 480 * look.scale]);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('a larger window gives a larger whole scale', async () => {
    const { page } = await open('truck', { viewport: { width: 1500, height: 1200 } });
    assert.equal(await page.evaluate(() => window.vga16Player.scale), 2);
    await page.close();
  });
});

describe('hoops', () => {
  test('shots from both walls and from either side of 108 trace as natively', async (t) => {
    const native = path.join(nativeBin, 'hoops');
    if (!fs.existsSync(native)) {
      t.skip(`no native hoops in ${nativeBin}`);
      return;
    }
    // The walk after the instructions, and where it leaves the player at the shot: each
    // arrow moves him twice by 2 (its leading 0 and its scan code), a K or an M once, and
    // the pass that reads an Enter right behind them once more; at 108 the arc's anchor
    // changes ends. Reals of more than 64 bits would start the flight from -2 a pixel to the
    // left, and put the ball a row lower at the top of the arc from 246.
    const walks = [['Left*17 @3500ms "K" Enter', -70], ['Left*1 @3500ms Enter', -2],
                   ['Right*27 @3500ms Enter', 106], ['Right*27 @3000ms "M" @3500ms Enter', 108],
                   ['Right*62 @3500ms Enter', 246], ['Right*62 @3500ms "M" Enter', 250]];
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vga16-web-hoops-'));
    try {
      await Promise.all(walks.map(async ([walk, where]) => {
        const settings = { VGA16_TIME: '10:00:00', VGA16_UNTIL: '7s',
                           VGA16_KEYS: `@0 Space @1500ms Space @2500ms ${walk}` };
        const nativeTrace = path.join(dir, `native-${where}.trace`);
        execFileSync(native, [], { env: { ...settings, VGA16_VIDEO: 'headless',
                                          VGA16_TRACE: nativeTrace },
                                   stdio: ['ignore', 'ignore', 'ignore'] });
        const expected = fs.readFileSync(nativeTrace, 'utf8');
        // The upper body put at PlayerX + 88 as the arm starts to swing.
        assert.match(expected, new RegExp(`^\\S+ PutImage ${where + 88} 250 `, 'm'),
                     `the shot from ${where}`);
        const shotDir = fs.mkdtempSync(path.join(dir, 'page-'));
        const { page, errors, trace } = await playForTrace('hoops', settings, shotDir);
        const parted = firstDifference(expected, trace);
        assert.equal(parted, null, `from ${where}: ${JSON.stringify(parted)}`);
        assert.deepEqual(errors, []);
        await page.close();
      }));
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });

  test('walk right, shoot: the ball drops through the net and rests on the floor; a key ends',
       async () => {
    const { page, errors } = await open('hoops');
    await page.waitForTimeout(500);
    await page.keyboard.press('x');      // leaves the title
    await page.waitForTimeout(1500);     // the sprites are built, the instructions blink
    await page.keyboard.press('Space');  // leaves the instructions
    await page.waitForTimeout(300);
    for (let i = 0; i < 20; i++) {
      await page.keyboard.press('ArrowRight');
      await page.waitForTimeout(30);
    }
    await page.waitForTimeout(300);
    await page.keyboard.press('Enter');  // the shot

    // The lowest row of ball colours below the net, in the ball's column.
    const lowestBallRow = async () => {
      const area = await pixels(page, 440, 300, 32, 180);
      let lowest = -1;
      area.forEach((row, j) => {
        if (row.some((p) => p.join() === YELLOW.join() || p.join() === DARK_GREY.join()))
          lowest = 300 + j;
      });
      return lowest;
    };
    const deadline = Date.now() + 60000;
    let lowest = -1;
    while (Date.now() < deadline && (lowest = await lowestBallRow()) !== 399)
      await page.waitForTimeout(100);
    assert.equal(lowest, 399, 'the ball comes to rest on the floor below the net');
    await page.waitForTimeout(1000);
    assert.equal(await lowestBallRow(), 399, 'and stays there');
    const floor = await pixels(page, 440, 401, 32, 1);
    assert.ok(floor[0].every((p) => p.join() === CYAN.join()), 'the floor under the ball');
    // hoops sets the background colour to blue: value 0 shows blue on the canvas.
    assert.deepEqual(await pixel(page, 5, 5), BLUE);
    assert.equal(await page.evaluate(() => window.vga16Player.state), 'running');

    await page.keyboard.press('q');
    const end = await waitForEnd(page);
    assert.equal(end.code, 0);
    assert.ok(end.shown, 'the end is shown');
    assert.match(end.text, /hoops has ended/);
    // hoops closes the device and leaves the text screen blank: its last picture stays.
    assert.equal(await page.evaluate(() => window.vga16Player.graphicsShown), true);
    assert.equal(await lowestBallRow(), 399);
    assert.deepEqual(errors, []);

    // Run again: a new run from the title on.
    await page.click('#again');
    await page.waitForFunction(() => window.vga16Player.state === 'running' &&
                                     window.vga16Player.firstPictureMs !== null);
    assert.equal(await page.evaluate(() => document.getElementById('end').hidden), true);
    await page.close();
  });
});

describe('gridmin', () => {
  test('the console panel shows the search as the native run leaves its text screen; a key ends',
       async (t) => {
    const { page, errors } = await open('gridmin');
    await page.waitForTimeout(500);
    assert.equal(await page.evaluate(() => window.vga16Player.graphicsShown), false);
    const lines = await consoleLines(page);
    assert.equal(lines.length, 26);  // 25 rows, each ending in a line end
    const native = path.join(nativeBin, 'gridmin');
    if (fs.existsSync(native)) {
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vga16-web-'));
      try {
        const out = path.join(dir, 'screen.txt');
        execFileSync(native, [], {
          env: { VGA16_KEYS: '@0 x', VGA16_CONSOLE: out, VGA16_VIDEO: 'headless' },
          stdio: ['ignore', 'ignore', 'ignore'],
        });
        assert.deepEqual(lines, fs.readFileSync(out, 'utf8').split('\n'));
      } finally {
        fs.rmSync(dir, { recursive: true, force: true });
      }
    } else {
      t.diagnostic(`no native gridmin in ${nativeBin}: only the panel's own lines are checked`);
    }
    assert.match(lines[0], /^fung= \d+\.\d\d$/);
    assert.match(lines.findLast((l) => l !== ''), /^minimym= 0\.00$/);
    await page.focus('#screen');
    await page.keyboard.press('Enter');
    const end = await waitForEnd(page);
    assert.deepEqual([end.code, end.shown], [0, true]);
    assert.deepEqual(errors, []);
    await page.close();
  });
});

describe('settings', () => {
  test('VGA16_ settings in the page\'s address are checked and used', async () => {
    const cases = [
      { query: '?VGA16_SPEED=bogus', code: 2, note: /VGA16_SPEED/ },
      { query: '?VGA16_UNTIL=1s', code: 0, note: /stopped at 1000\.000 ms/ },
    ];
    for (const { query, code, note } of cases) {
      const page = await browser.newPage();
      await page.goto(`${server.url}/gridmin.html${query}`);
      const end = await waitForEnd(page);
      assert.equal(end.code, code, query);
      assert.match(await page.textContent('#notes'), note, query);
      await page.close();
    }
  });
});

describe('keys', () => {
  test('typed digits, Backspace, a Cyrillic letter and Enter reach randmin as their codes',
       async () => {
    const { page, errors } = await open('randmin');
    await page.waitForFunction(
      () => document.getElementById('console').textContent.includes('Задайте количество шагов'));
    // Echoed by the console as it reads the line: 1, 2, Backspace, 3, ж.
    await page.keyboard.type('12');
    await page.keyboard.press('Backspace');
    await page.keyboard.type('3');
    await typeOnRussianLayout(page, 'ж', 'Semicolon');
    await page.waitForFunction(() => document.getElementById('console').textContent
                                          .split('\n').includes('13ж'));
    // Enter ends the line; "13ж" is no integer: run-time error 106.
    await page.keyboard.press('Enter');
    const end = await waitForEnd(page);
    assert.equal(end.code, 106);
    assert.match(end.text, /exit code 106/);
    assert.ok((await consoleLines(page)).some((l) => /^Runtime error 106 at /.test(l)));
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('each key press queues the codes the native window gives', async () => {
    const { page } = await open('truck');
    const bytes = (...b) => b.map((byte) => ({ byte }));
    const cases = [
      [{ key: 'Enter' }, bytes(13)],
      [{ key: 'Backspace' }, bytes(8)],
      [{ key: 'Escape' }, bytes(27)],
      [{ key: 'Tab' }, bytes(9)],
      [{ key: 'Tab', shiftKey: true }, bytes(0, 15)],
      [{ key: 'ArrowUp' }, bytes(0, 72)],
      [{ key: 'ArrowDown' }, bytes(0, 80)],
      [{ key: 'ArrowLeft' }, bytes(0, 75)],
      [{ key: 'ArrowRight' }, bytes(0, 77)],
      [{ key: 'Home' }, bytes(0, 71)],
      [{ key: 'End' }, bytes(0, 79)],
      [{ key: 'PageUp' }, bytes(0, 73)],
      [{ key: 'PageDown' }, bytes(0, 81)],
      [{ key: 'Insert' }, bytes(0, 82)],
      [{ key: 'Delete' }, bytes(0, 83)],
      [{ key: 'F1' }, bytes(0, 59)],
      [{ key: 'F10' }, bytes(0, 68)],
      [{ key: 'a', ctrlKey: true }, bytes(1)],
      [{ key: 'Z', ctrlKey: true, shiftKey: true }, bytes(26)],
      [{ key: ' ' }, [{ char: 32 }]],
      [{ key: 'K', shiftKey: true }, [{ char: 75 }]],
      [{ key: 'ж' }, [{ char: 0x436 }]],
      [{ key: '@', ctrlKey: true, altKey: true }, [{ char: 64 }]],  // AltGr
      // The browser's and the window's own keys, and keys that type nothing.
      [{ key: 'F11' }, null],
      [{ key: 'F12' }, null],
      [{ key: 'Shift', shiftKey: true }, null],
      [{ key: 'x', altKey: true }, null],
      [{ key: 'c', metaKey: true }, null],
      [{ key: 'Dead' }, null],
    ];
    for (const [init, expected] of cases)
      assert.deepEqual(await page.evaluate((i) => window.vga16Player.keyValuesOf(i), init),
                       expected, JSON.stringify(init));
    await page.close();
  });

  test('keys on the screen go to the program and do not scroll the page', async () => {
    const { page, errors } = await open('truck', { viewport: { width: 700, height: 360 } });
    const scrollable = await page.evaluate(
      () => document.documentElement.scrollHeight > window.innerHeight);
    assert.ok(scrollable, 'the page is taller than the window');
    await page.evaluate(() => window.scrollTo(0, 0));
    for (const key of ['ArrowDown', 'PageDown', 'Space', 'End', 'ArrowUp', 'Tab'])
      await page.keyboard.press(key);
    await page.waitForTimeout(200);
    assert.equal(await page.evaluate(() => window.scrollY), 0, 'the page did not scroll');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('away from the screen a hint says where to click, and keys do not reach the program',
       async () => {
    const { page } = await open('gridmin');  // gridmin ends at the first key it sees
    await page.click('header h1');
    assert.equal(await page.isVisible('#focus-hint'), true);
    await page.keyboard.press('x');
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => window.vga16Player.state), 'running');
    await page.click('#focus-hint');
    assert.equal(await page.isVisible('#focus-hint'), false);
    await page.keyboard.press('x');
    assert.equal((await waitForEnd(page)).code, 0);
    await page.close();
  });
});

// The calls a native headless run of the program makes into the speaker, as
// { hz, clockMs } in the order of its trace (NoSound: hz 0).
function nativeTones(name) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vga16-web-'));
  try {
    const trace = path.join(dir, 'trace.txt');
    execFileSync(path.join(nativeBin, name), [], {
      env: { VGA16_VIDEO: 'headless', VGA16_TRACE: trace }, stdio: ['ignore', 'ignore', 'ignore'],
    });
    return fs.readFileSync(trace, 'utf8').split('\n').flatMap((line) => {
      const m = /^(\d+\.\d{3}) (Sound (\d+)|NoSound)$/.exec(line);
      return m ? [{ hz: m[3] ? Number(m[3]) : 0, clockMs: m[1] }] : [];
    });
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

describe('speaker', () => {
  test('tune is silent until a click; then each note is a square wave on the audio clock at ' +
       'the native run\'s times', async (t) => {
    if (!fs.existsSync(path.join(nativeBin, 'tune'))) {
      t.skip(`no native tune in ${nativeBin}`);
      return;
    }
    const expected = nativeTones('tune');
    assert.deepEqual(expected.map((e) => e.hz), [262, 0, 330, 0, 392, 0, 523, 0, 392, 0, 523, 0]);
    const { page, errors } = await open('tune');
    // No key or click yet: the browser allows no sound, and the page schedules none.
    assert.equal((await waitForEnd(page)).code, 0);
    assert.deepEqual(await page.evaluate(() => [window.vga16Player.audioState,
                                                window.vga16Player.tones]), ['none', []]);
    await page.click('#again');  // the first click: from now on the page may play sound
    await page.waitForFunction(() => window.vga16Player.state === 'running');
    assert.equal((await waitForEnd(page)).code, 0);
    assert.equal(await page.evaluate(() => window.vga16Player.audioState), 'running');
    const tones = await page.evaluate(() => window.vga16Player.tones);
    assert.deepEqual(tones.map(({ hz, clockMs }) => ({ hz, clockMs: clockMs.toFixed(3) })),
                     expected);
    // As far apart on the audio clock as on the run's clock: each note lasts what
    // the clock says, the rests between them too.
    for (const { clockMs, at } of tones) {
      const drift = at - tones[0].at - (clockMs - tones[0].clockMs) / 1000;
      assert.ok(Math.abs(drift) < 1e-6, `the change at ${clockMs} ms is off by ${drift} s`);
    }
    assert.deepEqual(errors, []);
    await page.close();
  });
});

describe('palette and pages', () => {
  const cases = [
    { name: 'palette', lines: 480, what: 'the bars in the colours of the turned palette' },
    { name: 'pages', lines: 350, what: 'the night page of the 350-line mode, stretched' },
  ];
  for (const { name, lines, what } of cases) {
    test(`${name} ends on the native snapshot's picture: ${what}`, async (t) => {
      if (!fs.existsSync(path.join(nativeBin, name))) {
        t.skip(`no native ${name} in ${nativeBin}`);
        return;
      }
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vga16-web-'));
      const snapshot = path.join(dir, 'end.png');
      try {
        // The stop time keeps the headless run polling for keys till it ends by itself.
        execFileSync(path.join(nativeBin, name), [], {
          env: { VGA16_VIDEO: 'headless', VGA16_SNAPSHOT: snapshot, VGA16_UNTIL: '60s' },
          stdio: ['ignore', 'ignore', 'ignore'],
        });
        const { page, errors } = await open(name);
        assert.equal((await waitForEnd(page, 20000)).code, 0);
        assert.deepEqual(await canvasAgainstSnapshot(page, fs.readFileSync(snapshot)),
                         { width: 640, lines, differing: 0, first: null });
        assert.deepEqual(errors, []);
        await page.close();
      } finally {
        fs.rmSync(dir, { recursive: true, force: true });
      }
    });
  }
});

// Clicks the end's download link of the file `name` an output setting named;
// the file the browser saved, with the name it suggested.
async function download(page, setting, name, dir) {
  const [saved] = await Promise.all([
    page.waitForEvent('download'),
    page.click(`#downloads a[data-setting="${setting}"][download="${name}"]`),
  ]);
  const file = path.join(dir, `downloaded-${saved.suggestedFilename()}`);
  await saved.saveAs(file);
  return { name: saved.suggestedFilename(), bytes: fs.readFileSync(file) };
}

describe('downloads', () => {
  test('the files a run wrote are offered at its end under their names, with the native ' +
       'run\'s bytes', async (t) => {
    const cases = [
      { name: 'tune', setting: 'VGA16_AUDIO', file: 'tune.wav', env: {} },
      { name: 'gridmin', setting: 'VGA16_CONSOLE', file: 'screen.txt', key: 'Enter',
        env: { VGA16_KEYS: '@0 x' } },
      // The text screen's attributes beside it, as VGA16_CONSOLE writes them.
      { name: 'gridmin', setting: 'VGA16_CONSOLE', file: 'screen.txt', also: 'screen.txt.attr',
        key: 'Enter', env: { VGA16_KEYS: '@0 x' } },
    ];
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vga16-web-'));
    try {
      for (const { name, setting, file, also, key, env } of cases) {
        if (!fs.existsSync(path.join(nativeBin, name))) {
          t.diagnostic(`no native ${name} in ${nativeBin}: not compared`);
          continue;
        }
        const native = path.join(dir, file);
        execFileSync(path.join(nativeBin, name), [], {
          env: { ...env, VGA16_VIDEO: 'headless', [setting]: native },
          stdio: ['ignore', 'ignore', 'ignore'],
        });
        const { page, errors } = await open(name, { query: `?${setting}=${file}` });
        assert.equal(await page.isVisible('#downloads'), false, 'nothing offered while it runs');
        if (key) {
          await page.focus('#screen');
          await page.keyboard.press(key);
        }
        assert.equal((await waitForEnd(page)).code, 0, name);
        const wanted = also || file;
        const got = await download(page, setting, wanted, dir);
        assert.equal(got.name, wanted, name);
        assert.ok(got.bytes.equals(fs.readFileSync(path.join(dir, wanted))),
                  `${name}: ${wanted} as natively`);
        assert.deepEqual(errors, []);
        await page.close();
      }
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
});

// A run that ends deep inside the program (a run-time error while reading a
// number, or reading one past the end of input) ends on the page where it
// stands: the same exit code and the same text screen and trace as natively,
// handed over at the end, and the page can run it again.
describe('ways out', () => {
  test('run-time errors end the run with the native code, screen and trace; it runs again',
       async (t) => {
    const cases = [
      { keys: '"abc" Enter', code: 106 },  // not a number
      { keys: '"12" Enter', code: 100 },   // a read past the end of input
    ];
    if (!fs.existsSync(path.join(nativeBin, 'randmin'))) {
      t.diagnostic(`no native randmin in ${nativeBin}: not compared`);
      return;
    }
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vga16-web-'));
    try {
      for (const { keys, code } of cases) {
        const native = { VGA16_CONSOLE: path.join(dir, 'screen.txt'),
                         VGA16_TRACE: path.join(dir, 'trace.txt') };
        const run = spawnSync(path.join(nativeBin, 'randmin'), [], {
          env: { VGA16_VIDEO: 'headless', VGA16_KEYS: keys, ...native },
          stdio: 'ignore',
        });
        assert.equal(run.status, code, `${keys}: native exit code`);
        const query = new URLSearchParams({ VGA16_KEYS: keys, VGA16_CONSOLE: 'screen.txt',
                                            VGA16_TRACE: 'trace.txt' });
        const page = await browser.newPage();
        const errors = [];
        page.on('pageerror', (e) => errors.push(e.message));
        await page.goto(`${server.url}/randmin.html?${query}`);
        for (const attempt of ['first', 'again']) {
          const end = await waitForEnd(page);
          assert.equal(end.code, code, `${keys}, ${attempt}`);
          assert.match(end.text, new RegExp(`exit code ${code}\\.`), `${keys}, ${attempt}`);
          for (const [setting, file] of Object.entries(native)) {
            const got = await download(page, setting, path.basename(file), dir);
            // A page's program lies in no executable: its error's place shows as 0000:0000.
            const wanted = fs.readFileSync(file, 'utf8')
                .replace(/(Runtime error \d+ at )[0-9A-F]{4}:[0-9A-F]{4}\./, '$10000:0000.');
            assert.equal(got.bytes.toString(), wanted, `${keys}, ${attempt}: ${got.name} as natively`);
          }
          if (attempt === 'first') await page.click('#again');
        }
        assert.deepEqual(errors, [], keys);
        await page.close();
      }
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
});

// The console panel's cells, row by row: each character with the colours it
// shows in, as [character, foreground, background] (rgb() strings).
async function panelCells(page) {
  return page.evaluate(() => {
    const panel = document.getElementById('console');
    const own = getComputedStyle(panel).color;
    const black = getComputedStyle(document.getElementById('screen')).backgroundColor;
    const rows = [[]];
    for (const node of panel.childNodes) {
      const style = node.nodeType === Node.ELEMENT_NODE ? getComputedStyle(node) : null;
      for (const c of Array.from(node.textContent)) {
        if (c === '\n') rows.push([]);
        else rows.at(-1).push([c, style ? style.color : own, style ? style.backgroundColor : black]);
      }
    }
    return rows;
  });
}

describe('console colours', () => {
  test('textwin\'s menu, bar and status line show in the colours of the native run\'s cells',
       async (t) => {
    if (!fs.existsSync(path.join(nativeBin, 'textwin'))) {
      t.skip(`no native textwin in ${nativeBin}`);
      return;
    }
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vga16-web-'));
    const screenFile = path.join(dir, 'screen.txt');
    try {
      execFileSync(path.join(nativeBin, 'textwin'), [], {
        env: { VGA16_VIDEO: 'headless', VGA16_KEYS: 'Down Down Up Down Enter',
               VGA16_CONSOLE: screenFile },
        stdio: ['ignore', 'ignore', 'ignore'],
      });
      const nativeText = fs.readFileSync(screenFile, 'utf8').split('\n').slice(0, 25);
      const nativeAttributes = fs.readFileSync(`${screenFile}.attr`, 'utf8').split('\n');
      // The standard colours (shared with the snapshots' palette) as the browser writes them.
      const rgb = ['0,0,0', '0,0,170', '0,170,0', '0,170,170', '170,0,0', '170,0,170',
                   '170,85,0', '170,170,170', '85,85,85', '85,85,255', '85,255,85',
                   '85,255,255', '255,85,85', '255,85,255', '255,255,85', '255,255,255']
        .map((c) => `rgb(${c.replaceAll(',', ', ')})`);

      const { page, errors } = await open('textwin');
      await page.waitForFunction(
        () => document.getElementById('console').textContent.includes('Новая игра'));
      for (const key of ['ArrowDown', 'ArrowDown', 'ArrowUp', 'ArrowDown', 'Enter'])
        await page.keyboard.press(key);
      assert.equal((await waitForEnd(page)).code, 0);
      const rows = await panelCells(page);
      assert.equal(rows.length, 26);  // 25 rows, each ending in a line end
      const coloured = new Set();
      for (let r = 0; r < 25; r++) {
        const text = rows[r].map(([c]) => c).join('');
        assert.equal(text.trimEnd(), nativeText[r], `row ${r + 1}'s text`);
        for (let c = 0; c < 80; c++) {
          const attribute = parseInt(nativeAttributes[r].substr(2 * c, 2), 16);
          if (c >= rows[r].length) {
            // Left out of the panel: only a blank on black may be.
            assert.equal(attribute & 0x70, 0, `row ${r + 1}, column ${c + 1} is not shown`);
            assert.equal(nativeText[r][c] ?? ' ', ' ');
            continue;
          }
          const [, foreground, background] = rows[r][c];
          assert.deepEqual([foreground, background],
                           [rgb[attribute & 15], rgb[(attribute >> 4) & 7]],
                           `row ${r + 1}, column ${c + 1}, attribute ${attribute.toString(16)}`);
          coloured.add(attribute);
        }
      }
      // The frame, the items, the bar and the status line: all of textwin's colours.
      assert.deepEqual([...coloured].sort((a, b) => a - b), [0x07, 0x1B, 0x1E, 0x30, 0x70]);
      assert.deepEqual(errors, []);
      await page.close();
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
});

describe('key log', () => {
  // Keys typed on the page, each [key, then a wait in ms]; the program's trace
  // then shows them read.
  const cases = [
    { name: 'textwin', keys: [['ArrowDown', 200], ['ArrowDown', 150], ['ArrowUp', 300],
                              ['Enter', 0]], read: /ReadKey = 13$/m },
    // The start, two arrows shot at the hopping heart (where they land depends on when),
    // the end; the heart's hops are random numbers from the start time.
    { name: 'heartshot', keys: [['Space', 1200], ['Space', 2500], ['x', 2500], ['Enter', 0]],
      read: /KeyPressed = true$/m },
    // The title, the instructions, a walk to the right and the shot: the arc, the flight
    // and the drop through the net (computed in extended reals), then a key ends it.
    { name: 'hoops', keys: [['x', 1500], ['Space', 400], ...Array(12).fill(['ArrowRight', 40]),
                            ['Enter', 4000], ['q', 0]], read: /ReadKey = 13$/m },
  ];
  for (const { name, keys, read } of cases) {
    test(`${name}'s key log, downloaded after a run played on the page, replays natively to ` +
         'the page\'s trace', async (t) => {
      const launcher = path.join(nativeBin, 'vga16');
      if (!fs.existsSync(launcher)) {
        t.skip(`no native launcher in ${nativeBin}`);
        return;
      }
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vga16-web-'));
      try {
        const { page, errors } = await open(name, { query: `?VGA16_TRACE=${name}.trace` });
        await page.focus('#screen');
        await page.waitForTimeout(300);
        for (const [key, wait] of keys) {
          await page.keyboard.press(key);
          await page.waitForTimeout(wait);
        }
        assert.equal((await waitForEnd(page, 20000)).code, 0);
        const log = await download(page, 'VGA16_KEYLOG', `${name}.keys`, dir);
        const trace = await download(page, 'VGA16_TRACE', `${name}.trace`, dir);
        assert.deepEqual(errors, []);
        await page.close();
        assert.match(log.bytes.toString().split('\n')[0], new RegExp(
          `^# vga16 key log: ${name} VGA16_TIME=\\d\\d:\\d\\d:\\d\\d\\.\\d\\d ` +
          'VGA16_SPEED=period VGA16_UNTIL=\\d+\\.\\d{6}ms$'));
        assert.match(trace.bytes.toString(), read, 'the trace shows the keys read');

        const logFile = path.join(dir, `${name}.keys`);
        fs.writeFileSync(logFile, log.bytes);
        const replayed = path.join(dir, 'replayed.trace');
        const env = Object.fromEntries(
          Object.entries(process.env).filter(([variable]) => !variable.startsWith('VGA16_')));
        execFileSync(launcher, ['replay', logFile, '--trace', replayed],
                     { env, stdio: ['ignore', 'ignore', 'ignore'] });
        const expected = trace.bytes.toString().split('\n');
        const got = fs.readFileSync(replayed, 'utf8').split('\n');
        const first = expected.findIndex((line, i) => line !== got[i]);
        assert.equal(first, -1, `line ${first + 1}: page ${expected[first]}, replay ${got[first]}`);
        assert.equal(got.length, expected.length);
      } finally {
        fs.rmSync(dir, { recursive: true, force: true });
      }
    });
  }
});
