// @file The desktop window: opening it, presenting, the switch between full screen and a window
// (see window.h).
#include "platform/sdl/window.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "platform/program_name.h"
#include "platform/sdl/presenting.h"
#include "platform/sdl/taskbar.h"
#include "platform/sdl/x11_errors.h"
#include "platform/sdl/x11_window.h"

namespace platform::sdl {

namespace {

// How long a switch waits at most for the window manager to frame or unframe the window, and
// how often it looks. It usually answers within milliseconds; a manager starved on a busy machine
// took over 250 ms, and a window fitted without its frame is cut off at the screen's bottom.
constexpr Uint32 kFrameWaitMs = 1000;
constexpr Uint32 kFramePollMs = 5;

std::string sdlError() {
  const char* e = SDL_GetError();
  return e && *e ? e : "unknown reason";
}

// Present through the window surface: no renderer, no GL context (a fraction of the memory and
// start-up time of the accelerated path, and this game repaints little). Read as video starts.
void chooseSoftwareWindow() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  // A game left idle on its menu should not keep the screen saver away.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // The click that brings the window back to the front should also reach the menu.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // A touch reaches the run time as fingers only, never also as a mouse SDL makes of it.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
}

// VOLTARIS_SCALE, a number of at least 1, fixes the scale in both modes (a player who wants the
// picture smaller, and the tests that compare whole frames); nothing when unset or not such.
std::optional<double> chosenScale() {
  const char* text = SDL_getenv("VOLTARIS_SCALE");
  if (!text || !*text) return std::nullopt;
  char* end = nullptr;
  const double s = std::strtod(text, &end);
  if (*end != '\0' || !(s >= 1) || !std::isfinite(s)) return std::nullopt;
  return s;
}

// The logical length whose device length fits a display of the given length: the screens lay
// out on it, and what is left (under a device pixel) stays black.
int logicalLength(int device, PixelScale s) {
  int n = static_cast<int>(device / s.factor());
  while (s.edge(n + 1) <= device) ++n;
  while (n > 0 && s.edge(n) > device) --n;
  return n;
}

}  // namespace

bool namesVideoDriver(const char* requested, std::string_view driver) {
  if (!requested) return false;
  const std::string_view list(requested);
  for (std::size_t from = 0; from <= list.size();) {
    std::size_t to = list.find(',', from);
    if (to == std::string_view::npos) to = list.size();
    const std::string_view name = list.substr(from, to - from);
    if (!name.empty() && name.size() == driver.size() &&
        SDL_strncasecmp(name.data(), driver.data(), name.size()) == 0) {
      return true;
    }
    from = to + 1;
  }
  return false;
}

Window::Video::~Video() {
  if (up) SDL_Quit();
}

Window::Window(int pictureWidth, int pictureHeight, int fitWidth, int fitHeight) {
  chooseSoftwareWindow();
  // Before video starts: SDL keeps the handler it finds and puts it back when it closes its
  // X connections, which is exactly when the late error surfaces.
  x11::dropLateWakeupErrors();
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  const std::string requestedDrivers = requested ? requested : "";
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    throw std::runtime_error(
        programName().title +
        " needs a graphical display (no X11/Wayland display found: " + sdlError() + ")");
  }
  video_.up = true;
  // Without a display SDL quietly falls back to drawing into memory; a window nobody can see
  // is no use to a player. Only asked for by name, as tests do, is it allowed: an empty or
  // other SDL_VIDEODRIVER does not count.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") &&
      !namesVideoDriver(requested ? requestedDrivers.c_str() : nullptr, driver)) {
    throw std::runtime_error(programName().title +
                             " needs a graphical display (no X11/Wayland display found: neither "
                             "DISPLAY nor WAYLAND_DISPLAY names a display that can be opened)");
  }

  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
    throw std::runtime_error(programName().title +
                             " could not read the screen's size: " + sdlError());
  }
  pictureW_ = pictureWidth;
  pictureH_ = pictureHeight;
  layOut(mode.w, mode.h, fitWidth, fitHeight);
  window_ = SDL_CreateWindow(programName().title.c_str(), 0, 0, mode.w, mode.h,
                             SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR);
  if (!window_) {
    throw std::runtime_error(programName().title + " could not open its window: " + sdlError());
  }
  blackBackground_ = x11::paintBlackBackground(window_);
  // Window managers that guard against focus stealing may leave a new window unfocused; the
  // game is worked by keyboard from its first screen, so ask for it.
  SDL_RaiseWindow(window_);
}

