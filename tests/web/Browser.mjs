// A headless chromium driven over the DevTools protocol on a pipe (no packages needed),
// and a static server for a build directory, both on this machine only.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export async function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function waitFor(check, what, timeoutMs = 20000) {
  const start = Date.now();
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() - start > timeoutMs) throw new Error('timed out waiting for ' + what);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// scripts/web-serve.py on 127.0.0.1: each file sent as its compressed copy when the browser
// accepts it, as the page is meant to be served.
export async function serve(directory) {
  const port = await freePort();
  const script = new URL('../../scripts/web-serve.py', import.meta.url).pathname;
  const server = spawn('python3', [script, directory, String(port)], { stdio: 'ignore' });
  process.on('exit', () => server.kill());
  const url = 'http://127.0.0.1:' + port + '/';
  // Closed, it has stopped answering: a page loaded after that is offline.
  const exited = new Promise((resolve) => server.once('exit', resolve));
  const close = () => { server.kill(); return exited; };
  try {
    await waitFor(async () => {
      try { return (await fetch(url)).ok; } catch (e) { return false; }
    }, 'the static server');
  } catch (e) {
    await close();  // a server left running would keep the test from ending
    throw e;
  }
  return { url, close };
}

export class Browser {
  static async launch({ width = 360, height = 640, scale = 1 } = {}) {
    const profile = mkdtempSync(join(tmpdir(), 'brickyard-chromium-'));
    const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--user-data-dir=' + profile,
      '--remote-debugging-pipe', '--window-size=' + width + ',' + height,
      '--force-device-scale-factor=' + scale, '--autoplay-policy=user-gesture-required'];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const binary = process.env.CHROMIUM || 'chromium';
    const child = spawn(binary, [...args, 'about:blank'], { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    child.stderr.on('data', () => {});
    const browser = new Browser(child, profile);
    await browser.attach(width, height, scale);
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.console = [];  // { type: 'info' | 'error' | ..., text }
    this.errors = [];
    this.failedRequests = [];
    this.requests = new Map();  // requestId -> url
    // A browser that dies (or never starts) fails what waits on it instead of hanging.
    child.on('exit', (code, signal) => {
      for (const { reject } of this.pending.values()) reject(new Error('chromium exited (' + (signal || code) + ')'));
      this.pending.clear();
    });
    child.on('error', (error) => {
      for (const { reject } of this.pending.values()) reject(error);
      this.pending.clear();
    });
    child.stdio[3].on('error', () => {});
    let buffered = '';
    child.stdio[4].on('data', (chunk) => {
      buffered += chunk.toString('utf8');
      let end;
      while ((end = buffered.indexOf('\0')) >= 0) {
        const message = JSON.parse(buffered.slice(0, end));
        buffered = buffered.slice(end + 1);
        this.receive(message);
      }
    });
  }

  receive(message) {
    if (message.id && this.pending.has(message.id)) {
      const { resolve, reject } = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (message.error) reject(new Error(message.error.message));
      else resolve(message.result);
    } else if (message.method === 'Runtime.consoleAPICalled') {
      this.console.push({ type: message.params.type, text: message.params.args.map((a) => a.value).join(' ') });
    } else if (message.method === 'Runtime.exceptionThrown') {
      this.errors.push(message.params.exceptionDetails.exception?.description || message.params.exceptionDetails.text);
    } else if (message.method.startsWith('Network.')) {
      this.noteRequest(message.method, message.params);
    }
  }

  // Requests the page made that failed or were answered with an HTTP error. One cut short
  // by leaving the page (a navigation) is no failure of the page.
  noteRequest(method, params) {
    if (method === 'Network.requestWillBeSent') {
      this.requests.set(params.requestId, params.request.url);
    } else if (method === 'Network.responseReceived' && params.response.status >= 400) {
      this.failedRequests.push(params.response.url + ': HTTP ' + params.response.status);
    } else if (method === 'Network.loadingFailed' && !params.canceled) {
      this.failedRequests.push((this.requests.get(params.requestId) || params.requestId) + ': ' + params.errorText);
    }
  }

  send(method, params = {}, sessionId = this.session) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    this.child.stdio[3].write(JSON.stringify(message) + '\0');
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }

