// The page's side of the web frontend (host/web/web_frontend.cpp), linked into loupe.js.
mergeInto(LibraryManager.library, {
  // Gives the browser its thread back: until its next animation frame, or only until the tasks
  // already waiting have run. The machine's stack waits meanwhile (Asyncify). While the page is
  // paused (Module.loupePaused), the machine waits until it is resumed (Module.loupeResume()).
  // The page hears the emulated moment and the retraces so far at each wait (Module.onTick).
  // While the screen stays still, the wait for the next frame is a timer of a frame's length:
  // an animation frame would make the browser compose a new frame of the page for nothing.
  loupe_wait__deps: ['$callUserCallback'],
  loupe_wait: function (untilAnimationFrame, still, emulatedSeconds, retraces) {
    if (Module['onTick']) Module['onTick'](emulatedSeconds, retraces);
    Asyncify.handleSleep(function (wakeUp) {
      var resume = function () {
        if (Module['loupePaused']) {
          Module['loupeResume'] = function () {
            Module['loupeResume'] = null;
            callUserCallback(wakeUp);
          };
          return;
        }
        callUserCallback(wakeUp);
      };
      if (untilAnimationFrame && still) {
        setTimeout(resume, 1000 / 60);
      } else if (untilAnimationFrame) {
        requestAnimationFrame(resume);
      } else {
        var channel = Module['loupeChannel'] || (Module['loupeChannel'] = new MessageChannel());
        channel.port1.onmessage = resume;
        channel.port2.postMessage(0);
      }
    });
  },

  // A new screen (RGBA, width x height) for the page, which scales it onto its canvas
  // (Module.onShow, at once: the pixels are the machine's own memory). Only its rows from
  // `firstRow` on, `rows` of them, differ from the screen shown before. `graphics` tells a
  // graphics mode from a text mode, and the emulated moment and BIOS mode go with it.
  loupe_show: function (rgba, width, height, firstRow, rows, graphics, emulatedSeconds, biosMode) {
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    if (Module['onShow']) {
      Module['onShow'](new ImageData(pixels, width, height), graphics !== 0, emulatedSeconds, biosMode, firstRow, rows);
    }
  },

  // Keeps the screen of an emulated moment for the page's scripts (window.loupe.shots).
  loupe_keep_shot: function (seconds, emulatedSeconds, width, height, pixels, palette, dac, screenHash, dacHash) {
    if (!Module['onShot']) return;
    Module['onShot']({
      seconds: seconds,
      emulated_seconds: emulatedSeconds,
      width: width,
      height: height,
      pixels: HEAPU8.slice(pixels, pixels + width * height),
      palette: HEAPU8.slice(palette, palette + 768),
      dac: HEAPU8.slice(dac, dac + 768),
      screen_hash: UTF8ToString(screenHash),
      dac_hash: UTF8ToString(dacHash),
    });
  },
});
