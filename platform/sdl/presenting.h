// @file The game's window on the desktop: SDL video, one borderless window filling the screen,
// and the screen presented through the window surface, enlarged on big displays.
#pragma once

#include <SDL.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas.h"

namespace platform::sdl {

// Largest whole s with pictureWidth·s ≤ width and pictureHeight·s ≤ height; 1 on anything
// smaller, so a display twice as big as the picture does not shrink the game to a corner.
int displayScale(int width, int height, int pictureWidth, int pictureHeight);

// Copies srcRect of src, enlarged scale times, into a 0x00RRGGBB buffer (dstPitch bytes a row)
// that holds the enlarged picture's area dstArea; clipped to both src and dstArea.
void copyScaled(const Canvas& src, Rect srcRect, int scale, void* dst, int dstPitch, Rect dstArea);

// Whether SDL_VIDEODRIVER's value (nullptr when unset; SDL takes a comma-separated list) names
// driver, as SDL compares names: ignoring case.
bool namesVideoDriver(const char* requested, std::string_view driver);

class Window {
 public:
  // Starts SDL video and opens the window for a picture of the given size. Throws
  // std::runtime_error with a message for people when there is no display.
  Window(int pictureWidth, int pictureHeight);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  int width() const { return logicalW_; }  // the screen in picture pixels
  int height() const { return logicalH_; }
  int scale() const { return scale_; }  // whole-number enlargement (1 on ordinary screens)
  SDL_Window* handle() const { return window_; }
  // A screen-sized canvas over the window surface's own pixels, or nullptr (see backend.h).
  Canvas* screenCanvas();
  // Copies the dirty blocks of frame to the window and shows them in one update.
  void present(const Canvas& frame, std::span<const Rect> dirty);
  // The colour the window system paints uncovered parts of the window with, if any.
  std::optional<Pixel> background() const;
  // Window caption and icon.
  void setCaption(const std::string& caption, const Picture* icon);

 private:
  bool copyBlock(SDL_Surface* surface, const Canvas& frame, Rect dirty, SDL_Rect& out);

  // SDL's video, ended last: also when the window fails to open.
  struct Video {
    bool up = false;
    ~Video();
  } video_;
  SDL_Window* window_ = nullptr;
  int scale_ = 1;
  int logicalW_ = 0, logicalH_ = 0;
  // The window surface itself as the screen, where it is laid out as our canvases are: the run
  // time composes into it and no screen-sized copy is kept (at scale 1).
  Canvas windowCanvas_;
  std::vector<Pixel> staging_;  // scaled block before conversion, for surfaces not in XRGB8888
  const Picture* icon_ = nullptr;
  bool blackBackground_ = false;  // the window system paints the window black where uncovered
};

}  // namespace platform::sdl
