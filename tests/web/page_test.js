'use strict';
// The page in a real browser (Debian's chromium, headless): it loads from a local
// server and shows the logo, then the title; touches, as a phone's browser sends
// them, play a run through a few obstacles; the game over leaves the run's coins in
// the progress file in IndexedDB, and a reload reads them back. The page is told
// to write the game's trace (?arg=--trace&arg=FILE), which the test reads from the
// page's file system to see what the game did, as the desktop tests do.
//
//   node page_test.js [PAGE_DIR]        PAGE_DIR: the built page (default: build-web)
//   CHROMIUM=/path/to/chromium          another browser binary
// Prints the figures it measured (load to the first frame, a run frame's time).

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const pageDir = path.resolve(process.argv[2] || path.join(__dirname, '..', '..', 'build-web'));
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const TRACE = '/trace.jsonl';
const VIEW = { width: 1024, height: 640 };  // wider than the game's 4:3: bars left and right
const SCENE_H = 768;  // the game's scenes are 768 pixels high

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// --- a static server for the page ---------------------------------------------------
const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};
function serve(dir) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const file = path.join(dir, path.normalize(decodeURIComponent(url.pathname)).replace(/^(\.\.[/\\])+/, ''));
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404);
        res.end();
        return;
      }
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
      res.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// --- what the test reads of the page -----------------------------------------------
// The trace's last whole line, reduced to what the test uses.
function lastFrame(tracePath) {
  const FS = Module.FS;
  let size;
  try {
    size = FS.stat(tracePath).size;
  } catch (e) {
    return null;
  }
  const n = Math.min(size, 64 * 1024);
  const bytes = new Uint8Array(n);
  const stream = FS.open(tracePath, 'r');
  FS.read(stream, bytes, 0, n, size - n);
  FS.close(stream);
  const text = new TextDecoder().decode(bytes);
  const end = text.lastIndexOf('\n');
  if (end < 0) return null;
  const start = text.lastIndexOf('\n', end - 1);
  let d;
  try {
    d = JSON.parse(text.slice(start + 1, end));
  } catch (e) {
    return null;
  }
  if (d.frame === undefined) return null;
  const keep = new Set(['o_penguin', 'o_ice_object', 'o_gameover', 'o_tutorial', 'o_main_play', 'o_main_sound', 'o_retry', 'o_pause_count']);
  return {
    frame: d.frame, scene: d.scene, score: d.score, coins: d.global.coins, writes: d.writes,
    entities: d.entities.filter((e) => keep.has(e.type)).map((e) => ({
      type: e.type, x: e.x, y: e.y, sprite: e.sprite, bbox: e.bbox, f: e.f,
    })),
  };
}

// The progress file as IndexedDB holds it (IDBFS: one record per path, in the
// database named after the mount point).
function storedProgress() {
  return new Promise((resolve, reject) => {
    const open = indexedDB.open('/save');
    open.onerror = () => reject(new Error('cannot open the page\'s IndexedDB'));
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        db.close();
        resolve(null);
        return;
      }
      const get = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get('/save/ZND.ini');
      get.onsuccess = () => {
        db.close();
        const entry = get.result;
        resolve(entry && entry.contents ? new TextDecoder().decode(entry.contents) : null);
      };
      get.onerror = () => reject(new Error('cannot read the page\'s IndexedDB'));
    };
  });
}

// Mean colour of a few boxes of a screenshot (fractions of the picture), decoded
// by the page's own image decoder.
async function sampleColours(page, png, rect, boxes) {
  return page.evaluate(async (b64, rect, boxes) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return boxes.map(([fx, fy, fw, fh]) => {
      const x = Math.round(rect.x + fx * rect.w), y = Math.round(rect.y + fy * rect.h);
      const w = Math.max(1, Math.round(fw * rect.w)), h = Math.max(1, Math.round(fh * rect.h));
      const d = g.getImageData(x, y, w, h).data;
      const sum = [0, 0, 0];
      for (let i = 0; i < d.length; i += 4) for (let k = 0; k < 3; ++k) sum[k] += d[i + k];
      return sum.map((s) => s / (d.length / 4));
    });
  }, png, rect, boxes);
}

