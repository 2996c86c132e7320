#include "platform/render_gl/gl_context.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace platform {

void KeepGlDriverLoaded() {
  static bool loaded = false;
  if (loaded) return;
  // One more hold on SDL video, never let go: it keeps the driver's state.
  loaded = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
}

void RequestGlAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}

namespace {

// Marks the GL driver's modules (the vendor library, the DRI driver and what
// it brings: LLVM, glapi) as never to be unloaded. The GL loader unloads them
// in its own teardown at exit; kept, what they still hold stays attributable
// to them (leak checkers name the module) and exit does less work.
void PinDriverModules() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        if (name && *name &&
            (std::strstr(name, "/dri/") || std::strstr(name, "_mesa") ||
             std::strstr(name, "libglapi") || std::strstr(name, "libLLVM")))
          dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

}  // namespace

void* CreateGlContext(SDL_Window* window, std::string* error) {
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    if (error)
      *error = std::string("no OpenGL 3.3 core context on the \"") +
               (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?") +
               "\" video driver (" + SDL_GetError() + ")";
    return nullptr;
  }
  SDL_GL_MakeCurrent(window, context);
  static bool pinned = false;
  if (!pinned) {
    PinDriverModules();
    pinned = true;
  }
  return context;
}

void DestroyGlContext(void* context) {
  if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
}

}  // namespace platform