  async attach(width, height, scale) {
    const { targetInfos } = await this.send('Target.getTargets', {}, null);
    const page = targetInfos.find((t) => t.type === 'page');
    const { sessionId } = await this.send('Target.attachToTarget', { targetId: page.targetId, flatten: true }, null);
    this.session = sessionId;
    await this.send('Page.enable');
    await this.send('Runtime.enable');
    await this.send('Network.enable');
    await this.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: scale, mobile: false });
  }

  // Loads the page and waits until the game has drawn its first frame.
  async open(url) {
    await this.send('Page.navigate', { url });
    await waitFor(() => this.evaluate('!!(window.brickyard && brickyard.page.firstFrameMs !== null)'),
      'the first frame of ' + url);
  }

  async evaluate(expression) {
    const result = await this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (result.exceptionDetails) throw new Error(expression + ': ' + (result.exceptionDetails.exception?.description || result.exceptionDetails.text));
    return result.result.value;
  }

  // One driver command (an object) in, its parsed answer out.
  async drive(command) {
    const line = JSON.stringify(JSON.stringify(command));
    return JSON.parse(await this.evaluate('brickyard.drive(' + line + ')'));
  }

  // A real press and release of the mouse at a point of the page, in CSS pixels.
  async click(x, y) {
    const base = { x, y, button: 'left', clickCount: 1 };
    await this.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
    await this.send('Input.dispatchMouseEvent', { ...base, type: 'mousePressed', buttons: 1 });
    await this.send('Input.dispatchMouseEvent', { ...base, type: 'mouseReleased', buttons: 0 });
  }

  // A real tap of a finger at a point of the page, in CSS pixels.
  async touch(x, y) {
    await this.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  // One phase ('down', 'move' or 'up') of a real mouse press with the left button, or of
  // a finger on the screen, at a point of the page in CSS pixels.
  async pointer(kind, phase, x, y) {
    if (kind === 'touch') {
      const type = { down: 'touchStart', move: 'touchMove', up: 'touchEnd' }[phase];
      await this.send('Input.dispatchTouchEvent', { type, touchPoints: phase === 'up' ? [] : [{ x, y }] });
      return;
    }
    const type = { down: 'mousePressed', move: 'mouseMoved', up: 'mouseReleased' }[phase];
    await this.send('Input.dispatchMouseEvent',
      { type, x, y, button: 'left', buttons: phase === 'up' ? 0 : 1, clickCount: phase === 'move' ? 0 : 1 });
  }

  // The page's size in CSS pixels and its device-pixel ratio; `mobile` as a phone shows
  // it, with touch.
  async viewport({ width, height, scale, mobile = false }) {
    await this.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: scale, mobile });
    await this.send('Emulation.setTouchEmulationEnabled', { enabled: mobile, maxTouchPoints: 1 });
  }

  // A real press of a key (ArrowLeft, ArrowRight, ArrowDown, ...), held down for
  // `repeats` of the system's key repeats before it is let go.
  async press(key, repeats = 0) {
    const codes = { ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, Escape: 27 };
    const event = { key, code: key, windowsVirtualKeyCode: codes[key], nativeVirtualKeyCode: codes[key] };
    await this.send('Input.dispatchKeyEvent', { ...event, type: 'rawKeyDown' });
    for (let i = 0; i < repeats; ++i) {
      await this.send('Input.dispatchKeyEvent', { ...event, type: 'rawKeyDown', autoRepeat: true });
    }
    await this.send('Input.dispatchKeyEvent', { ...event, type: 'keyUp' });
  }

  async close() {
    const exited = new Promise((resolve) => {
      if (this.child.exitCode !== null) resolve();
      else this.child.once('exit', resolve);
    });
    this.send('Browser.close', {}, null).catch(() => {});
    const timer = setTimeout(() => this.child.kill('SIGKILL'), 5000);
    await exited;
    clearTimeout(timer);
    rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  }

}

export { waitFor };
