// The loopback file server: gzipped copies go out where the browser takes
// them, the files themselves otherwise; nothing outside the folder.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import zlib from 'node:zlib';

import { serveFolder, takesGzip } from './serve.mjs';

let dir, server;
const PAGE = '<!doctype html><p>page</p>';
const CODE = 'console.log("the whole script");';

before(async () => {
  dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vga16-serve-'));
  fs.writeFileSync(path.join(dir, 'index.html'), PAGE);
  fs.writeFileSync(path.join(dir, 'p.js'), CODE);
  fs.writeFileSync(path.join(dir, 'p.js.gz'), zlib.gzipSync(CODE));
  fs.writeFileSync(path.join(dir, 'p.wasm'), Buffer.from([0, 97, 115, 109]));
  fs.writeFileSync(path.join(os.tmpdir(), 'vga16-serve-outside.txt'), 'outside');
  server = await serveFolder(dir);
});

after(async () => {
  await server?.close();
  fs.rmSync(dir, { recursive: true, force: true });
});

// The raw reply: status, headers and the bytes as sent (not decoded).
function get(pathname, acceptEncoding) {
  return new Promise((resolve, reject) => {
    const headers = acceptEncoding === undefined ? {} : { 'Accept-Encoding': acceptEncoding };
    http.get(`${server.url}${pathname}`, { headers }, (reply) => {
      const chunks = [];
      reply.on('data', (c) => chunks.push(c));
      reply.on('end', () => resolve({ status: reply.statusCode, headers: reply.headers,
                                      body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

describe('serving a folder', () => {
  const cases = [
    { what: 'a gzipped copy to a browser that takes gzip', path: '/p.js', accept: 'gzip, deflate, br',
      encoding: 'gzip', type: 'text/javascript; charset=utf-8', text: CODE },
    { what: 'the file itself to one that does not', path: '/p.js', accept: undefined,
      encoding: undefined, type: 'text/javascript; charset=utf-8', text: CODE },
    { what: 'the file itself when gzip is refused', path: '/p.js', accept: 'gzip;q=0, br',
      encoding: undefined, type: 'text/javascript; charset=utf-8', text: CODE },
    { what: 'the file itself where it has no gzipped copy', path: '/p.wasm', accept: 'gzip',
      encoding: undefined, type: 'application/wasm', bytes: [0, 97, 115, 109] },
    { what: 'the folder\'s index for its root', path: '/', accept: 'gzip',
      encoding: undefined, type: 'text/html; charset=utf-8', text: PAGE },
  ];
  for (const c of cases) {
    test(c.what, async () => {
      const reply = await get(c.path, c.accept);
      assert.equal(reply.status, 200);
      assert.equal(reply.headers['content-type'], c.type);
      assert.equal(reply.headers['content-encoding'], c.encoding);
      assert.equal(Number(reply.headers['content-length']), reply.body.length);
      const body = c.encoding === 'gzip' ? zlib.gunzipSync(reply.body) : reply.body;
      if (c.text !== undefined) assert.equal(body.toString('utf8'), c.text);
      else assert.deepEqual([...body], c.bytes);
    });
  }

  test('a missing file is 404 and a path out of the folder 403', async () => {
    assert.equal((await get('/missing.js', 'gzip')).status, 404);
    assert.equal((await get('/..%2Fvga16-serve-outside.txt')).status, 403);
  });

  test('Accept-Encoding values', () => {
    const cases = [['gzip', true], ['br, gzip', true], ['*', true], ['GZIP', true],
                   ['gzip;q=0', false], ['gzip; q=0.5', true], ['deflate, br', false], ['', false]];
    for (const [value, takes] of cases) assert.equal(takesGzip(value), takes, value);
  });
});
