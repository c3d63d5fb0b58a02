// The page around the program: fetches the show's files, starts the program
// (report.js and report.wasm, beside this file) on a canvas that fills the
// element #report, and gives it what a browser has instead of a desktop:
// - sound: Web Audio, unlocked by the visitor's first click or key press
//   (browsers allow sound only after one); the program's music is rendered
//   on this thread ahead of time into a queue that an AudioWorklet plays
//   (audio_queue.js), about 200 ms ahead;
// - the canvas sized to its element in device pixels (the program scales
//   the picture into it), a full screen button and key (F);
// - a black end page that offers to play again (a fresh program), and the
//   program's messages on the page.
// window.report_page gives tests and the curious a look inside (frames, sound).
(function () {
  'use strict';

  const BASE = new URL('.', document.currentScript.src).href;
  const AUDIO_RATE = 48000;
  const AUDIO_AHEAD_FRAMES = AUDIO_RATE / 5;  // 200 ms
  const AUDIO_CHUNK_FRAMES = 1024;            // rendered at a time, at most
  const SOUND_NOTE_MS = 12000;                // the note goes by itself after this

  const STYLE = `
    .report-player { position: relative; width: 100%; height: 100%; background: #000; overflow: hidden;
      outline: none; font: 14px/1.4 system-ui, sans-serif; color: #ddd; user-select: none; }
    .report-player canvas { display: block; width: 100%; height: 100%; cursor: none; touch-action: none; }
    .report-note { position: absolute; left: 8px; top: 8px; padding: 4px 12px;
      border-radius: 12px; background: rgba(0, 0, 0, 0.6); color: #ccc; pointer-events: none;
      white-space: nowrap; transition: opacity 0.8s; }
    .report-full { position: absolute; right: 8px; top: 8px; width: 32px; height: 32px; padding: 0; border: 0;
      border-radius: 4px; background: rgba(0, 0, 0, 0.45); color: #fff; opacity: 0.35; cursor: pointer; }
    .report-full:hover, .report-full:focus-visible { opacity: 1; }
    .report-full svg { display: block; margin: auto; }
    .report-cover { position: absolute; inset: 0; display: flex; flex-direction: column; align-items: center;
      justify-content: center; gap: 16px; background: #000; text-align: center; padding: 16px; }
    .report-cover button { font: inherit; font-size: 16px; padding: 8px 24px; border: 1px solid #888;
      border-radius: 4px; background: #111; color: #eee; cursor: pointer; }
    .report-cover button:hover, .report-cover button:focus-visible { background: #333; }
    .report-box { position: absolute; left: 50%; top: 50%; transform: translate(-50%, -50%); min-width: 240px;
      max-width: 80%; padding: 12px 16px; background: #222; border: 1px solid #666; border-radius: 4px; }
    .report-box h2 { margin: 0 0 8px; font-size: 15px; }
    .report-box p, .report-cover p { margin: 0 0 8px; white-space: pre-wrap; }
    .report-player [hidden] { display: none !important; }`;

  const FULL_SCREEN_ICON = '<svg width="18" height="18" viewBox="0 0 18 18" fill="none" stroke="currentColor" ' +
    'stroke-width="2"><path d="M1 6V1h5M12 1h5v5M17 12v5h-5M6 17H1v-5"/></svg>';

  // --- the elements -----------------------------------------------------------------------

  function element(tag, attributes, parent) {
    const node = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes)) {
      if (name === 'text') node.textContent = value;
      else node.setAttribute(name, value);
    }
    if (parent) parent.appendChild(node);
    return node;
  }

  function build_player(container) {
    element('style', { text: STYLE }, document.head);
    const player = element('div', { class: 'report-player', tabindex: '0' }, container);
    const canvas = element('canvas', { id: 'report-canvas', width: '640', height: '480' }, player);
    const full = element('button', { class: 'report-full', type: 'button', title: 'Full screen (F)',
      'aria-label': 'Full screen' }, player);
    full.innerHTML = FULL_SCREEN_ICON;
    const note = element('div', { class: 'report-note', hidden: '', text: 'Click or press a key to turn the sound on' },
      player);
    const cover = element('div', { class: 'report-cover' }, player);
    const cover_text = element('p', { text: 'Loading…' }, cover);
    const again = element('button', { type: 'button', hidden: '', text: 'Play again' }, cover);
    const box = element('div', { class: 'report-box', role: 'alertdialog', hidden: '' }, player);
    const box_title = element('h2', {}, box);
    const box_text = element('p', {}, box);
    const box_ok = element('button', { type: 'button', text: 'OK' }, box);
    box_ok.addEventListener('click', () => {
      box.hidden = true;
      player.focus();
    });
    return { player, canvas, full, note, cover, cover_text, again, box, box_title, box_text };
  }

  // --- sound --------------------------------------------------------------------------------

  // The page's Web Audio output, made on the first gesture and kept for every
  // run of the program on this page.
  class Sound {
    constructor() {
      this.context = null;
      this.node = null;
      this.ready = false;     // the worklet runs and takes samples
      this.source = null;     // the running program while it pulls sound
      this.written = 0;       // frames sent to the worklet by the current source
      this.consumed = 0;      // frames the worklet reported played
      this.base = 0;          // its count when the current source began
      this.underruns = 0;
      this.nonsilent = 0;     // rendered frames that were not silent
      this.failed = null;
    }

    static available() {
      return typeof AudioContext === 'function' && typeof AudioWorkletNode === 'function';
    }

    // Called in the handler of a click or key press: the one moment a page
    // may start sound.
    unlock() {
      if (this.context || !Sound.available()) return;
      try {
        this.context = new AudioContext({ sampleRate: AUDIO_RATE, latencyHint: 'interactive' });
      } catch (error) {
        this.failed = String(error);
        return;
      }
      this.context.resume();
      this.context.audioWorklet.addModule(BASE + 'audio_queue.js').then(() => {
        this.node = new AudioWorkletNode(this.context, 'report-audio-queue',
          { numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2] });
        this.node.port.onmessage = (event) => {
          this.consumed = event.data.consumed;
          this.underruns = event.data.underruns;
          this.top_up();
        };
        this.node.connect(this.context.destination);
        this.ready = true;
        this.top_up();
      }, (error) => {
        this.failed = String(error);
      });
    }

    // `program` pulls sound from now on (its music starts from here).
    attach(program) {
      this.source = program;
      this.base = this.consumed;
      this.written = 0;
      this.top_up();
    }

    detach(program) {
      if (this.source !== program) return;
      this.source = null;
      if (this.node) this.node.port.postMessage({ stop: true });
    }

    // Renders until about 200 ms of sound wait in the queue.
    top_up() {
      const program = this.source;
      if (!this.ready || !program || this.context.state !== 'running') return;
      let ahead = this.written - (this.consumed - this.base);
      while (ahead < AUDIO_AHEAD_FRAMES) {
        const frames = Math.min(AUDIO_CHUNK_FRAMES, AUDIO_AHEAD_FRAMES - ahead);
        const samples = program.render_audio(frames);
        if (!samples) return;
        const left = new Float32Array(frames);
        const right = new Float32Array(frames);
        for (let i = 0; i < frames; ++i) {
          const l = samples[2 * i], r = samples[2 * i + 1];
          if (l !== 0 || r !== 0) this.nonsilent++;
          left[i] = l / 32768;
          right[i] = r / 32768;
        }
        this.node.port.postMessage({ left, right }, [left.buffer, right.buffer]);
        this.written += frames;
        ahead += frames;
      }
    }

    // Follows the page in and out of view: no sound while it is hidden
    // (the program does not run then either).
    set_visible(visible) {
      if (!this.context) return;
      if (visible) this.context.resume().then(() => this.top_up());
      else this.context.suspend();
    }

    state() {
      return {
        context: this.context ? this.context.state : 'none',
        ready: this.ready, pulling: this.source !== null, written: this.written,
        played: this.consumed - this.base, underruns: this.underruns, nonsilent: this.nonsilent, failed: this.failed,
      };
    }
  }

  // --- the show's files ---------------------------------------------------------------------

  // Fetches show.json and every file it lists; resolves with a Map of path
  // to bytes. A file that cannot be fetched is left out: the program then
  // meets it missing and says so in its own words.
  async function fetch_show(progress) {
    const response = await fetch(BASE + 'show.json');
    if (!response.ok) throw new Error(`show.json: ${response.status} ${response.statusText}`);
    const { files } = await response.json();
    const total = files.reduce((sum, f) => sum + f.size, 0) || 1;
    let done = 0;
    const show = new Map();
    await Promise.all(files.map(async (file) => {
      try {
        const reply = await fetch(BASE + 'show/' + file.path);
        if (reply.ok) show.set(file.path, new Uint8Array(await reply.arrayBuffer()));
      } catch (error) {
        // left out, as above
      }
      done += file.size;
      progress(done / total);
    }));
    return show;
  }

  // --- one run of the program -----------------------------------------------------------------

  // Starts a fresh program on the page and returns it at once; its
  // `started` settles once its start-up has run.
  function start_program(page) {
    const errors = [];
    const program = {
      module: null,
      errors,
      exit_code: null,
      render_audio: null,
    };
    const config = {
      canvas: page.ui.canvas,
      locateFile: (name) => BASE + name,
      print: (text) => console.log(text),
      // The program's standard error: kept for the end page.
      printErr: (text) => errors.push(text),
      // A fault inside the program ends the run like an error exit.
      onAbort: (reason) => {
        errors.push(`The program stopped: ${reason}`);
        page.program_ended(program, 1);
      },
      preRun: [() => {
        const fs = config.FS;
        for (const [path, bytes] of page.show) {
          const slash = path.lastIndexOf('/');
          if (slash > 0) fs.mkdirTree('/show/' + path.slice(0, slash));
          fs.writeFile('/show/' + path, bytes);
        }
        fs.mkdirTree('/show');
        fs.chdir('/show');
      }],
      // What the program calls on the page (src/platform/browser).
      page: {
        audio_open: () => {
          if (!Sound.available()) return false;
          program.render_audio = (frames) => {
            const m = program.module;
            const pointer = m._web_render_audio(frames);
            return pointer ? m.HEAP16.subarray(pointer >> 1, (pointer >> 1) + 2 * frames) : null;
          };
          if (page.sound.context) page.sound.attach(program);
          else page.show_sound_note(() => page.sound.attach(program));
          return true;
        },
        audio_close: () => page.sound.detach(program),
        message: (title, text) => page.show_message(title, text),
        end: (code) => page.program_ended(program, code),
        refresh_ms: () => page.refresh_ms(),
        presented: (count, pointer) => {
          const watch = window.report_page.watch_frames;
          if (watch) watch(count, program.module.HEAPU32.subarray(pointer >> 2, (pointer >> 2) + 640 * 480));
        },
        fault: (error) => {
          errors.push(`The program stopped: ${error}`);
          page.program_ended(program, 1);
        },
      },
    };
    // The settings become the program's Module: its calls and memory are
    // there from the start, before the factory's promise settles.
    program.module = config;
    program.started = window.createReport(config);
    return program;
  }

  // --- the page -------------------------------------------------------------------------------

  class Page {
    constructor(container) {
      this.ui = build_player(container);
      this.sound = new Sound();
      this.show = null;
      this.program = null;
      this.note_pending = null;
      this.note_timer = 0;
      this.refresh_intervals = [];
      this.watch_refresh();
      this.watch_size();
      this.watch_gestures();
      // The program's cursor is the only one over the canvas, and its right
      // button opens no menu there.
      this.ui.canvas.addEventListener('contextmenu', (event) => event.preventDefault());
      this.ui.full.addEventListener('click', () => this.toggle_full_screen());
      // After an error the page is loaded afresh: a file the server lost
      // may be back.
      this.ui.again.addEventListener('click', () => {
        if (this.program && this.program.exit_code !== 0) window.location.reload();
        else this.play();
      });
      document.addEventListener('visibilitychange', () => this.sound.set_visible(!document.hidden));
    }

    // Measures the display's refresh from the animation frames while the
    // show loads, for the program's frame clock.
    watch_refresh() {
      let last = null;
      const tick = (time) => {
        if (last !== null) this.refresh_intervals.push(time - last);
        last = time;
        if (this.refresh_intervals.length < 30 && !this.program) requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    }

    // The median interval between animation frames so far, in ms; 0 when unknown.
    refresh_ms() {
      const sorted = this.refresh_intervals.slice().sort((a, b) => a - b);
      return sorted.length >= 5 ? sorted[sorted.length >> 1] : 0;
    }

    // The canvas keeps the size of its element in device pixels; the
    // program fits the picture into whatever size it finds.
    watch_size() {
      const canvas = this.ui.canvas;
      const resize = (width, height) => {
        width = Math.max(1, Math.round(width));
        height = Math.max(1, Math.round(height));
        if (canvas.width !== width || canvas.height !== height) {
          canvas.width = width;
          canvas.height = height;
        }
      };
      new ResizeObserver((entries) => {
        const entry = entries[entries.length - 1];
        const exact = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
        if (exact) resize(exact.inlineSize, exact.blockSize);
        else resize(entry.contentRect.width * devicePixelRatio, entry.contentRect.height * devicePixelRatio);
      }).observe(canvas);
    }

    // The first click or key press turns the sound on; F toggles full screen.
    watch_gestures() {
      const player = this.ui.player;
      const gesture = () => {
        this.sound.unlock();
        if (this.note_pending) {
          const start = this.note_pending;
          this.note_pending = null;
          this.hide_sound_note();
          start();
        }
      };
      player.addEventListener('pointerdown', (event) => {
        if (event.target !== this.ui.full) player.focus({ preventScroll: true });
        gesture();
      }, true);
      player.addEventListener('keydown', (event) => {
        if (event.key !== 'Escape') gesture();  // Escape grants no sound, and ends the show
        if ((event.key === 'f' || event.key === 'F') && !event.altKey && !event.ctrlKey && !event.metaKey) {
          this.toggle_full_screen();
        }
      }, true);
    }

    toggle_full_screen() {
      const player = this.ui.player;
      if (document.fullscreenElement) document.exitFullscreen();
      else if (player.requestFullscreen) player.requestFullscreen().catch(() => {});
      player.focus({ preventScroll: true });
    }

    // Says, once and quietly, that a click turns the sound on; `start` runs
    // at that click.
    show_sound_note(start) {
      this.note_pending = start;
      const note = this.ui.note;
      note.hidden = false;
      note.style.opacity = '1';
      this.note_timer = setTimeout(() => this.hide_sound_note(), SOUND_NOTE_MS);
    }

    hide_sound_note() {
      clearTimeout(this.note_timer);
      const note = this.ui.note;
      note.style.opacity = '0';
      setTimeout(() => {
        note.hidden = true;
      }, 800);
    }

    show_message(title, text) {
      this.ui.box_title.textContent = title;
      this.ui.box_text.textContent = text;
      this.ui.box.hidden = false;
    }

    set_cover(text, button) {
      const ui = this.ui;
      ui.cover_text.textContent = text;
      ui.again.hidden = !button;
      if (button) ui.again.textContent = button;
      ui.cover.hidden = false;
    }

    async load() {
      try {
        this.show = await fetch_show((share) => {
          this.ui.cover_text.textContent = `Loading… ${Math.round(share * 100)} %`;
        });
      } catch (error) {
        this.set_cover(`The show could not be loaded (${error.message}).`, null);
        return;
      }
      this.play();
    }

    // A fresh run of the program on the page.
    play() {
      const ui = this.ui;
      ui.cover.hidden = true;
      ui.box.hidden = true;
      ui.player.focus({ preventScroll: true });
      this.program = start_program(this);
      this.program.started.then(null, (error) => {
        this.set_cover(`The show could not be started (${error && error.message ? error.message : error}).`, null);
      });
    }

    // The run is over: a black page that offers to play again, with the
    // program's own words when it ended on an error.
    program_ended(program, code) {
      program.exit_code = code;
      this.sound.detach(program);
      if (this.note_pending) {
        this.note_pending = null;
        this.hide_sound_note();
      }
      if (code === 0) {
        this.set_cover('', 'Play again');
      } else {
        const words = program.errors.length ? program.errors.join('\n') : `The show ended with an error (${code}).`;
        this.set_cover(words, 'Try again');
      }
      this.ui.again.focus({ preventScroll: true });
    }
  }

  const container = document.getElementById('report') || document.body;
  const loader = document.createElement('script');
  loader.src = BASE + 'report.js';
  const page = new Page(container);
  loader.onload = () => page.load();
  loader.onerror = () => page.set_cover('The show could not be loaded (report.js is missing).', null);
  document.head.appendChild(loader);

  // A look inside for tests and the curious. `watch_frames`, when set, is
  // called with every frame the program presents: its number (from 1) and
  // its 640 x 480 pixels 0x00RRGGBB (a view, valid during the call); one set
  // before the page loads (by a test's script) is kept.
  const early = window.report_page || {};
  window.report_page = {
    page,
    watch_frames: early.watch_frames || null,
    frames: () => (page.program && page.program.module.calledRun ? page.program.module._web_frame_count() : 0),
    ended: () => (page.program ? page.program.exit_code : null),
    sound: () => page.sound.state(),
  };
})();
