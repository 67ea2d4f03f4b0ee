// @file The game's window on the desktop: SDL video, one borderless window filling the screen or
// a decorated window showing only the picture area, each at the largest scale that fits,
// presented through the window surface.
#pragma once

#include <SDL.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas.h"
#include "platform/sdl_shared/viewport.h"

namespace platform::sdl {

// Whether SDL_VIDEODRIVER's value (nullptr when unset; SDL takes a comma-separated list) names
// driver, as SDL compares names: ignoring case.
bool namesVideoDriver(const char* requested, std::string_view driver);

class Window {
 public:
  // Starts SDL video and opens the window for a picture of the given size; the full screen's
  // scale is the largest at which fitWidth × fitHeight (the largest screen the program shows)
  // fits the display. Throws std::runtime_error with a message for people when there is no
  // display.
  Window(int pictureWidth, int pictureHeight, int fitWidth, int fitHeight);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  int width() const { return logicalW_; }  // the screen in logical pixels
  int height() const { return logicalH_; }
  PixelScale scale() const { return viewport_.scale; }  // device pixels per logical pixel now
  // The part of the screen the window shows now, for presenting and the mouse.
  const Viewport& viewport() const { return viewport_; }
  bool windowed() const { return windowed_; }
  // The part of the screen the window shows, in logical pixels.
  Rect shownArea() const;
  // Full screen to a window showing the picture area, or back. The screen's logical size stays;
  // the window needs a full repaint after.
  void switchMode();
  // The window has a new size (the player's, or the mode's): a window shows the picture area
  // at the largest scale that fits it. True when the scale or the viewport changed.
  bool resized(int w, int h);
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
  // The full screen's scale, the logical screen and where the screens put the picture on a
  // display of w × h pixels.
  void layOut(int w, int h, int fitWidth, int fitHeight);
  bool copyBlock(SDL_Surface* surface, const Canvas& frame, Rect dirty, SDL_Rect& out);
  // The frame's device pixels the window shows.
  Rect shownDevice() const;
  void enterWindow();
  void enterFullScreen();
  Borders settledBorders(bool decorated);
  // Paints a new window surface black all over (in a window, before the picture goes on it).
  void blackenNewSurface(SDL_Surface* surface, std::vector<SDL_Rect>& shown);

  // SDL's video, ended last: also when the window fails to open.
  struct Video {
    bool up = false;
    ~Video();
  } video_;
  SDL_Window* window_ = nullptr;
  int pictureW_ = 0, pictureH_ = 0;
  int logicalW_ = 0, logicalH_ = 0;
  Rect desktop_;  // the display's bounds, which the full screen covers
  Rect picture_;  // where the screens put the picture area, in logical pixels
  PixelScale fullScreenScale_;
  WindowPoint setSize_;  // the window's size as the program last set it
  Viewport viewport_;
  bool windowed_ = false;
  std::optional<WindowPoint> windowPlace_;  // where the window was last, once it has been
  // The window surface last painted black (windowed); SDL may make a new one at the same place.
  struct SurfaceSeen {
    const SDL_Surface* surface = nullptr;
    const void* pixels = nullptr;
    int w = 0, h = 0;
    bool operator==(const SurfaceSeen&) const = default;
  } blackened_;
  // The window surface itself as the screen, where it is laid out as our canvases are: the run
  // time composes into it and no screen-sized copy is kept (full screen).
  Canvas windowCanvas_;
  std::vector<Pixel> staging_;  // a block before conversion, for surfaces not in XRGB8888
  const Picture* icon_ = nullptr;
  bool blackBackground_ = false;  // the window system paints the window black where uncovered
};

}  // namespace platform::sdl
