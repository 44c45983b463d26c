// The page around the emulated PC: its settings from the address and the controls, the files it
// loads (with a progress line, and what went wrong when one cannot be had), the canvas's focus,
// fullscreen and mouse capture, pause, screenshots, the readout, and what the page shows and
// keeps when the run ends (the closing lines, the state dump in #loupe-state and
// window.loupe.state). Messages go to the panel under the screen, in the words of the page.
'use strict';

(function () {
  var messages = document.getElementById('loupe-messages');
  var readout = document.getElementById('loupe-readout');
  var loupe = window.loupe = { state: null, shots: [], messages: [], status: null, loadedMs: null,
                               firstFrameMs: null, firstGraphicsMs: null, endedMs: null, ignored: [],
                               paused: false, readout: null };

  function say(line) {
    loupe.messages.push(line);
    messages.textContent += line + '\n';
  }

  // What a browser needs for the page; an old one is told so instead of failing half-way.
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    readout.textContent = 'This browser cannot run Loupe: it has no WebAssembly (or it is turned off).';
    return;
  }
  if (!window.Map || !window.URLSearchParams || !window.TextEncoder || !window.Promise || !window.fetch) {
    readout.textContent = 'This browser is too old for Loupe: use a current Chromium, Firefox or Safari.';
    return;
  }

  var Settings = window.LoupeSettings;
  var read = Settings.read(location.search, location.hash);
  var values = read.values;
  read.problems.forEach(say);
  if (read.unknown.length) {
    loupe.ignored = read.unknown;
    console.info('Loupe ignores settings of the address that it does not know: ' + read.unknown.join(', '));
  }

  var canvas = document.getElementById('loupe-canvas');
  var area = document.getElementById('loupe-area');
  var screen = loupe.screen = new window.LoupeScreen.Screen(canvas, area);
  // In a frame of another page, the page takes no focus (which would scroll that page to it)
  // until the visitor clicks into it.
  var framed = window.self !== window.top;
  function focusCanvas() {
    if (!framed || document.hasFocus()) canvas.focus({ preventScroll: true });
  }

  // The controls show the settings in force; Start (and Run again) open the page with the chosen
  // ones and the settings that have no control, all of them valid.
  var form = document.getElementById('loupe-settings');
  form.elements.program.value = values.get('playground') ? 'playground' : 'demonstration';
  form.elements.adapter.value = values.get('adapter') || 'et4000';
  if (values.has('speed') && !form.querySelector('select[name=speed] option[value="' + values.get('speed') + '"]')) {
    var rate = document.createElement('option');
    rate.value = rate.textContent = values.get('speed');
    rate.textContent += ' MB/s';
    form.elements.speed.appendChild(rate);
  }
  form.elements.speed.value = values.get('speed') || 'isa';
  form.elements.cpu.value = values.get('cpu') || '486';
  form.elements.time.value = values.get('fast') ? 'fast' : values.get('virtual-time') ? 'virtual' : 'real';

  function chosen() {
    var next = new Map(values);
    next.set('playground', form.elements.program.value === 'playground');
    next.set('adapter', form.elements.adapter.value);
    next.set('speed', form.elements.speed.value);
    next.set('cpu', form.elements.cpu.value);
    next.set('virtual-time', form.elements.time.value === 'virtual');
    next.set('fast', form.elements.time.value === 'fast');
    if (scriptRefused) next.delete('script');
    return next;
  }
  function pageBase() { return location.origin + location.pathname; }
  function start() {
    var next = Settings.address(chosen(), pageBase());
    if (next === location.href) location.reload(); else location.assign(next);
  }
  form.addEventListener('submit', function (event) {
    event.preventDefault();
    start();
  });
  document.getElementById('loupe-again').addEventListener('click', start);
  // A new fragment is a new run (the page does not reload for one by itself).
  window.addEventListener('hashchange', function () { location.reload(); });

  document.getElementById('loupe-fullscreen').addEventListener('click', function () {
    if (!area.requestFullscreen) return say('Fullscreen: this browser has none for a part of a page.');
    area.requestFullscreen().then(function () { canvas.focus({ preventScroll: true }); }, function () {
      say('Fullscreen is not allowed here: a page that shows Loupe in a frame must allow it (allow="fullscreen").');
    });
  });
  document.getElementById('loupe-capture').addEventListener('click', function () {
    canvas.requestPointerLock();
    canvas.focus({ preventScroll: true });
  });
  canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });

  var keysButton = document.getElementById('loupe-keys-help');
  keysButton.addEventListener('click', function () {
    var help = document.getElementById('loupe-help');
    help.hidden = !help.hidden;
    keysButton.setAttribute('aria-expanded', String(!help.hidden));
  });

  var linkButton = document.getElementById('loupe-link');
  linkButton.addEventListener('click', function () {
    var link = Settings.address(chosen(), pageBase());
    var copied = navigator.clipboard && navigator.clipboard.writeText ? navigator.clipboard.writeText(link)
                                                                      : Promise.reject(new Error('no clipboard'));
    copied.then(function () {
      say('Copy link: the link to this run is on the clipboard.');
    }, function () {
      say('Copy link: the browser keeps the clipboard closed; ' +
          (link.length <= 2000 ? 'the link to this run is ' + link
                               : 'the link to this run (' + link.length + ' characters) is in window.loupe.link'));
    });
    loupe.link = link;
  });

  // Pause holds the machine at its next wait for the browser; its clock stops with it.
  var pauseButton = document.getElementById('loupe-pause');
  function setPaused(paused) {
    loupe.paused = Module.loupePaused = paused;
    pauseButton.textContent = paused ? 'Resume' : 'Pause';
    if (!paused && Module.loupeResume) Module.loupeResume();
    showReadout();
  }
  pauseButton.addEventListener('click', function () { setPaused(!loupe.paused); });

  var shotNumber = 0;
  var shotButton = document.getElementById('loupe-screenshot');
  shotButton.addEventListener('click', function () {
    screen.png().then(function (blob) {
      var link = document.createElement('a');
      link.download = 'loupe-' + String(++shotNumber).padStart(4, '0') + '.png';
      link.href = URL.createObjectURL(blob);
      link.click();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
    });
  });

  // The readout: frames drawn a second and emulated time against the wall clock, every second.
  var paced = !values.get('fast');
  var timeName = values.get('fast') ? 'virtual time, fast' : values.get('virtual-time') ? 'virtual time' : 'real time';
  var counted = { wall: 0, emulated: 0, frames: 0 };
  loupe.framesShown = 0;
  function showReadout() {
    if (loupe.state) return;
    if (loupe.paused) { readout.textContent = 'Paused (' + timeName + '): Resume goes on.'; return; }
    if (!loupe.readout) return;
    var r = loupe.readout;
    var text = r.fps.toFixed(0) + ' frames/s, ' + r.speed.toFixed(2) + 'x, ' + timeName;
    if (paced && r.speed < 0.9 && !document.hidden) text += ': running below real time, this browser cannot keep up';
    readout.textContent = text;
  }
  function tick(emulatedSeconds) {
    var now = performance.now();
    if (!loupe.status) loupe.status = { emulated_seconds: 0, mode: 3, graphics: false };
    loupe.status.emulated_seconds = emulatedSeconds;
    if (!counted.wall) {
      counted = { wall: now, emulated: emulatedSeconds, frames: loupe.framesShown };
    } else if (now - counted.wall >= 1000) {
      if (!loupe.paused) {
        var wall = (now - counted.wall) / 1000;
        loupe.readout = { fps: (loupe.framesShown - counted.frames) / wall, speed: (emulatedSeconds - counted.emulated) / wall };
        showReadout();
      }
      counted = { wall: now, emulated: emulatedSeconds, frames: loupe.framesShown };
    }
  }
  setInterval(function () { if (!loupe.paused && window.Module && Module.calledRun) tick(loupe.status ? loupe.status.emulated_seconds : 0); }, 1000);

  // The program's own messages, with the command line's names of the settings put in the page's.
  var OPTION_NAMES = { '--adapter': 'Adapter', '--speed': 'Bus', '--cpu': 'CPU', '--timeout': 'Time limit (timeout)',
                       '--vram-kb': 'Video memory (vram-kb)', '--virtual-time': 'Time', '--real-time': 'Time',
                       '--screenshot-at': 'Screenshot moments (screenshot-at)', '--playground': 'Program',
                       '--no-vbe': 'No VESA BIOS (no-vbe)', '--no-mouse': 'No mouse (no-mouse)' };
  var scriptRefused = false;
  function programSays(line) {
    if (/^Run with --help/.test(line)) return;
    var text = line.replace(/^loupe: /, '');
    if (/^--script-text\b|^script line/.test(text)) scriptRefused = loupe.firstFrameMs === null;
    text = text.replace(/^--script-text line (\d+):?\s*/, 'Script, line $1: ').replace(/^--script-text\s+/, 'Script: ')
               .replace(/^script line (\d+):?\s*/, 'Script, line $1: ')
               .replace(/--[a-z][a-z-]*/g, function (option) { return OPTION_NAMES[option] || option; });
    say(text);
  }

  // The end of a run: the state dump the program wrote, the closing lines, the button to run again.
  function finish(status) {
    loupe.endedMs = performance.now();
    var text = null;
    try {
      // The program writes its outputs with the modes of a new file of its own; the page may
      // read this one whatever they are.
      Module.FS.chmod('/loupe-state.json', 0o644);
      text = new TextDecoder().decode(Module.FS.readFile('/loupe-state.json'));
    } catch (e) {
      text = null;
    }
    var state = text ? JSON.parse(text) : { exit_reason: 'not_started', exit_status: status, messages: loupe.messages };
    loupe.state = state;
    document.getElementById('loupe-state').textContent = JSON.stringify(state);
    // The closing lines; when there are none, what the program left on the text screen (why it
    // could not start), as a headless run shows it on the terminal.
    var screenRows = (state.text_screen || []).filter(function (row) { return row.trim() !== ''; }).join('\n');
    document.getElementById('loupe-closing').textContent = state.stdout || screenRows || loupe.messages.join('\n');
    document.getElementById('loupe-end').hidden = false;
    pauseButton.disabled = true;
    readout.textContent = state.exit_reason === 'not_started' ? 'The run did not start.' : 'The run has ended.';
    if (document.hasFocus()) document.getElementById('loupe-again').focus({ preventScroll: true });
  }

  // The files the program needs, fetched by the page so that it can say how far it has got and
  // what went wrong; loupe.js is then run with the other two already there.
  var FILES = ['loupe.js', 'loupe.wasm', 'loupe.data'];
  var received = [0, 0, 0];
  var loadFailed = false;
  function showProgress() {
    if (loadFailed) return;
    var sum = received.reduce(function (a, b) { return a + b; }, 0);
    readout.textContent = 'Loading the program: ' + (sum / 1e6).toFixed(1) + ' MB received';
  }
  function load(name, index) {
    return fetch(name).then(function (response) {
      if (!response.ok) throw new Error(name + ' is not on the server (' + response.status + ' ' + response.statusText + ')');
      if (!response.body || !response.body.getReader) return response.arrayBuffer();
      var reader = response.body.getReader();
      var parts = [];
      var pump = function () {
        return reader.read().then(function (chunk) {
          if (chunk.done) return new Blob(parts).arrayBuffer();
          parts.push(chunk.value);
          received[index] += chunk.value.length;
          showProgress();
          return pump();
        });
      };
      return pump();
    }, function () {
      throw new Error(name + ' could not be fetched: the connection to the server failed');
    });
  }
  function failed(why) {
    loadFailed = true;
    readout.textContent = 'Loupe could not start: ' + why + '.';
    say('Loupe could not start: ' + why + '.');
  }
  showProgress();
  Promise.all(FILES.map(load)).then(function (files) {
    var scriptText = values.get('script');
    window.Module = {
      canvas: canvas,
      arguments: Settings.programArguments(values),
      wasmBinary: files[1],
      getPreloadedPackage: function () { return files[2]; },
      preRun: [function () {
        if (scriptText !== undefined) Module.FS.writeFile('/loupe-script.txt', new TextEncoder().encode(scriptText));
      }],
      print: function () {},
      printErr: programSays,
      onExit: finish,
      onAbort: function (what) {
        if (!loupe.state) failed('the program stopped (' + what + ')');
      },
      onRuntimeInitialized: function () {
        loupe.loadedMs = performance.now();
        readout.textContent = 'Running (' + timeName + ')';
        pauseButton.disabled = shotButton.disabled = false;
        focusCanvas();
      },
      onTick: tick,
      onShow: function (image, graphics, emulatedSeconds, biosMode, firstRow, rows) {
        var now = performance.now();
        screen.show(image, firstRow, rows);
        ++loupe.framesShown;
        loupe.status = { emulated_seconds: emulatedSeconds, mode: biosMode, graphics: graphics };
        if (loupe.firstFrameMs === null) loupe.firstFrameMs = now;
        // The first frame of a graphics mode: the program's own picture.
        if (loupe.firstGraphicsMs === null && graphics) loupe.firstGraphicsMs = now;
      },
      onShot: function (shot) { loupe.shots.push(shot); },
    };
    var program = document.createElement('script');
    program.src = URL.createObjectURL(new Blob([files[0]], { type: 'text/javascript' }));
    document.body.appendChild(program);
  }).catch(function (error) {
    failed(error.message);
  });
})();
