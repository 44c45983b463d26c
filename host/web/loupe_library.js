// The page's side of the web frontend (host/web/web_frontend.cpp), linked into loupe.js.
mergeInto(LibraryManager.library, {
  // Gives the browser its thread back: until its next animation frame, or only until the tasks
  // already waiting have run. The machine's stack waits meanwhile (Asyncify).
  loupe_wait__deps: ['$callUserCallback'],
  loupe_wait: function (untilAnimationFrame) {
    Asyncify.handleSleep(function (wakeUp) {
      var resume = function () { callUserCallback(wakeUp); };
      if (untilAnimationFrame) {
        requestAnimationFrame(resume);
      } else {
        var channel = Module['loupeChannel'] || (Module['loupeChannel'] = new MessageChannel());
        channel.port1.onmessage = resume;
        channel.port2.postMessage(0);
      }
    });
  },

  // Draws the screen (RGBA, width x height) on the canvas, shown at the given CSS size; `graphics`
  // tells a graphics mode from a text mode, and the emulated moment and BIOS mode go to the page.
  loupe_show: function (rgba, width, height, cssWidth, cssHeight, graphics, emulatedSeconds, biosMode) {
    var canvas = Module['canvas'];
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    canvas.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = cssHeight + 'px';
    if (Module['onShow']) Module['onShow'](graphics !== 0, emulatedSeconds, biosMode);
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
