// A simulation's HTML report in headless chromium: it loads from a local static server with
// no script error, no console error and no request but the page's own, and shows every
// plot it was written with, each drawn (an SVG with something in it).
//   node tests/web/ReportPageTest.mjs REPORT.html
import assert from 'node:assert/strict';
import { basename, dirname, resolve } from 'node:path';
import { Browser, serve } from './Browser.mjs';

const [report] = process.argv.slice(2);
if (!report) throw new Error('usage: node tests/web/ReportPageTest.mjs REPORT.html');

const server = await serve(dirname(resolve(report)));
const browser = await Browser.launch({ width: 1200, height: 900 });
try {
  const requests = [];
  const note = browser.noteRequest.bind(browser);
  browser.noteRequest = (method, params) => {
    if (method === 'Network.requestWillBeSent') requests.push(params.request.url);
    note(method, params);
  };
  await browser.send('Page.navigate', { url: server.url + basename(report) });
  for (let i = 0; i < 200; i++) {
    if (await browser.evaluate('document.readyState === "complete"').catch(() => false)) break;
    await new Promise((r) => setTimeout(r, 50));
  }
  const plots = await browser.evaluate(
    'Array.from(document.querySelectorAll("figure[data-plot]")).map((f) => ' +
    '({ plot: f.dataset.plot, drawn: f.querySelector("svg") !== null && f.querySelector("svg").childElementCount > 0 }))');
  assert.ok(plots.length > 0, 'the report shows no plot');
  for (const kind of ['score', 'turns', 'afford', 'lastChance', 'boosters']) {
    assert.ok(plots.some((p) => p.plot === kind), 'no ' + kind + ' plot');
  }
  assert.deepEqual(plots.filter((p) => !p.drawn), [], 'plots with nothing drawn');
  assert.deepEqual(browser.errors, [], 'script errors');
  assert.deepEqual(browser.console.filter((c) => c.type === 'error'), [], 'console errors');
  // The browser asks for a favicon of its own accord; the page names none.
  const failed = browser.failedRequests.filter((r) => !r.includes('/favicon.ico'));
  assert.deepEqual(failed, [], 'failed requests');
  const others = requests.filter((url) => !url.startsWith(server.url) && !url.startsWith('data:'));
  assert.deepEqual(others, [], 'requests off the page');
  const own = requests.filter((url) => url.startsWith(server.url) && !url.endsWith('favicon.ico'));
  assert.equal(own.length, 1, 'the page fetched more than itself: ' + own.join(', '));
  console.log('report page: ' + plots.length + ' plots, no error');
} finally {
  await browser.close();
  await server.close();
}