Window::~Window() { SDL_DestroyWindow(window_); }

void Window::layOut(int w, int h, int fitWidth, int fitHeight) {
  // One scale for the whole run: the menu and the game are laid out once on the same screen.
  fullScreenScale_ = PixelScale(chosenScale().value_or(fitScale(w, h, fitWidth, fitHeight)));
  viewport_ = {fullScreenScale_, 0, 0};
  logicalW_ = logicalLength(w, fullScreenScale_);
  logicalH_ = logicalLength(h, fullScreenScale_);
  desktop_ = {0, 0, w, h};
  setSize_ = {w, h};
  // The screens centre the picture area on the screen: a window shows it there.
  picture_ = {centredOrigin(logicalW_, pictureW_), centredOrigin(logicalH_, pictureH_), pictureW_,
              pictureH_};
}

Rect Window::shownArea() const {
  const Rect screen{0, 0, logicalW_, logicalH_};
  if (!windowed_) return screen;
  return picture_.intersect(screen);
}

Rect Window::shownDevice() const { return viewport_.scale.toDevice(shownArea()); }

Canvas* Window::screenCanvas() {
  // Only the full screen lays the surface out as the frame is; a window shows a part.
  if (windowed_) return nullptr;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);  // re-made by SDL after a resize
  const Rect frame = shownDevice();
  if (!surface || surface->format->format != SDL_PIXELFORMAT_XRGB8888 || SDL_MUSTLOCK(surface) ||
      surface->w < frame.w || surface->h < frame.h) {
    return nullptr;
  }
  windowCanvas_ = Canvas::view(static_cast<Pixel*>(surface->pixels), frame.w, frame.h,
                               surface->pitch / static_cast<int>(sizeof(Pixel)));
  return &windowCanvas_;
}

// Copies one changed block of frame (device pixels) into the surface; false when there is
// nothing to show.
bool Window::copyBlock(SDL_Surface* surface, const Canvas& frame, Rect dirty, SDL_Rect& out) {
  const Viewport& v = viewport_;
  const Rect window{v.x, v.y, surface->w, surface->h};  // the frame's pixels the surface holds
  const Rect block = dirty.intersect(frame.bounds()).intersect(shownDevice()).intersect(window);
  if (block.empty()) return false;
  out = SDL_Rect{block.x - v.x, block.y - v.y, block.w, block.h};
  if (frame.isView() && frame.row(0) == surface->pixels) return true;  // composed in place

  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  if (surface->format->format == SDL_PIXELFORMAT_XRGB8888) {
    sdl::copyBlock(frame, block, surface->pixels, surface->pitch, window);
  } else {
    // Copy into a buffer of the block alone, then let SDL convert it to the surface's format.
    staging_.resize(std::size_t(block.w) * block.h);
    const int stagingPitch = block.w * static_cast<int>(sizeof(Pixel));
    sdl::copyBlock(frame, block, staging_.data(), stagingPitch, block);
    auto* target = static_cast<std::uint8_t*>(surface->pixels) +
                   std::size_t(out.y) * surface->pitch +
                   std::size_t(out.x) * surface->format->BytesPerPixel;
    SDL_ConvertPixels(out.w, out.h, SDL_PIXELFORMAT_XRGB8888, staging_.data(), stagingPitch,
                      surface->format->format, target, surface->pitch);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return true;
}

void Window::blackenNewSurface(SDL_Surface* surface, std::vector<SDL_Rect>& shown) {
  // Only a window can show more than the screen (a screen smaller than the picture area); the
  // full screen leaves its margins to the window system's black background, as it always has.
  const SurfaceSeen seen{surface, surface->pixels, surface->w, surface->h};
  if (!windowed_ || seen == blackened_) return;
  blackened_ = seen;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  shown.push_back({0, 0, surface->w, surface->h});
}

void Window::present(const Canvas& frame, std::span<const Rect> dirty) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  std::vector<SDL_Rect> shown;
  shown.reserve(dirty.size() + 1);
  blackenNewSurface(surface, shown);
  for (const Rect& r : dirty) {
    SDL_Rect out;
    if (copyBlock(surface, frame, r, out)) shown.push_back(out);
  }
  // One update for all: the X server gets every block and one round trip.
  if (!shown.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, shown.data(), static_cast<int>(shown.size()));
  }
}