// Where the picture is on the screenshot: the columns and rows that are not the
// letterbox's black, on the middle row and column.
async function pictureRect(page, png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const lit = (x, y) => {
      const p = g.getImageData(x, y, 1, 1).data;
      return p[0] + p[1] + p[2] > 30;
    };
    const my = Math.floor(img.height / 2), mx = Math.floor(img.width / 2);
    let l = 0, r = img.width - 1, t = 0, b = img.height - 1;
    while (l < mx && !lit(l, my)) ++l;
    while (r > mx && !lit(r, my)) --r;
    while (t < my && !lit(mx, t)) ++t;
    while (b > my && !lit(mx, b)) --b;
    return { x: l, y: t, w: r - l + 1, h: b - t + 1, width: img.width, height: img.height };
  }, png);
}

// --- checks --------------------------------------------------------------------------
const failures = [];
function check(ok, what) {
  console.log((ok ? 'ok    ' : 'FAILED') + ' ' + what);
  if (!ok) failures.push(what);
  return ok;
}
async function waitFor(what, ms, probe) {
  const until = Date.now() + ms;
  for (;;) {
    const got = await probe();
    if (got) return got;
    if (Date.now() > until) throw new Error('timed out waiting for ' + what);
    await sleep(20);
  }
}

async function frameOf(page) {
  return page.evaluate(lastFrame, TRACE);
}
// The scene, or one of its layouts' (r_logo_169 for a wide display).
async function waitForScene(page, scene, ms, extra) {
  return waitFor('the scene ' + scene, ms, async () => {
    const f = await frameOf(page);
    return f && (f.scene === scene || f.scene.startsWith(scene + '_')) && (!extra || extra(f)) ? f : null;
  });
}

// --- touches, as the browser's touch events --------------------------------------------
class Finger {
  constructor(page, client) {
    this.page = page;
    this.client = client;
  }
  async send(type, points) {
    await this.client.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id === undefined ? i : p.id })),
    });
  }
  async tap(at) {
    await this.send('touchStart', [at]);
    await this.send('touchEnd', []);
  }
  // A tap sent without waiting for the browser to take it: the game's clock runs on.
  quickTap(at) {
    const a = this.send('touchStart', [at]), b = this.send('touchEnd', []);
    Promise.all([a, b]).catch((e) => { this.error = e; });
  }
  async swipeDown(at, by) {
    await this.send('touchStart', [at]);
    for (let k = 1; k <= 4; ++k) await this.send('touchMove', [{ x: at.x, y: at.y + (by * k) / 4 }]);
    await this.send('touchEnd', []);
  }
}

