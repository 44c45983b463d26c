// Touch on the canvas, as the emulated mouse: a tap is a left click at the touched pixel (its
// release comes at once and the frontend holds the button down for the program's poll, as for
// any quick click), a press held for half a second is a right click, and a finger that moves
// drags the pointer along without a button. A second finger is ignored. The touches are turned
// into mouse events on the canvas, which reach the machine as the mouse's own do.
'use strict';

(function () {
  var LONG_PRESS_MS = 500;
  var DRAG_PX = 10;  // a finger that moves further than this (CSS pixels) drags

  var canvas = document.getElementById('loupe-canvas');
  var touch = null;  // the finger followed: {id, x, y, timer, dragging, right}

  function mouse(type, x, y, button) {
    canvas.dispatchEvent(new MouseEvent(type, {
      bubbles: true, cancelable: true, clientX: x, clientY: y, button: button,
      buttons: type === 'mousedown' ? (button === 2 ? 2 : 1) : 0,
    }));
  }

  function follow(event) {
    for (var i = 0; i < event.changedTouches.length; ++i) {
      if (touch && event.changedTouches[i].identifier === touch.id) return event.changedTouches[i];
    }
    return null;
  }

  canvas.addEventListener('touchstart', function (event) {
    event.preventDefault();  // no scrolling or zooming, and no mouse events of the browser's own
    canvas.focus();
    if (touch) return;
    var t = event.changedTouches[0];
    touch = { id: t.identifier, x: t.clientX, y: t.clientY, dragging: false, right: false };
    mouse('mousemove', t.clientX, t.clientY, 0);
    touch.timer = setTimeout(function () {
      if (!touch || touch.dragging) return;
      touch.right = true;
      mouse('mousedown', touch.x, touch.y, 2);
    }, LONG_PRESS_MS);
  }, { passive: false });

  canvas.addEventListener('touchmove', function (event) {
    event.preventDefault();
    var t = follow(event);
    if (!t) return;
    if (!touch.dragging && Math.hypot(t.clientX - touch.x, t.clientY - touch.y) > DRAG_PX) {
      touch.dragging = true;
      clearTimeout(touch.timer);
    }
    if (touch.dragging || touch.right) mouse('mousemove', t.clientX, t.clientY, 0);
  }, { passive: false });

  function end(event) {
    event.preventDefault();
    var t = follow(event);
    if (!t) return;
    clearTimeout(touch.timer);
    if (touch.right) {
      mouse('mouseup', t.clientX, t.clientY, 2);
    } else if (!touch.dragging && event.type === 'touchend') {
      mouse('mousedown', touch.x, touch.y, 0);
      mouse('mouseup', touch.x, touch.y, 0);
    }
    touch = null;
  }
  canvas.addEventListener('touchend', end, { passive: false });
  canvas.addEventListener('touchcancel', end, { passive: false });
})();
