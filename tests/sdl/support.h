// @file What the SDL backend's tests share: the game's picture size, a scoped environment.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace platform::sdl {

// The game's picture, as the program asks its window for (screens' area at 15 twips a pixel).
inline constexpr int kPictureWidth = 800;
inline constexpr int kPictureHeight = 600;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace platform::sdl