// A careful player, inside the page: after each of the game's passes it reads
// the frame the game has just traced and answers with touch events on the canvas
// at once, so that its touch reaches the very next step, as a player's finger
// would. It flies in the gap of the next pair of obstacles, and on the ground
// slides under a single low one, until the score it wants; then it lets the
// next obstacle end the run.
function installPilot(tracePath, wantScore, centre, keepTypes) {
  const readFrame = eval('(' + keepTypes + ')');
  const canvas = Module.canvas;
  let id = 100;
  const touch = (type, x, y, ident) => {
    const t = new Touch({ identifier: ident, target: canvas, clientX: x, clientY: y, pageX: x, pageY: y, screenX: x, screenY: y });
    const down = type === 'touchend' ? [] : [t];
    canvas.dispatchEvent(new TouchEvent(type, { touches: down, targetTouches: down, changedTouches: [t], bubbles: true, cancelable: true }));
  };
  const pilot = window.zandooPilot = { over: null, taps: 0, swipes: 0, error: null, log: [] };
  let lastFrame = -1, lastTap = -100, swiped = -100, prev = null, swipe = null, scheduled = false;
  // Installed again for another run, it takes the place of the last one's.
  if (!window.zandooPilotBefore) window.zandooPilotBefore = Module.postMainLoop || (() => {});
  const before = window.zandooPilotBefore;
  Module.postMainLoop = function () {
    before();
    if (pilot.over || pilot.error) return;
    try {
      // A swipe under way moves on a frame at a time.
      if (swipe) {
        swipe.k++;
        if (swipe.k <= 4) touch('touchmove', centre.x, centre.y + 30 * swipe.k, swipe.id);
        else {
          touch('touchend', centre.x, centre.y + 120, swipe.id);
          swipe = null;
        }
        return;
      }
      const f = readFrame(tracePath);
      if (!f || f.frame === lastFrame) return;
      lastFrame = f.frame;
      if (f.entities.some((e) => e.type === 'o_gameover')) {
        pilot.over = f;
        return;
      }
      const me = f.entities.find((e) => e.type === 'o_penguin');
      if (!me || !me.bbox || (me.f && me.f.dead)) return;
      const vy = prev === null ? 0 : (me.y - prev.y) / Math.max(1, f.frame - prev.frame);
      prev = { y: me.y, frame: f.frame };
      if (f.score >= wantScore) return;
      const ahead = f.entities.filter((e) => e.type === 'o_ice_object' && e.bbox && e.bbox[2] > me.bbox[0] - 4);
      let next = null;
      if (ahead.length) {
        const left = Math.min(...ahead.map((e) => e.bbox[0]));
        const group = ahead.filter((e) => e.bbox[0] < left + 60);
        next = { left, hanging: group.find((e) => e.bbox[1] < 0), standing: group.find((e) => e.bbox[3] > 758), single: group.length === 1 };
      }
      const running = me.sprite === 's_penguin_run';
      if (next && next.single && next.hanging && !next.standing) {
        // A low one from above: land, then slide under it.
        const gap = next.left - me.bbox[2];
        if (running && gap < 180 && gap > 0 && f.frame - swiped > 40) {
          swiped = f.frame;
          pilot.swipes++;
          swipe = { k: 0, id: ++id };
          touch('touchstart', centre.x, centre.y, swipe.id);
        }
        return;
      }
      // A flap lifts the penguin about 105 pixels before it falls again, and with
      // its own height that is most of a gap: each flap comes at the last step
      // before its feet would fall onto the standing obstacle.
      let floor = 480;
      if (next && next.standing) floor = next.standing.bbox[1] - 2;
      else if (next && next.hanging) floor = next.hanging.bbox[3] + 150;
      const feet = me.bbox[3];
      pilot.log.push([f.frame, f.score, Math.round(me.bbox[1]), Math.round(feet), vy.toFixed(1), Math.round(floor), me.sprite,
                      next && [next.left, next.hanging && next.hanging.bbox[3], next.standing && next.standing.bbox[1]]].join(' '));
      const tap = () => {
        lastTap = f.frame;
        pilot.taps++;
        const ident = ++id;
        touch('touchstart', centre.x, centre.y, ident);
        touch('touchend', centre.x, centre.y, ident);
      };
      if (scheduled || f.frame - lastTap <= 6) return;
      if (running) {
        tap();
        return;
      }
      if (vy <= -2) return;
      // The frames until the feet, falling, would pass the line at the next step.
      // A busy page runs several steps in one pass, but each touch goes to the
      // step in whose time it came: the touch is sent when that step's time comes.
      let j = 0, y = feet, v = vy;
      while (j <= 6 && y + v < floor) {
        y += v;
        v += 0.45;
        ++j;
      }
      if (j > 6) return;  // not yet: a later frame will tell
      if (j === 0) {
        tap();
        return;
      }
      // A touch goes to the first step whose time ends after it came. The frame
      // seen ended at the start of the pass that ran it (less a part of a step):
      // the flap belongs to the step after the j-th one from it.
      const log = Module.zandooTimes.log;
      const seenAt = log.length ? log[log.length - 1][0] : performance.now();
      const delay = (j * 1000) / 60 + 1 - (performance.now() - seenAt);
      if (delay <= 0) {
        tap();
        return;
      }
      scheduled = true;
      setTimeout(() => {
        scheduled = false;
        tap();
      }, delay);
    } catch (e) {
      pilot.error = String(e && e.stack || e);
    }
  };
}

