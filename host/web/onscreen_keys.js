// On a touch screen, a row of keys under the picture for what a phone has no key for: Esc, Y, N,
// Enter, Backspace, 한/A (Left Shift + Space, the line editor's switch) and, in the playground,
// F1 to F6. Each goes down while it is touched and up when it is let go, as keyboard events on
// the canvas with the PC key's code, so it reaches the machine as a real key does (a quick tap
// held for the program's poll by the frontend). Nothing shows on a device without touch.
'use strict';

(function () {
  var touchScreen = (navigator.maxTouchPoints || 0) > 0 || window.matchMedia('(pointer: coarse)').matches;
  if (!touchScreen) return;

  var KEYS = [
    { label: 'Esc', codes: ['Escape'] }, { label: 'Y', codes: ['KeyY'] }, { label: 'N', codes: ['KeyN'] },
    { label: 'Enter', codes: ['Enter'] }, { label: '\u232B', codes: ['Backspace'], name: 'Backspace' },
    { label: '\uD55C/A', codes: ['ShiftLeft', 'Space'], name: 'Left Shift + Space' },
  ];
  if (window.LoupeSettings.read(location.search, location.hash).values.get('playground')) {
    for (var f = 1; f <= 6; ++f) KEYS.push({ label: 'F' + f, codes: ['F' + f] });
  }

  var canvas = document.getElementById('loupe-canvas');
  var row = document.createElement('nav');
  row.id = 'loupe-keys';
  row.setAttribute('aria-label', 'Keys of the emulated PC');

  function key(type, code) {
    canvas.dispatchEvent(new KeyboardEvent(type, { bubbles: true, cancelable: true, code: code, key: code }));
  }

  KEYS.forEach(function (entry) {
    var button = document.createElement('button');
    button.type = 'button';
    button.textContent = entry.label;
    button.setAttribute('aria-label', entry.name || entry.label);
    button.dataset.codes = entry.codes.join(' ');
    var down = false;
    function press(event) {
      event.preventDefault();  // the canvas keeps the focus, and no mouse events follow
      if (down) return;
      down = true;
      button.classList.add('down');
      canvas.focus();
      entry.codes.forEach(function (code) { key('keydown', code); });
    }
    function release(event) {
      event.preventDefault();
      if (!down) return;
      down = false;
      button.classList.remove('down');
      entry.codes.slice().reverse().forEach(function (code) { key('keyup', code); });
    }
    button.addEventListener('pointerdown', press);
    button.addEventListener('pointerup', release);
    button.addEventListener('pointercancel', release);
    button.addEventListener('pointerleave', release);
    button.addEventListener('contextmenu', function (event) { event.preventDefault(); });
    row.appendChild(button);
  });

  var area = document.getElementById('loupe-area');
  area.parentNode.insertBefore(row, area.nextSibling);
  document.body.classList.add('loupe-touch');
})();
