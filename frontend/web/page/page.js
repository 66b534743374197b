// The page around the game's module: sizes the canvas in device pixels, draws what the
// module asks for, turns pointer and key events into the game's input, plays its clips,
// and exposes the headless driver's protocol as window.brickyard.drive(line).
'use strict';

(function () {
  const canvas = document.getElementById('game');
  const status = document.getElementById('status');
  const ctx = canvas.getContext('2d', { alpha: false });
  const params = new URLSearchParams(location.search);

  const fonts = Promise.all([
    new FontFace('BrickyardSans', 'url(DejaVuSans.woff2)', { weight: 'normal' }).load(),
    new FontFace('BrickyardSans', 'url(DejaVuSans-Bold.woff2)', { weight: 'bold' }).load(),
  ]).then((faces) => faces.forEach((face) => document.fonts.add(face)))
    .catch((e) => console.error('cannot load the font: ' + e));

  const colour = (r, g, b) =>
    'rgb(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ')';

  // The painted masks, and each one tinted per colour on first use.
  const masks = new Map();
  const tinted = new Map();
  const kTintedCapacity = 1024;

  function tint(id, r, g, b) {
    const key = id + ':' + colour(r, g, b);
    let picture = tinted.get(key);
    if (picture) return picture;
    const mask = masks.get(id);
    if (!mask) return null;
    if (tinted.size >= kTintedCapacity) tinted.clear();
    picture = document.createElement('canvas');
    picture.width = picture.height = mask.width;
    const p = picture.getContext('2d');
    p.putImageData(mask, 0, 0);
    p.globalCompositeOperation = 'source-in';
    p.fillStyle = colour(r, g, b);
    p.fillRect(0, 0, mask.width, mask.height);
    tinted.set(key, picture);
    return picture;
  }

  function clipped(x, y, w, h, draw) {
    ctx.save();
    ctx.beginPath();
    ctx.rect(x, y, w, h);
    ctx.clip();
    draw();
    ctx.restore();
  }

  // Upright shapes and text land on whole pixels, so neighbours meet without a seam.
  function place(cx, cy, rotation) {
    if (rotation) {
      ctx.translate(cx, cy);
      ctx.rotate(-rotation * Math.PI / 180);
      return [0, 0];
    }
    return [cx, cy];
  }

  // ---- audio: started by the first tap or key, as browsers require; silent otherwise
  const clips = new Map();
  let audio = null;
  let master = null;
  let masterVolume = 1;

  function startAudio() {
    if (audio) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try {
      audio = new Context();
      master = audio.createGain();
      master.gain.value = masterVolume;
      master.connect(audio.destination);
      for (const clip of clips.values()) makeBuffer(clip);
      audio.resume().catch(() => {});
    } catch (e) {
      audio = null;
    }
  }

  function makeBuffer(clip) {
    if (!audio || clip.buffer || clip.samples.length === 0) return;
    clip.buffer = audio.createBuffer(1, clip.samples.length, clip.rate);
    clip.buffer.getChannelData(0).set(clip.samples);
  }

  const page = {
    frames: 0,
    firstFrameMs: null,
    played: 0,  // clips that really sounded, for tests
    shots: {},
    begin(r, g, b, a, x, y, w, h) {
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.fillStyle = '#000';
      ctx.fillRect(0, 0, canvas.width, canvas.height);
      // Whole pixels: a canvas a fraction wider than 9:16 gets no half-covered edge column.
      const left = Math.floor(x + 0.5), top = Math.floor(y + 0.5);
      ctx.fillStyle = colour(r, g, b);
      ctx.fillRect(left, top, Math.ceil(x + w - 0.5) - left, Math.ceil(y + h - 0.5) - top);
    },
    rect(cx, cy, w, h, rotation, r, g, b, a, radius, clipX, clipY, clipW, clipH) {
      clipped(clipX, clipY, clipW, clipH, () => {
        let [x, y] = place(cx, cy, rotation);
        let left = x - w / 2, top = y - h / 2, width = w, height = h;
        if (!rotation) {
          left = Math.round(left); top = Math.round(top);
          width = Math.round(x + w / 2) - left; height = Math.round(y + h / 2) - top;
        }
        const round = Math.max(0, Math.min(radius, width / 2, height / 2));
        ctx.globalAlpha = a;
        ctx.fillStyle = colour(r, g, b);
        ctx.beginPath();
        if (round > 0 && ctx.roundRect) ctx.roundRect(left, top, width, height, round);
        else ctx.rect(left, top, width, height);
        ctx.fill();
      });
    },
    sprite(id, cx, cy, w, h, rotation, r, g, b, a, clipX, clipY, clipW, clipH) {
      const picture = tint(id, r, g, b);
      if (!picture) return;
      clipped(clipX, clipY, clipW, clipH, () => {
        const [x, y] = place(cx, cy, rotation);
        ctx.globalAlpha = a;
        ctx.imageSmoothingEnabled = true;
        ctx.drawImage(picture, x - w / 2, y - h / 2, w, h);
      });
    },
    text(text, cx, cy, halfWidth, size, align, bold, rotation, r, g, b, a, clipX, clipY, clipW, clipH) {
      clipped(clipX, clipY, clipW, clipH, () => {
        const [x, y] = place(cx, cy, rotation);
        ctx.globalAlpha = a;
        ctx.fillStyle = colour(r, g, b);
        ctx.font = (bold ? 'bold ' : '') + size + 'px BrickyardSans, sans-serif';
        ctx.textBaseline = 'middle';
        ctx.textAlign = align < 0 ? 'left' : align > 0 ? 'right' : 'center';
        const at = align < 0 ? x - halfWidth : align > 0 ? x + halfWidth : x;
        ctx.fillText(text, rotation ? at : Math.round(at), rotation ? y : Math.round(y));
      });
    },
    end() {},
    addSprite(id, side, coverage) {
      const mask = new ImageData(side, side);
      for (let i = 0; i < coverage.length; ++i) {
        mask.data[i * 4] = mask.data[i * 4 + 1] = mask.data[i * 4 + 2] = 255;
        mask.data[i * 4 + 3] = coverage[i];
      }
      masks.set(id, mask);
    },
    drawn() {
      ++page.frames;
      if (page.firstFrameMs === null) {
        page.firstFrameMs = performance.now();
        status.remove();
      }
    },
    snapshot(path) {
      page.shots[path] = canvas.toDataURL('image/png');
    },
    addClip(name, samples, rate) {
      const clip = { samples, rate, buffer: null };
      clips.set(name, clip);
      makeBuffer(clip);
    },
    play(name, pitch, volume) {
      const clip = clips.get(name);
      if (!audio || audio.state !== 'running' || !clip || !clip.buffer) return;
      const source = audio.createBufferSource();
      source.buffer = clip.buffer;
      source.playbackRate.value = pitch;
      const gain = audio.createGain();
      gain.gain.value = volume;
      source.connect(gain);
      gain.connect(master);
      source.start();
      ++page.played;
    },
    master(volume, seconds) {
      masterVolume = volume;
      if (!audio) return;
      const now = audio.currentTime;
      master.gain.cancelScheduledValues(now);
      master.gain.setValueAtTime(master.gain.value, now);
      master.gain.linearRampToValueAtTime(volume, now + Math.max(seconds, 0.001));
    },
  };

  function resize() {
    const dpr = window.devicePixelRatio || 1;
    const box = canvas.getBoundingClientRect();
    const width = Math.max(1, Math.round(box.width * dpr));
    const height = Math.max(1, Math.round(box.height * dpr));
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    Module._brickyard_resize(width, height, width / Math.max(box.width, 1));
  }

  // One pointer at a time, mouse or touch, as the game takes it.
  let pointer = null;
  function pointerAt(event, phase) {
    const box = canvas.getBoundingClientRect();
    Module._brickyard_pointer(phase, event.clientX - box.left, event.clientY - box.top);
  }

  function listen() {
    canvas.addEventListener('pointerdown', (event) => {
      startAudio();
      if (pointer !== null) return;
      pointer = event.pointerId;
      try { canvas.setPointerCapture(pointer); } catch (e) {}
      canvas.focus();
      pointerAt(event, 0);
      event.preventDefault();
    });
    canvas.addEventListener('pointermove', (event) => {
      if (event.pointerId === pointer) pointerAt(event, 1);
    });
    const release = (event) => {
      if (event.pointerId !== pointer) return;
      pointer = null;
      pointerAt(event, 2);
    };
    canvas.addEventListener('pointerup', release);
    canvas.addEventListener('pointercancel', release);
    // The game's key numbers (platform/InputEvent.h); the digits 1 to 9 follow PageDown.
    const keys = {
      ArrowLeft: 0, ArrowRight: 1, ArrowDown: 2, ArrowUp: 3, Escape: 4, Enter: 5, ' ': 6,
      Tab: 7, r: 8, R: 8, PageUp: 9, '[': 9, PageDown: 10, ']': 10,
    };
    const keyNumber = (key) => {
      if (key in keys) return keys[key];
      if (key.length === 1 && key >= '1' && key <= '9') return 11 + (key.charCodeAt(0) - 49);
      return null;
    };
    window.addEventListener('keydown', (event) => {
      startAudio();
      // A shortcut of the browser (a modifier held) is left to the browser.
      if (event.ctrlKey || event.metaKey || event.altKey) return;
      const number = keyNumber(event.key);
      if (number === null) return;
      // Repeats pass on marked, as the window's do: a held arrow steers on.
      Module._brickyard_key(number, event.repeat ? 1 : 0);
      event.preventDefault();
    });
    window.addEventListener('resize', resize);
  }

  // Once it has played, the page installs and plays offline: its service worker keeps its
  // files. Browsers offer workers to secure pages only (https, or this machine).
  function keepOffline() {
    if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
    navigator.serviceWorker.register('sw.js')
      .catch((e) => console.warn('the page cannot be kept for offline play: ' + e));
  }

  let resolveReady;
  const ready = new Promise((resolve) => { resolveReady = resolve; });

  window.Module = {
    canvas,
    page,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onRuntimeInitialized() {
      fonts.then(() => {
        const seed = params.get('seed');
        // The system's wish for less motion; a choice stored in the game wins over it.
        const reducesMotion = window.matchMedia &&
          window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
        const started = Module.ccall('brickyard_start', 'number',
          ['string', 'number', 'number', 'string', 'number'],
          [params.get('game') || '', seed === null ? 0 : Number(seed), seed === null ? 0 : 1,
            params.get('services') || '', reducesMotion]);
        if (!started) {
          status.textContent = 'The game could not start.';
          return;
        }
        resize();
        listen();
        resolveReady();
        keepOffline();
      });
    },
  };

  // What tests and scripts use: the driver's protocol, one JSON line in, one answer out.
  window.brickyard = {
    ready,
    page,
    drive: (line) => Module.ccall('brickyard_drive', 'string', ['string'], [line]),
    screenshot: (path) => page.shots[path] || null,
  };
})();
