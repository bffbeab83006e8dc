// The web build in Debian's Chromium, headless, as a phone (390 x 844, touch, mobile): it loads without
// page or WebGL errors, plays by touch (PLAY, a drag that aims, Power switching a robot off, read from
// the game's own trace), looks like the native program, keeps progress over a reload, starts again
// offline, and shows an error card when its content is missing or broken; sound starts on the first
// touch, leaving the tab pauses and mutes the game and coming back resumes it without a time jump, and
// the no-connection overlay follows the browser's online state.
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

// ZAPPER_WEB_STEPS=REGEX runs only the steps whose names match (while working on one).
const only = process.env.ZAPPER_WEB_STEPS ? new RegExp(process.env.ZAPPER_WEB_STEPS) : null;
const steps = [];
function step(name, fn) { if (!only || only.test(name)) steps.push({ name, fn }); }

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
    // A phone's rule: sound only after a gesture.
    args: ['--autoplay-policy=user-gesture-required', ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])],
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

  // A fresh page on the home screen (`setups` run in it before the game), with touch by CDP.
  async function freshGame(...setups) {
    const ctx = await browser.newContext({ ...phone, serviceWorkers: 'block' });
    for (const setup of setups) await ctx.addInitScript(setup);
    const p = await ctx.newPage();
    p.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    const session = await ctx.newCDPSession(p);
    const fingers = (type, points) => session.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
    await p.goto(game());
    await waitForEvent(p, (e) => e.kind === 'state' && e.state === 'Home', 'home screen');
    const audioState = () => p.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    const untilAudio = (state, what) => p.waitForFunction(
      (want) => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === want, state, { timeout: 10000, polling: 50 })
      .catch(() => { throw new Error(`${what}: the sound is ${state === 'running' ? 'not' : 'still'} running`); });
    return { ctx, p, fingers, audioState, untilAudio };
  }

  // A phone browser's rule for sound, which headless Chromium does not keep: an audio context starts
  // suspended and resumes only once the page has had user activation, and the events that give it are
  // a touch's end, a click or a key, not a touch's start (the web's rule; Safari on a phone keeps it,
  // this Chromium also counts a touch's start).
  const phoneAudioRule = () => {
    let activated = false;
    for (const type of ['touchend', 'click', 'keydown'])
      window.addEventListener(type, () => { activated = true; }, true);
    const Real = window.AudioContext;
    window.AudioContext = window.webkitAudioContext = class extends Real {
      constructor(...args) { super(...args); Real.prototype.suspend.call(this); }
      resume() { return activated ? super.resume() : Promise.resolve(); }
    };
  };
  step('sound starts on the first touch, not before', async () => {
    const { ctx, p, fingers, audioState, untilAudio } = await freshGame(phoneAudioRule);
    await waitForEvent(p, (e) => e.kind === 'sound', 'a sound played');
    assert.strictEqual(await audioState(), 'suspended', 'sound ran before any gesture');
    await fingers('touchStart', [[0.5 * W, 0.3 * H]]);
    await fingers('touchEnd', []);
    await untilAudio('running', 'after the first touch');
    await ctx.close();
  });

  // The tab hidden and shown again. A browser may go on running frames for a hidden page or run none
  // (a real background tab): `frames` says which. The page's hidden state is emulated (headless
  // Chromium has no background tab); held frames run when the tab is back, as a browser resumes them.
  const tabEmulation = () => {
    window.tabHidden = false;
    window.framesRun = 0;
    let holding = false;
    const held = [];
    Object.defineProperty(Document.prototype, 'hidden', { configurable: true, get: () => window.tabHidden });
    Object.defineProperty(Document.prototype, 'visibilityState', {
      configurable: true, get: () => (window.tabHidden ? 'hidden' : 'visible') });
    const raf = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (fn) => {
      if (holding) { held.push(fn); return 0; }
      return raf((t) => {
        if (holding) { held.push(fn); return; }  // asked for before the tab went away
        ++window.framesRun;
        fn(t);
      });
    };
    window.setTabHidden = (hidden, runFrames) => {
      window.tabHidden = hidden;
      holding = hidden && !runFrames;
      document.dispatchEvent(new Event('visibilitychange'));
      if (!hidden) held.splice(0).forEach((fn) => window.requestAnimationFrame(fn));
    };
  };
  step('leaving the tab pauses and mutes the game; coming back resumes it without a time jump', async () => {
    const { ctx, p, fingers, untilAudio } = await freshGame(phoneAudioRule, tabEmulation);
    await fingers('touchStart', [PLAY]);
    await fingers('touchEnd', []);
    await waitForEvent(p, (e) => e.kind === 'report' && e.event === 'started', 'level start');
    await untilAudio('running', 'in play');
    const now = () => p.evaluate(() => performance.now() / 1000);
    for (const frames of [true, false]) {
      const what = frames ? 'frames running while hidden' : 'no frames while hidden';
      const before = (await trace(p)).length;
      const hiddenAt = await now();
      await p.evaluate((f) => window.setTabHidden(true, f), frames);
      await untilAudio('suspended', `${what}, hidden`);
      if (frames) {
        await waitForEvent(p, (e, i) => i >= before && e.kind === 'host' && e.away === true, `pause on leaving (${what})`);
        const from = await p.evaluate(() => window.framesRun);
        await p.waitForFunction((n) => window.framesRun >= n, from + 60, { timeout: 30000, polling: 50 });
        const during = (await trace(p)).slice(before);
        assert.deepStrictEqual(during.map((e) => e.kind), ['host'], `${what}: the game went on while hidden`);
      } else {
        // A real background tab: no frame at all for a second and a half.
        await p.waitForFunction((t) => performance.now() / 1000 > t + 1.5, hiddenAt, { polling: 50 });
        assert.strictEqual((await trace(p)).length, before, `${what}: a frame ran while hidden`);
      }
      const shownAt = await now();
      await p.evaluate(() => window.setTabHidden(false));
      const back = await waitForEvent(p, (e, i) => i >= before && e.kind === 'host' && e.away === false, `resume (${what})`);
      const away = (await trace(p)).slice(before).find((e) => e.kind === 'host' && e.away === true);
      assert.ok(away, `${what}: the game never paused`);
      await untilAudio('running', `${what}, back`);
      assert.ok(back.time - away.time < 0.02, `${what}: the game's clock moved ${(back.time - away.time).toFixed(3)} s while away`);
      // It plays on at the pace of real time since coming back: no frame counts the time away.
      const later = await waitForEvent(p, (e, i) => i >= before && e.frame > back.frame + 30, `play after resuming (${what})`);
      const sinceShown = (await now()) - shownAt;
      assert.ok(later.time > back.time, `${what}: the game stayed paused`);
      assert.ok(later.time - away.time < sinceShown + 0.3,
                `${what}: the game's clock moved ${(later.time - away.time).toFixed(2)} s in the ${sinceShown.toFixed(2)} s ` +
                `since coming back, after ${(shownAt - hiddenAt).toFixed(2)} s away`);
    }
    await ctx.close();
  });

  step('the no-connection overlay follows the browser\'s online state', async () => {
    const { ctx, p } = await freshGame();
    const start = (await trace(p)).length;
    assert.ok(!(await trace(p)).some((e) => e.kind === 'connection'), 'online at start, yet an overlay');
    await ctx.setOffline(true);
    await waitForEvent(p, (e, i) => i >= start && e.kind === 'connection' && e.online === false, 'overlay shown offline', 10000);
    await ctx.setOffline(false);
    await waitForEvent(p, (e, i) => i >= start && e.kind === 'connection' && e.online === true, 'overlay hidden online', 10000);
    await ctx.close();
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
