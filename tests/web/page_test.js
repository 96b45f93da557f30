// The page in a real browser: headless Chromium (software WebGL 2) opens the served build as a phone
// (portrait, pixel ratio 2, touch), waits for the interactive main menu, checks a screenshot of it
// with the desktop's picture check, plays level 0 with synthesized touches (tap Play, close a
// full-screen ad when one is up, tap start, hold until the win), reloads the page and finds the
// progress kept. Prints the load figures. Driven over the DevTools protocol on a pipe; no packages.
// Usage: node page_test.js BUILD_DIR WORK_DIR PNG_REGION_CHECK
'use strict';
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');

const [buildDir, work, check] = process.argv.slice(2);
const here = __dirname;
const phone = { width: 405, height: 720, deviceScaleFactor: 2, mobile: true };

function fail(text) {
  console.error('page test: FAILED ' + text);
  process.exitCode = 1;
  throw new Error(text);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function findChromium() {
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', 'command -v ' + name]).toString().trim();
    } catch (e) { /* next */ }
  }
  fail('no chromium on PATH (scripts/deps --web installs it)');
}

// A DevTools protocol client over --remote-debugging-pipe: JSON messages ended by NUL, fd 3 to the
// browser, fd 4 from it.
class Cdp {
  constructor(proc) {
    this.next = 1;
    this.waiting = new Map();
    this.listeners = [];
    this.out = proc.stdio[3];
    let buffer = '';
    proc.stdio[4].on('data', (chunk) => {
      buffer += chunk.toString('utf8');
      let end;
      while ((end = buffer.indexOf('\0')) >= 0) {
        const msg = JSON.parse(buffer.slice(0, end));
        buffer = buffer.slice(end + 1);
        if (msg.id && this.waiting.has(msg.id)) {
          const { resolve, reject, method } = this.waiting.get(msg.id);
          this.waiting.delete(msg.id);
          if (msg.error) reject(new Error(method + ': ' + msg.error.message));
          else resolve(msg.result);
        } else if (msg.method) {
          for (const l of this.listeners) l(msg);
        }
      }
    });
  }
  send(method, params = {}, sessionId) {
    const id = this.next++;
    const msg = { id, method, params };
    if (sessionId) msg.sessionId = sessionId;
    this.out.write(JSON.stringify(msg) + '\0');
    return new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject, method }));
  }
}

class Page {
  constructor(cdp, sessionId) {
    this.cdp = cdp;
    this.sid = sessionId;
    this.logs = [];
    cdp.listeners.push((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === 'Runtime.consoleAPICalled')
        this.logs.push(m.params.args.map((a) => (a.value !== undefined ? a.value : a.description)).join(' '));
      if (m.method === 'Runtime.exceptionThrown') this.logs.push('exception: ' + JSON.stringify(m.params.exceptionDetails));
    });
  }
  send(method, params) { return this.cdp.send(method, params, this.sid); }
  async eval(expression) {
    const r = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error('page: ' + r.exceptionDetails.text + ' in ' + expression);
    return r.result.value;
  }
  // The game's state through its test hook, with where the given objects are (drawable pixels).
  async state(paths = []) {
    const s = await this.eval(`(window.Module && Module.calledRun && Module._vh_web_state)
      ? Module.ccall('vh_web_state', 'string', ['string'], [${JSON.stringify(JSON.stringify(paths))}]) : ''`);
    return s ? JSON.parse(s) : null;
  }
  async until(what, test, seconds) {
    const limit = Date.now() + seconds * 1000;
    for (;;) {
      // A reload closes the old page's context under a pending call: that poll reads as no state.
      const s = await this.state(what.paths || []).catch(() => null);
      if (s && test(s)) return s;
      if (Date.now() > limit) fail(what.name + ' did not happen in ' + seconds + ' s (last state ' + JSON.stringify(s && { scene: s.scene, time: s.time, adOnScreen: s.adOnScreen }) + ')\n' + this.logs.slice(-30).join('\n'));
      await sleep(50);
    }
  }
  // Touches in CSS pixels; a drawable pixel is 1/deviceScaleFactor of one.
  touch(type, points) {
    return this.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: i + 1, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }
  async tap(p) {
    await this.touch('touchStart', [p]);
    await sleep(60);
    await this.touch('touchEnd', []);
  }
}

function centre(state, objectPath) {
  const o = state.probe.objects[objectPath];
  if (!o || !o.found || !o.active || !o.rect) fail(objectPath + ' is not on screen: ' + JSON.stringify(o));
  const [x0, y0, x1, y1] = o.rect;
  return { x: (x0 + x1) / 2 / phone.deviceScaleFactor, y: (y0 + y1) / 2 / phone.deviceScaleFactor };
}

