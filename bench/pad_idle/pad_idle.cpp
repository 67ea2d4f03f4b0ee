// @file CPU of the real SDL backend while waiting with a gamepad plugged in (SDL's virtual one):
// the idle menu without and with a pad, SDL's own wait with a pad for comparison, and a game at
// 70 ms ticks turned by the pad. Prints % of one core; a measurement, never a test.
//   build/bench/voltaris_pad_idle [seconds]             (dummy video driver)
//   DISPLAY=:N SDL_VIDEODRIVER=x11 build/bench/voltaris_pad_idle   (the real wait, under Xvfb)
#include <SDL.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/program.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_backend.h"
#include "screens/designs.h"
#include "screens/texts.h"

namespace {

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// % of one core that run() takes over the given wall seconds.
double cpuPercent(double seconds, const std::function<void(int ms)>& run) {
  const double cpu0 = cpuSeconds();
  const Uint64 t0 = SDL_GetTicks64();
  run(static_cast<int>(seconds * 1000));
  const double wall = double(SDL_GetTicks64() - t0) / 1000;
  return 100 * (cpuSeconds() - cpu0) / wall;
}

SDL_Joystick* plugPad() {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  return index < 0 ? nullptr : SDL_JoystickOpen(index);
}

void unplug(SDL_Joystick* j) {
  const SDL_JoystickID id = SDL_JoystickInstanceID(j);
  SDL_JoystickClose(j);
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }
}

struct Program {
  // Opened for the screens' picture area, as the program opens its window.
  platform::SdlBackend backend{platform::twipsToPixels(screens::kAreaWidth),
                               platform::twipsToPixels(screens::kAreaHeight)};
  platform::Runtime rt{backend, screens::promptLook()};
  app::Program program{rt};
};

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 5;
  setenv("SDL_VIDEODRIVER", "dummy", 0);  // x11 under Xvfb for the real wait
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);  // the dummy window has no focus
  Program p;
  p.program.menu.form().Show();
  p.rt.runFor(500);

  auto menuIdle = [&](int ms) { p.rt.runFor(ms); };
  std::printf("menu, no pad:               %5.2f %%\n", cpuPercent(seconds, menuIdle));
  SDL_Joystick* pad = plugPad();
  p.rt.runFor(200);
  std::printf("menu, a pad plugged in:     %5.2f %%\n", cpuPercent(seconds, menuIdle));
  std::printf("SDL's own wait, a pad:      %5.2f %%\n", cpuPercent(seconds, [](int ms) {
                const Uint64 end = SDL_GetTicks64() + ms;
                SDL_Event e;
                while (SDL_GetTicks64() < end) SDL_WaitEventTimeout(&e, 100);
              }));

  // A game at 70 ms ticks, circling on a held turn (the d-pad's right), pad and then keyboard.
  p.program.state.difficulty = std::string(texts::settings::kHard);
  p.program.menu.form().Hide();
  p.program.game.form().Show();
  p.rt.runFor(200);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_PRESSED);
  std::printf("game, turning on the pad:   %5.2f %%%s\n",
              cpuPercent(seconds, [&](int ms) { p.rt.runFor(ms); }),
              p.program.state.gameOver ? " (the game ended early)" : "");
  unplug(pad);
  return 0;
}
