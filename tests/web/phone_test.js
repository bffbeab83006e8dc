// The web build in Debian's Chromium, headless, as a phone (390 x 844, touch, mobile): it loads without
// page or WebGL errors, plays by touch (PLAY, a drag that aims, Power switching a robot off, read from
// the game's own trace), looks like the native program, keeps progress over a reload, starts again
// offline, and shows an error card when its content is missing or broken.
// Usage: node phone_test.js WEB_BUILD_DIR NATIVE_ZAPPER WORK_DIR
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { spawn, spawnSync } = require('child_process');
const { chromium } = require('playwright-core');
const { readPng, meanDifference } = require('./png');

const [webDir, nativeZapper, workDir] = process.argv.slice(2).map((p) => path.resolve(p));
const W = 390, H = 844;
const PLAY = [0.5 * W, 0.711 * H];   // the home screen's PLAY button
const POWER = [0.074 * W, 0.915 * H];  // the remote's Power button in play (left in the pad's top row)
const AIM = [0.5 * W, 0.55 * H];
// Screenshots of the same screen differ by animation phase and rasteriser, not by layout: a wrong
// layout, a missing pass or a blank canvas is far above this (measured: about 3 to 8).
const kScreenshotTolerance = 20;

function findChromium() {
  if (process.env.ZAPPER_CHROMIUM) return process.env.ZAPPER_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':'))
    for (const name of ['chromium', 'chromium-browser'])
      if (fs.existsSync(path.join(dir, name))) return path.join(dir, name);
  throw new Error('no chromium on PATH (set ZAPPER_CHROMIUM)');
}

function startServer() {
  const server = spawn(process.execPath, [path.join(__dirname, '../../scripts/web-server.js'), webDir,
                                          '--port', '0', '--for', '900'], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    server.stdout.on('data', (chunk) => {
      const m = /serving (http:\/\/127\.0\.0\.1:\d+\/)/.exec(String(chunk));
      if (m) resolve({ server, url: m[1] });
    });
    server.on('exit', (code) => reject(new Error(`the server stopped (${code})`)));
  });
}

const steps = [];
function step(name, fn) { steps.push({ name, fn }); }

async function trace(page) {
  const text = await page.evaluate(() => {
    try { return new TextDecoder().decode(Module.FS.readFile('/trace.jsonl')); } catch (e) { return ''; }
  });
  return text.split('\n').filter(Boolean).map((l) => JSON.parse(l));
}
async function waitForEvent(page, test, what, timeoutMs = 60000) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const hit = (await trace(page)).find(test);
    if (hit) return hit;
    if (Date.now() > until) throw new Error(`no ${what} in the trace within ${timeoutMs / 1000} s`);
    await page.waitForTimeout(100);
  }
}
const lastFrame = async (page) => { const t = await trace(page); return t.length ? t[t.length - 1].frame : 0; };

function native(args, out) {
  const run = spawnSync(nativeZapper, ['--headless', '--size', `${W}x${H}`, '--ads', 'none', '--seed', '1',
                                       '--data-dir', path.join(workDir, 'native-data'), '--reset-progress', ...args],
                        { cwd: workDir, encoding: 'utf8', env: { ...process.env, SDL_VIDEODRIVER: 'offscreen' } });
  if (run.status !== 0)
    throw new Error(`the native program exited ${run.status}: ${(run.stderr || '').split('\n').slice(-6).join('\n')}`);
  return readPng(fs.readFileSync(out));
}

