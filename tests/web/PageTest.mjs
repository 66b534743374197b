// The browser build in headless chromium: a planted number-lines record is played through
// the page's driver (a merge), survives a reload, real mouse and finger taps move a brick,
// a real drag places a 1010 figure (also on a phone's screen at device-pixel ratio 3), a
// screenshot of the canvas is 9:16 and not blank, the manifest is read, storage that is
// full or switched off is reported on screen, and the installed page reloads with the
// server stopped. No script error, console error or failed request may come but those
// the checks plant. A browser asking for less motion turns the game's motion switch on
// unless the player stored a choice. These run on the test page (BUILD_DIR/test-page/,
// whose address sets a quiet start); the shipped page in BUILD_DIR is checked to take no
// settings from its address.
//   [BRICKYARD_WEB_SHOTS=DIR] node tests/web/PageTest.mjs BUILD_DIR [SCREENSHOT.png]
import { spawnSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import assert from 'node:assert/strict';
import { Browser, serve, waitFor } from './Browser.mjs';

const [buildDir = 'build/web', screenshotFile] = process.argv.slice(2);
const source = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
// Where to keep pictures of the page (phone.png, offline.png) to look at, if anywhere.
const shotsDir = process.env.BRICKYARD_WEB_SHOTS;

// A board as the record stores it: column after column, 0 for an empty cell.
function field(columns, rows, bricks) {
  const cells = new Array(columns * rows).fill(0);
  for (const [x, y, number] of bricks) cells[x * rows + y] = number;
  return cells;
}

// Three 2s along the bottom row and one more two rows up: walking it to (3, 0) completes
// a line of four, which merges into an 8 and drops nothing.
const record = {
  score: 0, topScore: 5,
  field: field(9, 9, [[0, 0, 2], [1, 0, 2], [2, 0, 2], [0, 2, 2], [8, 8, 16]]),
  nextBricks: [1, 2, 4], fieldSaves: [], isGameOver: false, themeId: '',
};

// A check may name the console errors it expects (the faults it plants, as patterns);
// any other console error, wherever it comes, fails the last check. The quiet start every
// check uses plants one everywhere: the app-open advertisement never fills.
const checks = [];
const unexpectedErrors = [];
const quietStartErrors = [/AdsManager: app-open failed to load: no fill/];
async function check(name, body, plantedErrors = []) {
  const expectedErrors = [...quietStartErrors, ...plantedErrors];
  const from = browser.console.length;
  try {
    await body();
    checks.push('ok   ' + name);
  } catch (e) {
    checks.push('FAIL ' + name + ': ' + e.message);
    process.exitCode = 1;
  }
  for (const { type, text } of browser.console.slice(from)) {
    if (type === 'error' && !expectedErrors.some((pattern) => pattern.test(text))) {
      unexpectedErrors.push(name + ': ' + text);
    }
  }
}

function findNode(nodes, path) {
  for (const node of nodes) {
    if (node.path === path) return node;
    const found = findNode(node.children || [], path);
    if (found) return found;
  }
  return null;
}

// The canvas's box on the page, in CSS pixels: [left, top, width, height].
async function canvasBox(browser) {
  return browser.evaluate(
    '(() => { const r = document.getElementById("game").getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()');
}

// A point of the 720 x 1280 logical screen (origin lower-left) as a page point.
function pagePoint(box, [x, y]) {
  return [box[0] + x / 720 * box[2], box[1] + (1280 - y) / 1280 * box[3]];
}

// The centre of a scene rectangle [left, bottom, width, height], and of cell (x, y) of a
// board whose `columns` cells tile one.
const centre = ([left, bottom, width, height]) => [left + width / 2, bottom + height / 2];
const cellCentre = ([left, bottom, width, height], columns, rows, x, y) =>
  [left + (x + 0.5) * width / columns, bottom + (y + 0.5) * height / rows];

// The page point over the centre of a number-lines cell.
async function cellPoint(browser, x, y) {
  const { scene } = await browser.drive({ cmd: 'scene' });
  const board = findNode(scene, 'Canvas/Game/NumberLines/Board/Field');
  assert.ok(board, 'the board is in the scene');
  return pagePoint(await canvasBox(browser), cellCentre(board.rect, 9, 9, x, y));
}

// The cell of a brick that `moves` picks (the 16, by default) and an empty cell beside it
// (rows of `board` top first).
function sixteenMove(board, moves = (number) => number === 16) {
  const at = (x, y) => (y >= 0 && y < 9 && x >= 0 && x < 9 ? board[8 - y][x] : 0);
  for (let y = 0; y < 9; ++y) {
    for (let x = 0; x < 9; ++x) {
      if (at(x, y) === null || !moves(at(x, y))) continue;
      const to = [[x - 1, y], [x + 1, y], [x, y - 1], [x, y + 1]].find(([tx, ty]) => at(tx, ty) === null);
      if (to) return [[x, y], to];
    }
  }
  throw new Error('no brick can move');
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The scene rectangles of a 1010 figure's bricks, its first brick first.
async function figureBricks(browser, path) {
  const figure = findNode((await browser.drive({ cmd: 'scene' })).scene, path);
  assert.ok(figure, 'no figure at ' + path);
  return (figure.children || []).filter((child) => child.active).map((child) => child.rect);
}

// A cell (x, y) of the 10 x 10 board where the first brick of the figure with these
// bricks puts every brick on an empty cell (rows of `board` top first).
function figureFits(board, bricks) {
  const [first] = bricks;
  const offsets = bricks.map(([x, y]) => [Math.round((x - first[0]) / first[2]), Math.round((y - first[1]) / first[3])]);
  const free = (x, y) => x >= 0 && x < 10 && y >= 0 && y < 10 && board[9 - y][x] === null;
  for (const [x, y] of [[4, 4], [5, 5], [3, 6], [6, 3], [2, 2], [7, 7]]) {
    const cells = offsets.map(([dx, dy]) => [x + dx, y + dy]);
    if (cells.every(([cx, cy]) => free(cx, cy))) return cells;
  }
  throw new Error('the figure fits none of the cells tried');
}

// Drags a 1010 figure with a real mouse or finger so that its first brick ends over the
// centre of `cell`: the carried figure grows and floats above the finger, so once it has,
// the finger moves by what still separates the brick from the cell, as a player aims.
async function dragFigure(browser, kind, path, cell) {
  const box = await canvasBox(browser);
  const field = findNode((await browser.drive({ cmd: 'scene' })).scene, 'Canvas/Game/Block1010/Board/Field');
  const target = cellCentre(field.rect, 10, 10, cell[0], cell[1]);
  const start = centre((await figureBricks(browser, path))[0]);
  let finger = start;
  await browser.pointer(kind, 'down', ...pagePoint(box, finger));
  for (let step = 1; step <= 10; ++step) {
    finger = [start[0] + (target[0] - start[0]) * step / 10, start[1] + (target[1] - start[1]) * step / 10];
    await browser.pointer(kind, 'move', ...pagePoint(box, finger));
    await pause(20);
  }
  // Until the brick stays on the cell's centre (however slowly a busy machine animates).
  for (let aim = 0, still = 0; aim < 40 && still < 2; ++aim) {
    await pause(100);
    const brick = centre((await figureBricks(browser, path))[0]);
    const off = [target[0] - brick[0], target[1] - brick[1]];
    still = Math.hypot(off[0], off[1]) < 2 ? still + 1 : 0;
    finger = [finger[0] + off[0], finger[1] + off[1]];
    await browser.pointer(kind, 'move', ...pagePoint(box, finger));
  }
  await pause(50);
  await browser.pointer(kind, 'up', ...pagePoint(box, finger));
}

// However the page or the browser misbehaves, the run ends.
setTimeout(() => {
  console.error('the browser test did not finish within 5 minutes');
  process.exit(1);
}, 300000).unref();

const server = await serve(buildDir);
const browser = await Browser.launch({ width: 450, height: 700, scale: 2 });
try {
  // No launch cover and no app-open advertisement over the board, so taps land at once.
  const quiet = { loadingPanelSeconds: 0, simulation: { formats: { appOpen: { fill: 0 } } } };
  const servicesParam = (services) => '&services=' + encodeURIComponent(JSON.stringify(services));
  const testPage = (services) => server.url + 'test-page/index.html?game=NumberLines&seed=11' + servicesParam(services);
  const page = testPage(quiet);
  await browser.open(page);
  await browser.evaluate('localStorage.clear(), localStorage.setItem("brickyard:NumberLines", ' +
    JSON.stringify(JSON.stringify(record)) + ')');
  await browser.open(page);

  let merged;
  await check('the planted record is shown and a merge plays through the driver', async () => {
    const start = await browser.drive({ cmd: 'state' });
    assert.equal(start.game, 'NumberLines');
    assert.deepEqual(start.board[8].slice(0, 4), [2, 2, 2, null]);
    assert.equal(start.board[6][0], 2);
    assert.deepEqual(await browser.drive({ cmd: 'tapCell', x: 0, y: 2 }), { ok: true });
    assert.deepEqual(await browser.drive({ cmd: 'tapCell', x: 3, y: 0 }), { ok: true });
    assert.ok('frames' in await browser.drive({ cmd: 'settle' }));
    merged = await browser.drive({ cmd: 'state' });
    assert.equal(merged.score, 8);
    assert.deepEqual(merged.next, [1, 2, 4]);
    assert.deepEqual(merged.board[8], [null, null, null, 8, null, null, null, null, null]);
    assert.equal(merged.board[6][0], null);
    const stored = JSON.parse(await browser.evaluate('localStorage.getItem("brickyard:NumberLines")'));
    assert.equal(stored.field[3 * 9 + 0], 8);
    assert.equal(stored.fieldSaves.length, 1);
  });

  await check('each log level goes to the console method of its own', async () => {
    const lines = browser.console.filter(({ text }) => text.startsWith('UserProgress : '));
    assert.ok(lines.length > 0, 'the progress read at start is logged');
    assert.deepEqual([...new Set(lines.map(({ type }) => type))], ['info']);
    assert.deepEqual(browser.console.filter(({ text }) => /^\[(info|error)\]/.test(text)), [],
      'no line goes the way of standard error');
  });

  await check('an unknown command answers an error and the driver goes on', async () => {
    assert.match((await browser.drive({ cmd: 'fly' })).error, /unknown command/);
    assert.equal((await browser.drive({ cmd: 'state' })).score, 8);
  });

  await check('a reload resumes the same board', async () => {
    await browser.open(page);
    const resumed = await browser.drive({ cmd: 'state' });
    assert.deepEqual(resumed.board, merged.board);
    assert.equal(resumed.score, 8);
    const { prefs } = await browser.drive({ cmd: 'prefs' });
    assert.equal(JSON.parse(prefs.NumberLines).score, 8);
  });

  await check('a browser that asks for less motion reduces it by itself, and a stored off wins', async () => {
    const motion = async () => (await browser.drive({ cmd: 'state' })).reduceMotion;
    const stored = async () => (await browser.drive({ cmd: 'prefs' })).prefs.ReduceMotion;
    await browser.evaluate('localStorage.removeItem("brickyard#int:ReduceMotion")');
    assert.equal(await motion(), false, 'full motion unless asked');
    await browser.send('Emulation.setEmulatedMedia',
      { features: [{ name: 'prefers-reduced-motion', value: 'reduce' }] });
    try {
      await browser.open(page);
      assert.equal(await motion(), true);
      assert.equal(await stored(), undefined, 'the wish itself is not stored');
      assert.deepEqual(await browser.drive({ cmd: 'tapObject', path: 'Canvas/OptionsToggle' }), { ok: true });
      assert.deepEqual(await browser.drive({ cmd: 'tapObject', path: 'Canvas/Options/Content/ReduceMotion' }),
        { ok: true });
      assert.equal(await motion(), false);
      assert.equal(await stored(), 0);
      await browser.open(page);
      assert.equal(await motion(), false, 'the stored off wins over the browser');
    } finally {
      await browser.send('Emulation.setEmulatedMedia', { features: [] });
      await browser.evaluate('localStorage.removeItem("brickyard#int:ReduceMotion")');
    }
    await browser.open(page);
  });

  await check('chromium reads the manifest, and every icon it and the page name is there at its size', async () => {
    const { url, errors, data } = await browser.send('Page.getAppManifest');
    assert.ok(url.endsWith('/test-page/manifest.json'), url);
    assert.deepEqual(errors, []);
    const manifest = JSON.parse(data);
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.orientation, 'portrait');
    const links = await browser.evaluate(
      '[...document.querySelectorAll("link[rel~=icon], link[rel=apple-touch-icon]")].map((l) => [l.href, l.sizes.value])');
    const icons = [...manifest.icons.map((icon) => [new URL(icon.src, url).href, icon.sizes]), ...links];
    assert.ok(manifest.icons.some((icon) => icon.purpose === 'maskable'), 'a maskable icon');
    for (const [href, sizes] of icons) {
      const answer = await fetch(href);
      assert.ok(answer.ok, href + ': HTTP ' + answer.status);
      const bytes = Buffer.from(await answer.arrayBuffer());
      if (href.endsWith('.svg')) {
        assert.match(bytes.toString('utf8'), /<svg /, href);
        continue;
      }
      // A PNG's width and height stand in its header.
      assert.equal(bytes.readUInt32BE(16) + 'x' + bytes.readUInt32BE(20), sizes, href);
    }
  });

  await check('every file is sent compressed, and the fonts are cut to the characters the game shows', async () => {
    const loaded = await browser.evaluate(
      'performance.getEntriesByType("resource").map((e) => new URL(e.name).pathname.split("/").pop())');
    for (const font of ['DejaVuSans.woff2', 'DejaVuSans-Bold.woff2']) {
      assert.ok(loaded.includes(font), font + ' was loaded');
      const size = readFileSync(join(buildDir, 'test-page', font)).length;
      assert.ok(size < 40000, font + ' is cut down: ' + size + ' B');
    }
    for (const [encoding, name] of [['br', 'brickyard.wasm'], ['gzip', 'brickyard.wasm'], ['br', 'page.js']]) {
      const answer = await fetch(server.url + 'test-page/' + name, { headers: { 'accept-encoding': encoding } });
      assert.equal(answer.headers.get('content-encoding'), encoding, name);
      const file = readFileSync(join(buildDir, 'test-page', name));
      const sent = Number(answer.headers.get('content-length'));
      assert.ok(sent < file.length * 0.5, name + ' sent compressed: ' + sent + ' of ' + file.length + ' B');
      assert.ok(Buffer.from(await answer.arrayBuffer()).equals(file), name + ' unpacks to the file itself');
    }
    const plain = await fetch(server.url + 'test-page/brickyard.wasm', { headers: { 'accept-encoding': 'identity' } });
    assert.equal(plain.headers.get('content-encoding'), null);
    assert.equal(plain.headers.get('content-type'), 'application/wasm');
  });

  await check('a real mouse tap selects a brick and a second one moves it', async () => {
    const [fromX, fromY] = await cellPoint(browser, 8, 8);
    const [toX, toY] = await cellPoint(browser, 7, 8);
    await browser.click(fromX, fromY);
    await browser.click(toX, toY);
    await waitFor(async () => (await browser.drive({ cmd: 'state' })).board[0][7] === 16,
      'the 16 to arrive at (7, 8)', 5000);
    await browser.drive({ cmd: 'settle' });
    const moved = await browser.drive({ cmd: 'state' });
    assert.equal(moved.board[0][7], 16);
    assert.notEqual(moved.board[0][8], 16);
  });

  await check('a real finger tap selects a brick and a second one moves it', async () => {
    const board = (await browser.drive({ cmd: 'state' })).board;
    const at = (x, y) => board[8 - y][x];
    const to = [[6, 8], [7, 7], [8, 8]].find(([x, y]) => at(x, y) === null);
    const [fromX, fromY] = await cellPoint(browser, 7, 8);
    const [toX, toY] = await cellPoint(browser, to[0], to[1]);
    await browser.touch(fromX, fromY);
    await browser.touch(toX, toY);
    await waitFor(async () => (await browser.drive({ cmd: 'state' })).board[8 - to[1]][to[0]] === 16,
      'the 16 to arrive at (' + to + ')', 5000);
    await browser.drive({ cmd: 'settle' });
    await browser.send('Emulation.setTouchEmulationEnabled', { enabled: false });
  });

  await check('sound starts with the first tap and the move played its clips', async () => {
    assert.ok(await browser.evaluate('brickyard.page.played') > 0, 'no clip sounded');
  });

  await check('the screenshot of the canvas is 9:16 and not blank', async () => {
    assert.deepEqual(await browser.drive({ cmd: 'screenshot', path: 'page.png' }), { ok: true });
    const picture = await browser.evaluate(`(async () => {
      const image = new Image();
      image.src = brickyard.screenshot('page.png');
      await image.decode();
      const c = document.createElement('canvas');
      c.width = image.width; c.height = image.height;
      const g = c.getContext('2d');
      g.drawImage(image, 0, 0);
      const pixels = g.getImageData(0, 0, c.width, c.height).data;
      const colours = new Set();
      for (let i = 0; i < pixels.length; i += 4 * 7) colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
      return { width: image.width, height: image.height, colours: colours.size, data: image.src };
    })()`);
    assert.ok(Math.abs(picture.width / picture.height - 9 / 16) < 0.01, picture.width + ' x ' + picture.height);
    assert.ok(picture.width >= 720, 'drawn at the device pixel ratio: ' + picture.width);
    assert.ok(picture.colours > 20, picture.colours + ' colours');
    if (screenshotFile) writeFileSync(screenshotFile, Buffer.from(picture.data.split(',')[1], 'base64'));
  });

  await check('a real arrow key shifts the falling brick of 2048-bricks', async () => {
    // The game is sold: own it first, or it waits still under its offer.
    await browser.evaluate(`(() => {
      const key = 'brickyard:UserProgress';
      const progress = JSON.parse(localStorage.getItem(key) || '{}');
      progress.purchasedItems = (progress.purchasedItems || []).concat(['Bricks2048']);
      localStorage.setItem(key, JSON.stringify(progress));
    })()`);
    await browser.open(page.replace('game=NumberLines', 'game=Bricks2048'));
    const before = await browser.drive({ cmd: 'state' });
    assert.equal(before.game, 'Bricks2048');
    assert.ok(before.falling && before.falling.x > 0, JSON.stringify(before.falling));
    await browser.press('ArrowLeft');
    await waitFor(async () => (await browser.drive({ cmd: 'state' })).falling?.x === before.falling.x - 1,
      'the brick to move a column left', 5000);
    // Held, the arrow steers on with the key repeat: back to the right edge.
    await browser.press('ArrowRight', 4);
    await waitFor(async () => (await browser.drive({ cmd: 'state' })).falling?.x === 4,
      'the held arrow to take the brick to the right edge', 5000);
  });

  // A real drag of a 1010 figure, with the mouse at the window's size and with a finger on
  // a phone (device-pixel ratio 3), where a tap also plays a number-lines move.
  const desktop = { width: 450, height: 700, scale: 2 };
  const phone = { width: 390, height: 844, scale: 3, mobile: true };
  for (const [kind, screen] of [['mouse', desktop], ['touch', phone]]) {
    await check('a real ' + kind + ' drag puts a 1010 figure on the board (' + screen.width + ' x ' + screen.height +
        ' at ' + screen.scale + ')', async () => {
      await browser.viewport(screen);
      try {
        await browser.evaluate('localStorage.removeItem("brickyard:Block1010")');
        await browser.open(page.replace('game=NumberLines', 'game=Block1010'));
        const before = await browser.drive({ cmd: 'state' });
        assert.equal(before.game, 'Block1010');
        const path = before.figures[0].path;
        const cells = figureFits(before.board, await figureBricks(browser, path));
        await dragFigure(browser, kind, path, cells[0]);
        await waitFor(async () => (await browser.drive({ cmd: 'state' })).figures[0] === null,
          'the figure to leave its slot', 5000);
        await browser.drive({ cmd: 'settle' });
        const after = await browser.drive({ cmd: 'state' });
        for (const [x, y] of cells) assert.notEqual(after.board[9 - y][x], null, 'cell ' + x + ', ' + y + ' is filled');
        assert.ok(after.score > before.score, 'the placed figure scores');
      } finally {
        await browser.viewport(desktop);
      }
    });
  }

  await check('on a phone the canvas is drawn at the device-pixel ratio and a finger tap plays', async () => {
    await browser.viewport(phone);
    try {
      await browser.open(page);
      const box = await canvasBox(browser);
      const pixels = await browser.evaluate('[document.getElementById("game").width, document.getElementById("game").height]');
      assert.ok(Math.abs(box[2] - phone.width) < 1, 'the canvas spans the phone: ' + box);
      assert.deepEqual(pixels, [Math.round(box[2] * 3), Math.round(box[3] * 3)]);
      const start = await browser.drive({ cmd: 'state' });
      const [from, to] = sixteenMove(start.board, () => true);
      await browser.touch(...await cellPoint(browser, from[0], from[1]));
      await browser.touch(...await cellPoint(browser, to[0], to[1]));
      await waitFor(async () => JSON.stringify((await browser.drive({ cmd: 'state' })).board) !== JSON.stringify(start.board),
        'the tapped brick to move', 5000);
      await browser.drive({ cmd: 'settle' });
      if (shotsDir) writeFileSync(join(shotsDir, 'phone.png'), Buffer.from((await browser.send('Page.captureScreenshot')).data, 'base64'));
    } finally {
      await browser.viewport(desktop);
    }
  });

  await check('every line given to drive gets one answer, a blank one an error', async () => {
    for (const blank of ['', '   ', '\r']) {
      const answer = JSON.parse(await browser.evaluate(`window.brickyard.drive(${JSON.stringify(blank)})`));
      assert.ok(answer.error, JSON.stringify(blank) + ' answered ' + JSON.stringify(answer));
    }
    const state = JSON.parse(await browser.evaluate(`window.brickyard.drive('{"cmd":"state"}\\r')`));
    assert.ok(Array.isArray(state.panels), JSON.stringify(state));
  });

  await check('a full storage is reported and the next write stores what was missed', async () => {
    await browser.open(page);
    const stored = () => browser.evaluate('JSON.parse(localStorage.getItem("brickyard:NumberLines"))');
    const savesBefore = (await stored()).fieldSaves.length;
    const storedField = (await stored()).field;
    await browser.evaluate(`(() => {
      Storage.prototype.realSetItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function () { throw new DOMException('full', 'QuotaExceededError'); };
    })()`);
    try {
      const [from, to] = sixteenMove((await browser.drive({ cmd: 'state' })).board);
      await browser.drive({ cmd: 'tapCell', x: from[0], y: from[1] });
      const refused = await browser.drive({ cmd: 'tapCell', x: to[0], y: to[1] });
      assert.deepEqual(refused, { error: 'the progress could not be saved' });
      await browser.drive({ cmd: 'settle' });
      assert.ok((await browser.drive({ cmd: 'state' })).panels.includes('SaveFailed'));
      const kept = await stored();
      assert.deepEqual(kept.field, storedField, 'a refused write leaves the stored board as it was');
      assert.equal(kept.fieldSaves.length, savesBefore);
    } finally {
      await browser.evaluate('Storage.prototype.setItem = Storage.prototype.realSetItem');
    }
    const [from, to] = sixteenMove((await browser.drive({ cmd: 'state' })).board);
    await browser.drive({ cmd: 'tapCell', x: from[0], y: from[1] });
    await browser.drive({ cmd: 'tapCell', x: to[0], y: to[1] });
    await browser.drive({ cmd: 'settle' });
    const shown = await browser.drive({ cmd: 'state' });
    assert.equal((await stored()).fieldSaves.length, savesBefore + 2, 'both moves have their undo points');
    await browser.open(page);
    assert.deepEqual((await browser.drive({ cmd: 'state' })).board, shown.board);
  }, [/^Progress cannot be saved \(.*the page's storage refused it\)/]);

  await check('a damaged stored record is kept aside and a new game starts', async () => {
    const damaged = '{"score":3,"field":[1,2';
    const from = browser.console.length;
    await browser.evaluate('localStorage.setItem("brickyard:NumberLines", ' + JSON.stringify(damaged) + ')');
    await browser.open(page);
    const fresh = await browser.drive({ cmd: 'state' });
    assert.equal(fresh.score, 0);
    assert.equal(await browser.evaluate('localStorage.getItem("brickyard:NumberLines.damaged")'), damaged);
    assert.ok(browser.console.slice(from).some(({ type, text }) => type === 'error' && text.includes("kept as 'NumberLines.damaged'")),
      'the damaged record is logged as an error');
  }, [/^Stored record 'NumberLines' cannot be read .*; kept as 'NumberLines.damaged'/]);

  // Storage off, in the two ways browsers refuse it: from before the module starts.
  const storageOff = [
    ['switched off (localStorage throws when touched)',
      "Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('off', 'SecurityError'); } });"],
    ['refused by a private window (it starts empty and every write throws)',
      "localStorage.clear(); Storage.prototype.setItem = function () { throw new DOMException('full', 'QuotaExceededError'); };"],
  ];
  for (const [way, script] of storageOff) {
    await check('with storage ' + way + ' the page says progress cannot be saved and plays on', async () => {
      const { identifier } = await browser.send('Page.addScriptToEvaluateOnNewDocument', { source: script });
      try {
        await browser.open(page);
        const start = await browser.drive({ cmd: 'state' });
        assert.ok(start.panels.includes('SaveFailed'), JSON.stringify(start.panels));
        const [from, to] = sixteenMove(start.board, () => true);
        await browser.drive({ cmd: 'tapCell', x: from[0], y: from[1] });
        assert.deepEqual(await browser.drive({ cmd: 'tapCell', x: to[0], y: to[1] }),
          { error: 'the progress could not be saved' });
        await browser.drive({ cmd: 'settle' });
        const played = await browser.drive({ cmd: 'state' });
        assert.notDeepEqual(played.board, start.board, 'the move is played');
        assert.ok(played.panels.includes('SaveFailed'), JSON.stringify(played.panels));
      } finally {
        await browser.send('Page.removeScriptToEvaluateOnNewDocument', { identifier });
      }
    }, [/^the page may not keep data \(localStorage is switched off\)/, /^Progress cannot be saved \(/]);
  }

  await check('the browser build tests no connection, whatever the settings say', async () => {
    await browser.open(testPage({ ...quiet, connectivity: { url: 'http://127.0.0.1:9/' } }));
    await browser.drive({ cmd: 'frames', n: 30 });
    const state = await browser.drive({ cmd: 'state' });
    assert.ok(!state.panels.includes('Connection'), JSON.stringify(state.panels));
    assert.equal(state.timeScale, 1);
  });

  await check('a link cannot set the services of the shipped page', async () => {
    const shipped = server.url + 'index.html?game=NumberLines&seed=11';
    const hostile = { ...quiet, mediation: { sdkKey: 'x' }, connectivity: { url: 'http://127.0.0.1:9/' } };
    // Long enough for the shipped services to start and show the banner, which the
    // hostile settings would keep away.
    const started = { cmd: 'advance', seconds: 2 };
    await browser.open(shipped);
    await browser.drive({ cmd: 'log' });
    await browser.drive(started);
    const plain = await browser.drive({ cmd: 'state' });
    const from = browser.console.length;
    await browser.open(shipped + servicesParam(hostile));
    await browser.drive(started);
    const linked = await browser.drive({ cmd: 'state' });
    const log = [...browser.console.slice(from).map((m) => m.text), ...(await browser.drive({ cmd: 'log' })).log];
    assert.ok(plain.panels.includes('Banner'), 'the shipped banner: ' + JSON.stringify(plain.panels));
    assert.deepEqual(linked.panels, plain.panels);
    assert.equal(linked.timeScale, plain.timeScale);
    assert.ok(log.some((line) => line.includes('no service settings from its address')), JSON.stringify(log));
    assert.ok(!log.some((line) => line.includes('sdkKey') || line.includes('connectivity')), JSON.stringify(log));
  });

  await check('a new build replaces the installed one and its cache', async () => {
    // A copy of the test page, served apart, becomes the next build: a changed file and
    // the worker the build would write for it.
    const copy = mkdtempSync(join(tmpdir(), 'brickyard-web-'));
    const pageDir = join(copy, 'test-page');
    cpSync(join(buildDir, 'test-page'), pageDir, { recursive: true });
    // The server answers by the second: the worker written next must not look unchanged.
    const hourAgo = new Date(Date.now() - 3600e3);
    for (const file of readdirSync(pageDir)) utimesSync(join(pageDir, file), hourAgo, hourAgo);
    const other = await serve(copy);
    try {
      const address = testPage(quiet).replace(server.url, other.url);
      const cacheNames = () => browser.evaluate('caches.keys()');
      await browser.open(address);
      await waitFor(() => browser.evaluate('!!navigator.serviceWorker.controller'), 'the service worker to serve the page');
      const [installed] = await cacheNames();
      appendFileSync(join(pageDir, 'page.js'), '\nwindow.brickyardNextBuild = true;\n');
      const files = readFileSync(join(pageDir, 'sw.js'), 'utf8').match(/^const files = \[(.*)\];$/m)[1];
      const written = spawnSync('cmake', ['-DDIR=' + pageDir, '-DFILES=' + JSON.parse('[' + files + ']').join(','),
        '-DTEMPLATE=' + join(source, 'frontend/web/page/sw.js.in'), '-P', join(source, 'app/web/ServiceWorker.cmake')]);
      assert.equal(written.status, 0, String(written.stderr));
      // As the browser does on a navigation, now rather than when it gets round to it.
      await browser.evaluate('navigator.serviceWorker.getRegistration().then((r) => r.update())');
      await waitFor(async () => { const names = await cacheNames(); return names.length === 1 && names[0] !== installed; },
        'the new build\'s cache to be the only one', 10000);
      await browser.open(address);
      assert.equal(await browser.evaluate('window.brickyardNextBuild === true'), true, 'the new build is served');
    } finally {
      await other.close();
      rmSync(copy, { recursive: true, force: true });
    }
  });

  // Last but one: it stops the server.
  await check('installed, the page plays on offline: a reload with the server stopped shows the same board', async () => {
    await browser.open(page);
    await waitFor(() => browser.evaluate('!!navigator.serviceWorker.controller'), 'the service worker to serve the page');
    assert.deepEqual((await browser.send('Page.getInstallabilityErrors')).installabilityErrors, []);
    const start = await browser.drive({ cmd: 'state' });
    const [from, to] = sixteenMove(start.board, () => true);
    await browser.drive({ cmd: 'tapCell', x: from[0], y: from[1] });
    await browser.drive({ cmd: 'tapCell', x: to[0], y: to[1] });
    await browser.drive({ cmd: 'settle' });
    const played = await browser.drive({ cmd: 'state' });
    assert.notDeepEqual(played.board, start.board, 'the move is played');
    await server.close();
    const failedBefore = browser.failedRequests.length;
    await browser.open(page);
    assert.deepEqual((await browser.drive({ cmd: 'state' })).board, played.board);
    assert.deepEqual(browser.failedRequests.slice(failedBefore), []);
    if (shotsDir) writeFileSync(join(shotsDir, 'offline.png'), Buffer.from((await browser.send('Page.captureScreenshot')).data, 'base64'));
  });

  await check('the page raised no script error, logged no unexpected error and every request got through', async () => {
    assert.deepEqual(browser.errors, []);
    assert.deepEqual(unexpectedErrors, []);
    assert.deepEqual(browser.failedRequests, []);
  });
} finally {
  await browser.close();
  server.close();
}
console.log(checks.join('\n'));
