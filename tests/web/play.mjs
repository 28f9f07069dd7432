// The browser test: the web build in Debian's headless chromium, played as a player would.
//   node tests/web/play.mjs SITE OUTDIR
// SITE is the test page's folder (build/web/site-test: the game with its read-only test view,
// kelvora_test_state). On a fresh profile it waits for the home, taps the consent form and the
// terms away, plays the tutorial level to its win with taps (touch and mouse) at the objects'
// places (resizing the window and hiding the tab on the way), then reloads the page and restarts
// the browser and checks the progress is still there, and that a second tab waits for the first.
// Screenshots of the home and of the level go to OUTDIR, with figures.json: the download sizes
// and the first frame's time.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [site, outDir] = process.argv.slice(2);
if (!site || !outDir) {
  console.error('usage: node tests/web/play.mjs SITE OUTDIR');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });

const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
function serve() {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/$/, '/index.html');
    const file = path.join(path.resolve(site), path.normalize(name));
    fs.readFile(file, (error, body) => {
      if (error || !file.startsWith(path.resolve(site))) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] ?? 'application/octet-stream' }).end(body);
    });
  });
  return new Promise((ok) => server.listen(0, '127.0.0.1', () => ok(server)));
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kelvora-web-'));
const launch = () =>
  puppeteer.launch({
    executablePath: process.env.KELVORA_CHROMIUM ?? '/usr/bin/chromium',
    headless: 'new',
    userDataDir: profile,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic',
           ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
  });

const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
let failed = false;
let consoleLines = [];  // the open page's, shown when the run breaks off
function check(ok, what) {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (!ok) failed = true;
  return ok;
}

// One page of the game; `lines` collects its console.
async function open(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 405, height: 720, hasTouch: true });
  const lines = [];
  consoleLines = lines;
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push(`page error: ${e.message}`));
  await page.goto(url);
  return { page, lines };
}

async function waitForLine(lines, pattern, seconds) {
  for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(100)) {
    const line = lines.find((l) => pattern.test(l));
    if (line) return line;
  }
  return null;
}

const state = (page) => page.evaluate(() => JSON.parse(UTF8ToString(_kelvora_test_state())));

async function waitFor(page, seconds, ok) {
  for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(100)) {
    const s = await state(page);
    if (ok(s)) return s;
  }
  return null;
}

// Presses a button of the interface by its label, with a finger or the mouse, once its panel has
// finished opening (as a player waits for it).
async function press(page, label, how) {
  if (!check((await waitFor(page, 20, (x) => x.buttons?.[label])) !== null, `the "${label}" button shows`)) return false;
  await sleep(800);
  const { x, y } = (await state(page)).buttons[label];
  if (how === 'touch') await page.touchscreen.tap(x, y);
  else await page.mouse.click(x, y);
  return true;
}

// A finger rests on an empty spot while a second one taps an object: as on a phone, only the
// first finger is the pointer, so nothing is picked.
async function secondFingerIgnored(page) {
  await sleep(1000);  // the last pick's flight
  const before = await state(page);
  const cdp = await page.createCDPSession();
  const rest = { x: 200, y: 140, id: 1 };
  const object = { x: before.objects[0].x, y: before.objects[0].y, id: 2 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [rest] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [rest, object] });
  await sleep(100);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [rest] });
  await sleep(100);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await sleep(300);
  const after = await state(page);
  check(after.tray.length === before.tray.length && after.objects.length === before.objects.length,
        'a second finger picks nothing');
  await cdp.detach();
}

// Another tab in front hides the game's: it pauses and goes quiet, and sounds again on its return.
async function hideAndShow(page) {
  const other = await page.browser().newPage();
  await other.bringToFront();
  const away = await waitFor(page, 10, (s) => s.muted && s.paused);
  check(away !== null, 'a hidden tab pauses the level and mutes it');
  check(away?.unsaved === 0, 'a hidden tab has committed its progress');
  await other.close();
  await page.bringToFront();
  check((await waitFor(page, 10, (s) => !s.muted)) !== null, 'the sound is back with the tab');
  // The return may bring an app-open ad, as on a phone: closed with its X once it may be.
  await sleep(500);
  for (const end = Date.now() + 20000; Date.now() < end && (await state(page)).ad;) {
    const close = (await state(page)).buttons.X;
    if (close) await page.mouse.click(close.x, close.y);
    await sleep(300);
  }
  await press(page, 'Resume', 'mouse');
  check((await waitFor(page, 10, (s) => !s.paused && s.taps)) !== null, 'the level goes on after Resume');
}

