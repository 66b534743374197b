#!/usr/bin/env python3
"""Serves a page build on 127.0.0.1 the way a compressing web server would.

A file with a compressed copy beside it (FILE.br, FILE.gz, as scripts/web.sh writes them)
is sent as that copy with its Content-Encoding when the browser accepts it, brotli first;
otherwise the file itself. A copy older than its file is stale (the file was rebuilt or
edited since) and is never sent. The module is sent as application/wasm, which browsers need
to compile it while it downloads.

    scripts/web-serve.py DIR [PORT]
"""
import http.server
import os
import sys
from functools import partial

ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".json": "application/json",
        ".webmanifest": "application/manifest+json",
        ".woff2": "font/woff2",
        ".data": "application/octet-stream",
    }

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) or not os.path.isfile(path):
            return super().send_head()
        accepted = {part.split(";")[0].strip()
                    for part in self.headers.get("Accept-Encoding", "").split(",")}
        for encoding, suffix in ENCODINGS:
            copy = path + suffix
            if (encoding in accepted and os.path.isfile(copy)
                    and os.path.getmtime(copy) >= os.path.getmtime(path)):
                return self.send_file(copy, self.guess_type(path), encoding)
        return self.send_file(path, self.guess_type(path), None)

    def send_file(self, path, content_type, encoding):
        body = open(path, "rb")
        self.send_response(200)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(os.fstat(body.fileno()).st_size))
        self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        return body

    def log_message(self, *args):
        pass


def main():
    directory = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8023
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port),
                                             partial(Handler, directory=directory))
    server.serve_forever()


if __name__ == "__main__":
    main()
