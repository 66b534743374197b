// Size and start-up of the page: the bytes a compressing server transfers for every file
// the page loads (gzip -9 of each, as the page fetched it), and the time from navigation
// to the first drawn frame in headless chromium, on a fresh profile each run (no cache).
//   node tests/web/Measure.mjs BUILD_DIR [RUNS]
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { Browser, serve } from './Browser.mjs';

const [buildDir = 'build/web', runsText = '5'] = process.argv.slice(2);
const runs = Number(runsText);
const server = await serve(buildDir);
const times = [];
let files = [];
try {
  for (let run = 0; run < runs; ++run) {
    const browser = await Browser.launch({ width: 450, height: 800, scale: 1 });
    try {
      await browser.open(server.url + 'index.html');
      times.push(await browser.evaluate('brickyard.page.firstFrameMs'));
      files = await browser.evaluate(
        '["index.html", ...performance.getEntriesByType("resource").map((e) => new URL(e.name).pathname.slice(1))]');
    } finally {
      await browser.close();
    }
  }
} finally {
  server.close();
}
let raw = 0, compressed = 0;
for (const file of new Set(files)) {
  const bytes = readFileSync(join(buildDir, file));
  const packed = gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  compressed += packed;
  console.log(file.padEnd(24) + String(bytes.length).padStart(10) + ' B' + String(packed).padStart(10) + ' B gzip');
}
const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
times.sort((a, b) => a - b);
console.log('page: ' + mb(raw) + ', ' + mb(compressed) + ' compressed');
console.log('first frame after navigation: median ' + Math.round(times[times.length >> 1]) + ' ms (' +
  times.map((t) => Math.round(t)).join(', ') + ' ms over ' + runs + ' fresh loads)');
