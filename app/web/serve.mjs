// A small static web server for the built web game (scripts/serve-web, the browser tests).
//
//   node serve.mjs SITE_DIR [--host 127.0.0.1] [--port 8080]
//
// Serves the folder with the types the game needs (application/wasm, the web manifest, SVG,
// MP3), gzip-compressed for browsers that take it (all but the MP3s, which do not shrink), and
// "Cache-Control: no-cache" with ETags, so that a new build shows on the next load while an
// unchanged file is only revalidated; the service worker keeps the game for offline play. Used as
// a module, serve() also records each request, how many bytes went out and when (`at`: ms since
// the epoch, as a page's performance.timeOrigin + performance.now() tells its own events).
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import {fileURLToPath} from "node:url";
import zlib from "node:zlib";

const TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".mp3": "audio/mpeg",
};
const COMPRESSED = new Set([".html", ".js", ".wasm", ".json", ".webmanifest", ".svg"]);

// The bytes a file takes on the wire as this server sends it to a browser that takes gzip.
export function servedBytes(file) {
    const bytes = fs.readFileSync(file);
    return COMPRESSED.has(path.extname(file)) ? zlib.gzipSync(bytes, {level: 9}).length : bytes.length;
}

// `delay(path)` may hold a response back for that many milliseconds (the tests' slow network).
export function serve(root, {host = "127.0.0.1", port = 0, delay = null} = {}) {
    const requests = [];
    const at = () => performance.timeOrigin + performance.now();
    const packed = new Map();  // file -> {tag, bytes}: the gzip of each file as last served
    const base = path.resolve(root);
    const server = http.createServer((req, res) => {
        let rel;
        try {
            rel = decodeURIComponent(new URL(req.url, "http://x").pathname);
        } catch {
            res.writeHead(400).end();
            return;
        }
        if (rel.endsWith("/")) rel += "index.html";
        const file = path.join(base, rel);
        if (!file.startsWith(base + path.sep) || (req.method !== "GET" && req.method !== "HEAD")) {
            res.writeHead(403).end();
            return;
        }
        fs.stat(file, (err, st) => {
            if (err || !st.isFile()) {
                requests.push({path: rel, status: 404, bytes: 0, at: at()});
                res.writeHead(404, {"Content-Type": "text/plain"}).end("not found\n");
                return;
            }
            const gzip = COMPRESSED.has(path.extname(file)) &&
                         /\bgzip\b/.test(req.headers["accept-encoding"] || "");
            const tag = `${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}`;
            const etag = `"${tag}${gzip ? "-gz" : ""}"`;
            const headers = {
                "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
                "Cache-Control": "no-cache",
                "ETag": etag,
                "Vary": "Accept-Encoding",
            };
            if (req.headers["if-none-match"] === etag) {
                requests.push({path: rel, status: 304, bytes: 0, at: at()});
                res.writeHead(304, headers).end();
                return;
            }
            const send = (body) => {
                if (gzip) headers["Content-Encoding"] = "gzip";
                res.writeHead(200, {...headers, "Content-Length": body.length});
                requests.push({path: rel, status: 200, bytes: req.method === "HEAD" ? 0 : body.length,
                               at: at()});
                res.end(req.method === "HEAD" ? undefined : body);
            };
            const answer = () => fs.readFile(file, (readErr, bytes) => {
                if (readErr) {
                    res.writeHead(500).end();
                    return;
                }
                if (!gzip) return send(bytes);
                const known = packed.get(file);
                if (known && known.tag === tag) return send(known.bytes);
                zlib.gzip(bytes, {level: 9}, (zipErr, zipped) => {
                    if (zipErr) return send(bytes);
                    packed.set(file, {tag, bytes: zipped});
                    send(zipped);
                });
            });
            const wait = delay ? delay(rel) : 0;
            if (wait > 0) setTimeout(answer, wait);
            else answer();
        });
    });
    return new Promise((resolve, reject) => {
        server.once("error", reject);
        server.listen(port, host, () => {
            const a = server.address();
            const shown = a.family === "IPv6" ? `[${a.address}]` : a.address;
            resolve({
                server,
                requests,
                url: `http://${shown}:${a.port}/`,
                port: a.port,
                close: () => new Promise((done) => {
                    server.closeAllConnections?.();
                    server.close(() => done());
                }),
            });
        });
    });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
    const args = process.argv.slice(2);
    const option = (name, fallback) => {
        const i = args.indexOf(name);
        if (i < 0) return fallback;
        const v = args[i + 1];
        args.splice(i, 2);
        return v;
    };
    const host = option("--host", "127.0.0.1");
    const port = Number(option("--port", "8080"));
    if (args.length !== 1 || !Number.isInteger(port)) {
        console.error("usage: node serve.mjs SITE_DIR [--host ADDRESS] [--port N]");
        process.exit(2);
    }
    serve(args[0], {host, port}).then(({url}) => console.log(`Serving ${args[0]} at ${url}`),
                                       (e) => {
                                           console.error(`serve.mjs: ${e.message}`);
                                           process.exit(1);
                                       });
}
