#pragma once
// OpenGL contexts through SDL: the attributes for a 3.3 core context, and
// making one for a window, with a clear error when the machine has no such
// OpenGL (no driver, an older version, or a video driver without OpenGL).
#include <string>

struct SDL_Window;

namespace platform {

// Loads the GL driver for the rest of the process (SDL video must be up,
// and stays up): windows closed later do not unload it, so loading Mesa again
// is not paid twice, and leak checkers can still see its allocations at exit.
void KeepGlDriverLoaded();
// Asks for OpenGL 3.3 core with a depth buffer for windows made after it.
void RequestGlAttributes();
// Makes and binds a context for the window (made with SDL_WINDOW_OPENGL);
// null with `error` saying what is missing.
void* CreateGlContext(SDL_Window* window, std::string* error);
void DestroyGlContext(void* context);

}  // namespace platform
