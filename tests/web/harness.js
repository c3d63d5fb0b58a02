// What every browser test of the page shares: the built site served from
// 127.0.0.1, headless Chromium on it, checks that name what failed, and the
// rule that the page logs no error or warning. A test file is a table of
// cases; `node FILE --site DIR CASE` runs one (ctest runs each on its own).
// Exit codes: 0 passed, 1 failed, 77 skipped (no browser here).
'use strict';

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
// server lose those files.
async function open_page(context, width = 1280, height = 960, options = {}) {
  const server = await serve(context.site, options.blocked);
  context.cleanups.push(() => server.close());
  const browser = await launch();
  context.cleanups.push(() => browser.close());
  const page = await browser.new_page(width, height);
  context.pages.push(page);
  await page.goto(server.url);
  if (options.wait_for_frame !== false) await page.wait_for('window.report_page && report_page.frames() > 0', 'the first frame');
  return { server, browser, page };
}

// Runs the case named on the command line from `cases` ({name: async (context) => ...}).
async function run_cases(cases) {
  const args = process.argv.slice(2);
  const site_at = args.indexOf('--site');
  const name = args.find((a, i) => !a.startsWith('--') && i !== site_at + 1);
  if (site_at < 0 || !name || !cases[name]) {
    console.error(`usage: node ${path.basename(process.argv[1])} --site DIR CASE\ncases: ${Object.keys(cases).join(' ')}`);
    process.exit(2);
  }
  const why = missing_browser();
  if (why) {
    console.log(`skipped: ${why}`);
    process.exit(SKIPPED);
  }
  const context = { site: path.resolve(args[site_at + 1]), cleanups: [], pages: [] };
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

module.exports = { open_page, run_cases, check, check_equal, SKIPPED };
