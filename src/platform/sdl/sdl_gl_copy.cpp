// The accelerated path's partial sends: where SDL's renderer draws with
// OpenGL through GLX and the driver offers GLX_MESA_copy_sub_buffer, a
// rectangle of the back buffer goes to the window without a swap, and the
// back buffer keeps its pixels for the next frame. GLX is reached through
// SDL's OpenGL loader, so the program links no OpenGL library of its own.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstring>

#include "platform/sdl/sdl_backend.h"

namespace {

using GetCurrentContext = void* (*)();
using QueryContext = int (*)(Display*, void*, int, int*);
using QueryExtensionsString = const char* (*)(Display*, int);
using CopySubBuffer = void (*)(Display*, unsigned long, int, int, int, int);

constexpr int GLX_SCREEN = 0x800C;  // glXQueryContext's attribute: the context's screen

struct GlCopy {
  Display* display;
  Window window;
  CopySubBuffer copy;  // nullptr: no partial sends
};

GlCopy gl_copy;

// True when `name` is one of the space-separated names in `list`.
bool names(const char* list, const char* name) {
  const std::size_t length = std::strlen(name);
  for (const char* at = list; (at = std::strstr(at, name)) != nullptr; at += length)
    if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
  return false;
}

template <typename Function>
Function gl_function(const char* name) {
  return reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
}

}  // namespace

bool sdl_start_gl_copy(SDL_Window* window) {
  gl_copy = GlCopy{};
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  // The renderer may be on EGL or OpenGL ES: then there is no current GLX context.
  auto current_context = gl_function<GetCurrentContext>("glXGetCurrentContext");
  auto query_context = gl_function<QueryContext>("glXQueryContext");
  auto query_extensions = gl_function<QueryExtensionsString>("glXQueryExtensionsString");
  auto copy = gl_function<CopySubBuffer>("glXCopySubBufferMESA");
  if (current_context == nullptr || query_context == nullptr || query_extensions == nullptr || copy == nullptr)
    return false;
  void* context = current_context();
  int screen = 0;
  if (context == nullptr || query_context(info.info.x11.display, context, GLX_SCREEN, &screen) != 0) return false;
  const char* extensions = query_extensions(info.info.x11.display, screen);
  if (extensions == nullptr || !names(extensions, "GLX_MESA_copy_sub_buffer")) return false;
  gl_copy = GlCopy{info.info.x11.display, info.info.x11.window, copy};
  return true;
}

void sdl_gl_copy_to_window(const SDL_Rect& rect, int window_height) {
  if (gl_copy.copy == nullptr || rect.w <= 0 || rect.h <= 0) return;
  // OpenGL counts rows from the bottom.
  gl_copy.copy(gl_copy.display, gl_copy.window, rect.x, window_height - rect.y - rect.h, rect.w, rect.h);
}

void sdl_stop_gl_copy() { gl_copy = GlCopy{}; }