// The page hidden during a run (another tab, the phone locked) holds the run
// where it stands; shown again, "3, 2, 1" counts, a number a second, before the
// run goes on.
async function holdAndCount(page) {
  const hide = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const count = (f) => {
    const held = f.entities.find((e) => e.type === 'o_pause_count');
    return held ? held.f.count : null;
  };
  const where = (f) => JSON.stringify(f.entities.filter((e) => e.type === 'o_penguin' || e.type === 'o_ice_object')
    .map((e) => [e.type, e.x, e.y]));
  await hide(true);
  const from = await waitFor('the run held', 5000, async () => {
    const f = await frameOf(page);
    return f && count(f) === 0 ? f : null;
  });
  const to = await waitFor('30 frames held', 5000, async () => {
    const f = await frameOf(page);
    return f.frame > from.frame + 30 ? f : null;
  });
  check(count(to) === 0 && where(to) === where(from),
        'hidden, the run stands still from frame ' + from.frame + ' to ' + to.frame + ' (' + where(to) + ')');
  await hide(false);
  const seen = [];
  let first = null;
  const after = await waitFor('the count to end', 10000, async () => {
    const f = await frameOf(page);
    const n = count(f);
    if (n === null) return f;
    if (n > 0 && seen[seen.length - 1] !== n) seen.push(n);
    if (n === 3 && first === null) first = f.frame;
    if (where(f) !== where(from)) throw new Error('the run moved during the count at frame ' + f.frame);
    return null;
  });
  const took = after.frame - (first === null ? after.frame : first);
  check(seen.join(' ') === '3 2 1' && took >= 170 && took <= 181,
        'shown again, the count went ' + seen.join(', ') + ' over ' + took + ' frames (3 x 60), then the run went on at frame ' + after.frame);
}

async function playRun(page, centre, wantScore) {
  await page.evaluate(installPilot, TRACE, wantScore, centre, lastFrame.toString());
  const pilot = await waitFor('the game over', 120000, async () => {
    const p = await page.evaluate(() => window.zandooPilot);
    return p.over || p.error ? p : null;
  });
  if (process.env.DEBUG) console.log(pilot.log.join('\n'));
  if (pilot.error) throw new Error('the player in the page failed: ' + pilot.error);
  return pilot;
}

