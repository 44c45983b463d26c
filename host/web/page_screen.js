// The emulated screen on the page: kept at its own size (the screenshots' pixels) and drawn onto
// the canvas scaled to the room there is. A whole multiple when one fills the room well enough,
// sharp; otherwise the picture fills the room at 4:3, first enlarged by the nearest whole factor
// and then smoothed by the browser for the rest, so that text stays legible below 1x. Sizes are
// reckoned in device pixels (devicePixelRatio), and the picture is placed again whenever its
// room changes size, also after the run has ended.
'use strict';

(function (global) {
  // A whole multiple is used when it is at least this share of the width the room allows.
  var WHOLE_MULTIPLE_SHARE = 0.85;

  // Where a screen of width x height goes in a room of roomW x roomH device pixels: its size,
  // how much the pixels are enlarged before smoothing, and whether that is all (sharp).
  function place(width, height, roomW, roomH) {
    var fitW = Math.max(1, Math.min(roomW, Math.floor(roomH * 4 / 3)));
    var fitH = Math.max(1, Math.floor(fitW * 3 / 4));
    if (width * 3 === height * 4) {
      var k = Math.min(Math.floor(roomW / width), Math.floor(roomH / height));
      if (k >= 1 && k * width >= WHOLE_MULTIPLE_SHARE * fitW) {
        return { width: k * width, height: k * height, prescaleX: k, prescaleY: k, sharp: true };
      }
    }
    // The nearest whole factor: the smoothing after it is then less than half a pixel either way.
    var nearest = function (to, from) { return Math.max(1, Math.round(to / from)); };
    return { width: fitW, height: fitH, prescaleX: nearest(fitW, width), prescaleY: nearest(fitH, height), sharp: false };
  }

  function Screen(canvas, room) {
    this.canvas = canvas;
    this.room = room;
    this.source = document.createElement('canvas');
    this.source.width = canvas.width;
    this.source.height = canvas.height;
    this.placement = null;
    var self = this;
    if (global.ResizeObserver) new ResizeObserver(function () { self.fit(); }).observe(room);
    global.addEventListener('resize', function () { self.fit(); });
    this.fit();
  }

  // A new screen from the machine, of which only the rows from `firstRow` on, `rows` of them,
  // differ from the one before (all of them when left out).
  Screen.prototype.show = function (image, firstRow, rows) {
    if (firstRow === undefined) { firstRow = 0; rows = image.height; }
    if (this.source.width !== image.width || this.source.height !== image.height) {
      this.source.width = image.width;
      this.source.height = image.height;
      this.placement = null;
      firstRow = 0;
      rows = image.height;
    }
    this.source.getContext('2d').putImageData(image, 0, 0, 0, firstRow, image.width, rows);
    if (!this.placement) this.fit(); else this.draw(firstRow, rows);
  };

  // Places the picture for the room's size now.
  Screen.prototype.fit = function () {
    var ratio = global.devicePixelRatio || 1;
    var roomW = Math.floor(this.room.clientWidth * ratio), roomH = Math.floor(this.room.clientHeight * ratio);
    if (roomW <= 0 || roomH <= 0) return;
    var placement = place(this.source.width, this.source.height, roomW, roomH);
    var p = this.placement;
    if (p && p.width === placement.width && p.height === placement.height && p.prescaleX === placement.prescaleX &&
        p.prescaleY === placement.prescaleY && p.ratio === ratio) {
      return;
    }
    placement.ratio = ratio;
    this.placement = placement;
    this.canvas.width = this.source.width * placement.prescaleX;
    this.canvas.height = this.source.height * placement.prescaleY;
    this.canvas.style.width = placement.width / ratio + 'px';
    this.canvas.style.height = placement.height / ratio + 'px';
    this.canvas.classList.toggle('loupe-sharp', placement.sharp);
    this.draw();
  };

  // Draws the source's rows from `firstRow` on, `rows` of them (all when left out). The canvas
  // is a whole multiple of the source, drawn without smoothing: a band lands on exactly the
  // pixels that the whole picture's drawing gives it.
  Screen.prototype.draw = function (firstRow, rows) {
    var context = this.canvas.getContext('2d');
    context.imageSmoothingEnabled = false;
    if (firstRow === undefined) {
      context.drawImage(this.source, 0, 0, this.canvas.width, this.canvas.height);
      return;
    }
    var scaleY = this.canvas.height / this.source.height;
    context.drawImage(this.source, 0, firstRow, this.source.width, rows,
                      0, firstRow * scaleY, this.canvas.width, rows * scaleY);
  };

  // The emulated pixels as a PNG file (a Blob), as the window's screenshot key saves them.
  Screen.prototype.png = function () {
    var source = this.source;
    return new Promise(function (done) { source.toBlob(done, 'image/png'); });
  };

  global.LoupeScreen = { Screen: Screen, place: place };
})(window);
