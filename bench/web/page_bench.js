// The web build's figures: download sizes (raw and gzip, as served), time from opening the page to
// its first interactive frame on loopback, and frames per second with frame-time percentiles in
// headless Chromium (software WebGL) on the home screen (Map0 behind it) and in play on a map, at
// device pixel ratios 1 and 3 with the page's render-scale cap, and at 3 uncapped.
// Usage: node page_bench.js WEB_BUILD_DIR [SECONDS]   (prints a Markdown table)
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { spawn } = require('child_process');
const { chromium } = require('playwright-core');

const webDir = path.resolve(process.argv[2] || 'build/web');
const seconds = Number(process.argv[3] || 6);
const CAP = Number(process.env.ZAPPER_RENDER_SCALE_CAP || 1.5);  // the page's own (page.js)

function sizes() {
  const rows = [];
  let raw = 0, gz = 0;
  for (const name of ['zapper.wasm', 'zapper.js', 'zapper.data', 'zapper.html', 'page.js']) {
    const body = fs.readFileSync(path.join(webDir, name));
    const packed = zlib.gzipSync(body, { level: 6 }).length;
    raw += body.length;
    gz += packed;
    rows.push(`| ${name} | ${(body.length / 1e6).toFixed(2)} MB | ${(packed / 1e6).toFixed(2)} MB |`);
  }
  rows.push(`| all | ${(raw / 1e6).toFixed(2)} MB | ${(gz / 1e6).toFixed(2)} MB |`);
  return rows;
}

function startServer() {
  const server = spawn(process.execPath, [path.join(__dirname, '../../scripts/web-server.js'), webDir, '--port', '0',
                                          '--for', '600'], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve) => server.stdout.on('data', (c) => {
    const m = /serving (http:\/\/127\.0\.0\.1:\d+\/)/.exec(String(c));
    if (m) resolve({ server, url: m[1] });
  }));
}

const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];

async function measure(browser, url, { dpr, cap, args, label }) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: dpr,
                                             isMobile: true, hasTouch: true, serviceWorkers: 'block' });
  const page = await context.newPage();
  const opened = Date.now();
  await page.goto(`${url}zapper.html?scale=${cap}&args=${encodeURIComponent(`--ads none --trace /trace.jsonl ${args}`)}`);
  await page.waitForFunction(() => {
    try { return /"state"/.test(new TextDecoder().decode(Module.FS.readFile('/trace.jsonl'))); } catch (e) { return false; }
  }, null, { timeout: 120000, polling: 50 });
  const interactive = Date.now() - opened;
  await page.waitForTimeout(1500);  // past the first frames' shader compiles
  const times = await page.evaluate((ms) => new Promise((done) => {
    const out = [];
    let last = performance.now();
    const end = last + ms;
    const tick = (now) => { out.push(now - last); last = now; if (now < end) requestAnimationFrame(tick); else done(out); };
    requestAnimationFrame(tick);
  }), seconds * 1000);
  const canvas = await page.evaluate(() => `${Module.canvas.width}x${Module.canvas.height}`);
  await context.close();
  const sorted = times.slice(1).sort((a, b) => a - b);
  const fps = sorted.length / (sorted.reduce((a, b) => a + b, 0) / 1000);
  return `| ${label} | ${dpr} | ${canvas} | ${fps.toFixed(1)} | ${percentile(sorted, 0.5).toFixed(1)} | ` +
         `${percentile(sorted, 0.95).toFixed(1)} | ${percentile(sorted, 0.99).toFixed(1)} | ${(interactive / 1000).toFixed(2)} s |`;
}

(async () => {
  const { server, url } = await startServer();
  const root = process.getuid && process.getuid() === 0;
  const browser = await chromium.launch({ executablePath: process.env.ZAPPER_CHROMIUM || '/usr/bin/chromium',
                                          headless: true, args: root ? ['--no-sandbox'] : [] });
  const lines = ['| file | raw | gzip |', '| --- | --- | --- |', ...sizes(), '',
                 '| screen | device pixel ratio | canvas | fps | p50 ms | p95 ms | p99 ms | open to first frame |',
                 '| --- | --- | --- | --- | --- | --- | --- | --- |'];
  try {
    for (const [label, args] of [['home (Map0)', ''], ['play Map6 (bot)', '--map Maps/Map6 --autoplay 1']])
      for (const [dpr, cap] of [[1, CAP], [3, CAP], [3, 3]])
        lines.push(await measure(browser, url, { dpr, cap, args, label: `${label}${cap < dpr ? `, capped at ${cap}` : ''}` }));
  } finally {
    await browser.close();
    server.kill();
  }
  console.log(lines.join('\n'));
})().catch((e) => { console.error(e); process.exit(1); });
