// A small client of Chromium's DevTools protocol over --remote-debugging-pipe
// (messages of JSON, each ended by a NUL byte, on the browser's file
// descriptors 3 and 4), enough to drive one page in headless Chromium: no
// WebSocket, no npm package, no browser download; the system's chromium.
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const CHROMIUM = process.env.REPORT_CHROMIUM || '/usr/bin/chromium';

// Flags for a closed machine: no GPU, no sandbox as root, none of the
// browser's own connections to the outside (refused here, and slow to fail).
const FLAGS = [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--disable-default-apps', '--disable-extensions', '--no-default-browser-check',
  '--remote-debugging-pipe', '--mute-audio',
];

// Why the browser tests cannot run here, or null when they can.
function missing_browser() {
  try {
    fs.accessSync(CHROMIUM, fs.constants.X_OK);
    return null;
  } catch (error) {
    return `${CHROMIUM} is not installed (scripts/setup installs Debian's chromium)`;
  }
}

class Browser {
  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.next_id = 1;
    this.waiting = new Map();
    this.listeners = [];
    this.closed = false;
    let pending = Buffer.alloc(0);
    child.stdio[4].on('data', (chunk) => {
      pending = Buffer.concat([pending, chunk]);
      let end;
      while ((end = pending.indexOf(0)) >= 0) {
        const message = JSON.parse(pending.subarray(0, end).toString('utf8'));
        pending = pending.subarray(end + 1);
        this.receive(message);
      }
    });
    child.on('exit', () => {
      this.closed = true;
      for (const { reject, method } of this.waiting.values()) reject(new Error(`browser gone during ${method}`));
      this.waiting.clear();
    });
  }

  receive(message) {
    if (message.id !== undefined) {
      const call = this.waiting.get(message.id);
      if (!call) return;
      this.waiting.delete(message.id);
      if (message.error) call.reject(new Error(`${call.method}: ${message.error.message}`));
      else call.resolve(message.result);
      return;
    }
    for (const listener of this.listeners.slice()) listener(message);
  }

  // Sends a protocol command (to a page when `session` is given); resolves
  // with its result.
  send(method, params = {}, session = undefined) {
    if (this.closed) return Promise.reject(new Error(`browser gone before ${method}`));
    const id = this.next_id++;
    const message = { id, method, params };
    if (session) message.sessionId = session;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject, method });
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  // Calls `listener(message)` for every event; returns a function that stops it.
  on_event(listener) {
    this.listeners.push(listener);
    return () => {
      this.listeners = this.listeners.filter((l) => l !== listener);
    };
  }

  // A new page (tab) of `width` x `height` CSS pixels.
  async new_page(width, height) {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId);
    await page.start(width, height);
    return page;
  }

  async close() {
    if (!this.closed) {
      const gone = new Promise((resolve) => this.child.once('exit', resolve));
      this.send('Browser.close').catch(() => {});
      const timer = setTimeout(() => this.child.kill('SIGKILL'), 5000);
      await gone;
      clearTimeout(timer);
    }
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

// Browsers still running when this process ends, killed then (a test
// stopped by its time limit leaves none behind).
const running = new Set();
process.on('exit', () => {
  for (const child of running) child.kill('SIGKILL');
});

// Starts headless Chromium with an empty profile of its own.
async function launch(extra_flags = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'report-chromium-'));
  const child = spawn(CHROMIUM, [...FLAGS, `--user-data-dir=${profile}`, ...extra_flags, 'about:blank'], {
    stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'],
  });
  running.add(child);
  child.on('exit', () => running.delete(child));
  let errors = '';
  child.stdio[2].on('data', (chunk) => {
    errors = (errors + chunk.toString()).slice(-4000);
  });
  const browser = new Browser(child, profile);
  browser.stderr = () => errors;
  // The browser answers once it is up.
  await browser.send('Browser.getVersion');
  return browser;
}

class Page {
  constructor(browser, session) {
    this.browser = browser;
    this.session = session;
    this.console = [];  // {level, text} of every console message, error and exception
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.session);
  }

  async start(width, height) {
    this.browser.on_event((message) => {
      if (message.sessionId !== this.session) return;
      const p = message.params;
      if (message.method === 'Runtime.consoleAPICalled') {
        const text = p.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || a.type)).join(' ');
        this.console.push({ level: p.type, text });
      } else if (message.method === 'Runtime.exceptionThrown') {
        const d = p.exceptionDetails;
        this.console.push({ level: 'exception', text: (d.exception && d.exception.description) || d.text });
      } else if (message.method === 'Log.entryAdded') {
        this.console.push({ level: p.entry.level, text: `${p.entry.source}: ${p.entry.text} ${p.entry.url || ''}` });
      }
    });
    await this.send('Page.enable');
    await this.send('Runtime.enable');
    await this.send('Log.enable');
    await this.resize(width, height);
  }

  // Sets the page's viewport to `width` x `height` CSS pixels at one device pixel each.
  resize(width, height) {
    return this.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: false });
  }

  async goto(url) {
    const loaded = this.wait_event('Page.loadEventFired', 20000);
    const result = await this.send('Page.navigate', { url });
    if (result.errorText) throw new Error(`${url}: ${result.errorText}`);
    await loaded;
  }

  // Resolves with the params of the next event `method` of this page.
  wait_event(method, timeout_ms) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        stop();
        reject(new Error(`no ${method} within ${timeout_ms} ms`));
      }, timeout_ms);
      const stop = this.browser.on_event((message) => {
        if (message.sessionId === this.session && message.method === method) {
          clearTimeout(timer);
          stop();
          resolve(message.params);
        }
      });
    });
  }

  // The value of a JavaScript expression in the page (promises awaited).
  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate', {
      expression, awaitPromise: true, returnByValue: true, userGesture: false,
    });
    if (exceptionDetails) {
      const text = (exceptionDetails.exception && exceptionDetails.exception.description) || exceptionDetails.text;
      throw new Error(`in the page: ${text}`);
    }
    return result.value;
  }

  // Waits until `expression` is truthy in the page, checking every frame
  // or so; resolves with its value. Throws after `timeout_ms`, naming `what`.
  async wait_for(expression, what, timeout_ms = 20000) {
    const deadline = Date.now() + timeout_ms;
    for (;;) {
      const value = await this.evaluate(expression);
      if (value) return value;
      if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }

  async mouse_move(x, y) {
    await this.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y, button: 'none' });
  }

  // A left click at (x, y) CSS pixels: move, press, release.
  async click(x, y) {
    await this.mouse_move(x, y);
    await this.send('Input.dispatchMouseEvent', { type: 'mousePressed', x, y, button: 'left', clickCount: 1 });
    await this.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x, y, button: 'left', clickCount: 1 });
  }

  // A key press and release: `key` as the DOM names it ("Escape", "f").
  async press(key, code, key_code) {
    const common = { key, code, windowsVirtualKeyCode: key_code, nativeVirtualKeyCode: key_code };
    await this.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...common });
    await this.send('Input.dispatchKeyEvent', { type: 'keyUp', ...common });
  }

  // Errors and warnings the page has logged so far.
  problems() {
    return this.console.filter((m) => ['error', 'warning', 'assert', 'exception'].includes(m.level));
  }
}

module.exports = { launch, missing_browser };