// Plays the level to its end: a kind the tray already holds, most first, else any object.
async function playLevel(page, startLevel) {
  for (let taps = 0; taps < 400; ) {
    const s = await state(page);
    if (s.level !== startLevel) return taps;
    if (!s.taps || s.objects.length === 0) {
      await sleep(100);
      continue;
    }
    const held = {};
    for (const k of s.tray) held[k] = (held[k] ?? 0) + 1;
    const pick = s.objects.reduce((best, o) => ((held[o.kind] ?? 0) > (held[best.kind] ?? 0) ? o : best));
    // Every other tap is a finger, so both ways into the pointer play the level.
    if (taps % 2 === 0) await page.touchscreen.tap(pick.x, pick.y);
    else await page.mouse.click(pick.x, pick.y);
    ++taps;
    if (taps === 2) await secondFingerIgnored(page);
    if (taps === 4) await hideAndShow(page);
    if (taps === 6) await page.screenshot({ path: path.join(outDir, 'level.png') });
    await sleep(120);
  }
  return -1;
}

const server = await serve();
const url = `http://127.0.0.1:${server.address().port}/`;
let browser = await launch();
try {
  let { page, lines } = await open(browser, url);
  const home = await waitForLine(lines, /home shown/, 90);
  if (!check(home !== null, 'the home shows on a fresh profile')) throw new Error(lines.join('\n'));
  const first = await waitForLine(lines, /first frame drawn/, 1);
  const firstFrameSeconds = Number(first?.match(/drawn ([\d.]+) s/)?.[1]);
  await sleep(1500);  // the terms' panel opening
  await page.screenshot({ path: path.join(outDir, 'home.png') });

  // The ad consent form first (a finger), then the terms (the mouse); level 1 starts.
  await press(page, 'Agree', 'touch');
  const audio = () => page.evaluate(() => Object.values(AL.contexts).map((c) => c.audioCtx.state));
  await sleep(300);
  const voices = await audio();
  check(voices.length > 0 && voices.every((s) => s === 'running'), 'the sound runs after the first tap');
  await press(page, 'Accept', 'mouse');
  const level = await waitFor(page, 20, (s) => s.accepted && s.taps && s.objects.length > 0);
  if (!check(level !== null && level.level === 1, 'accepting the terms opens level 1')) throw new Error('no level');

  // A wider window on a denser screen: the drawing buffer follows, and the taps below still land.
  await page.setViewport({ width: 480, height: 800, deviceScaleFactor: 2, hasTouch: true });
  await sleep(300);
  const buffer = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  check(buffer[0] === 960 && buffer[1] === 1600, `the canvas follows the resize and the pixel ratio (${buffer})`);
  const taps = await playLevel(page, 1);
  check(taps > 0, `the tutorial level is won (${taps} taps)`);
  await sleep(1500);  // the commit's copy into the browser's storage

  await page.reload();
  lines.length = 0;
  check((await waitForLine(lines, /home shown/, 60)) !== null, 'the home shows again after a reload');
  let kept = await state(page);
  check(kept.level === 2 && kept.accepted, `the reload keeps the progress (level ${kept.level})`);
  check(!kept.buttons.Accept, 'the terms do not come back');

  await browser.close();
  browser = await launch();
  ({ page, lines } = await open(browser, url));
  check((await waitForLine(lines, /home shown/, 60)) !== null, 'the home shows after the browser restarts');
  kept = await state(page);
  check(kept.level === 2 && kept.accepted, `a browser restart keeps the progress (level ${kept.level})`);

  // A second tab of the game waits while the first holds the saved data, then takes over.
  const second = await open(browser, url);
  check((await waitForLine(second.lines, /already open in another tab/, 20)) !== null, 'a second tab waits');
  check((await waitForLine(second.lines, /home shown/, 3)) === null, 'the second tab does not start');
  await page.close();
  check((await waitForLine(second.lines, /home shown/, 60)) !== null, 'it starts once the first tab closes');

  const downloads = Object.fromEntries(['/index.html', '/kelvora.js', '/kelvora.wasm', '/kelvora.data']
                                         .map((f) => [f.slice(1), fs.statSync(path.join(site, f)).size]));
  const total = Object.values(downloads).reduce((a, b) => a + b, 0);
  const figures = { downloads, totalBytes: total, firstFrameSeconds };
  fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  console.log(`downloads ${(total / 1e6).toFixed(2)} MB, first frame ${firstFrameSeconds} s after the page started`);
} catch (e) {
  check(false, `the run went through (${e.message})`);
  console.log(consoleLines.slice(-30).join('\n'));
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
