// The floor page's presents (floor_page.html): started by floorStart(presents).
"use strict";
var floorContext = document.getElementById("canvas").getContext("2d");
window.floorPuts = 0;

// Two pictures of each size, of two colours, taken by turns.
var floorImages = {};
function floorImage(w, h, turn) {
  var key = w + "x" + h;
  if (!floorImages[key]) {
    floorImages[key] = [0x203050, 0x5060a0].map(function (rgb) {
      var image = new ImageData(w, h), d = new Uint32Array(image.data.buffer);
      d.fill(0xff000000 | ((rgb & 0xff) << 16) | (rgb & 0xff00) | (rgb >> 16));
      return image;
    });
  }
  return floorImages[key][turn & 1];
}

function floorStart(presents) {
  if (!presents.length) return;
  var i = 0, round = 0, start = performance.now();
  var length = presents[presents.length - 1][0] + 70;  // a round, then the next one
  function next() {
    var p = presents[i];
    p[1].forEach(function (r) {
      floorContext.putImageData(floorImage(r[2], r[3], i + round), r[0], r[1]);
      window.floorPuts++;
    });
    if (++i === presents.length) { i = 0; round++; }
    var due = start + round * length + presents[i][0];
    setTimeout(next, Math.max(0, due - performance.now()));
  }
  next();
}
