// Gamepads on the page. From the first look for them (getGamepads, a gamepadconnected listener)
// the browser reads the pads on a thread of its own, pad or no pad. So the page looks for them
// from its start until the first key, click or touch, which is how a keyboard, mouse or finger
// player begins: a player who takes the pad first finds it working. After that the pad button
// beside the full-screen one looks again. The program keeps a pad once one is open.
"use strict";
(function () {
  var button = document.getElementById("pads");
  var canvas = document.getElementById("canvas");
  // Shown while the page does not look, in the black margin left of the full-screen button.
  function place() {
    var box = canvas.getBoundingClientRect();
    var room = 80;  // both buttons and their distance from the corner
    button.hidden = Module.voltarisPadsWanted || !(innerWidth - box.right >= room || box.top >= 40);
  }
  function look(on) {
    Module.voltarisPadsWanted = on;
    place();
    if (Module.voltarisWake) Module.voltarisWake();  // the program follows at once
  }
  function playedOtherwise(e) {
    if (Module.voltarisPadsWanted && !button.contains(e.target)) look(false);
  }
  ["keydown", "mousedown", "touchstart"].forEach(function (type) {
    window.addEventListener(type, playedOtherwise, { capture: true, passive: true });
  });
  button.addEventListener("mousedown", function (e) { e.preventDefault(); });
  button.addEventListener("click", function () {
    look(true);
    canvas.focus();
  });
  window.addEventListener("resize", place);
  look(true);
})();
