// The browser build in headless chromium: a planted number-lines record is played through
// the page's driver (a merge), survives a reload, a real mouse tap moves a brick, and a
// screenshot of the canvas is 9:16 and not blank. These run on the test page (BUILD_DIR/
// test-page/, whose address sets a quiet start); the shipped page in BUILD_DIR is checked
// to take no settings from its address.
//   node tests/web/PageTest.mjs BUILD_DIR [SCREENSHOT.png]
import { writeFileSync } from 'node:fs';
import assert from 'node:assert/strict';
import { Browser, serve, waitFor } from './Browser.mjs';

const [buildDir = 'build/web', screenshotFile] = process.argv.slice(2);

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

const checks = [];
async function check(name, body) {
  try {
    await body();
    checks.push('ok   ' + name);
  } catch (e) {
    checks.push('FAIL ' + name + ': ' + e.message);
    process.exitCode = 1;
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

// The page point (CSS pixels) over the centre of a number-lines cell: the field's cells
// tile its rectangle.
async function cellPoint(browser, x, y) {
  const { scene } = await browser.drive({ cmd: 'scene' });
  const board = findNode(scene, 'Canvas/Game/NumberLines/Board/Field');
  assert.ok(board, 'the board is in the scene');
  const [left, bottom, width, height] = board.rect;
  const logical = [left + (x + 0.5) * width / 9, bottom + (y + 0.5) * height / 9];
  const box = await browser.evaluate(
    '(() => { const r = document.getElementById("game").getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()');
  return [box[0] + logical[0] / 720 * box[2], box[1] + (1280 - logical[1]) / 1280 * box[3]];
}

// The 16's cell and an empty cell beside it (rows of `board` top first).
function sixteenMove(board) {
  const at = (x, y) => (y >= 0 && y < 9 && x >= 0 && x < 9 ? board[8 - y][x] : 0);
  for (let y = 0; y < 9; ++y) {
    for (let x = 0; x < 9; ++x) {
      if (at(x, y) !== 16) continue;
      const to = [[x - 1, y], [x + 1, y], [x, y - 1], [x, y + 1]].find(([tx, ty]) => at(tx, ty) === null);
      if (to) return [[x, y], to];
    }
  }
  throw new Error('the 16 cannot move');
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
  });

  await check('a damaged stored record is kept aside and a new game starts', async () => {
    const damaged = '{"score":3,"field":[1,2';
    await browser.evaluate('localStorage.setItem("brickyard:NumberLines", ' + JSON.stringify(damaged) + ')');
    await browser.open(page);
    const fresh = await browser.drive({ cmd: 'state' });
    assert.equal(fresh.score, 0);
    assert.equal(await browser.evaluate('localStorage.getItem("brickyard:NumberLines.damaged")'), damaged);
  });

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
    browser.console.length = 0;
    await browser.open(shipped + servicesParam(hostile));
    await browser.drive(started);
    const linked = await browser.drive({ cmd: 'state' });
    const log = [...browser.console, ...(await browser.drive({ cmd: 'log' })).log];
    assert.ok(plain.panels.includes('Banner'), 'the shipped banner: ' + JSON.stringify(plain.panels));
    assert.deepEqual(linked.panels, plain.panels);
    assert.equal(linked.timeScale, plain.timeScale);
    assert.ok(log.some((line) => line.includes('no service settings from its address')), JSON.stringify(log));
    assert.ok(!log.some((line) => line.includes('sdkKey') || line.includes('connectivity')), JSON.stringify(log));
  });

  await check('the page raised no script error', async () => {
    assert.deepEqual(browser.errors, []);
  });
} finally {
  await browser.close();
  server.close();
}
console.log(checks.join('\n'));
