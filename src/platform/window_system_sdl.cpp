// Window system on SDL2: SDL events become the program's messages in a fixed
// ring (no allocation per frame); the window procedure runs on dispatch.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstring>

#include "platform/quiet_stderr.h"
#include "platform/sdl_video.h"
#include "platform/window_system.h"

struct win::Window {
  SDL_Window* sdl_window;
  WindowProcedure procedure;
};
struct win::Instance {
  int unused;
};

namespace {

constexpr int MAX_CLASSES = 4;
constexpr int QUEUE_SIZE = 256;

win::WindowClass classes[MAX_CLASSES];
int class_count = 0;
win::Instance program_instance;
win::Window program_window{nullptr, nullptr};

// Messages waiting for the pump: posted ones and translated SDL events.
win::Message queue[QUEUE_SIZE];
int queue_head = 0;
int queue_length = 0;

// Set when the display destroyed the window under the program (another X
// client or the window manager); reported once as a destroy message.
bool window_lost = false;
bool window_lost_reported = false;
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
// from outside: the run learns it through the destroy message. An error that
// names anything else, such as the window of another client that went away
// during a drag and drop, is no reason to end the show: it is passed over,
// where Xlib's default (and SDL's, which leads to it) would end the process.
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

bool push_message(const win::Message& message) {
  if (queue_length == QUEUE_SIZE) return false;  // a flood of input: drop the newest
  queue[(queue_head + queue_length) % QUEUE_SIZE] = message;
  ++queue_length;
  return true;
}

win::WParam virtual_key(SDL_Keycode key) {
  if (key == SDLK_ESCAPE) return win::KEY_ESCAPE;
  if (key == SDLK_SPACE) return win::KEY_SPACE;
  if (key == SDLK_F4) return win::KEY_F4;
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + static_cast<win::WParam>(key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + static_cast<win::WParam>(key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return 0x70 + static_cast<win::WParam>(key - SDLK_F1);
  return 0xFF;  // a key the program has no name for
}

// Turns pending SDL events into queued messages for the program's window.
void translate_sdl_events() {
  win::WindowHandle window = program_window.sdl_window ? &program_window : nullptr;
  if (window_lost && !window_lost_reported && window != nullptr) {
    window_lost_reported = true;
    push_message({window, win::MSG_DESTROY, 0, 0});
  }
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_KEYDOWN: {
        bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
        push_message({window, alt ? win::MSG_SYSKEYDOWN : win::MSG_KEYDOWN, virtual_key(event.key.keysym.sym), 0});
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) push_message({window, win::MSG_LBUTTONDOWN, 0, 0});
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT)
          push_message({window, win::MSG_LBUTTONUP, 0, 0});
        else if (event.button.button == SDL_BUTTON_RIGHT)
          push_message({window, win::MSG_RBUTTONUP, 0, 0});
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) push_message({window, win::MSG_CLOSE, 0, 0});
        break;
      case SDL_QUIT:
        // The last window closed, or SIGINT/SIGTERM: a close request.
        push_message({window, win::MSG_CLOSE, 0, 0});
        break;
      default:
        break;
    }
  }
}

}  // namespace

bool sdl_video_start() {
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

SDL_Window* sdl_program_window() { return program_window.sdl_window; }

void sdl_program_window_recreated() { note_x_window(program_window.sdl_window); }

bool sdl_program_window_lost() { return window_lost; }

namespace win {

InstanceHandle current_instance() { return &program_instance; }
int startup_show_command() { return SHOW_DEFAULT; }

bool register_window_class(const WindowClass& window_class) {
  if (class_count == MAX_CLASSES || window_class.class_name == nullptr) return false;
  classes[class_count++] = window_class;
  return true;
}

WindowHandle create_window(std::uint32_t, const char* class_name, const char* title, std::uint32_t, int x, int y,
                           int width, int height, WindowHandle, const void*, InstanceHandle, void*) {
  const WindowClass* window_class = nullptr;
  for (int i = 0; i < class_count; ++i)
    if (std::strcmp(classes[i].class_name, class_name) == 0) window_class = &classes[i];
  if (window_class == nullptr || program_window.sdl_window != nullptr) return nullptr;
  if (!sdl_video_start() || width <= 0 || height <= 0) return nullptr;
  SDL_Window* sdl_window = SDL_CreateWindow(title, x, y, width, height, SDL_WINDOW_HIDDEN);
  if (sdl_window == nullptr) return nullptr;
  program_window = Window{sdl_window, window_class->procedure};
  watch_for_a_lost_window(sdl_window);
  return &program_window;
}

void show_window(WindowHandle window, int) {
  if (window != nullptr && window->sdl_window != nullptr) SDL_ShowWindow(window->sdl_window);
}

Icon* load_icon(InstanceHandle, const char*) { return nullptr; }
Cursor* load_arrow_cursor() { return nullptr; }

bool peek_message(Message* message, WindowHandle, std::uint32_t, std::uint32_t, std::uint32_t flags) {
  if (queue_length == 0 && SDL_WasInit(SDL_INIT_VIDEO) != 0) translate_sdl_events();
  if (queue_length == 0) return false;
  *message = queue[queue_head];
  if (flags & PEEK_REMOVE) {
    queue_head = (queue_head + 1) % QUEUE_SIZE;
    --queue_length;
  }
  return true;
}

bool translate_message(const Message*) { return true; }

LResult dispatch_message(const Message* message) {
  Window* window = message->window;
  if (window == nullptr || window->procedure == nullptr) return 0;
  return window->procedure(window, message->message, message->wparam, message->lparam);
}

bool post_message(WindowHandle window, std::uint32_t message, WParam wparam, LParam lparam) {
  if (window == nullptr) return false;
  return push_message({window, message, wparam, lparam});
}

void post_quit_message(int exit_code) { push_message({nullptr, MSG_QUIT, static_cast<WParam>(exit_code), 0}); }

LResult default_window_procedure(WindowHandle window, std::uint32_t message, WParam wparam, LParam) {
  // Alt+F4 asks the window to close, as a desktop does.
  if (message == MSG_SYSKEYDOWN && wparam == KEY_F4) post_message(window, MSG_CLOSE, 0, 0);
  return 0;
}

int get_system_metrics(int index) {
  if (!sdl_video_start()) return 0;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
  return index == METRIC_SCREEN_WIDTH ? mode.w : mode.h;
}

bool get_cursor_pos(Point* point) {
  if (program_window.sdl_window == nullptr) return false;
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  // Report the position in the console's 640 x 480 pixels, whatever the window's size.
  int console_x = 0, console_y = 0;
  if (sdl_window_to_console(x, y, &console_x, &console_y)) {
    x = console_x;
    y = console_y;
  }
  point->x = x < 0 ? 0 : (x > 639 ? 639 : x);
  point->y = y < 0 ? 0 : (y > 479 ? 479 : y);
  return true;
}

int message_box(WindowHandle, const char* text, const char* title, std::uint32_t) {
  // A real box where there is a display; otherwise a line on standard error.
  const char* display = SDL_getenv("DISPLAY");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  bool has_display = (display != nullptr && *display != '\0') || (wayland != nullptr && *wayland != '\0');
  if (has_display && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr) == 0) return 1;
  std::fprintf(stderr, "%s: %s\n", title, text);
  return 1;
}

}  // namespace win
