// The page around the emulated PC: its settings from the URL's query and the controls, the
// canvas's focus, fullscreen and mouse capture, and what the page shows and keeps when the run
// ends (the closing lines, the state dump in #loupe-state and window.loupe.state).
'use strict';

(function () {
  // The query's settings and the command line's options they stand for. Only these are taken:
  // none of them names a file.
  var FLAGS = { 'playground': '--playground', 'virtual-time': '--virtual-time', 'real-time': '--real-time',
                'no-vbe': '--no-vbe', 'no-mouse': '--no-mouse' };
  var VALUES = { 'adapter': '--adapter', 'speed': '--speed', 'cpu': '--cpu', 'timeout': '--timeout',
                 'vram-kb': '--vram-kb', 'script': '--script-text', 'picture': '--picture' };

  var query = new URLSearchParams(location.search);
  var args = [];
  var problems = [];
  query.forEach(function (value, key) {
    if (FLAGS[key]) {
      args.push(FLAGS[key]);
    } else if (VALUES[key]) {
      args.push(VALUES[key] + '=' + value);
    } else if (key === 'screenshot-at') {
      value.split(',').forEach(function (moment) { args.push('--screenshot-at=' + moment); });
    } else {
      problems.push('unknown setting "' + key + '"');
    }
  });

  var canvas = document.getElementById('loupe-canvas');
  var messages = document.getElementById('loupe-messages');
  var stdoutLines = [];
  var loupe = window.loupe = { state: null, shots: [], messages: [], status: null, loadedMs: null,
                               firstFrameMs: null, firstGraphicsMs: null, endedMs: null };

  function say(line) {
    loupe.messages.push(line);
    messages.textContent += line + '\n';
  }
  problems.forEach(function (problem) { say('loupe: ' + problem); });

  // The controls show the settings in force, and Start opens the page with the chosen ones.
  var form = document.getElementById('loupe-settings');
  form.elements.program.value = query.has('playground') ? 'playground' : 'demonstration';
  form.elements.adapter.value = query.get('adapter') || 'et4000';
  form.elements.speed.value = query.get('speed') || 'isa';
  form.elements.cpu.value = query.get('cpu') || '486';
  form.elements['virtual-time'].checked = query.has('virtual-time');
  form.addEventListener('submit', function (event) {
    event.preventDefault();
    var next = new URLSearchParams(location.search);
    next.delete('playground');
    if (form.elements.program.value === 'playground') next.set('playground', '');
    next.set('adapter', form.elements.adapter.value);
    next.set('speed', form.elements.speed.value);
    next.set('cpu', form.elements.cpu.value);
    if (form.elements['virtual-time'].checked) next.set('virtual-time', ''); else next.delete('virtual-time');
    location.search = next.toString().replace(/=(&|$)/g, '$1');
  });
  document.getElementById('loupe-fullscreen').addEventListener('click', function () {
    document.getElementById('loupe-area').requestFullscreen().then(function () { canvas.focus(); });
  });
  document.getElementById('loupe-capture').addEventListener('click', function () {
    canvas.requestPointerLock();
    canvas.focus();
  });
  document.getElementById('loupe-again').addEventListener('click', function () { location.reload(); });
  canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });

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
    var element = document.getElementById('loupe-state');
    element.textContent = JSON.stringify(state);
    // The closing lines; when there are none, what the program left on the text screen (why it
    // could not start), as a headless run shows it on the terminal.
    var screen = (state.text_screen || []).filter(function (row) { return row.trim() !== ''; }).join('\n');
    document.getElementById('loupe-closing').textContent = state.stdout || screen || loupe.messages.join('\n');
    document.getElementById('loupe-end').hidden = false;
    document.getElementById('loupe-again').focus();
  }

  window.Module = {
    canvas: canvas,
    arguments: args,
    noInitialRun: problems.length > 0,
    print: function (line) { stdoutLines.push(line); },
    printErr: say,
    onExit: finish,
    onRuntimeInitialized: function () {
      loupe.loadedMs = performance.now();
      canvas.focus();
      if (problems.length) finish(2);
    },
    onShow: function (graphics, emulatedSeconds, biosMode) {
      var now = performance.now();
      loupe.status = { emulated_seconds: emulatedSeconds, mode: biosMode, graphics: graphics };
      if (loupe.firstFrameMs === null) loupe.firstFrameMs = now;
      // The first frame of a graphics mode: the program's own picture.
      if (loupe.firstGraphicsMs === null && graphics) loupe.firstGraphicsMs = now;
    },
    onShot: function (shot) { loupe.shots.push(shot); },
  };
  canvas.focus();
})();
