// The web build's figures: download sizes (raw and gzip, as served; the content by kind), time from
// opening the page to its first interactive frame on loopback, frames per second with frame-time
// percentiles in headless Chromium (software WebGL) on the home screen (Map0 behind it) and in play on a
// map, at device pixel ratios 1 and 3 with the page's render-scale cap, and at 3 uncapped; then the
// browser frame against the native program's (bench_web) at the same canvas size on the same software
// renderer, Mesa's llvmpipe, with the same rasteriser threads, frames unthrottled: a ratio in one run.
// Each row also gives the main thread's share of the frame (the program's frame callback: simulation
// and GL calls; the rest is the GPU process rasterising).
// Usage: node page_bench.js WEB_BUILD_DIR NATIVE_BENCH_WEB [SECONDS]   (prints Markdown tables)
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { spawn, spawnSync } = require('child_process');
const { chromium } = require('playwright-core');

const webDir = path.resolve(process.argv[2] || 'build/web');
const nativeBench = process.argv[3] ? path.resolve(process.argv[3]) : '';
const seconds = Number(process.argv[4] || 6);
const CAP = Number(process.env.ZAPPER_RENDER_SCALE_CAP || 1.5);  // the page's own (page.js)
const W = 390, H = 844;
const PLAY = [0.5 * W, 0.711 * H];  // the home screen's PLAY button
const THREADS = process.env.LP_NUM_THREADS || '2';  // llvmpipe's rasteriser threads, both sides
const PLAY_MAP = 'Maps/Map6';  // the costliest map of scripts/bench level

const mb = (n) => `${(n / 1e6).toFixed(2)} MB`;
const gzip = (body) => zlib.gzipSync(body, { level: 6 }).length;

function sizes() {
  const rows = ['| file | raw | gzip |', '| --- | --- | --- |'];
  let raw = 0, gz = 0;
  for (const name of ['zapper.wasm', 'zapper.js', 'zapper.data', 'zapper.html', 'page.js']) {
    const body = fs.readFileSync(path.join(webDir, name));
    raw += body.length;
    gz += gzip(body);
    rows.push(`| ${name} | ${mb(body.length)} | ${mb(gzip(body))} |`);
  }
  rows.push(`| all | ${mb(raw)} | ${mb(gz)} |`, '');
  // What zapper.data holds, by kind of file (its packing list is in zapper.js).
  const js = fs.readFileSync(path.join(webDir, 'zapper.js'), 'utf8');
  const data = fs.readFileSync(path.join(webDir, 'zapper.data'));
  const kinds = new Map();
  for (const m of js.matchAll(/"filename":\s*"([^"]+)",\s*"start":\s*(\d+),\s*"end":\s*(\d+)/g)) {
    const kind = path.extname(m[1]) || '(none)';
    const k = kinds.get(kind) || { files: 0, raw: 0, parts: [] };
    k.files++;
    k.raw += Number(m[3]) - Number(m[2]);
    k.parts.push(data.subarray(Number(m[2]), Number(m[3])));
    kinds.set(kind, k);
  }
  rows.push('| zapper.data by kind | files | raw | gzip |', '| --- | --- | --- | --- |');
  for (const [kind, k] of [...kinds].sort((a, b) => b[1].raw - a[1].raw))
    rows.push(`| ${kind} | ${k.files} | ${mb(k.raw)} | ${mb(gzip(Buffer.concat(k.parts)))} |`);
  return rows;
}

function startServer() {
  const server = spawn(process.execPath, [path.join(__dirname, '../../scripts/web-server.js'), webDir, '--port', '0',
                                          '--for', '900'], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve) => server.stdout.on('data', (c) => {
    const m = /serving (http:\/\/127\.0\.0\.1:\d+\/)/.exec(String(c));
    if (m) resolve({ server, url: m[1] });
  }));
}

const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];

// The page's frames for `seconds`: intervals between animation frames, and the time spent in the
// program's own frame callbacks (counted by a wrapper around requestAnimationFrame).
async function measure(browser, url, { dpr, cap, args, tapPlay }) {
  const context = await browser.newContext({ viewport: { width: W, height: H }, deviceScaleFactor: dpr,
                                             isMobile: true, hasTouch: true, serviceWorkers: 'block' });
  await context.addInitScript(() => {
    window.callbackMs = 0;
    const raf = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (fn) => raf((t) => {
      const start = performance.now();
      try { fn(t); } finally { window.callbackMs += performance.now() - start; }
    });
  });
  const page = await context.newPage();
  const opened = Date.now();
  await page.goto(`${url}zapper.html?scale=${cap}&args=${encodeURIComponent(`--ads none --trace /trace.jsonl ${args}`)}`);
  const traced = (re) => page.waitForFunction((source) => {
    try { return new RegExp(source).test(new TextDecoder().decode(Module.FS.readFile('/trace.jsonl'))); } catch (e) { return false; }
  }, re.source, { timeout: 120000, polling: 50 });
  await traced(/"state"/);
  const interactive = Date.now() - opened;
  if (tapPlay) {
    const cdp = await context.newCDPSession(page);
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    await touch('touchStart', [{ x: PLAY[0], y: PLAY[1], id: 0 }]);
    await touch('touchEnd', []);
    await traced(/"event":"started"/);
  }
  // Past the first frames' shader compiles (and the jump into the map's first step).
  await page.evaluate(() => new Promise((done) => { let n = 0; const f = () => (++n < 90 ? requestAnimationFrame(f) : done()); requestAnimationFrame(f); }));
  const { times, callbackMs } = await page.evaluate((ms) => new Promise((done) => {
    const out = [];
    let last = performance.now();
    const end = last + ms;
    const from = window.callbackMs;
    const tick = (now) => {
      out.push(now - last);
      last = now;
      if (now < end) requestAnimationFrame(tick); else done({ times: out, callbackMs: window.callbackMs - from });
    };
    requestAnimationFrame(tick);
  }), seconds * 1000);
  const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  await context.close();
  const sorted = times.slice(1).sort((a, b) => a - b);
  const total = sorted.reduce((a, b) => a + b, 0);
  return { canvas, fps: sorted.length / (total / 1000), mean: total / sorted.length, p50: percentile(sorted, 0.5),
           p95: percentile(sorted, 0.95), p99: percentile(sorted, 0.99), mainMs: callbackMs / times.length,
           interactive: interactive / 1000 };
}

