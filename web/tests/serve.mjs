// A static file server on the loopback address for the browser tests and
// the budget's measurements: serves one folder, nothing else.
import fs from 'node:fs/promises';
import http from 'node:http';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.gif': 'image/gif',
  '.txt': 'text/plain; charset=utf-8',
};

// Starts serving `root` on 127.0.0.1 at a free port; resolves to
// { url, close() }.
export async function serveFolder(root) {
  const base = path.resolve(root);
  const server = http.createServer(async (request, response) => {
    const wanted = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.join(base, wanted.endsWith('/') ? wanted + 'index.html' : wanted);
    if (!file.startsWith(base + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await fs.readFile(file);
      response.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': body.length,
      });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

// node serve.mjs DIR: serves DIR until stopped, to play the programs by hand.
if (import.meta.url === `file://${process.argv[1]}`) {
  const served = await serveFolder(process.argv[2] || '.');
  console.log(`serving ${path.resolve(process.argv[2] || '.')}: open ${served.url}/ in a browser (Ctrl+C stops)`);
}
