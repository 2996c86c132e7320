/* Preloaded into the app to time its start-up: prints, once, the wall-clock
 * time (CLOCK_REALTIME, seconds) at which the first frame was shown, whichever
 * of SDL's present calls the app uses. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <time.h>

static int shown;

static void Report(void) {
  if (shown) return;
  shown = 1;
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  fprintf(stderr, "first-frame %ld.%09ld\n", (long)ts.tv_sec, ts.tv_nsec);
}

void SDL_RenderPresent(void* renderer) {
  static void (*next)(void*);
  if (!next) next = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  next(renderer);
  Report();
}

void SDL_GL_SwapWindow(void* window) {
  static void (*next)(void*);
  if (!next) next = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  next(window);
  Report();
}