void Window::switchMode() {
  if (windowed_) {
    enterFullScreen();
  } else {
    enterWindow();
  }
}

// The window manager adds or drops the frame in its own time and only then says how big it is;
// the window's size and place depend on it. Without one (or without word from it) there is none.
Borders Window::settledBorders(bool decorated) {
  const Uint32 until = SDL_GetTicks() + kFrameWaitMs;
  for (;;) {
    Borders b;
    if (SDL_GetWindowBordersSize(window_, &b.top, &b.left, &b.bottom, &b.right) != 0) return {};
    const bool framed = b.top > 0 || b.left > 0 || b.bottom > 0 || b.right > 0;
    if (framed == decorated || SDL_TICKS_PASSED(SDL_GetTicks(), until)) return b;
    SDL_Delay(kFramePollMs);
    SDL_PumpEvents();  // the frame's size comes as a property change
  }
}

void Window::enterWindow() {
  // Resizable before it is framed: a window manager frames a resizable window with its handles
  // (a thicker bottom edge), and the size hints would otherwise leave the place to it.
  SDL_SetWindowResizable(window_, SDL_TRUE);
  SDL_SetWindowBordered(window_, SDL_TRUE);
  const Borders borders = settledBorders(true);
  SDL_Rect usable{desktop_.x, desktop_.y, desktop_.w, desktop_.h};
  SDL_GetDisplayUsableBounds(0, &usable);
  const Rect area{usable.x, usable.y, usable.w, usable.h};
  const PixelScale s(chosenScale().value_or(windowScale(area, borders, pictureW_, pictureH_)));
  // The screens laid themselves out once for the whole screen: show where they put the picture.
  const Rect shown = s.toDevice(picture_);
  viewport_ = showing(s, picture_, shown.w, shown.h);
  windowed_ = true;
  blackened_ = {};
  setSize_ = {shown.w, shown.h};
  const WindowPoint at = windowPlace_.value_or(centredWindow(area, borders, shown.w, shown.h));
  SDL_SetWindowMinimumSize(window_, pictureW_, pictureH_);
  SDL_SetWindowSize(window_, shown.w, shown.h);
  SDL_SetWindowPosition(window_, at.x, at.y);
  taskbar::show(window_, true);
}

bool Window::resized(int w, int h) {
  // The full screen keeps its one scale; the size the program set itself keeps the window's.
  if (!windowed_ || WindowPoint{w, h} == setSize_) return false;
  setSize_ = {w, h};
  const PixelScale s(chosenScale().value_or(fitScale(w, h, pictureW_, pictureH_)));
  const Viewport v = showing(s, picture_, w, h);
  if (v == viewport_) return false;
  viewport_ = v;
  blackened_ = {};  // the margins round the picture move
  return true;
}

void Window::enterFullScreen() {
  WindowPoint at;
  SDL_GetWindowPosition(window_, &at.x, &at.y);
  windowPlace_ = at;
  SDL_SetWindowResizable(window_, SDL_FALSE);
  SDL_SetWindowMinimumSize(window_, 1, 1);  // a display smaller than the picture is covered too
  SDL_SetWindowBordered(window_, SDL_FALSE);
  settledBorders(false);
  viewport_ = {fullScreenScale_, 0, 0};
  windowed_ = false;
  setSize_ = {desktop_.w, desktop_.h};
  SDL_SetWindowPosition(window_, desktop_.x, desktop_.y);
  SDL_SetWindowSize(window_, desktop_.w, desktop_.h);
  taskbar::show(window_, false);
  SDL_RaiseWindow(window_);
}

std::optional<Pixel> Window::background() const {
  // Only on the full screen, where the screen is composed in the window's own pixels.
  if (!blackBackground_ || windowed_) return std::nullopt;
  return Pixel{0};
}

void Window::setCaption(const std::string& caption, const Picture* icon) {
  SDL_SetWindowTitle(window_, caption.c_str());
  if (!icon || icon == icon_) return;
  icon_ = icon;
  Canvas argb;
  if (!decodePngWithAlpha(std::span(icon->png, icon->size), argb) || argb.width() == 0) return;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
      argb.pixels().data(), argb.width(), argb.height(), 32,
      argb.width() * static_cast<int>(sizeof(Pixel)), SDL_PIXELFORMAT_ARGB8888);
  if (!s) return;
  SDL_SetWindowIcon(window_, s);  // SDL copies the pixels
  SDL_FreeSurface(s);
}

}  // namespace platform::sdl
