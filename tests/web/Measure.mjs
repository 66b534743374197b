// Size and start-up of the page: the bytes the server sent for every file the page loads
// (as scripts/web-serve.py sends them: the compressed copies scripts/web.sh writes) beside
// their size unpacked, and the time from navigation to the first drawn frame in headless
// chromium, on a fresh profile each run (no cache).
//   node tests/web/Measure.mjs BUILD_DIR [RUNS]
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
        '[...performance.getEntriesByType("navigation"), ...performance.getEntriesByType("resource")]' +
        '.map((e) => ({ file: new URL(e.name).pathname.slice(1) || "index.html",' +
        ' sent: e.encodedBodySize, size: e.decodedBodySize }))');
    } finally {
      await browser.close();
    }
  }
} finally {
  server.close();
}
let raw = 0, sent = 0;
const seen = new Set();
for (const { file, sent: bytes, size } of files) {
  if (seen.has(file)) continue;
  seen.add(file);
  raw += size;
  sent += bytes;
  console.log(file.padEnd(24) + String(size).padStart(10) + ' B' + String(bytes).padStart(10) + ' B sent');
}
const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
times.sort((a, b) => a - b);
console.log('page: ' + mb(raw) + ', ' + mb(sent) + ' sent');
console.log('first frame after navigation: median ' + Math.round(times[times.length >> 1]) + ' ms (' +
  times.map((t) => Math.round(t)).join(', ') + ' ms over ' + runs + ' fresh loads)');