async function main() {
  fs.rmSync(work, { recursive: true, force: true });
  fs.mkdirSync(work, { recursive: true });

  const server = spawn(process.execPath, [path.join(here, '../../src/app/web/serve.js'), buildDir, '0'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve) => {
    server.stdout.on('data', (d) => {
      const m = /serving (\S+)/.exec(d.toString());
      if (m) resolve(m[1]);
    });
  });

  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
    '--mute-audio', '--user-data-dir=' + path.join(work, 'profile'), '--remote-debugging-pipe', 'about:blank'];
  // Chromium refuses to run as root inside its sandbox; only then is it turned off.
  if (process.geteuid && process.geteuid() === 0) args.push('--no-sandbox');
  const browser = spawn(findChromium(), args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
  let browserErr = '';
  browser.stderr.on('data', (d) => { browserErr += d.toString(); });
  const cleanup = () => { browser.kill(); server.kill(); };
  process.on('exit', cleanup);

  try {
    const cdp = new Cdp(browser);
    const { targetId } = await cdp.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await cdp.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(cdp, sessionId);
    await page.send('Runtime.enable');
    await page.send('Page.enable');
    await page.send('Emulation.setDeviceMetricsOverride', phone);
    await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });

    // Load: the first frame the game draws, and the first frame of the main menu with its play
    // button up (the start-up scenes take 13 s of game time by design before the menu).
    await page.send('Page.navigate', { url });
    const first = await page.until({ name: 'the first frame' }, (s) => s.time > 0, 60);
    const firstMs = await page.eval('performance.now()');
    const menu = await page.until({ name: 'the main menu', paths: ['Canvas/PlayButton'] },
      (s) => s.scene === 'MainMenu' && s.probe.objects['Canvas/PlayButton'].active, 120);
    const menuMs = await page.eval('performance.now()');
    console.log(`page test: first frame ${firstMs.toFixed(0)} ms after navigation; interactive menu ${menuMs.toFixed(0)} ms ` +
      `(${menu.time.toFixed(1)} s of game time; first state at ${first.time.toFixed(2)} s)`);
    // Where the load went: the files, the WebAssembly ready, the game opened, its first frame.
    const parts = await page.eval(`(() => {
      const at = (name) => { const m = performance.getEntriesByName(name)[0]; return m ? Math.round(m.startTime) : -1; };
      const files = performance.getEntriesByType('resource').filter((r) => /hearts[.](js|wasm|data)$/.test(r.name))
        .map((r) => r.name.split('/').pop() + ' ' + Math.round(r.startTime) + '-' + Math.round(r.responseEnd) + ' ms').join(', ');
      return files + '; runtime ready ' + at('vh-runtime') + ' ms, saves in ' + at('vh-saves') + ' ms, game opened ' +
        at('vh-opened') + ' ms, first frame ' + at('vh-first-frame') + ' ms';
    })()`);
    console.log('page test: load: ' + parts);
    const mem = await page.eval('Module.HEAP8 ? Module.HEAP8.length : 0');
    console.log(`page test: wasm memory ${(mem / 1048576).toFixed(1)} MiB at the menu`);

    // The menu's picture, through the desktop's check: not blank, the play button drawn where it is.
    await sleep(500);
    const shot = await page.state(['Canvas/PlayButton']);  // the probe the desktop's check names
    const png = await page.send('Page.captureScreenshot', { format: 'png' });
    fs.writeFileSync(path.join(work, 'menu.png'), Buffer.from(png.data, 'base64'));
    fs.writeFileSync(path.join(work, 'menu.png.json'), JSON.stringify(shot.probe, null, 2));
    // The desktop's boot screenshot test names the button and its colour; the page is held to the same.
    const desktopCheck = fs.readFileSync(path.join(here, '../desktop/boot_screenshot.cmake'), 'utf8');
    const probe = /set\(PROBE (\S+)\)/.exec(desktopCheck)[1];
    const colour = /set\(COLOR (\d+) (\d+) (\d+)\)/.exec(desktopCheck).slice(1);
    try {
      execFileSync(check, [path.join(work, 'menu.png'), '--not-blank', '--probes', path.join(work, 'menu.png.json'),
        '--color', ...colour, '--tol', '30',
        '--object', probe, '--sub', '0.02', '0.2', '0.12', '0.8', '--at-least', '0.9',
        '--object', probe, '--sub', '0.88', '0.2', '0.98', '0.8', '--at-least', '0.9',
        '--object', probe, '--sub', '0.4', '0.35', '0.6', '0.65', '--at-most', '0.9'], { stdio: 'pipe' });
    } catch (e) {
      fail('the menu picture check failed: ' + (e.stdout || '') + (e.stderr || ''));
    }

    // Level 0 by touch.
    await page.tap(centre(shot, 'Canvas/PlayButton'));
    let closedAd = false;
    const start = 'Level0/Canvas/StartButton';
    for (const limit = Date.now() + 60000; ;) {
      const s = await page.state([start]);
      if (s.adOnScreen) {
        // The simulated full-screen ad's close button: 110 canvas units in from the top right corner.
        const pic = s.probe.picture;
        const scale = pic.width / 1080;
        await sleep(300);
        await page.tap({ x: (pic.x + pic.width - 110 * scale) / phone.deviceScaleFactor,
                         y: (pic.y + 110 * scale) / phone.deviceScaleFactor });
        closedAd = true;
        await sleep(300);
        continue;
      }
      if (s.scene === 'Gameplay' && s.probe.objects[start].active) break;
      if (Date.now() > limit) fail('level 0 did not come up: ' + JSON.stringify({ scene: s.scene, ad: s.adOnScreen }));
      await sleep(100);
    }
    console.log('page test: in level 0' + (closedAd ? ' (closed a full-screen ad on the way)' : ''));
    const before = (await page.state()).store;
    await page.tap(centre(await page.state([start]), start));
    const hold = 'Level0/Canvas/HoldButton';
    const held = await page.until({ name: 'the hold button', paths: [hold] }, (s) => s.probe.objects[hold].active, 10);
    await page.touch('touchStart', [centre(held, hold)]);
    const won = await page.until({ name: 'the win' }, (s) => s.store.ImageFillValue > before.ImageFillValue, 30);
    await page.touch('touchEnd', []);
    console.log(`page test: level 0 won by holding; Cash ${before.Cash} -> ${won.store.Cash}, heart ${before.ImageFillValue} -> ${won.store.ImageFillValue}`);

    // The store's writes reach IndexedDB (within a second on a phone; waited for here, since a
    // loaded test machine may be slower), then a reload starts from them.
    for (const limit = Date.now() + 15000; ;) {
      const saves = await page.eval('Module.vhSaveState()');
      if (!saves.unsaved) {
        console.log(`page test: the store's writes were in IndexedDB at most ${saves.worstLagMs.toFixed(0)} ms after they were made (${saves.lags})`);
        break;
      }
      if (Date.now() > limit) fail('the store writes did not reach IndexedDB');
      await sleep(50);
    }
    // The old page answers until the new one replaces it: wait for the new one's own game.
    const oldOrigin = await page.eval('performance.timeOrigin');
    await page.send('Page.reload', { ignoreCache: true });
    for (const limit = Date.now() + 30000; ;) {
      const origin = await page.eval('performance.timeOrigin').catch(() => oldOrigin);
      if (origin !== oldOrigin) break;
      if (Date.now() > limit) fail('the page did not reload');
      await sleep(50);
    }
    const again = await page.until({ name: 'the game after the reload' }, (s) => s.time > 0, 60);
    if (again.store.Cash !== won.store.Cash || again.store.ImageFillValue !== won.store.ImageFillValue)
      fail('the reload lost progress: ' + JSON.stringify(won.store) + ' before, ' + JSON.stringify(again.store) + ' after');
    console.log('page test: the reload kept the progress ' + JSON.stringify(again.store));
    // A hidden tab is the app in the background: game time stands still and comes back with the tab.
    const setHidden = (hidden) => page.eval(`Object.defineProperty(document, 'hidden', { configurable: true, get: () => ${hidden} });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => '${hidden ? 'hidden' : 'visible'}' });
      document.dispatchEvent(new Event('visibilitychange')); true`);
    await setHidden(true);
    const hiddenAt = (await page.state()).time;
    await sleep(1000);
    const stillAt = (await page.state()).time;
    if (stillAt !== hiddenAt) fail(`game time ran in a hidden tab: ${hiddenAt} -> ${stillAt}`);
    await setHidden(false);
    await page.until({ name: 'game time going on after the tab came back' }, (s) => s.time > stillAt, 10);
    console.log('page test: a hidden tab held game time at ' + stillAt.toFixed(2) + ' s; it ran on when shown');
    const peak = await page.eval('Module.HEAP8.length');
    console.log(`page test: wasm memory ${(peak / 1048576).toFixed(1)} MiB at the end`);

    const errors = page.logs.filter((l) => /exception|Aborted|RuntimeError/.test(l));
    if (errors.length) fail('the page reported errors:\n' + errors.join('\n'));
    console.log('page test: passed');
  } catch (e) {
    if (!process.exitCode) {
      console.error('page test: FAILED ' + e.message);
      process.exitCode = 1;
    }
    const noise = /dbus|GL Driver Message|Fontconfig/;
    if (browserErr) console.error(browserErr.split('\n').filter((l) => l && !noise.test(l)).slice(-20).join('\n'));
  } finally {
    cleanup();
  }
}

main();
