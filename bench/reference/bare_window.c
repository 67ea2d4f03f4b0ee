/* @file The yardstick for start-up, memory and CPU: a bare SDL2 window of 800 x 600 presented
 * through the window surface (no GL), waiting for events; Enter (or "play" on the command line)
 * moves a block every 100 ms, as the game's Normal difficulty ticks. Escape ends it. */
#include <SDL.h>
#include <string.h>

enum { kWidth = 800, kHeight = 600, kBlock = 40, kTickMs = 100 };

static void fill(SDL_Surface* s, SDL_Rect r, Uint32 rgb) {
  SDL_FillRect(s, &r, SDL_MapRGB(s->format, rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF));
}

int main(int argc, char** argv) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", 0, 0, kWidth, kHeight, SDL_WINDOW_BORDERLESS);
  if (!window) return 1;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  const SDL_Rect all = {0, 0, kWidth, kHeight};
  SDL_Rect block = {kWidth / 2, kHeight / 2, kBlock, kBlock};
  fill(surface, all, 0x224488);
  fill(surface, block, 0xE0E0E0);
  SDL_UpdateWindowSurface(window);

  int playing = argc > 1 && strcmp(argv[1], "play") == 0;
  Uint32 next = SDL_GetTicks() + kTickMs;
  for (;;) {
    SDL_Event e;
    int got;
    if (playing) {
      const Uint32 now = SDL_GetTicks();
      got = SDL_WaitEventTimeout(&e, SDL_TICKS_PASSED(now, next) ? 0 : (int)(next - now));
    } else {
      got = SDL_WaitEvent(&e);
    }
    if (got) {
      if (e.type == SDL_QUIT) break;
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) break;
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_RETURN && !playing) {
        playing = 1;
        next = SDL_GetTicks() + kTickMs;
      }
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
        SDL_UpdateWindowSurface(window);
      }
      continue;
    }
    /* A tick: the block steps right (wrapping), its old place gets the background back. */
    SDL_Rect changed[2] = {block, block};
    fill(surface, block, 0x224488);
    block.x = (block.x + 20) % (kWidth - kBlock);
    changed[1] = block;
    fill(surface, block, 0xE0E0E0);
    SDL_UpdateWindowSurfaceRects(window, changed, 2);
    next += kTickMs;
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
