// The SDL2 backend's window and input: starting SDL's video with a reason
// when it cannot start, the program's window, SDL's events as input events,
// the pointer in frame pixels, and the watch that notices when the display
// destroys the window under the program.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstring>

#include "platform/backend.h"
#include "platform/sdl/quiet_stderr.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/window_system.h"

namespace {

SDL_Window* program_window = nullptr;

// Set when the display destroyed the window under the program (another X
// client or the window manager); reported once as a lost output.
bool window_lost = false;
bool window_loss_told = false;
// The program window's X id, once it exists, and the one before it: SDL puts
// a new X window behind the program's window to give it an OpenGL renderer,
// and destroying the first one from outside before that is as much the
// window's loss.
XID program_x_window = 0;
XID former_x_window = 0;
bool x_error_handler_installed = false;

// Xlib's handler for errors the server reports; errors arrive long after the
// request that caused them. An error of any kind (a window, drawable or GLX
// error) that names the program's own window means that window was destroyed
// from outside: the run learns it as a lost output. An error that names
// anything else, such as the window of another client that went away during
// a drag and drop, is no reason to end the show: it is passed over, where
// Xlib's default (and SDL's, which leads to it) would end the process.
int on_x_error(Display*, XErrorEvent* error) {
  XID named = error->resourceid;
  if (named != 0 && (named == program_x_window || named == former_x_window)) window_lost = true;
  return 0;
}

// Notes the X id of the window behind `window`; 0 when it is no X window.
void note_x_window(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  bool x11 = window != nullptr && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
  XID id = x11 ? info.info.x11.window : 0;
  if (id != program_x_window) former_x_window = program_x_window;
  program_x_window = id;
}

// On X11, notes the window's id and installs on_x_error. Xlib is already
// loaded by SDL; it is looked up rather than linked.
void watch_for_a_lost_window(SDL_Window* window) {
  note_x_window(window);
  if (program_x_window == 0 || x_error_handler_installed) return;
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (xlib == nullptr) return;
  using SetHandler = XErrorHandler (*)(XErrorHandler);
  if (auto set_handler = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetErrorHandler"))) {
    set_handler(on_x_error);
    x_error_handler_installed = true;
  }
  dlclose(xlib);
}

bool is_set(const char* name) {
  const char* value = SDL_getenv(name);
  return value != nullptr && *value != '\0';
}

// Why SDL's video could not start, as a user would put it.
void explain_no_display(OutputFailure* why) {
  if (!is_set("DISPLAY") && !is_set("WAYLAND_DISPLAY")) {
    std::snprintf(why->reason, sizeof why->reason, "no DISPLAY is set: start it from a desktop session");
    return;
  }
  if (is_set("DISPLAY"))
    std::snprintf(why->reason, sizeof why->reason, "the display %s could not be reached or refused the connection",
                  SDL_getenv("DISPLAY"));
  else
    std::snprintf(why->reason, sizeof why->reason, "the display %s could not be reached",
                  SDL_getenv("WAYLAND_DISPLAY"));
}

// Starts SDL's video once; false when there is no display to talk to.
bool video_started() {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
  if (with_quiet_stderr([] { return SDL_InitSubSystem(SDL_INIT_VIDEO); }) != 0) return false;
  // Without a display SDL falls back to drawing nowhere; that is no window
  // for a person, unless they asked for such a driver by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  bool invisible = driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
  if (invisible && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  return true;
}

std::uint32_t virtual_key(SDL_Keycode key) {
  if (key == SDLK_ESCAPE) return win::KEY_ESCAPE;
  if (key == SDLK_SPACE) return win::KEY_SPACE;
  if (key == SDLK_F4) return win::KEY_F4;
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + static_cast<std::uint32_t>(key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + static_cast<std::uint32_t>(key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return 0x70 + static_cast<std::uint32_t>(key - SDLK_F1);
  return 0xFF;  // a key the program has no name for
}

// The input event an SDL event stands for; false for one the program ignores.
bool input_for(const SDL_Event& event, InputEvent* input) {
  switch (event.type) {
    case SDL_KEYDOWN:
      *input = {InputEvent::key_down, (event.key.keysym.mod & KMOD_ALT) != 0, virtual_key(event.key.keysym.sym)};
      return true;
    case SDL_MOUSEBUTTONDOWN:
      *input = {InputEvent::left_press, false, 0};
      return event.button.button == SDL_BUTTON_LEFT;
    case SDL_MOUSEBUTTONUP:
      *input = {event.button.button == SDL_BUTTON_LEFT ? InputEvent::left_release : InputEvent::right_release, false,
                0};
      return event.button.button == SDL_BUTTON_LEFT || event.button.button == SDL_BUTTON_RIGHT;
    case SDL_WINDOWEVENT:
      *input = {InputEvent::close_request, false, 0};
      return event.window.event == SDL_WINDOWEVENT_CLOSE;
    case SDL_QUIT:
      // The last window closed, or SIGINT/SIGTERM: a close request.
      *input = {InputEvent::close_request, false, 0};
      return true;
    default:
      return false;
  }
}

}  // namespace

SDL_Window* sdl_window() { return program_window; }

void sdl_window_recreated() { note_x_window(program_window); }

bool sdl_window_lost() { return window_lost; }

bool backend_screen_size(int* width, int* height) {
  SDL_DisplayMode mode;
  if (!video_started() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
  *width = mode.w;
  *height = mode.h;
  return true;
}

bool backend_open_output(const OutputRequest& request, OutputFailure* why) {
  if (program_window != nullptr) return false;
  if (!video_started()) {
    explain_no_display(why);
    return false;
  }
  if (request.width <= 0 || request.height <= 0) {
    std::snprintf(why->reason, sizeof why->reason, "the screen's size could not be read");
    return false;
  }
  program_window = SDL_CreateWindow(request.title, 0, 0, request.width, request.height, SDL_WINDOW_HIDDEN);
  if (program_window == nullptr) {
    std::snprintf(why->reason, sizeof why->reason, "the display refused a window: %s", SDL_GetError());
    return false;
  }
  watch_for_a_lost_window(program_window);
  return true;
}

bool backend_poll_input(InputEvent* event) {
  if (program_window == nullptr || SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  if (window_lost && !window_loss_told) {
    window_loss_told = true;
    *event = {InputEvent::output_lost, false, 0};
    return true;
  }
  SDL_Event sdl_event;
  while (SDL_PollEvent(&sdl_event))
    if (input_for(sdl_event, event)) return true;
  return false;
}

bool backend_pointer(int* x, int* y) {
  if (program_window == nullptr) return false;
  int window_x = 0, window_y = 0;
  SDL_GetMouseState(&window_x, &window_y);
  sdl_window_to_frame(window_x, window_y, x, y);
  return true;
}

void backend_show_message(const char* title, const char* text) {
  // A real box where there is a display; otherwise a line on standard error.
  bool has_display = is_set("DISPLAY") || is_set("WAYLAND_DISPLAY");
  if (has_display && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr) == 0) return;
  std::fprintf(stderr, "%s: %s\n", title, text);
}