// --- the test ------------------------------------------------------------------------
async function main() {
  for (const name of ['index.html', 'index.js', 'index.wasm', 'index.data']) {
    if (!fs.existsSync(path.join(pageDir, name))) throw new Error('no ' + name + ' in ' + pageDir + ': build the page first');
  }
  const server = await serve(pageDir);
  const base = 'http://127.0.0.1:' + server.address().port + '/index.html';
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zandoo-web-'));
  // The run is played with the browser's frames as fast as it can make them: a pass
  // then rarely runs more than one step, so the player in the page sees every
  // frame, however loaded the machine. The figures are taken at the display's pace.
  const launch = (fast, dir) => puppeteer.launch({
    executablePath: chromium,
    headless: 'new',
    userDataDir: dir,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--window-size=' + VIEW.width + ',' + VIEW.height].concat(fast ? ['--disable-frame-rate-limit', '--disable-gpu-vsync'] : []),
  });
  let browser = await launch(true, profile);
  const errors = [];
  try {
    const page = await browser.newPage();
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => {
      if (m.type() === 'error' && !/favicon/.test(m.location().url || '')) errors.push(m.text());
    });
    await page.setViewport({ ...VIEW, hasTouch: true, isMobile: true });
    const client = await page.target().createCDPSession();
    const finger = new Finger(page, client);
    const traced = base + '?arg=--trace&arg=' + TRACE;

    // 1. The logo, then the title.
    const loadStart = Date.now();
    await page.goto(traced);
    const logo = await waitForScene(page, 'r_logo', 30000, (f) => f.frame >= 30);
    const logoSeenMs = Date.now() - loadStart;
    const firstFrameMs = await page.evaluate(() => Module.zandooTimes.first_frame);
    const logoShot = await page.screenshot({ encoding: 'base64' });
    const logoRect = await pictureRect(page, logoShot);
    const aspect = (r) => r.w / r.h;
    const letterboxed = (r) => (r.x > 20 && r.y === 0) || (r.y > 20 && r.x === 0);
    const picture = (r) => Math.abs(aspect(r) - 4 / 3) < 0.02 || Math.abs(aspect(r) - 16 / 9) < 0.02;
    check(letterboxed(logoRect) && picture(logoRect), 'the logo is letterboxed in the page (' + JSON.stringify(logoRect) + ')');
    const bars = logoRect.x > 0 ? { x: 0, y: 0, w: logoRect.x, h: VIEW.height } : { x: 0, y: 0, w: VIEW.width, h: logoRect.y };
    const [bar] = await sampleColours(page, logoShot, bars, [[0.2, 0.2, 0.6, 0.6]]);
    check(bar.every((c) => c < 8), 'the bars beside the picture are black (' + bar.map(Math.round) + ')');
    const [cream] = await sampleColours(page, logoShot, logoRect, [[0.02, 0.02, 0.1, 0.1]]);
    check(cream[0] > 230 && cream[1] > 220 && cream[2] > 190 && cream[2] < cream[0],
          'frame ' + logo.frame + ' of ' + logo.scene + ' shows the logo\'s cream page (' + cream.map(Math.round) + ')');

    const title = await waitForScene(page, 'r_select', 30000, (f) => f.entities.some((e) => e.type === 'o_main_play'));
    await sleep(1500);  // the buttons come to rest
    const titleShot = await page.screenshot({ encoding: 'base64' });
    const rect = await pictureRect(page, titleShot);
    check(letterboxed(rect) && picture(rect), 'the title is letterboxed in the page (' + JSON.stringify(rect) + ')');
    const scale = rect.h / SCENE_H;
    const toPage = (x, y) => ({ x: rect.x + x * scale, y: rect.y + y * scale });
    fs.writeFileSync(path.join(pageDir, 'test_title.png'), Buffer.from(titleShot, 'base64'));
    const [sky, grass] = await sampleColours(page, titleShot, rect, [[0.45, 0.02, 0.1, 0.05], [0.3, 0.93, 0.1, 0.04]]);
    check(sky[0] > 200 && sky[1] > 100 && sky[2] < 120, 'frame ' + title.frame + ' of ' + title.scene + ' shows the title\'s orange sky (' + sky.map(Math.round) + ')');
    check(grass[1] > grass[0] + 30 && grass[1] > grass[2] + 30, 'and its green grass (' + grass.map(Math.round) + ')');
    // A phone turned upright: the same scene across the page's width, bars above and below.
    const UPRIGHT = { width: 480, height: 800 };
    await page.setViewport({ ...UPRIGHT, hasTouch: true, isMobile: true });
    const upright = await waitFor('the picture to fit the upright page', 5000, async () => {
      const r = await pictureRect(page, await page.screenshot({ encoding: 'base64' }));
      return r.width === UPRIGHT.width && r.x === 0 && r.w === UPRIGHT.width && r.y > 20 ? r : null;
    }).catch(() => null);
    check(upright !== null && Math.abs(aspect(upright) - aspect(rect)) < 0.03,
          'turned upright, the title fills the page\'s width, letterboxed (' + JSON.stringify(upright) + ')');
    await page.setViewport({ ...VIEW, hasTouch: true, isMobile: true });
    await waitFor('the picture to fit the page again', 5000, async () => {
      const r = await pictureRect(page, await page.screenshot({ encoding: 'base64' }));
      return JSON.stringify(r) === JSON.stringify(rect) ? r : null;
    });

    // 2. Sound starts with the first touch, and that touch is a touch too: it
    // switches the sound off (and a second switches it on again).
    // (Headless Chromium lets sound start without a gesture, so that it does not
    // wait here is no fault: a phone's browser keeps it for the first touch's end.)
    const soundBefore = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    check(soundBefore === 'suspended' || soundBefore === 'running', 'the page has its sound (' + soundBefore + ')');
    const button = (await frameOf(page)).entities.find((e) => e.type === 'o_main_sound');
    check(!!button, 'the title has its sound button');
    const soundAt = toPage((button.bbox[0] + button.bbox[2]) / 2, (button.bbox[1] + button.bbox[3]) / 2);
    const soundFlag = async () => page.evaluate((p) => {
      const text = Module.FS.readFile(p, { encoding: 'utf8' });
      const end = text.lastIndexOf('\n'), start = text.lastIndexOf('\n', end - 1);
      return JSON.parse(text.slice(start + 1, end)).global.sound;
    }, TRACE);
    const soundOn = await soundFlag();
    await finger.tap(soundAt);
    await waitFor('the sound switched', 5000, async () => (await soundFlag()) !== soundOn);
    const soundAfter = await waitFor('the sound running', 5000, () =>
      page.evaluate(() => Module.SDL2.audioContext.state === 'running' && 'running'));
    check(soundAfter === 'running', 'the first touch started the sound and switched it from ' + soundOn + ' to ' + (await soundFlag()));
    await finger.tap(soundAt);
    await waitFor('the sound switched back', 5000, async () => (await soundFlag()) === soundOn);

    // 3. Play, by touch. A second finger on the play button while a first one
    // rests on the sky is no touch: only the first finger plays.
    const play = (await frameOf(page)).entities.find((e) => e.type === 'o_main_play');
    const [l, t, r, b] = play.bbox;
    const playAt = toPage((l + r) / 2, (t + b) / 2);
    const skyAt = { x: rect.x + 0.75 * rect.w, y: rect.y + 0.4 * rect.h };
    await finger.send('touchStart', [{ ...skyAt, id: 1 }]);
    await finger.send('touchStart', [{ ...skyAt, id: 1 }, { ...playAt, id: 2 }]);
    await finger.send('touchEnd', [{ ...skyAt, id: 1 }]);
    const held = (await frameOf(page)).frame;
    await waitFor('40 frames', 5000, async () => (await frameOf(page)).frame > held + 40);
    await finger.send('touchEnd', []);
    const still = await frameOf(page);
    check(still.scene.startsWith('r_select'), 'a second finger on the play button does not play (' + still.scene + ' at frame ' + still.frame + ')');
    await finger.tap(playAt);
    await waitForScene(page, 'r_loading', 10000, (f) => f.entities.some((e) => e.type === 'o_tutorial' && e.f.loaded === 1));
    await sleep(300);
    const centre = toPage(512, 384);
    await finger.tap(centre);
    const run = await waitForScene(page, 'r_penguin', 10000);
    check(run.scene.startsWith('r_penguin'), 'the tutorial took the tap: the penguin\'s run starts at frame ' + run.frame);
    await holdAndCount(page);
    // The player in the page flies until the score it wants, or until an obstacle
    // it misjudged (a loaded machine may run two steps between its looks): then the
    // game over's retry button starts another run, at most six in all; the bank
    // keeps the coins of every run.
    let pilot = null, runs = 0, best = 0;
    for (;;) {
      pilot = await playRun(page, centre, 6);
      ++runs;
      best = Math.max(best, pilot.over.score);
      if ((best >= 3 && pilot.over.coins > 0) || runs === 6) break;
      const retry = await waitFor('the retry button at rest', 10000, async () => {
        const f = await frameOf(page);
        const r = f && f.entities.find((e) => e.type === 'o_retry');
        return r && r.bbox && r.bbox[3] < SCENE_H ? r : null;
      });
      await sleep(1500);  // the panel comes to rest
      const at = (await frameOf(page)).entities.find((e) => e.type === 'o_retry') || retry;
      await finger.tap(toPage((at.bbox[0] + at.bbox[2]) / 2, (at.bbox[1] + at.bbox[3]) / 2));
      await waitForScene(page, 'r_penguin', 10000, (f) => !f.entities.some((e) => e.type === 'o_gameover'));
    }
    const over = pilot.over;
    check(best >= 3, 'the penguin flew through ' + best + ' groups of obstacles in its best of ' + runs + ' run(s) (the last: ' +
          over.score + ', ' + pilot.taps + ' taps, ' + pilot.swipes + ' swipes, its game over at frame ' + over.frame + ')');
    // 4. The game over writes the bank; the write is done once its sync has reported.
    const written = await waitFor('the bank written', 10000, async () => {
      const f = await frameOf(page);
      const storage = await page.evaluate(() => Module.zandooStorage);
      return f && storage.asked > 0 && storage.saved === storage.asked && !storage.syncing ? { f, storage } : null;
    });
    const coins = written.f.coins;
    const stored = await page.evaluate(storedProgress);
    check(stored !== null, 'IndexedDB holds the progress file');
    const value = (text, key) => {
      const m = new RegExp('^' + key + '=(.*)$', 'm').exec(text || '');
      return m ? Number(m[1]) : null;
    };
    check(coins > 0, 'the bank holds ' + coins + ' coins after ' + runs + ' run(s)');
    check(value(stored, 'coins') === coins && value(stored, 'runs') === runs,
          'IndexedDB holds those ' + coins + ' coins and ' + runs + ' run(s) (' + JSON.stringify(stored) + ')');

    // 5. A reload reads them back: the title's bank shows them from the first frame.
    await page.goto(traced);
    const again = await waitForScene(page, 'r_select', 30000);
    check(again.coins === coins, 'after a reload the game starts with ' + again.coins + ' coins, the ' + coins + ' kept');
    const back = await page.evaluate(() => ({ loaded: Module.zandooStorage.loaded, file: Module.FS.readFile('/save/ZND.ini', { encoding: 'utf8' }) }));
    check(back.loaded && value(back.file, 'runs') === runs, 'and its progress file came from IndexedDB (' + JSON.stringify(back.file) + ')');

    // A page hidden and shown again (another tab, the phone locked): the game takes
    // it as focus lost and gained, with a pass of its own while hidden, and plays on.
    const hiddenAt = await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      document.dispatchEvent(new Event('visibilitychange'));
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => false });
      document.dispatchEvent(new Event('visibilitychange'));
      return Module.zandooTimes.passes;
    });
    const onAgain = await waitFor('the game to play on', 5000, async () => {
      const f = await frameOf(page);
      const passes = await page.evaluate(() => Module.zandooTimes.passes);
      return passes > hiddenAt + 30 && f.frame > again.frame + 30 ? f : null;
    });
    check(onAgain.scene.startsWith('r_select'), 'a page hidden and shown again plays on (' + onAgain.scene + ' at frame ' + onAgain.frame + ')');

    // 6. Figures, at the display's pace: a run frame without the trace (the game
    // alone), from the tap that starts it.
    await browser.close();
    browser = await launch(false, profile);
    const calm = await browser.newPage();
    calm.on('pageerror', (e) => errors.push(e.message));
    await calm.setViewport({ ...VIEW, hasTouch: true, isMobile: true });
    const calmFinger = new Finger(calm, await calm.target().createCDPSession());
    await calm.goto(base);
    await waitFor('the first frame', 30000, () => calm.evaluate(() => Module.zandooTimes && Module.zandooTimes.first_frame > 0));
    await sleep(5000);  // the logo, then the title at rest
    await calmFinger.tap(toPage((l + r) / 2, (t + b) / 2));
    await sleep(5000);  // the tutorial's "tap to start"
    await calmFinger.tap(centre);
    const started = await calm.evaluate(() => performance.now());
    await sleep(3000);  // the run starts a second later, and lasts about three without a touch
    const busy = await calm.evaluate((from) => {
      const log = Module.zandooTimes.log.filter(([at]) => at >= from + 1200 && at <= from + 2800);
      const ms = log.reduce((s, [, d]) => s + d, 0);
      return { passes: log.length, ms };
    }, started);
    console.log('figure: from the page\'s start to its first frame (the logo) ' + Math.round(firstFrameMs) + ' ms; ' +
                'the logo\'s 30th frame was seen ' + logoSeenMs + ' ms after the test asked for the page');
    console.log('figure: a run pass in headless Chromium: ' + (busy.ms / Math.max(1, busy.passes)).toFixed(3) +
                ' ms over ' + busy.passes + ' passes');
    // 7. A browser that refuses its storage: the game plays on, its progress in
    // memory, and the page says so once on the console.
    {
      await calm.close();  // one page at a time takes the DevTools protocol's touches
      const refused = await browser.newPage();
      const said = [];
      refused.on('console', (m) => said.push(m.text()));
      refused.on('pageerror', (e) => errors.push('(storage refused) ' + e.message));
      await refused.evaluateOnNewDocument(() => {
        Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('refused', 'SecurityError'); } });
      });
      await refused.setViewport({ ...VIEW, hasTouch: true, isMobile: true });
      await refused.goto(traced);
      await waitForScene(refused, 'r_select', 30000, (f) => f.entities.some((e) => e.type === 'o_main_play'));
      await sleep(1500);  // the buttons come to rest
      const play2 = (await frameOf(refused)).entities.find((e) => e.type === 'o_main_play');
      const client2 = await refused.target().createCDPSession();
      await new Finger(refused, client2).tap(toPage((play2.bbox[0] + play2.bbox[2]) / 2, (play2.bbox[1] + play2.bbox[3]) / 2));
      await waitForScene(refused, 'r_loading', 10000);
      const storage = await refused.evaluate(() => Module.zandooStorage);
      const told = said.filter((t) => /refused to keep the game's progress/.test(t));
      check(!storage.kept && !storage.loaded && told.length === 1,
            'with storage refused the game plays on and takes touches, and the page says so once: ' + told[0]);
    }

    // 8. The back gesture is the back key: on the bare title it ends the game, and
    // the page leaves as an app does.
    {
      const pages = await browser.pages();
      const last = pages[pages.length - 1];
      await last.close();
      const leaving = await browser.newPage();
      leaving.on('pageerror', (e) => errors.push('(back) ' + e.message));
      await leaving.setViewport({ ...VIEW, hasTouch: true, isMobile: true });
      await leaving.goto(traced);
      await waitForScene(leaving, 'r_select', 30000, (f) => f.entities.some((e) => e.type === 'o_main_play'));
      await sleep(1500);
      const leavingFinger = new Finger(leaving, await leaving.target().createCDPSession());
      await leavingFinger.tap({ x: rect.x + 0.75 * rect.w, y: rect.y + 0.4 * rect.h });  // a gesture on the sky
      await sleep(300);
      const entry = await leaving.evaluate(() => !!(history.state && history.state.zandoo));
      check(entry, 'the first gesture gave the page a history entry of its own for the back gesture');
      await leaving.evaluate(() => history.back());  // what the back gesture does: the game sees the back key
      const left = await waitFor('the page to leave', 10000, async () => (leaving.url() === 'about:blank' ? leaving.url() : null));
      check(left === 'about:blank', 'the back gesture on the title ended the game and the page left');
    }

    check(errors.length === 0, 'no error on the page\'s console' + (errors.length ? ': ' + errors.slice(0, 5).join(' | ') : ''));
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().then(
  () => {
    if (failures.length) {
      console.log('web test: ' + failures.length + ' check(s) FAILED');
      process.exit(1);
    }
    console.log('web test: every check passed');
  },
  (e) => {
    console.log('web test: FAILED: ' + (e && e.stack || e));
    process.exit(1);
  });