function native(width, height, screen) {
  const frames = Math.max(120, Math.round(seconds * 40));
  const run = spawnSync(nativeBench, [`${width}x${height}`, String(frames), screen],
                        { cwd: path.join(__dirname, '../..'), encoding: 'utf8',
                          env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', LP_NUM_THREADS: THREADS } });
  const m = /mean_ms=([\d.]+) median_ms=([\d.]+)/.exec(run.stdout || '');
  if (run.status !== 0 || !m) throw new Error(`bench_web failed (${run.status}): ${run.stderr}`);
  return { mean: Number(m[1]), p50: Number(m[2]) };
}

const launch = (args, env) => chromium.launch({
  executablePath: process.env.ZAPPER_CHROMIUM || '/usr/bin/chromium', headless: true, env: { ...process.env, ...env },
  args: [...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []), ...args],
});

(async () => {
  const { server, url } = await startServer();
  const lines = [...sizes(), ''];
  try {
    // As a player's browser runs it: the default software WebGL (SwiftShader), frames paced by the display.
    const browser = await launch([]);
    lines.push('| screen | device pixel ratio | canvas | fps | p50 ms | p95 ms | p99 ms | main thread ms | open to first frame |',
               '| --- | --- | --- | --- | --- | --- | --- | --- | --- |');
    for (const [label, args] of [['home (Map0)', ''], [`play ${PLAY_MAP.split('/')[1]} (bot)`, `--map ${PLAY_MAP} --autoplay 1`]])
      for (const [dpr, cap] of [[1, CAP], [3, CAP], [3, 3]]) {
        const r = await measure(browser, url, { dpr, cap, args });
        lines.push(`| ${label}${cap < dpr ? `, capped at ${cap}` : ''} | ${dpr} | ${r.canvas.join('x')} | ${r.fps.toFixed(1)} | ` +
                   `${r.p50.toFixed(1)} | ${r.p95.toFixed(1)} | ${r.p99.toFixed(1)} | ${r.mainMs.toFixed(1)} | ${r.interactive.toFixed(2)} s |`);
      }
    await browser.close();

    if (nativeBench) {
      // The same renderer on both sides: Chromium's WebGL through ANGLE on the system's EGL (llvmpipe),
      // unthrottled, against bench_web; and SwiftShader unthrottled beside them.
      const unthrottled = ['--disable-gpu-vsync', '--disable-frame-rate-limit'];
      const onLlvmpipe = await launch(['--use-gl=angle', '--use-angle=gl-egl', '--ignore-gpu-blocklist', '--enable-gpu',
                                       ...unthrottled], { LP_NUM_THREADS: THREADS });
      const onSwiftShader = await launch(unthrottled);
      lines.push('', `Frames unthrottled at ratio 3 capped at ${CAP}, llvmpipe on ${THREADS} threads on both sides:`, '',
                 '| screen | canvas | native ms | browser ms (llvmpipe) | ratio | main thread ms | browser ms (SwiftShader) | ratio |',
                 '| --- | --- | --- | --- | --- | --- | --- | --- |');
      for (const [label, args, screen] of [['home (Map0)', '', 'home'], [`play ${PLAY_MAP.split('/')[1]}`, `--map ${PLAY_MAP}`, PLAY_MAP]]) {
        const tapPlay = screen !== 'home';
        const gl = await measure(onLlvmpipe, url, { dpr: 3, cap: CAP, args, tapPlay });
        const ss = await measure(onSwiftShader, url, { dpr: 3, cap: CAP, args, tapPlay });
        const n = native(gl.canvas[0], gl.canvas[1], screen);
        lines.push(`| ${label} | ${gl.canvas.join('x')} | ${n.mean.toFixed(2)} | ${gl.mean.toFixed(2)} | ${(gl.mean / n.mean).toFixed(2)} | ` +
                   `${gl.mainMs.toFixed(2)} | ${ss.mean.toFixed(2)} | ${(ss.mean / n.mean).toFixed(2)} |`);
      }
      await onLlvmpipe.close();
      await onSwiftShader.close();
    }
  } finally {
    server.kill();
  }
  console.log(lines.join('\n'));
})().catch((e) => { console.error(e); process.exit(1); });
