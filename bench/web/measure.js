// The web page's figures, measured in headless Chromium on the built site
// served from 127.0.0.1 (gzip, as a web server sends it):
//   - the page's weight, split into program (.wasm), loader (report.js),
//     page (index.html, page.js, audio_queue.js, icon) and show, against
//     the goals: program and loader at most 600 KB, the whole page at most
//     the show plus 1.5 MB;
//   - the time from navigation to the first frame of the intro (goal 1 s);
//   - the frame pace: frames the program presented per second, and how the
//     animation frames were used;
//   - the CPU share of the page in steady playback with sound (the automatic
//     show, a new slide every three seconds): the page's
//     main thread (DevTools' TaskDuration) and all of Chromium's processes;
//   - sound underruns over that time.
// Not part of the test command. Usage:
//   node bench/web/measure.js [SITE_DIR [SECONDS]]     (build-web/site, 10)
'use strict';

const fs = require('fs');
const path = require('path');
const { launch, missing_browser } = require('../../tests/web/cdp.js');
const { serve } = require('../../tests/web/server.js');

const site = path.resolve(process.argv[2] || 'build-web/site');
const seconds = Number(process.argv[3] || 10);
const KB = 1024;

function kind_of(url_path) {
  if (url_path.endsWith('.wasm')) return 'program';
  if (url_path === '/report.js') return 'loader';
  if (url_path.startsWith('/show/') || url_path === '/show.json') return 'show';
  return 'page';
}

// The CPU seconds used so far by `pid` and all its descendants.
function tree_cpu_seconds(pid) {
  const ticks = 100;  // USER_HZ on Linux
  const children = new Map();
  const cpu = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const parent = Number(fields[1]);
      cpu.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / ticks);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch (error) {
      // gone meanwhile
    }
  }
  let total = 0;
  const stack = [pid];
  while (stack.length) {
    const p = stack.pop();
    total += cpu.get(p) || 0;
    stack.push(...(children.get(p) || []));
  }
  return total;
}

async function task_seconds(page) {
  const { metrics } = await page.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value;
}

async function main() {
  const why = missing_browser();
  if (why) throw new Error(why);
  const server = await serve(site);
  const browser = await launch();
  const page = await browser.new_page(1280, 960);
  await page.send('Performance.enable');
  // Notes the moment of the first frame, and the frames counted at every animation frame.
  await page.send('Page.addScriptToEvaluateOnNewDocument', { source: `
    window.measure = { first_frame_ms: null, samples: [] };
    (function watch(now) {
      const frames = window.report_page ? window.report_page.frames() : 0;
      if (frames > 0 && measure.first_frame_ms === null) measure.first_frame_ms = now;
      if (measure.recording) measure.samples.push([now, frames]);
      requestAnimationFrame(watch);
    })(0);` });
  const started = Date.now();
  await page.goto(server.url);
  await page.wait_for('window.measure && measure.first_frame_ms !== null', 'the first frame');
  const first_frame_ms = await page.evaluate('measure.first_frame_ms');
  const navigation = await page.evaluate('performance.getEntriesByType("navigation")[0].startTime');
  const loaded_ms = Date.now() - started;

  // Steady playback with sound: the first click turns it on, then play
  // starts the automatic show (a new slide every 181 frames), and the pointer
  // rests away from the buttons.
  await page.click(640, 480);
  await page.wait_for('report_page.sound().played > 9600', 'sound');
  await page.wait_for('report_page.frames() > 320', 'the player', 20000);
  await page.click(775, 487);  // play, at frame pixel (387, 243)
  await page.mouse_move(201, 201);
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const pid = browser.child.pid;
  const cpu_before = tree_cpu_seconds(pid), task_before = await task_seconds(page);
  const underruns_before = (await page.evaluate('report_page.sound()')).underruns;
  const wall_before = Date.now();
  await page.evaluate('measure.recording = true');
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  await page.evaluate('measure.recording = false');
  const wall = (Date.now() - wall_before) / 1000;
  const cpu = tree_cpu_seconds(pid) - cpu_before, task = (await task_seconds(page)) - task_before;
  const sound = await page.evaluate('report_page.sound()');
  const samples = await page.evaluate('measure.samples');

  const weights = { program: 0, loader: 0, page: 0, show: 0 };
  const raw = { program: 0, loader: 0, page: 0, show: 0 };
  for (const r of server.requests) {
    if (r.status !== 200) continue;
    weights[kind_of(r.path)] += r.bytes;
    raw[kind_of(r.path)] += fs.statSync(path.join(site, r.path === '/' ? 'index.html' : r.path)).size;
  }
  const total = weights.program + weights.loader + weights.page + weights.show;
  const program_and_loader = weights.program + weights.loader;

  const span_s = (samples[samples.length - 1][0] - samples[0][0]) / 1000;
  const presented = samples[samples.length - 1][1] - samples[0][1];
  const steps = new Map();
  for (let i = 1; i < samples.length; ++i) {
    const step = samples[i][1] - samples[i - 1][1];
    steps.set(step, (steps.get(step) || 0) + 1);
  }

  const lines = [
    `weight as sent (gzip): program ${(weights.program / KB).toFixed(1)} KB, loader ${(weights.loader / KB).toFixed(1)} KB, ` +
      `page ${(weights.page / KB).toFixed(1)} KB, show ${(weights.show / KB).toFixed(1)} KB; total ${(total / KB).toFixed(1)} KB`,
    `weight on disk: program ${(raw.program / KB).toFixed(1)} KB, loader ${(raw.loader / KB).toFixed(1)} KB, ` +
      `page ${(raw.page / KB).toFixed(1)} KB, show ${(raw.show / KB).toFixed(1)} KB`,
    `program and loader ${(program_and_loader / KB).toFixed(1)} KB of at most 600 KB: ${program_and_loader <= 600 * KB ? 'PASS' : 'FAIL'}`,
    `page beyond the show ${((total - weights.show) / KB).toFixed(1)} KB of at most 1536 KB: ${total - weights.show <= 1536 * KB ? 'PASS' : 'FAIL'}`,
    `first intro frame ${(first_frame_ms - navigation).toFixed(0)} ms after navigation (goal 1000 ms): ` +
      `${first_frame_ms - navigation <= 1000 ? 'PASS' : 'FAIL'} (the test's own wait: ${loaded_ms} ms)`,
    `frame pace: ${(presented / span_s).toFixed(2)} frames a second over ${span_s.toFixed(1)} s; ` +
      `animation frames by frames presented: ${[...steps].sort((a, b) => a[0] - b[0]).map(([k, v]) => `${k}: ${v}`).join(', ')}`,
    `CPU share in steady playback: page main thread ${(100 * task / wall).toFixed(1)} %, ` +
      `all of Chromium ${(100 * cpu / wall).toFixed(1)} % of one core, over ${wall.toFixed(1)} s`,
    `sound: ${sound.underruns - underruns_before} underruns over that time, ${sound.underruns} since the first click; context ${sound.context}`,
  ];
  console.log(lines.join('\n'));
  await browser.close();
  await server.close();
}

main().catch((error) => {
  console.error(`measure: ${error.message}`);
  process.exit(1);
});
