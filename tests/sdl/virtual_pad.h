// @file A virtual game controller for the SDL backend's tests: plugged in for the life of the
// object (or until unplugged), its buttons and sticks set by the test.
#pragma once

#include <SDL.h>

#include <functional>
#include <utility>

namespace platform::sdl {

class VirtualPad {
 public:
  // onRead runs each time SDL reads the pad (a script can go on inside any loop that pumps).
  explicit VirtualPad(std::function<void()> onRead = {}) : onRead_(std::move(onRead)) {
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);  // plugged in before the backend looks for pads
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Voltaris test pad";
    desc.userdata = this;
    desc.Update = [](void* self) {
      auto* pad = static_cast<VirtualPad*>(self);
      ++pad->reads_;
      if (pad->onRead_) pad->onRead_();
    };
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    joystick_ = index < 0 ? nullptr : SDL_JoystickOpen(index);
  }
  ~VirtualPad() { unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool plugged() const { return joystick_ != nullptr; }
  // How often SDL has read the pad so far.
  int reads() const { return reads_; }
  void button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, b, down ? SDL_PRESSED : SDL_RELEASED);
  }
  void axis(SDL_GameControllerAxis a, int value) {
    SDL_JoystickSetVirtualAxis(joystick_, a, static_cast<Sint16>(value));
  }
  void unplug() {
    if (!joystick_) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(std::exchange(joystick_, nullptr));
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }

 private:
  std::function<void()> onRead_;
  SDL_Joystick* joystick_ = nullptr;
  int reads_ = 0;
};

}  // namespace platform::sdl
