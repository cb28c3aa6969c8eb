// The pages carry no file system: the host calls each program's WebAssembly
// imports are the ones web/src/library.js answers (as on a host with no
// files), or the C library's writing to the page's print functions. A new
// host call that no answer covers would otherwise do nothing and report
// success.
//
// WEB_TEST_PAGES: the pages (default build/web/web).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const webDir = process.env.WEB_TEST_PAGES || path.join(here, '../../build/web/web');
const library = fs.readFileSync(path.join(here, '../src/library.js'), 'utf8');

// The JavaScript name of each function library.js gives the program.
const answered = new Set([...library.matchAll(/^ {2}(\w+): function/gm)].map((m) => '_' + m[1]));
// fd_write is emscripten's own: without a file system it writes to print and printErr.
const printing = new Set(['_fd_write']);
const isHostCall = (name) => /^(___syscall_|_fd_)/.test(name);

// The JavaScript functions a page's glue hands its WebAssembly as imports.
function importsOf(js) {
  const table = js.match(/var asmLibraryArg=\{([^}]*)\}/);
  assert.ok(table, 'the glue names its imports');
  return [...table[1].matchAll(/"[^"]+":(\w+)/g)].map((m) => m[1]);
}

test('every host call of every page is answered by the page, and no file system is carried',
     () => {
  const pages = fs.readdirSync(webDir).filter((f) => f.endsWith('.js')).sort();
  assert.ok(pages.length > 0, `no pages in ${webDir}`);
  assert.ok(answered.has('___syscall_open') && answered.has('_fd_read'), 'library.js read');
  for (const page of pages) {
    const js = fs.readFileSync(path.join(webDir, page), 'utf8');
    const calls = importsOf(js).filter(isHostCall);
    assert.ok(calls.includes('_fd_write'), `${page}: writes to print`);
    const unanswered = calls.filter((c) => !answered.has(c) && !printing.has(c));
    assert.deepEqual(unanswered, [], `${page}: host calls without an answer`);
    assert.doesNotMatch(js, /\bvar FS=|MEMFS/, `${page}: carries a file system`);
  }
});
