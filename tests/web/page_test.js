// The page in headless Chromium: the picture on the canvas, the sound after
// the first click, the end page and playing again, a picture the server
// lost. Every case also holds the page to logging no error or warning.
'use strict';

const { open_page, run_cases, check, check_equal } = require('./harness.js');

// Defines report_canvas_copy() in the page: a copy of the canvas to read
// pixels from, so that the program's own canvas is never read back.
const CANVAS_COPY = `window.report_canvas_copy = () => {
  const canvas = document.getElementById('report-canvas');
  const copy = document.createElement('canvas');
  copy.width = canvas.width;
  copy.height = canvas.height;
  copy.getContext('2d', { willReadFrequently: true }).drawImage(canvas, 0, 0);
  return copy;
}`;

// In the page: compares the canvas, read at the centre of every frame pixel,
// with the program's last frame (read through its hook); the picture lies
// at (x, y) and each frame pixel covers factor x factor canvas pixels.
function compare_canvas_with_frame(x, y, factor) {
  return `(() => {
    const m = report_page.page.program.module;
    const start = m._web_last_frame() >> 2;
    const frame = m.HEAPU32.subarray(start, start + 640 * 480);
    const canvas = report_canvas_copy();
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let differing = 0, first = null;
    for (let v = 0; v < 480; ++v) {
      for (let u = 0; u < 640; ++u) {
        const p = frame[v * 640 + u];
        const cx = ${x} + u * ${factor} + (${factor} >> 1), cy = ${y} + v * ${factor} + (${factor} >> 1);
        const i = (cy * canvas.width + cx) * 4;
        const got = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        if (got !== (p & 0xFFFFFF)) {
          if (first === null) first = {u, v, frame: p & 0xFFFFFF, canvas: got};
          ++differing;
        }
      }
    }
    return {differing, first, width: canvas.width, height: canvas.height};
  })()`;
}

// The canvas's pixel at (x, y) as 0xRRGGBB.
function canvas_pixel(x, y) {
  return `(() => {
    const d = report_canvas_copy().getContext('2d').getImageData(${x}, ${y}, 1, 1).data;
    return (d[0] << 16) | (d[1] << 8) | d[2];
  })()`;
}

const cases = {
  // At a whole factor every frame pixel is a 2 x 2 block of the same colour;
  // in a wider window the picture is centred between black bars.
  async canvas_shows_the_frame(context) {
    const { page } = await open_page(context, 1280, 960);
    // The canvas shows a frame once its time has come, a frame after the
    // program hands it over; the intro's first frames are all the same.
    await page.wait_for('report_page.frames() > 3', 'the intro on the canvas');
    await page.evaluate(CANVAS_COPY);
    check_equal(await page.evaluate(compare_canvas_with_frame(0, 0, 2)),
      { differing: 0, first: null, width: 1280, height: 960 }, 'canvas at 1280 x 960 against the frame');
    await page.resize(1600, 960);
    await page.wait_for("document.getElementById('report-canvas').width === 1600", 'the canvas to follow the page');
    const frames = await page.evaluate('report_page.frames()');
    await page.wait_for(`report_page.frames() > ${frames + 2}`, 'frames at the new size');
    check_equal(await page.evaluate(compare_canvas_with_frame(160, 0, 2)),
      { differing: 0, first: null, width: 1600, height: 960 }, 'canvas at 1600 x 960 against the frame');
    check_equal([await page.evaluate(canvas_pixel(80, 480)), await page.evaluate(canvas_pixel(1520, 480))], [0, 0],
      'the bars left and right of the picture');
  },

  // Silent until the first click, which turns the sound on: the audio context
  // runs and the program's samples reach the queue and are played.
  async sound_starts_with_the_first_click(context) {
    const { page } = await open_page(context);
    check_equal((await page.evaluate('report_page.sound()')).context, 'none', 'sound before any click');
    check(await page.evaluate("!document.querySelector('.report-note').hidden"), 'the note on sound is not shown');
    await page.click(640, 480);
    await page.wait_for('report_page.sound().played >= 48000', 'a second of sound played');
    const sound = await page.evaluate('report_page.sound()');
    check_equal(sound.context, 'running', 'the audio context after the click');
    check(sound.nonsilent > 0, 'every sample the program rendered was silent');
    console.log(`sound: ${sound.played} frames played, ${sound.underruns} underruns`);
    await page.wait_for("document.querySelector('.report-note').hidden", 'the note on sound to go');
  },

  // Escape ends the run on a black page that offers to play again; playing
  // again starts a fresh run with the sound on.
  async escape_ends_and_plays_again(context) {
    const { page } = await open_page(context);
    await page.click(640, 480);
    await page.press('Escape', 'Escape', 27);
    await page.wait_for('report_page.ended() !== null', 'the run to end');
    check_equal(await page.evaluate('report_page.ended()'), 0, 'exit code');
    check_equal(await page.evaluate("[...document.querySelectorAll('.report-cover button')].filter(b => !b.hidden)" +
      '.map(b => b.textContent)'), ['Play again'], 'the end page\'s buttons');
    const button = await page.evaluate("(() => { const r = document.querySelector('.report-cover button')" +
      '.getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()');
    await page.click(button[0], button[1]);
    await page.wait_for('report_page.ended() === null && report_page.frames() > 0', 'a new run');
    check(await page.evaluate("document.querySelector('.report-cover').hidden"), 'the end page stays over the new run');
    await page.wait_for('report_page.sound().pulling && report_page.sound().played > 4800', 'sound in the new run');
  },

  // The button in the top right corner and the F key switch full screen on
  // and off; the program keeps running under it. Each switch is judged done
  // at the browser's own fullscreenchange event for it: the element is set
  // before the switch has finished, and a switch asked for in between may
  // be undone by the end of the one before.
  async full_screen_by_button_and_key(context) {
    const { page } = await open_page(context);
    await page.evaluate("window.test_switches = []; document.addEventListener('fullscreenchange', () => " +
      "test_switches.push(document.fullscreenElement ? document.fullscreenElement.className : 'none')); true");
    const switched_to = (state) => `test_switches[test_switches.length - 1] === '${state}'`;
    const button = await page.evaluate("(() => { const r = document.querySelector('.report-full')" +
      '.getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()');
    await page.click(button[0], button[1]);
    await page.wait_for(switched_to('report-player'), 'full screen from the button');
    await page.press('f', 'KeyF', 70);
    await page.wait_for(switched_to('none'), 'full screen left with F');
    await page.press('f', 'KeyF', 70);
    await page.wait_for(switched_to('report-player'), 'full screen from F');
    const frames = await page.evaluate('report_page.frames()');
    await page.wait_for(`report_page.frames() > ${frames + 10}`, 'frames in full screen');
  },

  // A picture the server cannot deliver: the program says so on the page.
  async lost_picture_is_reported_on_the_page(context) {
    const { page } = await open_page(context, 1280, 960, {
      blocked: (path) => path === '/show/images/qovlogo.jpg', wait_for_frame: false,
    });
    await page.wait_for('window.report_page && report_page.ended() !== null', 'the run to end');
    check_equal(await page.evaluate('report_page.ended()'), 1, 'exit code');
    const text = await page.evaluate("document.querySelector('.report-cover p').textContent");
    check(/could not load image/.test(text) && /qovlogo\.jpg/.test(text), `the page says "${text}"`);
    // The server's 404 is the one message expected in the console.
    page.console = page.console.filter((m) => !/qovlogo\.jpg/.test(m.text));
  },
};

run_cases(cases);
