// A static file server on the loopback address for the browser tests and
// the budget's measurements: serves one folder, nothing else. Where a file
// has a gzipped copy beside it (NAME.gz) and the browser takes gzip, the copy
// goes out as it is, with its encoding said.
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

// Whether an Accept-Encoding header takes gzip (and does not refuse it with q=0).
export function takesGzip(accept = '') {
  return accept.split(',').some((part) => {
    const [coding, ...params] = part.trim().split(';').map((t) => t.trim());
    const q = params.find((p) => p.startsWith('q='));
    return (coding.toLowerCase() === 'gzip' || coding === '*') && !(q && Number(q.slice(2)) === 0);
  });
}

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
    const headers = {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Vary': 'Accept-Encoding',
    };
    try {
      let body = null;
      if (takesGzip(request.headers['accept-encoding'])) {
        body = await fs.readFile(file + '.gz').catch(() => null);
        if (body) headers['Content-Encoding'] = 'gzip';
      }
      body ??= await fs.readFile(file);
      headers['Content-Length'] = body.length;
      response.writeHead(200, headers);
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