(async () => {
  fs.mkdirSync(workDir, { recursive: true });
  const { server, url } = await startServer();
  const browser = await chromium.launch({
    executablePath: findChromium(), headless: true,
    args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [],
  });
  const phone = { viewport: { width: W, height: H }, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
  const context = await browser.newContext(phone);
  await context.addInitScript(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
  });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('console', (m) => {
    const text = m.text();
    if (/^autoplay:/.test(text)) console.log(`  ${text.slice(0, 80)}`);
    if (m.type() === 'error' || /WebGL: |GL_INVALID|GL ERROR|shader compile/i.test(text))
      problems.push(`console ${m.type()}: ${text}`);
  });
  const cdp = await context.newCDPSession(page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
  const tap = async (p) => { await touch('touchStart', [p]); await page.waitForTimeout(80); await touch('touchEnd', []); };
  const game = (args) => `${url}zapper.html?args=${encodeURIComponent(`--trace /trace.jsonl --ads none ${args || ''}`)}`;

  step('the page loads and reaches the home screen with no page or WebGL errors', async () => {
    await page.goto(game());
    await waitForEvent(page, (e) => e.kind === 'state' && e.state === 'Home', 'home screen');
    await page.waitForFunction(() => document.getElementById('loading').hidden);
    while ((await lastFrame(page)) < 60) await page.waitForTimeout(100);
    assert.deepStrictEqual(problems, []);
  });

  step('the home screen looks like the native one', async () => {
    const mine = readPng(await page.screenshot());
    const theirs = native(['--frames', '60', '--screenshot', 'home.png'], path.join(workDir, 'home.png'));
    const d = meanDifference(mine, theirs);
    console.log(`  home: mean difference ${d.toFixed(2)}`);
    assert.ok(d < kScreenshotTolerance, `home screen differs from the native one by ${d.toFixed(2)}`);
  });

  step('a touch on PLAY starts level 1', async () => {
    await tap(PLAY);
    const started = await waitForEvent(page, (e) => e.kind === 'report' && e.event === 'started', 'level start');
    assert.strictEqual(started.level, 1);
  });

  step('the play screen looks like the native one', async () => {
    const from = await lastFrame(page);
    while ((await lastFrame(page)) < from + 120) await page.waitForTimeout(100);
    const mine = readPng(await page.screenshot());
    const script = path.join(workDir, 'play.json');
    fs.writeFileSync(script, JSON.stringify([{ at: 0.5, tap: 'bPlay' }]));
    const theirs = native(['--script', script, '--frames', '160', '--screenshot', 'play.png'], path.join(workDir, 'play.png'));
    const d = meanDifference(mine, theirs);
    console.log(`  play: mean difference ${d.toFixed(2)}`);
    assert.ok(d < kScreenshotTolerance, `play screen differs from the native one by ${d.toFixed(2)}`);
  });

  step('a touch drag aims at a robot and a touch on Power switches it off (with a vibration)', async () => {
    const before = (await trace(page)).length;
    // Off the robot and back: the aim follows the finger.
    await touch('touchStart', [AIM]);
    for (let i = 1; i <= 8; ++i) { await touch('touchMove', [[AIM[0] + 12 * i, AIM[1]]]); await page.waitForTimeout(30); }
    for (let i = 7; i >= 0; --i) { await touch('touchMove', [[AIM[0] + 12 * i, AIM[1]]]); await page.waitForTimeout(30); }
    await touch('touchEnd', []);
    const aimed = (await trace(page)).slice(before);
    assert.ok(aimed.some((e) => e.kind === 'target' && e.robot === null), 'the drag never moved the aim off the robot');
    await waitForEvent(page, (e, i) => e.kind === 'target' && e.robot, 'robot under the aim');
    await page.waitForTimeout(200);
    const beforePress = (await trace(page)).length;
    await tap(POWER);
    await page.waitForTimeout(1000);
    const after = (await trace(page)).slice(beforePress);
    const off = after.find((e) => e.kind === 'sound' && /^SwitchOffTv/.test(e.name));
    assert.ok(off, `no robot switched off: ${JSON.stringify(after.filter((e) => e.kind !== 'sound'))}`);
    if (after.some((e) => e.kind === 'haptic'))
      assert.ok((await page.evaluate(() => window.vibrations.length)) > 0, 'a haptic impact did not vibrate');
  });

  step('a reload keeps the progress: the launch count and the level grow', async () => {
    // The bot wins level 1 and quits; the saves reach IndexedDB before the next load.
    await page.goto(game('--autoplay 1'));
    await page.waitForFunction(() => window.Module && Module.exitStatus !== undefined, null, { timeout: 240000 });
    assert.strictEqual(await page.evaluate(() => Module.exitStatus), 0);
    await page.waitForFunction(() => Module.savesSynced > 0 && !Module.zapperSyncSaves.pending());
    await page.goto(game('--frames 30 --dump /dump.json'));
    await page.waitForFunction(() => window.Module && Module.exitStatus !== undefined, null, { timeout: 60000 });
    const launch = await waitForEvent(page, (e) => e.kind === 'report' && e.event === 'launch', 'launch report');
    assert.ok(launch.launchCount >= 3, `launch count ${launch.launchCount} after three loads`);
    const dump = await page.evaluate(() => JSON.parse(new TextDecoder().decode(Module.FS.readFile('/dump.json'))));
    assert.strictEqual(dump.level, 2, 'the won level was not kept');
  });

  step('offline, a reload still starts the game', async () => {
    await page.goto(game());
    await page.evaluate(() => navigator.serviceWorker.ready);
    await context.setOffline(true);
    await page.reload();
    await waitForEvent(page, (e) => e.kind === 'state' && e.state === 'Home', 'home screen offline');
    await context.setOffline(false);
  });

  step('a store the browser refuses is reported like a full disk, and the game plays on', async () => {
    const fresh = await browser.newContext({ ...phone, serviceWorkers: 'block' });
    await fresh.addInitScript(() => {
      IDBFactory.prototype.open = () => { throw new DOMException('storage refused', 'QuotaExceededError'); };
    });
    const p = await fresh.newPage();
    await p.goto(game());
    await waitForEvent(p, (e) => e.kind === 'state' && e.state === 'Home', 'home screen');
    assert.match(await p.textContent('#unsaved'), /not being saved/);
    assert.ok(await p.isVisible('#unsaved'), 'the player is not told');
    await waitForEvent(p, (e) => e.kind === 'pref' && e.saved === false && /refused/.test(e.error), 'unsaved report', 10000);
    await fresh.close();
  });

  for (const [name, fulfil] of [
    ['missing', (route) => route.fulfill({ status: 404, body: 'not found' })],
    ['cut short', (route) => route.fulfill({ status: 200, body: fs.readFileSync(path.join(webDir, 'zapper.data')).subarray(0, 65536) })],
  ]) {
    step(`a ${name} zapper.data shows an error card that says what is wrong`, async () => {
      const fresh = await browser.newContext({ ...phone, serviceWorkers: 'block' });
      const p = await fresh.newPage();
      await p.route('**/zapper.data', fulfil);
      await p.goto(game());
      await p.waitForSelector('#error-card:not([hidden])', { timeout: 60000 });
      const text = await p.textContent('#error-text');
      console.log(`  ${name}: ${text.split('\n')[0]}`);
      assert.match(text, /zapper\.data|content/i);
      await fresh.close();
    });
  }

  let failed = 0;
  try {
    for (const s of steps) {
      try {
        await s.fn();
        console.log(`ok: ${s.name}`);
      } catch (e) {
        ++failed;
        console.log(`FAIL: ${s.name}\n  ${e.message}`);
        if (problems.length) console.log(`  console: ${problems.slice(0, 5).join('\n  ')}`);
      }
    }
  } finally {
    await browser.close();
    server.kill();
  }
  console.log(`${steps.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})().catch((e) => { console.error(e); process.exit(1); });
