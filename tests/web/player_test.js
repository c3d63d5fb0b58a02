// The program on the page, played in headless Chromium at 1280 x 960 (a
// whole factor of 2), its frames held to the reference model's
// (reference_frames.cpp): the first intro frame, on the canvas too; the
// first player frame; a click on fwd, on help; autoplay's pace in frames;
// the quit corner. The pointer goes where a person's would, in CSS pixels.
'use strict';

const {
  open_page, run_cases, check, check_equal, frame_recorder, frame_from_page, reference_frame, check_frame,
} = require('./harness.js');

// Areas of the player screen, typed from its rules.
const PHOTO = { x: 21, y: 221, w: 320, h: 240 };
const CREDITS = { x: 427, y: 106, w: 198, h: 265 };
const LOGO = { x: 241, y: 12, w: 70, h: 70 };  // animates by frame number
// Where the pointer rests: away from every button, and in the middle of
// three zones (the positions reference_frames.cpp uses), and in the quit corner.
const REST = [100, 100], FWD = [383, 340], HELP = [380, 439], PLAY = [387, 243], QUIT = [620, 455];
const INTRO_FRAMES = 300;

// The CSS point over frame pixel (x, y) on the 1280 x 960 page.
function over([x, y]) {
  return [2 * x + 1, 2 * y + 1];
}

// Opens the page with frames recorded (keeping `keep`, watching `rect`) and
// the pointer at `pointer` from the start; waits for `frames` frames.
async function player(context, keep, rect, pointer, frames) {
  const { page } = await open_page(context, 1280, 960, { before_load: frame_recorder(keep, rect) });
  await page.mouse_move(...over(pointer));
  await page.wait_for(`report_test.count >= ${frames}`, `frame ${frames}`, 30000);
  return page;
}

// Clicks at `pointer` and resolves with the first frame after it in which
// the watched area changed: {n, pixels}.
async function click_and_see_the_change(page, pointer) {
  await page.evaluate('report_test.keep_next_change = true');
  await page.click(...over(pointer));
  await page.wait_for('report_test.changed !== null', 'the picture to change after the click');
  return { n: await page.evaluate('report_test.changed.n'), pixels: await frame_from_page(page, 'report_test.changed.pixels') };
}

const cases = {
  // The first intro frame and the first player frame are the model's, and
  // the canvas shows the intro at a whole factor, every source pixel exact.
  async intro_and_first_player_frame_are_the_model_s(context) {
    // The canvas shows a frame once its time has come, a frame after the
    // program hands it over; the intro's first frames are all the same.
    const page = await player(context, [1, INTRO_FRAMES + 1], PHOTO, REST, 4);
    const canvas = await page.evaluate(`(() => {
      const canvas = document.getElementById('report-canvas');
      const copy = document.createElement('canvas');
      copy.width = canvas.width;
      copy.height = canvas.height;
      const context = copy.getContext('2d', { willReadFrequently: true });
      context.drawImage(canvas, 0, 0);
      const data = context.getImageData(0, 0, copy.width, copy.height).data;
      const frame = report_test.captured[1];
      let differing = 0;
      for (let y = 0; y < 480; ++y)
        for (let x = 0; x < 640; ++x) {
          const i = ((2 * y + 1) * copy.width + 2 * x + 1) * 4;
          if (((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]) !== (frame[y * 640 + x] & 0xFFFFFF)) ++differing;
        }
      return { differing, width: copy.width, height: copy.height, count: report_test.count };
    })()`);
    check(canvas.count < 290, `the canvas was read too late, at frame ${canvas.count}`);
    check_equal([canvas.width, canvas.height, canvas.differing], [1280, 960, 0],
      'the canvas (width, height, source pixels differing from the first intro frame)');
    check_frame(await frame_from_page(page, 'report_test.captured[1]'), reference_frame(context, 'intro'),
      'the first intro frame');
    await page.wait_for(`report_test.count >= ${INTRO_FRAMES + 1}`, 'the first player frame', 30000);
    check_frame(await frame_from_page(page, `report_test.captured[${INTRO_FRAMES + 1}]`),
      reference_frame(context, 'player'), 'the first player frame');
  },

  async fwd_shows_the_next_slide(context) {
    const page = await player(context, [], PHOTO, FWD, INTRO_FRAMES + 10);
    const changed = await click_and_see_the_change(page, FWD);
    check_frame(changed.pixels, reference_frame(context, 'fwd'), `frame ${changed.n}, after the click on fwd`, LOGO);
  },

  async help_shows_the_credits(context) {
    const page = await player(context, [], CREDITS, HELP, INTRO_FRAMES + 10);
    const changed = await click_and_see_the_change(page, HELP);
    check_frame(changed.pixels, reference_frame(context, 'help'), `frame ${changed.n}, after the click on help`, LOGO);
  },

  // Play steps at once; the show then moves on by itself 180 frames after
  // the click's frame, and every 181 frames from then on.
  async play_starts_autoplay_at_its_pace_in_frames(context) {
    const page = await player(context, [], PHOTO, PLAY, INTRO_FRAMES + 10);
    const before = await page.evaluate('report_test.changes.length');
    await page.click(...over(PLAY));
    await page.wait_for(`report_test.changes.length >= ${before + 3}`, 'two automatic steps', 30000);
    const [click, first, second] = (await page.evaluate('report_test.changes')).slice(before, before + 3);
    check_equal([first - click, second - first], [180, 181], 'frames from the click to the first step and to the next');
  },

  // A click in the bottom-right corner ends the show: the picture fades to
  // black and the page offers to play again.
  async the_quit_corner_ends_the_show(context) {
    const page = await player(context, [], PHOTO, QUIT, INTRO_FRAMES + 10);
    await page.click(...over(QUIT));
    await page.wait_for('report_page.ended() !== null', 'the show to end');
    check_equal(await page.evaluate('report_page.ended()'), 0, 'exit code');
    const last = await frame_from_page(page, `(() => {
      const m = report_page.page.program.module, start = m._web_last_frame() >> 2;
      return m.HEAPU32.subarray(start, start + 640 * 480);
    })()`);
    check(last.every((p) => (p & 0xFFFFFF) === 0), 'the last frame is not black');
    check_equal(await page.evaluate("[...document.querySelectorAll('.report-cover button')]" +
      '.filter((b) => !b.hidden && b.offsetParent !== null).map((b) => b.textContent)'), ['Play again'],
      'the end page\'s buttons');
  },
};

run_cases(cases, { needs_reference: true });
