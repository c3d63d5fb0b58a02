// What every browser test of the page shares: the built site served from
// 127.0.0.1, headless Chromium on it, checks that name what failed, and the
// rule that the page logs no error or warning. A test file is a table of
// cases; `node FILE --site DIR CASE` runs one (ctest runs each on its own).
// Exit codes: 0 passed, 1 failed, 77 skipped (no browser here).
'use strict';

const fs = require('fs');
const path = require('path');
const { launch, missing_browser } = require('./cdp.js');
const { serve } = require('./server.js');

const SKIPPED = 77;

class Failure extends Error {}

function check(condition, message) {
  if (!condition) throw new Failure(message);
}

function check_equal(actual, expected, what) {
  const a = JSON.stringify(actual), e = JSON.stringify(expected);
  if (a !== e) throw new Failure(`${what}: expected ${e}, got ${a}`);
}

// Opens the site's page in a fresh browser at `width` x `height` CSS pixels
// and waits for the program's first frame. `options.blocked(path)` makes the
// server lose those files; `options.before_load` is a script run in the page
// before its own.
async function open_page(context, width = 1280, height = 960, options = {}) {
  const server = await serve(context.site, options.blocked);
  context.cleanups.push(() => server.close());
  const browser = await launch();
  context.cleanups.push(() => browser.close());
  const page = await browser.new_page(width, height);
  context.pages.push(page);
  if (options.before_load) await page.send('Page.addScriptToEvaluateOnNewDocument', { source: options.before_load });
  await page.goto(server.url);
  if (options.wait_for_frame !== false) await page.wait_for('window.report_page && report_page.frames() > 0', 'the first frame');
  return { server, browser, page };
}

// --- frames -------------------------------------------------------------------------------

const WIDTH = 640, HEIGHT = 480;

// A script for options.before_load that records the program's frames as it
// presents them, into window.report_test: the pixels of the frames whose
// numbers are in `keep` (more can be asked for by adding to .keep), the
// number of every frame in which `rect` ({x, y, w, h}) changed (.changes),
// a copy of the first such frame after .keep_next_change is set (.changed),
// and the last frame's number (.count).
function frame_recorder(keep, rect) {
  return `window.report_test = { keep: new Set(${JSON.stringify(keep)}), captured: {}, changes: [], count: 0,
    keep_next_change: false, changed: null, last: null };
  window.report_page = { watch_frames: (n, pixels) => {
    const t = window.report_test;
    if (t.keep.has(n)) t.captured[n] = pixels.slice();
    let h = 0;
    for (let y = ${rect.y}; y < ${rect.y + rect.h}; ++y)
      for (let x = ${rect.x}; x < ${rect.x + rect.w}; ++x) h = (Math.imul(h, 31) + pixels[y * 640 + x]) | 0;
    if (t.last !== null && h !== t.last) {
      t.changes.push(n);
      if (t.keep_next_change) { t.changed = { n, pixels: pixels.slice() }; t.keep_next_change = false; }
    }
    t.last = h;
    t.count = n;
  } };`;
}

// The pixels of a frame kept in the page (`expression` gives its
// Uint32Array), as a Uint32Array here.
async function frame_from_page(page, expression) {
  const text = await page.evaluate(`(() => {
    const f = ${expression};
    if (!f) return null;
    const bytes = new Uint8Array(f.buffer, f.byteOffset, f.byteLength);
    let s = '';
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  })()`);
  if (text === null) throw new Failure(`no frame in the page for ${expression}`);
  const bytes = Buffer.from(text, 'base64');
  return new Uint32Array(bytes.buffer, bytes.byteOffset, bytes.length / 4);
}

// A reference frame written by the host build (tests/web/reference_frames.cpp).
function reference_frame(context, name) {
  if (!context.reference) throw new Failure('no reference frames: the page plays a show of its own');
  const bytes = fs.readFileSync(path.join(context.reference, `${name}.bin`));
  return new Uint32Array(bytes.buffer, bytes.byteOffset, bytes.length / 4);
}

// Checks `frame` against `expected` pixel for pixel, outside `ignore`
// ({x, y, w, h}); the failure names how many differ and the first.
function check_frame(frame, expected, what, ignore = { x: 0, y: 0, w: 0, h: 0 }) {
  let differing = 0, first = null;
  for (let y = 0; y < HEIGHT; ++y) {
    for (let x = 0; x < WIDTH; ++x) {
      if (x >= ignore.x && x < ignore.x + ignore.w && y >= ignore.y && y < ignore.y + ignore.h) continue;
      const got = frame[y * WIDTH + x] & 0xFFFFFF, want = expected[y * WIDTH + x] & 0xFFFFFF;
      if (got !== want) {
        ++differing;
        if (!first) first = `(${x}, ${y}): ${got.toString(16)} instead of ${want.toString(16)}`;
      }
    }
  }
  check(differing === 0, `${what}: ${differing} pixels differ, first at ${first}`);
}

// Runs the case named on the command line from `cases` ({name: async (context) => ...}).
// With `options.needs_reference`, a page without reference frames (one
// built with a show of its own) skips the cases.
async function run_cases(cases, options = {}) {
  const args = process.argv.slice(2);
  const site_at = args.indexOf('--site');
  const reference_at = args.indexOf('--reference');
  const name = args.find((a, i) => !a.startsWith('--') && i !== site_at + 1 && (reference_at < 0 || i !== reference_at + 1));
  if (site_at < 0 || !name || !cases[name]) {
    console.error(`usage: node ${path.basename(process.argv[1])} --site DIR [--reference DIR] CASE\ncases: ${Object.keys(cases).join(' ')}`);
    process.exit(2);
  }
  const why = missing_browser();
  if (why) {
    console.log(`skipped: ${why}`);
    process.exit(SKIPPED);
  }
  if (options.needs_reference && reference_at < 0) {
    console.log('skipped: the page plays a show of its own, and the reference frames are the built-in show\'s');
    process.exit(SKIPPED);
  }
  const context = {
    site: path.resolve(args[site_at + 1]),
    reference: reference_at >= 0 ? path.resolve(args[reference_at + 1]) : null,
    cleanups: [],
    pages: [],
  };
  let failed = null;
  try {
    await cases[name](context);
    for (const page of context.pages) {
      const problems = page.problems();
      check(problems.length === 0, `the page logged ${problems.map((p) => `${p.level}: ${p.text}`).join('; ')}`);
    }
  } catch (error) {
    failed = error;
  }
  for (const cleanup of context.cleanups.reverse()) await cleanup().catch(() => {});
  if (failed) {
    console.error(`FAILED ${name}: ${failed instanceof Failure ? failed.message : failed.stack}`);
    process.exit(1);
  }
  console.log(`passed ${name}`);
}

module.exports = {
  open_page, run_cases, check, check_equal, frame_recorder, frame_from_page, reference_frame, check_frame, SKIPPED,
};
